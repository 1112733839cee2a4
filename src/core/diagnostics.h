#pragma once

#include <QString>
#include <QVector>

#include <optional>

namespace aquivo {

struct TestRecord;

// One warning about the fitted range: a stable code for scripts and one
// Japanese sentence for the user.
struct FitWarning
{
    QString code;
    QString text;
};

// One window of RegressionPoints consecutive points of the fit.
struct WindowRow
{
    int first = 0;         // reading numbers
    int last = 0;
    double absR = 0;       // |r| as the automatic scan computes it
    QString k;             // k with this window as the range, "0.00E-0"; "" when none
    bool scanned = false;  // the automatic scan considered it before it stopped
    bool chosen = false;   // it is the fitted range
};

// A point of the fit: a reading whose s is above 0.
struct FitPoint
{
    int reading = 0;
    double t = 0;     // s
    double logS = 0;  // log10 s as the fit takes it
};

// How certain the fitted range makes k, and whether the range is a good
// choice. Computed from a record that the fit has already run on; the
// record is not changed.
struct FitDiagnostics
{
    bool analysable = false;   // a range was fitted and k computed
    int n = 0;                 // points in the fitted range
    double r = 0;              // the fit's correlation, signed
    double r2 = 0;
    double slope = 0;          // b, log10 s per second
    double intercept = 0;      // a
    double gradient = 0;       // G = |b|
    double residualStdErr = 0; // se
    double gradientStdErr = 0; // SE of the gradient
    double tQuantile = 0;      // two-sided 95 % with n - 2 degrees of freedom
    QString k;                 // k as the record holds it
    QString kLow;              // the 95 % interval of k; "" when empty
    QString kHigh;
    std::optional<double> headRatio1; // s/s0 of the fitted line at the range ends
    std::optional<double> headRatio2;
    double s0 = 0;             // s of reading 1
    QVector<FitWarning> warnings;

    QVector<FitPoint> points;  // every point of the fit, in reading order
    int rangeFirst = -1;       // positions in points of the fitted range; -1 when none
    int rangeLast = -1;
    QVector<double> residuals; // y - a - b·x over the range
    QVector<WindowRow> windows;
    int windowPoints = 0;      // RegressionPoints: the points of each window
    int scanStoppedAt = -1;    // the window at which the scan stopped after three falls; -1 when it did not

    bool hasRange() const { return rangeFirst >= 0 && rangeLast >= rangeFirst; }
};

// The normalized-head band recommended for the straight line.
constexpr double RecommendedHeadLow = 0.15;
constexpr double RecommendedHeadHigh = 0.25;

// Statistics, interval, head ratios, warnings and the window table of the
// record's fitted range. The record must hold the results of its latest fit.
FitDiagnostics DiagnoseFit(const TestRecord &record);

// The points a drag across [t1, t2] takes: the first and last reading
// whose time lies inside the span; when fewer than two do, the two
// readings nearest its ends. Nullopt when the record has fewer than two
// points.
struct ReadingSpan
{
    int first = 0;
    int last = 0;
};
std::optional<ReadingSpan> ReadingsInTimeSpan(const FitDiagnostics &diagnostics, double t1, double t2);

} // namespace aquivo
