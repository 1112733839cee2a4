/*
 * Sizes a number to its room and keeps it on the sheet. PrintNumberRight measures the text only
 * after FitNumber has left the font at the fitted size, then clamps its left edge with
 * InsideSheet.
 */
#include "fitnumber.h"

#include <algorithm>

namespace aquivo {

double FitNumber(const SheetContext &c, const QString &name, const QString &text, double from, double to,
                 double step, double width)
{
    return c.autoFit(name, text, from, to, step, width);
}

double InsideSheet(const SheetContext &c, double left, double width)
{
    const double sheetLeft = c.X(0);
    const double sheetRight = c.X(10);
    // A text wider than the sheet starts at the left edge, because the outer max wins.
    return std::max(sheetLeft, std::min(left, sheetRight - width));
}

void PrintNumberRight(const SheetContext &c, const QString &text, double right, double cy, double from, double to,
                      double step, double width)
{
    FitNumber(c, fonts::pGothic(), text, from, to, step, width);
    const double w = c.target.textWidth(text);
    c.printAt(text, InsideSheet(c, right - w, w), cy - c.target.textHeight(text) / 2);
}

} // namespace aquivo
