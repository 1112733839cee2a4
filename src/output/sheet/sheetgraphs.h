#pragma once

#include "output/sheet/sheetcontext.h"

#include "core/printedgradient.h"

namespace aquivo {

// How the h ~ t and log s ~ t graphs of the three styles differ. The
// scale is kept in metres; the older sheets label it in centimetres, as
// their reading tables and axis titles are.
struct SheetGraphStyle
{
    int rightColumn;          // the boxes run from X5 to this column
    double titleOffset;       // vertical axis titles at X5 - titleOffset
    double timeTitleGap;      // "時間 t (s)" this far below a box
    int levelTitleColumn;     // cells (c, r) and (c + 1, r) hold title and unit
    int levelTitleRow;
    int logTitleRow;
    int sDecimals;            // s1, s2 beside the construction lines, at the least
    int labelExponent;        // labels show metres times 10^labelExponent
    bool levelGridEdgesOnly;  // h ~ t grid: a line every 5 mm, solid only at the edges
    bool gradientFormula;     // m = log(s1/s2) / (t2 - t1) inside the log s ~ t graph
    int titleLimitColumn;     // the vertical titles move left for wide labels up to this column
};
SheetGraphStyle Jgs2003GraphStyle();
SheetGraphStyle Jgs1995GraphStyle();
SheetGraphStyle BasicGraphStyle();

// The h ~ t and log s ~ t graphs with the fitted line, their captions and
// (JGS1995) the gradient formula; the grid keeps clear of those texts.
// Calls ScaleSheetGraphs first.
void DrawSheetGraphs(const SheetContext &ctx, const SheetGraphStyle &style);

// The fitted range's t1, t2, s1 and s2 as the style prints them wherever
// they stand (beside the construction lines, in the coordinate pairs, the
// worked calculation and the results block): with the decimals that make
// them give the printed gradient. Empty without a usable fit.
GradientOperands PrintedOperands(const SheetContext &ctx, const SheetGraphStyle &style);

// Operands that cannot give the printed gradient even with more decimals
// are printed as they stand, and the sheet says so in one line: from 8 pt
// down within width, its left edge at left and its bottom at bottom.
// Nothing when the operands check or there are none.
void PrintRoundingNote(const SheetContext &ctx, const GradientOperands &operands, double left, double bottom,
                       double width);
QString RoundingNote();

} // namespace aquivo
