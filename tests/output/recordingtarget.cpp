/*
 * Records each segment, fill and text drawn into plain vectors, and measures text without a font:
 * width comes from counting half and full ems, height is one em. drawText stores the same width
 * that measureWidth reports, so laid-out and recorded positions agree.
 */
#include "recordingtarget.h"

#include <cmath>

namespace aquivo::test {

namespace {
// Code points below U+0100 and the half-width katakana block count as half an em; kanji and
// full-width digits count as a full em.
bool halfWidth(char32_t c)
{
    return c < 0x0100 || (c >= 0xFF61 && c <= 0xFF9F);
}
} // namespace

double RecordingTarget::widthOf(const QString &text, double points)
{
    double ems = 0;
    for (char32_t c : text.toUcs4())
        ems += halfWidth(c) ? 0.5 : 1.0;
    // For example, No.1 at 10 pt is four half ems: 2 × 3.528 = 7.06 mm.
    return ems * emMm(points);
}

const RecordingTarget::Text *RecordingTarget::find(const QString &s) const
{
    // The returned pointers point into the vector and stay good only until more drawing is
    // recorded.
    for (const Text &t : texts) {
        if (t.text == s)
            return &t;
    }
    return nullptr;
}

QList<const RecordingTarget::Text *> RecordingTarget::findAll(const QString &s) const
{
    QList<const Text *> out;
    for (const Text &t : texts) {
        if (t.text == s)
            out.append(&t);
    }
    return out;
}

QList<const RecordingTarget::Line *> RecordingTarget::linesWhere(const std::function<bool(const Line &)> &keep) const
{
    QList<const Line *> out;
    for (const Line &l : lines) {
        if (keep(l))
            out.append(&l);
    }
    return out;
}

QList<const RecordingTarget::Line *> RecordingTarget::horizontalAt(double y) const
{
    return linesWhere([y](const Line &l) { return std::fabs(l.y1 - y) < 1e-3 && std::fabs(l.y2 - y) < 1e-3; });
}

QList<const RecordingTarget::Line *> RecordingTarget::verticalAt(double x) const
{
    return linesWhere([x](const Line &l) { return std::fabs(l.x1 - x) < 1e-3 && std::fabs(l.x2 - x) < 1e-3; });
}

void RecordingTarget::drawSegment(double x1, double y1, double x2, double y2, const DrawPen &pen)
{
    lines.push_back({x1, y1, x2, y2, pen});
}

void RecordingTarget::drawFill(double left, double top, double right, double bottom, int color)
{
    // The counts of lines and texts drawn so far let a test tell which ones the fill was painted
    // over or under.
    fills.push_back({left, top, right, bottom, color, lines.size(), texts.size()});
}

void RecordingTarget::drawText(double left, double top, const QString &text, const DrawFont &font, int color)
{
    texts.push_back({left, top, widthOf(text, font.points), emMm(font.points), text, font.name, font.points, color});
}

double RecordingTarget::measureWidth(const QString &text, const DrawFont &font) const
{
    return widthOf(text, font.points);
}

double RecordingTarget::measureHeight(const QString &, const DrawFont &font) const
{
    return emMm(font.points);
}

} // namespace aquivo::test
