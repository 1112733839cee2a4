#pragma once

#include "core/graphscale.h"

#include <QWidget>

class QPainter;

namespace aquivo {

// The picture box of the main window's log s–t graph. It only paints what
// BuildScreenGraph computed.
class GraphBox : public QWidget
{
    Q_OBJECT

public:
    explicit GraphBox(QWidget *parent = nullptr);

    void setGraph(const ScreenGraph &graph);
    const ScreenGraph &graph() const { return m_graph; }

    QSize sizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override { return width; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    ScreenGraph m_graph;
};

// Paints a graph into box (device units); markPoints is the size of the
// ○ and ● marks.
void PaintScreenGraph(QPainter &painter, const QRectF &box, const ScreenGraph &graph, qreal markPoints);

} // namespace aquivo
