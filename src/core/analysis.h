#pragma once

namespace aquivo {

struct TestRecord;

// Most points the straight-line fit takes.
constexpr int MaxFitPoints = 500;

// Step 1: water-level difference s of every row and the reading count.
void ComputeDifferences(TestRecord &record);

// Step 2: the fitted line, the correlation, the calculation points and k.
// Returns false when the run ended early (too few points, an arithmetic
// fault tested beforehand, the lock set, or analysis marked impossible).
bool FitStraightLine(TestRecord &record);

// Whether the last fit ran the automatic scan: automatic mode, and the
// fit was not refused before it (marked impossible, too many or too few
// points, or no fit at all).
bool ScanRan(const TestRecord &record);

// The reading a calculation point stands for in the fit: itself when its s
// is above 0, else the last reading before it whose s is, or the first
// after it when none precedes it. A row outside the readings stays itself.
int FittedReading(const TestRecord &record, int row);

// The fitted line at the two calculation points (the readings they stand
// for), held in single precision
// as the fit holds it, so every output rounds t1 and t2 alike. A
// calculation point outside the reading table counts as row 0 (time 0).
struct FitPoints
{
    float t1 = 0;
    float t2 = 0;
    float logS1 = 0;
    float logS2 = 0;
};
FitPoints FittedPoints(const TestRecord &record);

} // namespace aquivo
