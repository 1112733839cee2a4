#include "painterdrawtarget.h"

#include "fontmap.h"

#include <QPainter>
#include <QPaintEngine>
#include <QPen>
#include <QTextLayout>

#include <cmath>

namespace aquivo {

QColor PaletteQColor(int index)
{
    const PaletteRgb c = PaletteColor(index);
    return QColor(c.r, c.g, c.b);
}

namespace {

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

PainterFontCache::LoadedFont &PainterFontCache::at(const QString &sheetFontName, int pixelSize)
{
    auto it = m_fonts.find({sheetFontName, pixelSize});
    if (it == m_fonts.end()) {
        const QFont f = SheetQFont(sheetFontName, pixelSize);
        it = m_fonts.emplace(std::make_pair(sheetFontName, pixelSize), LoadedFont{f, QFontMetricsF(f), {}, {}})
                 .first;
    }
    return it->second;
}

PainterDrawTarget::PainterDrawTarget(QPainter &painter, double pxPerMm, double penPixelMm, PainterFontCache *fonts)
    : m_painter(painter)
    , m_pxPerMm(pxPerMm)
    , m_penPixelMm(penPixelMm)
    , m_fonts(fonts ? fonts : &m_ownFonts)
{
    m_painter.save();
    m_base = m_painter.worldTransform();
    m_transform = m_base;
}

PainterDrawTarget::~PainterDrawTarget()
{
    // A job's painter may have ended before the target goes.
    if (m_painter.isActive())
        m_painter.restore();
}

void PainterDrawTarget::usePen(const QPen &pen)
{
    if (m_penSet && pen == m_pen)
        return;
    m_painter.setPen(pen);
    m_pen = pen;
    m_penSet = true;
}

void PainterDrawTarget::useTransform(const QTransform &transform)
{
    if (transform == m_transform)
        return;
    m_painter.setWorldTransform(transform);
    m_transform = transform;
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
    QPen qpen(PaletteQColor(pen.color));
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
    usePen(qpen);
    useTransform(m_base);
    m_painter.drawLine(QPointF(x1 * m_pxPerMm, y1 * m_pxPerMm), QPointF(x2 * m_pxPerMm, y2 * m_pxPerMm));
}

PainterDrawTarget::SizedFont PainterDrawTarget::sized(const DrawFont &font) const
{
    // A size of n points is n × 25.4 / 72 mm on every device.
    const double emPixels = std::max(0.01, font.points * 25.4 / 72.0 * m_pxPerMm);
    const int whole = std::max(1, int(std::lround(emPixels)));
    return {&m_fonts->at(font.name, whole), emPixels / whole, emPixels};
}

qreal PainterDrawTarget::advance(LoadedFont &loaded, const QString &text) const
{
    auto it = loaded.advances.constFind(text);
    if (it == loaded.advances.cend())
        it = loaded.advances.insert(text, loaded.metrics.horizontalAdvance(text));
    return *it;
}

void PainterDrawTarget::drawText(double left, double top, const QString &text, const DrawFont &font, int color)
{
    const SizedFont f = sized(font);
    if (m_font != f.loaded) {
        m_painter.setFont(f.loaded->font);
        m_font = f.loaded;
    }
    usePen(QPen(PaletteQColor(color)));
    // The text box is one em high with the baseline 0.88 em down, as the
    // CJK em box lies; the stand-in fonts' own ascent is that 0.88 em.
    // The text is drawn at the origin of its own transform rather than at
    // a point, which a PDF would round to 1/64 pixel.
    QTransform place = m_base;
    place.translate(left * m_pxPerMm, top * m_pxPerMm + f.loaded->metrics.ascent() * f.scale);
    if (f.scale != 1)
        place.scale(f.scale, f.scale);
    useTransform(place);
    const QList<QGlyphRun> *runs = m_painter.paintEngine()->type() == QPaintEngine::Pdf ? shaped(*f.loaded, text) : nullptr;
    if (!runs) {
        m_painter.drawText(QPointF(0, 0), text);
        return;
    }
    for (const QGlyphRun &run : *runs)
        m_painter.drawGlyphRun(QPointF(0, 0), run);
}

const QList<QGlyphRun> *PainterDrawTarget::shaped(LoadedFont &loaded, const QString &text)
{
    // Laid out as one line, as the painter lays out a text at a point.
    for (const QChar c : text) {
        if (c == u'\n' || c == u'\r' || c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
            return nullptr;
    }
    auto it = loaded.runs.constFind(text);
    if (it == loaded.runs.cend()) {
        QTextLayout layout(text, loaded.font, m_painter.device());
        layout.beginLayout();
        const QTextLine line = layout.createLine();
        layout.endLayout();
        QList<QGlyphRun> runs = layout.glyphRuns();
        // From the line's top to its baseline, where the painter puts them.
        for (QGlyphRun &run : runs) {
            QList<QPointF> at = run.positions();
            for (QPointF &p : at)
                p.ry() -= line.ascent();
            run.setPositions(at);
        }
        it = loaded.runs.insert(text, runs);
    }
    return &*it;
}

double PainterDrawTarget::measureWidth(const QString &text, const DrawFont &font) const
{
    const SizedFont f = sized(font);
    return advance(*f.loaded, text) * f.scale / m_pxPerMm;
}

double PainterDrawTarget::measureHeight(const QString &, const DrawFont &font) const
{
    return sized(font).emPixels / m_pxPerMm;
}

} // namespace aquivo
