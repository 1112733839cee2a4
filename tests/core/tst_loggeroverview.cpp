/*
 * Checks the logger overview: NearestOverviewLine turns a clicked time into the line of the
 * closest row, OverviewTimeOfLine turns a line into the time of the last row at or above it, and
 * FrameOverview gives ranges that place and timeAt use to map between values and a box.
 */
#include "core/loggeroverview.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace aquivo;

namespace {

// Rows on lines 3, 5, 7, 9 at 0, 10, 20, 60 s.
LoggerOverview sample()
{
    LoggerOverview o;
    o.lines = {3, 5, 7, 9};
    o.times = {0, 10, 20, 60};
    o.levels = {2.0, std::numeric_limits<double>::quiet_NaN(), 4.0, 3.0};
    return o;
}

} // namespace

TEST(LoggerOverview, AClickPicksTheRowNearestInTime)
{
    const LoggerOverview o = sample();
    struct Case
    {
        double time;
        int line;
    };
    for (const Case c : {Case{-5, 3}, Case{4, 3}, Case{5, 3}, Case{6, 5}, Case{20, 7}, Case{39, 7}, Case{41, 9},
                         Case{1000, 9}})
        EXPECT_EQ(NearestOverviewLine(o, c.time), c.line) << c.time;
    EXPECT_EQ(NearestOverviewLine(LoggerOverview{}, 3), 0);

    EXPECT_FALSE(OverviewTimeOfLine(o, 2));
    EXPECT_EQ(OverviewTimeOfLine(o, 3), 0.0);
    EXPECT_EQ(OverviewTimeOfLine(o, 8), 20.0);
    EXPECT_EQ(OverviewTimeOfLine(o, 100), 60.0);
}

TEST(LoggerOverview, TheFrameSpansTheRecordWithDeeperLevelsLower)
{
    const OverviewFrame frame = FrameOverview(sample());
    ASSERT_TRUE(frame.hasLevels);
    EXPECT_EQ(frame.timeMin, 0);
    EXPECT_EQ(frame.timeMax, 60);
    // Unknown levels are left out; a margin of 5 % above and below.
    EXPECT_DOUBLE_EQ(frame.levelMin, 1.9);
    EXPECT_DOUBLE_EQ(frame.levelMax, 4.1);
    const QSizeF box(300, 100);
    const QPointF deep = frame.place(20, 4.0, box);
    const QPointF shallow = frame.place(0, 2.0, box);
    // 20 s of a 0..60 s span, across a box 300 wide, lands at x 100.
    EXPECT_DOUBLE_EQ(deep.x(), 100);
    EXPECT_GT(deep.y(), shallow.y());
    EXPECT_NEAR(frame.timeAt(deep.x(), box.width()), 20, 1e-9);

    // A single row of unknown level still has a frame to draw in.
    LoggerOverview one;
    one.lines = {4};
    one.times = {0};
    one.levels = {std::numeric_limits<double>::quiet_NaN()};
    const OverviewFrame flat = FrameOverview(one);
    EXPECT_FALSE(flat.hasLevels);
    EXPECT_GT(flat.timeMax, flat.timeMin);
    EXPECT_GT(flat.levelMax, flat.levelMin);
    EXPECT_TRUE(std::isfinite(flat.place(0, 0, box).y()));
}
