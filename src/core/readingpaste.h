#pragma once

#include <QString>

#include <array>
#include <vector>

namespace aquivo {

struct TestRecord;

// The reading table and a spreadsheet: blocks of times and levels pasted in
// and copied out.

enum class ReadingColumn { Time, Level };

// A block read from the clipboard's text.
struct PasteBlock
{
    enum class Kind {
        Single,  // one value: the box pastes it as ordinary text
        Block,   // one or two columns of numbers
        Refused, // error says which row and column
    };
    Kind kind = Kind::Single;
    QString error;
    int columns = 0;                      // 1 or 2
    std::vector<std::array<float, 2>> rows; // one column uses [0] only
};

// Reads a copied block. With a tab anywhere, tabs delimit and a comma in a
// cell is refused; otherwise commas, or else runs of blanks, delimit.
// Full-width digits, signs, periods, commas and spaces count as their
// narrow forms. Every cell must be a number a float holds.
PasteBlock ReadPasteBlock(const QString &text);

struct PasteResult
{
    bool ok = false;
    QString error;        // Japanese, naming the block's row
    int firstReading = 0; // the readings written
    int lastReading = 0;
    bool changed = false; // some stored value differs now
};

// Writes a block from reading r down: two columns are time and level, one
// column goes into the given column. All or nothing: a block that runs past
// the table's last reading changes no reading.
PasteResult PasteReadings(TestRecord &record, int reading, ReadingColumn column, const PasteBlock &block);

// Rows chosen on the No. column: an anchor and the reading the selection
// was extended to, in either order. Reading numbers, so it survives a
// scroll.
struct ReadingSelection
{
    int anchor = 0; // 0: nothing selected
    int end = 0;

    bool isEmpty() const { return anchor == 0; }
    int first() const { return anchor < end ? anchor : end; }
    int last() const { return anchor < end ? end : anchor; }
    bool contains(int reading) const { return !isEmpty() && reading >= first() && reading <= last(); }
    void select(int reading) { anchor = end = reading; }
    // Extends from the anchor, starting at from when nothing is selected.
    void extend(int from, int to);
    void clear() { anchor = end = 0; }
};

// The selected readings as a spreadsheet takes them: "time<TAB>level" lines,
// the numbers as the table shows them. Rows past the readings are left out;
// empty when none is left.
QString ReadingsCopyText(const TestRecord &record, const ReadingSelection &selection);

} // namespace aquivo
