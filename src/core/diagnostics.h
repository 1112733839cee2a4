#pragma once

#include "calcrange.h"
#include "linefit.h"

#include <QString>
#include <QVector>

#include <optional>

namespace aquivo {

struct TestRecord;

// One warning about the fitted range: a stable code for scripts, a few
// words for a one-line report, one Japanese sentence for the user, and the
// relative change of k that the warning measures ("+23%"; "" for a warning
// that compares no k).
struct FitWarning
{
    QString code;
    QString title;
    QString text;
    QString effect;
};

// Why k is empty: a stable code and a Japanese sentence.
struct FitRefusal
{
    QString code;
    QString text;
};

// One window of RegressionPoints consecutive points of the fit.
struct WindowRow
{
    int first = 0;         // reading numbers
    int last = 0;
    float absR = 0;        // |r| as the fit holds it
    QString k;             // k with this window as the range, "0.00E-0"; "" when none
    bool scanned = false;  // the automatic scan considered it before it stopped
    bool chosen = false;   // it is the fitted range
    QString passedOver;    // why the scan passed over it unfitted; "" when it did not
};

// A point of the fit: a reading whose s is above 0.
struct FitPoint
{
    int reading = 0;
    double t = 0;     // s
    double logS = 0;  // log10 s as the fit takes it
    double s = 0;     // m
};

// A window of the fitted range's length beside it, and its k ("" when it
// gives none).
struct NeighbourWindow
{
    int first = 0; // reading numbers
    int last = 0;
    QString k;
};

// How certain the fitted range makes k, and whether the range is a good
// choice. Computed from a record that the fit has already run on; the
// record is not changed.
struct FitDiagnostics
{
    bool analysable = false;   // a range was fitted and k computed
    int n = 0;                 // points in the fitted range
    float r = 0;               // the fit's correlation, signed, as the main window holds it
    double r2 = 0;             // r²
    double slope = 0;          // b, log10 s per second
    double intercept = 0;      // a
    double gradient = 0;       // G = |b|
    double residualStdErr = 0; // se, in log10 s
    double gradientStdErr = 0; // SE of the gradient
    double tQuantile = 0;      // two-sided 95 % with n - 2 degrees of freedom
    QString k;                 // k as the record holds it
    // The regression's 95 % interval of k, its ends rounded outward (low
    // down, high up) at three significant digits, or more (at most five)
    // until the two differ; "" when empty (kLow: no lower bound above 0).
    QString kLow;
    QString kHigh;
    std::optional<double> kLowValue; // the ends unrounded
    std::optional<double> kHighValue;
    // The windows of the range's length one reading earlier and one later:
    // how much k owes to the choice of the range.
    std::optional<NeighbourWindow> earlier;
    std::optional<NeighbourWindow> later;
    // k fitted over the recommended range; "" when there is none.
    QString kRecommendedRange;
    QVector<int> bandReadings; // reading numbers of the recommended range
    std::optional<double> headRatio1; // s/s0 of the fitted line at the range ends
    std::optional<double> headRatio2;
    double s0 = 0;             // s of the first reading whose s is above 0
    int s0Reading = 0;         // that reading (1 unless reading 1 has s = 0)
    QVector<FitWarning> warnings;
    std::optional<FitRefusal> refusal; // why k is empty; nullopt when k was computed

    QVector<FitPoint> points;  // every point of the fit, in reading order
    int rangeFirst = -1;       // positions in points of the fitted range; -1 when none
    int rangeLast = -1;
    QVector<double> residuals; // y - a - b·x over the range
    QVector<WindowRow> windows;
    int windowPoints = 0;      // RegressionPoints: the points of each window
    int scanStoppedAt = -1;    // the window at which the scan stopped after three falls; -1 when it did not

    bool hasRange() const { return rangeFirst >= 0 && rangeLast >= rangeFirst; }
};

// Statistics, interval, head ratios, warnings and the window table of the
// record's fitted range. The record must hold the results of its latest fit.
FitDiagnostics DiagnoseFit(const TestRecord &record);

// Why the automatic scan passed over a window it could not fit.
QString PassedOverReason(LineFault fault);

// A relative change of k as the warnings give it: signed per cent, one
// decimal below 20 %: "+0.7%", "-10.3%", "+23%".
QString EffectText(double relativeChange);

// Reading numbers as "No.3", "No.7～10" or "No.2, 4～6".
QString ReadingList(const QVector<int> &readings);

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
