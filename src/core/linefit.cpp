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
        for (int k = 0; k < 2; ++k) {
            if (rec.CalcPoint[k] == r)
                result.calcPos[k] = int(result.points.size());
        }
    }
    return result;
}

bool FitLeastSquares(const std::vector<LinePoint> &pts, int first, int last, LineFit *fit)
{
    const int n = last - first + 1;
    if (n < 2)
        return false;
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
        sum += (pts[std::size_t(i)].x - mx) * (pts[std::size_t(i)].y - my) / sdProduct;
    fit->slope = b;
    fit->intercept = a;
    fit->r = float(sum / n);
    return true;
}

double PermeabilityFromGradient(const TestRecord &rec, float sectionLength, float gradient)
{
    const double length = sectionLength;
    const double hole = rec.HoleDiameter;
    if (length == 0 || hole == 0)
        return 0;
    const double factorB = rec.AquiferCase == 0 ? 4.0 : 2.0;
    const double shape = factorB * length / hole;
    if (!(shape > 0))
        return 0;
    const double de = rec.EquivDiameter;
    const double k = 0.66125 * de * de * Log10(shape) * double(gradient) / length;
    return k > 0 && std::isfinite(k) ? k : 0;
}

} // namespace aquivo
