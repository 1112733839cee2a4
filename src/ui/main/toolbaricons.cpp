/*
 * Builds toolbar icons by painting vector shapes instead of loading images. Every shape is laid
 * out on a 32 × 32 grid. MakeToolIcon paints the chosen one into transparent pixmaps of 16, 24, 32
 * and 48 pixels, scaling the grid to each side, and gathers them into one QIcon so Qt can pick the
 * size nearest to what is asked. drawPage and drawDisk are shared bases that New, DataSheet, Save
 * and SaveAs draw their details over.
 */
#include "toolbaricons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace aquivo {

namespace {

// A sheet of paper with a folded corner, in a 32 × 32 grid.
void drawPage(QPainter &p, const QColor &fill)
{
    // The outline cuts off the top-right corner from (20, 3) to (26, 9). The two lines after the
    // fill draw the fold's inner edges on top.
    QPainterPath page;
    page.moveTo(7, 3);
    page.lineTo(20, 3);
    page.lineTo(26, 9);
    page.lineTo(26, 29);
    page.lineTo(7, 29);
    page.closeSubpath();
    p.setPen(QPen(QColor(70, 70, 70), 1.5));
    p.setBrush(fill);
    p.drawPath(page);
    p.drawLine(QPointF(20, 3), QPointF(20, 9));
    p.drawLine(QPointF(20, 9), QPointF(26, 9));
}

void drawDisk(QPainter &p, const QColor &body)
{
    // A rounded body with two inner rectangles, one at the top and one at the bottom, drawn over
    // it with their own brushes.
    p.setPen(QPen(QColor(40, 40, 60), 1.5));
    p.setBrush(body);
    p.drawRoundedRect(QRectF(4, 4, 24, 24), 2, 2);
    p.setBrush(Qt::white);
    p.drawRect(QRectF(9, 4, 14, 9));
    p.setBrush(QColor(200, 200, 210));
    p.drawRect(QRectF(9, 18, 14, 10));
}

void paint(QPainter &p, ToolIcon which)
{
    // Every ToolIcon value has a case here, so no icon comes out blank.
    switch (which) {
    case ToolIcon::New:
        drawPage(p, Qt::white);
        p.setPen(QPen(QColor(230, 160, 0), 2));
        p.drawLine(QPointF(13, 19), QPointF(21, 19));
        p.drawLine(QPointF(17, 15), QPointF(17, 23));
        break;
    // The braces give the local flap polygon its own scope inside the switch.
    case ToolIcon::Open: {
        p.setPen(QPen(QColor(120, 90, 20), 1.5));
        p.setBrush(QColor(240, 200, 90));
        p.drawRect(QRectF(3, 9, 22, 18));
        p.drawRect(QRectF(3, 6, 9, 4));
        // The flap is sheared and drawn over the folder body and tab, so it overlaps them.
        QPolygonF flap{QPointF(7, 14), QPointF(29, 14), QPointF(25, 27), QPointF(3, 27)};
        p.setBrush(QColor(250, 220, 120));
        p.drawPolygon(flap);
        break;
    }
    // SaveAs is the Save disk plus a diagonal stroke across its lower-right corner.
    case ToolIcon::SaveAs:
        drawDisk(p, QColor(70, 110, 190));
        p.setPen(QPen(QColor(200, 60, 40), 2.5));
        p.drawLine(QPointF(19, 29), QPointF(29, 19));
        break;
    case ToolIcon::Save:
        drawDisk(p, QColor(70, 110, 190));
        break;
    case ToolIcon::Method: {
        p.setPen(QPen(QColor(0, 120, 120), 2.5));
        p.setBrush(Qt::NoBrush);
        // Angles are in sixteenths of a degree. Two 150° arcs leave gaps at 0–30° and 180–210°,
        // and the two arrowheads are placed at those gaps.
        p.drawArc(QRectF(6, 6, 20, 20), 30 * 16, 150 * 16);
        p.drawArc(QRectF(6, 6, 20, 20), 210 * 16, 150 * 16);
        p.setBrush(QColor(0, 120, 120));
        p.drawPolygon(QPolygonF{QPointF(26, 9), QPointF(26, 17), QPointF(19, 13)});
        p.drawPolygon(QPolygonF{QPointF(6, 23), QPointF(6, 15), QPointF(13, 19)});
        break;
    }
    case ToolIcon::DataSheet:
        drawPage(p, Qt::white);
        p.setPen(QPen(QColor(0, 0, 255), 1));
        p.drawLine(QPointF(10, 12), QPointF(10, 26));
        p.drawLine(QPointF(10, 26), QPointF(23, 26));
        p.setPen(QPen(QColor(255, 0, 0), 1.5));
        p.drawLine(QPointF(11, 14), QPointF(22, 24));
        break;
    case ToolIcon::ResultList:
        p.setPen(QPen(QColor(70, 70, 70), 1.5));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(4, 6, 24, 20));
        p.setBrush(QColor(190, 215, 240));
        p.drawRect(QRectF(4, 6, 24, 5));
        for (int y : {16, 21})
            p.drawLine(QPointF(4, y), QPointF(28, y));
        for (int x : {12, 20})
            p.drawLine(QPointF(x, 6), QPointF(x, 26));
        break;
    case ToolIcon::Printer:
        p.setPen(QPen(QColor(60, 60, 60), 1.5));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(9, 3, 14, 10));
        p.setBrush(QColor(170, 170, 175));
        p.drawRoundedRect(QRectF(3, 12, 26, 11), 2, 2);
        p.setBrush(Qt::white);
        p.drawRect(QRectF(9, 19, 14, 10));
        p.setPen(QPen(QColor(0, 160, 0), 2));
        // The 2-wide pen makes the single point show as a small dot.
        p.drawPoint(QPointF(25, 16));
        break;
    }
}

} // namespace

QIcon MakeToolIcon(ToolIcon which)
{
    QIcon icon;
    // All four sizes share one drawing: the grid is scaled rather than redrawn per size.
    for (int side : {16, 24, 32, 48}) {
        QPixmap pixmap(side, side);
        // A new QPixmap's contents are undefined, so it is cleared to transparent before painting.
        pixmap.fill(Qt::transparent);
        QPainter p(&pixmap);
        p.setRenderHint(QPainter::Antialiasing);
        // Maps the 32-unit grid onto the pixmap, for example by 0.5 for 16 px and 1.5 for 48 px.
        p.scale(side / 32.0, side / 32.0);
        paint(p, which);
        // The painter is ended before the pixmap is copied into the icon, so the drawing is
        // complete.
        p.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

} // namespace aquivo
