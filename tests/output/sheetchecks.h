#pragma once

#include "recordingtarget.h"

#include "output/sheet/sheetlayout.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace aquivo::test {

// What a reader of a sheet has: words (texts split at blanks) and their
// glyphs where they stand, in sheet millimetres, whether read from the
// recorder or from a PDF.
struct PrintedText
{
    double left, top, right, bottom;
    QString text;
};

struct Glyph
{
    double left, top, right, bottom;
    char32_t c;
    int word; // index of its word; -1 for a blank
};

struct PrintedPage
{
    std::vector<PrintedText> words;
    std::vector<Glyph> glyphs;

    // Adds a glyph, starting a new word when asked or after a blank.
    void add(const Glyph &glyph, bool newWord);
};

// The recorder's texts, each glyph half or one em wide.
PrintedPage RecordedPage(const RecordingTarget &target);

// The fitted range's calculation as a client reads it off the sheet.
struct ReadCalculation
{
    QString t1, t2, s1, s2;     // as printed, from every place they stand
    QString mantissa, exponent; // the printed gradient
};

// Reads the calculation of m = log(s1/s2) / (t2 - t1) off a page of the
// style: the operands from the construction labels or coordinate pairs,
// the worked calculation (basic) and the results block (JGS2003), the
// gradient from the conditions block or the results block. Each
// disagreement between two places that print the same value, and each
// value not found, is added to problems.
ReadCalculation ReadPrintedCalculation(const PrintedPage &page, const SheetLayout &layout, QStringList &problems);

// The gradient the printed operands give, printed as a sheet prints one
// ("1.23" and "-3"), worked out in double precision as a client would.
std::pair<QString, QString> GradientFromOperands(const ReadCalculation &read);

// Glyphs that print over each other by more than tolerance (mm) both ways,
// marks of readings and arrows of the test hole left aside: each pair
// named once.
QStringList Overprinted(const PrintedPage &page, double tolerance = 0.05);

} // namespace aquivo::test
