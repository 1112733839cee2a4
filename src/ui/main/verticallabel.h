#pragma once

#include <QWidget>

namespace aquivo {

// A caption written bottom to top, for the s axis of the graph.
class VerticalLabel : public QWidget
{
    Q_OBJECT

public:
    explicit VerticalLabel(const QString &text, QWidget *parent = nullptr);
    QString text() const { return m_text; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_text;
};

} // namespace aquivo
