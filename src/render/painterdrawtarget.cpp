#include "painterdrawtarget.h"

#include "fontmap.h"

#include <QPaintDevice>
#include <QPainter>
#include <QPen>

#include <cmath>

namespace aquivo {

namespace {

QColor toQColor(int index)
{
    const PaletteRgb c = PaletteColor(index);
    return QColor(c.r, c.g, c.b);
}

// Dash patterns in paper millimetres, so dotted grid lines look alike on
// every device.
QList<qreal> patternMm(int style)
{
    switch (style) {
    case StyleDashed: return {1.8, 0.7};
    case StyleDotted: return {0.3, 0.6};
    case StyleDashDot: return {1.5, 0.5, 0.3, 0.5};
    case StyleDashDotDot: return {1.5, 0.4, 0.3, 0.4, 0.3, 0.4};
    default: return {};
    }
}

} // namespace

PainterDrawTarget::PainterDrawTarget(QPainter &painter, double pxPerMm, double penPixelMm)
    : m_painter(painter)
    , m_pxPerMm(pxPerMm)
    , m_penPixelMm(penPixelMm)
    , m_logicalDpi(painter.device() ? painter.device()->logicalDpiY() : 96)
{
}

void PainterDrawTarget::cls()
{
    m_painter.save();
    m_painter.resetTransform();
    m_painter.fillRect(m_painter.window(), Qt::white);
    m_painter.restore();
}

void PainterDrawTarget::drawSegment(double x1, double y1, double x2, double y2, const DrawPen &pen)
{
    const double widthPx = std::max(1.0, pen.width * m_penPixelMm * m_pxPerMm);
    QPen qpen(toQColor(pen.color));
    qpen.setWidthF(widthPx);
    const QList<qreal> mm = patternMm(pen.style);
    if (mm.isEmpty()) {
        qpen.setCapStyle(Qt::RoundCap);
    } else {
        QList<qreal> units;
        for (qreal v : mm)
            units.append(std::max(1.0, v * m_pxPerMm) / widthPx);
        qpen.setDashPattern(units);
        qpen.setCapStyle(Qt::FlatCap);
    }
    m_painter.setPen(qpen);
    m_painter.drawLine(QPointF(x1 * m_pxPerMm, y1 * m_pxPerMm), QPointF(x2 * m_pxPerMm, y2 * m_pxPerMm));
}

const PainterDrawTarget::CachedFont &PainterDrawTarget::cached(const DrawFont &font) const
{
    if (!m_font || m_font->name != font.name || m_font->points != font.points) {
        const QFont f = SheetQFont(font, m_pxPerMm, m_logicalDpi);
        m_font.emplace(CachedFont{font.name, font.points, f, QFontMetricsF(f, m_painter.device())});
    }
    return *m_font;
}

void PainterDrawTarget::drawText(double left, double top, const QString &text, const DrawFont &font, int color)
{
    const CachedFont &f = cached(font);
    m_painter.setFont(f.font);
    m_painter.setPen(toQColor(color));
    m_painter.drawText(QPointF(left * m_pxPerMm, top * m_pxPerMm + f.metrics.ascent()), text);
}

double PainterDrawTarget::measureWidth(const QString &text, const DrawFont &font) const
{
    return cached(font).metrics.horizontalAdvance(text) / m_pxPerMm;
}

double PainterDrawTarget::measureHeight(const QString &, const DrawFont &font) const
{
    return cached(font).metrics.height() / m_pxPerMm;
}

} // namespace aquivo
