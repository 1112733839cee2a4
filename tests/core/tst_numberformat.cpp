#include "core/numberformat.h"

#include <gtest/gtest.h>

using namespace aquivo;

namespace {

struct DoubleCase
{
    double value;
    const char16_t *pattern;
    const char *expected;
};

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
    EXPECT_EQ(FormatValue(0.066f, u"0.000"), QStringLiteral("0.066"));
    EXPECT_EQ(FormatValue(2.675f, u"0.00"), QStringLiteral("2.68"));
    EXPECT_EQ(FormatValue(0.125f, u"0.00"), QStringLiteral("0.13"));
    EXPECT_EQ(FormatValue(1.005f, u"0.00"), QStringLiteral("1.01"));
    EXPECT_EQ(FormatValue(4.5f, u"0"), QStringLiteral("5"));
    EXPECT_EQ(FormatValue(0.00187f, u"0.00E-0"), QStringLiteral("1.87E-3"));
}

TEST(FormatValue, NotFiniteGivesEmpty)
{
    EXPECT_TRUE(FormatValue(std::numeric_limits<double>::quiet_NaN(), u"0.00").isEmpty());
    EXPECT_TRUE(FormatValue(std::numeric_limits<float>::infinity(), u"0.00").isEmpty());
}

TEST(FormatText, ReformatsOnlyWholeNumbers)
{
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
    };
    for (const auto &c : cases)
        EXPECT_EQ(FormatText(QString::fromUtf16(c.text), c.pattern), QString::fromUtf16(c.expected))
            << QString::fromUtf16(c.text).toStdString();
}

TEST(ReadNumber, TakesTheLeadingNumber)
{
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
    struct { const char16_t *text; int expected; } cases[] = {
        {u"2.5", 2}, {u"3.5", 4}, {u"-2.5", -2}, {u"4.4", 4}, {u"4.6", 5},
        {u"", 0}, {u"99999", 32767}, {u"-99999", -32768},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ReadInt16(QString::fromUtf16(c.text)), c.expected) << QString::fromUtf16(c.text).toStdString();
}

TEST(AxisLabelFormat, DecimalsFollowTheDecade)
{
    struct { double v; const char *expected; } cases[] = {
        {1, "0"}, {10, "0"}, {1000, "0"}, {0.5, "0.0"}, {0.1, "0.0"},
        {0.05, "0.00"}, {0.01, "0.00"}, {0.001, "0.000"}, {0.0005, "0.0000"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(AxisLabelFormat(c.v).toStdString(), c.expected) << c.v;
}

TEST(SplitMantissa, DoesNotCarryARoundedMantissa)
{
    struct { double x; const char *mantissa; const char *exponent; } cases[] = {
        {9.996e-6, "10.00", "-6"},
        {2.93e-6, "2.93", "-6"},
        {1.87e-3, "1.87", "-3"},
        {0.5, "5.00", "-1"},
        {3.0, "3.00", "0"},
        // 100 is taken in the decade below by the single-precision ln 10.
        {100, "10.00", "1"},
    };
    for (const auto &c : cases) {
        const MantissaSplit s = SplitMantissa(c.x);
        EXPECT_EQ(s.mantissa.toStdString(), c.mantissa) << c.x;
        EXPECT_EQ(s.exponent.toStdString(), c.exponent) << c.x;
    }
}

TEST(FormatPattern, TableIndexes)
{
    EXPECT_EQ(FormatPattern(0), QStringLiteral("0"));
    EXPECT_EQ(FormatPattern(3), QStringLiteral("0.000"));
    EXPECT_EQ(FormatPattern(8), QStringLiteral("0.00000000"));
    EXPECT_EQ(FormatPattern(11), QStringLiteral("0.00E-00"));
}

} // namespace
