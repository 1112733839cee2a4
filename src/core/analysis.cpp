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

// The end of the run from a chosen range: fitted values, gradient and k.
bool finishFit(TestRecord &rec, float x1, float x2)
{
    rec.FitLogS1 = rec.Intercept + rec.Slope * x1;
    rec.FitLogS2 = rec.Intercept + rec.Slope * x2;
    rec.FitT1 = x1;
    rec.FitT2 = x2;
    rec.SectionLength = std::fabs(rec.SectionDepth[1] - rec.SectionDepth[0]);

    if (rec.FitT2 == rec.FitT1)
        return false;
    const float gradient = std::fabs((rec.FitLogS1 - rec.FitLogS2) / (rec.FitT2 - rec.FitT1));
    if (!(gradient > 0) || !std::isfinite(gradient))
        return false;
    rec.GradientText = FormatValue(gradient, u"0.00E-0");
    const MantissaSplit g = SplitMantissa(gradient);
    rec.GradientMantissa = g.mantissa;
    rec.GradientExponent = g.exponent;

    const double k = PermeabilityFromGradient(rec, rec.SectionLength, gradient);
    if (k == 0)
        return false;
    const MantissaSplit ks = SplitMantissa(k);
    rec.KExponent = ks.exponent;
    rec.KMantissa = ks.mantissa;
    rec.KText = FormatValue(k, u"0.00E-0");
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
    if (rec.CalcPoint[0] == 0)
        return false;
    rec.Slope = 0;

    // Points of the fit: readings whose s is above 0, with the positions of
    // the two calculation points in that list (1-based, 0 before any point).
    const LinePoints collected = CollectLinePoints(rec);
    const std::vector<LinePoint> &pts = collected.points;
    if (int(pts.size()) > MaxFitPoints)
        return false;
    const int *calcPos = collected.calcPos;
    const int m = int(pts.size());
    const int n = rec.RegressionPoints;
    if ((rec.AutoCalc == 1 && m < n) || m < 2)
        return false;
    rec.Correlation = 0;

    int first = -1;
    int last = -1;
    if (rec.AutoCalc == 1) {
        if (n < 2)
            return false;
        float previous = 0;
        int falls = 0;
        for (int w = 0; w + n <= m; ++w) {
            LineFit fit;
            // A fault ends the run; the best window so far keeps its
            // correlation, but no range was found.
            if (!FitLeastSquares(pts, w, w + n - 1, &fit))
                return false;
            const float absR = std::fabs(fit.r);
            falls = absR < previous ? falls + 1 : 0;
            previous = absR;
            if (falls > 2)
                break;
            if (absR > std::fabs(rec.Correlation)) {
                rec.Correlation = fit.r;
                rec.HasCorrelation = true;
                rec.Slope = float(fit.slope);
                rec.Intercept = float(fit.intercept);
                first = w;
                last = w + n - 1;
            }
        }
        if (first < 0)
            return false;
        rec.CalcPoint[0] = std::int16_t(pts[first].reading);
        rec.CalcPoint[1] = std::int16_t(pts[last].reading);
    } else {
        // A first calculation point before any usable reading starts at the
        // first point rather than at a point that does not exist.
        first = std::max(calcPos[0], 1) - 1;
        last = calcPos[1] - 1;
        LineFit fit;
        if (last <= first || !FitLeastSquares(pts, first, last, &fit))
            return false;
        rec.Slope = float(fit.slope);
        rec.Intercept = float(fit.intercept);
        rec.Correlation = fit.r;
        rec.HasCorrelation = true;
    }
    rec.HasFittedRange = true;
    return finishFit(rec, pts[first].x, pts[last].x);
}

FitPoints FittedPoints(const TestRecord &rec)
{
    const auto timeAt = [&rec](int row) { return rec.ElapsedTime[std::size_t(row >= 0 && row <= rec.maxData() ? row : 0)]; };
    FitPoints p;
    p.t1 = timeAt(rec.CalcPoint[0]);
    p.t2 = timeAt(rec.CalcPoint[1]);
    p.logS1 = rec.Intercept + rec.Slope * p.t1;
    p.logS2 = rec.Intercept + rec.Slope * p.t2;
    return p;
}

} // namespace aquivo
