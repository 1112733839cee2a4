/*
 * Turns a test's readings into points of time against log10 s, fits a least-squares line to a
 * range of them, scans every window of a given size for the best fit and turns a chosen line into
 * k. Data flows from CollectLinePoints to ScanWindows, which calls FitLeastSquares on each window,
 * and from a line's intercept and slope to KOfLine, which calls CheckSection before computing k.
 */
#include "linefit.h"

#include "numberformat.h"
#include "testrecord.h"

#include <cmath>

namespace aquivo {

LinePoints CollectLinePoints(const TestRecord &rec)
{
    LinePoints result;
    const int count = rec.readingRows();
    result.points.reserve(std::size_t(count));
    const float ln10 = Ln10f();
    for (int r = 1; r <= count; ++r) {
        const float s = rec.Level[r][1];
        if (s > 0)
            result.points.push_back({rec.ElapsedTime[r], float(std::log(double(s)) / ln10), r});
        // The check runs even for a reading left out, so a calculation point whose s is not above
        // 0 takes the position of the last point before it: with s of reading 2 at 0 and
        // CalcPoint[0] at 3, the points are readings 1 and 3 and calcPos[0] is 2.
        for (int k = 0; k < 2; ++k) {
            if (rec.CalcPoint[k] == r)
                result.calcPos[k] = int(result.points.size());
        }
    }
    return result;
}

bool FitLeastSquares(const std::vector<LinePoint> &pts, int first, int last, LineFit *fit, LineFault *fault)
{
    const auto fail = [fault](LineFault why) {
        if (fault)
            *fault = why;
        return false;
    };
    const int n = last - first + 1;
    if (n < 2)
        return fail(LineFault::EqualTimes);
    double sx = 0, sy = 0, sxx = 0, syy = 0, sxy = 0;
    for (int i = first; i <= last; ++i) {
        const double x = pts[std::size_t(i)].x;
        const double y = pts[std::size_t(i)].y;
        sx += x;
        sy += y;
        sxx += x * x;
        syy += y * y;
        sxy += x * y;
    }
    double qxx = sxx - sx * sx / n;
    if (qxx == 0)
        return fail(LineFault::EqualTimes);
    double qxy = sxy - sx * sy / n;
    double qyy = syy - sy * sy / n;
    const double mx = sx / n;
    const double my = sy / n;
    // The sums of squares from the raw sums lose a spread far below the
    // values' size (times of 10^6 s a second apart, heads equal but for
    // their last bit) and may then give |r| above 1. Where they stray from
    // the centred sums, those stand.
    double cxx = 0, cxy = 0, cyy = 0;
    for (int i = first; i <= last; ++i) {
        const double dx = pts[std::size_t(i)].x - mx;
        const double dy = pts[std::size_t(i)].y - my;
        cxx += dx * dx;
        cxy += dx * dy;
        cyy += dy * dy;
    }
    if (cxx == 0)
        return fail(LineFault::EqualTimes);
    if (cyy == 0)
        return fail(LineFault::EqualHeads);
    constexpr double agree = 1e-6;
    if (std::fabs(qxx - cxx) > agree * cxx || std::fabs(qyy - cyy) > agree * cyy) {
        qxx = cxx;
        qxy = cxy;
        qyy = cyy;
    }
    // For points (0, 2), (1, 1.5), (2, 1): qxx is 2 and qxy is -1, so the slope is -0.5 and the
    // intercept 2; the sum below works out to r = -1, since r equals qxy over the root of qxx
    // times qyy.
    const double b = qxy / qxx;
    const double a = sy / n - b * sx / n;
    const double varX = qxx / n;
    const double varY = qyy / n;
    if (varX < 0)
        return fail(LineFault::EqualTimes);
    if (varY < 0)
        return fail(LineFault::EqualHeads);
    const double sdProduct = std::sqrt(varX) * std::sqrt(varY);
    if (sdProduct == 0)
        return fail(LineFault::EqualHeads);
    double sum = 0;
    for (int i = first; i <= last; ++i)
        sum += (pts[std::size_t(i)].x - mx) * (pts[std::size_t(i)].y - my) / sdProduct;
    fit->slope = b;
    fit->intercept = a;
    fit->r = float(sum / n);
    if (fault)
        *fault = LineFault::None;
    return true;
}

WindowScan ScanWindows(const std::vector<LinePoint> &pts, int n)
{
    WindowScan scan;
    const int m = int(pts.size());
    if (n < 2 || m < n)
        return scan;
    scan.windows.resize(std::size_t(m - n + 1));
    float previous = 0;
    float best = 0;
    int falls = 0;
    bool scanning = true;
    int firstPassed = -1;
    bool anyFitted = false;
    for (int w = 0; w + n <= m; ++w) {
        ScannedWindow &window = scan.windows[std::size_t(w)];
        window.first = w;
        const bool fitted = FitLeastSquares(pts, w, w + n - 1, &window.fit, &window.fault);
        if (!scanning)
            continue;
        if (!fitted) {
            // A flat stretch says nothing about the rest of the test.
            window.passedOver = true;
            if (firstPassed < 0)
                firstPassed = w;
            continue;
        }
        anyFitted = true;
        const float absR = std::fabs(window.fit.r);
        // previous starts at 0 and only fitted windows update it, so the first fitted window never
        // counts as a fall and a passed-over window does not break a run of falls. With |r| of
        // 0.90, 0.95, 0.94, 0.93, 0.92 the falls count 1, 2, 3 and the scan stops at the fifth
        // window, keeping the second; the stopping window itself is not marked scanned.
        falls = absR < previous ? falls + 1 : 0;
        previous = absR;
        if (falls > 2) {
            scanning = false;
            scan.stoppedAt = w;
            continue;
        }
        window.scanned = true;
        // The strict comparison keeps the earlier window on a tie, and since best starts at 0 a
        // window whose r is 0 is never chosen.
        if (absR > best) {
            best = absR;
            scan.chosen = w;
        }
    }
    if (!anyFitted)
        scan.faultAt = firstPassed;
    return scan;
}

SectionFault CheckSection(const TestRecord &rec, float sectionLength)
{
    if (sectionLength == 0)
        return SectionFault::ZeroLength;
    // With B = 4, L = 1 and D = 0.1 the ratio is 40 and passes; L = 0.02 gives 0.8 and is refused.
    // The negated comparison also refuses a result that is not a number.
    const double hole = rec.HoleDiameter;
    const double factorB = rec.AquiferCase == 0 ? 4.0 : 2.0;
    // log10(B·L/D) must be above 0: B·L/D above 1.
    if (hole == 0 || !(Log10(factorB * double(sectionLength) / hole) > 0))
        return SectionFault::ShapeNotAboveOne;
    if (rec.EquivDiameter == 0)
        return SectionFault::ZeroEquivDiameter;
    return SectionFault::None;
}

LineK KOfLine(const TestRecord &rec, float intercept, float slope, float x1, float x2)
{
    LineK line;
    line.logS1 = intercept + slope * x1;
    line.logS2 = intercept + slope * x2;
    line.sectionLength = std::fabs(rec.SectionDepth[1] - rec.SectionDepth[0]);
    if (x2 == x1) {
        line.fault = LineKFault::EqualTimes;
        return line;
    }
    const float gradient = std::fabs((line.logS1 - line.logS2) / (x2 - x1));
    // A gradient that is not a number fails the test above but does not equal 0, so it is reported
    // out of range, as is an infinite one.
    if (!(gradient > 0) || !std::isfinite(gradient)) {
        line.fault = gradient == 0 ? LineKFault::ZeroGradient : LineKFault::OutOfRange;
        return line;
    }
    line.gradient = gradient;
    line.section = CheckSection(rec, line.sectionLength);
    if (line.section != SectionFault::None) {
        line.fault = LineKFault::Section;
        return line;
    }
    const double length = line.sectionLength;
    const double factorB = rec.AquiferCase == 0 ? 4.0 : 2.0;
    const double de = rec.EquivDiameter;
    // With de = 0.05, L = 1, D = 0.1, B = 4 and a gradient of 0.01: 0.66125 · 0.0025 · log10(40) ·
    // 0.01 / 1 gives k of about 2.65e-5.
    const double k = 0.66125 * de * de * Log10(factorB * length / double(rec.HoleDiameter)) * double(gradient) / length;
    if (!(k > 0) || !std::isfinite(k)) {
        line.fault = LineKFault::OutOfRange;
        return line;
    }
    line.k = k;
    return line;
}

} // namespace aquivo
