#pragma once

#include <QString>

#include <array>
#include <cstdint>

namespace aquivo {

struct TestRecord;

// Labels, units and formatted values of a sheet, by (column 1..10, row 0..16).
class SheetTextTable
{
public:
    static constexpr int Columns = 11;
    static constexpr int Rows = 17;

    const QString &at(int column, int row) const;
    // Each cell is one line: a line break in a field prints as a blank.
    void set(int column, int row, const QString &text);

private:
    std::array<std::array<QString, Rows>, Columns> m_cells;
};

// What the preview's load lays out once: the page grid of the style and
// method, the page split of the reading table and the sheet texts.
struct SheetLayout
{
    std::int16_t drawStyle = 2;  // the drawer: a style outside 0..2 falls back to basic
    std::int16_t method = 1;
    std::array<float, 14> X{};
    std::array<float, 13> Y{};
    float rowPitch = 4.7f;
    float secondRowPitch = 0;    // JGS2003 only
    std::int16_t rowsPerPage = 29;
    std::int16_t readingCount = 1;
    std::int16_t pageCount = 1;
    SheetTextTable texts;

    // Reading numbers on page p (1-based), as split at the load.
    int firstReading(int page) const;
    int lastReading(int page) const;
};

// Lays out the sheet of style (0 basic, 1 JGS1995, 2 JGS2003) for the
// record's method and readings.
SheetLayout LayoutSheet(const TestRecord &record, int style);

// "p/n", or empty for a single page.
QString PageLabel(int page, int pageCount);

} // namespace aquivo
