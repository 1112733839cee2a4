/*
 * Gives the drawing calls of DrawTarget coordinates relative to the scale origin (m_scaleLeft,
 * m_scaleTop) and shifts them before passing them to drawSegment, drawFill and drawText. print
 * keeps a text cursor that moves right or down a line. FitFontSize leaves the target set to the
 * size it returns.
 */
#include "drawtarget.h"

#include <algorithm>
#include <cmath>

namespace aquivo {

PaletteRgb PaletteColor(int index)
{
    static const PaletteRgb table[16] = {
        {0, 0, 0},       {0, 0, 128},     {0, 128, 0},     {0, 128, 128},
        {128, 0, 0},     {128, 0, 128},   {128, 128, 0},   {192, 192, 192},
        {128, 128, 128}, {0, 0, 255},     {0, 255, 0},     {0, 255, 255},
        {255, 0, 0},     {255, 0, 255},   {255, 255, 0},   {255, 255, 255},
    };
    // An index outside 0–15 gets the first colour.
    return index >= 0 && index < 16 ? table[index] : table[0];
}

namespace fonts {
QString mincho() { return QStringLiteral("ＭＳ 明朝"); }
QString gothic() { return QStringLiteral("ＭＳ ゴシック"); }
QString pGothic() { return QStringLiteral("ＭＳ Ｐゴシック"); }
} // namespace fonts

void DrawTarget::setFontSize(double points)
{
    // A non-finite size falls to the minimum, and any other size is clamped into the allowed
    // range.
    m_font.points = std::isfinite(points) ? std::clamp(points, MinFontPoints, MaxFontPoints) : MinFontPoints;
}

void DrawTarget::line(double x1, double y1, double x2, double y2)
{
    line(x1, y1, x2, y2, m_pen.color);
}

void DrawTarget::line(double x1, double y1, double x2, double y2, int color)
{
    // The pen is copied so that the colour override leaves m_pen unchanged.
    DrawPen pen = m_pen;
    pen.color = color;
    drawSegment(x1 - m_scaleLeft, y1 - m_scaleTop, x2 - m_scaleLeft, y2 - m_scaleTop, pen);
    // The end is kept unshifted, in scale coordinates, so that lineTo can continue from it.
    m_lastX = x2;
    m_lastY = y2;
}

void DrawTarget::lineTo(double x2, double y2)
{
    line(m_lastX, m_lastY, x2, y2);
}

void DrawTarget::fill(double left, double top, double right, double bottom, int color)
{
    drawFill(left - m_scaleLeft, top - m_scaleTop, right - m_scaleLeft, bottom - m_scaleTop, color);
}

void DrawTarget::print(const QString &text, bool stay)
{
    if (!text.isEmpty())
        drawText(m_currentX - m_scaleLeft, m_currentY - m_scaleTop, text, m_font, m_pen.color);
    // With stay, the cursor moves right by the text's width. Otherwise it returns to the scale's
    // left edge and drops by the text's height, even for an empty text.
    if (stay) {
        m_currentX += textWidth(text);
    } else {
        m_currentX = m_scaleLeft;
        m_currentY += textHeight(text);
    }
}

double DrawTarget::textWidth(const QString &text) const
{
    return text.isEmpty() ? 0.0 : measureWidth(text, m_font);
}

double FitFontSize(DrawTarget &target, const QString &text, double from, double to, double step, double width,
                   bool widthMayEqual, double fontScale)
{
    // Counting steps rather than adding them keeps 9 - 0.5k exact.
    const auto sizeAt = [&](long long k) { return from - double(k) * step; };
    // The 1e-9 tolerance lets a size that rounds just below to still count.
    const auto inRange = [&](long long k) { return !(sizeAt(k) < to - 1e-9); };
    const auto fits = [&](long long k) {
        target.setFontSize(sizeAt(k) * fontScale);
        const double w = target.textWidth(text);
        return w < width || (widthMayEqual && w == width);
    };
    // When from is already below to, to is set and returned without measuring anything.
    if (!inRange(0)) {
        target.setFontSize(to * fontScale);
        return to;
    }
    if (fits(0))
        return from;
    // The last step at or above to.
    long long last = 0;
    // If step is not positive or not finite, last stays 0, and a text that does not fit at from
    // gets to.
    if (step > 0 && std::isfinite(step) && std::isfinite(from - to)) {
        // For example, from 9, to 6 and step 0.5 give floor(3 / 0.5) = 6, and step 6 is size 6.
        last = std::max(0LL, (long long)std::floor((from - to + 1e-9) / step));
        while (last > 0 && !inRange(last))
            --last;
        while (inRange(last + 1))
            ++last;
    }
    // A text is narrower at a smaller size, so the sizes that fit follow
    // those that do not: gallop, then halve, for the first that fits, and
    // get the size the stepping down would stop at.
    long long tooWide = 0; // known not to fit
    long long fitting = last + 1; // known to fit, or past the last step
    // Tests steps tooWide + 1, + 2, + 4 and so on until one fits or the steps run out.
    for (long long reach = 1; tooWide + reach <= last; reach *= 2) {
        if (fits(tooWide + reach)) {
            fitting = tooWide + reach;
            break;
        }
        tooWide += reach;
    }
    while (fitting - tooWide > 1) {
        const long long mid = tooWide + (fitting - tooWide) / 2;
        if (fits(mid))
            fitting = mid;
        else
            tooWide = mid;
    }
    // If no step fits, the smallest allowed size, to, is used.
    const double size = fitting <= last ? sizeAt(fitting) : to;
    target.setFontSize(size * fontScale);
    return size;
}

double DrawTarget::textHeight(const QString &text) const
{
    return measureHeight(text, m_font);
}

} // namespace aquivo
