#pragma once

#include <QString>
#include <QStringView>

#include <cstdint>
#include <optional>

namespace aquivo {

// The format table: 0..8 fixed decimals, 9..11 exponent patterns.
QString FormatPattern(int index);

// Formats a number by a pattern such as "0", "00", "0.000", "0.00E-0".
// Halves round away from zero. A float is first reduced to the 7 significant
// digits it holds, a double to 15, so the digits typed come back as typed.
QString FormatValue(double value, QStringView pattern);
QString FormatValue(float value, QStringView pattern);
inline QString FormatValue(int value, QStringView pattern) { return FormatValue(double(value), pattern); }
// As FormatValue for an end of an interval: rounded down (up false) or up at
// the pattern's last digit, never to the nearer, so the printed interval
// holds the one computed. The double is first reduced to 15 digits.
QString FormatBound(double value, QStringView pattern, bool up);

// Reformats an entry text: a text that is wholly a number is formatted,
// "" stays "", anything else comes back unchanged.
QString FormatText(const QString &text, QStringView pattern);

// The leading decimal number of a text; empty or non-numeric gives 0.
double ReadNumber(QStringView text);
// As ReadNumber, for a field held in single precision: nullopt when the
// number is not finite as a float (1e39), which the field then refuses.
std::optional<float> ReadFloat(QStringView text);
// As ReadNumber, rounded half to even and held in 16 bits.
std::int16_t ReadInt16(QStringView text);
// As ReadInt16 for a stored value: nullopt when the number does not fit in
// 16 bits (40000, 1e39), which the reader then takes as unreadable.
std::optional<std::int16_t> ReadInt16InRange(QStringView text);
// As ReadNumber: nullopt when the number is not finite as a double (1e400).
std::optional<double> ReadDouble(QStringView text);
// True when the whole text (spaces aside) reads as one number.
bool IsWholeNumber(QStringView text);

// Decimal logarithm as the program takes it: ln(x) over ln 10 held in
// single precision, so 10 gives 0.99999998 and counts in the decade below.
double Log10(double x);
float Ln10f();
float Log10Of5f();

// Pattern for the labels of a linear axis: the fewest decimals (at most 8)
// that show a and b exactly, a being the step or a labelled end. So labels
// a step apart read apart: a step of 0.001 gives "0.000", 0.25 "0.00", 2.5
// "0.0", 20 "0".
QString LinearLabelFormat(double a, double b = 0);

// Pattern for a label v (a power of ten or five times one) on a log axis.
QString AxisLabelFormat(double v);

struct MantissaSplit
{
    QString mantissa; // "0.00", rounded first and then carried: 9.996E-6 gives "1.00"
    QString exponent; // "0", then "-5"
};
// For x above 0. The same digits as the pattern "0.00E-0", so a split and
// the E form of one value never disagree; a float by its 7 digits.
MantissaSplit SplitMantissa(double x);
MantissaSplit SplitMantissa(float x);

} // namespace aquivo
