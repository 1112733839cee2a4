/*
 * Times the core analysis on one synthetic 500-reading recovery: the straight-line fit alone, a
 * file written once and then read back and analysed on every iteration, and the fit diagnostics
 * with their window table. Each benchmark builds its record before the timed loop, so only the
 * steps inside the loop are measured.
 */
#include "core/analysis.h"
#include "core/diagnostics.h"
#include "core/testfile.h"
#include "core/testrecord.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cmath>

using namespace aquivo;

namespace {

// A 500-reading recovery: s falls exponentially with a little scatter.
TestRecord longTest()
{
    TestRecord r;
    ResetToNewTest(r, DefaultMaxData);
    r.SectionDepth = {20, 21};
    r.EquivDiameter = 0.04f;
    for (int i = 1; i <= 500; ++i) {
        r.ElapsedTime[i] = float((i - 1) * 10);
        const float scatter = (i % 7) * 0.001f;
        // Readings run from 1. With i = 1 the level is 9·e^-0.002 + 0.001 ≈ 8.983, and the scatter
        // cycles from 0 to 0.006 every seven readings.
        r.Level[i][0] = 9.0f * std::exp(-0.002f * float(i)) + scatter;
    }
    ComputeDifferences(r);
    return r;
}

void BM_FitStraightLine500(benchmark::State &state)
{
    TestRecord r = longTest();
    for (auto _ : state) {
        // Set before each fit so every iteration fits from the same setting, whatever
        // FitStraightLine leaves in it.
        r.AutoCalc = 1;
        benchmark::DoNotOptimize(FitStraightLine(r));
    }
}
BENCHMARK(BM_FitStraightLine500)->Unit(benchmark::kMicrosecond);

void BM_ReadAndAnalyse500(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("LONG.JFE"));
    TestRecord source = longTest();
    if (!WriteTestFile(source, path).ok) {
        state.SkipWithError("could not write the test file");
        return;
    }
    TestRecord r;
    for (auto _ : state) {
        // The record is cleared before each read, so no reading from the previous iteration
        // survives into this one.
        ResetToNewTest(r, DefaultMaxData);
        ReadTestFile(r, path);
        ComputeDifferences(r);
        benchmark::DoNotOptimize(FitStraightLine(r));
    }
}
BENCHMARK(BM_ReadAndAnalyse500)->Unit(benchmark::kMicrosecond);

// The fit diagnostics of a 500-reading test: statistics, interval,
// warnings and the whole window table (497 windows), after the fit.
void BM_DiagnoseFit500(benchmark::State &state)
{
    TestRecord r = longTest();
    FitStraightLine(r);
    for (auto _ : state) {
        const FitDiagnostics d = DiagnoseFit(r);
        benchmark::DoNotOptimize(d.windows.data());
    }
    // Checked once, after timing: with RegressionPoints at 4 the table should hold 497 windows.
    if (DiagnoseFit(r).windows.size() != 500 - r.RegressionPoints + 1)
        state.SkipWithError("window table incomplete");
}
BENCHMARK(BM_DiagnoseFit500)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
