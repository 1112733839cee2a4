/*
 * Builds analysed TestRecords for tests. Each helper resets a record, fills the section and the
 * readings, then runs ComputeDifferences and FitStraightLine in that order. The result holds the
 * fitted range and k as the program would compute them.
 */
#include "recoveryrecord.h"

#include "core/analysis.h"

#include <QDate>

#include <cmath>

namespace aquivo::test {

TestRecord RecoveryRecord(const std::vector<float> &times, const std::vector<float> &levels, int first, int last,
                          int regressionPoints)
{
    TestRecord r;
    ResetToNewTest(r, DefaultMaxData, QDate(2026, 1, 5));
    r.SectionDepth = {10.0f, 11.0f};
    r.HoleDiameter = 0.066f;
    r.EquivDiameter = 0.04f;
    r.RegressionPoints = std::int16_t(regressionPoints);
    // Readings start at index 1. Only level column 0 is set.
    for (std::size_t i = 0; i < times.size(); ++i) {
        r.ElapsedTime[i + 1] = times[i];
        r.Level[i + 1][0] = levels[i];
    }
    // With first at 0 the record keeps the reset's calculation mode. Otherwise AutoCalc is off and
    // the range is fixed.
    if (first > 0) {
        r.AutoCalc = 0;
        r.CalcPoint = {std::int16_t(first), std::int16_t(last)};
    }
    ComputeDifferences(r);
    FitStraightLine(r);
    return r;
}

TestRecord LongRecovery(int readings)
{
    TestRecord r;
    ResetToNewTest(r, 600, QDate(2026, 1, 5));
    r.SectionDepth = {10.0f, 11.0f};
    for (int i = 1; i <= readings; ++i) {
        r.ElapsedTime[i] = float(i);
        // Falls by 1 % a reading: reading 1 is 9.9, reading 2 is about 9.801.
        r.Level[i][0] = 10.0f * std::pow(0.99f, float(i));
    }
    ComputeDifferences(r);
    FitStraightLine(r);
    return r;
}

} // namespace aquivo::test
