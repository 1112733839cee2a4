#include "sheetcontext.h"

#include <cmath>

namespace aquivo {

int SheetContext::readingCount() const
{
    return record.readingRows();
}

bool SheetContext::fitUsable() const
{
    return fittedPoints().fitted;
}

FitMarks SheetContext::fittedPoints() const
{
    return FittedRangeMarks(record);
}

void SheetContext::placeSheet(double raise) const
{
    target.setScaleTop(raise - page.originY);
    target.setScaleLeft(-page.originX);
    target.setForeColor(0);
}

void SheetContext::font(const QString &name, double points) const
{
    target.setFontName(name);
    target.setFontSize(points * page.fontScale);
}

double SheetContext::autoFit(const QString &name, const QString &text, double from, double to, double step,
                             double width, bool widthMayEqual) const
{
    target.setFontName(name);
    return FitFontSize(target, text, from, to, step, width, widthMayEqual, page.fontScale);
}

QString SheetContext::fitOrCut(const QString &name, const QString &text, double from, double to, double step,
                               double width) const
{
    autoFit(name, text, from, to, step, width);
    if (target.textWidth(text) < width)
        return text;
    const QString ellipsis = QStringLiteral("…");
    for (qsizetype n = text.size() - 1; n > 0; --n) {
        // Never between the halves of a surrogate pair.
        if (text.at(n - 1).isHighSurrogate())
            continue;
        const QString cut = text.left(n) + ellipsis;
        if (target.textWidth(cut) < width)
            return cut;
    }
    return ellipsis;
}

void SheetContext::pen(int width, int style, int color) const
{
    target.setDrawWidth(width);
    target.setDrawStyle(style);
    target.setForeColor(color);
}

void SheetContext::printAt(const QString &text, double left, double top) const
{
    target.setCurrentX(left);
    target.setCurrentY(top);
    target.print(text);
}

void SheetContext::printCentred(const QString &text, double cx, double cy) const
{
    printAt(text, cx - target.textWidth(text) / 2, cy - target.textHeight(text) / 2);
}

void SheetContext::printCentredH(const QString &text, double cx, double top) const
{
    printAt(text, cx - target.textWidth(text) / 2, top);
}

void SheetContext::printCentredHBottom(const QString &text, double cx, double bottom) const
{
    printAt(text, cx - target.textWidth(text) / 2, bottom - target.textHeight(text));
}

void SheetContext::printLeftCentredV(const QString &text, double left, double cy) const
{
    printAt(text, left, cy - target.textHeight(text) / 2);
}

void SheetContext::printRightCentredV(const QString &text, double right, double cy) const
{
    printAt(text, right - target.textWidth(text), cy - target.textHeight(text) / 2);
}

void SheetContext::printLeftBottom(const QString &text, double left, double bottom) const
{
    printAt(text, left, bottom - target.textHeight(text));
}

void SheetContext::printRightBottom(const QString &text, double right, double bottom) const
{
    printAt(text, right - target.textWidth(text), bottom - target.textHeight(text));
}

void SheetContext::printExponent(const QString &exponent, double points) const
{
    target.setFontSize(points * page.fontScale);
    target.print(exponent, true);
}

void SheetContext::printCentredWithExponent(const QString &text, const QString &exponent, double cx, double cy,
                                            double exponentPoints) const
{
    target.setCurrentX(cx - target.textWidth(text) / 2);
    target.setCurrentY(cy - target.textHeight(text) / 2);
    target.print(text, true);
    printExponent(exponent, exponentPoints);
}

} // namespace aquivo
