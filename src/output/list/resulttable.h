#pragma once

#include <QString>

#include <array>
#include <vector>

namespace aquivo {

struct StrataTable;
struct TestRecord;

// The nine texts of one test in the result list: borehole number, section
// top with "～", section bottom, aquifer case, k mantissa with "×10" (or
// "E"), k exponent, first and last water level (GL m), strata class.
struct ResultRow
{
    enum Cell {
        Borehole = 0, Top, Bottom, Aquifer, KMantissa, KExponent, FirstLevel, LastLevel, Strata, CellCount
    };
    std::array<QString, CellCount> cells;
    const QString &operator[](int cell) const { return cells[std::size_t(cell)]; }
};

// Up to five groups of a hundred rows, in compilation order.
struct ResultTable
{
    QString title;
    std::vector<ResultRow> rows;
    int boreholeWidth = 0; // characters of the longest borehole number

    int rowCount() const { return int(rows.size()); }
    // Each cell is one line: a line break in a field prints as a blank.
    void append(ResultRow row);
};

// The text preceded by blanks up to n characters (none when it is longer).
QString RightAligned(const QString &text, int n);

// The site number up to its first blank, and of that the part before its
// first ideographic space: "BH-1　GL+12.5" lists as "BH-1".
QString BoreholeNumber(const QString &siteNo);

// The row of an analysed test. withResult: the fit gave k (not marked as
// analysis impossible, not ended early). eNotation writes k as 1.23E-5.
ResultRow MakeResultRow(const TestRecord &record, bool withResult, bool eNotation, const QString &strataClass);

// The stratum in which each end of the section lies. Each named entry's
// depth is taken as a positive lower boundary D in table order: the top
// lies in the first stratum with top < D, the bottom in the first with
// bottom <= D, so an end on a boundary belongs to the stratum it borders
// on the section's side; below every boundary, the last named stratum.
// "top～bottom" when they differ; empty without named entries.
QString StrataClassOf(const StrataTable &table, float top, float bottom);

} // namespace aquivo
