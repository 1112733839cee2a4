#include "core/numberformat.h"
#include "core/printedgradient.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace aquivo;

namespace {

// The gradient printed for exact operands, as a sheet prints it.
MantissaSplit printedGradient(double t1, double t2, double s1, double s2)
{
    return SplitMantissa(std::fabs(std::log10(s1 / s2) / (t2 - t1)));
}

} // namespace

TEST(PrintedGradient, OperandsTakeTheFewestDecimalsThatGiveThePrintedGradient)
{
    struct Case
    {
        const char *name;
        float t1, t2;
        double s1, s2;
        int sDecimals;
        const char *e1, *e2, *f1, *f2; // t1, t2, s1, s2 as printed
        bool checks;
    };
    const Case cases[] = {
        // The usual decimals already give 1.87E-3: nothing is added.
        {"worked example", 120, 300, 459.9123, 212.1456, 1, "120.0", "300.0", "459.9", "212.1", true},
        // log(10.5/10.3)/180 gives 4.64E-5 against 4.32E-5; three more
        // decimals still give 4.33E-5.
        {"slow recovery", 0, 180, 10.50206, 10.31554, 1, "0.0", "180.0", "10.50206", "10.31554", true},
        // A time of 0.15 s in one decimal is 0.2: 0.815 against 1.09.
        {"0.05 s readings", 0, 0.15f, 501.2, 344.4, 1, "0.00", "0.15", "501.2", "344.4", true},
        // Metres in three decimals on the JGS2003 sheet.
        {"metres", 0, 45, 0.0500812, 0.0249573, 3, "0.0", "45.0", "0.05008", "0.02496", true},
        // Even 0.00001 cm is 1% of s: the operands stand as they are.
        {"too small", 0, 100, 0.00120345, 0.00114978, 1, "0.0", "100.0", "0.0", "0.0", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const MantissaSplit printed = printedGradient(c.t1, c.t2, c.s1, c.s2);
        const GradientOperands o =
            PrintGradientOperands(c.t1, c.t2, c.s1, c.s2, 1, c.sDecimals, printed.mantissa, printed.exponent);
        EXPECT_EQ(o.t1, QString::fromLatin1(c.e1));
        EXPECT_EQ(o.t2, QString::fromLatin1(c.e2));
        EXPECT_EQ(o.s1, QString::fromLatin1(c.f1));
        EXPECT_EQ(o.s2, QString::fromLatin1(c.f2));
        EXPECT_EQ(o.checks, c.checks);
    }
}

// The times print by the float's own digits, as every other output does:
// 300.05 s is a float a little above 300.05.
TEST(PrintedGradient, TimesRoundAsTheirFloats)
{
    const float t2 = 300.05f;
    const MantissaSplit printed = printedGradient(60, double(FormatValue(t2, u"0.0").toDouble()), 459.9, 212.1);
    const GradientOperands o = PrintGradientOperands(60, t2, 459.9, 212.1, 1, 1, printed.mantissa, printed.exponent);
    EXPECT_EQ(o.t2, QStringLiteral("300.1"));
    EXPECT_TRUE(o.checks);
}
