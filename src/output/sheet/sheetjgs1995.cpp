/*
 * Draws one page of the JGS1995-style data sheet. DrawSheetJgs1995 sets the page origin, then
 * rules the frame, prints the header cells, and calls the shared blocks for conditions, readings,
 * graphs, rounding note, formula and remarks. Each helper reads only the SheetContext and sets its
 * own pen or font before drawing.
 */
#include "olderstyles.h"

#include "sheetgraphs.h"

namespace aquivo {

namespace {

void jgs1995Frame(const SheetContext &c)
{
    DrawTarget &t = c.target;
    const double x0 = c.X(0), x4 = c.X(4), x7 = c.X(7), x10 = c.X(10);
    const double p = c.layout.rowPitch;

    // Thick rules at rows 0, 1, 3, 10 and 11 span the full width from X0 to X10.
    c.pen(c.page.thickFrame);
    for (int i : {0, 1, 3, 10, 11})
        t.line(x0, c.Y(i), x10, c.Y(i));

    c.pen(c.page.thinFrame);
    t.line(x0, c.Y(4), x10, c.Y(4));
    t.line(x0, c.Y(5), x4, c.Y(5));
    for (int i : {2, 8})
        t.line(c.X(i), c.Y(0), c.X(i), c.Y(1));
    for (int i : {1, 3, 4})
        t.line(c.X(i), c.Y(4), c.X(i), c.Y(10));
    for (int i : {2, 4, 6, 7, 9})
        t.line(c.X(i), c.Y(3), c.X(i), c.Y(4));

    c.pen(1, StyleDotted);
    // The dotted row-2 rule stops at x7 - 13 and resumes at x7 + 10, leaving room for the caption
    // the header right-aligns at x7 + 10.
    t.line(c.X(1), c.Y(2), x7 - 13, c.Y(2));
    t.line(x7 + 10, c.Y(2), x10, c.Y(2));
    // Three dotted rules split the band between Y3 and Y4. Reading rows are ruled below Y5, left
    // of X4 only, rowsPerPage - 1 of them.
    for (int k = 1; k <= 3; ++k)
        t.line(x0, c.Y(3) + k * p, x10, c.Y(3) + k * p);
    for (int k = 1; k < c.layout.rowsPerPage; ++k)
        t.line(x0, c.Y(5) + k * p, x4, c.Y(5) + k * p);
    // Solid style is restored so later drawers do not inherit the dotted pen.
    c.target.setDrawStyle(StyleSolid);
}

void jgs1995Header(const SheetContext &c)
{
    const double x7 = c.X(7);
    c.font(fonts::mincho(), 10);
    c.printCentred(c.cell(1, 0), (c.X(0) + c.X(2)) / 2, c.Y(0) + 5);
    c.font(fonts::mincho(), 15);
    c.printCentred(c.cell(2, 0), (c.X(2) + c.X(8)) / 2, c.Y(0) + 5);
    c.font(fonts::mincho(), 10);
    c.printLeftCentredV(c.cell(1, 1), c.X(0) + 1, c.Y(1) + 5);
    c.printRightCentredV(c.cell(3, 1), x7 + 10, c.Y(1) + 5);
    c.printLeftCentredV(c.cell(1, 2), c.X(0) + 1, c.Y(2) + 5);
    c.printRightCentredV(c.cell(3, 2), x7 + 10, c.Y(2) + 5);
    c.font(fonts::pGothic(), 10);
    c.printCentred(c.page.pageLabel, (c.X(8) + c.X(10)) / 2, c.Y(0) + 5);

    // Typed texts shrink to their cell, and one still too wide at 5 pt is
    // cut at its edge: nothing runs over a label or off the sheet.
    const double valueLeft = x7 + 10;
    // Values beside the captions get the span from x7 + 10 to X10, less 2 mm.
    const double valueWidth = c.X(10) - valueLeft - 2;
    // Sizes run from 12 down to 5 in whole points, within the gap before the dotted rule's break.
    const QString survey = c.fitOrCut(fonts::pGothic(), c.cell(2, 1), 12, 5, 1, x7 - 13 - c.X(1));
    c.printCentred(survey, (c.X(1) + x7 - 13) / 2, c.Y(1) + 5);
    const QString date = c.fitOrCut(fonts::pGothic(), c.cell(4, 1), 12, 5, 1, valueWidth);
    c.printCentred(date, (valueLeft + c.X(10)) / 2, c.Y(1) + 5);
    const QString site = c.fitOrCut(fonts::pGothic(), c.cell(2, 2), 12, 5, 1, x7 - 13 - c.X(2));
    c.printCentred(site, (c.X(2) + x7 - 13) / 2, c.Y(2) + 5);
    const QString tester = c.fitOrCut(fonts::pGothic(), c.cell(4, 2), 12, 5, 1, valueWidth);
    c.printCentred(tester, (valueLeft + c.X(10)) / 2, c.Y(2) + 5);
}

} // namespace

void DrawSheetJgs1995(const SheetContext &c)
{
    // Runs first: every coordinate below is measured from the origin it sets.
    c.placeSheet();

    jgs1995Frame(c);
    jgs1995Header(c);
    DrawConditionsBlock(c);
    DrawReadingHeadings(c, 0, 1);
    DrawPageReadings(c, c.layout.rowsPerPage);

    c.font(fonts::mincho(), 9);
    c.printAt(QStringLiteral("特記事項"), c.X(0) + 1, c.Y(10) + 0.5);

    DrawSheetGraphs(c, Jgs1995GraphStyle());
    // Under the log s ~ t graph's time title, at the left of the graphs.
    PrintRoundingNote(c, PrintedOperands(c, Jgs1995GraphStyle()), c.X(4) + 1, c.Y(10) - 1, 50);
    DrawFormulaAndRemarks(c, {c.X(10), c.Y(10), c.X(6) + 5, c.Y(10)});
}

} // namespace aquivo
