/*
 * Draws a logger overview as a line of level against time inside a padded plot area, and turns
 * left clicks into start-line picks. setOverview stores the overview and derives an OverviewFrame
 * from it. The frame maps a time and level to an offset in the area (place) and maps an x offset
 * back to a time (timeAt). pointOf and the click handler both use that frame with the area from
 * plotArea, so what is drawn and what is picked agree. A click only emits startPicked; the red
 * marker moves only when setStartLine is called.
 */
#include "loggerplot.h"

#include "core/numberformat.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace aquivo {

LoggerPlot::LoggerPlot(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("LoggerPlot"));
    setCursor(Qt::CrossCursor);
    setToolTip(QStringLiteral("クリックした位置に最も近い行を開始行にします。"));
    // The vertical policy is fixed, so the height stays at the hint's eight text lines while the
    // width follows the layout.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void LoggerPlot::setOverview(const LoggerOverview &overview)
{
    m_overview = overview;
    // The frame is derived from the stored copy and replaced along with it, so pointOf and clicks
    // always use the scale of the current record.
    m_frame = FrameOverview(m_overview);
    update();
}

void LoggerPlot::setStartLine(int line)
{
    m_startLine = line;
    update();
}

QSize LoggerPlot::sizeHint() const
{
    // Sixty digit widths by eight text lines. For example, a 7 px '0' and 16 px lines give 420 ×
    // 128.
    return {fontMetrics().horizontalAdvance(QLatin1Char('0')) * 60, fontMetrics().height() * 8};
}

QSize LoggerPlot::minimumSizeHint() const
{
    // The height is the same, but only twenty digits wide: the narrowest the layout may squeeze it
    // to.
    return {fontMetrics().horizontalAdvance(QLatin1Char('0')) * 20, fontMetrics().height() * 8};
}

QRectF LoggerPlot::plotArea() const
{
    // Room for the level labels at the left and the time labels below.
    const QFontMetrics fm = fontMetrics();
    const int pad = fm.height() / 2;
    // The left margin fits the widest level label plus half a line. The bottom margin is one text
    // line plus 2 px for the time row drawn at area.bottom() + 2. With a 16 px font, pad is 8, so
    // the top and right insets are 8 and the bottom inset is 18.
    return QRectF(rect()).adjusted(fm.horizontalAdvance(QStringLiteral("-00.00 m")) + pad, pad, -pad, -fm.height() - 2);
}

QPointF LoggerPlot::pointOf(double time, double level) const
{
    const QRectF area = plotArea();
    // The frame returns an offset within the area's size; adding the area's top-left turns it into
    // widget coordinates.
    return area.topLeft() + m_frame.place(time, level, area.size());
}

void LoggerPlot::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Base));
    const QRectF area = plotArea();
    painter.setPen(QPen(palette().color(QPalette::Mid), 1));
    painter.drawRect(area);
    // The background and border are drawn first, so an empty overview still shows an empty box.
    if (m_overview.times.empty())
        return;
    painter.setPen(palette().color(QPalette::WindowText));
    const QFontMetrics fm = fontMetrics();
    const qreal below = area.bottom() + 2;
    const QRectF timeRow(area.left(), below, area.width(), fm.height());
    // The time range goes at the two ends of the row below the area, with a centred caption
    // between them.
    painter.drawText(timeRow, Qt::AlignLeft | Qt::AlignTop, FormatValue(m_frame.timeMin, u"0") + QStringLiteral(" 秒"));
    painter.drawText(timeRow, Qt::AlignHCenter | Qt::AlignTop, QStringLiteral("最初のデータからの時間"));
    painter.drawText(timeRow, Qt::AlignRight | Qt::AlignTop, FormatValue(m_frame.timeMax, u"0") + QStringLiteral(" 秒"));
    if (m_frame.hasLevels) {
        const QRectF levelColumn(0, area.top(), area.left() - 4, area.height());
        // levelMin is labelled at the top of the area and levelMax at the bottom.
        painter.drawText(levelColumn, Qt::AlignRight | Qt::AlignTop, FormatValue(m_frame.levelMin, u"0.00") + QStringLiteral(" m"));
        painter.drawText(levelColumn, Qt::AlignRight | Qt::AlignBottom, FormatValue(m_frame.levelMax, u"0.00") + QStringLiteral(" m"));
    }
    // Without levels only the placeholder message is drawn, but the start marker below is still
    // drawn when the start line has a time.
    if (!m_frame.hasLevels) {
        painter.setPen(palette().color(QPalette::PlaceholderText));
        painter.drawText(area, Qt::AlignCenter, QStringLiteral("水位を求められないため、描けません。"));
    } else {
        // One path through the known levels; an unknown one breaks it.
        QPainterPath path;
        // open says whether the previous reading was plotted. A non-finite level clears it, so
        // levels 1, NaN, 2, 3 give one subpath for 1 and another for 2 and 3.
        bool open = false;
        for (std::size_t i = 0; i < m_overview.times.size(); ++i) {
            // levels is read at every index of times, so it must be at least as long as times.
            const double level = m_overview.levels[i];
            if (!std::isfinite(level)) {
                open = false;
                continue;
            }
            const QPointF p = pointOf(m_overview.times[i], level);
            if (open)
                path.lineTo(p);
            else
                path.moveTo(p);
            open = true;
        }
        // From here on the curve and the start marker are antialiased; the labels above were not.
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(QColor(0, 0, 128), 1.2));
        painter.drawPath(path);
    }
    // The marker's x comes from the start line's time, and no marker is drawn when
    // OverviewTimeOfLine gives no time. levelMin only fills the level argument, since just x is
    // used.
    if (const std::optional<double> start = OverviewTimeOfLine(m_overview, m_startLine)) {
        const qreal x = pointOf(*start, m_frame.levelMin).x();
        painter.setPen(QPen(QColor(200, 0, 0), 1.5));
        painter.drawLine(QPointF(x, area.top()), QPointF(x, area.bottom()));
    }
}

void LoggerPlot::mousePressEvent(QMouseEvent *event)
{
    // Only left clicks on a loaded overview pick a start.
    if (event->button() != Qt::LeftButton || m_overview.times.empty())
        return;
    const QRectF area = plotArea();
    // The click's x, made relative to the area, goes back through the same frame that placed the
    // points.
    const double time = m_frame.timeAt(event->position().x() - area.left(), area.width());
    // A line of zero or less is dropped and emits nothing.
    if (const int line = NearestOverviewLine(m_overview, time); line > 0)
        Q_EMIT startPicked(line);
}

} // namespace aquivo

#include "moc_loggerplot.cpp"
