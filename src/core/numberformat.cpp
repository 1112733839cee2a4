/*
 * Writes numbers by patterns of zeros, a point and an optional E exponent, and reads numbers from
 * typed text. Writing goes through Decimal, a digit string. toDecimal takes 15 significant digits
 * of a double or 7 of a float, roundDigits rounds those digits in decimal by the chosen mode, and
 * formatDecimal lays them out as the parsed pattern says. Reading narrows full-width characters,
 * scans the leading number and converts it with from_chars. The Read functions differ in what they
 * give for no number or an out-of-range one, and the axis helpers pick a pattern from the values
 * to be shown.
 */
#include "numberformat.h"

#include <QStringList>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string_view>

namespace aquivo {

namespace {

// A decimal number as digits d0.d1d2... times 10^exp10, without sign.
struct Decimal
{
    // The significant digits with trailing zeros dropped; empty means zero.
    QByteArray digits;
    int exp10 = 0;
    bool negative = false;
    bool isZero() const { return digits.isEmpty(); }
};

// The decimal form of v with the given significant digits; the binary
// value is first reduced to what its type holds, then rounded in decimal.
Decimal toDecimal(double v, int significant)
{
    Decimal d;
    d.negative = std::signbit(v);
    if (v == 0)
        return d;
    char buf[64];
    // %e rounds to the significant digits asked: 0.1 at 15 gives 1.00000000000000e-01, which
    // becomes digits 1 and exp10 -1 once the zeros go.
    std::snprintf(buf, sizeof buf, "%.*e", significant - 1, std::fabs(v));
    const char *p = buf;
    for (; *p && *p != 'e'; ++p) {
        if (*p >= '0' && *p <= '9')
            d.digits.append(*p);
    }
    d.exp10 = std::atoi(p + 1);
    while (d.digits.size() > 1 && d.digits.endsWith('0'))
        d.digits.chop(1);
    return d;
}

// Halves away from zero; toward zero; away from zero.
enum class Rounding { HalfAway, TowardZero, AwayFromZero };

// Rounds to keep significant digits.
void roundDigits(Decimal &d, int keep, Rounding mode = Rounding::HalfAway)
{
    if (d.isZero() || keep >= d.digits.size())
        return;
    // For 0.0004 at two decimals keep is -1: the result is nothing, or with AwayFromZero the unit
    // 0.01 (exp10 -4 + 2 = -2).
    if (keep < 0) {
        // Below the last digit kept: nothing, or one unit of that digit.
        if (mode == Rounding::AwayFromZero) {
            d.exp10 += 1 - keep;
            d.digits = "1";
        } else {
            d.digits.clear();
        }
        return;
    }
    // The cut digits always end in a nonzero digit, since trailing zeros are dropped, so
    // AwayFromZero rounds up whenever anything is cut.
    const bool up = mode == Rounding::HalfAway ? d.digits.at(keep) >= '5' : mode == Rounding::AwayFromZero;
    d.digits.truncate(keep);
    // A carry runs through the nines, and all nines gain a leading 1: 9.96 kept to two digits
    // becomes 10.
    if (up) {
        int i = keep - 1;
        for (; i >= 0; --i) {
            if (d.digits[i] == '9') {
                d.digits[i] = '0';
            } else {
                ++d.digits[i];
                break;
            }
        }
        if (i < 0) {
            d.digits.prepend('1');
            ++d.exp10;
        }
    }
    while (!d.digits.isEmpty() && d.digits.endsWith('0'))
        d.digits.chop(1);
}

struct Pattern
{
    bool exponent = false;
    int intZeros = 1;
    int decimals = 0;
    bool expPlus = false;
    int expDigits = 1;
};

// "0.00E-00" gives one integer zero, two decimals, an exponent of at least two digits, and a sign
// only when negative; a "+" after the E forces the sign.
Pattern parsePattern(QStringView pattern)
{
    Pattern p;
    const qsizetype e = pattern.indexOf(QLatin1Char('E'), 0, Qt::CaseInsensitive);
    const QStringView mant = e < 0 ? pattern : pattern.left(e);
    const qsizetype dot = mant.indexOf(QLatin1Char('.'));
    p.intZeros = int((dot < 0 ? mant : mant.left(dot)).count(QLatin1Char('0')));
    p.decimals = dot < 0 ? 0 : int(mant.mid(dot + 1).count(QLatin1Char('0')));
    if (e >= 0) {
        p.exponent = true;
        const QStringView rest = pattern.mid(e + 1);
        p.expPlus = rest.startsWith(QLatin1Char('+'));
        p.expDigits = std::max(1, int(rest.count(QLatin1Char('0'))));
    }
    return p;
}

QString formatDecimal(Decimal d, QStringView patternText, Rounding mode = Rounding::HalfAway)
{
    const Pattern p = parsePattern(patternText);
    QString out;
    if (p.exponent) {
        int exp = 0;
        QByteArray m;
        if (!d.isZero()) {
            // The exponent is read after rounding, since a carry can raise it: 9.996 as 0.00E-00
            // gives 1.00E01.
            roundDigits(d, p.decimals + 1, mode);
            exp = d.exp10;
            m = d.digits;
        }
        // Zero writes as zeros with exponent 0.
        m = m.leftJustified(p.decimals + 1, '0');
        if (d.negative && !d.isZero())
            out += QLatin1Char('-');
        out += QLatin1Char(m.at(0));
        if (p.decimals > 0) {
            out += QLatin1Char('.');
            out += QLatin1String(m.mid(1));
        }
        out += QLatin1Char('E');
        if (exp < 0)
            out += QLatin1Char('-');
        else if (p.expPlus)
            out += QLatin1Char('+');
        out += QString::number(std::abs(exp)).rightJustified(p.expDigits, QLatin1Char('0'));
        return out;
    }

    // Keep the digits down to the last decimal of the pattern.
    roundDigits(d, d.exp10 + 1 + p.decimals, mode);
    QByteArray intPart, fracPart;
    if (!d.isZero()) {
        // intLen is the count of digits before the point: 1200 (digits 12, exp10 3) pads to 1200,
        // while 0.045 (digits 45, exp10 -2) has intLen -1 and a fraction of 045 at three decimals.
        const int intLen = d.exp10 + 1;
        if (intLen > 0) {
            intPart = d.digits.left(intLen).leftJustified(intLen, '0');
            fracPart = d.digits.mid(intLen);
        } else {
            fracPart = QByteArray(-intLen, '0') + d.digits;
        }
    }
    while (intPart.size() > 1 && intPart.startsWith('0'))
        intPart.remove(0, 1);
    // A value below 1 has no integer digits, so the pattern's zeros supply them: 0.5 as 0.0 reads
    // 0.5.
    if (intPart.size() < p.intZeros)
        intPart = QByteArray(p.intZeros - intPart.size(), '0') + intPart;
    fracPart = fracPart.leftJustified(p.decimals, '0');
    // The sign follows the rounded value, so -0.001 as 0.00 reads 0.00.
    if (d.negative && !d.isZero())
        out += QLatin1Char('-');
    out += QLatin1String(intPart);
    if (p.decimals > 0) {
        out += QLatin1Char('.');
        out += QLatin1String(fracPart);
    }
    return out;
}

// Full-width digits and signs, as typed with the input method on.
QString narrowed(QStringView text)
{
    // Each character maps to exactly one, so positions in the result match the input.
    QString s = text.toString();
    for (QChar &c : s) {
        const char16_t u = c.unicode();
        if (u >= 0xFF10 && u <= 0xFF19)
            c = QChar(u - 0xFF10 + u'0');
        else if (u == 0xFF0E)
            c = QLatin1Char('.');
        else if (u == 0xFF0D || u == 0x2212)
            c = QLatin1Char('-');
        else if (u == 0xFF0B)
            c = QLatin1Char('+');
        else if (u == 0xFF25 || u == 0xFF45)
            c = QLatin1Char('E');
        else if (u == 0x3000)
            c = QLatin1Char(' ');
    }
    return s;
}

// Length of the number at the start of s (after spaces), 0 when none.
qsizetype scanNumber(const QString &s, qsizetype start)
{
    // Accepts .5 and 5. but needs at least one digit; an E is taken only with digits after it, so
    // 12e scans as 12.
    qsizetype i = start;
    const auto n = s.size();
    auto isDigit = [&](qsizetype k) { return k < n && s.at(k).unicode() >= u'0' && s.at(k).unicode() <= u'9'; };
    if (i < n && (s.at(i) == QLatin1Char('+') || s.at(i) == QLatin1Char('-')))
        ++i;
    int digits = 0;
    while (isDigit(i)) { ++i; ++digits; }
    if (i < n && s.at(i) == QLatin1Char('.')) {
        ++i;
        while (isDigit(i)) { ++i; ++digits; }
    }
    if (digits == 0)
        return 0;
    if (i < n && (s.at(i) == QLatin1Char('E') || s.at(i) == QLatin1Char('e'))) {
        qsizetype j = i + 1;
        if (j < n && (s.at(j) == QLatin1Char('+') || s.at(j) == QLatin1Char('-')))
            ++j;
        if (isDigit(j)) {
            while (isDigit(j))
                ++j;
            i = j;
        }
    }
    return i - start;
}

qsizetype skipSpaces(const QString &s)
{
    // Ideographic spaces are already blanks after narrowed.
    qsizetype i = 0;
    while (i < s.size() && (s.at(i) == QLatin1Char(' ') || s.at(i) == QLatin1Char('\t')))
        ++i;
    return i;
}

} // namespace

QString FormatPattern(int index)
{
    // Indexes 0 to 8 give that many decimals, and 9 to 11 the exponent forms with 0 to 2 decimals;
    // any other index falls back to 0.
    static const QStringList table{
        QStringLiteral("0"), QStringLiteral("0.0"), QStringLiteral("0.00"), QStringLiteral("0.000"),
        QStringLiteral("0.0000"), QStringLiteral("0.00000"), QStringLiteral("0.000000"),
        QStringLiteral("0.0000000"), QStringLiteral("0.00000000"), QStringLiteral("0E-00"),
        QStringLiteral("0.0E-00"), QStringLiteral("0.00E-00"),
    };
    return index >= 0 && index < table.size() ? table.at(index) : table.at(0);
}

QString FormatValue(double value, QStringView pattern)
{
    if (!std::isfinite(value))
        return QString();
    // Fifteen digits hide binary noise: 0.1 + 0.2 gives the single digit 3, not 30000000000000004.
    return formatDecimal(toDecimal(value, 15), pattern);
}

QString FormatBound(double value, QStringView pattern, bool up)
{
    if (!std::isfinite(value))
        return QString();
    // Rounds outward on the asked side: 1.234 as 0.00 gives 1.24 up and 1.23 down, while -1.234 up
    // rounds toward zero to -1.23.
    return formatDecimal(toDecimal(value, 15), pattern, up == (value >= 0) ? Rounding::AwayFromZero : Rounding::TowardZero);
}

QString FormatValue(float value, QStringView pattern)
{
    if (!std::isfinite(value))
        return QString();
    // Seven digits, about what a float holds, so 0.1f writes as 0.1.
    return formatDecimal(toDecimal(double(value), 7), pattern);
}

QString FormatText(const QString &text, QStringView pattern)
{
    if (text.trimmed().isEmpty())
        return QString();
    // Text with anything beside a number, such as 12 m, stays as typed.
    if (!IsWholeNumber(text))
        return text;
    // A number too large to hold stays as typed rather than becoming 0.
    const std::optional<double> value = ReadDouble(text);
    return value ? FormatValue(*value, pattern) : text;
}

namespace {

// The leading number; false when it does not fit a double.
bool readLeading(QStringView text, double *out)
{
    *out = 0;
    const QString s = narrowed(text);
    const qsizetype start = skipSpaces(s);
    const qsizetype len = scanNumber(s, start);
    // Text with no number reads as 0 and counts as fitting.
    if (len == 0)
        return true;
    // The scanned span is plain ASCII; from_chars is far cheaper than the
    // locale-aware conversions and a file holds thousands of numbers.
    char buf[128];
    // A span of 128 characters or more is refused.
    if (len >= qsizetype(sizeof buf))
        return false;
    qsizetype k = 0;
    for (qsizetype i = start; i < start + len; ++i) {
        const char c = char(s.at(i).unicode());
        // A leading plus is dropped, as from_chars does not accept one.
        if (!(k == 0 && c == '+'))
            buf[k++] = c;
    }
    double v = 0;
    const auto res = std::from_chars(buf, buf + k, v);
    if (res.ec == std::errc::result_out_of_range) {
        // Only an exponent takes a span this short out of range: a negative
        // one makes the number 0, as a float would hold it; a positive one
        // makes it too large for any field.
        const std::string_view span(buf, std::size_t(k));
        const auto e = span.find_first_of("eE");
        return e != std::string_view::npos && e + 1 < span.size() && span[e + 1] == '-';
    }
    if (res.ec != std::errc() || !std::isfinite(v))
        return false;
    *out = v;
    return true;
}

} // namespace

double ReadNumber(QStringView text)
{
    double v = 0;
    // No number and a number out of range both read as 0.
    return readLeading(text, &v) ? v : 0;
}

std::optional<float> ReadFloat(QStringView text)
{
    double v = 0;
    // A value a double holds but a float does not, such as 1e39, gives none.
    if (!readLeading(text, &v) || !std::isfinite(float(v)))
        return std::nullopt;
    return float(v);
}

std::int16_t ReadInt16(QStringView text)
{
    // Rounds to nearest (ties to even in the default rounding mode, so 2.5 gives 2), then clamps
    // to -32768..32767.
    const double v = std::nearbyint(ReadNumber(text));
    if (v > std::numeric_limits<std::int16_t>::max())
        return std::numeric_limits<std::int16_t>::max();
    if (v < std::numeric_limits<std::int16_t>::min())
        return std::numeric_limits<std::int16_t>::min();
    return std::int16_t(v);
}

std::optional<std::int16_t> ReadInt16InRange(QStringView text)
{
    double v = 0;
    if (!readLeading(text, &v))
        return std::nullopt;
    v = std::nearbyint(v);
    // Out of range gives none instead of clamping, so 40000 fails.
    if (v > std::numeric_limits<std::int16_t>::max() || v < std::numeric_limits<std::int16_t>::min())
        return std::nullopt;
    return std::int16_t(v);
}

std::optional<double> ReadDouble(QStringView text)
{
    double v = 0;
    if (!readLeading(text, &v))
        return std::nullopt;
    return v;
}

bool IsWholeNumber(QStringView text)
{
    // The trimmed text must be a number right to its end: 1.5e3 passes, but 1.5 m does not.
    const QString s = narrowed(text).trimmed();
    return !s.isEmpty() && scanNumber(s, 0) == s.size();
}

float Ln10f()
{
    // ln 10 is held as a float, and Log10 divides by that rounded value, so Log10(100) comes out a
    // little under 2.
    static const float v = float(std::log(10.0));
    return v;
}

float Log10Of5f()
{
    static const float v = float(std::log(5.0) / std::log(10.0));
    return v;
}

double Log10(double x)
{
    return std::log(x) / double(Ln10f());
}

QString LinearLabelFormat(double a, double b)
{
    constexpr int most = 8;
    int decimals = 0;
    // Decimals grow until the value is whole to within 1e-6 of itself, at most 8. The count
    // carries from a into b, so the larger one wins: 0.25 and 1 give 0.00.
    for (const double v : {a, b}) {
        if (!std::isfinite(v))
            continue;
        // Axis values come from floats: a few units in the seventh digit
        // are noise, not a further decimal.
        double scaled = std::fabs(v) * std::pow(10.0, decimals);
        while (decimals < most && std::fabs(scaled - std::round(scaled)) > 1e-6 * scaled) {
            ++decimals;
            scaled *= 10;
        }
    }
    return FormatPattern(decimals);
}

QString AxisLabelFormat(double v)
{
    // Zero, negatives, NaN and values of 1 or more take 0. For 0.05 the floor of Log10 is -2,
    // giving two decimals; 1e-9 and 5e-9 both reach index 9, 0E-00.
    if (!(v > 0) || v >= 1)
        return FormatPattern(0);
    const int decimals = int(std::abs(std::floor(Log10(v))));
    // Below 1e-8 the table's exponent patterns take over, so 1e-9 and 5e-9
    // read apart rather than both as 0.00000000 or 0.00000001.
    return FormatPattern(std::min(decimals, 11));
}

namespace {

MantissaSplit splitExponentForm(const QString &text)
{
    // Text without an E gives an empty split.
    const qsizetype e = text.indexOf(QLatin1Char('E'));
    if (e < 0)
        return {};
    return {text.left(e), text.mid(e + 1)};
}

} // namespace

MantissaSplit SplitMantissa(double x)
{
    if (!(x > 0) || !std::isfinite(x))
        return {};
    // 1234 writes as 1.23E3 and splits into 1.23 and 3, and 0.05 into 5.00 and -2; zero, negatives
    // and non-finite values give an empty split.
    return splitExponentForm(FormatValue(x, u"0.00E-0"));
}

MantissaSplit SplitMantissa(float x)
{
    if (!(x > 0) || !std::isfinite(x))
        return {};
    return splitExponentForm(FormatValue(x, u"0.00E-0"));
}

} // namespace aquivo
