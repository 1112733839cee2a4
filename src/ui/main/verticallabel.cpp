/*
 * Splits a caption into one line per character when it is built, turning each run of whitespace
 * into one empty line. It is sized to the widest character and stacks the lines centred. For
 * example, "ab  c" becomes "a", "b", "", "c", which is four lines high.
 */
#include "verticallabel.h"

#include <QPainter>

namespace aquivo {

VerticalLabel::VerticalLabel(const QString &text, QWidget *parent) : QWidget(parent), m_text(text)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    bool gap = false;
    for (const QChar ch : text) {
        if (ch.isSpace()) {
            if (!gap)
                m_lines.append(QString());
            gap = true;
            continue;
        }
        gap = false;
        m_lines.append(QString(ch));
    }
}

QSize VerticalLabel::sizeHint() const
{
    int width = 0;
    for (const QString &line : m_lines)
        width = std::max(width, fontMetrics().horizontalAdvance(line));
    return {width + 4, fontMetrics().height() * int(m_lines.size())};
}

void VerticalLabel::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setPen(palette().color(QPalette::WindowText));
    const int step = fontMetrics().height();
    // The block is centred vertically; the start goes negative and the ends are clipped when the
    // widget is too short.
    int y = (height() - step * int(m_lines.size())) / 2;
    for (const QString &line : m_lines) {
        p.drawText(QRect(0, y, width(), step), Qt::AlignCenter, line);
        y += step;
    }
}

} // namespace aquivo

#include "moc_verticallabel.cpp"
