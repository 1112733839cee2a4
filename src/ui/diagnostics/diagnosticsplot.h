#pragma once

#include "core/diagnostics.h"
#include "output/diagnostics/diagnosticsfigure.h"

#include <QWidget>

#include <optional>

namespace aquivo {

// The s/s0–t plot and the residuals under it, drawn by the figure drawer.
// A drag across the upper plot chooses the readings between its ends.
class DiagnosticsPlot : public QWidget
{
    Q_OBJECT

public:
    explicit DiagnosticsPlot(QWidget *parent = nullptr);

    void setDiagnostics(const FitDiagnostics &diagnostics);

    // Where the time t of the plot lies on the widget, half-way up the
    // plot (for tests and the drag's own feedback).
    QPoint pointOfTime(double t) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

Q_SIGNALS:
    // Readings first to last (reading numbers) were chosen by a drag.
    void rangeDragged(int first, int last);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    // Pixels per millimetre of the figure and its top-left corner.
    double scale() const;
    QPointF origin() const;
    QPointF toMm(const QPointF &pixel) const;
    // Texts at least about 11 pixels high whatever the window's size.
    double textScale() const;

    FitDiagnostics m_diagnostics;
    std::optional<HeadPlotFrame> m_frame;
    std::optional<double> m_dragFrom;
    std::optional<double> m_dragTo;
    QPoint m_pressPixel;
};

} // namespace aquivo
