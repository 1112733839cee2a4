// A test file read in memory, analysed and diagnosed: the statistics are
// finite, every point and window lies within the readings, and the window
// marked as fitted is the fitted range.

#include "parsecheck.h"

#include "core/analysis.h"
#include "core/diagnostics.h"
#include "core/testfile.h"
#include "core/testrecord.h"

#include <cmath>

using namespace aquivo;
using namespace aquivo::fuzz;

namespace {

// True for an empty list; false as soon as any value is a NaN or an infinity.
bool finite(std::initializer_list<double> values)
{
    for (double v : values) {
        if (!std::isfinite(v))
            return false;
    }
    return true;
}

} // namespace

AQUIVO_PARSE_TARGET(diagnostics, text)
{
    TestRecord record;
    // A fixed date keeps the record's starting state the same for every input.
    ResetToNewTest(record, DefaultMaxData, QDate(2024, 4, 1));
    const TestFileResult read = ReadTestText(record, text);
    // Only text that reads as a test file with a version goes on to the analysis.
    if (!read.ok || read.version.isEmpty())
        return;
    ComputeDifferences(record);
    FitStraightLine(record);
    const FitDiagnostics d = DiagnoseFit(record);
    const int readings = record.readingRows();

    FUZZ_CHECK(finite({d.r, d.r2, d.slope, d.intercept, d.gradient, d.residualStdErr, d.gradientStdErr,
                       d.tQuantile, d.s0}));
    // The 1e-9 margin lets rounding push |r| or r² just past 1.
    FUZZ_CHECK(std::fabs(d.r) <= 1 + 1e-9 && d.r2 >= 0 && d.r2 <= 1 + 1e-9);
    FUZZ_CHECK(d.residualStdErr >= 0 && d.gradientStdErr >= 0 && d.tQuantile >= 0);
    FUZZ_CHECK(!d.headRatio1 || std::isfinite(*d.headRatio1));
    FUZZ_CHECK(!d.headRatio2 || std::isfinite(*d.headRatio2));
    for (const FitWarning &warning : d.warnings)
        FUZZ_CHECK(!warning.code.isEmpty() && !warning.text.isEmpty());

    FUZZ_CHECK(d.points.size() <= readings);
    for (qsizetype i = 0; i < d.points.size(); ++i) {
        const FitPoint &p = d.points[i];
        // Points carry reading numbers from 1 to readingRows, strictly rising, so no reading
        // appears twice.
        FUZZ_CHECK(p.reading >= 1 && p.reading <= readings);
        FUZZ_CHECK(i == 0 || p.reading > d.points[i - 1].reading);
        FUZZ_CHECK(finite({p.t, p.logS}));
    }

    if (d.hasRange()) {
        // With a fitted range, rangeFirst and rangeLast index points and n counts both ends:
        // points 2 to 5 give n = 4.
        FUZZ_CHECK(d.rangeFirst >= 0 && d.rangeLast < d.points.size());
        FUZZ_CHECK(d.n == d.rangeLast - d.rangeFirst + 1);
        FUZZ_CHECK(d.residuals.isEmpty() || d.residuals.size() == d.n);
        for (double e : d.residuals)
            FUZZ_CHECK(std::isfinite(e));
    } else {
        FUZZ_CHECK(!d.analysable && d.residuals.isEmpty());
    }

    // Each window: windowPoints consecutive points of the fit.
    int chosen = -1;
    // Window w starts at point w. With windowPoints 4, window 0 spans points 0 to 3, and no window
    // may end past the last point.
    for (qsizetype w = 0; w < d.windows.size(); ++w) {
        const WindowRow &row = d.windows[w];
        FUZZ_CHECK(w + d.windowPoints <= d.points.size());
        FUZZ_CHECK(row.first == d.points[w].reading && row.last == d.points[w + d.windowPoints - 1].reading);
        FUZZ_CHECK(std::isfinite(row.absR) && row.absR >= 0 && row.absR <= 1 + 1e-6);
        if (row.chosen) {
            // A second chosen window fails here, because chosen already holds the first.
            FUZZ_CHECK(chosen < 0);
            chosen = int(w);
        }
    }
    // -1 is allowed, as is any index into the window table.
    FUZZ_CHECK(d.scanStoppedAt >= -1 && d.scanStoppedAt < d.windows.size());
    // A chosen window must start at rangeFirst and cover exactly n points.
    if (chosen >= 0)
        FUZZ_CHECK(d.hasRange() && chosen == d.rangeFirst && d.n == d.windowPoints);
    // A fitted range of windowPoints points is one of the windows.
    FUZZ_CHECK(chosen >= 0 || !d.hasRange() || d.n != d.windowPoints || d.windows.isEmpty());

    // The span from the first point's time to the last is asked only when there are points. Two or
    // more must give a span whose ends lie within the readings.
    const std::optional<ReadingSpan> span =
        d.points.isEmpty() ? std::nullopt : ReadingsInTimeSpan(d, d.points.front().t, d.points.back().t);
    FUZZ_CHECK(span.has_value() == (d.points.size() >= 2));
    if (span)
        FUZZ_CHECK(span->first >= 1 && span->first <= readings && span->last >= 1 && span->last <= readings);
}
