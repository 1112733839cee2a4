#pragma once

#include <QStringList>
#include <QWidget>

namespace aquivo {

// A caption set vertically, one character under the other, for the s axis
// of the graph. A run of spaces leaves one empty line.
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
    QStringList m_lines;
};

} // namespace aquivo
