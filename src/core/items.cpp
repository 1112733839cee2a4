#include "items.h"

#include "numberformat.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace aquivo {

namespace {

bool isBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}

bool isLineEnd(QChar c)
{
    return c == QLatin1Char('\r') || c == QLatin1Char('\n');
}

// True when the text starts (after spaces) with something ReadNumber takes as
// a number, so "abc" is told apart from a genuine 0.
bool hasLeadingNumber(QStringView s)
{
    qsizetype i = 0;
    while (i < s.size() && isBlank(s[i]))
        ++i;
    if (i < s.size() && (s[i] == QLatin1Char('+') || s[i] == QLatin1Char('-')))
        ++i;
    if (i < s.size() && s[i].isDigit() && s[i].unicode() < 0x80)
        return true;
    return i + 1 < s.size() && s[i] == QLatin1Char('.') && s[i + 1].isDigit() && s[i + 1].unicode() < 0x80;
}

} // namespace

ItemReader::ItemReader(const QString &text)
    : m_text(text)
{
}

bool ItemReader::atEnd() const
{
    if (m_afterComma)
        return false;
    for (qsizetype i = m_pos; i < m_text.size(); ++i) {
        const QChar c = m_text[i];
        if (!isBlank(c) && !isLineEnd(c))
            return false;
    }
    return true;
}

int ItemReader::line() const
{
    // The next item starts after blanks and blank lines; after a comma it
    // is on the same line, empty when the line ends there.
    qsizetype end = m_pos;
    while (end < m_text.size() && (isBlank(m_text[end]) || (!m_afterComma && isLineEnd(m_text[end]))))
        ++end;
    if (end >= m_text.size())
        end = m_text.size();
    for (qsizetype i = m_countedTo; i < end; ++i) {
        if (m_text[i] == QLatin1Char('\n'))
            ++m_linesBefore;
        else if (m_text[i] == QLatin1Char('\r') && (i + 1 >= m_text.size() || m_text[i + 1] != QLatin1Char('\n')))
            ++m_linesBefore;
    }
    m_countedTo = std::max(m_countedTo, end);
    return m_linesBefore;
}

bool ItemReader::nextRaw(QString *out, bool *quoted)
{
    const QString &t = m_text; // const access: no detach checks
    const qsizetype n = t.size();

    auto consumeSeparator = [&] {
        m_afterComma = false;
        if (m_pos >= n)
            return;
        if (t[m_pos] == QLatin1Char(',')) {
            ++m_pos;
            m_afterComma = true;
        } else if (t[m_pos] == QLatin1Char('\r')) {
            ++m_pos;
            if (m_pos < n && t[m_pos] == QLatin1Char('\n'))
                ++m_pos;
        } else if (t[m_pos] == QLatin1Char('\n')) {
            ++m_pos;
        }
    };

    if (m_afterComma) {
        // A comma at the end of a line (or of the input) ends an empty item.
        while (m_pos < n && isBlank(t[m_pos]))
            ++m_pos;
        if (m_pos >= n || isLineEnd(t[m_pos])) {
            out->clear();
            *quoted = false;
            consumeSeparator();
            return true;
        }
    }
    // Blank lines are no items; an item ends at a comma or a line end.
    while (m_pos < n && (isBlank(t[m_pos]) || isLineEnd(t[m_pos])))
        ++m_pos;
    if (m_pos >= n)
        return false;

    if (t[m_pos] == QLatin1Char('"')) {
        const qsizetype start = m_pos + 1;
        qsizetype close = t.indexOf(QLatin1Char('"'), start);
        if (close < 0)
            close = n; // an unclosed text runs to the end of the input
        *out = t.mid(start, close - start);
        *quoted = true;
        m_pos = qMin(close + 1, n);
        // Anything between the closing quote and the separator is not part of
        // the text.
        while (m_pos < n && t[m_pos] != QLatin1Char(',') && !isLineEnd(t[m_pos]))
            ++m_pos;
        consumeSeparator();
        return true;
    }

    const qsizetype start = m_pos;
    while (m_pos < n && t[m_pos] != QLatin1Char(',') && !isLineEnd(t[m_pos]))
        ++m_pos;
    *out = t.mid(start, m_pos - start);
    *quoted = false;
    consumeSeparator();
    return true;
}

bool ItemReader::readText(QString *out)
{
    QString raw;
    bool quoted = false;
    if (!nextRaw(&raw, &quoted))
        return false;
    *out = quoted ? raw : raw.trimmed();
    return true;
}

bool ItemReader::numberText(QString *out)
{
    bool quoted = false;
    if (!nextRaw(out, &quoted))
        return false;
    // An empty item reads as 0; anything else must start with a number.
    return out->trimmed().isEmpty() || hasLeadingNumber(*out);
}

bool ItemReader::readNumber(double *out)
{
    QString raw;
    if (!numberText(&raw))
        return false;
    *out = ReadNumber(raw);
    return true;
}

bool ItemReader::readFiniteFloat(double *out)
{
    QString raw;
    if (!numberText(&raw) || !ReadFloat(raw))
        return false;
    *out = ReadNumber(raw);
    return true;
}

bool ItemReader::readFloat(float *out)
{
    double value = 0;
    if (!readNumber(&value))
        return false;
    *out = float(value);
    return true;
}

bool ItemReader::readInt16(std::int16_t *out)
{
    QString raw;
    if (!numberText(&raw))
        return false;
    // A number beyond 16 bits is as unreadable as a word.
    const std::optional<std::int16_t> value = ReadInt16InRange(raw);
    if (!value)
        return false;
    *out = *value;
    return true;
}

QString TextItem(const QString &text)
{
    QString inner = text;
    inner.replace(QLatin1Char('"'), QChar(0xFF02));
    return QLatin1Char('"') + inner + QLatin1Char('"');
}

QString FloatItem(float value)
{
    if (value == 0.0f || !std::isfinite(value))
        return QStringLiteral("0");

    // The fewest significant digits, at most 7, that read back as this float.
    QString scientific;
    for (int digits = 1; digits <= 7; ++digits) {
        scientific = QString::number(double(value), 'e', digits - 1);
        if (float(scientific.toDouble()) == value)
            break;
    }
    // scientific is "-d.ddddde-XX".
    const qsizetype ePos = scientific.indexOf(QLatin1Char('e'));
    const int exponent = scientific.mid(ePos + 1).toInt();
    QString mantissa = scientific.left(ePos);
    const bool negative = mantissa.startsWith(QLatin1Char('-'));
    if (negative)
        mantissa.remove(0, 1);
    mantissa.remove(QLatin1Char('.'));
    while (mantissa.size() > 1 && mantissa.endsWith(QLatin1Char('0')))
        mantissa.chop(1);

    QString out;
    if (negative)
        out += QLatin1Char('-');
    if (exponent < -4 || exponent >= 7) {
        out += mantissa.left(1);
        if (mantissa.size() > 1)
            out += QLatin1Char('.') + mantissa.mid(1);
        out += exponent < 0 ? QStringLiteral("E-") : QStringLiteral("E+");
        out += QStringLiteral("%1").arg(std::abs(exponent), 2, 10, QLatin1Char('0'));
    } else if (exponent < 0) {
        out += QStringLiteral("0.") + QString(-exponent - 1, QLatin1Char('0')) + mantissa;
    } else {
        const qsizetype intDigits = exponent + 1;
        if (mantissa.size() <= intDigits) {
            out += mantissa + QString(intDigits - mantissa.size(), QLatin1Char('0'));
        } else {
            out += mantissa.left(intDigits) + QLatin1Char('.') + mantissa.mid(intDigits);
        }
    }
    return out;
}

QString IntItem(int value)
{
    return QString::number(value);
}

} // namespace aquivo
