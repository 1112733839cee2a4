#pragma once

#include "output/sheet/sheetcontext.h"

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
    const char16_t *sFormat;  // s1, s2 beside the construction lines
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
// Calls ScaleSheetGraphs first. Returns the fitted range's points when drawn.
FitMarks DrawSheetGraphs(const SheetContext &ctx, const SheetGraphStyle &style);

} // namespace aquivo
