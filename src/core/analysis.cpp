#include "analysis.h"

#include "linefit.h"
#include "numberformat.h"
#include "testrecord.h"

#include <cmath>
#include <vector>

namespace aquivo {

namespace {

void clearResultTexts(TestRecord &rec)
{
    rec.GradientText.clear();
    rec.GradientMantissa.clear();
    rec.GradientExponent.clear();
    rec.KMantissa.clear();
    rec.KExponent.clear();
    rec.KText.clear();
}

FitStop stopOf(LineFault fault)
{
    return fault == LineFault::EqualHeads ? FitStop::EqualHeads : FitStop::EqualTimes;
}

FitStop stopOf(const LineK &line)
{
    switch (line.fault) {
    case LineKFault::None: return FitStop::None;
    case LineKFault::EqualTimes: return FitStop::EqualTimes;
    case LineKFault::ZeroGradient: return FitStop::ZeroGradient;
    case LineKFault::OutOfRange: return FitStop::OutOfRange;
    case LineKFault::Section: break;
    }
    switch (line.section) {
    case SectionFault::ZeroLength: return FitStop::ZeroSectionLength;
    case SectionFault::ShapeNotAboveOne: return FitStop::ShapeNotAboveOne;
    case SectionFault::ZeroEquivDiameter: return FitStop::ZeroEquivDiameter;
    case SectionFault::None: break;
    }
    return FitStop::OutOfRange;
}

// The end of the run from a chosen range: fitted values, gradient and k.
bool finishFit(TestRecord &rec, float x1, float x2)
{
    const LineK line = KOfLine(rec, rec.Intercept, rec.Slope, x1, x2);
    rec.FitLogS1 = line.logS1;
    rec.FitLogS2 = line.logS2;
    rec.FitT1 = x1;
    rec.FitT2 = x2;
    rec.SectionLength = line.sectionLength;
    rec.FitStopped = stopOf(line);
    if (line.gradient > 0) {
        rec.GradientText = FormatValue(line.gradient, u"0.00E-0");
        const MantissaSplit g = SplitMantissa(line.gradient);
        rec.GradientMantissa = g.mantissa;
        rec.GradientExponent = g.exponent;
    }
    if (line.k == 0)
        return false;
    const MantissaSplit ks = SplitMantissa(line.k);
    rec.KExponent = ks.exponent;
    rec.KMantissa = ks.mantissa;
    rec.KText = FormatValue(line.k, u"0.00E-0");
    return true;
}

} // namespace

void ComputeDifferences(TestRecord &rec)
{
    if (rec.AnalysisLock == 1)
        return;
    const int maxData = rec.maxData();
    for (int r = 1; r <= maxData; ++r) {
        if (rec.ElapsedTime[r] == 0 && r != 1) {
            rec.ReadingCount = std::int16_t(r - 1);
            return;
        }
        rec.Level[r][1] = std::fabs(rec.RefPointDepth + rec.Level[r][0] - rec.EquilibriumLevel);
    }
    // No zero time ends the table: every row is a reading, the last one typed
    // into a full table included.
    rec.ReadingCount = std::int16_t(maxData);
}

bool FitStraightLine(TestRecord &rec)
{
    if (rec.AnalysisLock == 1)
        return false;
    // A run shows only what it computes: whatever it does not reach before
    // it stops stays empty, whatever an earlier run found.
    clearResultTexts(rec);
    rec.HasCorrelation = false;
    rec.HasFittedRange = false;
    if (rec.CalcPoint[0] == 0) {
        rec.FitStopped = FitStop::MarkedImpossible;
        return false;
    }
    rec.Slope = 0;

    // Points of the fit: readings whose s is above 0, with the positions of
    // the two calculation points in that list (1-based, 0 before any point).
    const LinePoints collected = CollectLinePoints(rec);
    const std::vector<LinePoint> &pts = collected.points;
    if (int(pts.size()) > MaxFitPoints) {
        rec.FitStopped = FitStop::TooManyPoints;
        return false;
    }
    const int *calcPos = collected.calcPos;
    const int m = int(pts.size());
    const int n = rec.RegressionPoints;
    if ((rec.AutoCalc == 1 && (m < n || n < 2)) || m < 2) {
        rec.FitStopped = FitStop::TooFewPoints;
        return false;
    }
    rec.Correlation = 0;

    int first = -1;
    int last = -1;
    if (rec.AutoCalc == 1) {
        const WindowScan scan = ScanWindows(pts, n);
        if (scan.chosen >= 0) {
            const LineFit &fit = scan.windows[std::size_t(scan.chosen)].fit;
            rec.Correlation = fit.r;
            rec.HasCorrelation = true;
            rec.Slope = float(fit.slope);
            rec.Intercept = float(fit.intercept);
            first = scan.chosen;
            last = scan.chosen + n - 1;
        }
        // No window could be fitted at all.
        if (scan.faultAt >= 0) {
            rec.FitStopped = stopOf(scan.windows[std::size_t(scan.faultAt)].fault);
            return false;
        }
        // Only windows of r = 0 exactly: flat lines.
        if (first < 0) {
            rec.FitStopped = FitStop::ZeroGradient;
            return false;
        }
        rec.CalcPoint[0] = std::int16_t(pts[first].reading);
        rec.CalcPoint[1] = std::int16_t(pts[last].reading);
    } else {
        // A first calculation point before any usable reading starts at the
        // first point rather than at a point that does not exist.
        first = std::max(calcPos[0], 1) - 1;
        last = calcPos[1] - 1;
        if (last <= first) {
            rec.FitStopped = FitStop::EmptyRange;
            return false;
        }
        LineFit fit;
        LineFault fault = LineFault::None;
        if (!FitLeastSquares(pts, first, last, &fit, &fault)) {
            rec.FitStopped = stopOf(fault);
            return false;
        }
        rec.Slope = float(fit.slope);
        rec.Intercept = float(fit.intercept);
        rec.Correlation = fit.r;
        rec.HasCorrelation = true;
    }
    rec.HasFittedRange = true;
    return finishFit(rec, pts[first].x, pts[last].x);
}

bool ScanRan(const TestRecord &rec)
{
    switch (rec.FitStopped) {
    case FitStop::NotRun:
    case FitStop::MarkedImpossible:
    case FitStop::TooManyPoints:
    case FitStop::TooFewPoints: return false;
    default: return rec.AutoCalc == 1;
    }
}

int FittedReading(const TestRecord &rec, int row)
{
    const int n = rec.readingRows();
    if (row < 1 || row > n || rec.Level[std::size_t(row)][1] > 0)
        return row;
    for (int r = row - 1; r >= 1; --r) {
        if (rec.Level[std::size_t(r)][1] > 0)
            return r;
    }
    for (int r = row + 1; r <= n; ++r) {
        if (rec.Level[std::size_t(r)][1] > 0)
            return r;
    }
    return row;
}

FitPoints FittedPoints(const TestRecord &rec)
{
    const auto timeAt = [&rec](int row) { return rec.ElapsedTime[std::size_t(row >= 0 && row <= rec.maxData() ? row : 0)]; };
    FitPoints p;
    p.t1 = timeAt(FittedReading(rec, rec.CalcPoint[0]));
    p.t2 = timeAt(FittedReading(rec, rec.CalcPoint[1]));
    p.logS1 = rec.Intercept + rec.Slope * p.t1;
    p.logS2 = rec.Intercept + rec.Slope * p.t2;
    return p;
}

} // namespace aquivo
