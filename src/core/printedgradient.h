#pragma once

#include <QString>

namespace aquivo {

// The operands of m = log(s1/s2) / (t2 - t1) as a sheet prints them. A
// client checks a sheet by working its printed numbers through, and
// operands rounded to a sheet's usual decimals can give another gradient:
// s of 10.5 and 10.3 cm read from 10.46 and 10.34, or a time of 0.15 s
// printed 0.2.
struct GradientOperands
{
    QString t1, t2; // s
    QString s1, s2; // in the unit the sheet prints
    // The printed operands give the printed gradient. When no decimals do,
    // the operands keep their usual decimals and this is false.
    bool checks = false;
};

// Decimals an operand may take beyond its usual ones.
constexpr int MaxExtraDecimals = 4;

// t1 and t2 take timeDecimals and s1 and s2 sDecimals, plus the fewest
// extra decimals in all with which
// log10(s1/s2) / (t2 - t1), worked from the printed texts, prints as the
// gradient does: mantissa "1.23" and exponent "-3". The times are the
// fit's single-precision values and print by their own 7 digits.
GradientOperands PrintGradientOperands(float t1, float t2, double s1, double s2, int timeDecimals, int sDecimals,
                                       const QString &mantissa, const QString &exponent);

} // namespace aquivo
