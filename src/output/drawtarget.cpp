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
    return index >= 0 && index < 16 ? table[index] : table[0];
}

namespace fonts {
QString mincho() { return QStringLiteral("ＭＳ 明朝"); }
QString gothic() { return QStringLiteral("ＭＳ ゴシック"); }
QString pGothic() { return QStringLiteral("ＭＳ Ｐゴシック"); }
} // namespace fonts

void DrawTarget::setFontSize(double points)
{
    m_font.points = std::isfinite(points) ? std::clamp(points, MinFontPoints, MaxFontPoints) : MinFontPoints;
}

void DrawTarget::line(double x1, double y1, double x2, double y2)
{
    line(x1, y1, x2, y2, m_pen.color);
}

void DrawTarget::line(double x1, double y1, double x2, double y2, int color)
{
    DrawPen pen = m_pen;
    pen.color = color;
    drawSegment(x1 - m_scaleLeft, y1 - m_scaleTop, x2 - m_scaleLeft, y2 - m_scaleTop, pen);
    m_lastX = x2;
    m_lastY = y2;
}

void DrawTarget::lineTo(double x2, double y2)
{
    line(m_lastX, m_lastY, x2, y2);
}

void DrawTarget::print(const QString &text, bool stay)
{
    if (!text.isEmpty())
        drawText(m_currentX - m_scaleLeft, m_currentY - m_scaleTop, text, m_font, m_pen.color);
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
    for (int k = 0;; ++k) {
        const double size = from - k * step;
        if (size < to - 1e-9)
            break;
        target.setFontSize(size * fontScale);
        const double w = target.textWidth(text);
        if (w < width || (widthMayEqual && w == width))
            return size;
    }
    target.setFontSize(to * fontScale);
    return to;
}

double DrawTarget::textHeight(const QString &text) const
{
    return measureHeight(text, m_font);
}

} // namespace aquivo
