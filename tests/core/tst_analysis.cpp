#include "core/analysis.h"
#include "core/linefit.h"
#include "core/numberformat.h"
#include "core/testrecord.h"
#include "recoveryrecord.h"

#include <gtest/gtest.h>

using namespace aquivo;

namespace {

struct Reading
{
    float t;
    float level;
};

// The worked example: section 10-11 m, D 0.066, de 0.04, s equal to the level.
TestRecord workedExample()
{
    TestRecord r;
    ResetToNewTest(r, DefaultMaxData, QDate(2026, 1, 5));
    r.SectionDepth = {10.0f, 11.0f};
    r.HoleDiameter = 0.066f;
    r.EquivDiameter = 0.04f;
    const Reading readings[] = {{0, 9.0f}, {30, 7.2f}, {60, 6.0f}, {120, 4.6f}, {180, 3.55f},
                                {240, 2.75f}, {300, 2.12f}, {420, 1.30f}, {600, 0.62f}};
    int i = 1;
    for (const Reading &x : readings) {
        r.ElapsedTime[i] = x.t;
        r.Level[i][0] = x.level;
        ++i;
    }
    return r;
}

void analyse(TestRecord &r)
{
    ComputeDifferences(r);
    FitStraightLine(r);
}

TEST(Analysis, WorkedExampleAutomatic)
{
    TestRecord r = workedExample();
    analyse(r);
    EXPECT_EQ(r.ReadingCount, 9);
    EXPECT_EQ(r.CalcPoint[0], 4);
    EXPECT_EQ(r.CalcPoint[1], 7);
    EXPECT_EQ(FormatValue(std::fabs(r.Correlation), u"0.000000"), QStringLiteral("0.999994"));
    EXPECT_EQ(r.GradientText, QStringLiteral("1.87E-3"));
    EXPECT_EQ(r.GradientMantissa, QStringLiteral("1.87"));
    EXPECT_EQ(r.GradientExponent, QStringLiteral("-3"));
    EXPECT_EQ(r.KText, QStringLiteral("2.93E-6"));
    EXPECT_EQ(r.KMantissa, QStringLiteral("2.93"));
    EXPECT_EQ(r.KExponent, QStringLiteral("-6"));
    EXPECT_FLOAT_EQ(r.SectionLength, 1.0f);
    EXPECT_FLOAT_EQ(r.FitT1, 120.0f);
    EXPECT_FLOAT_EQ(r.FitT2, 300.0f);
    EXPECT_LT(r.Slope, 0.0f);
}

TEST(Analysis, WorkedExampleConfinedAndManual)
{
    TestRecord confined = workedExample();
    confined.AquiferCase = 0;
    analyse(confined);
    EXPECT_EQ(confined.KText, QStringLiteral("3.52E-6"));

    TestRecord manual = workedExample();
    manual.AutoCalc = 0;
    manual.CalcPoint = {2, 5};
    analyse(manual);
    EXPECT_EQ(manual.KText, QStringLiteral("3.16E-6"));
    EXPECT_EQ(manual.CalcPoint[0], 2);
    EXPECT_EQ(manual.CalcPoint[1], 5);
}

TEST(Analysis, MethodDoesNotChangeTheArithmetic)
{
    TestRecord a = workedExample();
    TestRecord b = workedExample();
    a.TestMethod = MethodJft;
    b.TestMethod = MethodNonSteady;
    analyse(a);
    analyse(b);
    EXPECT_EQ(a.KText, b.KText);
    EXPECT_EQ(a.Correlation, b.Correlation);
}

TEST(Analysis, DifferencesAndReadingCount)
{
    TestRecord r = workedExample();
    r.RefPointDepth = 0.5f;
    r.EquilibriumLevel = 2.0f;
    ComputeDifferences(r);
    EXPECT_EQ(r.ReadingCount, 9);
    EXPECT_FLOAT_EQ(r.Level[1][1], 7.5f);
    EXPECT_FLOAT_EQ(r.Level[9][1], std::fabs(0.5f + 0.62f - 2.0f));

    // A zero time after row 1 ends the readings.
    r.ElapsedTime[5] = 0;
    ComputeDifferences(r);
    EXPECT_EQ(r.ReadingCount, 4);

    // A full table has no zero time to end it: every row counts.
    TestRecord full;
    ResetToNewTest(full, 5);
    full.ReadingCount = 4;
    for (int i = 1; i <= 5; ++i)
        full.ElapsedTime[i] = float((i - 1) * 10);
    ComputeDifferences(full);
    EXPECT_EQ(full.ReadingCount, 5);

    // An empty table counts its first row.
    TestRecord empty;
    ResetToNewTest(empty, 20);
    empty.ReadingCount = 0;
    ComputeDifferences(empty);
    EXPECT_EQ(empty.ReadingCount, 1);
}

TEST(Analysis, ZeroDifferenceIsNoPoint)
{
    TestRecord r = workedExample();
    r.EquilibriumLevel = 4.6f; // reading 4 has s = 0
    analyse(r);
    for (int k = 0; k < 2; ++k)
        EXPECT_GT(r.Level[r.CalcPoint[k]][1], 0.0f) << "calc point " << r.CalcPoint[k];
    EXPECT_FALSE(r.KText.isEmpty());
}

TEST(Analysis, ExactlyRegressionPointsFitsOneWindow)
{
    TestRecord r = workedExample();
    r.ElapsedTime[5] = 0; // readings 1-4 remain
    analyse(r);
    EXPECT_EQ(r.CalcPoint[0], 1);
    EXPECT_EQ(r.CalcPoint[1], 4);
    EXPECT_FALSE(r.KText.isEmpty());
}

TEST(Analysis, ScanStopsAfterThreeFallsInARow)
{
    // Window 1-4 is nearly straight, windows 2, 3 and 4 each fit worse, and
    // readings 8-11 lie on a perfect line that the scan never reaches.
    TestRecord r;
    ResetToNewTest(r, 50);
    r.SectionDepth = {10, 11};
    r.EquivDiameter = 0.04f;
    const float levels[] = {8, 4, 2, 1.01f, 0.5f, 0.5f, 0.5f, 4, 2, 1, 0.5f};
    for (int i = 0; i < 11; ++i) {
        r.ElapsedTime[i + 1] = float(i * 10);
        r.Level[i + 1][0] = levels[i];
    }
    analyse(r);
    EXPECT_EQ(r.CalcPoint[0], 1);
    EXPECT_EQ(r.CalcPoint[1], 4);
}

TEST(Analysis, EqualCorrelationKeepsTheEarlierWindow)
{
    // Two separate perfect lines of the same fit quality.
    TestRecord r;
    ResetToNewTest(r, 50);
    r.SectionDepth = {10, 11};
    r.EquivDiameter = 0.04f;
    const float levels[] = {8, 4, 2, 1, 8, 4, 2, 1};
    for (int i = 0; i < 8; ++i) {
        r.ElapsedTime[i + 1] = float(i * 10);
        r.Level[i + 1][0] = levels[i];
    }
    analyse(r);
    EXPECT_EQ(r.CalcPoint[0], 1);
    EXPECT_EQ(r.CalcPoint[1], 4);
}

TEST(Analysis, ImpossibleStateEmptiesTheTexts)
{
    TestRecord r = workedExample();
    analyse(r);
    ASSERT_FALSE(r.KText.isEmpty());
    r.CalcPoint = {0, 0};
    EXPECT_FALSE(FitStraightLine(r));
    EXPECT_TRUE(r.KText.isEmpty());
    EXPECT_TRUE(r.KMantissa.isEmpty());
    EXPECT_TRUE(r.KExponent.isEmpty());
    EXPECT_TRUE(r.GradientText.isEmpty());
    EXPECT_TRUE(r.GradientMantissa.isEmpty());
    EXPECT_TRUE(r.GradientExponent.isEmpty());
    EXPECT_EQ(r.CalcPoint[0], 0);
    EXPECT_EQ(r.CalcPoint[1], 0);
}

TEST(Analysis, LockLeavesTheRecordAlone)
{
    TestRecord r = workedExample();
    r.AnalysisLock = 1;
    ComputeDifferences(r);
    EXPECT_FALSE(FitStraightLine(r));
    EXPECT_EQ(r.Level[2][1], 0.0f);
    EXPECT_TRUE(r.KText.isEmpty());
}

// Each degenerate input would divide by zero, take a root of a negative or
// a logarithm of zero; the run must end cleanly with no k shown.
TEST(Analysis, ArithmeticFaultsEndTheRunWithoutK)
{
    struct Case
    {
        const char *name;
        void (*spoil)(TestRecord &);
        FitStop stop; // the reason the record keeps
    } cases[] = {
        {"all times equal", [](TestRecord &r) { for (int i = 1; i <= 9; ++i) r.ElapsedTime[i] = i == 1 ? 0 : 30; r.ElapsedTime[1] = 30; }, FitStop::EqualTimes},
        {"all levels equal", [](TestRecord &r) { for (int i = 1; i <= 9; ++i) r.Level[i][0] = 2; }, FitStop::EqualHeads},
        {"section length 0", [](TestRecord &r) { r.SectionDepth = {10, 10}; }, FitStop::ZeroSectionLength},
        {"hole diameter 0", [](TestRecord &r) { r.HoleDiameter = 0; }, FitStop::ShapeNotAboveOne},
        {"equivalent diameter 0", [](TestRecord &r) { r.EquivDiameter = 0; }, FitStop::ZeroEquivDiameter},
        {"B L / D below 1", [](TestRecord &r) { r.HoleDiameter = 5; }, FitStop::ShapeNotAboveOne},
        {"B L / D exactly 1", [](TestRecord &r) { r.HoleDiameter = 2; }, FitStop::ShapeNotAboveOne},
        {"regression points 1", [](TestRecord &r) { r.RegressionPoints = 1; }, FitStop::TooFewPoints},
        {"regression points 0", [](TestRecord &r) { r.RegressionPoints = 0; }, FitStop::TooFewPoints},
        {"too few points", [](TestRecord &r) { r.RegressionPoints = 10; }, FitStop::TooFewPoints},
        {"manual range empty", [](TestRecord &r) { r.AutoCalc = 0; r.CalcPoint = {3, 3}; }, FitStop::EmptyRange},
        {"manual range reversed", [](TestRecord &r) { r.AutoCalc = 0; r.CalcPoint = {6, 3}; }, FitStop::EmptyRange},
        {"manual points equal time", [](TestRecord &r) { r.AutoCalc = 0; r.CalcPoint = {2, 3}; r.ElapsedTime[3] = 30; }, FitStop::EqualTimes},
        {"marked impossible", [](TestRecord &r) { r.CalcPoint = {0, 0}; }, FitStop::MarkedImpossible},
    };
    for (const Case &c : cases) {
        TestRecord r = workedExample();
        analyse(r); // a valid k first: it must not survive the spoiled run
        ASSERT_FALSE(r.KText.isEmpty());
        c.spoil(r);
        ComputeDifferences(r);
        EXPECT_FALSE(FitStraightLine(r)) << c.name;
        EXPECT_TRUE(r.KText.isEmpty()) << c.name;
        EXPECT_EQ(int(r.FitStopped), int(c.stop)) << c.name;
        EXPECT_TRUE(std::isfinite(r.Slope) && std::isfinite(r.Intercept) && std::isfinite(r.Correlation)) << c.name;
        EXPECT_TRUE(std::isfinite(r.FitLogS1) && std::isfinite(r.FitLogS2)) << c.name;
    }
}

TEST(Analysis, MorePointsThanTheFitHoldsEndsTheRun)
{
    TestRecord r = aquivo::test::LongRecovery(501);
    EXPECT_EQ(r.ReadingCount, 501);
    EXPECT_FALSE(FitStraightLine(r));
    EXPECT_TRUE(r.KText.isEmpty());
    EXPECT_EQ(int(r.FitStopped), int(FitStop::TooManyPoints));

    r.ElapsedTime[501] = 0;
    ComputeDifferences(r);
    EXPECT_TRUE(FitStraightLine(r));
    EXPECT_EQ(int(r.FitStopped), int(FitStop::None));
}

TEST(Analysis, ManualFirstPointBeforeAnyUsableReading)
{
    TestRecord r = workedExample();
    r.Level[1][0] = 0; // s of reading 1 is 0
    r.AutoCalc = 0;
    r.CalcPoint = {1, 4};
    analyse(r);
    EXPECT_FLOAT_EQ(r.FitT1, 30.0f);
    EXPECT_FLOAT_EQ(r.FitT2, 120.0f);
    EXPECT_FALSE(r.KText.isEmpty());
}

} // namespace

// Sums of squares that cancel (times of 10^6 s one second apart, heads
// equal but for their last bits) never give |r| above 1; all-equal heads
// are no line.
TEST(Analysis, CorrelationStaysWithinOneWhereSumsCancel)
{
    for (const double start : {0.0, 1e5, 1e6, 3e7}) {
        for (const float step : {0.0f, 1e-7f, 1e-6f}) {
            SCOPED_TRACE(testing::Message() << start << " s, log s step " << step);
            std::vector<LinePoint> pts;
            for (int i = 0; i < 4; ++i)
                pts.push_back({float(start + i * 1.0), 0.49136169f + float(i % 2) * step - float(i) * step / 4, i + 1});
            LineFit fit;
            LineFault fault = LineFault::None;
            if (FitLeastSquares(pts, 0, 3, &fit, &fault)) {
                EXPECT_LE(std::fabs(fit.r), 1.0f + 1e-6f);
            } else {
                EXPECT_NE(fault, LineFault::None);
            }
            if (step == 0.0f) {
                EXPECT_EQ(fault, LineFault::EqualHeads);
            }
        }
    }
}

// A calculation point on a reading whose s is 0 stands for the reading the
// fit takes: the last before it with s above 0, or the first after it when
// none precedes it. Every output reads t1 and t2 from there; k is the
// fit's and the stored points stay as typed.
TEST(Analysis, CalculationPointsOnAZeroHeadNameTheReadingUsed)
{
    // s is the level here: readings 1 and 5 lie at h0.
    const std::vector<float> t{0, 30, 60, 120, 180, 240, 300, 420, 600};
    const std::vector<float> level{0.0f, 7.2f, 6.0f, 4.6f, 0.0f, 2.75f, 2.12f, 1.30f, 0.62f};
    const TestRecord r = aquivo::test::RecoveryRecord(t, level, 1, 5);
    ASSERT_TRUE(r.fittedRangeFound());
    EXPECT_EQ(r.CalcPoint[0], 1);
    EXPECT_EQ(r.CalcPoint[1], 5);
    EXPECT_EQ(FittedReading(r, 1), 2);
    EXPECT_EQ(FittedReading(r, 5), 4);
    EXPECT_EQ(FittedReading(r, 3), 3);
    EXPECT_EQ(FittedReading(r, 12), 12); // outside the readings
    const FitPoints p = FittedPoints(r);
    EXPECT_EQ(p.t1, 30.0f);
    EXPECT_EQ(p.t2, 120.0f);
    EXPECT_EQ(p.t1, r.FitT1);
    EXPECT_EQ(p.t2, r.FitT2);
    // The same k as the readings typed as the range.
    EXPECT_EQ(r.KText, aquivo::test::RecoveryRecord(t, level, 2, 4).KText);
}
