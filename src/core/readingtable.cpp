/*
 * Edits a record's reading table, whose readings are numbered 1 to maxData, and keeps a
 * ReadingWindow's scroll state in step. The window holds top, the offset of the first shown row,
 * and range, which starts at 14 and grows as readings are opened. The scroll value is top plus 14.
 * Insert and delete shift the time and level arrays and keep the window in bounds. The text
 * functions decide which cells show blank, and the store functions write typed numbers back.
 */
#include "readingtable.h"

#include "numberformat.h"
#include "testrecord.h"

#include <algorithm>

namespace aquivo {

namespace {

// These functions never touch index 0 through a reading number.
bool inTable(const TestRecord &rec, int reading)
{
    return reading >= 1 && reading <= rec.maxData();
}

// True when the typed number differs from the stored one, which it then
// replaces. A number a float cannot hold is refused: the reading keeps its
// value.
bool storeTyped(float &stored, const QString &text)
{
    // A value equal to the stored one reports no change, so retyping the same number does not mark
    // the record changed.
    const std::optional<float> value = ReadFloat(text);
    if (!value || stored == *value)
        return false;
    stored = *value;
    return true;
}

} // namespace

void ReadingWindow::reset()
{
    top = 0;
    current = 0;
    range = 14;
}

void ReadingWindow::followCount(int readingCount)
{
    // range only grows here; DeleteReading is what shrinks it.
    if (readingCount > Rows)
        range = readingCount;
}

int ReadingWindow::maxTop(int maxData) const
{
    // With range 20 this is at most 6, and it never goes below 0.
    return std::max(0, std::min(range - 14, maxData - Rows));
}

bool ReadingWindow::scrollDown(int maxData)
{
    if (top + 14 >= range || top + 1 > maxTop(maxData))
        return false;
    ++top;
    return true;
}

bool ReadingWindow::scrollUp()
{
    if (top <= 0)
        return false;
    --top;
    return true;
}

bool ReadingWindow::openNextRow(int maxData)
{
    if (top + Rows >= maxData)
        return false;
    ++top;
    // Moving top to 11 makes range at least 25, so the newly opened row stays within scroll reach.
    range = std::max(range, top + 14);
    return true;
}

int ReadingWindow::scrollMaximum(int maxData) const
{
    // The maximum is top's limit plus 14, matching setScrollValue, which subtracts 14: a value of
    // 14 means top 0.
    return std::max(14, std::min(range, maxTop(maxData) + 14));
}

void ReadingWindow::setScrollValue(int value, int maxData)
{
    top = std::clamp(value - 14, 0, maxTop(maxData));
}

TableEditResult InsertReading(TestRecord &rec, int r)
{
    TableEditResult result;
    const int maxData = rec.maxData();
    if (!inTable(rec, r))
        return result;
    // Insertion is refused when the count is full or the last slot still holds data, since the
    // shift would drop that slot.
    if (rec.ReadingCount >= maxData || rec.ElapsedTime[maxData] != 0 || rec.Level[maxData][0] != 0) {
        result.error = QStringLiteral("水位データが最大数（%1）に達しているため、行を挿入できません。").arg(maxData);
        return result;
    }
    // The shift runs from the end so each slot is copied before it is overwritten. The new reading
    // keeps a copy of the time that moved down, and only its first level is cleared.
    for (int i = maxData - 1; i >= r; --i) {
        rec.ElapsedTime[i + 1] = rec.ElapsedTime[i];
        rec.Level[i + 1] = rec.Level[i];
    }
    rec.Level[r][0] = 0;
    rec.ReadingCount = std::int16_t(rec.ReadingCount + 1);
    result.ok = true;
    return result;
}

TableEditResult DeleteReading(TestRecord &rec, ReadingWindow &window, int r)
{
    TableEditResult result;
    const int maxData = rec.maxData();
    if (!inTable(rec, r))
        return result;
    // The shift runs forward and the last slot is then cleared. range shrinks by one but never
    // below 14, and top is clamped to the new limit.
    for (int i = r; i < maxData; ++i) {
        rec.ElapsedTime[i] = rec.ElapsedTime[i + 1];
        rec.Level[i] = rec.Level[i + 1];
    }
    rec.ElapsedTime[maxData] = 0;
    rec.Level[maxData] = {0.0f, 0.0f};
    rec.ReadingCount = std::int16_t(std::max(0, rec.ReadingCount - 1));
    if (window.range > 14)
        --window.range;
    window.top = std::min(window.top, window.maxTop(maxData));
    result.ok = true;
    return result;
}

bool HasReadings(const TestRecord &rec)
{
    // Any nonzero time or first level counts, including slots past ReadingCount.
    for (int r = 1; r <= rec.maxData(); ++r) {
        if (rec.ElapsedTime[std::size_t(r)] != 0 || rec.Level[std::size_t(r)][0] != 0)
            return true;
    }
    return false;
}

bool ReadingLiesAfterEnd(const TestRecord &rec, int reading)
{
    // With ReadingCount 10, reading 12 with a nonzero time counts, while reading 11 never does.
    return inTable(rec, reading) && reading > rec.ReadingCount + 1 && rec.ElapsedTime[reading] != 0;
}

int ReadingsAfterEnd(const TestRecord &rec)
{
    int count = 0;
    for (int r = std::max(1, rec.ReadingCount + 2); r <= rec.maxData(); ++r)
        count += rec.ElapsedTime[r] != 0;
    return count;
}

QString ReadingTimeText(const TestRecord &rec, int reading)
{
    if (!inTable(rec, reading))
        return QString();
    const float t = rec.ElapsedTime[reading];
    // A zero time shows blank, except at reading 1, where 0.00 is shown.
    if (t == 0 && reading != 1)
        return QString();
    return FormatValue(t, u"0.00");
}

QString ReadingLevelText(const TestRecord &rec, int reading)
{
    // A level shows up to ReadingCount, and beyond it only on a row that ReadingLiesAfterEnd
    // accepts.
    if (!inTable(rec, reading) || (reading > rec.ReadingCount && !ReadingLiesAfterEnd(rec, reading)))
        return QString();
    return FormatValue(rec.Level[reading][0], u"0.000");
}

QString ReadingTimeTextOnLeave(const TestRecord &rec, int reading)
{
    if (!inTable(rec, reading))
        return QString();
    const float t = rec.ElapsedTime[reading];
    // On leaving the cell, a time below the previous reading's shows blank: 3.0 after 4.0 clears
    // the cell's text.
    if (reading > 1 && t < rec.ElapsedTime[reading - 1])
        return QString();
    return ReadingTimeText(rec, reading);
}

QString ReadingLevelTextOnLeave(const TestRecord &rec, int reading, const QString &typed)
{
    // A typed level that a float cannot hold shows the stored value again. Otherwise FormatText
    // reformats the number and leaves other text unchanged.
    if (inTable(rec, reading) && !ReadFloat(typed))
        return FormatValue(rec.Level[reading][0], u"0.000");
    return FormatText(typed, u"0.000");
}

bool StoreReadingTime(TestRecord &rec, int reading, const QString &text)
{
    // The && skips storing for a reading outside the table, so no out-of-range slot is indexed.
    return inTable(rec, reading) && storeTyped(rec.ElapsedTime[reading], text);
}

bool StoreReadingLevel(TestRecord &rec, int reading, const QString &text)
{
    return inTable(rec, reading) && storeTyped(rec.Level[reading][0], text);
}

} // namespace aquivo
