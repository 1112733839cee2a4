#include "core/analysis.h"
#include "core/graphscale.h"
#include "core/testrecord.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace aquivo;

namespace {

struct ScaleReading
{
    float t;
    float s;
};

// A record whose differences equal the levels (reference point and h0 at 0).
TestRecord withReadings(const std::vector<ScaleReading> &readings)
{
    TestRecord r;
    ResetToNewTest(r, DefaultMaxData, QDate(2026, 1, 5));
    r.SectionDepth = {10.0f, 11.0f};
    r.EquivDiameter = 0.04f;
    int i = 1;
    for (const ScaleReading &x : readings) {
        r.ElapsedTime[std::size_t(i)] = x.t;
        r.Level[std::size_t(i)][0] = x.s;
        ++i;
    }
    ComputeDifferences(r);
    return r;
}

TestRecord scaleExample()
{
    return withReadings({{0, 9.0f}, {30, 7.2f}, {60, 6.0f}, {120, 4.6f}, {180, 3.55f},
                         {240, 2.75f}, {300, 2.12f}, {420, 1.30f}, {600, 0.62f}});
}

// Graph y of a value on the scale, as the box places it.
float yOf(const GraphScale &g, double s)
{
    return float((std::log10(s) - std::log10(g.ScaleYMin)) * 300 / (std::log10(g.ScaleYMax) - std::log10(g.ScaleYMin)));
}

} // namespace

TEST(GraphScale, TopIsTheNextOneOrFiveAboveTheFirstReading)
{
    struct Case
    {
        float s1;
        float top;
    } cases[] = {{3.2f, 5}, {7, 10}, {5, 10}, {1, 5}, {0.37f, 0.5f}, {10, 10}};
    for (const Case &c : cases) {
        GraphScale g;
        UpdateGraphScale(g, withReadings({{0, c.s1}, {30, 0.01f}, {60, 0.01f}, {90, 0.01f}}));
        EXPECT_FLOAT_EQ(g.ScaleYMax, c.top) << "s1 " << c.s1;
    }
}

TEST(GraphScale, BottomAndTimeAxisComeFromTheLastUsableReading)
{
    struct Case
    {
        float sh;
        float th;
        float bottom;
        float xMax;
    } cases[] = {
        {0.37f, 900, 0.1f, 1000}, {0.6f, 120, 0.5f, 200}, {5, 600, 1, 1000},  {0.06f, 45, 0.05f, 50},
        {0.8f, 30, 0.5f, 50},     {0.8f, 250, 0.5f, 300}, {0.8f, 59, 0.5f, 60},
        // An exact power of ten counts as 10 of the decade below: the axis
        // ends at the reading rather than keeping a stale value.
        {0.8f, 1000, 0.5f, 1000}, {0.8f, 100, 0.5f, 100},
    };
    for (const Case &c : cases) {
        GraphScale g;
        g.ScaleXMax = 12345;
        UpdateGraphScale(g, withReadings({{0, 9}, {10, 8}, {20, 7}, {c.th, c.sh}}));
        EXPECT_FLOAT_EQ(g.ScaleYMin, c.bottom) << "s " << c.sh;
        EXPECT_FLOAT_EQ(g.ScaleXMax, c.xMax) << "t " << c.th;
    }
}

TEST(GraphScale, FallingReadingsOverNineHundredSeconds)
{
    GraphScale g;
    UpdateGraphScale(g, withReadings({{0, 8.5f}, {60, 5.1f}, {180, 2.4f}, {420, 1.1f}, {900, 0.37f}}));
    EXPECT_FLOAT_EQ(g.ScaleYMax, 10);
    EXPECT_FLOAT_EQ(g.ScaleYMin, 0.1f);
    EXPECT_FLOAT_EQ(g.ScaleXMax, 1000);
}

TEST(GraphScale, SearchSkipsTinyDifferencesAndStopsAtTheRegressionPoints)
{
    // Readings 5 and 6 have s of 0 and 1E-5: reading 4 decides.
    GraphScale g;
    UpdateGraphScale(g, withReadings({{0, 9}, {30, 6}, {60, 4}, {120, 2.5f}, {180, 0}, {240, 1e-5f}}));
    EXPECT_FLOAT_EQ(g.ScaleYMin, 1);
    EXPECT_FLOAT_EQ(g.ScaleXMax, 200);

    // Nothing from the last reading down to reading 4 qualifies.
    GraphScale none;
    none.ScaleYMin = 0.5f;
    UpdateGraphScale(none, withReadings({{0, 9}, {30, 6}, {60, 4}, {120, 0}, {180, 0}}));
    EXPECT_FLOAT_EQ(none.ScaleYMin, 0.5f);
    EXPECT_FLOAT_EQ(none.ScaleXMax, 10);
}

TEST(GraphScale, UndefinedLogarithmsKeepThePreviousScale)
{
    // No s above 0: top and bottom stay.
    GraphScale g{0.2f, 50, 700};
    UpdateGraphScale(g, withReadings({{0, 0}, {30, 0}, {60, 0}, {120, 0}}));
    EXPECT_FLOAT_EQ(g.ScaleYMax, 50);
    EXPECT_FLOAT_EQ(g.ScaleYMin, 0.2f);
    EXPECT_FLOAT_EQ(g.ScaleXMax, 10);

    // s of reading 1 is 0: the other readings set the axis.
    g = GraphScale{0.2f, 50, 700};
    UpdateGraphScale(g, withReadings({{0, 0}, {30, 6}, {60, 4}, {120, 2.5f}}));
    EXPECT_FLOAT_EQ(g.ScaleYMax, 10);
    EXPECT_FLOAT_EQ(g.ScaleYMin, 1);
    EXPECT_FLOAT_EQ(g.ScaleXMax, 200);

    // The chosen reading has time 0: possible with a regression point count
    // below 3 read from a file.
    TestRecord r = withReadings({{0, 9}, {30, 0}});
    r.RegressionPoints = 1;
    GraphScale h{0.2f, 50, 700};
    UpdateGraphScale(h, r);
    EXPECT_FLOAT_EQ(h.ScaleXMax, 700);
    EXPECT_FLOAT_EQ(h.ScaleYMin, 5);
}

TEST(GraphScale, EqualEndsWidenTheTop)
{
    // No usable reading from the regression points on keeps the bottom of
    // 5; the largest s, 4, gives a top of 5.
    GraphScale g{5, 100, 100};
    UpdateGraphScale(g, withReadings({{0, 4}, {30, 3}, {60, 2}, {90, 0}}));
    EXPECT_FLOAT_EQ(g.ScaleYMin, 5);
    EXPECT_FLOAT_EQ(g.ScaleYMax, 7.5f);
}

TEST(GraphScale, RisingAndUnevenRecordsShowEveryReading)
{
    struct Case
    {
        std::vector<ScaleReading> readings;
        float bottom;
        float top;
    };
    const Case cases[] = {
        {{{0, 1}, {10, 1.8f}, {20, 3.5f}, {30, 6.5f}, {40, 12}, {50, 22}, {60, 30}}, 1, 50},
        {{{0, 3}, {30, 6}, {60, 4}, {90, 2}}, 1, 10},         // a peak after the start
        {{{0, 9}, {30, 0.3f}, {60, 0.6f}, {90, 0.8f}}, 0.1f, 10}, // a dip before the end
        // Falling: the first and the last reading, as before.
        {{{0, 8.5f}, {60, 5.1f}, {180, 2.4f}, {420, 1.1f}, {900, 0.37f}}, 0.1f, 10},
    };
    for (const Case &c : cases) {
        TestRecord r = withReadings(c.readings);
        GraphScale scale;
        UpdateGraphScale(scale, r);
        EXPECT_FLOAT_EQ(scale.ScaleYMin, c.bottom) << c.readings.back().s;
        EXPECT_FLOAT_EQ(scale.ScaleYMax, c.top) << c.readings.back().s;
        const ScreenGraph g = BuildScreenGraph(scale, r);
        EXPECT_EQ(g.readings.size(), c.readings.size()) << c.readings.back().s;
        for (const ScreenGraph::Point &p : g.readings) {
            EXPECT_GE(p.y, 0);
            EXPECT_LE(p.y, ScreenGraph::Size);
        }
    }
}

TEST(GraphScale, FewerThanTwoReadingsChangeNothing)
{
    GraphScale g{0.5f, 10, 1000};
    UpdateGraphScale(g, withReadings({{0, 3}}));
    EXPECT_FLOAT_EQ(g.ScaleYMin, 0.5f);
    EXPECT_FLOAT_EQ(g.ScaleYMax, 10);
    EXPECT_FLOAT_EQ(g.ScaleXMax, 1000);
}

TEST(ScreenGraph, NewTestShowsTheEmptyGrid)
{
    TestRecord r;
    ResetToNewTest(r, DefaultMaxData);
    const ScreenGraph g = BuildScreenGraph(GraphScale{}, r);
    EXPECT_EQ(g.labelYMin, QStringLiteral("1"));
    EXPECT_EQ(g.labelYMax, QStringLiteral("100"));
    EXPECT_EQ(g.labelXMax, QStringLiteral("100"));
    // 1 … 9 and 10 … 90.
    ASSERT_EQ(g.gridY.size(), 18u);
    EXPECT_NEAR(g.gridY.front(), 0, 1e-3);
    EXPECT_NEAR(g.gridY[9], 150, 1e-3);
    EXPECT_EQ(g.gridX, (std::vector<float>{60, 120, 180, 240}));
    EXPECT_TRUE(g.readings.empty());
    EXPECT_FALSE(g.hasLine);
    EXPECT_TRUE(g.calcPoints.empty());
}

TEST(ScreenGraph, GridRunsFromTheBottomUpToTheTop)
{
    struct Case
    {
        float bottom;
        float top;
        std::size_t lines;
    } cases[] = {{0.5f, 10, 14}, {0.1f, 10, 18}, {0.05f, 1, 14}, {1, 1.5f, 1}};
    TestRecord r;
    ResetToNewTest(r, DefaultMaxData);
    for (const Case &c : cases) {
        const ScreenGraph g = BuildScreenGraph(GraphScale{c.bottom, c.top, 100}, r);
        ASSERT_EQ(g.gridY.size(), c.lines) << c.bottom << " to " << c.top;
        // The first line lies on the bottom of the scale.
        EXPECT_NEAR(g.gridY.front(), 0, 1e-3) << c.bottom;
    }
}

TEST(ScreenGraph, WorkedExample)
{
    TestRecord r = scaleExample();
    GraphScale scale;
    UpdateGraphScale(scale, r);
    EXPECT_FLOAT_EQ(scale.ScaleYMin, 0.5f);
    EXPECT_FLOAT_EQ(scale.ScaleYMax, 10);
    EXPECT_FLOAT_EQ(scale.ScaleXMax, 1000);

    const ScreenGraph g = BuildScreenGraph(scale, r);
    EXPECT_EQ(g.labelYMin, QStringLiteral("0.5"));
    EXPECT_EQ(g.labelYMax, QStringLiteral("10"));
    EXPECT_EQ(g.labelXMax, QStringLiteral("1000"));
    EXPECT_EQ(r.CalcPoint[0], 4);
    EXPECT_EQ(r.CalcPoint[1], 7);
    EXPECT_EQ(r.KText, QStringLiteral("2.93E-6"));

    // Grid: 0.5 … 0.9, then 1 … 9.
    ASSERT_EQ(g.gridY.size(), 14u);
    EXPECT_NEAR(g.gridY.front(), 0, 1e-3);
    EXPECT_NEAR(g.gridY[5], yOf(scale, 1), 1e-2);

    // Every reading lies within 0.5 ≤ s < 10.
    ASSERT_EQ(g.readings.size(), 9u);
    EXPECT_NEAR(g.readings[3].x, 120 * 300 / 1000.0, 1e-3);
    EXPECT_NEAR(g.readings[3].y, yOf(scale, 4.6), 1e-2);

    // The line runs from the left edge until it leaves the box at the
    // bottom, and passes near readings 4 and 7.
    ASSERT_TRUE(g.hasLine);
    EXPECT_FLOAT_EQ(g.lineFrom.x, 0);
    EXPECT_FLOAT_EQ(g.lineTo.y, 0);
    EXPECT_GT(g.lineTo.x, 150);
    const auto lineAt = [&](float x) {
        return g.lineFrom.y + (g.lineTo.y - g.lineFrom.y) * (x - g.lineFrom.x) / (g.lineTo.x - g.lineFrom.x);
    };
    EXPECT_NEAR(lineAt(36), yOf(scale, 4.6), 1.0);
    EXPECT_NEAR(lineAt(90), yOf(scale, 2.12), 1.0);

    ASSERT_EQ(g.calcPoints.size(), 2u);
    EXPECT_NEAR(g.calcPoints[0].x, 36, 1e-3);
    EXPECT_NEAR(g.calcPoints[1].x, 90, 1e-3);
}

TEST(ScreenGraph, AReadingAtTheTopIsNotMarked)
{
    TestRecord r = withReadings({{0, 10}, {30, 7}, {60, 5}, {120, 3}, {180, 2}});
    GraphScale scale;
    UpdateGraphScale(scale, r);
    ASSERT_FLOAT_EQ(scale.ScaleYMax, 10);
    const ScreenGraph g = BuildScreenGraph(scale, r);
    EXPECT_EQ(g.readings.size(), 4u);
}

TEST(ScreenGraph, AnalysisImpossibleShowsTheMarksOnly)
{
    TestRecord r = scaleExample();
    r.CalcPoint = {0, 0};
    r.AutoCalc = 0;
    GraphScale scale;
    UpdateGraphScale(scale, r);
    const ScreenGraph g = BuildScreenGraph(scale, r);
    EXPECT_EQ(g.readings.size(), 9u);
    EXPECT_FALSE(g.fitted);
    EXPECT_FALSE(g.hasLine);
    EXPECT_TRUE(g.calcPoints.empty());
    EXPECT_TRUE(r.KText.isEmpty());
}

TEST(ScreenGraph, NoLineBeforeThereAreEnoughPoints)
{
    // Two readings against four regression points: no fit, so no line,
    // although the calculation points of a new test are 1 and 5.
    TestRecord r = withReadings({{0, 9}, {30, 7}});
    GraphScale scale;
    UpdateGraphScale(scale, r);
    const ScreenGraph g = BuildScreenGraph(scale, r);
    EXPECT_EQ(g.readings.size(), 2u);
    EXPECT_FALSE(g.hasLine);
    EXPECT_TRUE(g.calcPoints.empty());
}

TEST(ScreenGraph, ASteepLineIsCutAtTheBox)
{
    TestRecord r = scaleExample();
    GraphScale scale{0.5f, 10, 100000};
    const ScreenGraph g = BuildScreenGraph(scale, r);
    ASSERT_TRUE(g.hasLine);
    EXPECT_FLOAT_EQ(g.lineFrom.x, 0);
    EXPECT_GT(g.lineTo.x, 0);
    EXPECT_LT(g.lineTo.x, 300);
    EXPECT_FLOAT_EQ(g.lineTo.y, 0);
}

// A reading at the equilibrium level has no logarithm: it alone is left
// off, and the scale comes from the readings that can be drawn.
TEST(ScreenGraph, AReadingAtTheEquilibriumLevelIsPassedByAlone)
{
    struct Zero
    {
        int reading;
        float top; // from the largest s drawn
    };
    for (const Zero z : {Zero{1, 10}, Zero{3, 10}, Zero{4, 10}}) {
        SCOPED_TRACE(z.reading);
        TestRecord r = scaleExample();
        r.Level[std::size_t(z.reading)][0] = 0;
        ComputeDifferences(r);
        // A manual range from the zero reading to reading 7: its first
        // point has no place on the log axis, its last one does.
        r.AutoCalc = 0;
        r.CalcPoint = {std::int16_t(z.reading), 7};
        GraphScale scale;
        UpdateGraphScale(scale, r);
        EXPECT_FLOAT_EQ(scale.ScaleYMax, z.top);
        EXPECT_FLOAT_EQ(scale.ScaleYMin, 0.5f);
        const ScreenGraph g = BuildScreenGraph(scale, r);
        EXPECT_EQ(g.readings.size(), 8u);
        ASSERT_TRUE(g.fitted);
        ASSERT_EQ(g.calcPoints.size(), 1u);
        EXPECT_NEAR(g.calcPoints[0].x, 300 * 300 / 1000.0, 1e-3);
    }
}
