#pragma once

#include <QString>

#include <cstdint>

namespace aquivo {

// One of the sixteen standard colours; colours are kept as palette indexes
// in the settings, so the surfaces translate them only when they draw.
struct PaletteRgb
{
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    friend bool operator==(const PaletteRgb &, const PaletteRgb &) = default;
};

// Index 0..15; anything else is black, so a hand-edited setting cannot
// make a line vanish in white or crash a drawer.
PaletteRgb PaletteColor(int index);

enum LineStyle : int { StyleSolid = 0, StyleDashed = 1, StyleDotted = 2, StyleDashDot = 3, StyleDashDotDot = 4 };

// The three font names the sheets ask for.
namespace fonts {
QString mincho();   // "ＭＳ 明朝"
QString gothic();   // "ＭＳ ゴシック"
QString pGothic();  // "ＭＳ Ｐゴシック"
} // namespace fonts

struct DrawPen
{
    int width = 1;   // device pixels
    int style = StyleSolid;
    int color = 0;   // palette index
    friend bool operator==(const DrawPen &, const DrawPen &) = default;
};

// The font sizes a surface draws, in points.
constexpr double MinFontPoints = 1;
constexpr double MaxFontPoints = 100;

struct DrawFont
{
    QString name;
    double points = 10;
};

// The page surface the sheet drawers draw on, in millimetres. The state
// (origin, position, font, pen) stays until changed, so a drawer sets what
// it needs before it draws. Backings supply the four protected hooks.
class DrawTarget
{
public:
    virtual ~DrawTarget() = default;

    // A point (x, y) lands at (x - scaleLeft, y - scaleTop) from the
    // top-left corner of the drawable area.
    void setScaleLeft(double v) { m_scaleLeft = v; }
    void setScaleTop(double v) { m_scaleTop = v; }
    double scaleLeft() const { return m_scaleLeft; }
    double scaleTop() const { return m_scaleTop; }

    void setCurrentX(double x) { m_currentX = x; }
    void setCurrentY(double y) { m_currentY = y; }
    double currentX() const { return m_currentX; }
    double currentY() const { return m_currentY; }

    void setFontName(const QString &name) { m_font.name = name; }
    // Held within what a page can show, as pen widths are: a mark size of 0
    // or 1e17 from a hand-edited setting would draw nothing or write a
    // corrupt page.
    void setFontSize(double points);
    const QString &fontName() const { return m_font.name; }
    double fontSize() const { return m_font.points; }
    const DrawFont &font() const { return m_font; }

    void setDrawWidth(int pixels) { m_pen.width = pixels < 1 ? 1 : pixels; }
    void setDrawStyle(int style) { m_pen.style = style; }
    void setForeColor(int index) { m_pen.color = index; }
    int drawWidth() const { return m_pen.width; }
    int drawStyle() const { return m_pen.style; }
    int foreColor() const { return m_pen.color; }

    // One segment in the current pen, in the fore colour or the one given.
    void line(double x1, double y1, double x2, double y2);
    void line(double x1, double y1, double x2, double y2, int color);
    // A segment from where the previous one ended.
    void lineTo(double x2, double y2);
    // A rectangle filled in a colour, with no outline: what was drawn there
    // before lies behind it.
    void fill(double left, double top, double right, double bottom, int color);

    // Prints text with its top-left corner at the current position. With
    // stay the position moves to the text's right end, for an exponent or
    // running text; otherwise to the start of the next line.
    void print(const QString &text, bool stay = false);

    double textWidth(const QString &text) const;
    double textHeight(const QString &text) const;

    // Clears a preview before a page is drawn again; paper ignores it.
    virtual void cls() {}

protected:
    // Coordinates are relative to the drawable area's top-left corner.
    virtual void drawSegment(double x1, double y1, double x2, double y2, const DrawPen &pen) = 0;
    virtual void drawFill(double left, double top, double right, double bottom, int color) = 0;
    virtual void drawText(double left, double top, const QString &text, const DrawFont &font, int color) = 0;
    virtual double measureWidth(const QString &text, const DrawFont &font) const = 0;
    virtual double measureHeight(const QString &text, const DrawFont &font) const = 0;

private:
    double m_scaleLeft = 0;
    double m_scaleTop = 0;
    double m_currentX = 0;
    double m_currentY = 0;
    double m_lastX = 0;
    double m_lastY = 0;
    DrawFont m_font{fonts::mincho(), 10};
    DrawPen m_pen;
};

// The first of the sizes from, from - step, ... down to to (points, each
// times fontScale) at which text is narrower than width (or, with
// widthMayEqual, at most width wide); to when none is. Found by a search
// over those steps, measuring the text a few times rather than at every
// step. The target is left at the size returned.
double FitFontSize(DrawTarget &target, const QString &text, double from, double to, double step, double width,
                   bool widthMayEqual, double fontScale = 1);

} // namespace aquivo
