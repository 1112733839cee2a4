/*
 * Chooses a test's calculation points either by the automatic scan or by the recommended
 * head-ratio band. FindRecommendedRange works over the fit's points (readings with s above 0) and
 * needs the differences already computed. ApplyCalcPoints recomputes those differences, sets the
 * points and fits again. ChooseImportedCalcPoints falls back to the automatic scan when the band
 * cannot be used and returns the reason.
 */
#include "calcrange.h"

#include "analysis.h"
#include "entryrules.h"
#include "linefit.h"
#include "testrecord.h"

#include <vector>

namespace aquivo {

namespace {

// How far a head ratio lies outside the band; 0 inside it.
double distanceToBand(double ratio)
{
    // A ratio lying exactly on either bound counts as inside, at distance 0.
    if (ratio > RecommendedHeadHigh)
        return ratio - RecommendedHeadHigh;
    if (ratio < RecommendedHeadLow)
        return RecommendedHeadLow - ratio;
    return 0;
}

} // namespace

RecommendedRange FindRecommendedRange(const TestRecord &rec)
{
    return FindRecommendedRange(rec, CollectLinePoints(rec).points);
}

RecommendedRange FindRecommendedRange(const TestRecord &rec, const std::vector<LinePoint> &pts)
{
    RecommendedRange range;
    const int m = int(pts.size());
    if (m < 2) {
        range.reason = QStringLiteral("水位差が0より大きい測定値が2個以上ないため、推奨範囲を決められません。");
        return range;
    }
    std::vector<double> ratio(static_cast<std::size_t>(m));
    // s0 is the s of the first fit point, not of row 1, so ratio[0] is always 1; m >= 2 guarantees
    // that point exists.
    const double s0 = rec.Level[std::size_t(pts[0].reading)][1];
    for (int i = 0; i < m; ++i)
        ratio[std::size_t(i)] = rec.Level[std::size_t(pts[std::size_t(i)].reading)][1] / s0;

    int first = -1, last = -1;
    // The range runs from the first in-band point to the last, so out-of-band points between them
    // are included, but inBand counts only the points inside.
    for (int i = 0; i < m; ++i) {
        if (distanceToBand(ratio[std::size_t(i)]) == 0) {
            if (first < 0)
                first = i;
            last = i;
            ++range.inBand;
        }
    }
    if (first < 0) {
        // None in the band: the first point below it and the one before.
        for (int i = 1; i < m && first < 0; ++i) {
            if (ratio[std::size_t(i)] < RecommendedHeadLow) {
                first = i - 1;
                last = i;
            }
        }
    }
    // Reached only when every ratio is above the band, which means the recovery stopped short of
    // 0.25.
    if (first < 0) {
        range.reason = QStringLiteral("回復が推奨範囲に達していません（最後の測定値で s/s0 = %1、推奨範囲は %2～%3）。")
                           .arg(QString::number(ratio.back(), 'f', 2))
                           .arg(RecommendedHeadLow)
                           .arg(RecommendedHeadHigh);
        return range;
    }
    // Continuing the example with m=4: nothing lies after 3, so first drops to 1 and the range is
    // 1..3. On a tie the later point wins, because of the <=. With m=2 the loop stops with two
    // points.
    while (last - first + 1 < 3) {
        const bool before = first > 0;
        const bool after = last + 1 < m;
        if (!before && !after)
            break;
        if (after && (!before || distanceToBand(ratio[std::size_t(last + 1)]) <= distanceToBand(ratio[std::size_t(first - 1)])))
            ++last;
        else
            --first;
    }
    range.ok = true;
    range.firstPos = first;
    range.lastPos = last;
    range.firstReading = pts[std::size_t(first)].reading;
    range.lastReading = pts[std::size_t(last)].reading;
    return range;
}

// Matching is exact and case-sensitive; any other key gives no value.
std::optional<CalcPointsChoice> CalcPointsChoiceFromKey(const QString &key)
{
    if (key == QLatin1String("auto"))
        return CalcPointsChoice::Auto;
    if (key == QLatin1String("recommended"))
        return CalcPointsChoice::Recommended;
    return std::nullopt;
}

bool ApplyCalcPoints(TestRecord &rec, CalcPointsChoice choice, QString *reason)
{
    // The recommended range reads Level[r][1], so the differences are refreshed first.
    ComputeDifferences(rec);
    if (choice == CalcPointsChoice::Auto) {
        SetAutoCalc(rec, true);
    } else {
        const RecommendedRange range = FindRecommendedRange(rec);
        if (!range.ok) {
            if (reason)
                *reason = range.reason;
            return false;
        }
        SetCalcRange(rec, range.firstReading, range.lastReading);
    }
    // The fit's own result is ignored: a failed fit still returns true, and its cause is left in
    // FitStopped.
    FitStraightLine(rec);
    return true;
}

QString ChooseImportedCalcPoints(TestRecord &rec, CalcPointsChoice choice)
{
    QString reason;
    if (ApplyCalcPoints(rec, choice, &reason))
        return QString();
    // The fallback always succeeds because it asks for no range; the reason then has a note
    // appended saying the points are chosen automatically.
    ApplyCalcPoints(rec, CalcPointsChoice::Auto, nullptr);
    return reason + QStringLiteral("計算点は自動計算で決めます。");
}

} // namespace aquivo
