#include "core/analysis.h"
#include "core/diagnostics.h"
#include "core/testrecord.h"
#include "recoveryrecord.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

using namespace aquivo;
using aquivo::test::RecoveryRecord;
using aquivo::test::WorkedLevels;
using aquivo::test::WorkedTimes;

namespace {

const std::vector<float> kCurvedT{0, 60, 120, 180, 240, 300, 360, 420, 480, 540};
const std::vector<float> kCurvedL{8.0f, 5.0f, 3.4f, 2.5f, 1.95f, 1.6f, 1.38f, 1.22f, 1.11f, 1.04f};
// The scan stops at readings 4-7 after three falls; 8-11 is straighter
// than the 1-4 it chose.
const std::vector<float> kLateT{0, 30, 60, 90, 120, 150, 180, 210, 240, 270, 300, 330};
const std::vector<float> kLateL{10.0f, 8.375f, 6.918f, 5.916f, 4.656f, 4.266f,
                                3.09f, 2.754f, 2.291f, 1.905f, 1.585f, 1.318f};

// Expected values from tests/core/diagnostics_expected.py: plain python3,
// float32 steps emulated with struct, sums in double, the t quantile by
// bisection on a Simpson integration of the t density.
struct StatsCase
{
    const char *name;
    std::vector<float> t;
    std::vector<float> level;
    int first, last; // 0: automatic
    int expectFirst, expectLast;
    double r2, gradientStdErr;
    const char *k, *kLow, *kHigh;
    double head1, head2;
};

const StatsCase kStats[] = {
    {"worked", WorkedTimes, WorkedLevels, 0, 0, 4, 7, 0.999988011963, 4.57078773098e-06, "2.93E-6", "2.90E-6", "2.96E-6",
     0.511028814034, 0.235720288521},
    {"three points", {0, 60, 120, 180, 240}, {5.0f, 3.1f, 2.05f, 1.3f, 0.9f}, 2, 4, 2, 4, 0.999225242168,
     8.7577600632e-05, "4.93E-6", "3.19E-6", "6.67E-6", 0.624346182083, 0.261822575891},
    {"noisy",
     {0, 20, 40, 60, 80, 100, 120, 140, 160, 180, 200, 220},
     {6.0f, 5.2f, 4.31f, 3.95f, 3.1f, 2.86f, 2.31f, 2.12f, 1.66f, 1.58f, 1.21f, 1.13f},
     2, 12, 2, 12, 0.993400035191, 9.12382457074e-05, "5.26E-6", "4.94E-6", "5.59E-6", 0.858940270224,
     0.182957176804},
    {"curved", kCurvedT, kCurvedL, 2, 10, 2, 10, 0.934709906637, 0.000137617692256, "2.16E-6", "1.65E-6", "2.67E-6",
     0.49596350789, 0.108187973358},
};

TEST(Diagnostics, StatisticsAndIntervals)
{
    for (const StatsCase &c : kStats) {
        SCOPED_TRACE(c.name);
        const TestRecord r = RecoveryRecord(c.t, c.level, c.first, c.last);
        const FitDiagnostics d = DiagnoseFit(r);
        ASSERT_TRUE(d.analysable);
        EXPECT_EQ(r.CalcPoint[0], c.expectFirst);
        EXPECT_EQ(r.CalcPoint[1], c.expectLast);
        EXPECT_EQ(d.n, c.expectLast - c.expectFirst + 1);
        EXPECT_NEAR(d.r2, c.r2, 1e-9);
        EXPECT_NEAR(d.gradientStdErr, c.gradientStdErr, 1e-7 * c.gradientStdErr);
        EXPECT_EQ(d.k, QString::fromLatin1(c.k));
        EXPECT_EQ(d.kLow, QString::fromLatin1(c.kLow));
        EXPECT_EQ(d.kHigh, QString::fromLatin1(c.kHigh));
        ASSERT_TRUE(d.headRatio1 && d.headRatio2);
        EXPECT_NEAR(*d.headRatio1, c.head1, 1e-7);
        EXPECT_NEAR(*d.headRatio2, c.head2, 1e-7);
        EXPECT_EQ(d.residuals.size(), d.n);
    }
}

TEST(Diagnostics, IntervalNeedsThreePointsAndAPositiveLowerGradient)
{
    // Two points: statistics without an interval.
    const FitDiagnostics two = DiagnoseFit(RecoveryRecord(WorkedTimes, WorkedLevels, 2, 3));
    EXPECT_EQ(two.n, 2);
    EXPECT_FALSE(two.k.isEmpty());
    EXPECT_TRUE(two.kLow.isEmpty());
    EXPECT_TRUE(two.kHigh.isEmpty());
    // Three scattered points: the interval's lower gradient falls below 0,
    // so only the upper end is given.
    const FitDiagnostics wide = DiagnoseFit(RecoveryRecord({0, 60, 120, 180}, {5.0f, 3.0f, 3.4f, 2.6f}, 2, 4));
    EXPECT_EQ(wide.n, 3);
    EXPECT_TRUE(wide.kLow.isEmpty());
    EXPECT_FALSE(wide.kHigh.isEmpty());
}

TEST(Diagnostics, NotAnalysable)
{
    TestRecord r = RecoveryRecord(WorkedTimes, WorkedLevels);
    r.CalcPoint = {0, 0};
    r.AutoCalc = 0;
    FitStraightLine(r);
    const FitDiagnostics d = DiagnoseFit(r);
    EXPECT_FALSE(d.analysable);
    EXPECT_FALSE(d.hasRange());
    EXPECT_EQ(d.n, 0);
    EXPECT_FALSE(d.headRatio1.has_value());
    EXPECT_TRUE(d.kLow.isEmpty());
    EXPECT_TRUE(d.warnings.isEmpty());
    // The table is there whatever the mode, with nothing chosen or scanned.
    ASSERT_EQ(d.windows.size(), 6);
    for (const WindowRow &row : d.windows)
        EXPECT_FALSE(row.chosen || row.scanned);
}

TEST(Diagnostics, ReadingOneAtZeroGivesNoHeadRatio)
{
    const FitDiagnostics d = DiagnoseFit(RecoveryRecord({0, 30, 60, 90, 120}, {0.0f, 4.0f, 3.0f, 2.3f, 1.7f}, 2, 5));
    EXPECT_TRUE(d.analysable);
    EXPECT_FALSE(d.headRatio1.has_value());
    EXPECT_FALSE(d.headRatio2.has_value());
}

struct WarningCase
{
    const char *name;
    std::vector<float> t;
    std::vector<float> level;
    int first, last; // 0: automatic
    const char *code;
    bool present;
};

const std::vector<float> kBandT{0, 60, 120, 180, 240, 300, 360, 420, 480, 540};
const std::vector<float> kBandL{10.0f, 8.0f, 6.4f, 5.1f, 4.1f, 3.3f, 2.6f, 2.1f, 1.7f, 1.35f};
const std::vector<float> kHighL{10.0f, 8.0f, 6.4f, 5.1f, 4.6f, 4.2f, 3.9f, 3.6f, 3.4f, 3.2f};
const std::vector<float> kWobbleT{0, 60, 120, 180, 240, 300};
const std::vector<float> kWobbleL{8.0f, 6.0f, 4.5f, 4.7f, 3.0f, 2.2f};

const WarningCase kWarnings[] = {
    {"two points", WorkedTimes, WorkedLevels, 2, 3, "few-points", true},
    {"three points", WorkedTimes, WorkedLevels, 2, 4, "few-points", false},
    {"from reading 1", WorkedTimes, WorkedLevels, 1, 4, "starts-at-first-reading", true},
    {"from reading 2", WorkedTimes, WorkedLevels, 2, 5, "starts-at-first-reading", false},
    {"early range", kBandT, kBandL, 2, 5, "outside-recommended-range", true},
    {"range over the band", kBandT, kBandL, 7, 10, "outside-recommended-range", false},
    {"no reading in the band", kBandT, kHighL, 2, 5, "outside-recommended-range", false},
    {"rise inside", kWobbleT, kWobbleL, 2, 6, "oscillation", true},
    {"rise before", kWobbleT, kWobbleL, 4, 6, "oscillation", false},
    {"curved", kCurvedT, kCurvedL, 2, 10, "curvature", true},
    {"worked", WorkedTimes, WorkedLevels, 0, 0, "curvature", false},
    {"late window", kLateT, kLateL, 0, 0, "better-window-after-stop", true},
    {"late window, manual", kLateT, kLateL, 1, 4, "better-window-after-stop", false},
    {"worked, no stop", WorkedTimes, WorkedLevels, 0, 0, "better-window-after-stop", false},
};

TEST(Diagnostics, Warnings)
{
    for (const WarningCase &c : kWarnings) {
        SCOPED_TRACE(c.name);
        const FitDiagnostics d = DiagnoseFit(RecoveryRecord(c.t, c.level, c.first, c.last));
        ASSERT_TRUE(d.hasRange());
        const auto it = std::find_if(d.warnings.cbegin(), d.warnings.cend(),
                                     [&c](const FitWarning &w) { return w.code == QLatin1String(c.code); });
        EXPECT_EQ(it != d.warnings.cend(), c.present);
        if (it != d.warnings.cend()) {
            EXPECT_FALSE(it->text.isEmpty());
        }
    }
}

struct Row
{
    int first, last;
    double absR;
    const char *k;
};

TEST(Diagnostics, WorkedWindowTable)
{
    // |r| and k of each window, from diagnostics_expected.py.
    const Row expected[] = {
        {1, 4, 0.991794299, "3.74E-6"}, {2, 5, 0.998051727, "3.16E-6"}, {3, 6, 0.999959731, "2.95E-6"},
        {4, 7, 0.999994006, "2.93E-6"}, {5, 8, 0.999894131, "2.85E-6"}, {6, 9, 0.999967719, "2.81E-6"},
    };
    const TestRecord r = RecoveryRecord(WorkedTimes, WorkedLevels);
    const FitDiagnostics d = DiagnoseFit(r);
    ASSERT_EQ(d.windows.size(), 6);
    EXPECT_EQ(d.scanStoppedAt, -1);
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        const WindowRow &row = d.windows[i];
        EXPECT_EQ(row.first, expected[i].first);
        EXPECT_EQ(row.last, expected[i].last);
        EXPECT_NEAR(row.absR, expected[i].absR, 2e-7);
        EXPECT_EQ(row.k, QString::fromLatin1(expected[i].k));
        EXPECT_TRUE(row.scanned); // no three falls in a row
        EXPECT_EQ(row.chosen, i == 3);
    }
    // The chosen row is the fit itself, to the last bit.
    EXPECT_EQ(float(d.windows[3].absR), std::fabs(r.Correlation));
    EXPECT_EQ(d.windows[3].k, r.KText);
}

TEST(Diagnostics, LaterWindowBeatsTheScan)
{
    const TestRecord r = RecoveryRecord(kLateT, kLateL);
    ASSERT_EQ(r.CalcPoint[0], 1);
    ASSERT_EQ(r.CalcPoint[1], 4);
    const FitDiagnostics d = DiagnoseFit(r);
    ASSERT_EQ(d.windows.size(), 9);
    EXPECT_EQ(d.scanStoppedAt, 3); // readings 4-7, the third fall
    for (int i = 0; i < 9; ++i) {
        EXPECT_EQ(d.windows[i].scanned, i < 3) << i;
        EXPECT_EQ(d.windows[i].chosen, i == 0) << i;
    }
    const auto better = std::find_if(d.warnings.cbegin(), d.warnings.cend(), [](const FitWarning &w) {
        return w.code == QLatin1String("better-window-after-stop");
    });
    ASSERT_NE(better, d.warnings.cend());
    EXPECT_TRUE(better->text.contains(QStringLiteral("No.8～11"))) << better->text.toStdString();
}

TEST(Diagnostics, EveryWindowKMatchesAManualFitOfIt)
{
    // Each row's k is what the fit gives with that window typed in.
    for (const auto *levels : {&WorkedLevels, &kLateL}) {
        const std::vector<float> &times = levels == &WorkedLevels ? WorkedTimes : kLateT;
        const FitDiagnostics d = DiagnoseFit(RecoveryRecord(times, *levels));
        for (const WindowRow &row : d.windows) {
            const TestRecord manual = RecoveryRecord(times, *levels, row.first, row.last);
            EXPECT_EQ(row.k, manual.KText) << row.first;
            EXPECT_EQ(float(row.absR), std::fabs(manual.Correlation)) << row.first;
        }
    }
}

TEST(Diagnostics, DragSnapsToReadings)
{
    const FitDiagnostics d = DiagnoseFit(RecoveryRecord(WorkedTimes, WorkedLevels));
    const auto span = [&d](double a, double b) {
        const auto s = ReadingsInTimeSpan(d, a, b);
        return s ? std::pair{s->first, s->last} : std::pair{0, 0};
    };
    EXPECT_EQ(span(100, 310), (std::pair{4, 7}));
    EXPECT_EQ(span(310, 100), (std::pair{4, 7})); // dragged leftwards
    EXPECT_EQ(span(150, 170), (std::pair{4, 5})); // no reading inside: the nearest two
    EXPECT_EQ(span(590, 700), (std::pair{8, 9}));
    EXPECT_EQ(span(-50, 1000), (std::pair{1, 9}));
}

} // namespace
