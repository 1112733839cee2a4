#pragma once

#include "output/sheet/sheetcontext.h"

namespace aquivo {

// One page of the JGS2003 data sheet for either method.
void DrawSheetJgs2003(const SheetContext &ctx);

// Conditions block, strike-through, headings, result labels, gradient and k.
void DrawJgs2003Table(const SheetContext &ctx);

// The k formula, the test-section sketch (non-steady method) and the
// remarks; (x0, y0) is the sketch's origin.
void DrawJgs2003Figure(const SheetContext &ctx, double x0, double y0);

// How the graphs of the two JGS styles differ.
struct JgsGraphStyle
{
    double titleOffset;       // vertical axis titles at X5 - titleOffset
    int levelTitleColumn;     // cells (c, r) and (c + 1, r) hold title and unit
    int levelTitleRow;
    int logTitleRow;
    const char16_t *sFormat;  // s1, s2 beside the construction lines
};
JgsGraphStyle Jgs2003GraphStyle();

// The h ~ t and log s ~ t graphs with the fitted line; calls
// ScaleSheetGraphs first. Returns the fitted range's points when drawn.
FitMarks DrawJgsGraphs(const SheetContext &ctx, const JgsGraphStyle &style);

} // namespace aquivo
