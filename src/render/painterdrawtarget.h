#pragma once

#include "output/drawtarget.h"

#include <QColor>
#include <QFont>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QHash>
#include <QPen>
#include <QTransform>

#include <map>
#include <utility>

class QPainter;

namespace aquivo {

// A colour of the sixteen-colour palette as Qt paints it.
QColor PaletteQColor(int index);

// Faces at whole pixel sizes, each loaded once: loading a font is what
// measuring costs most. One cache can serve the targets of every page of a
// document.
class PainterFontCache
{
public:
    // The widths of the texts measured in a face are kept: a text is
    // measured to fit and then again to place it, and a document's pages
    // repeat their labels, numbers and marks.
    struct LoadedFont
    {
        QFont font;
        QFontMetricsF metrics;
        QHash<QString, qreal> advances;
        // A PDF takes a text as glyphs at positions: shaped once here, the
        // glyphs come out as the painter's own shaping puts them.
        QHash<QString, QList<QGlyphRun>> runs;
    };
    // The face stays where it is for the cache's life.
    LoadedFont &at(const QString &sheetFontName, int pixelSize);

private:
    std::map<std::pair<QString, int>, LoadedFont> m_fonts;
};

// The drawing surface on anything a QPainter paints: printer, PDF,
// preview image. The painter's origin is the drawable area's corner.
// The painter is the target's while it lives: font, pen and transform are
// set only when they change (a PDF page writes every change out), and the
// painter's own state comes back when the target goes.
class PainterDrawTarget : public DrawTarget
{
public:
    // pxPerMm: device pixels per page millimetre. penPixelMm: the paper
    // length of one pen "device pixel" (a screen pixel on the preview,
    // PaperPenPixelMm on paper). fonts: a cache shared with other targets,
    // or none for one of the target's own.
    PainterDrawTarget(QPainter &painter, double pxPerMm, double penPixelMm, PainterFontCache *fonts = nullptr);
    ~PainterDrawTarget() override;
    PainterDrawTarget(const PainterDrawTarget &) = delete;
    PainterDrawTarget &operator=(const PainterDrawTarget &) = delete;

    // Clears the painter's whole window to white.
    void cls() override;

protected:
    void drawSegment(double x1, double y1, double x2, double y2, const DrawPen &pen) override;
    void drawText(double left, double top, const QString &text, const DrawFont &font, int color) override;
    double measureWidth(const QString &text, const DrawFont &font) const override;
    double measureHeight(const QString &text, const DrawFont &font) const override;

private:
    using LoadedFont = PainterFontCache::LoadedFont;
    // A size in points: its face at the nearest whole pixel size, scaled.
    struct SizedFont
    {
        LoadedFont *loaded;
        double scale;     // exact em over the font's whole pixel size
        double emPixels;
    };
    SizedFont sized(const DrawFont &font) const;
    qreal advance(LoadedFont &loaded, const QString &text) const;
    // The text's glyphs on its baseline; none for a text of more than
    // one line, which the painter lays out itself.
    const QList<QGlyphRun> *shaped(LoadedFont &loaded, const QString &text);
    void usePen(const QPen &pen);
    void useTransform(const QTransform &transform);

    QPainter &m_painter;
    double m_pxPerMm;
    double m_penPixelMm;
    PainterFontCache m_ownFonts;
    PainterFontCache *m_fonts;
    // What the painter is set to now.
    QTransform m_base;      // the painter's transform when the target came
    QTransform m_transform;
    QPen m_pen;
    bool m_penSet = false;
    const LoadedFont *m_font = nullptr;
};

// One pen pixel on paper: 1/300 inch, so frame widths of 2 and 4 come
// out as 0.17 and 0.34 mm whatever the printer's resolution.
constexpr double PaperPenPixelMm = 25.4 / 300.0;

} // namespace aquivo
