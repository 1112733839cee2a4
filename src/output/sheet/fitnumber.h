#pragma once

#include "output/sheet/sheetcontext.h"

namespace aquivo {

// Numbers on a sheet are never cut, since a cut number reads as another
// one: the text shrinks from `from` by step down to `to` until it is
// narrower than width, and stays whole at `to` when it is still wider.
// The font is left at the size returned (points before the font scale).
double FitNumber(const SheetContext &ctx, const QString &name, const QString &text, double from, double to,
                 double step, double width);

// The left edge that keeps a text of the given width whole on the sheet:
// left itself when it fits, otherwise moved just inside the nearer edge.
double InsideSheet(const SheetContext &ctx, double left, double width);

// A number right-aligned at right and centred on cy, fitted to width by
// FitNumber and kept inside the sheet.
void PrintNumberRight(const SheetContext &ctx, const QString &text, double right, double cy, double from,
                      double to, double step, double width);

} // namespace aquivo
