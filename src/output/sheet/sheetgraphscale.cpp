#include "sheetgraphscale.h"

#include "core/analysis.h"
#include "core/numberformat.h"
#include "core/testrecord.h"

#include <cmath>

namespace aquivo {

namespace {

bool positive(double v)
{
    return v > 0 && std::isfinite(v);
}

// The decade exponent as the program takes it: floor of ln v / ln 10 held
// in single precision, so exact powers of ten of 10 or more count as
// mantissa 10 of the decade below.
int decade(double v)
{
    return int(std::floor(Log10(v)));
}

double power10(int k)
{
    return std::pow(10.0, k);
}

// The next 5 x 10^k or 10^k above s.
double topFrom(double s)
{
    const int k = decade(s);
    const double fraction = Log10(s) - k;
    return fraction < double(Log10Of5f()) ? 5 * power10(k) : power10(k + 1);
}

// The last 5 x 10^k or 10^k at or below s (5 x 10^k itself gives 10^k).
double bottomFrom(double s)
{
    const int k = decade(s);
    const double fraction = Log10(s) - k;
    return fraction > double(Log10Of5f()) ? 5 * power10(k) : power10(k);
}

// The smallest and largest positive s met.
struct SRange
{
    double min = 0;
    double max = 0;

    bool found() const { return max > 0; }
    void take(double s)
    {
        if (!positive(s))
            return;
        if (!found() || s < min)
            min = s;
        if (s > max)
            max = s;
    }
};

bool finiteFloat(double v)
{
    return std::isfinite(float(v)) && float(v) != 0;
}

// The time axis that ends at or past t; the given defaults when t has no
// logarithm or the end would not hold in a float.
void setTimeAxis(double t, float &max, float &divisions, float defaultMax, float defaultDivisions)
{
    max = defaultMax;
    divisions = defaultDivisions;
    if (!positive(t))
        return;
    const NiceTimeAxis axis = NiceTimeMaximum(t);
    if (finiteFloat(axis.max)) {
        max = float(axis.max);
        divisions = float(axis.divisions);
    }
}

void scaleLevelAxis(const TestRecord &r, int n, SheetGraphScale &scale)
{
    double hMax = 0, hMin = 0;
    for (int i = 1; i <= n; ++i) {
        const double h = float(r.RefPointDepth + r.Level[i][0]);
        if (i == 1 || h > hMax)
            hMax = h;
        if (i == 1 || h < hMin)
            hMin = h;
    }
    if (!std::isfinite(hMax) || !std::isfinite(hMin))
        return;
    double a = hMin, b = hMax;
    if (std::fabs(hMax) > std::fabs(hMin)) {
        a = hMax;
        b = hMin;
    }
    if (a == 0)
        a = 10;
    const double p = power10(decade(std::fabs(a)));
    const double m = std::fabs(a) / p;
    float levelMin, levelMax, divisions;
    if (hMax * hMin < 0) {
        const double c = 1 + std::floor(m);
        if (std::fabs(a) / 4 > std::fabs(b)) {
            const double rr = c <= 2 ? 2 : c <= 4 ? 4 : c <= 8 ? 8 : 10;
            const double big = rr * p;
            if (a > 0) {
                levelMax = float(big);
                levelMin = float(-big / 4);
            } else {
                levelMin = float(-big);
                levelMax = float(big / 4);
            }
            divisions = rr == 10 ? 2 : 5;
        } else {
            const double rr = c <= 2.5 ? 2.5 : c <= 5 ? 5 : 10;
            levelMin = float(-rr * p);
            levelMax = float(rr * p);
            divisions = 2.5f;
        }
    } else {
        const double rr = m <= 2 ? 2 : m <= 2.5 ? 2.5 : m <= 5 ? 5 : 10;
        if (a > 0) {
            levelMin = 0;
            levelMax = float(rr * p);
        } else {
            levelMin = float(-rr * p);
            levelMax = 0;
        }
        divisions = rr == 2 ? 2 : 5;
    }
    if (!finiteFloat(levelMax - levelMin))
        return;
    scale.levelMin = levelMin;
    scale.levelMax = levelMax;
    scale.levelDivisions = divisions;
}

} // namespace

FitMarks FittedRangeMarks(const TestRecord &r)
{
    const int n = r.readingRows();
    const int first = r.CalcPoint[0];
    const int last = r.CalcPoint[1];
    // Only a range the last fit found; a stale one of an earlier fit is no range.
    if (n <= 1 || !r.fittedRangeFound() || first < 1 || first > n || last < 1 || last > n || r.GradientText.isEmpty()
        || !std::isfinite(r.Intercept) || !std::isfinite(r.Slope))
        return {};
    const FitPoints p = FittedPoints(r);
    return {true, p.t1, p.t2, p.logS1, p.logS2};
}

void ResetSheetGraphScale(SheetGraphScale &scale)
{
    const std::int16_t last = scale.lastLogIndex;
    scale = SheetGraphScale{};
    scale.lastLogIndex = last;
}

NiceTimeAxis NiceTimeMaximum(double t)
{
    const int k = decade(t);
    const double p = power10(k);
    const double m = t / p;
    if (m <= 2)
        return {2 * p, 4};
    if (m <= 2.5)
        return {2.5 * p, 5};
    if (m <= 4)
        return {4 * p, 4};
    if (m <= 5)
        return {5 * p, 5};
    if (m <= 8)
        return {8 * p, 4};
    return {10 * p, 5};
}

void ScaleSheetGraphs(const TestRecord &r, SheetGraphScale &scale)
{
    // The readings the record really holds; a count past the table (a
    // table shrunk while the preview was open) must not be read.
    const int n = r.readingRows();
    if (n <= 1)
        return;

    const SheetGraphScale defaults;
    auto s = [&](int i) { return double(r.Level[i][1]); };
    auto t = [&](int i) { return double(r.ElapsedTime[i]); };

    // First estimate of the last reading on the log graph: just past twice
    // the end of the fitted range.
    int last = n;
    const int fitEnd = r.CalcPoint[1];
    if (r.CalcPoint[0] != 0 && fitEnd >= 1 && fitEnd <= n) {
        const double limit = 2 * t(fitEnd);
        for (int i = 1; i <= n; ++i) {
            if (t(i) > limit) {
                last = i;
                break;
            }
        }
    }
    if (s(last) <= 0 && last > 1)
        --last;

    // The s axis holds every reading up to the last shown and the fitted
    // range, whether s falls or rises: it runs from the smallest to the
    // largest s, which for a falling record are the last shown and the
    // first reading. An s of 0 has no place on a log axis and is passed by.
    SRange range;
    for (int i = 1; i <= last; ++i)
        range.take(s(i));
    if (const FitMarks marks = FittedRangeMarks(r); marks.fitted) {
        range.take(std::pow(10.0, marks.logS1));
        range.take(std::pow(10.0, marks.logS2));
    }
    scale.sBottom = defaults.sBottom;
    if (range.found() && finiteFloat(bottomFrom(range.min)))
        scale.sBottom = float(bottomFrom(range.min));

    setTimeAxis(t(last), scale.logTimeMax, scale.logTimeDivisions, defaults.logTimeMax, defaults.logTimeDivisions);

    // Later readings join while they stay inside the time axis and above
    // the bottom; a rising record may take them past the first top. A
    // reading whose s is 0 is passed by, as the graph passes it by.
    for (int i = last + 1; i <= n; ++i) {
        if (float(t(i)) > scale.logTimeMax)
            break;
        if (!(s(i) > 0))
            continue;
        if (float(s(i)) < scale.sBottom)
            break;
        last = i;
        range.take(s(i));
    }

    // The top lies at or above the largest s and the bottom at or below
    // the smallest, so the axis never turns upside down.
    scale.sTop = defaults.sTop;
    if (range.found()) {
        const double top = topFrom(range.max);
        if (finiteFloat(top) && float(top) > scale.sBottom)
            scale.sTop = float(top);
        else
            scale.sBottom = defaults.sBottom;
    }
    scale.lastLogIndex = std::int16_t(last);

    setTimeAxis(t(n), scale.levelTimeMax, scale.levelTimeDivisions, defaults.levelTimeMax,
                defaults.levelTimeDivisions);

    scaleLevelAxis(r, n, scale);
}

} // namespace aquivo
