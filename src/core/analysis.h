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

} // namespace aquivo
