/*
 * Tests editing the reading table. InsertReading and DeleteReading shift readings within a
 * TestRecord and update ReadingCount, and DeleteReading also adjusts a ReadingWindow. The window
 * keeps its scroll position within its range and within the table. The row text functions format,
 * blank or store a reading's time and level, and a store returns false when nothing was stored or
 * the value was unchanged.
 */
#include "core/analysis.h"
#include "core/readingtable.h"
#include "core/testrecord.h"

#include <gtest/gtest.h>

#include <vector>

using namespace aquivo;

namespace {

TestRecord withTimes(const std::vector<float> &times, int maxData = DefaultMaxData)
{
    TestRecord r;
    ResetToNewTest(r, maxData, QDate(2026, 1, 5));
    for (std::size_t i = 0; i < times.size(); ++i) {
        r.ElapsedTime[i + 1] = times[i];
        r.Level[i + 1][0] = float(i + 1); // level = reading number
    }
    ComputeDifferences(r);
    return r;
}

std::vector<float> times(const TestRecord &r)
{
    // Readings start at index 1, so the times taken are those from 1 to ReadingCount.
    return {r.ElapsedTime.begin() + 1, r.ElapsedTime.begin() + 1 + r.ReadingCount};
}

} // namespace

TEST(ReadingTable, InsertOpensAReadingWithTheTimeOfTheOneThatMoved)
{
    TestRecord r = withTimes({0, 30, 60, 90});
    // Inserting at 2 moves readings 2 onward down one. The new reading 2 copies the time 30 of the
    // reading that moved, and its level is 0.
    ASSERT_TRUE(InsertReading(r, 2).ok);
    EXPECT_EQ(r.ReadingCount, 5);
    ComputeDifferences(r);
    EXPECT_EQ(r.ReadingCount, 5);
    EXPECT_EQ(times(r), (std::vector<float>{0, 30, 30, 60, 90}));
    EXPECT_EQ(r.Level[2][0], 0);
    EXPECT_EQ(r.Level[3][0], 2);
    EXPECT_EQ(r.Level[5][0], 4);
}

TEST(ReadingTable, DeleteClosesTheGap)
{
    TestRecord r = withTimes({0, 30, 60, 90});
    ReadingWindow w;
    ASSERT_TRUE(DeleteReading(r, w, 2).ok);
    ComputeDifferences(r);
    EXPECT_EQ(r.ReadingCount, 3);
    EXPECT_EQ(times(r), (std::vector<float>{0, 60, 90}));
    EXPECT_EQ(r.Level[2][0], 3);
    // The slot freed at the end is zeroed, and the window keeps its range of 14.
    EXPECT_EQ(r.ElapsedTime[4], 0);
    EXPECT_EQ(w.range, 14);
}

TEST(ReadingTable, DeletingTheOnlyReadingLeavesOneEmptyReading)
{
    TestRecord r = withTimes({0});
    ReadingWindow w;
    ASSERT_TRUE(DeleteReading(r, w, 1).ok);
    ComputeDifferences(r);
    EXPECT_EQ(r.ReadingCount, 1);
    EXPECT_EQ(r.Level[1][0], 0);
}

TEST(ReadingTable, DeleteShrinksALongRange)
{
    std::vector<float> t(20);
    for (int i = 0; i < 20; ++i)
        t[std::size_t(i)] = float(i * 10);
    TestRecord r = withTimes(t);
    ReadingWindow w;
    w.followCount(r.ReadingCount);
    ASSERT_EQ(w.range, 20);
    w.top = 6;
    // Deleting the last of 20 readings shrinks the range to 19 and moves the top up by one.
    ASSERT_TRUE(DeleteReading(r, w, 20).ok);
    EXPECT_EQ(w.range, 19);
    EXPECT_EQ(w.top, 5);
}

TEST(ReadingTable, InsertIntoAFullTableIsRefused)
{
    TestRecord r = withTimes({0, 10, 20, 30, 40}, 5);
    ComputeDifferences(r);
    ASSERT_EQ(r.ReadingCount, 5);
    // The table already holds its limit of 5, so the insert is refused with a message and no time
    // moves.
    const TableEditResult result = InsertReading(r, 2);
    EXPECT_FALSE(result.ok);
    EXPECT_FALSE(result.error.isEmpty());
    EXPECT_EQ(times(r), (std::vector<float>{0, 10, 20, 30, 40}));

    // One row short of full: the insert fits.
    TestRecord room = withTimes({0, 10, 20, 30}, 5);
    ASSERT_TRUE(InsertReading(room, 1).ok);
    EXPECT_EQ(room.ReadingCount, 5);
    EXPECT_EQ(room.ElapsedTime[5], 30);
}

TEST(ReadingWindow, ScrollStaysWithinRangeAndTable)
{
    ReadingWindow w;
    EXPECT_FALSE(w.scrollDown(500));
    EXPECT_FALSE(w.scrollEnabled());
    EXPECT_EQ(w.scrollMaximum(500), 14);

    // Enter in the last row opens reading 16.
    ASSERT_TRUE(w.openNextRow(500));
    EXPECT_EQ(w.top, 1);
    EXPECT_EQ(w.range, 15);
    EXPECT_EQ(w.reading(14), 16);
    EXPECT_TRUE(w.scrollEnabled());
    EXPECT_EQ(w.scrollValue(), 15);
    EXPECT_TRUE(w.scrollUp());
    EXPECT_FALSE(w.scrollUp());
    EXPECT_TRUE(w.scrollDown(500));
    EXPECT_FALSE(w.scrollDown(500));

    // A full table: the last row never shows a reading past the end.
    ReadingWindow full;
    full.followCount(500);
    full.setScrollValue(full.scrollMaximum(500), 500);
    EXPECT_EQ(full.reading(14), 500);
    EXPECT_FALSE(full.scrollDown(500));
    EXPECT_FALSE(full.openNextRow(500));
}

TEST(ReadingTable, RowTexts)
{
    TestRecord r = withTimes({0, 30.5f, 20});
    EXPECT_EQ(ReadingTimeText(r, 1), QStringLiteral("0.00"));
    EXPECT_EQ(ReadingTimeText(r, 2), QStringLiteral("30.50"));
    EXPECT_EQ(ReadingLevelText(r, 2), QStringLiteral("2.000"));
    // Beyond the readings: empty.
    EXPECT_EQ(ReadingTimeText(r, 4), QString());
    EXPECT_EQ(ReadingLevelText(r, 4), QString());
    // A time below the one before is stored but shown empty when left.
    EXPECT_EQ(ReadingTimeTextOnLeave(r, 3), QString());
    EXPECT_EQ(ReadingTimeTextOnLeave(r, 2), QStringLiteral("30.50"));

    // A store returns true only when the value changes: 30.5 equals the stored 30.5 and 1.250
    // equals 1.25. Reading 501 lies past the limit of 500 and is not stored.
    EXPECT_FALSE(StoreReadingTime(r, 2, QStringLiteral("30.5")));
    EXPECT_TRUE(StoreReadingTime(r, 2, QStringLiteral("31")));
    // A level is read from its leading number, so the trailing unit letter is ignored.
    EXPECT_TRUE(StoreReadingLevel(r, 2, QStringLiteral("1.25m")));
    EXPECT_FLOAT_EQ(r.Level[2][0], 1.25f);
    EXPECT_FALSE(StoreReadingLevel(r, 2, QStringLiteral("1.250")));
    EXPECT_FALSE(StoreReadingTime(r, 501, QStringLiteral("1")));
}
