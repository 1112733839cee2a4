#include "diagnostics.h"

#include "analysis.h"
#include "linefit.h"
#include "numberformat.h"
#include "studentt.h"
#include "testrecord.h"

#include <algorithm>
#include <cmath>

namespace aquivo {

namespace {

// k from a fitted line held in single precision between the times x1 and
// x2, computed as the fit computes it; 0 when it has none.
double kOfLine(const TestRecord &rec, float intercept, float slope, float x1, float x2)
{
    const float logS1 = intercept + slope * x1;
    const float logS2 = intercept + slope * x2;
    if (x2 == x1)
        return 0;
    const float gradient = std::fabs((logS1 - logS2) / (x2 - x1));
    if (!(gradient > 0) || !std::isfinite(gradient))
        return 0;
    const float sectionLength = std::fabs(rec.SectionDepth[1] - rec.SectionDepth[0]);
    return PermeabilityFromGradient(rec, sectionLength, gradient);
}

QString kText(double k)
{
    return k > 0 ? FormatValue(k, u"0.00E-0") : QString();
}

void warn(FitDiagnostics &d, const char *code, const QString &text)
{
    d.warnings.push_back({QString::fromLatin1(code), text});
}

// Whether the x² term of a least-squares parabola over the range is
// significant at 95 %. The test is taken on the part of x² that the
// straight line cannot explain, which keeps it well conditioned.
bool curved(const FitDiagnostics &d, double rss)
{
    const int n = d.n;
    if (n < 4)
        return false;
    double mean = 0;
    for (int i = d.rangeFirst; i <= d.rangeLast; ++i)
        mean += d.points[i].t;
    mean /= n;
    double spread = 0;
    for (int i = d.rangeFirst; i <= d.rangeLast; ++i)
        spread += (d.points[i].t - mean) * (d.points[i].t - mean);
    spread = std::sqrt(spread / n);
    if (!(spread > 0))
        return false;
    std::vector<double> u, v;
    for (int i = d.rangeFirst; i <= d.rangeLast; ++i) {
        u.push_back((d.points[i].t - mean) / spread);
        v.push_back(u.back() * u.back());
    }
    double vMean = 0, uu = 0, vu = 0;
    for (int i = 0; i < n; ++i) {
        vMean += v[std::size_t(i)];
        uu += u[std::size_t(i)] * u[std::size_t(i)];
    }
    vMean /= n;
    for (int i = 0; i < n; ++i)
        vu += (v[std::size_t(i)] - vMean) * u[std::size_t(i)];
    const double c = vu / uu;
    double spp = 0, spe = 0;
    for (int i = 0; i < n; ++i) {
        const double p = v[std::size_t(i)] - vMean - c * u[std::size_t(i)];
        spp += p * p;
        spe += p * d.residuals[i];
    }
    // Fewer than three distinct times leave no parabola to fit.
    if (!(spp > 1e-12 * n))
        return false;
    const double c2 = spe / spp;
    const double rss2 = std::max(0.0, rss - c2 * c2 * spp);
    const double se2 = std::sqrt(rss2 / (n - 3)) / std::sqrt(spp);
    const double q = StudentTQuantileTwoSided(0.05, n - 3);
    return std::fabs(c2) > q * se2;
}

} // namespace

FitDiagnostics DiagnoseFit(const TestRecord &rec)
{
    FitDiagnostics d;

    // The points of the fit and the positions of the calculation points,
    // collected as the fit collects them.
    const int count = rec.readingRows();
    const LinePoints collected = CollectLinePoints(rec);
    const std::vector<LinePoint> &pts = collected.points;
    const int *calcPos = collected.calcPos;
    const int m = int(pts.size());
    d.points.reserve(m);
    for (const LinePoint &p : pts)
        d.points.push_back({p.reading, double(p.x), double(p.y)});
    d.s0 = count >= 1 ? double(rec.Level[1][1]) : 0.0;

    // The window table: every window of RegressionPoints points.
    const int n = rec.RegressionPoints;
    const bool automatic = rec.AutoCalc == 1;
    d.windowPoints = n;
    if (n >= 2 && m >= n) {
        d.windows.reserve(m - n + 1);
        float previous = 0;
        int falls = 0;
        bool scanning = automatic;
        for (int w = 0; w + n <= m; ++w) {
            WindowRow row;
            row.first = pts[std::size_t(w)].reading;
            row.last = pts[std::size_t(w + n - 1)].reading;
            LineFit fit;
            const bool fitted = FitLeastSquares(pts, w, w + n - 1, &fit);
            if (fitted) {
                row.absR = std::fabs(fit.r);
                row.k = kText(kOfLine(rec, float(fit.intercept), float(fit.slope), pts[std::size_t(w)].x,
                                      pts[std::size_t(w + n - 1)].x));
            }
            if (scanning) {
                if (!fitted) {
                    scanning = false; // a fault ends the scan
                } else {
                    const float absR = std::fabs(fit.r);
                    falls = absR < previous ? falls + 1 : 0;
                    previous = absR;
                    if (falls > 2) {
                        scanning = false;
                        d.scanStoppedAt = w;
                    } else {
                        row.scanned = true;
                    }
                }
            }
            d.windows.push_back(std::move(row));
        }
    }

    if (!rec.fittedRangeFound() || m < 2)
        return d;
    const int first = std::max(calcPos[0], 1) - 1;
    const int last = calcPos[1] - 1;
    if (last <= first)
        return d;
    d.rangeFirst = first;
    d.rangeLast = last;
    d.n = last - first + 1;
    for (WindowRow &row : d.windows)
        row.chosen = row.first == pts[std::size_t(first)].reading && row.last == pts[std::size_t(last)].reading;

    // The regression over the range, in double with centred sums.
    double mx = 0, my = 0;
    for (int i = first; i <= last; ++i) {
        mx += d.points[i].t;
        my += d.points[i].logS;
    }
    mx /= d.n;
    my /= d.n;
    double qxx = 0, qyy = 0, qxy = 0;
    for (int i = first; i <= last; ++i) {
        const double dx = d.points[i].t - mx;
        const double dy = d.points[i].logS - my;
        qxx += dx * dx;
        qyy += dy * dy;
        qxy += dx * dy;
    }
    if (!(qxx > 0))
        return d;
    d.slope = qxy / qxx;
    d.intercept = my - d.slope * mx;
    d.gradient = std::fabs(d.slope);
    d.r = qyy > 0 ? qxy / std::sqrt(qxx * qyy) : 0;
    d.r2 = d.r * d.r;
    double rss = 0;
    for (int i = first; i <= last; ++i) {
        const double e = d.points[i].logS - d.intercept - d.slope * d.points[i].t;
        d.residuals.push_back(e);
        rss += e * e;
    }
    d.k = rec.KText;
    d.analysable = !rec.KText.isEmpty();
    if (d.n >= 3) {
        d.residualStdErr = std::sqrt(rss / (d.n - 2));
        d.gradientStdErr = d.residualStdErr / std::sqrt(qxx);
        d.tQuantile = StudentTQuantileTwoSided(0.05, d.n - 2);
        const double k = kOfLine(rec, rec.Intercept, rec.Slope, rec.FitT1, rec.FitT2);
        if (d.analysable && k > 0 && d.gradient > 0) {
            const double halfWidth = d.tQuantile * d.gradientStdErr;
            if (d.gradient - halfWidth > 0)
                d.kLow = kText(k * (d.gradient - halfWidth) / d.gradient);
            d.kHigh = kText(k * (d.gradient + halfWidth) / d.gradient);
        }
    }
    if (d.s0 > 0) {
        d.headRatio1 = std::pow(10.0, double(rec.FitLogS1)) / d.s0;
        d.headRatio2 = std::pow(10.0, double(rec.FitLogS2)) / d.s0;
    }

    // Warnings, in the order the user would act on them.
    if (d.n < 3)
        warn(d, "few-points",
             QStringLiteral("計算範囲の点が3点未満のため、kの95%信頼区間を求められません。"));
    if (pts[std::size_t(first)].reading == 1)
        warn(d, "starts-at-first-reading",
             QStringLiteral("計算範囲が最初の測定値から始まっています。試験開始直後の測定値は乱れやすいため、除くことを検討してください。"));
    if (d.headRatio1 && d.headRatio2) {
        const double lo = std::min(*d.headRatio1, *d.headRatio2);
        const double hi = std::max(*d.headRatio1, *d.headRatio2);
        int inBand = 0;
        for (const FitPoint &p : d.points) {
            const double ratio = std::pow(10.0, p.logS) / d.s0;
            if (ratio >= RecommendedHeadLow && ratio <= RecommendedHeadHigh)
                ++inBand;
        }
        if ((hi < RecommendedHeadLow || lo > RecommendedHeadHigh) && inBand >= 2)
            warn(d, "outside-recommended-range",
                 QStringLiteral("計算範囲の正規化水位差 s/s0 が推奨範囲 0.15～0.25 と重なっていません。この範囲に%1点の測定値があります。")
                     .arg(inBand));
    }
    {
        double direction = d.points[last].logS - d.points[first].logS;
        if (direction == 0)
            direction = d.slope;
        bool against = false;
        for (int i = first; i < last && direction != 0; ++i) {
            const double step = d.points[i + 1].logS - d.points[i].logS;
            if ((direction < 0 && step > 0) || (direction > 0 && step < 0))
                against = true;
        }
        if (against)
            warn(d, "oscillation",
                 QStringLiteral("計算範囲内で水位差が全体の傾向と逆向きに変化しています。水位の振動や読み取りの誤りがないか確認してください。"));
    }
    if (curved(d, rss))
        warn(d, "curvature",
             QStringLiteral("計算範囲の log s–t が直線でなく曲がっています（2次の係数が95%信頼区間で0を含みません）。"));
    if (automatic && d.scanStoppedAt >= 0) {
        const float chosenR = std::fabs(rec.Correlation);
        int best = -1;
        for (int w = d.scanStoppedAt; w < d.windows.size(); ++w) {
            if (float(d.windows[w].absR) > chosenR && (best < 0 || d.windows[w].absR > d.windows[best].absR))
                best = w;
        }
        if (best >= 0)
            warn(d, "better-window-after-stop",
                 QStringLiteral("自動計算の探索が打ち切られた後に、相関のより高い範囲（No.%1～%2、相関係数 %3）があります。")
                     .arg(d.windows[best].first)
                     .arg(d.windows[best].last)
                     .arg(FormatValue(d.windows[best].absR, u"0.000000")));
    }
    return d;
}

std::optional<ReadingSpan> ReadingsInTimeSpan(const FitDiagnostics &d, double t1, double t2)
{
    const int m = d.points.size();
    if (m < 2)
        return std::nullopt;
    const double lo = std::min(t1, t2);
    const double hi = std::max(t1, t2);
    int first = -1, last = -1;
    for (int i = 0; i < m; ++i) {
        if (d.points[i].t >= lo && d.points[i].t <= hi) {
            if (first < 0)
                first = i;
            last = i;
        }
    }
    if (first < 0 || last == first) {
        // Too narrow a drag: the readings nearest its two ends, at least two.
        const auto nearest = [&d, m](double t) {
            int best = 0;
            for (int i = 1; i < m; ++i) {
                if (std::fabs(d.points[i].t - t) < std::fabs(d.points[best].t - t))
                    best = i;
            }
            return best;
        };
        first = nearest(lo);
        last = nearest(hi);
        if (last == first) {
            if (last + 1 < m)
                ++last;
            else
                --first;
        }
    }
    return ReadingSpan{d.points[first].reading, d.points[last].reading};
}

} // namespace aquivo
