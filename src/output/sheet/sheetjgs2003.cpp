/*
 * Draws one page of the JGS2003-style test sheet. DrawSheetJgs2003 is the entry point: it places
 * the sheet, then calls the helpers in a fixed order. Those helpers rule the frame, fill the
 * header, the reading-table headings and rows, the fitted-line results and the gradient formula.
 * Each helper reads grid positions through c.X and c.Y and texts through c.cell, all taken from
 * the SheetLayout in the SheetContext, so nothing here computes the grid itself. The graphs are
 * drawn before the printed results, which use the same graph style to decide what to print.
 */
#include "jgs2003.h"

#include "fitnumber.h"

#include "core/numberformat.h"

#include <cmath>

namespace aquivo {

namespace {

// Rules the frame in three weights: thick horizontal bands across the full width, thin column
// dividers inside the bands, and one-unit lines for the rows of the header table, the reading
// table and the results block.
void jgs2003Frame(const SheetContext &c)
{
    DrawTarget &t = c.target;
    const double x0 = c.X(0), x10 = c.X(10);
    const double p = c.layout.rowPitch;
    const double q = c.layout.secondRowPitch;
    const double y10 = c.Y(10);
    // The top of the reading-table heading block, one 4.5 row below Y(4); readingHeadings measures
    // its three heading lines from the same point.
    const double band = c.Y(4) + 4.5;

    c.pen(c.page.thickFrame);
    for (double y : {double(c.Y(0)), double(c.Y(1)), double(c.Y(3)), double(c.Y(4)), band, y10, double(c.Y(11)),
                     double(c.Y(12))})
        t.line(x0, y, x10, y);

    c.pen(c.page.thinFrame);
    t.line(x0, c.Y(5), c.X(4), c.Y(5));
    for (int i : {2, 8})
        t.line(c.X(i), c.Y(0), c.X(i), c.Y(1));
    for (int i : {1, 3, 4})
        t.line(c.X(i), band, c.X(i), y10);
    for (int i : {1, 6, 7, 9})
        t.line(c.X(i), c.Y(3), c.X(i), c.Y(4));

    c.pen(1, StyleDotted);
    // The dotted rule under the first header row stops between X(7)+8 and X(7)+30, where
    // jgs2003Header prints the right-aligned label that ends at X(7)+30.
    t.line(c.X(1), c.Y(2), c.X(7) + 8, c.Y(2));
    t.line(c.X(7) + 30, c.Y(2), x10, c.Y(2));

    c.pen(1);
    // Y(4) lies 31.5 below Y(3), seven rows of secondRowPitch 4.5, so k = 1..6 rules the six lines
    // that separate the seven text rows 3..9.
    for (int k = 1; k <= 6; ++k)
        t.line(c.X(1), c.Y(3) + k * q, x10, c.Y(3) + k * q);
    // Y(10) is Y(5) plus rowsPerPage pitches, so k = 1..rowsPerPage-1 rules exactly the inner
    // lines, and every page shows rowsPerPage rows even when fewer readings remain.
    for (int k = 1; k < c.layout.rowsPerPage; ++k)
        t.line(x0, c.Y(5) + k * p, c.X(4), c.Y(5) + k * p);
    // The results block below Y(10): rows at p and 2p cross the full width, and rows 3p..5p end at
    // X(4). jgsResults prints t1, t2, s1 and s2 in the centres of rows 1 to 4.
    t.line(x0, y10 + p, x10, y10 + p);
    t.line(x0, y10 + 2 * p, x10, y10 + 2 * p);
    for (int k = 3; k <= 5; ++k)
        t.line(x0, y10 + k * p, c.X(4), y10 + k * p);
    t.line(c.X(3), y10 + p, c.X(3), y10 + 5 * p);
    for (int i : {4, 12})
        t.line(c.X(i), y10 + p, c.X(i), c.Y(11));
    for (int i : {11, 13})
        t.line(c.X(i), y10 + p, c.X(i), y10 + 2 * p);
}

// Prints the standard name, the sheet title, the four header labels, the page label and the four
// typed values.
void jgs2003Header(const SheetContext &c)
{
    const double x7 = c.X(7);
    c.font(fonts::mincho(), 10);
    c.printCentred(c.cell(1, 0), (c.X(0) + c.X(2)) / 2, c.Y(0) + 5);
    c.font(fonts::mincho(), 13);
    c.printCentred(c.cell(2, 0), (c.X(2) + c.X(8)) / 2, c.Y(0) + 5);
    c.font(fonts::mincho(), 10);
    c.printLeftCentredV(c.cell(1, 1), c.X(0) + 1, c.Y(1) + 5);
    c.printRightCentredV(c.cell(3, 1), x7 + 30, c.Y(1) + 5);
    c.printLeftCentredV(c.cell(1, 2), c.X(0) + 1, c.Y(2) + 5);
    c.printRightCentredV(c.cell(3, 2), x7 + 30, c.Y(2) + 5);
    c.font(fonts::pGothic(), 10);
    c.printCentred(c.page.pageLabel, (c.X(8) + c.X(10)) / 2, c.Y(0) + 5);

    // Typed texts shrink to their cell, and one still too wide at 5 pt is
    // cut at its edge: nothing runs over a label or off the sheet.
    const double valueLeft = x7 + 30;
    const double valueWidth = c.X(10) - valueLeft - 2;
    // The survey and site values are centred between their label's column and X(7)+8, where the
    // dotted rule breaks. The date and tester values are centred between X(7)+30 and 2 mm short of
    // X(10).
    const QString survey = c.fitOrCut(fonts::pGothic(), c.cell(2, 1), 12, 5, 1, x7 + 8 - c.X(1));
    c.printCentred(survey, (c.X(1) + x7 + 8) / 2, c.Y(1) + 5);
    const QString date = c.fitOrCut(fonts::pGothic(), c.cell(4, 1), 12, 5, 1, valueWidth);
    c.printCentred(date, (valueLeft + c.X(10)) / 2, c.Y(1) + 5);
    const QString site = c.fitOrCut(fonts::pGothic(), c.cell(2, 2), 12, 5, 1, x7 + 8 - c.X(2));
    c.printCentred(site, (c.X(2) + x7 + 8) / 2, c.Y(2) + 5);
    const QString tester = c.fitOrCut(fonts::pGothic(), c.cell(4, 2), 12, 5, 1, valueWidth);
    c.printCentred(tester, (valueLeft + c.X(10)) / 2, c.Y(2) + 5);
}

// Prints up to three heading lines over each reading column from texts rows 10 to 12. With h =
// Y(5) - (Y(4)+4.5) = 14 in the JGS2003 grid, lines sit at 3.5, 7 and 10.5 below the block's top.
void readingHeadings(const SheetContext &c)
{
    const double top = c.Y(4) + 4.5;
    const double h = c.Y(5) - top;
    struct Column
    {
        int cell;
        double left, right;
        double margin1, margin2; // line 1 and line 2 fit within width - margin
    };
    const Column columns[] = {
        {1, c.X(0), c.X(1), 3, -1},
        {2, c.X(1), c.X(3), 1, 3},
        {3, c.X(3), c.X(4), 3, -1},
    };
    for (const Column &col : columns) {
        const QString &l1 = c.cell(col.cell, 10);
        const QString &l2 = c.cell(col.cell, 11);
        const QString &l3 = c.cell(col.cell, 12);
        const double mid = (col.left + col.right) / 2;
        const double width = col.right - col.left;
        double size = c.autoFit(fonts::mincho(), l1, 9, 3, 1, width - col.margin1);
        // A heading without a second line has its first line lowered from h/4 to h/3, nearer the
        // block's middle.
        c.printCentred(l1, mid, top + (l2.isEmpty() ? h / 3 : h / 4));
        if (col.margin2 >= 0)
            size = c.autoFit(fonts::mincho(), l2, 9, 3, 1, width - col.margin2);
        c.font(fonts::mincho(), size);
        c.printCentred(l2, mid, top + h / 2);
        c.printCentred(l3, mid, top + 3 * h / 4);
    }
}

// Prints the three values of each reading on the current page, one row per reading, from first to
// last inclusive.
void readingRows(const SheetContext &c)
{
    const TestRecord &r = c.record;
    const int n = c.readingCount();
    // With no readings the table stays ruled but empty.
    if (!c.hasReadings())
        return;
    // Reading numbers are 1-based, so the first page starts at reading 1.
    const int first = c.layout.firstReading(c.page.currentPage);
    // The split was made at the load; readings removed since are not read.
    const int last = std::min(c.layout.lastReading(c.page.currentPage), n);
    const double p = c.layout.rowPitch;
    // Each value right-aligned 4 mm inside its column; a long one (a time
    // of 10000 s and more) shrinks rather than cross the column's left edge,
    // and is never cut.
    auto value = [&](const QString &text, int left, int right, double y) {
        // The text's right edge sits 4 mm left of the column's right rule, and the text may shrink
        // from 10 pt down to 5 pt to fit the width back to 1 mm inside the left rule.
        PrintNumberRight(c, text, c.X(right) - 4, y, 10, 5, 0.5, c.X(right) - 4 - c.X(left) - 1);
    };
    for (int i = first; i <= last; ++i) {
        // Row centres: the first reading on a page sits at Y(5) + 0.5p, the next at Y(5) + 1.5p,
        // and so on.
        const double y = c.Y(5) + (i - first + 0.5) * p;
        value(FormatValue(r.ElapsedTime[i], u"0.00"), 0, 1, y);
        // The printed level is RefPointDepth plus Level[i][0], summed as float, with three
        // decimals.
        value(FormatValue(float(r.RefPointDepth + r.Level[i][0]), u"0.000"), 1, 3, y);
        value(FormatValue(r.Level[i][1], u"0.000"), 3, 4, y);
    }
}

// Printed whenever a line was fitted, also when the graph cannot show it,
// as the graph's labels print them.
void jgs2003Results(const SheetContext &c)
{
    // An empty t1 means no fitted line to report, so neither the four values nor the rounding note
    // is printed.
    const GradientOperands o = PrintedOperands(c, Jgs2003GraphStyle());
    if (o.t1.isEmpty())
        return;
    const double p = c.layout.rowPitch;
    const double y10 = c.Y(10);
    // All four values right-align 4 mm inside X(4) and may shrink down to 5 pt to stay 1 mm clear
    // of X(3).
    const double right = c.X(4) - 4;
    const double width = right - c.X(3) - 1;
    PrintNumberRight(c, o.t1, right, y10 + 1.5 * p, 10, 5, 0.5, width);
    PrintNumberRight(c, o.t2, right, y10 + 2.5 * p, 10, 5, 0.5, width);
    PrintNumberRight(c, o.s1, right, y10 + 3.5 * p, 10, 5, 0.5, width);
    PrintNumberRight(c, o.s2, right, y10 + 4.5 * p, 10, 5, 0.5, width);
    // In the empty cell under the four values.
    PrintRoundingNote(c, o, c.X(0) + 1, c.Y(11) - 0.5, c.X(4) - c.X(0) - 2);
}

// Draws the fraction for the gradient a: the numerator sits 0.5 above a 20-wide bar, the
// denominator 0.5 below it, and the label ends 1 mm left of the bar. The fraction is centred 28 mm
// left of X(12) and 18 mm below Y(10).
void gradientFormula(const SheetContext &c)
{
    const double cx = c.X(12) - 28;
    const double yf = c.Y(10) + 18;
    c.font(fonts::mincho(), 9);
    c.printCentredHBottom(QStringLiteral("log(s1/s2)"), cx, yf - 0.5);
    c.printCentredH(QStringLiteral("t2－t1"), cx, yf + 0.5);
    c.printRightCentredV(QStringLiteral("ａ＝"), cx - 11, yf);
    c.pen(c.page.thinFrame);
    c.target.line(cx - 10, yf, cx + 10, yf);
}

} // namespace

// Draws a whole JGS2003 page. The frame and the table come before the texts that sit in them, and
// the graphs come before jgs2003Results, whose values follow the graph labels.
void DrawSheetJgs2003(const SheetContext &c)
{
    // This style stands 6 mm higher on the paper than the other two.
    c.placeSheet(6);

    jgs2003Frame(c);
    jgs2003Header(c);
    DrawJgs2003Table(c);
    readingHeadings(c);
    readingRows(c);

    // The remarks label sits at the top left of the cell that starts at Y(11).
    c.font(fonts::mincho(), 9);
    c.printAt(QStringLiteral("特記事項"), c.X(0) + 1, c.Y(11) + 0.5);

    DrawSheetGraphs(c, Jgs2003GraphStyle());
    jgs2003Results(c);
    gradientFormula(c);
    // The figure is placed 15 mm in from the sheet's left edge and 5 mm below Y(11), inside the
    // same remarks cell.
    DrawJgs2003Figure(c, c.X(0) + 15, c.Y(11) + 5);
}

} // namespace aquivo
