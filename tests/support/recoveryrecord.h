#pragma once

#include "core/testrecord.h"

#include <vector>

namespace aquivo::test {

// A recovery in section 10-11 m, D 0.066, de 0.04, L'/D≧4, s equal to the
// level, analysed. first > 0 fixes the fitted range to first..last.
TestRecord RecoveryRecord(const std::vector<float> &times, const std::vector<float> &levels, int first = 0,
                          int last = 0, int regressionPoints = 4);

// A recovery of the given number of readings in a table of 600 rows, one
// second apart, s falling by 1 % a reading, analysed: 501 is one reading
// more than the fit holds.
TestRecord LongRecovery(int readings);

// The worked example's readings. Inline, so a table of cases in a file
// that includes this finds them made before its own.
inline const std::vector<float> WorkedTimes{0, 30, 60, 120, 180, 240, 300, 420, 600};
inline const std::vector<float> WorkedLevels{9.0f, 7.2f, 6.0f, 4.6f, 3.55f, 2.75f, 2.12f, 1.30f, 0.62f};

} // namespace aquivo::test
