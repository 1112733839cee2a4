/*
 * Chooses how many decimals a sheet prints for a gradient's operands, so that a reader who
 * recomputes log10(s1/s2)/(t2-t1) from the printed texts gets the printed gradient.
 * PrintGradientOperands prints the operands with FormatValue at growing extra decimals.
 * givesGradient parses those texts back, recomputes the gradient, splits it with SplitMantissa and
 * compares the split with the printed mantissa and exponent.
 */
#include "printedgradient.h"

#include "numberformat.h"

#include <cmath>

namespace aquivo {

namespace {

// The gradient a reader works out from the printed texts, printed as the
// sheet prints a gradient; false when the texts give none.
bool givesGradient(const GradientOperands &o, const QString &mantissa, const QString &exponent)
{
    bool ok[4] = {};
    const double t1 = o.t1.toDouble(&ok[0]);
    const double t2 = o.t2.toDouble(&ok[1]);
    const double s1 = o.s1.toDouble(&ok[2]);
    const double s2 = o.s2.toDouble(&ok[3]);
    // Texts that do not parse, equal times, or a non-positive s leave the gradient undefined, so
    // no decimals are accepted for them.
    if (!(ok[0] && ok[1] && ok[2] && ok[3]) || t1 == t2 || !(s1 > 0) || !(s2 > 0))
        return false;
    // fabs keeps the argument above zero, which SplitMantissa requires, so only the magnitude is
    // compared.
    const MantissaSplit printed = SplitMantissa(std::fabs(std::log10(s1 / s2) / (t2 - t1)));
    return printed.mantissa == mantissa && printed.exponent == exponent;
}

QString decimals(int n)
{
    // decimals(0) gives "0" and decimals(3) gives "0.000".
    return n > 0 ? QStringLiteral("0.") + QString(n, QLatin1Char('0')) : QStringLiteral("0");
}

} // namespace

GradientOperands PrintGradientOperands(float t1, float t2, double s1, double s2, int timeDecimals, int sDecimals,
                                       const QString &mantissa, const QString &exponent)
{
    auto print = [&](int extraT, int extraS) {
        const QString timePattern = decimals(timeDecimals + extraT);
        const QString sPattern = decimals(sDecimals + extraS);
        return GradientOperands{FormatValue(t1, timePattern), FormatValue(t2, timePattern),
                                FormatValue(s1, sPattern), FormatValue(s2, sPattern), false};
    };
    // The outer loop counts the total extra decimals, 0 to 8. The inner loop splits that total,
    // with the times taking the fewest first: for a total of 5, extraT runs 1..4 while extraS runs
    // 4..1. The first split that checks has the fewest extra decimals in all.
    for (int extra = 0; extra <= 2 * MaxExtraDecimals; ++extra) {
        for (int extraT = std::max(0, extra - MaxExtraDecimals); extraT <= std::min(extra, MaxExtraDecimals);
             ++extraT) {
            GradientOperands o = print(extraT, extra - extraT);
            if (givesGradient(o, mantissa, exponent)) {
                o.checks = true;
                return o;
            }
        }
    }
    // When no split reproduces the gradient, the operands print at their usual decimals and checks
    // stays false.
    return print(0, 0);
}

} // namespace aquivo
