#include "verticallabel.h"

#include <QPainter>

namespace aquivo {

VerticalLabel::VerticalLabel(const QString &text, QWidget *parent) : QWidget(parent), m_text(text)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
}

QSize VerticalLabel::sizeHint() const
{
    return {fontMetrics().height() + 2, fontMetrics().horizontalAdvance(m_text) + 4};
}

void VerticalLabel::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setPen(palette().color(QPalette::WindowText));
    p.translate(0, height());
    p.rotate(-90);
    p.drawText(QRect(0, 0, height(), width()), Qt::AlignCenter, m_text);
}

} // namespace aquivo
