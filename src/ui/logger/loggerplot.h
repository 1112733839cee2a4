#pragma once

#include "core/loggeroverview.h"

#include <QWidget>

namespace aquivo {

// The whole logger record at a glance, level against time, with the start
// row marked; a click picks the row nearest in time as the start.
class LoggerPlot : public QWidget
{
    Q_OBJECT

public:
    explicit LoggerPlot(QWidget *parent = nullptr);

    void setOverview(const LoggerOverview &overview);
    void setStartLine(int line);
    const LoggerOverview &overview() const { return m_overview; }
    // Where the plot draws a point, in the widget's coordinates.
    QPointF pointOf(double time, double level) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

Q_SIGNALS:
    // The file line of the row the user clicked.
    void startPicked(int line);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    QRectF plotArea() const;

    LoggerOverview m_overview;
    OverviewFrame m_frame;
    int m_startLine = 0;
};

} // namespace aquivo
