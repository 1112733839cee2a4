/*
 * Tests the number text rules. FormatValue renders a double or float through a pattern of fixed
 * decimals, minimum integer digits or an exponent, and FormatBound rounds an interval end outward.
 * FormatText, ReadNumber and the Read functions turn typed or file text into numbers, refusing or
 * clamping at range ends. The axis label formats take their decimals from a step or from the ends.
 * The helpers below feed the NumberRules table, where each row ties a rule to the text it must
 * produce.
 */
#include "core/analysis.h"
#include "core/items.h"
#include "core/numberformat.h"
#include "core/testrecord.h"

#include <QStringList>

#include <functional>
#include <optional>

#include <gtest/gtest.h>

using namespace aquivo;

namespace {

struct DoubleCase
{
    double value;
    const char16_t *pattern;
    const char *expected;
};

// Halves round away from zero in both signs (0.125 to 0.13, -0.5 to -1), and 2.675 gives 2.68 even
// though its double lies just below 2.675. Zeros before the point set a minimum digit count, and a
// negative that rounds to zero, such as -0.001, prints without a sign. A carry widens the number
// (9.9999 to 10.000) or moves the exponent (9.996e-6 to 1.00E-5). E-0 shows a minus only for
// negative exponents, E+00 signs a positive one, and the count of zeros pads the exponent.
TEST(FormatValue, Patterns)
{
    const DoubleCase cases[] = {
        DoubleCase{0.125, u"0.00", "0.13"},
        DoubleCase{-0.125, u"0.00", "-0.13"},
        DoubleCase{2.675, u"0.00", "2.68"},
        DoubleCase{7, u"00", "07"},
        DoubleCase{7, u"0000", "0007"},
        DoubleCase{12345, u"00", "12345"},
        DoubleCase{0, u"0.000", "0.000"},
        DoubleCase{0.5, u"0", "1"},
        DoubleCase{-0.5, u"0", "-1"},
        DoubleCase{-0.001, u"0.00", "0.00"},
        DoubleCase{9.9999, u"0.000", "10.000"},
        DoubleCase{0.0004, u"0.000", "0.000"},
        DoubleCase{0.0005, u"0.000", "0.001"},
        DoubleCase{123.456, u"0.0", "123.5"},
        DoubleCase{1.0, u"0.00000000", "1.00000000"},
        DoubleCase{0.0000123, u"0.00E-0", "1.23E-5"},
        DoubleCase{0.0000123, u"0.00E-00", "1.23E-05"},
        DoubleCase{1500, u"0.00E-0", "1.50E3"},
        DoubleCase{9.996e-6, u"0.00E-0", "1.00E-5"},
        DoubleCase{-2.5e-7, u"0.0E-00", "-2.5E-07"},
        DoubleCase{5e-3, u"0E-00", "5E-03"},
        DoubleCase{0, u"0.00E-0", "0.00E0"},
        DoubleCase{1.0, u"0.00E-0", "1.00E0"},
        DoubleCase{1e12, u"0.00E+00", "1.00E+12"},
    };
    for (const DoubleCase &c : cases)
        EXPECT_EQ(FormatValue(c.value, c.pattern).toStdString(), c.expected)
            << c.value << " with " << QString::fromUtf16(c.pattern).toStdString();
}

TEST(FormatValue, FloatInputsShowTheDigitsTyped)
{
    // Each float rounds from the digits the float holds rather than from its widened double, so
    // 0.066f stays 0.066 and 1.005f reaches 1.01.
    EXPECT_EQ(FormatValue(0.066f, u"0.000"), QStringLiteral("0.066"));
    EXPECT_EQ(FormatValue(2.675f, u"0.00"), QStringLiteral("2.68"));
    EXPECT_EQ(FormatValue(0.125f, u"0.00"), QStringLiteral("0.13"));
    EXPECT_EQ(FormatValue(1.005f, u"0.00"), QStringLiteral("1.01"));
    EXPECT_EQ(FormatValue(4.5f, u"0"), QStringLiteral("5"));
    EXPECT_EQ(FormatValue(0.00187f, u"0.00E-0"), QStringLiteral("1.87E-3"));
}

// Interval ends round outward at the last digit: down for a low end, up
// for a high one, a value already at that digit staying as it is (its
// binary noise beyond 15 digits aside), a carry moving the exponent.
TEST(FormatBound, RoundsOutward)
{
    const struct
    {
        double value;
        const char16_t *pattern;
        const char *down;
        const char *up;
    } cases[] = {
        {1.0349e-6, u"0.00E-0", "1.03E-6", "1.04E-6"},
        {1.0351e-6, u"0.00E-0", "1.03E-6", "1.04E-6"},
        {2.93e-6, u"0.00E-0", "2.93E-6", "2.93E-6"},           // exact at 3 digits
        {0.1 + 0.2, u"0.00E-0", "3.00E-1", "3.00E-1"},         // 0.30000000000000004
        {9.9951e-6, u"0.00E-0", "9.99E-6", "1.00E-5"},         // the carry
        {1.00001e-7, u"0.000E-0", "1.000E-7", "1.001E-7"},
        {-2.345e-3, u"0.00E-0", "-2.35E-3", "-2.34E-3"},       // down is toward minus
        {0.0004, u"0.00", "0.00", "0.01"},                     // below the last decimal
        {12.341, u"0.0", "12.3", "12.4"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.value);
        // false asks for the low end and true for the high one.
        EXPECT_EQ(FormatBound(c.value, c.pattern, false), QString::fromLatin1(c.down));
        EXPECT_EQ(FormatBound(c.value, c.pattern, true), QString::fromLatin1(c.up));
    }
    // A NaN end gives an empty string.
    EXPECT_EQ(FormatBound(std::nan(""), u"0.00E-0", true), QString());
}

TEST(FormatValue, NotFiniteGivesEmpty)
{
    EXPECT_TRUE(FormatValue(std::numeric_limits<double>::quiet_NaN(), u"0.00").isEmpty());
    EXPECT_TRUE(FormatValue(std::numeric_limits<float>::infinity(), u"0.00").isEmpty());
}

TEST(FormatText, ReformatsOnlyWholeNumbers)
{
    // Only text that is a whole number once blanks are trimmed is reformatted, and text with
    // trailing letters comes back as typed. Blank text comes back empty, and full-width digits and
    // punctuation count as a number. A value past the double range is left as typed, while one
    // that underflows prints as 0.
    struct { const char16_t *text; const char16_t *pattern; const char16_t *expected; } cases[] = {
        {u"12.5", u"0.00", u"12.50"},
        {u" 3 ", u"0.00", u"3.00"},
        {u"", u"0.00", u""},
        {u"   ", u"0.00", u""},
        {u"12.5m", u"0.00", u"12.5m"},
        {u"abc", u"0.00", u"abc"},
        {u"-.5", u"0.000", u"-0.500"},
        {u"１２．５", u"0.00", u"12.50"},
        {u"1e2", u"0.0", u"100.0"},
        {u"1e400", u"0.0", u"1e400"}, // never shown as 0
        {u"1e-400", u"0.0", u"0.0"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(FormatText(QString::fromUtf16(c.text), c.pattern), QString::fromUtf16(c.expected))
            << QString::fromUtf16(c.text).toStdString();
}

TEST(ReadNumber, TakesTheLeadingNumber)
{
    // Reading stops at the first character that cannot continue a number. A dangling exponent such
    // as 2e or 3e+ is dropped, a comma ends the number, and text with no number reads as 0.
    // Full-width digits and minus are accepted.
    struct { const char16_t *text; double expected; } cases[] = {
        {u"", 0}, {u"abc", 0}, {u"12.5m", 12.5}, {u"  -3", -3}, {u"+4.25", 4.25},
        {u".5", 0.5}, {u"5.", 5}, {u"1.5E-3", 0.0015}, {u"2e", 2}, {u"3e+", 3},
        {u"1,234", 1}, {u"-", 0}, {u".", 0}, {u"１０", 10}, {u"－２．５", -2.5},
    };
    for (const auto &c : cases)
        EXPECT_DOUBLE_EQ(ReadNumber(QString::fromUtf16(c.text)), c.expected)
            << QString::fromUtf16(c.text).toStdString();
}

TEST(ReadInt16, RoundsHalfToEvenAndClamps)
{
    // 2.5 gives 2 and 3.5 gives 4, so ties go to the even integer. Values past 16 bits clamp to
    // 32767 or -32768.
    struct { const char16_t *text; int expected; } cases[] = {
        {u"2.5", 2}, {u"3.5", 4}, {u"-2.5", -2}, {u"4.4", 4}, {u"4.6", 5},
        {u"", 0}, {u"99999", 32767}, {u"-99999", -32768},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ReadInt16(QString::fromUtf16(c.text)), c.expected) << QString::fromUtf16(c.text).toStdString();
}

TEST(ReadInt16InRange, RefusesWhatSixteenBitsCannotHold)
{
    // Unlike ReadInt16, this gives nullopt past the 16-bit range instead of clamping. Non-numeric
    // or empty text still reads as 0, and 32767.4 is accepted as 32767.
    struct { const char16_t *text; std::optional<std::int16_t> expected; } cases[] = {
        {u"32767", 32767}, {u"-32768", -32768}, {u"32767.4", 32767}, {u"abc", 0}, {u"", 0},
        {u"32768", std::nullopt}, {u"-32769", std::nullopt}, {u"1e39", std::nullopt}, {u"1e400", std::nullopt},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ReadInt16InRange(QString::fromUtf16(c.text)), c.expected) << QString::fromUtf16(c.text).toStdString();
    // ReadDouble follows the same scheme at the double's range: 1e308 passes, 1e400 is refused and
    // text reads as 0.
    EXPECT_EQ(ReadDouble(u"1e308"), 1e308);
    EXPECT_EQ(ReadDouble(u"1e400"), std::nullopt);
    EXPECT_EQ(ReadDouble(u"x"), 0.0);
}

TEST(AxisLabelFormat, DecimalsFollowTheDecade)
{
    // The decimals reach the first significant digit of the value: 0.05 needs two, 0.0005 needs
    // four, and anything of 1 or more needs none.
    struct { double v; const char *expected; } cases[] = {
        {1, "0"}, {10, "0"}, {1000, "0"}, {0.5, "0.0"}, {0.1, "0.0"},
        {0.05, "0.00"}, {0.01, "0.00"}, {0.001, "0.000"}, {0.0005, "0.0000"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(AxisLabelFormat(c.v).toStdString(), c.expected) << c.v;
    // Below 1e-8 the exponent patterns of the table: labels a decade or a
    // half decade apart never read alike, and none reads as 0.
    QStringList labels;
    for (double v : {5e-8, 1e-8, 5e-9, 1e-9, 5e-10, 1e-10, 5e-12}) {
        const QString label = FormatValue(v, AxisLabelFormat(v));
        // The 1e-9 relative check means each label keeps the value's digit exactly, not merely
        // some nonzero digit.
        EXPECT_NE(ReadNumber(label), 0.0) << qPrintable(label);
        EXPECT_NEAR(ReadNumber(label) / v, 1.0, 1e-9) << qPrintable(label);
        EXPECT_FALSE(labels.contains(label)) << qPrintable(label);
        labels << label;
    }
}

// Joins a split into one string such as 1.00×10^-5, so a split compares like any other formatted
// value.
QString split(const MantissaSplit &s)
{
    return s.mantissa + QStringLiteral("×10^") + s.exponent;
}

// Formats what ReadFloat accepts in the E pattern, or gives refused when it returns nothing, so
// typed readings and file readings compare alike.
QString readFloat(const char16_t *text)
{
    const std::optional<float> v = ReadFloat(QString::fromUtf16(text));
    return v ? FormatValue(*v, u"0.00E-0") : QStringLiteral("refused");
}

QString fileItem(const char16_t *text)
{
    // Reads one item the way a file is read. A false from readFiniteFloat becomes the same refused
    // text.
    ItemReader items(QString::fromUtf16(text));
    double v = 0;
    return items.readFiniteFloat(&v) ? FormatValue(v, u"0.00E-0") : QStringLiteral("refused");
}

// t1 of a fit whose range starts at a reading taken at time t.
QString fittedT1(float t, const char16_t *pattern = u"0.0")
{
    TestRecord r;
    // Only reading 3 is given a time, and the rows expect t1 to print as that float prints.
    r.ElapsedTime[3] = t;
    r.CalcPoint = {3, 5};
    return FormatValue(FittedPoints(r).t1, pattern);
}

// The labels of a linear axis from top to bottom, every step labelled, in
// the format the step needs.
QString stepLabels(float top, float bottom, int divisions)
{
    // The span is taken in double from the float ends, and each label is top minus j steps. For
    // example, 2.5 to 0 in 5 steps has a step of 0.5, the format 0.0, and labels from 2.5 down to
    // 0.0.
    const double span = double(top) - double(bottom);
    const QString format = LinearLabelFormat(span / divisions);
    QStringList labels;
    for (int j = 0; j <= divisions; ++j)
        labels << FormatValue(top - span * j / divisions, format);
    return labels.join(QLatin1Char(' '));
}

// An axis labelled only at its two ends and at 0.
QString endLabels(float top, float bottom)
{
    // This overload picks decimals from the two ends themselves, so 0.2 and -0.05 get two decimals
    // and -0.05 is not cut short.
    const QString format = LinearLabelFormat(top, bottom);
    return FormatValue(top, format) + QLatin1Char(' ') + FormatValue(bottom, format);
}

// How a number is read, split and rounded, wherever it is: each row is one
// rule with the case that shows it, the text the program makes and the text
// it must be.
TEST(NumberRules, OneRuleEverywhere)
{
    const struct
    {
        const char *rule;
        std::function<QString()> produce;
        const char *expected;
    } rules[] = {
        // A number a float cannot hold is refused, typed or read from a file.
        {"typed 1e39", [] { return readFloat(u"1e39"); }, "refused"},
        {"typed -1e39", [] { return readFloat(u"-1e39"); }, "refused"},
        {"typed 1e400", [] { return readFloat(u"1e400"); }, "refused"},
        {"typed 3.4e38, the largest float", [] { return readFloat(u"3.4e38"); }, "3.40E38"},
        {"typed 1e-50 is 0 in a float", [] { return readFloat(u"1e-50"); }, "0.00E0"},
        {"typed 1e-400 is 0 in a float", [] { return readFloat(u"1e-400"); }, "0.00E0"},
        {"typed text reads as 0", [] { return readFloat(u"abc"); }, "0.00E0"},
        {"file item 1e39", [] { return fileItem(u"1e39"); }, "refused"},
        {"file item 1e400", [] { return fileItem(u"1e400"); }, "refused"},
        {"file item 12.5", [] { return fileItem(u"12.5"); }, "1.25E1"},
        // One mantissa/exponent split: rounded first, then carried.
        {"split 9.996E-6 carries", [] { return split(SplitMantissa(9.996e-6)); }, "1.00×10^-5"},
        {"split 9.994E-6", [] { return split(SplitMantissa(9.994e-6)); }, "9.99×10^-6"},
        {"split 2.93E-6", [] { return split(SplitMantissa(2.93e-6)); }, "2.93×10^-6"},
        {"split 0.5", [] { return split(SplitMantissa(0.5)); }, "5.00×10^-1"},
        {"split 3", [] { return split(SplitMantissa(3.0)); }, "3.00×10^0"},
        {"split 100, a power of ten", [] { return split(SplitMantissa(100.0)); }, "1.00×10^2"},
        {"split 0.001, a power of ten", [] { return split(SplitMantissa(0.001)); }, "1.00×10^-3"},
        {"split and E form of one float agree",
         [] { return split(SplitMantissa(1.875e-3f)) + QLatin1Char(' ') + FormatValue(1.875e-3f, u"0.00E-0"); },
         "1.88×10^-3 1.88E-3"},
        // Every float rounds from the 7 digits it holds.
        {"float 0.45 with one decimal", [] { return FormatValue(0.45f, u"0.0"); }, "0.5"},
        {"t1 at 0.45 s", [] { return fittedT1(0.45f); }, "0.5"},
        {"t1 at 2.675 s with two decimals", [] { return fittedT1(2.675f, u"0.00"); }, "2.68"},
        // Linear axis labels take the decimals their step or ends need.
        {"levels 0 .. 0.005 m in 5 steps", [] { return stepLabels(0.005f, 0, 5); },
         "0.005 0.004 0.003 0.002 0.001 0.000"},
        {"levels 0 .. 2.5 m in 5 steps", [] { return stepLabels(2.5f, 0, 5); }, "2.5 2.0 1.5 1.0 0.5 0.0"},
        {"levels -10 .. 0 m in 5 steps", [] { return stepLabels(0, -10, 5); }, "0 -2 -4 -6 -8 -10"},
        {"times 0 .. 0.25 s in 5 steps", [] { return stepLabels(0.25f, 0, 5); },
         "0.25 0.20 0.15 0.10 0.05 0.00"},
        {"times 0 .. 2 s in 4 steps", [] { return stepLabels(2, 0, 4); }, "2.0 1.5 1.0 0.5 0.0"},
        {"times 0 .. 800 s in 4 steps", [] { return stepLabels(800, 0, 4); }, "800 600 400 200 0"},
        {"level ends of ±0.25 m", [] { return endLabels(0.25f, -0.25f); }, "0.25 -0.25"},
        {"level ends of 0.2 and -0.05 m", [] { return endLabels(0.2f, -0.05f); }, "0.20 -0.05"},
        {"level ends of ±2.5 m", [] { return endLabels(2.5f, -2.5f); }, "2.5 -2.5"},
        {"level ends of 1e-9 m: no more decimals than the table", [] { return endLabels(1e-9f, 0); },
         "0.00000000 0.00000000"},
    };
    // A mismatch prints the rule text, so a failing row names the rule it breaks.
    for (const auto &c : rules)
        EXPECT_EQ(c.produce().toStdString(), c.expected) << c.rule;
}

TEST(FormatPattern, TableIndexes)
{
    // Indexes 0 to 8 give that many decimals, and index 11 gives an exponent pattern with a
    // two-digit exponent.
    EXPECT_EQ(FormatPattern(0), QStringLiteral("0"));
    EXPECT_EQ(FormatPattern(3), QStringLiteral("0.000"));
    EXPECT_EQ(FormatPattern(8), QStringLiteral("0.00000000"));
    EXPECT_EQ(FormatPattern(11), QStringLiteral("0.00E-00"));
}

} // namespace
