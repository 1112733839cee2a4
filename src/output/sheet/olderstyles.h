#pragma once

#include "output/sheet/sheetcontext.h"

namespace aquivo {

// The basic and JGS1995 sheets: lengths in cm, k in cm/s.

// One page of the basic sheet: thirty readings in three groups, the graphs
// and the worked calculation.
void DrawSheetBasic(const SheetContext &ctx);

// One page of the JGS1995 sheet.
void DrawSheetJgs1995(const SheetContext &ctx);

// The four rows of conditions and results, ending in the aquifer class,
// the gradient and k.
void DrawConditionsBlock(const SheetContext &ctx);

// The three column headings of a reading table whose first column starts
// at offset; line 1 fitted from 9 pt down by step within 17 mm.
void DrawReadingHeadings(const SheetContext &ctx, double offset, double step);

// The readings of the current page in cm, rowsPerGroup down each 60 mm
// group of columns before the next group starts.
void DrawPageReadings(const SheetContext &ctx, int rowsPerGroup);

// Where each style puts the formula box and the test-hole figure.
struct FormulaAnchors
{
    double formulaX, formulaY; // the box's texts lie left of and below this point
    double figureX, figureY;
};

// The two k formulas, the test-hole figure (non-steady method) and the
// remarks.
void DrawFormulaAndRemarks(const SheetContext &ctx, const FormulaAnchors &anchors);

// k and the gradient as the older sheets print them: the mantissa with
// "×10" and the exponent, k in cm/s. Empty when there is no result.
struct PowerText
{
    QString mantissa; // "1.23×10"
    QString exponent; // "-4"
    bool empty() const { return mantissa.isEmpty(); }
};
PowerText GradientPower(const SheetContext &ctx);
PowerText KPowerCmPerS(const SheetContext &ctx);

} // namespace aquivo
