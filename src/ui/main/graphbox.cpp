/*
 * Paints a precomputed ScreenGraph into a square box. GraphBox holds the latest graph and repaints
 * on setGraph. PaintScreenGraph takes any painter and box and maps the graph's coordinates, 0 to
 * ScreenGraph::Size, onto the box with y rising upwards. It draws the grid lines first, then the
 * reading marks, the fitted line and the calculation marks on top, all clipped to the box.
 */
#include "graphbox.h"

#include "render/painterdrawtarget.h"

#include <QPainter>
#include <QStaticText>

#include <algorithm>

namespace aquivo {

namespace {

// The box is 3000 twips (2 1/12 inches) on a standard screen; the marks
// grow with it when the window is larger.
constexpr qreal kNominalInches = 3000.0 / 1440.0;
// Mark size in points at the nominal box size; paintEvent only scales it up, never down.
constexpr qreal kMarkPoints = 4.5;

} // namespace

GraphBox::GraphBox(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Picture1"));
    // The whole rect is filled with white first in paintEvent, so Qt need not clear the
    // background.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setMinimumSize(160, 160);
}

void GraphBox::setGraph(const ScreenGraph &graph)
{
    m_graph = graph;
    update();
}

QSize GraphBox::sizeHint() const
{
    // The nominal side in pixels is 3000/1440 inches times the logical DPI, for example 200 px at
    // 96 dpi.
    const int side = qRound(kNominalInches * logicalDpiX());
    return {side, side};
}

void GraphBox::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QRectF area = rect();
    painter.fillRect(area, Qt::white);
    // A square plot, centred, so the log scale is not distorted.
    const qreal side = std::min(area.width(), area.height()) - 1;
    // Centred horizontally only; the box sits at the top when the widget is taller than it is
    // wide.
    const QRectF box(area.left() + (area.width() - side) / 2, area.top(), side, side);
    // The marks grow with the box side over the nominal side, floored at 1. At 96 dpi a 400 px box
    // gives scale 2 and 9 pt marks, while a 150 px box keeps 4.5 pt.
    const qreal scale = std::max<qreal>(1, side / (kNominalInches * logicalDpiX()));
    PaintScreenGraph(painter, box, m_graph, kMarkPoints * scale);
    painter.setPen(QPen(palette().color(QPalette::Dark), 1));
    painter.drawRect(box);
}

void PaintScreenGraph(QPainter &painter, const QRectF &box, const ScreenGraph &g, qreal markPoints)
{
    // Pixels per graph unit on each axis; py flips y so graph 0 lies on the box's bottom edge.
    const qreal kx = box.width() / ScreenGraph::Size;
    const qreal ky = box.height() / ScreenGraph::Size;
    const auto px = [&](float x) { return box.left() + x * kx; };
    const auto py = [&](float y) { return box.bottom() - y * ky; };

    // save and restore keep the clip, pen, font and hint set here from leaking into the caller's
    // painter.
    painter.save();
    painter.setClipRect(box);
    // Antialiasing is off for everything painted here: grid, marks and line alike.
    painter.setRenderHint(QPainter::Antialiasing, false);

    // A zero-width pen is cosmetic: it is one device pixel wide whatever the painter's transform.
    QPen grid(PaletteQColor(GraphGridColor), 0, Qt::DotLine);
    painter.setPen(grid);
    for (float y : g.gridY)
        painter.drawLine(QPointF(box.left(), py(y)), QPointF(box.right(), py(y)));
    for (float x : g.gridX)
        painter.drawLine(QPointF(px(x), box.top()), QPointF(px(x), box.bottom()));

    QFont font = painter.font();
    font.setPointSizeF(markPoints);
    painter.setFont(font);
    const auto drawMarks = [&](const std::vector<ScreenGraph::Point> &points, const QString &mark, int colour) {
        if (points.empty())
            return;
        // The metrics are for the painter's device, so the offsets match the drawn size.
        // Subtracting half the advance and half the height puts the mark's box centre on the
        // reading.
        const QFontMetricsF metrics(painter.font(), painter.device());
        const QSizeF size(metrics.horizontalAdvance(mark), metrics.height());
        // Laid out once, put where each reading is centred: a logger's test
        // has hundreds of marks, and every edit draws them again.
        QStaticText text(mark);
        text.setTextFormat(Qt::PlainText);
        text.prepare(painter.transform(), painter.font());
        painter.setPen(PaletteQColor(colour));
        for (const ScreenGraph::Point &p : points)
            painter.drawStaticText(QPointF(px(p.x) - size.width() / 2, py(p.y) - size.height() / 2), text);
    };
    // The readings are drawn before the line and the calculation points after it, so ● marks sit
    // on top of the line.
    drawMarks(g.readings, QStringLiteral("○"), GraphMarkColor);

    // The line is drawn only when the graph has one; its two ends are in graph units like the
    // marks.
    if (g.hasLine) {
        painter.setPen(QPen(PaletteQColor(GraphLineColor), 0, Qt::DashDotLine));
        painter.drawLine(QPointF(px(g.lineFrom.x), py(g.lineFrom.y)), QPointF(px(g.lineTo.x), py(g.lineTo.y)));
    }
    drawMarks(g.calcPoints, QStringLiteral("●"), GraphCalcColor);
    painter.restore();
}

} // namespace aquivo

#include "moc_graphbox.cpp"
