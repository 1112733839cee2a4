/*
 * Tests pasting and copying blocks of readings. ReadPasteBlock classifies clipboard text as a
 * single value left to the edit box, a block of one or two columns, or a refusal. PasteReadings
 * writes a block into a TestRecord from a chosen reading down, reporting the rows it touched and
 * whether any value changed. Every refusal names the row and column at fault and leaves the
 * readings as they were. ReadingsCopyText makes tab-separated text from a selection, and that text
 * pastes back as the same readings.
 */
#include "core/analysis.h"
#include "core/readingpaste.h"
#include "core/testrecord.h"

#include <gtest/gtest.h>

#include <vector>

using namespace aquivo;

namespace {

// Readings 1..n at 10 s steps with levels 5.0, 5.1, ...
TestRecord withReadings(int n, int maxData = DefaultMaxData)
{
    TestRecord r;
    // The limit passed here is the reading count a paste may not exceed.
    ResetToNewTest(r, maxData, QDate(2026, 1, 5));
    for (int i = 1; i <= n; ++i) {
        r.ElapsedTime[std::size_t(i)] = float((i - 1) * 10);
        r.Level[std::size_t(i)][0] = 5.0f + 0.1f * float(i - 1);
    }
    ComputeDifferences(r);
    return r;
}

// A snapshot of both columns, compared whole to show that a refused paste changed nothing.
struct Table
{
    std::vector<float> times;
    std::vector<std::array<float, 2>> levels;
    bool operator==(const Table &) const = default;
};

Table tableOf(const TestRecord &r)
{
    return {r.ElapsedTime, r.Level};
}

} // namespace

TEST(ReadingPaste, BlocksInEveryDelimiterLandFromTheFocusedReadingDown)
{
    struct Case
    {
        const char *name;
        QString text;
        ReadingColumn column;
        std::vector<float> times; // expected from reading 3 down; empty: untouched
        std::vector<float> levels;
    };
    // A two-column block fills time and level whatever column has focus, while a single column
    // goes only into the focused column.
    const std::vector<Case> cases{
        {"tabs, CR LF and a last line end", QStringLiteral("60\t4.5\r\n90\t4.25\r\n120\t4\r\n"), ReadingColumn::Time,
         {60, 90, 120}, {4.5f, 4.25f, 4.0f}},
        {"commas with blanks around", QStringLiteral("60, 4.5\n90 ,4.25\n120,4"), ReadingColumn::Level,
         {60, 90, 120}, {4.5f, 4.25f, 4.0f}},
        {"runs of blanks", QStringLiteral("  60    4.5\n90 4.25\n120   4"), ReadingColumn::Level,
         {60, 90, 120}, {4.5f, 4.25f, 4.0f}},
        {"full-width digits, minus, period, comma and space",
         QStringLiteral("６０，－４．５\n９０　，４．２５\n１２０，４"), ReadingColumn::Time,
         {60, 90, 120}, {-4.5f, 4.25f, 4.0f}},
        {"full-width space delimits", QStringLiteral("６０　４．５\n９０　　４．２５"), ReadingColumn::Time,
         {60, 90}, {4.5f, 4.25f}},
        {"one column into the time column", QStringLiteral("60\n90\n120\n"), ReadingColumn::Time, {60, 90, 120}, {}},
        {"one column into the level column", QStringLiteral("4.5\r4.25\r4\r"), ReadingColumn::Level,
         {}, {4.5f, 4.25f, 4.0f}},
        {"one row of two columns", QStringLiteral("60\t4.5"), ReadingColumn::Level, {60}, {4.5f}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TestRecord r = withReadings(6);
        const Table before = tableOf(r);
        const PasteBlock block = ReadPasteBlock(c.text);
        ASSERT_EQ(block.kind, PasteBlock::Kind::Block) << block.error.toStdString();
        const PasteResult result = PasteReadings(r, 3, c.column, block);
        ASSERT_TRUE(result.ok) << result.error.toStdString();
        EXPECT_TRUE(result.changed);
        // n counts the rows pasted. An expected vector is empty when a single-column paste leaves
        // that column as it was.
        const std::size_t n = std::max(c.times.size(), c.levels.size());
        EXPECT_EQ(result.firstReading, 3);
        EXPECT_EQ(result.lastReading, int(3 + n - 1));
        for (std::size_t i = 0; i < n; ++i) {
            const std::size_t reading = 3 + i;
            EXPECT_EQ(r.ElapsedTime[reading], c.times.empty() ? before.times[reading] : c.times[i]) << "reading " << reading;
            EXPECT_EQ(r.Level[reading][0], c.levels.empty() ? before.levels[reading][0] : c.levels[i]) << "reading " << reading;
        }
        // Nothing outside the pasted rows moves.
        EXPECT_EQ(r.ElapsedTime[2], before.times[2]);
        EXPECT_EQ(r.Level[3 + n], before.levels[3 + n]);
    }
}

TEST(ReadingPaste, ASingleValueIsLeftToTheBox)
{
    // Text holding at most one value, apart from blank lines and line ends, is Single. Even
    // unreadable text goes to the box rather than being pasted.
    for (const QString &text : {QStringLiteral("12.5"), QStringLiteral("12.5\r\n"), QStringLiteral("  abc  "),
                                QStringLiteral(""), QStringLiteral("\n\n"), QStringLiteral("１２．５")})
        EXPECT_EQ(ReadPasteBlock(text).kind, PasteBlock::Kind::Single) << text.toStdString();
}

TEST(ReadingPaste, ARefusedBlockNamesItsRowAndColumnAndChangesNoReading)
{
    struct Case
    {
        const char *name;
        QString text;
        int reading; // where it is pasted
        QString says;
    };
    // Rows and columns in the messages count from 1 within the block. With a limit of 10, four
    // rows pasted at reading 8 would end on reading 11.
    const std::vector<Case> cases{
        {"not a number midway", QStringLiteral("60\t4.5\n90\t4.25\n120\tabc\n150\t3.5"), 2,
         QStringLiteral("3行目2列目「abc」は数値ではありません")},
        {"a comma in a tab block", QStringLiteral("60\t4.5\n1,200\t4.25"), 2,
         QStringLiteral("2行目1列目「1,200」にカンマがあります")},
        {"an empty cell", QStringLiteral("60\t4.5\n90\t\n"), 2, QStringLiteral("2行目2列目が空欄です")},
        {"a number no float holds", QStringLiteral("60\n1e39"), 2, QStringLiteral("2行目1列目「1e39」は大きすぎて")},
        {"three columns", QStringLiteral("1 60 4.5\n2 90 4.25"), 2, QStringLiteral("1行目は3列あります")},
        {"a short row", QStringLiteral("60,4.5\n90\n120,4"), 2, QStringLiteral("2行目は1列で、1行目の2列と揃っていません")},
        {"past the last reading", QStringLiteral("60\t4.5\n90\t4.25\n120\t4\n150\t3.5"), 8,
         QStringLiteral("4行目は水位データの11行目になり、最大数（10）を越えます")},
        {"two signs", QStringLiteral("60\t4.5\n90\t+-1.5"), 2, QStringLiteral("2行目2列目「+-1.5」は数値ではありません")},
        {"two points", QStringLiteral("60\t4.5\n90\t1..2"), 2, QStringLiteral("2行目2列目「1..2」は数値ではありません")},
        {"full-width text is no number", QStringLiteral("６０\n９０ｍ"), 2, QStringLiteral("2行目1列目「９０ｍ」は数値ではありません")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TestRecord r = withReadings(6, 10);
        const Table before = tableOf(r);
        const PasteBlock block = ReadPasteBlock(c.text);
        QString error = block.error;
        // Some texts are refused while being read and carry the error in the block, and the rest
        // are refused by PasteReadings.
        if (block.kind == PasteBlock::Kind::Block) {
            const PasteResult result = PasteReadings(r, c.reading, ReadingColumn::Time, block);
            EXPECT_FALSE(result.ok);
            error = result.error;
        } else {
            EXPECT_EQ(block.kind, PasteBlock::Kind::Refused);
        }
        EXPECT_TRUE(error.contains(c.says)) << error.toStdString();
        EXPECT_TRUE(error.contains(QStringLiteral("水位データは変更していません"))) << error.toStdString();
        EXPECT_TRUE(tableOf(r) == before);
    }
}

TEST(ReadingPaste, ABlockEndingOnTheLastReadingFitsAndTheSameValuesChangeNothing)
{
    TestRecord r = withReadings(6, 10);
    const PasteBlock block = ReadPasteBlock(QStringLiteral("300\t3\n330\t2.5\n"));
    // Two rows pasted at reading 9 end exactly on reading 10, the limit, and are accepted.
    const PasteResult fits = PasteReadings(r, 9, ReadingColumn::Time, block);
    ASSERT_TRUE(fits.ok);
    EXPECT_EQ(fits.lastReading, 10);
    EXPECT_EQ(r.ElapsedTime[10], 330.0f);
    EXPECT_TRUE(fits.changed);
    // Pasting the same values again still succeeds but reports no change.
    const PasteResult again = PasteReadings(r, 9, ReadingColumn::Time, block);
    EXPECT_TRUE(again.ok);
    EXPECT_FALSE(again.changed);
}

TEST(ReadingPaste, CopyGivesTheSelectedReadingsAsTheTableShowsThem)
{
    TestRecord r = withReadings(5);
    r.Level[3][0] = 4.12345f;
    ReadingSelection selection;
    EXPECT_TRUE(ReadingsCopyText(r, selection).isEmpty());

    // Selected upward: the anchor below the end.
    selection.extend(4, 2);
    // Rows come out top to bottom whatever the selection direction, with times to two decimals and
    // levels to three, so 4.12345 shows as 4.123.
    EXPECT_EQ(ReadingsCopyText(r, selection), QStringLiteral("10.00\t5.100\n20.00\t4.123\n30.00\t5.300\n"));
    // Reading 1 shows its time of 0; rows past the readings are left out.
    selection.select(1);
    selection.extend(1, 9);
    const QString all = ReadingsCopyText(r, selection);
    // Only readings 1 to 5 exist, so the range up to 9 yields five lines.
    EXPECT_EQ(all.count(QLatin1Char('\n')), 5);
    EXPECT_TRUE(all.startsWith(QStringLiteral("0.00\t5.000\n")));
    selection.select(7);
    // A selection wholly past the readings copies nothing.
    EXPECT_TRUE(ReadingsCopyText(r, selection).isEmpty());

    // What is copied pastes back as the same readings.
    TestRecord other = withReadings(0);
    // A record with no readings takes the five rows from reading 1, and its copy must match the
    // text that filled it.
    ASSERT_TRUE(PasteReadings(other, 1, ReadingColumn::Time, ReadPasteBlock(all)).ok);
    ComputeDifferences(other);
    selection.select(1);
    selection.extend(1, 5);
    EXPECT_EQ(ReadingsCopyText(other, selection), all);
}
