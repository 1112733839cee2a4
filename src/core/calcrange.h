#pragma once

#include <QString>

#include <vector>

#include <optional>

namespace aquivo {

struct LinePoint;
struct TestRecord;

// The normalized-head band recommended for the straight line (Butler 1998,
// for the Hvorslev method; JGS sets none).
constexpr double RecommendedHeadLow = 0.15;
constexpr double RecommendedHeadHigh = 0.25;

// The calculation range the recommended band gives, over the points of the
// fit (readings whose s is above 0) with s0 the s of the first of them:
// from the first to the last point whose s/s0 lies in the band, points
// between included. Fewer than three are made up from the neighbouring
// point nearer the band (the later on a tie); with none in the band, the
// two points that straddle it start the range. Refused, with the reason,
// when the recovery never reaches the band.
struct RecommendedRange
{
    bool ok = false;
    int firstPos = -1;  // positions among the points of the fit
    int lastPos = -1;
    int firstReading = 0;
    int lastReading = 0;
    int inBand = 0;     // points whose s/s0 lies in the band
    QString reason;     // Japanese, when refused
};
// The record's differences must be computed.
RecommendedRange FindRecommendedRange(const TestRecord &record);
// The same over the fit's points already collected (CollectLinePoints).
RecommendedRange FindRecommendedRange(const TestRecord &record, const std::vector<LinePoint> &points);

// How the calculation points of a test are chosen: the automatic scan, or
// the recommended range.
enum class CalcPointsChoice { Auto, Recommended };
std::optional<CalcPointsChoice> CalcPointsChoiceFromKey(const QString &key);

// Sets the calculation points by the choice and fits again. A refused
// recommended range changes nothing and gives its reason.
bool ApplyCalcPoints(TestRecord &record, CalcPointsChoice choice, QString *reason);

// The calculation points of readings just imported: the choice, or the
// automatic scan when the recommended range is not reached, whose reason
// is then returned ("" otherwise).
QString ChooseImportedCalcPoints(TestRecord &record, CalcPointsChoice choice);

} // namespace aquivo
