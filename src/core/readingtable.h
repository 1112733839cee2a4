#pragma once

#include <QString>

namespace aquivo {

struct TestRecord;

// The 15 visible rows over the reading table: the top offset, the row that
// last had the focus and the scroll range.
struct ReadingWindow
{
    static constexpr int Rows = 15;

    int top = 0;     // readings before the first visible row
    int current = 0; // visible row 0..14
    int range = 14;  // scroll range R

    int reading(int row) const { return top + row + 1; }
    int currentReading() const { return reading(current); }

    void reset();
    // After ComputeDifferences: the range follows a count above 15.
    void followCount(int readingCount);

    // The largest offset: bounded by the range and by the table, so the
    // last visible row never goes past reading maxData.
    int maxTop(int maxData) const;
    // Arrow down in the last row: one row when the range allows.
    bool scrollDown(int maxData);
    // Arrow up in the first row.
    bool scrollUp();
    // Enter in the last level box opens the next reading; false at the end
    // of the table.
    bool openNextRow(int maxData);

    // The scroll bar: minimum 14, maximum the range, value top + 14.
    int scrollMinimum() const { return 14; }
    int scrollMaximum(int maxData) const;
    int scrollValue() const { return top + 14; }
    bool scrollEnabled() const { return range >= 15; }
    void setScrollValue(int value, int maxData);
};

struct TableEditResult
{
    bool ok = false;
    QString error; // Japanese reason when refused
};

// Opens an empty reading at r: readings r.. move one row down, the new
// reading r keeps the time of the one that moved and has level 0. Refused
// when a reading would drop off the end of the table.
TableEditResult InsertReading(TestRecord &record, int r);
// Removes reading r: the readings after it move one row up. The range
// shrinks by one while above 14.
TableEditResult DeleteReading(TestRecord &record, ReadingWindow &window, int r);

// True when any row of the table holds a time or a level: replacing the
// readings would lose something typed.
bool HasReadings(const TestRecord &record);

// After ComputeDifferences: a reading past the first time of 0 after row 1
// that still holds a time. The file ends the readings at that 0, so such
// readings are not saved; the table shows them apart.
bool ReadingLiesAfterEnd(const TestRecord &record, int reading);
int ReadingsAfterEnd(const TestRecord &record);

// Texts of a reading row as the refresh shows them: a time of 0 is empty
// except for reading 1; the level is empty beyond the reading count, except
// for a reading that lies after the end.
QString ReadingTimeText(const TestRecord &record, int reading);
QString ReadingLevelText(const TestRecord &record, int reading);
// The time as shown after the box is left: empty when lower than the time
// of the reading before.
QString ReadingTimeTextOnLeave(const TestRecord &record, int reading);
// The level as shown after the box is left: the typed text reformatted, or
// the stored level when the typed number was refused.
QString ReadingLevelTextOnLeave(const TestRecord &record, int reading, const QString &typed);

// Store a typed time or level into reading r. True when the stored value
// changed (the change flag is then set by the caller). A number that is not
// finite as a float is refused and stores nothing.
bool StoreReadingTime(TestRecord &record, int reading, const QString &text);
bool StoreReadingLevel(TestRecord &record, int reading, const QString &text);

} // namespace aquivo
