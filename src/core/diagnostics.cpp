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

// A cause matters when it moves k by more than this share.
constexpr double kMattersToK = 0.10;
// A reversal of s smaller than this is reading noise, m.
constexpr double kReversalFloor = 0.003;

QString kText(double k)
{
    return k > 0 ? FormatValue(k, u"0.00E-0") : QString();
}

QString rText(float absR)
{
    return FormatValue(absR, u"0.000000");
}

void warn(FitDiagnostics &d, const char *code, const QString &title, const QString &text, const QString &effect = {})
{
    d.warnings.push_back({QString::fromLatin1(code), title, text, effect});
}

// The interval's printed ends: each rounded outward, so the printed
// interval holds the computed one, with a digit more while both print
// alike.
void setIntervalTexts(FitDiagnostics &d)
{
    static const char16_t *const patterns[] = {u"0.00E-0", u"0.000E-0", u"0.0000E-0"};
    for (const char16_t *pattern : patterns) {
        d.kLow = d.kLowValue ? FormatBound(*d.kLowValue, pattern, false) : QString();
        d.kHigh = FormatBound(*d.kHighValue, pattern, true);
        if (d.kLow != d.kHigh)
            break;
    }
}

// k of the points [first, last] (positions) taken as the range, as the fit
// would give it with that range typed in; 0 when it gives none.
double kOfRange(const TestRecord &rec, const std::vector<LinePoint> &pts, int first, int last)
{
    LineFit fit;
    if (!FitLeastSquares(pts, first, last, &fit))
        return 0;
    return KOfLine(rec, float(fit.intercept), float(fit.slope), pts[std::size_t(first)].x,
                   pts[std::size_t(last)].x)
        .k;
}

// The least-squares parabola over the range: whether its x² term is
// significant at 95 %, and how far its slope at the range's last reading
// lies from its slope at the first, as a share of the line's slope (the
// change of k from the range's start to its end, over k). The test is
// taken on the part of x² that the straight line cannot explain, which
// keeps it well conditioned; that part added to the line is the parabola.
struct Curvature
{
    bool significant = false;
    double slopeChange = 0;
};

Curvature curvature(const FitDiagnostics &d, double rss)
{
    Curvature result;
    const int n = d.n;
    if (n < 4 || d.slope == 0)
        return result;
    double mean = 0;
    for (int i = d.rangeFirst; i <= d.rangeLast; ++i)
        mean += d.points[i].t;
    mean /= n;
    double spread = 0;
    for (int i = d.rangeFirst; i <= d.rangeLast; ++i)
        spread += (d.points[i].t - mean) * (d.points[i].t - mean);
    spread = std::sqrt(spread / n);
    if (!(spread > 0))
        return result;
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
        return result;
    const double c2 = spe / spp;
    const double rss2 = std::max(0.0, rss - c2 * c2 * spp);
    const double se2 = std::sqrt(rss2 / (n - 3)) / std::sqrt(spp);
    const double q = StudentTQuantileTwoSided(0.05, n - 3);
    result.significant = std::fabs(c2) > q * se2;
    // d/dt of c2·(u² - c·u) is c2·(2u - c)/spread: between the ends the
    // c term cancels.
    const double change = c2 * 2 * (u.back() - u.front()) / spread;
    result.slopeChange = change / d.slope;
    return result;
}

// manualFirst and manualLast: the positions of a manual range.
FitRefusal refusalOf(const TestRecord &rec, const FitDiagnostics &d, const WindowScan &scan, int manualFirst,
                     int manualLast)
{
    const int m = d.points.size();
    const auto range = [&d](int first, int last) {
        return QStringLiteral("No.%1～%2").arg(d.points[first].reading).arg(d.points[last].reading);
    };
    // The run of points the fault was found in: the scan's window, or the
    // manual range.
    const auto faultRange = [&]() -> QString {
        if (rec.AutoCalc == 1 && scan.faultAt >= 0)
            return range(scan.faultAt, scan.faultAt + rec.RegressionPoints - 1);
        if (rec.AutoCalc != 1 && manualFirst >= 0 && manualLast > manualFirst && manualLast < m)
            return range(manualFirst, manualLast);
        return QStringLiteral("計算範囲");
    };
    switch (rec.FitStopped) {
    case FitStop::None:
    case FitStop::NotRun:
        break;
    case FitStop::MarkedImpossible:
        return {QStringLiteral("marked-impossible"), QStringLiteral("解析不能に設定されています。")};
    case FitStop::TooManyPoints:
        return {QStringLiteral("too-many-readings"),
                QStringLiteral("水位差が0より大きい測定値が%1個あり、計算できる%2個を超えています。").arg(m).arg(MaxFitPoints)};
    case FitStop::TooFewPoints:
        if (rec.AutoCalc == 1 && rec.RegressionPoints < 2 && m >= 2)
            return {QStringLiteral("too-few-readings"),
                    QStringLiteral("回帰点数が%1です。直線の当てはめには2点以上が必要です。").arg(rec.RegressionPoints)};
        if (rec.AutoCalc == 1 && m >= 2)
            return {QStringLiteral("too-few-readings"),
                    QStringLiteral("水位差が0より大きい測定値が%1個で、回帰点数%2に足りません。").arg(m).arg(rec.RegressionPoints)};
        return {QStringLiteral("too-few-readings"),
                QStringLiteral("水位差が0より大きい測定値が%1個です。直線の当てはめには2個以上が必要です。").arg(m)};
    case FitStop::EmptyRange:
        return {QStringLiteral("empty-range"),
                QStringLiteral("計算点 No.%1～%2 の間に、水位差が0より大きい測定値が2個以上ありません。")
                    .arg(rec.CalcPoint[0])
                    .arg(rec.CalcPoint[1])};
    case FitStop::EqualTimes:
    case FitStop::EqualHeads: {
        const bool times = rec.FitStopped == FitStop::EqualTimes;
        const QString code = times ? QStringLiteral("equal-times") : QStringLiteral("equal-heads");
        const QString what = times ? QStringLiteral("経過時間") : QStringLiteral("水位差");
        if (rec.AutoCalc == 1 && scan.faultAt >= 0)
            return {code, QStringLiteral("自動計算のどの範囲（%1点ずつ）も直線を決められません（最初の %2 は%3がすべて同じです）。")
                              .arg(rec.RegressionPoints)
                              .arg(faultRange(), what)};
        return {code, QStringLiteral("%1 の%2がすべて同じため、直線を決められません。").arg(faultRange(), what)};
    }
    case FitStop::ZeroGradient:
        return {QStringLiteral("zero-gradient"), QStringLiteral("当てはめた直線の勾配が0のため、kを求められません。")};
    case FitStop::ZeroSectionLength:
        return {QStringLiteral("zero-section-length"),
                QStringLiteral("試験区間の長さ L が0のため、kを求められません。試験区間の深さを確認してください。")};
    case FitStop::ShapeNotAboveOne: {
        const double length = std::fabs(rec.SectionDepth[1] - rec.SectionDepth[0]);
        const double shape = rec.HoleDiameter != 0 ? (rec.AquiferCase == 0 ? 4.0 : 2.0) * length / rec.HoleDiameter : 0;
        const QString value = rec.HoleDiameter != 0 ? QStringLiteral(" = ") + FormatValue(shape, u"0.000") : QString();
        return {QStringLiteral("shape-factor"),
                QStringLiteral("B·L/D%1 が1以下のため log10(B·L/D) が正にならず、kを求められません。試験区間の深さと孔径 D を確認してください。")
                    .arg(value)};
    }
    case FitStop::ZeroEquivDiameter:
        return {QStringLiteral("zero-equivalent-diameter"),
                QStringLiteral("水位測定管の有効内径 de が0のため、kを求められません。")};
    case FitStop::OutOfRange:
        return {QStringLiteral("out-of-range"), QStringLiteral("勾配またはkが数値で表せる範囲を超えるため、求められません。")};
    }
    return {QStringLiteral("not-analysed"), QStringLiteral("解析されていません。")};
}

void warnFewPoints(FitDiagnostics &d)
{
    if (d.n < 3)
        warn(d, "few-points", QStringLiteral("3点未満"),
             QStringLiteral("計算範囲の点が3点未満のため、kの95%信頼区間を求められません。"));
}

void warnRisingHead(FitDiagnostics &d)
{
    if (d.slope > 0)
        warn(d, "rising-head", QStringLiteral("水位差の増加"),
             QStringLiteral("水位差 s が時間とともに大きくなっています（当てはめた直線が右上がりです）。平衡水位 h0 と試験方法を確認してください。"));
}

// Reading 1 matters only when leaving it out moves k: the window of the
// same length one reading later (or, at the last reading, the range less
// its first reading) against the range.
void warnFirstReading(FitDiagnostics &d, const TestRecord &rec, const std::vector<LinePoint> &pts, double k)
{
    const int m = int(pts.size());
    if (d.rangeFirst != 0 || !(k > 0))
        return;
    int first = 1;
    int last = d.rangeLast + 1;
    if (last >= m)
        last = d.rangeLast;
    if (last - first < 1)
        return;
    const double other = kOfRange(rec, pts, first, last);
    if (!(other > 0) || std::fabs(other / k - 1) <= kMattersToK)
        return;
    warn(d, "starts-at-first-reading", QStringLiteral("最初の測定値から"),
         QStringLiteral("計算範囲が最初の測定値（No.%1）から始まっています。No.%2～%3 で求めると k = %4 m/s で、%5 変わります。試験開始直後の測定値は乱れやすいため、除くことを検討してください。")
             .arg(pts[0].reading)
             .arg(pts[std::size_t(first)].reading)
             .arg(pts[std::size_t(last)].reading)
             .arg(kText(other), EffectText(other / k - 1)),
         EffectText(other / k - 1));
}

// k over the recommended range, and a warning when it is not the range's k.
void checkBand(FitDiagnostics &d, const TestRecord &rec, const std::vector<LinePoint> &pts, double k)
{
    const RecommendedRange range = FindRecommendedRange(rec, pts);
    if (!range.ok)
        return;
    for (int i = range.firstPos; i <= range.lastPos; ++i)
        d.bandReadings << pts[std::size_t(i)].reading;
    const double kBand = kOfRange(rec, pts, range.firstPos, range.lastPos);
    d.kRecommendedRange = kText(kBand);
    if (!(kBand > 0) || !(k > 0) || std::fabs(kBand / k - 1) <= kMattersToK)
        return;
    warn(d, "outside-recommended-range", QStringLiteral("推奨範囲のkと違う"),
         QStringLiteral("推奨範囲 s/s0 = 0.15～0.25 による %1 の%2点で求めると k = %3 m/s で、計算範囲のkと %4 違います。推奨範囲は Butler (1998) による Hvorslev 法の目安で、JGSの規定ではありません。")
             .arg(ReadingList(d.bandReadings))
             .arg(d.bandReadings.size())
             .arg(kText(kBand), EffectText(kBand / k - 1)),
         EffectText(kBand / k - 1));
}

// Reading noise, m, that an oscillation cannot inflate: the median absolute
// second difference of s after the range (over the record's last half when
// fewer than ten readings follow it), as a standard deviation; at least
// half a unit of the last digit the levels are written with.
double readingNoise(const FitDiagnostics &d, const TestRecord &rec)
{
    const int m = d.points.size();
    int from = d.rangeLast + 1;
    if (m - from < 10)
        from = m / 2;
    std::vector<double> second;
    for (int i = std::max(from, 1); i + 1 < m; ++i)
        second.push_back(std::fabs(d.points[i + 1].s - 2 * d.points[i].s + d.points[i - 1].s));
    double sigma = 0;
    if (!second.empty()) {
        std::nth_element(second.begin(), second.begin() + std::ptrdiff_t(second.size() / 2), second.end());
        // A second difference of white noise has a deviation of σ·√6; the
        // median of |X| is 0.6745 deviations.
        sigma = second[second.size() / 2] / (0.6744897501960817 * std::sqrt(6.0));
    }
    // The digits the levels are written with: the fewest decimals (up to
    // six) that hold every level as typed.
    int decimals = 6;
    for (int dec = 0; dec < 6; ++dec) {
        const double scale = std::pow(10.0, dec);
        bool holds = true;
        for (int r = 1; r <= rec.ReadingCount && holds; ++r) {
            const double v = double(rec.Level[std::size_t(r)][0]) * scale;
            // A float holds about seven digits: what lies past them is no digit.
            holds = std::fabs(v - std::round(v)) <= 1e-6 * std::max(1.0, std::fabs(v));
        }
        if (holds) {
            decimals = dec;
            break;
        }
    }
    return std::max(sigma, 0.5 * std::pow(10.0, -decimals));
}

// A step of s against the fitted line's trend counts when it is larger than
// 3 mm and than what reading noise gives by chance in one step in a hundred
// ranges of this length.
void warnReversals(FitDiagnostics &d, double noise)
{
    if (d.n < 3 || d.slope == 0)
        return;
    const int steps = d.n - 1;
    const double z = NormalQuantileUpper(0.01 / steps);
    const double threshold = std::max(kReversalFloor, std::sqrt(2.0) * noise * z);
    QStringList found;
    for (int i = d.rangeFirst; i < d.rangeLast; ++i) {
        const double step = d.points[i + 1].s - d.points[i].s;
        if ((d.slope < 0) == (step < 0) || step == 0)
            continue;
        if (std::fabs(step) > threshold)
            found << QStringLiteral("No.%1（%2 mm）")
                         .arg(d.points[i + 1].reading)
                         .arg(FormatValue(std::fabs(step) * 1000, u"0.0"));
    }
    if (found.isEmpty())
        return;
    warn(d, "oscillation", QStringLiteral("逆向きの変化"),
         QStringLiteral("計算範囲内で %1 の水位差が、前の測定値から全体の傾向と逆向きに、読み取りのばらつきでは起こりにくい %2 mm を超えて変化しています。水位の振動や読み取りの誤りがないか確認してください。")
             .arg(found.join(QStringLiteral("、")), FormatValue(threshold * 1000, u"0.0")));
}

// The head crosses the equilibrium level and comes back: two readings in a
// row beyond h0 by more than the noise allows, then the record's last
// tenth back toward h0 by as much. The whole record counts, since an
// oscillating recovery leaves the straight-line method without ground.
void warnUnderdamped(FitDiagnostics &d, const TestRecord &rec, double noise)
{
    if (d.s0Reading < 1)
        return;
    const int count = rec.ReadingCount;
    const auto displacement = [&rec](int r) {
        return double(rec.RefPointDepth) + double(rec.Level[std::size_t(r)][0]) - double(rec.EquilibriumLevel);
    };
    const double sign = displacement(d.s0Reading) >= 0 ? 1 : -1;
    const double threshold = std::max(kReversalFloor, 3 * noise);
    int crossed = 0;
    for (int r = d.s0Reading + 1; r < count && crossed == 0; ++r) {
        if (-sign * displacement(r) > threshold && -sign * displacement(r + 1) > threshold)
            crossed = r;
    }
    if (crossed == 0)
        return;
    double peak = 0;
    for (int r = crossed; r <= count; ++r)
        peak = std::max(peak, -sign * displacement(r));
    const int tenth = std::max(1, count / 10);
    std::vector<double> tail;
    for (int r = count - tenth + 1; r <= count; ++r)
        tail.push_back(-sign * displacement(r));
    std::nth_element(tail.begin(), tail.begin() + std::ptrdiff_t(tail.size() / 2), tail.end());
    const double settled = tail[tail.size() / 2];
    if (!(peak - settled > threshold))
        return;
    warn(d, "underdamped", QStringLiteral("振動する回復"),
         QStringLiteral("水位が No.%1 から平衡水位 h0 を越えて逆側に %2 mm まで振れ、その後 h0 の側へ戻っています（振動する回復）。"
                        "直線勾配法は振動する回復には当てはまりません。透水性の高い地盤のための解析方法が必要です。")
             .arg(crossed)
             .arg(FormatValue(peak * 1000, u"0.0")));
}

// Less than half recovered: the last reading's s/s0 above 0.5.
void warnIncompleteRecovery(FitDiagnostics &d, const TestRecord &rec)
{
    const int last = rec.ReadingCount;
    if (!(d.s0 > 0) || last < 1)
        return;
    const double ratio = double(rec.Level[std::size_t(last)][1]) / d.s0;
    if (!(ratio > 0.5))
        return;
    warn(d, "incomplete-recovery", QStringLiteral("回復が不十分"),
         QStringLiteral("最後の測定値（No.%1）で s/s0 = %2 です。水位差が初めの半分まで回復しないうちに試験を終えているため、kの確かさは低くなります。")
             .arg(last)
             .arg(FormatValue(ratio, u"0.00")));
}

void warnPoorFit(FitDiagnostics &d)
{
    const float absR = std::fabs(d.r);
    if (!(absR < 0.99f))
        return;
    warn(d, "poor-fit", QStringLiteral("相関が低い"),
         QStringLiteral("計算範囲の相関係数 |r| = %1 が 0.99 未満です。測定値が直線によく合っていないため、計算範囲と測定値を確認してください。")
             .arg(rText(absR)));
}

void warnCurvature(FitDiagnostics &d, double rss)
{
    const Curvature c = curvature(d, rss);
    if (!c.significant || std::fabs(c.slopeChange) <= kMattersToK)
        return;
    warn(d, "curvature", QStringLiteral("曲がり"),
         QStringLiteral("計算範囲の log s–t が直線でなく曲がっています（2次の係数の95%信頼区間が0を含みません）。当てはめた2次曲線の傾きから求めたkは、範囲の最初（No.%1）から最後（No.%2）までに、計算範囲のkの %3 分変わります。")
             .arg(d.points[d.rangeFirst].reading)
             .arg(d.points[d.rangeLast].reading)
             .arg(EffectText(c.slopeChange)),
         EffectText(c.slopeChange));
}

// A later window is better only when its |r| is higher in the digits the
// window shows.
void warnBetterWindow(FitDiagnostics &d, const TestRecord &rec, const std::vector<LinePoint> &pts, double k)
{
    if (rec.AutoCalc != 1 || d.scanStoppedAt < 0)
        return;
    const QString chosen = rText(std::fabs(rec.Correlation));
    int best = -1;
    for (int w = d.scanStoppedAt; w < d.windows.size(); ++w) {
        // Texts of one digit, a point and six decimals compare as numbers.
        if (rText(d.windows[w].absR) > chosen && (best < 0 || d.windows[w].absR > d.windows[best].absR))
            best = w;
    }
    if (best < 0)
        return;
    const WindowRow &row = d.windows[best];
    // Among hundreds of windows of a few noisy readings one lines up by
    // chance: its k is taken with two readings more on either side, which a
    // chance alignment does not survive and a better part of the test does.
    const int first = std::max(best - 2, 0);
    const int last = std::min(best + d.windowPoints + 1, int(pts.size()) - 1);
    const double other = kOfRange(rec, pts, first, last);
    // Like every warning that compares k: only when it moves k.
    if (!(other > 0) || !(k > 0) || std::fabs(other / k - 1) <= kMattersToK)
        return;
    const QString effect = EffectText(other / k - 1);
    warn(d, "better-window-after-stop", QStringLiteral("探索打切り後により良い範囲"),
         QStringLiteral("自動計算の探索が打ち切られた後に、相関のより高い範囲（No.%1～%2、相関係数 %3）があります。前後の2点ずつを含めた No.%4～%5 で求めると k = %6 m/s で、%7 変わります。")
             .arg(row.first)
             .arg(row.last)
             .arg(rText(row.absR))
             .arg(pts[std::size_t(first)].reading)
             .arg(pts[std::size_t(last)].reading)
             .arg(kText(other), effect),
         effect);
}

} // namespace

QString PassedOverReason(LineFault fault)
{
    return fault == LineFault::EqualTimes ? QStringLiteral("経過時間がすべて同じため飛ばしました")
                                          : QStringLiteral("水位差がすべて同じため飛ばしました");
}

QString EffectText(double relativeChange)
{
    const double percent = relativeChange * 100;
    // A decimal where a change lies near the 10 % that decides a warning.
    const QString digits = FormatValue(std::fabs(percent), std::fabs(percent) < 19.95 ? u"0.0" : u"0");
    return (percent < 0 ? QStringLiteral("-") : QStringLiteral("+")) + digits + QLatin1Char('%');
}

QString ReadingList(const QVector<int> &readings)
{
    QStringList runs;
    for (int i = 0; i < readings.size();) {
        int j = i;
        while (j + 1 < readings.size() && readings[j + 1] == readings[j] + 1)
            ++j;
        runs << (j > i ? QStringLiteral("%1～%2").arg(readings[i]).arg(readings[j]) : QString::number(readings[i]));
        i = j + 1;
    }
    return QStringLiteral("No.") + runs.join(QStringLiteral(", "));
}

FitDiagnostics DiagnoseFit(const TestRecord &rec)
{
    FitDiagnostics d;

    // The points of the fit and the positions of the calculation points,
    // collected as the fit collects them.
    const LinePoints collected = CollectLinePoints(rec);
    const std::vector<LinePoint> &pts = collected.points;
    const int *calcPos = collected.calcPos;
    const int m = int(pts.size());
    d.points.reserve(m);
    for (const LinePoint &p : pts)
        d.points.push_back({p.reading, double(p.x), double(p.y), double(rec.Level[std::size_t(p.reading)][1])});
    // Heads are taken relative to the first reading that has one.
    if (m > 0) {
        d.s0 = d.points[0].s;
        d.s0Reading = d.points[0].reading;
    }

    // The window table: every window of RegressionPoints points, marked
    // scanned as far as the fit's own scan went.
    const int n = rec.RegressionPoints;
    const bool scanRan = ScanRan(rec);
    d.windowPoints = n;
    const WindowScan scan = ScanWindows(pts, n);
    d.windows.reserve(int(scan.windows.size()));
    for (const ScannedWindow &w : scan.windows) {
        WindowRow row;
        row.first = pts[std::size_t(w.first)].reading;
        row.last = pts[std::size_t(w.first + n - 1)].reading;
        if (w.fault == LineFault::None) {
            row.absR = std::fabs(w.fit.r);
            row.k = kText(KOfLine(rec, float(w.fit.intercept), float(w.fit.slope), pts[std::size_t(w.first)].x,
                                  pts[std::size_t(w.first + n - 1)].x)
                              .k);
        }
        row.scanned = scanRan && w.scanned;
        if (scanRan && w.passedOver)
            row.passedOver = PassedOverReason(w.fault);
        d.windows.push_back(std::move(row));
    }
    if (scanRan)
        d.scanStoppedAt = scan.stoppedAt;

    // The fitted range as the fit takes it from the calculation points.
    const int rangeFirst = std::max(calcPos[0], 1) - 1;
    const int rangeLast = calcPos[1] - 1;
    if (rec.fittedRangeFound() && m >= 2 && rangeLast > rangeFirst) {
        d.rangeFirst = rangeFirst;
        d.rangeLast = rangeLast;
    }
    if (rec.KText.isEmpty())
        d.refusal = refusalOf(rec, d, scan, rangeFirst, rangeLast);
    if (!d.hasRange())
        return d;
    const int first = d.rangeFirst;
    const int last = d.rangeLast;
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
    double qxx = 0, qxy = 0;
    for (int i = first; i <= last; ++i) {
        const double dx = d.points[i].t - mx;
        qxx += dx * dx;
        qxy += dx * (d.points[i].logS - my);
    }
    if (!(qxx > 0))
        return d;
    d.slope = qxy / qxx;
    d.intercept = my - d.slope * mx;
    d.gradient = std::fabs(d.slope);
    // The correlation every other place shows: the fit's own.
    d.r = rec.Correlation;
    d.r2 = double(d.r) * double(d.r);
    double rss = 0;
    for (int i = first; i <= last; ++i) {
        const double e = d.points[i].logS - d.intercept - d.slope * d.points[i].t;
        d.residuals.push_back(e);
        rss += e * e;
    }
    d.k = rec.KText;
    d.analysable = !rec.KText.isEmpty();
    const double k = KOfLine(rec, rec.Intercept, rec.Slope, rec.FitT1, rec.FitT2).k;
    if (d.n >= 3) {
        d.residualStdErr = std::sqrt(rss / (d.n - 2));
        d.gradientStdErr = d.residualStdErr / std::sqrt(qxx);
        d.tQuantile = StudentTQuantileTwoSided(0.05, d.n - 2);
        if (d.analysable && k > 0 && d.gradient > 0) {
            const double halfWidth = d.tQuantile * d.gradientStdErr;
            if (d.gradient - halfWidth > 0)
                d.kLowValue = k * (d.gradient - halfWidth) / d.gradient;
            d.kHighValue = k * (d.gradient + halfWidth) / d.gradient;
            setIntervalTexts(d);
        }
    }
    if (first > 0)
        d.earlier = NeighbourWindow{pts[std::size_t(first - 1)].reading, pts[std::size_t(last - 1)].reading,
                                    kText(kOfRange(rec, pts, first - 1, last - 1))};
    if (last + 1 < m)
        d.later = NeighbourWindow{pts[std::size_t(first + 1)].reading, pts[std::size_t(last + 1)].reading,
                                  kText(kOfRange(rec, pts, first + 1, last + 1))};
    if (d.s0 > 0) {
        d.headRatio1 = std::pow(10.0, double(rec.FitLogS1)) / d.s0;
        d.headRatio2 = std::pow(10.0, double(rec.FitLogS2)) / d.s0;
    }

    // Warnings, in the order the user would act on them; without k there
    // is nothing for them to weigh.
    if (!d.analysable)
        return d;
    const double noise = readingNoise(d, rec);
    warnUnderdamped(d, rec, noise);
    warnIncompleteRecovery(d, rec);
    warnRisingHead(d);
    warnPoorFit(d);
    warnFewPoints(d);
    warnFirstReading(d, rec, pts, k);
    checkBand(d, rec, pts, k);
    warnReversals(d, noise);
    warnCurvature(d, rss);
    warnBetterWindow(d, rec, pts, k);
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
