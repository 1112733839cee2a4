#pragma once

#include "output/drawtarget.h"

#include <QColor>
#include <QFont>
#include <QFontMetricsF>

#include <map>
#include <utility>

class QPainter;

namespace aquivo {

// A colour of the sixteen-colour palette as Qt paints it.
QColor PaletteQColor(int index);

// The drawing surface on anything a QPainter paints: printer, PDF,
// preview image. The painter's origin is the drawable area's corner.
class PainterDrawTarget : public DrawTarget
{
public:
    // pxPerMm: device pixels per page millimetre. penPixelMm: the paper
    // length of one pen "device pixel" (a screen pixel on the preview,
    // PaperPenPixelMm on paper).
    PainterDrawTarget(QPainter &painter, double pxPerMm, double penPixelMm);

    // Clears the painter's whole window to white.
    void cls() override;

protected:
    void drawSegment(double x1, double y1, double x2, double y2, const DrawPen &pen) override;
    void drawText(double left, double top, const QString &text, const DrawFont &font, int color) override;
    double measureWidth(const QString &text, const DrawFont &font) const override;
    double measureHeight(const QString &text, const DrawFont &font) const override;

private:
    // A face at a whole pixel size, loaded once: loading a font is what
    // measuring costs most. The last text measured in it is kept, since a
    // text is measured to fit and then again to place it.
    struct LoadedFont
    {
        QFont font;
        QFontMetricsF metrics;
        QString lastText;
        qreal lastAdvance = -1;
    };
    // A size in points: its face at the nearest whole pixel size, scaled.
    struct SizedFont
    {
        LoadedFont *loaded;
        double scale;     // exact em over the font's whole pixel size
        double emPixels;
    };
    SizedFont sized(const DrawFont &font) const;
    qreal advance(LoadedFont &loaded, const QString &text) const;

    QPainter &m_painter;
    double m_pxPerMm;
    double m_penPixelMm;
    mutable std::map<std::pair<QString, int>, LoadedFont> m_fonts;
};

// One pen pixel on paper: 1/300 inch, so frame widths of 2 and 4 come
// out as 0.17 and 0.34 mm whatever the printer's resolution.
constexpr double PaperPenPixelMm = 25.4 / 300.0;

} // namespace aquivo
