#include "sheetcontext.h"

#include <algorithm>
#include <cmath>

namespace aquivo {

int SheetContext::readingCount() const
{
    return record.readingRows();
}

bool SheetContext::hasReadings() const
{
    const int n = readingCount();
    return n > 1 || (n == 1 && (record.ElapsedTime[1] != 0 || record.Level[1][0] != 0));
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
    // A text is wider at a larger size and wider than any of its beginnings.
    // So a beginning too wide at the smallest size rules out every size and
    // the text is cut there, and neither step measures more than about twice
    // the part that is printed: a name of any length costs a few short
    // measurements.
    target.setFontName(name);
    target.setFontSize(to * page.fontScale);
    const qsizetype size = text.size();
    // Never between the halves of a surrogate pair.
    const auto whole = [&](qsizetype n) { return n >= size || !text.at(n - 1).isHighSurrogate(); };
    qsizetype tooWide = -1;
    for (qsizetype probe = 64;; probe *= 2) {
        qsizetype n = std::min(probe, size);
        if (!whole(n))
            ++n;
        if (!(target.textWidth(text.left(n)) < width)) {
            tooWide = n;
            break;
        }
        if (n >= size)
            break;
    }
    if (tooWide < 0) {
        // The whole text fits at the smallest size: the largest it fits at.
        autoFit(name, text, from, to, step, width);
        return text;
    }

    // The longest beginning that fits with the ellipsis after it.
    const QString ellipsis = QStringLiteral("…");
    const auto fits = [&](qsizetype n) { return target.textWidth(text.left(n) + ellipsis) < width; };
    qsizetype fitting = 0; // fits, or nothing
    qsizetype high = std::min(tooWide, size) - 1;
    while (fitting < high) {
        const qsizetype mid = fitting + (high - fitting + 1) / 2;
        qsizetype n = mid;
        while (n > fitting && !whole(n))
            --n;
        if (n == fitting) {
            n = mid + 1;
            while (n <= high && !whole(n))
                ++n;
            if (n > high)
                break;
        }
        if (fits(n))
            fitting = n;
        else
            high = n - 1;
    }
    return fitting > 0 ? text.left(fitting) + ellipsis : ellipsis;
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
