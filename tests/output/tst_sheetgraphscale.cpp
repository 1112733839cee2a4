#include "sheetfixtures.h"

#include "output/sheet/sheetgraphscale.h"

#include <gtest/gtest.h>

#include <vector>

using namespace aquivo;
using namespace aquivo::test;

namespace {

// Readings given as (t, s) with the reference point and equilibrium level at
// 0, so the level typed is s itself.
TestRecord withDifferences(const std::vector<std::pair<float, float>> &ts, std::array<std::int16_t, 2> fit)
{
    TestRecord r = Typed(MethodJft, ts);
    r.CalcPoint = fit;
    return r;
}

} // namespace

TEST(NiceTimeMaximum, FactorsAndIntervals)
{
    struct Case
    {
        double t, max;
        int divisions;
    };
    const Case cases[] = {
        {300, 400, 4},  // labels 0, 100, ... 400
        {100, 100, 5},  // mantissa counts as 10, not 1
        {45, 50, 5},    {20, 20, 4},   {21, 25, 5},  {250, 250, 5},
        {600, 800, 4},  {801, 1000, 5}, {1000, 1000, 5}, {10, 10, 5},
        {0.3, 0.4, 4},  {7, 8, 4},
    };
    for (const Case &c : cases) {
        const NiceTimeAxis a = NiceTimeMaximum(c.t);
        EXPECT_NEAR(a.max, c.max, c.max * 1e-9) << c.t;
        EXPECT_EQ(a.divisions, c.divisions) << c.t;
    }
}

TEST(ScaleSheetGraphs, OneReadingKeepsTheDefaults)
{
    TestRecord r = Typed(MethodJft, {{0, 5}});
    SheetGraphScale s;
    ScaleSheetGraphs(r, s);
    const SheetGraphScale d;
    EXPECT_EQ(s.logTimeMax, 100);
    EXPECT_EQ(s.levelTimeMax, 100);
    EXPECT_EQ(s.sTop, 100);
    EXPECT_EQ(s.sBottom, 1);
    EXPECT_EQ(s.levelMin, 0);
    EXPECT_EQ(s.levelMax, 100);
    EXPECT_EQ(s.logTimeDivisions, 2);
    EXPECT_EQ(s.levelDivisions, d.levelDivisions);
}

TEST(ScaleSheetGraphs, WorkedExample)
{
    const TestRecord r = LoadAnalysed(QStringLiteral("worked_jft.jfe"));
    ASSERT_EQ(r.CalcPoint[0], 4);
    ASSERT_EQ(r.CalcPoint[1], 7);
    SheetGraphScale s;
    ScaleSheetGraphs(r, s);
    // No reading passes twice 300 s: all nine are shown.
    EXPECT_EQ(s.lastLogIndex, 9);
    EXPECT_FLOAT_EQ(s.sTop, 10);
    EXPECT_FLOAT_EQ(s.sBottom, 0.5f);
    EXPECT_FLOAT_EQ(s.logTimeMax, 800);
    EXPECT_EQ(s.logTimeDivisions, 4);
    EXPECT_FLOAT_EQ(s.levelTimeMax, 800);
    EXPECT_FLOAT_EQ(s.levelMin, 0);
    EXPECT_FLOAT_EQ(s.levelMax, 10);
    EXPECT_EQ(s.levelDivisions, 5);
}

TEST(ScaleSheetGraphs, DifferenceAxisEnds)
{
    struct Case
    {
        float sFirst, sLast, top, bottom;
    };
    const Case cases[] = {
        {0.8f, 0.03f, 1, 0.01f},
        {3, 6, 10, 1},         // a rising record: the top from 6, the bottom from 3
        {0.06f, 2, 5, 0.05f},  // rising across decades: never upside down
        {9, 0.62f, 10, 0.5f},
        {4, 0.4f, 5, 0.1f},
        {100, 1, 100, 1},      // 100 counts as 10 x 10: the top is 100, not 500
        {0.2f, 0.2f, 0.5f, 0.1f},
        {7, 7, 10, 5},
        {10, 10, 10, 5},       // 10 counts as 10 x 1: top and bottom stay apart
    };
    for (const Case &c : cases) {
        TestRecord r = withDifferences({{0, c.sFirst}, {10, c.sLast}}, {0, 0});
        SheetGraphScale s;
        ScaleSheetGraphs(r, s);
        EXPECT_FLOAT_EQ(s.sTop, c.top) << c.sFirst << " " << c.sLast;
        EXPECT_FLOAT_EQ(s.sBottom, c.bottom) << c.sFirst << " " << c.sLast;
    }
}

TEST(ScaleSheetGraphs, LastShownReadingFollowsTheFittedRange)
{
    // Fitted range ends at 60 s: the first estimate stops at 130 s (first
    // beyond 120 s), the axis reaches 200 s and 150 s joins if its s is not
    // below the bottom of the s axis.
    std::vector<std::pair<float, float>> ts = {{0, 9}, {20, 7}, {40, 5.5f}, {60, 4.2f},
                                               {100, 2.5f}, {120, 1.9f}, {130, 1.6f}, {150, 1.2f}};
    TestRecord r = withDifferences(ts, {2, 4});
    SheetGraphScale s;
    ScaleSheetGraphs(r, s);
    EXPECT_FLOAT_EQ(s.sBottom, 1);
    EXPECT_FLOAT_EQ(s.logTimeMax, 200);
    EXPECT_EQ(s.lastLogIndex, 8);

    ts.back().second = 0.9f; // below the 1 m bottom: stays out
    r = withDifferences(ts, {2, 4});
    ScaleSheetGraphs(r, s);
    EXPECT_EQ(s.lastLogIndex, 7);

    // An s of 0 at the first estimate steps back one reading.
    ts = {{0, 9}, {20, 7}, {40, 5.5f}, {60, 4.2f}, {130, 0}, {150, 0.5f}};
    r = withDifferences(ts, {2, 4});
    ScaleSheetGraphs(r, s);
    EXPECT_FLOAT_EQ(s.sBottom, 1);      // from 4.2 m at 60 s
    EXPECT_FLOAT_EQ(s.logTimeMax, 80);
    EXPECT_EQ(s.lastLogIndex, 4);       // 130 s lies past the 80 s axis
}

TEST(ScaleSheetGraphs, WaterLevelAxis)
{
    struct Case
    {
        float hA, hB, min, max, divisions;
    };
    const Case cases[] = {
        {12.3f, 15.8f, 0, 20, 2},
        {-0.5f, 3.2f, -1, 4, 5},     // one side small: c 4, R 4
        {-2, 3, -5, 5, 2.5f},        // balanced: c 4, R 5
        {0, 0, 0, 10, 5},            // all 0: A taken as 10
        {-3, -1, -5, 0, 5},
        {0, 2.2f, 0, 2.5f, 5},
        {0.3f, -9.5f, -10, 2.5f, 2}, // R 10 on the negative side
        {-0.1f, 1.9f, -0.5f, 2, 5},
    };
    for (const Case &c : cases) {
        TestRecord r = withDifferences({{0, c.hA}, {10, c.hB}}, {0, 0});
        SheetGraphScale s;
        ScaleSheetGraphs(r, s);
        EXPECT_FLOAT_EQ(s.levelMin, c.min) << c.hA << " " << c.hB;
        EXPECT_FLOAT_EQ(s.levelMax, c.max) << c.hA << " " << c.hB;
        EXPECT_FLOAT_EQ(s.levelDivisions, c.divisions) << c.hA << " " << c.hB;
        EXPECT_LE(s.levelMin, 0);
        EXPECT_GE(s.levelMax, 0);
    }
}

TEST(ScaleSheetGraphs, NonPositiveLogarithmsKeepTheAxisDefaults)
{
    SheetGraphScale s;
    s.sTop = 3;      // from an earlier page: must not survive
    s.sBottom = 2;
    // Every s is 0: the log axis has nothing to show.
    TestRecord r = withDifferences({{0, 0}, {30, 0}, {60, 0}}, {0, 0});
    ScaleSheetGraphs(r, s);
    EXPECT_EQ(s.sTop, 100);
    EXPECT_EQ(s.sBottom, 1);
    EXPECT_FLOAT_EQ(s.logTimeMax, 40); // the time axis is still derived

    // s(1) = 0, the first reading at the equilibrium level, is passed by;
    // the other readings set the axis.
    s.sTop = 3;
    s.sBottom = 2;
    r = withDifferences({{0, 0}, {30, 2}, {60, 1}}, {0, 0});
    ScaleSheetGraphs(r, s);
    EXPECT_FLOAT_EQ(s.sTop, 5);
    EXPECT_FLOAT_EQ(s.sBottom, 1);
    EXPECT_FLOAT_EQ(s.logTimeMax, 80);
    EXPECT_FLOAT_EQ(s.levelMax, 2);

    // The last reading's s is 0 and stepping back lands on t = 0: the log
    // graph's time axis keeps its default; the h ~ t graph's is derived.
    r = withDifferences({{0, 3}, {30, 0}}, {0, 0});
    ScaleSheetGraphs(r, s);
    EXPECT_EQ(s.logTimeMax, 100);
    EXPECT_EQ(s.logTimeDivisions, 2);
    EXPECT_FLOAT_EQ(s.levelTimeMax, 40);
    for (float v : {s.sTop, s.sBottom, s.logTimeMax, s.levelTimeMax, s.levelMin, s.levelMax})
        EXPECT_TRUE(std::isfinite(v));
    EXPECT_GT(s.sTop, s.sBottom);
}

TEST(ScaleSheetGraphs, AFittedRangePastTheReadingsIsIgnored)
{
    // A calculation point beyond the readings (a hand-edited file) must not
    // read past them.
    TestRecord r = withDifferences({{0, 9}, {30, 5}, {60, 3}}, {2, 400});
    SheetGraphScale s;
    ScaleSheetGraphs(r, s);
    EXPECT_EQ(s.lastLogIndex, 3);
    EXPECT_FLOAT_EQ(s.logTimeMax, 80);
}
