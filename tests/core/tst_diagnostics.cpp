#include "core/analysis.h"
#include "core/diagnostics.h"
#include "core/numberformat.h"
#include "core/testrecord.h"
#include "recoveryrecord.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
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
// The same, falling faster after reading 8: k over the later window and
// two readings either side is 22 % above the chosen one's.
const std::vector<float> kLateSteepL{10.0f, 8.375f, 6.918f, 5.916f, 4.656f, 4.266f,
                                     3.09f, 2.754f, 2.2f, 1.765f, 1.405f, 1.128f};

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
    const char *kEarlier, *kLater, *kBand;
};

const StatsCase kStats[] = {
    {"worked", WorkedTimes, WorkedLevels, 0, 0, 4, 7, 0.999987959898, 4.57078773098e-06, "2.93E-6", "2.89E-6", "2.96E-6",
     0.511028814034, 0.235720288521, "2.95E-6", "2.85E-6", "2.82E-6"},
    {"three points", {0, 60, 120, 180, 240}, {5.0f, 3.1f, 2.05f, 1.3f, 0.9f}, 2, 4, 2, 4, 0.99922528972,
     8.7577600632e-05, "4.93E-6", "3.18E-6", "6.68E-6", 0.624346182083, 0.261822575891, "5.06E-6", "4.67E-6", "4.67E-6"},
    {"noisy",
     {0, 20, 40, 60, 80, 100, 120, 140, 160, 180, 200, 220},
     {6.0f, 5.2f, 4.31f, 3.95f, 3.1f, 2.86f, 2.31f, 2.12f, 1.66f, 1.58f, 1.21f, 1.13f},
     2, 12, 2, 12, 0.99340005554, 9.12382457074e-05, "5.26E-6", "4.93E-6", "5.59E-6", 0.858940270224,
     0.182957176804, "5.31E-6", "", "5.70E-6"},
    {"curved", kCurvedT, kCurvedL, 2, 10, 2, 10, 0.934709912449, 0.000137617692256, "2.16E-6", "1.64E-6", "2.67E-6",
     0.49596350789, 0.108187973358, "2.72E-6", "", "1.76E-6"},
};

QString neighbourK(const std::optional<NeighbourWindow> &w)
{
    return w ? w->k : QString();
}

TEST(Diagnostics, StatisticsAndIntervals)
{
    for (const StatsCase &c : kStats) {
        SCOPED_TRACE(c.name);
        const TestRecord r = RecoveryRecord(c.t, c.level, c.first, c.last);
        const FitDiagnostics d = DiagnoseFit(r);
        ASSERT_TRUE(d.analysable);
        EXPECT_FALSE(d.refusal.has_value());
        EXPECT_EQ(r.CalcPoint[0], c.expectFirst);
        EXPECT_EQ(r.CalcPoint[1], c.expectLast);
        EXPECT_EQ(d.n, c.expectLast - c.expectFirst + 1);
        EXPECT_NEAR(d.r2, c.r2, 1e-9);
        EXPECT_NEAR(d.gradientStdErr, c.gradientStdErr, 1e-7 * c.gradientStdErr);
        EXPECT_EQ(d.k, QString::fromLatin1(c.k));
        EXPECT_EQ(d.kLow, QString::fromLatin1(c.kLow));
        EXPECT_EQ(d.kHigh, QString::fromLatin1(c.kHigh));
        EXPECT_EQ(neighbourK(d.earlier), QString::fromLatin1(c.kEarlier));
        EXPECT_EQ(neighbourK(d.later), QString::fromLatin1(c.kLater));
        EXPECT_EQ(d.kRecommendedRange, QString::fromLatin1(c.kBand));
        ASSERT_TRUE(d.headRatio1 && d.headRatio2);
        EXPECT_NEAR(*d.headRatio1, c.head1, 1e-7);
        EXPECT_NEAR(*d.headRatio2, c.head2, 1e-7);
        EXPECT_EQ(d.residuals.size(), d.n);
    }
}

// A narrow interval prints its two ends apart: a digit more while they
// print alike, at most five; the printed ends always hold the computed ones.
TEST(Diagnostics, NarrowIntervalsKeepTheirWidthWhenPrinted)
{
    // Long decays (s is the level here) read to 0.01 mm: intervals of a
    // few parts in 10^4, which rounding each end to the nearest would
    // print as one value.
    int collapsedByNearest = 0;
    for (const double noise : {0.0, 1e-5, 1e-4, 1e-3}) {
        SCOPED_TRACE(noise);
        std::vector<float> t, level;
        for (int i = 0; i < 200; ++i) {
            t.push_back(float(i * 5));
            const double wobble = noise * ((i * 7919) % 13 - 6) / 6.0;
            level.push_back(float(std::round((6.0 * std::exp(-i * 5 / 400.0) + wobble) * 1e5) / 1e5));
        }
        const FitDiagnostics d = DiagnoseFit(RecoveryRecord(t, level, 2, 150));
        ASSERT_TRUE(d.kLowValue && d.kHighValue);
        EXPECT_NE(d.kLow, d.kHigh);
        EXPECT_LE(d.kLow.toDouble(), *d.kLowValue);
        EXPECT_GE(d.kHigh.toDouble(), *d.kHighValue);
        EXPECT_EQ(d.kLow.indexOf(QLatin1Char('E')), 4); // three digits do
        collapsedByNearest += FormatValue(*d.kLowValue, u"0.00E-0") == FormatValue(*d.kHighValue, u"0.00E-0");
    }
    EXPECT_GT(collapsedByNearest, 0);
}

TEST(Diagnostics, NeighboursAreTheWindowsBesideTheRange)
{
    // Manual 2-5 of the worked example: 1-4 before it, 3-6 after it, and
    // their k is what those ranges give when typed in.
    const FitDiagnostics d = DiagnoseFit(RecoveryRecord(WorkedTimes, WorkedLevels, 2, 5));
    ASSERT_TRUE(d.earlier && d.later);
    EXPECT_EQ(d.earlier->first, 1);
    EXPECT_EQ(d.earlier->last, 4);
    EXPECT_EQ(d.earlier->k, RecoveryRecord(WorkedTimes, WorkedLevels, 1, 4).KText);
    EXPECT_EQ(d.later->first, 3);
    EXPECT_EQ(d.later->last, 6);
    EXPECT_EQ(d.later->k, RecoveryRecord(WorkedTimes, WorkedLevels, 3, 6).KText);
    // A range over every reading has neither.
    const FitDiagnostics all = DiagnoseFit(RecoveryRecord(WorkedTimes, WorkedLevels, 1, 9));
    EXPECT_FALSE(all.earlier.has_value());
    EXPECT_FALSE(all.later.has_value());
}

// Each number the user sees of r is the fit's single-precision value: on
// these readings the double-precision r of range 2-5 would show 0.993353.
TEST(Diagnostics, OneCorrelationEverywhere)
{
    const TestRecord r = RecoveryRecord({0, 30, 60, 120, 180, 240}, {5.0f, 3.62f, 2.7f, 1.84f, 1.34f, 1.1f}, 2, 5);
    const FitDiagnostics d = DiagnoseFit(r);
    EXPECT_EQ(d.r, r.Correlation);
    EXPECT_EQ(FormatValue(std::fabs(r.Correlation), u"0.000000"), QStringLiteral("0.993354"));
    EXPECT_EQ(d.r2, double(r.Correlation) * double(r.Correlation));
    const auto row = std::find_if(d.windows.cbegin(), d.windows.cend(), [](const WindowRow &w) { return w.chosen; });
    ASSERT_NE(row, d.windows.cend());
    EXPECT_EQ(row->absR, std::fabs(r.Correlation));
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

TEST(Diagnostics, ReadingOneAtZeroTakesTheNextReadingAsS0)
{
    const TestRecord r = RecoveryRecord({0, 30, 60, 90, 120}, {0.0f, 4.0f, 3.0f, 2.3f, 1.7f}, 2, 5);
    const FitDiagnostics d = DiagnoseFit(r);
    EXPECT_TRUE(d.analysable);
    EXPECT_EQ(d.s0Reading, 2);
    EXPECT_DOUBLE_EQ(d.s0, 4.0);
    ASSERT_TRUE(d.headRatio1 && d.headRatio2);
    EXPECT_DOUBLE_EQ(*d.headRatio1, std::pow(10.0, double(r.FitLogS1)) / 4.0);
    EXPECT_DOUBLE_EQ(*d.headRatio2, std::pow(10.0, double(r.FitLogS2)) / 4.0);
}

// A record that reaches no k says why, and its table shows no scan where
// none ran.
TEST(Diagnostics, RefusedAnalysesGiveTheirReason)
{
    const auto spoiled = [](void (*spoil)(TestRecord &)) {
        TestRecord r = RecoveryRecord(WorkedTimes, WorkedLevels);
        spoil(r);
        ComputeDifferences(r);
        FitStraightLine(r);
        return r;
    };
    struct Case
    {
        const char *name;
        TestRecord record;
        const char *code;
        QString says; // a part of the Japanese text
        bool scanRan;
    };
    const Case cases[] = {
        {"more than 500 readings", aquivo::test::LongRecovery(501), "too-many-readings", QStringLiteral("501個"), false},
        {"fewer readings than the regression points",
         spoiled([](TestRecord &r) { r.RegressionPoints = 10; }), "too-few-readings", QStringLiteral("9個で、回帰点数10"),
         false},
        {"equal times in the range", spoiled([](TestRecord &r) {
             r.AutoCalc = 0;
             r.CalcPoint = {2, 3};
             r.ElapsedTime[3] = 30;
         }),
         "equal-times", QStringLiteral("No.2～3 の経過時間"), false},
        {"equal s in every window", spoiled([](TestRecord &r) {
             for (int i = 1; i <= 9; ++i)
                 r.Level[i][0] = 2;
         }),
         "equal-heads", QStringLiteral("どの範囲（4点ずつ）も直線を決められません（最初の No.1～4 は水位差がすべて同じです）"), false},
        {"L = 0", spoiled([](TestRecord &r) { r.SectionDepth = {10, 10}; }), "zero-section-length",
         QStringLiteral("長さ L が0"), true},
        {"B·L/D below 1", spoiled([](TestRecord &r) { r.HoleDiameter = 5; }), "shape-factor",
         QStringLiteral("B·L/D = 0.400 が1以下"), true},
        {"de = 0", spoiled([](TestRecord &r) { r.EquivDiameter = 0; }), "zero-equivalent-diameter",
         QStringLiteral("de が0"), true},
        {"empty manual range", spoiled([](TestRecord &r) {
             r.AutoCalc = 0;
             r.CalcPoint = {6, 3};
         }),
         "empty-range", QStringLiteral("No.6～3"), false},
        {"marked 解析不能", spoiled([](TestRecord &r) { r.CalcPoint = {0, 0}; }), "marked-impossible",
         QStringLiteral("解析不能"), false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(c.record.KText.isEmpty());
        const FitDiagnostics d = DiagnoseFit(c.record);
        EXPECT_FALSE(d.analysable);
        ASSERT_TRUE(d.refusal.has_value());
        EXPECT_EQ(d.refusal->code, QLatin1String(c.code));
        EXPECT_TRUE(d.refusal->text.contains(c.says)) << d.refusal->text.toStdString();
        const bool anyScanned =
            std::any_of(d.windows.cbegin(), d.windows.cend(), [](const WindowRow &w) { return w.scanned; });
        EXPECT_EQ(anyScanned, c.scanRan);
    }
    // A test that was analysed has no reason.
    EXPECT_FALSE(DiagnoseFit(RecoveryRecord(WorkedTimes, WorkedLevels)).refusal.has_value());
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

// Readings of the warnings table.
struct Readings
{
    std::vector<float> t;
    std::vector<float> level;
};

// Reading noise, normal, the same on every machine: Box-Muller on the
// standard Mersenne twister.
class Noise
{
public:
    explicit Noise(unsigned seed) : m_engine(seed) {}
    double operator()(double sigma)
    {
        const double u1 = (double(m_engine()) + 1) / 4294967297.0;
        const double u2 = (double(m_engine()) + 1) / 4294967297.0;
        return sigma * std::sqrt(-2 * std::log(u1)) * std::cos(2 * M_PI * u2);
    }

private:
    std::mt19937 m_engine;
};

float roundTo(double v, double step)
{
    return float(std::round(v / step) * step);
}

// s0·exp(-t/tau) at every interval, rounded as read.
Readings decay(double s0, double tau, int count, double interval, double readStep)
{
    Readings r;
    for (int i = 0; i < count; ++i) {
        r.t.push_back(float(i * interval));
        r.level.push_back(readStep > 0 ? roundTo(s0 * std::exp(-i * interval / tau), readStep)
                                       : float(s0 * std::exp(-i * interval / tau)));
    }
    return r;
}

// Twenty recoveries down to a few centimetres with 2 mm of reading noise,
// read to the millimetre: the log of s scatters more as s falls.
std::vector<Readings> noisyDecays()
{
    std::vector<Readings> all;
    for (unsigned seed = 1; seed <= 20; ++seed) {
        Noise noise(seed);
        const int count = 20 + int(seed % 21);
        const double s0 = 1 + 0.1 * (seed % 20);
        const double endRatio = 0.02 + 0.0015 * seed;
        const double tau = -(count - 1) * 15.0 / std::log(endRatio);
        Readings r = decay(s0, tau, count, 15, 0);
        for (int i = 1; i < count; ++i)
            r.level[std::size_t(i)] = roundTo(r.level[std::size_t(i)] + noise(0.002), 0.001);
        all.push_back(r);
    }
    return all;
}

// Exact exponentials read to 0.1 mm: the slope changes by a few 0.001 %.
std::vector<Readings> roundedDecays()
{
    std::vector<Readings> all;
    for (int i = 0; i < 10; ++i)
        all.push_back(decay(4 + 0.6 * i, 100 + 35 * i, 20, 30, 0.0001));
    return all;
}

// A logger's clean decay, every 2 s and read to the millimetre, s falling
// 2-4 mm a reading, with one reading rise above the one before it.
std::vector<Readings> reboundDecays(double rise)
{
    std::vector<Readings> all;
    for (int i = 0; i < 8; ++i) {
        Readings r = decay(0.6 + 0.05 * i, 300, 30, 2, 0.001);
        const std::size_t at = std::size_t(8 + 2 * i);
        r.level[at] = r.level[at - 1] + float(rise);
        all.push_back(r);
    }
    return all;
}

// Straight on the log plot to the last bit a float holds.
std::vector<Readings> straightDecays()
{
    std::vector<Readings> all;
    for (int i = 0; i < 6; ++i)
        all.push_back(decay(5 + i, 150 + 30 * i, 15, 30, 0));
    return all;
}

std::vector<Readings> one(const std::vector<float> &t, const std::vector<float> &level)
{
    return {Readings{t, level}};
}

// Two exponentials: a fast early part and a slow late one, so the log
// plot bends by far more than 10 % across the range.
Readings twoRates()
{
    Readings r;
    for (int i = 0; i < 14; ++i) {
        const double t = i * 30.0;
        r.t.push_back(float(t));
        r.level.push_back(roundTo(4 * std::exp(-t / 60) + 2 * std::exp(-t / 400), 0.001));
    }
    return r;
}

// The 500-reading recovery of the benchmarks, with its regular 1-6 mm
// scatter.
Readings fiveHundred()
{
    Readings r;
    for (int i = 1; i <= 500; ++i) {
        r.t.push_back(float((i - 1) * 10));
        r.level.push_back(9.0f * std::exp(-0.002f * float(i)) + float(i % 7) * 0.001f);
    }
    return r;
}

// Slug tests in highly permeable ground: the head swings past h0 and back,
// logged every second to the millimetre with 1 mm of noise (s is the level
// here, so the level turns negative past h0).
std::vector<Readings> underdampedDecays()
{
    std::vector<Readings> all;
    for (unsigned seed = 1; seed <= 10; ++seed) {
        Noise noise(seed);
        const double s0 = 1 + 0.1 * seed, tau = 15 + 2 * seed, period = 12 + seed;
        Readings r;
        for (int i = 0; i < 150; ++i) {
            r.t.push_back(float(i));
            r.level.push_back(roundTo(s0 * std::exp(-i / tau) * std::cos(2 * M_PI * i / period) + noise(0.001), 0.001));
        }
        all.push_back(r);
    }
    return all;
}

// A clean recovery with a damped swing of a tenth of s0 in its first
// minute, every second to the millimetre with 1 mm of noise.
std::vector<Readings> earlyOscillations()
{
    std::vector<Readings> all;
    for (unsigned seed = 1; seed <= 10; ++seed) {
        Noise noise(seed + 100);
        const double s0 = 1 + 0.1 * seed, tau = 150 + 20 * seed;
        Readings r;
        for (int i = 0; i < 400; ++i) {
            const double swing = 0.1 * s0 * std::exp(-i / 25.0) * std::sin(2 * M_PI * i / (7 + seed));
            r.t.push_back(float(i));
            r.level.push_back(roundTo(s0 * std::exp(-i / tau) + swing + noise(0.001), 0.001));
        }
        all.push_back(r);
    }
    return all;
}

// Stopped while s/s0 is still 0.83; and a decay under so much noise that
// the line does not fit.
std::vector<Readings> stoppedEarly()
{
    std::vector<Readings> all;
    for (int i = 0; i < 5; ++i)
        all.push_back(decay(2 + 0.5 * i, -19 * 30 / std::log(0.83), 20, 30, 0.001));
    return all;
}

std::vector<Readings> poorFits()
{
    std::vector<Readings> all;
    for (unsigned seed = 1; seed <= 5; ++seed) {
        Noise noise(seed + 200);
        Readings r = decay(1, 600, 30, 20, 0);
        for (std::size_t i = 1; i < r.level.size(); ++i)
            r.level[i] = roundTo(r.level[i] + noise(0.05), 0.001);
        all.push_back(r);
    }
    return all;
}

struct WarningCase
{
    const char *name;
    std::vector<Readings> records;
    int first, last; // 0: automatic; last -1: the last reading
    std::vector<const char *> must;
    std::vector<const char *> mustNot;
};

const char *const kAll[] = {"few-points", "starts-at-first-reading", "outside-recommended-range", "oscillation",
                            "curvature", "rising-head", "better-window-after-stop", "underdamped",
                            "incomplete-recovery", "poor-fit"};
const std::vector<const char *> kQuiet(std::begin(kAll), std::end(kAll));

const WarningCase kWarnings[] = {
    {"worked example", one(WorkedTimes, WorkedLevels), 0, 0, {}, kQuiet},
    {"two points", one(WorkedTimes, WorkedLevels), 2, 3, {"few-points"}, {}},
    {"three points", one(WorkedTimes, WorkedLevels), 2, 4, {}, {"few-points"}},
    // Readings 1-4 give 3.74E-6, 2-5 give 3.16E-6.
    {"disturbed first reading", one(WorkedTimes, WorkedLevels), 1, 4, {"starts-at-first-reading"}, {}},
    {"straight test, automatic", straightDecays(), 0, 0, {}, kQuiet},
    {"straight test from reading 1", straightDecays(), 1, 6, {}, kQuiet},
    {"curved, early range", one(kCurvedT, kCurvedL), 2, 5, {"outside-recommended-range"}, {}},
    {"curved, the band itself", one(kCurvedT, kCurvedL), 5, 8, {}, {"outside-recommended-range"}},
    {"curved, whole", one(kCurvedT, kCurvedL), 2, 10, {"curvature"}, {}},
    {"two rates", {twoRates()}, 2, -1, {"curvature"}, {}},
    {"2 mm noise, whole decay", noisyDecays(), 2, -1, {}, {"curvature", "oscillation", "rising-head"}},
    {"2 mm noise, automatic", noisyDecays(), 0, 0, {}, {"curvature", "starts-at-first-reading", "outside-recommended-range"}},
    {"exact, read to 0.1 mm", roundedDecays(), 2, -1, {}, kQuiet},
    {"1 mm rebound", reboundDecays(0.001), 2, -1, {}, {"oscillation"}},
    {"20 mm rebound", reboundDecays(0.020), 2, -1, {"oscillation"}, {}},
    {"rising head", {decay(1, -300, 10, 30, 0.001)}, 0, 0, {"rising-head"}, {"starts-at-first-reading"}},
    {"late window within 10% of k", one(kLateT, kLateL), 0, 0, {}, {"better-window-after-stop"}},
    {"late window 27% off", one(kLateT, kLateSteepL), 0, 0, {"better-window-after-stop"}, {}},
    {"late window, manual", one(kLateT, kLateL), 1, 4, {}, {"better-window-after-stop"}},
    // After three falls, 8-11 has |r| 0.99999994 against 0.99999988: both
    // show as 1.000000.
    {"r higher in the 8th digit",
     one({0, 30, 60, 90, 120, 150, 180, 210, 240, 270, 300, 330},
         {5.0f, 4.406f, 3.882f, 3.42f, 3.014f, 2.655f, 2.34f, 2.061f, 1.816f, 1.6f, 1.41f, 1.242f}),
     0, 0, {}, {"better-window-after-stop"}},
    {"500 readings, automatic", {fiveHundred()}, 0, 0, {}, {"curvature", "starts-at-first-reading"}},
    {"underdamped", underdampedDecays(), 0, 0, {"underdamped"}, {}},
    {"early oscillation, range over it", earlyOscillations(), 2, 60, {"oscillation"}, {"underdamped"}},
    {"early oscillation, range after it", earlyOscillations(), 150, 300, {}, {"oscillation", "underdamped"}},
    {"stopped at s/s0 = 0.83", stoppedEarly(), 2, -1, {"incomplete-recovery"}, {"underdamped", "oscillation"}},
    {"poor fit", poorFits(), 2, -1, {"poor-fit"}, {"underdamped", "incomplete-recovery"}},
    {"2 mm noise, quiet", noisyDecays(), 2, -1, {},
     {"underdamped", "oscillation", "incomplete-recovery", "poor-fit"}},
};

const FitWarning *findWarning(const FitDiagnostics &d, const char *code)
{
    const auto it = std::find_if(d.warnings.cbegin(), d.warnings.cend(),
                                 [code](const FitWarning &w) { return w.code == QLatin1String(code); });
    return it == d.warnings.cend() ? nullptr : &*it;
}

TEST(Diagnostics, WarningsFireOnlyWhenTheyMatter)
{
    for (const WarningCase &c : kWarnings) {
        for (std::size_t i = 0; i < c.records.size(); ++i) {
            SCOPED_TRACE(testing::Message() << c.name << ", record " << i + 1);
            const Readings &x = c.records[i];
            const int last = c.last < 0 ? int(x.t.size()) : c.last;
            const FitDiagnostics d = DiagnoseFit(RecoveryRecord(x.t, x.level, c.first, last));
            ASSERT_TRUE(d.hasRange());
            for (const char *code : c.must) {
                const FitWarning *w = findWarning(d, code);
                ASSERT_NE(w, nullptr) << code;
                EXPECT_FALSE(w->text.isEmpty());
                EXPECT_FALSE(w->title.isEmpty());
            }
            for (const char *code : c.mustNot)
                EXPECT_EQ(findWarning(d, code), nullptr) << code << ": " << findWarning(d, code)->text.toStdString();
        }
    }
}

// effect is the change of k the warning measures, and "" where it
// compares no k.
TEST(Diagnostics, WarningsSayWhatTheyDoToK)
{
    struct Case
    {
        const char *name;
        Readings readings;
        int first, last;
        const char *code;
        const char *effect;
        QString says;
    };
    const Case cases[] = {
        // 2-5 against 1-4 (diagnostics_expected.py: -15.68 %).
        {"first reading", {WorkedTimes, WorkedLevels}, 1, 4, "starts-at-first-reading", "-15.7%",
         QStringLiteral("No.2～5 で求めると k = 3.16E-6 m/s")},
        {"curvature", {kCurvedT, kCurvedL}, 2, 10, "curvature", "-185%", QStringLiteral("2次の係数の95%信頼区間が0を含みません")},
        // Readings 5-8 against 2-5 (diagnostics_expected.py: -50.36 %).
        {"band", {kCurvedT, kCurvedL}, 2, 5, "outside-recommended-range", "-50%",
         QStringLiteral("推奨範囲 s/s0 = 0.15～0.25 による No.5～8 の4点で求めると k = 1.76E-6 m/s")},
        // 8-11 chosen after the stop, its k taken over 6-12.
        {"later window", {kLateT, kLateSteepL}, 0, 0, "better-window-after-stop", "+22%",
         QStringLiteral("（No.8～11、相関係数 0.999979）があります。前後の2点ずつを含めた No.6～12 で求めると k = 4.87E-6 m/s")},
        {"two points", {WorkedTimes, WorkedLevels}, 2, 3, "few-points", "", QStringLiteral("3点未満")},
        {"rebound", reboundDecays(0.020)[0], 2, 30, "oscillation", "", QStringLiteral("No.9（20.0 mm）")},
        {"rising", decay(1, -300, 10, 30, 0.001), 0, 0, "rising-head", "", QStringLiteral("平衡水位 h0 と試験方法")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const FitDiagnostics d = DiagnoseFit(RecoveryRecord(c.readings.t, c.readings.level, c.first, c.last));
        const FitWarning *w = findWarning(d, c.code);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->effect, QString::fromLatin1(c.effect));
        EXPECT_TRUE(w->text.contains(c.says)) << w->text.toStdString();
    }
    // The band's source is named, and JGS is said not to set it.
    const FitWarning *band = findWarning(DiagnoseFit(RecoveryRecord(kCurvedT, kCurvedL, 2, 5)), "outside-recommended-range");
    ASSERT_NE(band, nullptr);
    EXPECT_TRUE(band->text.contains(QStringLiteral("Butler (1998)")));
    EXPECT_TRUE(band->text.contains(QStringLiteral("Hvorslev")));
    EXPECT_TRUE(band->text.contains(QStringLiteral("JGSの規定ではありません")));
}

TEST(Diagnostics, EffectAndReadingTexts)
{
    EXPECT_EQ(EffectText(0.23), QStringLiteral("+23%"));
    EXPECT_EQ(EffectText(-1.854), QStringLiteral("-185%"));
    EXPECT_EQ(EffectText(0.007), QStringLiteral("+0.7%"));
    EXPECT_EQ(EffectText(-0.1034), QStringLiteral("-10.3%"));
    EXPECT_EQ(EffectText(0.1996), QStringLiteral("+20%"));
    EXPECT_EQ(ReadingList({7, 8, 9, 10}), QStringLiteral("No.7～10"));
    EXPECT_EQ(ReadingList({2, 4, 5, 6}), QStringLiteral("No.2, 4～6"));
    EXPECT_EQ(ReadingList({3}), QStringLiteral("No.3"));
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
    EXPECT_EQ(d.windows[3].absR, std::fabs(r.Correlation));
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
            EXPECT_EQ(row.absR, std::fabs(manual.Correlation)) << row.first;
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
