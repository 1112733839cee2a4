#pragma once

#include "output/drawtarget.h"

#include <QColor>
#include <QFont>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QHash>
#include <QPainterPath>
#include <QPen>
#include <QRawFont>
#include <QTransform>

#include <map>
#include <utility>
#include <vector>

class QPainter;

namespace aquivo {

// A colour of the sixteen-colour palette as Qt paints it.
QColor PaletteQColor(int index);

// The pixel size widths are measured at, and a PDF's texts drawn from.
// Unhinted widths are in proportion to the size; at 256 pixels the fonts'
// 2048 units to the em come out exact, and Qt still keeps the widths of
// the glyphs it has shaped (above about 320 it loads them again each time).
constexpr int MeasuringPixels = 256;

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
        // Characters the face draws alone, one glyph each whatever their
        // neighbours: a text of only these is their glyphs side by side.
        struct Character
        {
            bool alone = false;
            quint32 glyph = 0;
            qreal advance = 0;
            qreal baseline = 0;
        };
        QHash<char16_t, Character> characters;
        QRawFont face;    // the face itself, without the faces standing in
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
// Widths are measured at one large size per face and scaled, so a text
// fits the same on the preview, on paper and on a PDF, and a size tried
// while fitting loads no face of its own.
// On a PDF, a target told to hold sends those in one face, size and
// colour drawn one after another as one run of glyphs, and lines in one
// pen drawn one after another as one path: a page of marks, numbers and
// graph lines would otherwise write the whole graphics state again for
// each. The first text of a run keeps its exact place; the others lie
// within 1/128 of a device pixel of theirs.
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
    // Whoever has the target hold texts and lines owns the page: the
    // target draws what it holds before anything else and when it goes,
    // and flush() draws it before the painter ends or turns the page
    // while the target lives.
    void hold();
    void flush();

protected:
    void drawSegment(double x1, double y1, double x2, double y2, const DrawPen &pen) override;
    void drawFill(double left, double top, double right, double bottom, int color) override;
    void drawText(double left, double top, const QString &text, const DrawFont &font, int color) override;
    double measureWidth(const QString &text, const DrawFont &font) const override;
    double measureHeight(const QString &text, const DrawFont &font) const override;

private:
    using LoadedFont = PainterFontCache::LoadedFont;
    // A size in points: a face at a whole pixel size, scaled.
    struct SizedFont
    {
        LoadedFont *loaded;
        double scale;     // exact em over the face's whole pixel size
    };
    double emPixels(const DrawFont &font) const;
    // The face at the nearest whole pixel size, which an image's pixels
    // are rendered from.
    SizedFont sized(const DrawFont &font) const;
    // The face at the size widths are measured at.
    LoadedFont &measuring(const QString &sheetFontName) const;
    qreal advance(LoadedFont &loaded, const QString &text) const;
    // The text's glyphs on its baseline; none for a text of more than
    // one line, which the painter lays out itself.
    const QList<QGlyphRun> *shaped(LoadedFont &loaded, const QString &text) const;
    // The text's glyphs and width put together from its characters', or
    // false if one of them must be shaped with its neighbours.
    bool sideBySide(LoadedFont &loaded, const QString &text, QList<QGlyphRun> &runs, qreal &width) const;
    LoadedFont::Character character(LoadedFont &loaded, QChar c) const;
    // The painter's transform that puts a text's origin at a point, in a
    // face scaled from its whole pixel size.
    QTransform placed(QPointF origin, double scale) const;
    void flushTexts();
    void flushLines();
    void useFont(const LoadedFont *font);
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

    // Texts held to go out as one run: glyphs in device pixels of the
    // face's whole size from the first text's origin.
    struct HeldGlyphs
    {
        QRawFont face;
        QList<quint32> glyphs;
        QList<QPointF> positions;
    };
    struct HeldRun
    {
        LoadedFont *loaded = nullptr;
        double scale = 1;
        QColor color;
        QPointF origin;    // device pixels
        std::vector<HeldGlyphs> parts;
    };
    bool m_holding = false;
    HeldRun m_held;
    QPainterPath m_heldPath;    // device pixels, under the painter's own transform
    QPen m_heldPen;
};

// One pen pixel on paper: 1/300 inch, so frame widths of 2 and 4 come
// out as 0.17 and 0.34 mm whatever the printer's resolution.
constexpr double PaperPenPixelMm = 25.4 / 300.0;

} // namespace aquivo
