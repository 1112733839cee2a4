#pragma once

#include "output/sheet/sheetcontext.h"
#include "output/sheet/sheetgraphs.h"

namespace aquivo {

// One page of the JGS2003 data sheet for either method.
void DrawSheetJgs2003(const SheetContext &ctx);

// Conditions block, strike-through, headings, result labels, gradient and k.
void DrawJgs2003Table(const SheetContext &ctx);

// The k formula, the test-section sketch (non-steady method) and the
// remarks; (x0, y0) is the sketch's origin.
void DrawJgs2003Figure(const SheetContext &ctx, double x0, double y0);

} // namespace aquivo
