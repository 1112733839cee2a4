#include "analysis.h"

#include "numberformat.h"
#include "testrecord.h"

#include <cmath>
#include <vector>

namespace aquivo {

namespace {

struct Point
{
    float x;
    float y;
    int reading;
};

struct Fit
{
    double slope = 0;
    double intercept = 0;
    float r = 0;
};

// Least squares over points [first, last] (0-based, inclusive). Every
// division and root is checked first: a degenerate range gives false.
bool fitRange(const std::vector<Point> &pts, int first, int last, Fit *fit)
{
    const int n = last - first + 1;
    if (n < 2)
        return false;
    double sx = 0, sy = 0, sxx = 0, syy = 0, sxy = 0;
    for (int i = first; i <= last; ++i) {
        const double x = pts[i].x;
        const double y = pts[i].y;
        sx += x;
        sy += y;
        sxx += x * x;
        syy += y * y;
        sxy += x * y;
    }
    const double qxx = sxx - sx * sx / n;
    if (qxx == 0)
        return false;
    const double b = (sxy - sx * sy / n) / qxx;
    const double a = sy / n - b * sx / n;
    const double varX = qxx / n;
    const double varY = (syy - sy * sy / n) / n;
    if (varX < 0 || varY < 0)
        return false;
    const double sdProduct = std::sqrt(varX) * std::sqrt(varY);
    if (sdProduct == 0)
        return false;
    const double mx = sx / n;
    const double my = sy / n;
    double sum = 0;
    for (int i = first; i <= last; ++i)
        sum += (pts[i].x - mx) * (pts[i].y - my) / sdProduct;
    fit->slope = b;
    fit->intercept = a;
    fit->r = float(sum / n);
    return true;
}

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

    const double length = rec.SectionLength;
    const double hole = rec.HoleDiameter;
    if (length == 0 || hole == 0)
        return false;
    const double factorB = rec.AquiferCase == 0 ? 4.0 : 2.0;
    const double shape = factorB * length / hole;
    if (!(shape > 0))
        return false;
    const double de = rec.EquivDiameter;
    const double k = 0.66125 * de * de * Log10(shape) * double(gradient) / length;
    if (!(k > 0) || !std::isfinite(k))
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
    const int count = rec.readingRows();
    std::vector<Point> pts;
    pts.reserve(std::size_t(count));
    int calcPos[2] = {0, 0};
    const float ln10 = Ln10f();
    for (int r = 1; r <= count; ++r) {
        const float s = rec.Level[r][1];
        if (s > 0) {
            if (int(pts.size()) >= MaxFitPoints)
                return false;
            pts.push_back({rec.ElapsedTime[r], float(std::log(double(s)) / ln10), r});
        }
        for (int k = 0; k < 2; ++k) {
            if (rec.CalcPoint[k] == r)
                calcPos[k] = int(pts.size());
        }
    }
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
            Fit fit;
            // A fault ends the run; the best window so far keeps its
            // correlation, but no range was found.
            if (!fitRange(pts, w, w + n - 1, &fit))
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
        Fit fit;
        if (last <= first || !fitRange(pts, first, last, &fit))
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
