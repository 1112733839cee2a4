#pragma once

#include "output/sheet/sheetcontext.h"

namespace aquivo {

// Pieces every style draws alike.

// A dimension label of the test hole: a value between fixed texts, such as
// "(" 12.5 ")m". A typed value may be cut; a computed number never is.
struct HoleLabel
{
    QString before, value, after;
    bool typed = true;
    QString text() const { return before + value + after; }
};

// The test hole of the non-steady method from its origin (x0, y0): walls,
// ground lines with hatching, the open section and its three dimension
// labels (above, along and below the section) with their arrows.
void DrawTestHole(const SheetContext &ctx, double x0, double y0, const HoleLabel &upper, const HoleLabel &length,
                  const HoleLabel &lower);

// The remarks one character at a time from (left, top), 4.5 mm a line. A
// line breaks at CR LF, a lone CR or a lone LF, and before a character
// that would start beyond rightLimit. Lines stand clear of the frame line
// at frameY; remarks that need more lines end in "…" on the last line.
void DrawRemarks(const SheetContext &ctx, double left, double top, double rightLimit, double frameY);

} // namespace aquivo
