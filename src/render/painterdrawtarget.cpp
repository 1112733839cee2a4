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
        it = m_fonts.emplace(std::make_pair(sheetFontName, pixelSize), LoadedFont{f, QFontMetricsF(f), {}, {}, {}, {}})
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
    // Lines held as a path are stroked, never filled.
    m_painter.setBrush(Qt::NoBrush);
    m_base = m_painter.worldTransform();
    m_transform = m_base;
}

PainterDrawTarget::~PainterDrawTarget()
{
    // A job's painter may have ended before the target goes.
    if (m_painter.isActive()) {
        flush();
        m_painter.restore();
    }
}

void PainterDrawTarget::usePen(const QPen &pen)
{
    if (m_penSet && pen == m_pen)
        return;
    m_painter.setPen(pen);
    m_pen = pen;
    m_penSet = true;
}

void PainterDrawTarget::useFont(const LoadedFont *font)
{
    if (font == m_font)
        return;
    m_painter.setFont(font->font);
    m_font = font;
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
    flush();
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
    const QPointF from(x1 * m_pxPerMm, y1 * m_pxPerMm), to(x2 * m_pxPerMm, y2 * m_pxPerMm);
    // A line of no length is a dot, which a path would drop.
    if (!m_holding || from == to || m_painter.paintEngine()->type() != QPaintEngine::Pdf) {
        flush();
        usePen(qpen);
        useTransform(m_base);
        m_painter.drawLine(from, to);
        return;
    }
    flushTexts();
    // Where a solid line goes on from the last one's end, the two round
    // ends met in a round join. A dashed one starts its dashes again, as
    // each part of a path does.
    if (mm.isEmpty())
        qpen.setJoinStyle(Qt::RoundJoin);
    if (!m_heldPath.isEmpty() && qpen != m_heldPen)
        flushLines();
    if (m_heldPath.isEmpty() || !mm.isEmpty() || m_heldPath.currentPosition() != from)
        m_heldPath.moveTo(from);
    m_heldPath.lineTo(to);
    m_heldPen = qpen;
}

void PainterDrawTarget::drawFill(double left, double top, double right, double bottom, int color)
{
    // What is held was drawn before and lies behind the fill.
    flush();
    useTransform(m_base);
    m_painter.fillRect(QRectF(QPointF(left * m_pxPerMm, top * m_pxPerMm), QPointF(right * m_pxPerMm, bottom * m_pxPerMm)),
                       PaletteQColor(color));
}

void PainterDrawTarget::flushLines()
{
    if (m_heldPath.isEmpty())
        return;
    usePen(m_heldPen);
    useTransform(m_base);
    m_painter.drawPath(m_heldPath);
    m_heldPath.clear();
}

double PainterDrawTarget::emPixels(const DrawFont &font) const
{
    // A size of n points is n × 25.4 / 72 mm on every device.
    return std::max(0.01, font.points * 25.4 / 72.0 * m_pxPerMm);
}

PainterDrawTarget::SizedFont PainterDrawTarget::sized(const DrawFont &font) const
{
    const double emPixels = this->emPixels(font);
    const int whole = std::max(1, int(std::lround(emPixels)));
    return {&m_fonts->at(font.name, whole), emPixels / whole};
}

PainterFontCache::LoadedFont &PainterDrawTarget::measuring(const QString &sheetFontName) const
{
    return m_fonts->at(sheetFontName, MeasuringPixels);
}

qreal PainterDrawTarget::advance(LoadedFont &loaded, const QString &text) const
{
    auto it = loaded.advances.constFind(text);
    if (it != loaded.advances.cend())
        return *it;
    // A text of one line is shaped once, for its width and its glyphs.
    if (shaped(loaded, text))
        return loaded.advances.value(text);
    return *loaded.advances.insert(text, loaded.metrics.horizontalAdvance(text));
}

void PainterDrawTarget::drawText(double left, double top, const QString &text, const DrawFont &font, int color)
{
    // A PDF takes outlines at any scale: its texts come from the face their
    // widths are measured in, so each prints exactly as wide as measured.
    const bool pdf = m_painter.paintEngine()->type() == QPaintEngine::Pdf;
    const SizedFont f = pdf ? SizedFont{&measuring(font.name), emPixels(font) / MeasuringPixels} : sized(font);
    const QColor qcolor = PaletteQColor(color);
    // The text box is one em high with the baseline 0.88 em down, as the
    // CJK em box lies; the stand-in fonts' own ascent is that 0.88 em.
    const QPointF origin(left * m_pxPerMm, top * m_pxPerMm + f.loaded->metrics.ascent() * f.scale);
    const QList<QGlyphRun> *runs = pdf ? shaped(*f.loaded, text) : nullptr;
    if (!runs) {
        flush();
        useFont(f.loaded);
        usePen(QPen(qcolor));
        useTransform(placed(origin, f.scale));
        m_painter.drawText(QPointF(0, 0), text);
        return;
    }
    flushLines();
    if (!m_held.parts.empty() && (m_held.loaded != f.loaded || m_held.scale != f.scale || m_held.color != qcolor))
        flushTexts();
    if (m_held.parts.empty()) {
        m_held.loaded = f.loaded;
        m_held.scale = f.scale;
        m_held.color = qcolor;
        m_held.origin = origin;
    }
    const QPointF shift = (origin - m_held.origin) / f.scale;
    for (const QGlyphRun &run : *runs) {
        if (m_held.parts.empty() || !(m_held.parts.back().face == run.rawFont()))
            m_held.parts.push_back({run.rawFont(), {}, {}});
        HeldGlyphs &part = m_held.parts.back();
        part.glyphs += run.glyphIndexes();
        for (const QPointF &p : run.positions())
            part.positions.append(p + shift);
    }
    // A target nobody told to hold draws each text at once.
    if (!m_holding)
        flushTexts();
}

QTransform PainterDrawTarget::placed(QPointF origin, double scale) const
{
    // A text is drawn at the origin of its own transform rather than at a
    // point, which a PDF would round to 1/64 pixel.
    QTransform place = m_base;
    place.translate(origin.x(), origin.y());
    if (scale != 1)
        place.scale(scale, scale);
    return place;
}

void PainterDrawTarget::hold()
{
    m_holding = true;
}

void PainterDrawTarget::flush()
{
    flushTexts();
    flushLines();
}

void PainterDrawTarget::flushTexts()
{
    if (m_held.parts.empty())
        return;
    useFont(m_held.loaded);
    usePen(QPen(m_held.color));
    useTransform(placed(m_held.origin, m_held.scale));
    for (HeldGlyphs &part : m_held.parts) {
        QGlyphRun run;
        run.setRawFont(part.face);
        run.setGlyphIndexes(part.glyphs);
        run.setPositions(part.positions);
        m_painter.drawGlyphRun(QPointF(0, 0), run);
    }
    m_held.parts.clear();
}

const QList<QGlyphRun> *PainterDrawTarget::shaped(LoadedFont &loaded, const QString &text) const
{
    // Laid out as one line, as the painter lays out a text at a point.
    for (const QChar c : text) {
        if (c == u'\n' || c == u'\r' || c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
            return nullptr;
    }
    auto it = loaded.runs.constFind(text);
    if (it != loaded.runs.cend())
        return &*it;
    QList<QGlyphRun> runs;
    qreal width = 0;
    if (!sideBySide(loaded, text, runs, width)) {
        QTextLayout layout(text, loaded.font, m_painter.device());
        layout.beginLayout();
        const QTextLine line = layout.createLine();
        layout.endLayout();
        runs = layout.glyphRuns();
        // From the line's top to its baseline, where the painter puts them.
        for (QGlyphRun &run : runs) {
            QList<QPointF> at = run.positions();
            for (QPointF &p : at)
                p.ry() -= line.ascent();
            run.setPositions(at);
        }
        width = line.horizontalAdvance();
    }
    loaded.advances.insert(text, width);
    return &*loaded.runs.insert(text, runs);
}

namespace {

// Blocks whose characters a face draws alone unless the face says
// otherwise: no combining marks, joining scripts or variation selectors.
bool MayStandAlone(char16_t c)
{
    return (c >= 0x20 && c <= 0x7e) || (c >= 0xa0 && c <= 0xff) || (c >= 0x2010 && c <= 0x2027)
        || (c >= 0x2100 && c <= 0x26ff) || (c >= 0x3000 && c <= 0x3098) || (c >= 0x309b && c <= 0x30ff)
        || (c >= 0x3200 && c <= 0x33ff) || (c >= 0x4e00 && c <= 0x9fff) || (c >= 0xff01 && c <= 0xff9d);
}

} // namespace

PainterFontCache::LoadedFont::Character PainterDrawTarget::character(LoadedFont &loaded, QChar c) const
{
    auto it = loaded.characters.constFind(c.unicode());
    if (it != loaded.characters.cend())
        return *it;
    LoadedFont::Character one;
    if (MayStandAlone(c.unicode())) {
        QTextLayout layout(QString(c), loaded.font, m_painter.device());
        layout.beginLayout();
        const QTextLine line = layout.createLine();
        layout.endLayout();
        const QList<QGlyphRun> runs = layout.glyphRuns();
        if (!loaded.face.isValid())
            loaded.face = QRawFont::fromFont(loaded.font);
        // Only a glyph of the face itself: the face Qt chooses for a
        // character this one lacks may depend on the characters around it.
        if (runs.size() == 1 && runs[0].glyphIndexes().size() == 1 && runs[0].positions()[0].x() == 0
            && runs[0].rawFont() == loaded.face) {
            one.alone = true;
            one.glyph = runs[0].glyphIndexes()[0];
            one.advance = line.horizontalAdvance();
            one.baseline = runs[0].positions()[0].y() - line.ascent();
        }
    }
    return *loaded.characters.insert(c.unicode(), one);
}

bool PainterDrawTarget::sideBySide(LoadedFont &loaded, const QString &text, QList<QGlyphRun> &runs, qreal &width) const
{
    if (text.isEmpty())
        return false;
    QList<quint32> glyphs;
    QList<QPointF> positions;
    glyphs.reserve(text.size());
    positions.reserve(text.size());
    qreal x = 0;
    for (const QChar c : text) {
        const LoadedFont::Character one = character(loaded, c);
        if (!one.alone)
            return false;
        glyphs.append(one.glyph);
        positions.append(QPointF(x, one.baseline));
        x += one.advance;
    }
    QGlyphRun run;
    run.setRawFont(loaded.face);
    run.setGlyphIndexes(glyphs);
    run.setPositions(positions);
    runs = {run};
    width = x;
    return true;
}

double PainterDrawTarget::measureWidth(const QString &text, const DrawFont &font) const
{
    return advance(measuring(font.name), text) / MeasuringPixels * emPixels(font) / m_pxPerMm;
}

double PainterDrawTarget::measureHeight(const QString &, const DrawFont &font) const
{
    return emPixels(font) / m_pxPerMm;
}

} // namespace aquivo
