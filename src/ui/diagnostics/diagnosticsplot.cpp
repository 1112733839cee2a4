/*
 * Shows the fit diagnostics as a head plot above a residual plot, drawn in millimetres and scaled
 * to fit the widget, centred. The frame is built from the diagnostics, the head box and the text
 * scale, and it maps times to millimetres. It is rebuilt whenever the data or the size changes,
 * because the text scale follows the widget's size. A left-button drag across the plot tracks a
 * time span, and releasing it emits the readings that fall inside that span.
 */
#include "diagnosticsplot.h"

#include "render/painterdrawtarget.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace aquivo {

namespace {

constexpr double kFigureHeightMm = HeadPlotHeightMm + ResidualPlotHeightMm;

FigureBox headBox()
{
    return FigureBox{0, 0, FigureWidthMm, HeadPlotHeightMm};
}

} // namespace

DiagnosticsPlot::DiagnosticsPlot(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("diagnosticsPlot"));
    setAttribute(Qt::WA_OpaquePaintEvent);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setCursor(Qt::CrossCursor);
    setToolTip(QStringLiteral("グラフ上をドラッグすると、その間の測定値で計算します。"));
}

void DiagnosticsPlot::setDiagnostics(const FitDiagnostics &diagnostics)
{
    m_diagnostics = diagnostics;
    m_frame.emplace(m_diagnostics, headBox(), textScale());
    update();
}

double DiagnosticsPlot::textScale() const
{
    constexpr double labelMm = 7 * 25.4 / 72; // the labels' size on paper
    // Example: labels are 7 pt, about 2.47 mm; at 2 pixels a millimetre they would be 4.94 pixels,
    // so text is scaled by about 2.23 to reach 11 pixels, and the scale never goes below 1.
    return std::max(1.0, 11.0 / (labelMm * scale()));
}

void DiagnosticsPlot::resizeEvent(QResizeEvent *)
{
    // The text scale depends on the size, so the frame must be rebuilt here before the next paint.
    m_frame.emplace(m_diagnostics, headBox(), textScale());
}

QSize DiagnosticsPlot::sizeHint() const
{
    const double px = logicalDpiX() / 25.4;
    return {int(FigureWidthMm * px * 0.8), int(kFigureHeightMm * px * 0.8)};
}

QSize DiagnosticsPlot::minimumSizeHint() const
{
    return {360, int(360 * kFigureHeightMm / FigureWidthMm)};
}

double DiagnosticsPlot::scale() const
{
    // The smaller of the two fits keeps the whole figure visible; the 0.1 floor keeps toMm from
    // dividing by zero.
    return std::max(0.1, std::min(width() / FigureWidthMm, height() / kFigureHeightMm));
}

QPointF DiagnosticsPlot::origin() const
{
    const double s = scale();
    return {(width() - FigureWidthMm * s) / 2, (height() - kFigureHeightMm * s) / 2};
}

QPointF DiagnosticsPlot::toMm(const QPointF &pixel) const
{
    return (pixel - origin()) / scale();
}

QPoint DiagnosticsPlot::pointOfTime(double t) const
{
    if (!m_frame)
        return {};
    const FigureBox &p = m_frame->plot();
    const QPointF mm(m_frame->xOfTime(t), p.top + p.height / 2);
    return (origin() + mm * scale()).toPoint();
}

void DiagnosticsPlot::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // The widget paints opaquely, so the whole rect is filled white first.
    painter.fillRect(rect(), Qt::white);
    if (!m_frame)
        return;
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.translate(origin());
    const double s = scale();
    // The scale s is pixels per millimetre, and 1/s millimetre is one screen pixel.
    PainterDrawTarget target(painter, s, 1.0 / s);
    // Without a drag, both ends are passed as -1.
    DrawHeadPlot(target, m_diagnostics, *m_frame, m_dragFrom.value_or(-1), m_dragTo.value_or(-1));
    DrawResidualPlot(target, m_diagnostics, *m_frame, FigureBox{0, HeadPlotHeightMm, FigureWidthMm, ResidualPlotHeightMm});
}

void DiagnosticsPlot::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !m_frame)
        return;
    const QPointF mm = toMm(event->position());
    const FigureBox &p = m_frame->plot();
    if (mm.x() < p.left || mm.x() > p.right() || mm.y() < p.top || mm.y() > p.bottom())
        return;
    // The press pixel is kept so that release can tell a click from a drag.
    m_pressPixel = event->position().toPoint();
    m_dragFrom = m_frame->timeOfX(mm.x());
    m_dragTo = m_dragFrom;
    update();
}

void DiagnosticsPlot::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_dragFrom || !m_frame)
        return;
    // The moving end is clamped to 0..timeMax, even when the pointer leaves the plot.
    m_dragTo = std::clamp(m_frame->timeOfX(toMm(event->position()).x()), 0.0, m_frame->timeMax());
    update();
}

void DiagnosticsPlot::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !m_dragFrom || !m_frame)
        return;
    const double from = *m_dragFrom;
    const double to = std::clamp(m_frame->timeOfX(toMm(event->position()).x()), 0.0, m_frame->timeMax());
    const bool moved = (event->position().toPoint() - m_pressPixel).manhattanLength() >= 4;
    // Drag state is cleared and a repaint queued before any signal goes out.
    m_dragFrom.reset();
    m_dragTo.reset();
    update();
    // A click is not a drag: it chooses nothing.
    if (!moved)
        return;
    if (const auto span = ReadingsInTimeSpan(m_diagnostics, from, to))
        Q_EMIT rangeDragged(span->first, span->last);
}

} // namespace aquivo

#include "moc_diagnosticsplot.cpp"
