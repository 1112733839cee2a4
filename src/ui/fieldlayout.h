#pragma once

#include <QLabel>
#include <QWidget>

namespace aquivo {

// A caption; its access key moves the focus to the buddy.
inline QLabel *FieldLabel(const QString &text, QWidget *buddy = nullptr)
{
    auto *l = new QLabel(text);
    if (buddy)
        l->setBuddy(buddy);
    return l;
}

// Width of a box that holds about n characters of the widget's font.
inline int DigitBoxWidth(const QWidget *w, int chars)
{
    return w->fontMetrics().horizontalAdvance(QLatin1Char('0')) * chars + 12;
}

} // namespace aquivo
