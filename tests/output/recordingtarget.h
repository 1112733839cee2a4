#pragma once

#include "output/drawtarget.h"

#include <QList>
#include <QString>

#include <functional>
#include <vector>

namespace aquivo::test {

// A drawing surface that keeps what was drawn. Text is measured as the
// sheets' fonts set it: a full-width character one em wide, a half-width
// one half an em, and every line one em high (size x 25.4 / 72 mm).
class RecordingTarget : public DrawTarget
{
public:
    struct Text
    {
        double left, top, width, height;
        QString text;
        QString font;
        double points;
        int color;
        double right() const { return left + width; }
        double centreX() const { return left + width / 2; }
        double centreY() const { return top + height / 2; }
        double bottom() const { return top + height; }
    };
    struct Line
    {
        double x1, y1, x2, y2;
        DrawPen pen;
    };

    struct Fill
    {
        double left, top, right, bottom;
        int color;
        // Where the fill came among the lines and texts drawn.
        std::size_t linesBefore, textsBefore;
    };

    std::vector<Text> texts;
    std::vector<Line> lines;
    std::vector<Fill> fills;
    int clears = 0;

    // The first text equal to s; nullptr when there is none.
    const Text *find(const QString &s) const;
    QList<const Text *> findAll(const QString &s) const;
    // Lines at a fixed y (horizontal) or x (vertical) within 0.001 mm.
    QList<const Line *> horizontalAt(double y) const;
    QList<const Line *> verticalAt(double x) const;

    static double emMm(double points) { return points * 25.4 / 72.0; }
    static double widthOf(const QString &text, double points);

    void cls() override { ++clears; }

protected:
    void drawSegment(double x1, double y1, double x2, double y2, const DrawPen &pen) override;
    void drawFill(double left, double top, double right, double bottom, int color) override;
    void drawText(double left, double top, const QString &text, const DrawFont &font, int color) override;
    double measureWidth(const QString &text, const DrawFont &font) const override;
    double measureHeight(const QString &text, const DrawFont &font) const override;

private:
    QList<const Line *> linesWhere(const std::function<bool(const Line &)> &keep) const;
};

} // namespace aquivo::test
