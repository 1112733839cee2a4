/*
 * Draws the fit diagnostics: a plot of head against time with the readings and the fitted line, a
 * residual plot under it, and a page that adds a heading, statistics, warnings and the table of
 * regression windows. HeadPlotFrame is built once from the FitDiagnostics and a box and fixes both
 * axes: log head decades, normalised by s0 when s0 is positive, and a linear or log time axis.
 * DrawHeadPlot and DrawResidualPlot both map through the same frame, so their time axes line up.
 * The DrawTarget keeps font, colour, style and width between calls, so each routine sets what it
 * needs before it draws.
 */
#include "diagnosticsfigure.h"

#include "core/numberformat.h"
#include "core/segmentclip.h"
#include "core/testrecord.h"
#include "output/drawtarget.h"

#include <algorithm>
#include <cmath>

namespace aquivo {

namespace {

// Palette indexes of the figure.
constexpr int kInk = 0;
constexpr int kGrid = 9;       // light blue
constexpr int kBand = 7;       // silver: the shaded band
constexpr int kReading = 1;    // blue ○
constexpr int kRange = 12;     // light red ●
constexpr int kSelection = 2;  // green: a drag in progress
constexpr double kMarkPoints = 6;
constexpr double kLabelPoints = 7;

const QString kOpenMark = QStringLiteral("○");
const QString kFullMark = QStringLiteral("●");
// The top of the s/s0 axis.
constexpr double kHeadTop = 1.2;
// A reading beyond the plot, drawn on its edge.
const QString kOpenClipped = QStringLiteral("△");
const QString kFullClipped = QStringLiteral("▲");

// 1, 2 or 5 times a power of ten at or above v.
double niceStep(double v)
{
    // Zero, negative, NaN or infinite input gives 1. Example: v = 0.34 gives p = 0.1; 0.1 and 0.2
    // are too small, so the result is 0.5. The tolerance lets a product that rounding left a hair
    // below v still count.
    if (!(v > 0) || !std::isfinite(v))
        return 1;
    const double p = std::pow(10.0, std::floor(std::log10(v)));
    for (double f : {1.0, 2.0, 5.0, 10.0}) {
        if (f * p >= v * (1 - 1e-12))
            return f * p;
    }
    return 10 * p;
}

void clippedLine(DrawTarget &t, const FigureBox &b, double x1, double y1, double x2, double y2)
{
    // Only the part inside the box is drawn; a segment wholly outside draws nothing.
    if (const auto s = ClipSegment({x1, y1, x2, y2}, b.left, b.top, b.right(), b.bottom()))
        t.line(s->x1, s->y1, s->x2, s->y2);
}

void centredText(DrawTarget &t, double x, double y, const QString &text)
{
    // The current position is the text's top-left, so the text is moved back by half its size to
    // centre it on (x, y).
    t.setCurrentX(x - t.textWidth(text) / 2);
    t.setCurrentY(y - t.textHeight(text) / 2);
    t.print(text);
}

void textAt(DrawTarget &t, double left, double top, const QString &text)
{
    t.setCurrentX(left);
    t.setCurrentY(top);
    t.print(text);
}

void rightText(DrawTarget &t, double right, double centreY, const QString &text)
{
    t.setCurrentX(right - t.textWidth(text));
    t.setCurrentY(centreY - t.textHeight(text) / 2);
    t.print(text);
}

void frame(DrawTarget &t, const FigureBox &b)
{
    t.setDrawStyle(StyleSolid);
    t.setForeColor(kInk);
    t.line(b.left, b.top, b.right(), b.top);
    t.lineTo(b.right(), b.bottom());
    t.lineTo(b.left, b.bottom());
    t.lineTo(b.left, b.top);
}

void timeGrid(DrawTarget &t, const HeadPlotFrame &f, const FigureBox &plot, bool labels)
{
    t.setFontName(fonts::gothic());
    t.setFontSize(kLabelPoints * f.textScale());
    const QList<HeadPlotFrame::TimeTick> ticks = f.timeTicks();
    for (qsizetype i = 0; i < ticks.size(); ++i) {
        const double time = ticks[i].time;
        const double x = f.xOfTime(time);
        // The first and last ticks lie on the frame, so only the inner ticks get a dotted grid
        // line.
        if (i > 0 && i + 1 < ticks.size()) {
            t.setDrawStyle(StyleDotted);
            t.setForeColor(kGrid);
            t.line(x, plot.top, x, plot.bottom());
        }
        if (labels && ticks[i].labelled) {
            t.setForeColor(kInk);
            // On a log axis each labelled value chooses its own format; on a linear axis the step
            // sets one format for all labels.
            const QString pattern = f.logTime() ? AxisLabelFormat(time) : LinearLabelFormat(f.timeStep());
            centredText(t, x, plot.bottom() + 2.5 * f.textScale(), FormatValue(time, pattern));
        }
    }
}

// The readings of a drag: at most as many lines as there are ends.
void selectionLines(DrawTarget &t, const HeadPlotFrame &f, const FigureBox &plot, double t1, double t2)
{
    // A negative time means no drag. Both ends must be set, and each end is clamped to the plot,
    // so a drag past the edge is drawn on the frame.
    if (t1 < 0 || t2 < 0)
        return;
    t.setDrawStyle(StyleDashed);
    t.setDrawWidth(2);
    t.setForeColor(kSelection);
    for (double time : {t1, t2}) {
        const double x = std::clamp(f.xOfTime(time), plot.left, plot.right());
        t.line(x, plot.top, x, plot.bottom());
    }
    t.setDrawWidth(1);
}

QString eForm(double v)
{
    // Non-positive or non-finite values show as －, since an exponent form of them would mislead.
    return v > 0 && std::isfinite(v) ? FormatValue(v, u"0.00E-0") : QStringLiteral("－");
}

bool inRange(const FitDiagnostics &d, int i)
{
    return d.hasRange() && i >= d.rangeFirst && i <= d.rangeLast;
}

// One entry of the legend: a sample (a mark, a line or the band) and its
// label.
struct LegendEntry
{
    enum Sample { Mark, SolidLine, DashedLine, Band } sample;
    QString mark;
    int color;
    QString label;
};

QVector<LegendEntry> legendEntries(const FitDiagnostics &d, const HeadPlotFrame &f)
{
    QVector<LegendEntry> entries;
    entries.push_back({LegendEntry::Mark, kOpenMark, kReading, QStringLiteral("測定値")});
    if (d.hasRange()) {
        entries.push_back({LegendEntry::Mark, kFullMark, kRange, QStringLiteral("計算範囲の測定値")});
        entries.push_back({LegendEntry::SolidLine, {}, kInk, QStringLiteral("当てはめた直線")});
        entries.push_back({LegendEntry::DashedLine, {}, kInk, QStringLiteral("その延長")});
    }
    if (f.normalised())
        entries.push_back({LegendEntry::Band, {}, kBand, QStringLiteral("推奨範囲（Butler 1998）")});
    bool clipped = false;
    for (const FitPoint &p : d.points)
        clipped = clipped || f.place(p).clipped;
    if (clipped)
        entries.push_back({LegendEntry::Mark, kOpenClipped + kFullClipped, kInk, QStringLiteral("グラフ外の測定値（縁に表示）")});
    return entries;
}

// The legend on one row ending at right, between left and right: its
// font shrinks until it fits.
void drawLegend(DrawTarget &t, const QVector<LegendEntry> &entries, double left, double right, double top, double ts)
{
    t.setFontName(fonts::gothic());
    const double sampleWidth = 6 * ts;
    // Sets the font size as a side effect. Each entry takes its sample, a third of an ideographic
    // space, its label, then a full space; the last space is taken off the total.
    const auto widthAt = [&](double points) {
        t.setFontSize(points * ts);
        const double gap = t.textWidth(QStringLiteral("　"));
        double w = 0;
        for (const LegendEntry &e : entries) {
            const double sample = e.sample == LegendEntry::Mark ? t.textWidth(e.mark) : sampleWidth;
            w += sample + gap / 3 + t.textWidth(e.label) + gap;
        }
        return w - gap;
    };
    double points = kLabelPoints;
    // The font shrinks in half-point steps from 7 and stops at 4 even if the legend is still too
    // wide.
    while (points > 4 && widthAt(points) > right - left)
        points -= 0.5;
    // Called again so the font is left at the chosen size before gap and rowHeight are measured.
    const double total = widthAt(points);
    const double gap = t.textWidth(QStringLiteral("　"));
    const double rowHeight = t.textHeight(QStringLiteral("0"));
    const double centreY = top + rowHeight / 2;
    double x = right - total;
    for (const LegendEntry &e : entries) {
        t.setForeColor(e.color);
        switch (e.sample) {
        case LegendEntry::Mark:
            // ○ and ● use mincho, as DrawHeadPlot draws them; the △▲ pair uses gothic, matching
            // the clipped marks.
            t.setFontName(e.mark == kOpenMark || e.mark == kFullMark ? fonts::mincho() : fonts::gothic());
            textAt(t, x, top, e.mark);
            x += t.textWidth(e.mark);
            t.setFontName(fonts::gothic());
            break;
        case LegendEntry::SolidLine:
        case LegendEntry::DashedLine:
            t.setDrawStyle(e.sample == LegendEntry::SolidLine ? StyleSolid : StyleDashed);
            t.setDrawWidth(e.sample == LegendEntry::SolidLine ? 2 : 1);
            t.line(x, centreY, x + sampleWidth, centreY);
            t.setDrawWidth(1);
            x += sampleWidth;
            break;
        case LegendEntry::Band:
            t.setDrawStyle(StyleSolid);
            for (double y = centreY - rowHeight / 4; y <= centreY + rowHeight / 4; y += 0.25)
                t.line(x, y, x + sampleWidth, y);
            x += sampleWidth;
            break;
        }
        x += gap / 3;
        t.setForeColor(kInk);
        textAt(t, x, top, e.label);
        x += t.textWidth(e.label) + gap;
    }
    t.setDrawStyle(StyleSolid);
}

// Breaks text into lines narrower than width at the current font.
QStringList wrapped(const DrawTarget &t, const QString &text, double width)
{
    // Greedy, one character at a time. A character wider than width still gets a line of its own,
    // and empty text gives no lines.
    QStringList lines;
    QString current;
    for (const QChar c : text) {
        if (!current.isEmpty() && t.textWidth(current + c) > width) {
            lines << current;
            current.clear();
        }
        current += c;
    }
    if (!current.isEmpty())
        lines << current;
    return lines;
}

} // namespace

HeadPlotFrame::HeadPlotFrame(const FitDiagnostics &d, const FigureBox &box, double textScale)
    : m_box(box)
    , m_textScale(textScale > 1 ? textScale : 1)
{
    const double ts = m_textScale;
    // The plot is inset from the box: room at the left for the head labels, 6·ts at the top for
    // the title and legend, and 8·ts at the bottom for the time labels and title.
    m_plot = FigureBox{box.left + 4 + 10 * ts, box.top + 6 * ts, box.width - 8 - 10 * ts, box.height - 14 * ts};
    m_normalised = d.s0 > 0;
    m_normaliser = m_normalised ? d.s0 : 1.0;
    // When normalised, the range starts as RecommendedHeadLow up to 1, so the band always shows.
    // When not normalised, the first reading seeds it; with no readings it stays 0, giving decades
    // 0 to 1.
    double lowLog = m_normalised ? std::log10(RecommendedHeadLow) : 0;
    double highLog = m_normalised ? 0 : lowLog;
    double timeMax = 0;
    for (int i = 0; i < d.points.size(); ++i) {
        const double v = plottedLog(d.points[i]);
        if (i == 0 && !m_normalised)
            lowLog = highLog = v;
        lowLog = std::min(lowLog, v);
        highLog = std::max(highLog, v);
        timeMax = std::max(timeMax, d.points[i].t);
    }
    // A reading within rounding of a decade is on it, not beyond it.
    constexpr double onDecade = 1e-6;
    // Example: lowLog −1.3 gives decade −2. A highLog of 1e−7 lies within rounding of 0, so ceil
    // gives 0, not 1. At least one decade is kept.
    m_decadeLow = int(std::floor(lowLog + onDecade));
    m_decadeHigh = std::max(m_decadeLow + 1, int(std::ceil(highLog - onDecade)));
    // Plenty of decades means a reading far off the others: the plot keeps
    // six, from the top, so the range stays readable.
    m_decadeLow = std::max(m_decadeLow, m_decadeHigh - 6);
    // A reading above s0 (a disturbed start, an overshoot) does not
    // stretch the axis: it stops at 1.2.
    m_topLog = m_normalised ? std::log10(kHeadTop) : double(m_decadeHigh);
    // When normalised, the top is log10 1.2, decade lines reach 0, and at least the decade from
    // 0.1 to 1 is shown.
    if (m_normalised) {
        m_decadeHigh = 0;
        m_decadeLow = std::min(m_decadeLow, -1);
    }
    // Example: a last time of 130 gives a step of niceStep(26) = 50 and an axis end of 3 × 50 =
    // 150. With no positive time, the step is 0.2 and the axis ends at 1.
    m_timeStep = niceStep((timeMax > 0 ? timeMax : 1) / 5);
    m_timeMax = std::max(1.0, std::ceil(timeMax / m_timeStep - 1e-9)) * m_timeStep;

    // Logged densely at first: half of the readings in the first tenth.
    int early = 0;
    double firstPositive = 0;
    for (const FitPoint &p : d.points) {
        early += p.t <= timeMax / 10;
        if (p.t > 0 && (firstPositive == 0 || p.t < firstPositive))
            firstPositive = p.t;
    }
    // Example: times 1, 2, 5, 10, 100 give a tenth of 10, four early readings out of five, and a
    // span of 100, so the axis is logarithmic.
    m_logTime = d.points.size() >= 4 && timeMax > 0 && firstPositive > 0 && 2 * early >= d.points.size()
        && timeMax / firstPositive >= 10;
    if (m_logTime) {
        // Whole decades from the first positive time up to the last; times 1 to 100 give decades 0
        // to 2. The axis end becomes 10 to the top decade.
        m_timeDecadeLow = int(std::floor(std::log10(firstPositive) + 1e-9));
        m_timeDecadeHigh = std::max(m_timeDecadeLow + 1, int(std::ceil(std::log10(timeMax) - 1e-9)));
        m_timeMax = std::pow(10.0, m_timeDecadeHigh);
    }
}

double HeadPlotFrame::xOfTime(double t) const
{
    // On a log axis, zero or negative times and times below the low decade all go to the left
    // edge.
    if (m_logTime) {
        const double low = m_timeDecadeLow;
        const double logT = t > 0 ? std::log10(t) : low;
        return m_plot.left + (std::max(logT, low) - low) / (m_timeDecadeHigh - low) * m_plot.width;
    }
    return m_plot.left + t / m_timeMax * m_plot.width;
}

double HeadPlotFrame::timeOfX(double x) const
{
    // The inverse of xOfTime; DrawHeadPlot uses it to turn plot edges and curve pieces back into
    // times.
    const double share = (x - m_plot.left) / m_plot.width;
    if (m_logTime)
        return std::pow(10.0, m_timeDecadeLow + share * (m_timeDecadeHigh - m_timeDecadeLow));
    return share * m_timeMax;
}

QList<HeadPlotFrame::TimeTick> HeadPlotFrame::timeTicks() const
{
    QList<TimeTick> ticks;
    if (m_logTime) {
        // Each decade gets 1 to 9 times its power, and the top decade only its 1; only the powers
        // are labelled. Decades 0 to 2 give 19 ticks.
        for (int decade = m_timeDecadeLow; decade <= m_timeDecadeHigh; ++decade) {
            for (int i = 1; i <= (decade < m_timeDecadeHigh ? 9 : 1); ++i)
                ticks.append({i * std::pow(10.0, decade), i == 1});
        }
        return ticks;
    }
    // Linear ticks run from 0 in steps, all labelled; the rounding guards against a count such as
    // 2.9999.
    const int steps = int(std::lround(m_timeMax / m_timeStep));
    for (int i = 0; i <= steps; ++i)
        ticks.append({i * m_timeStep, true});
    return ticks;
}

double HeadPlotFrame::yOfLog(double logValue) const
{
    // decadeLow is at the bottom and topLog at the top.
    return m_plot.bottom() - (logValue - m_decadeLow) / (m_topLog - m_decadeLow) * m_plot.height;
}

double HeadPlotFrame::plottedLog(double logS) const
{
    // For a log10 s, such as the fitted line's intercept plus slope times t, shifted by the
    // normaliser.
    return logS - std::log10(m_normaliser);
}

double HeadPlotFrame::plottedLog(const FitPoint &point) const
{
    return std::log10(point.s / m_normaliser);
}

HeadPlotFrame::Placement HeadPlotFrame::place(const FitPoint &point) const
{
    constexpr double rounding = 1e-6;
    const double v = plottedLog(point);
    Placement p;
    const double timeLow = m_logTime ? std::pow(10.0, m_timeDecadeLow) : 0.0;
    // The tolerance keeps a reading within rounding of an edge from counting as beyond it. A NaN
    // log fails both tests and is clipped.
    p.clipped = !(v <= m_topLog + rounding && v >= m_decadeLow - rounding) || point.t < timeLow || point.t > m_timeMax;
    // A clipped reading is drawn on the nearest edge; a non-finite log (s at or below zero) goes
    // to the bottom.
    p.x = xOfTime(std::clamp(point.t, timeLow, m_timeMax));
    p.y = yOfLog(std::clamp(std::isfinite(v) ? v : double(m_decadeLow), double(m_decadeLow), m_topLog));
    return p;
}

void DrawHeadPlot(DrawTarget &t, const FitDiagnostics &d, const HeadPlotFrame &f, double selectionT1,
                  double selectionT2)
{
    // Drawn in order: band, grid, frame, titles and legend, fitted line, marks, and selection. The
    // marks come after the line so it never covers them.
    const FigureBox &p = f.plot();
    const double ts = f.textScale();
    t.setDrawWidth(1);

    // The recommended band, shaded by close lines so every surface shows it.
    if (f.normalised()) {
        // The band is limited to the plot, so a band running past the bottom decade stops at the
        // frame.
        const double yTop = std::max(p.top, f.yOfLog(std::log10(RecommendedHeadHigh)));
        const double yBottom = std::min(p.bottom(), f.yOfLog(std::log10(RecommendedHeadLow)));
        t.setDrawStyle(StyleSolid);
        t.setForeColor(kBand);
        for (double y = yTop; y <= yBottom; y += 0.25)
            t.line(p.left, y, p.right(), y);
        t.setFontName(fonts::gothic());
        t.setFontSize(kLabelPoints * ts);
        t.setForeColor(kInk);
        // At the right end of the band, or at the left where readings lie
        // under the right one (a log time axis puts the band's readings
        // there).
        const QString label = QStringLiteral("推奨範囲 0.15～0.25");
        const double labelWidth = t.textWidth(label);
        const double cy = (yTop + yBottom) / 2;
        const double reach = t.textHeight(label) / 2 + 1.5 * ts; // half the label and a mark
        // True when some reading's mark, with a margin of 1.5·ts, falls inside the label's box at
        // that left edge.
        const auto covered = [&](double left) {
            for (const FitPoint &point : d.points) {
                const HeadPlotFrame::Placement at = f.place(point);
                if (at.x > left - 1.5 * ts && at.x < left + labelWidth + 1.5 * ts && std::fabs(at.y - cy) < reach)
                    return true;
            }
            return false;
        };
        const double right = p.right() - 1 - labelWidth;
        textAt(t, covered(right) && !covered(p.left + 1) ? p.left + 1 : right, cy - t.textHeight(label) / 2, label);
    }

    // Log grid and labels.
    t.setFontName(fonts::gothic());
    t.setFontSize(kLabelPoints * ts);
    for (int decade = f.decadeLow(); decade <= f.decadeHigh(); ++decade) {
        for (int i = 1; i <= 9; ++i) {
            const double logV = decade + std::log10(double(i));
            // Stops past the top; for a normalised plot, decade 0 draws only its 1, since log10 2
            // lies above log10 1.2.
            if (logV > f.topLog() + 1e-9)
                break;
            const double y = f.yOfLog(logV);
            // Decade lines are skipped at the bottom decade and where one meets the top, because
            // the frame draws those edges.
            if (i > 1 || (decade > f.decadeLow() && logV < f.topLog() - 1e-9)) {
                t.setDrawStyle(StyleDotted);
                t.setForeColor(kGrid);
                t.line(p.left, y, p.right(), y);
            }
            if (i == 1) {
                const double v = std::pow(10.0, decade);
                t.setForeColor(kInk);
                rightText(t, p.left - 1, y, FormatValue(v, AxisLabelFormat(v)));
            }
        }
    }
    timeGrid(t, f, p, true);
    frame(t, p);

    t.setFontSize((kLabelPoints + 1) * ts);
    t.setForeColor(kInk);
    const QString axisTitle = f.normalised() ? QStringLiteral("正規化水位差 s/s0") : QStringLiteral("水位差 s (m)");
    textAt(t, p.left, f.box().top, axisTitle);
    // The legend fits between the axis title, plus 3·ts, and the plot's right edge.
    const double titleRight = p.left + t.textWidth(axisTitle) + 3 * ts;
    drawLegend(t, legendEntries(d, f), titleRight, p.right(), f.box().top, ts);
    // drawLegend leaves its own font and size behind, so they are set again for the time title.
    t.setFontName(fonts::gothic());
    t.setFontSize((kLabelPoints + 1) * ts);
    t.setForeColor(kInk);
    const QString timeTitle = f.logTime() ? QStringLiteral("経過時間 t (s)（対数目盛）") : QStringLiteral("経過時間 t (s)");
    textAt(t, p.right() - t.textWidth(timeTitle), p.bottom() + 4.5 * ts, timeTitle);

    // The fitted line: dashed across the plot, solid over the range.
    if (d.hasRange()) {
        // Straight on a linear time axis; on a log one, a curve of short
        // pieces.
        const auto yAt = [&](double time) { return f.yOfLog(f.plottedLog(d.intercept + d.slope * time)); };
        const auto curve = [&](double from, double to) {
            // A line straight in t bends on a log time axis, so it is split into 120 pieces of
            // equal width in x. Each piece is clipped to the plot.
            const int pieces = f.logTime() ? 120 : 1;
            const double a = f.xOfTime(from), b = f.xOfTime(to);
            for (int i = 0; i < pieces; ++i) {
                const double t0 = f.timeOfX(a + (b - a) * i / pieces);
                const double t1 = f.timeOfX(a + (b - a) * (i + 1) / pieces);
                clippedLine(t, p, f.xOfTime(t0), yAt(t0), f.xOfTime(t1), yAt(t1));
            }
        };
        t.setForeColor(kInk);
        t.setDrawStyle(StyleDashed);
        curve(f.timeOfX(p.left), f.timeMax());
        t.setDrawStyle(StyleSolid);
        t.setDrawWidth(2);
        // The solid part starts no earlier than the left edge, since on a log axis a range reading
        // at time 0 lies left of the plot.
        curve(std::max(d.points[d.rangeFirst].t, f.timeOfX(p.left)), d.points[d.rangeLast].t);
        t.setDrawWidth(1);
    }

    // Readings: ○ for every one, ● for those of the range; one beyond the
    // plot on its edge as △ or ▲. None is left out.
    t.setFontSize(kMarkPoints * ts);
    for (int i = 0; i < d.points.size(); ++i) {
        const HeadPlotFrame::Placement at = f.place(d.points[i]);
        const bool ranged = inRange(d, i);
        t.setForeColor(ranged ? kRange : kReading);
        // Edge marks use gothic and in-plot marks use mincho, as the legend draws them.
        t.setFontName(at.clipped ? fonts::gothic() : fonts::mincho());
        centredText(t, at.x, at.y,
                    at.clipped ? (ranged ? kFullClipped : kOpenClipped) : (ranged ? kFullMark : kOpenMark));
    }
    selectionLines(t, f, p, selectionT1, selectionT2);
}

void DrawResidualPlot(DrawTarget &t, const FitDiagnostics &d, const HeadPlotFrame &f, const FigureBox &box)
{
    const double ts = f.textScale();
    // Shares the head plot's left edge and width so that times line up. The vertical scale runs
    // symmetrically from −reach to +reach.
    const FigureBox p{f.plot().left, box.top + 5 * ts, f.plot().width, box.height - 10 * ts};
    double reach = 0;
    for (double e : d.residuals)
        reach = std::max(reach, std::fabs(e));
    // Some room above the largest residual, so no mark sits on the frame.
    reach = niceStep(reach > 0 ? reach * 1.15 : 1e-6);
    const auto yOf = [&](double e) { return p.top + (reach - e) / (2 * reach) * p.height; };

    t.setDrawWidth(1);
    timeGrid(t, f, p, false);
    t.setDrawStyle(StyleDotted);
    t.setForeColor(kGrid);
    t.line(p.left, yOf(0), p.right(), yOf(0));
    frame(t, p);
    t.setFontName(fonts::gothic());
    t.setFontSize(kLabelPoints * ts);
    // The scale's value as a label for the top and, with a minus sign, for the bottom.
    const QString pattern = FormatValue(reach, u"0.00E-0");
    rightText(t, p.left - 1, yOf(reach), pattern);
    rightText(t, p.left - 1, yOf(0), QStringLiteral("0"));
    rightText(t, p.left - 1, yOf(-reach), QStringLiteral("-") + pattern);
    t.setFontSize((kLabelPoints + 1) * ts);
    textAt(t, p.left, box.top, QStringLiteral("計算範囲の残差 (log10 s)"));

    if (!d.hasRange())
        return;
    t.setFontName(fonts::mincho());
    t.setFontSize(kMarkPoints * ts);
    for (int i = d.rangeFirst; i <= d.rangeLast; ++i) {
        // residuals[0] belongs to the reading rangeFirst. Each residual is drawn as a stem from
        // zero to the value, capped with ●.
        const double e = d.residuals[i - d.rangeFirst];
        const double x = f.xOfTime(d.points[i].t);
        t.setDrawStyle(StyleSolid);
        t.setForeColor(kRange);
        t.line(x, yOf(0), x, yOf(e));
        centredText(t, x, yOf(e), kFullMark);
    }
}

QStringList DiagnosticStatLines(const FitDiagnostics &d)
{
    QStringList lines;
    const QString reason = d.refusal ? d.refusal->text : QString();
    // Without a range only the refusal remains to report, so the function returns early.
    if (!d.hasRange()) {
        lines << QStringLiteral("計算範囲がありません（解析不能）。");
        if (!reason.isEmpty())
            lines << QStringLiteral("理由：") + reason;
        return lines;
    }
    lines << QStringLiteral("計算範囲　No.%1～%2（%3点）")
                 .arg(d.points[d.rangeFirst].reading)
                 .arg(d.points[d.rangeLast].reading)
                 .arg(d.n);
    // r is shown as |r|, so a falling line does not show a minus sign.
    lines << QStringLiteral("相関係数 r = %1　　決定係数 r² = %2")
                 .arg(FormatValue(std::fabs(d.r), u"0.000000"), FormatValue(d.r2, u"0.000000"));
    // A standard error is shown only from 3 points up; with 2 points the line passes through both.
    if (d.n >= 3)
        lines << QStringLiteral("勾配 G = %1 ± %2 (1/s)　（± は標準誤差）").arg(eForm(d.gradient), eForm(d.gradientStdErr));
    else
        lines << QStringLiteral("勾配 G = %1 (1/s)").arg(eForm(d.gradient));
    if (d.k.isEmpty()) {
        lines << QStringLiteral("透水係数 k：求められません");
        if (!reason.isEmpty())
            lines << QStringLiteral("理由：") + reason;
    } else {
        lines << QStringLiteral("透水係数 k = %1 m/s").arg(d.k);
        // The interval appears only when an upper bound exists; a missing lower bound shows as
        // 下限なし.
        if (!d.kHigh.isEmpty())
            lines << QStringLiteral("　回帰による95%信頼区間　%1～%2")
                         .arg(d.kLow.isEmpty() ? QStringLiteral("下限なし") : d.kLow, d.kHigh);
        QStringList neighbours;
        // The windows one reading earlier and one later, each shown only when present.
        for (const auto &[label, w] : {std::pair{QStringLiteral("1点前"), d.earlier}, std::pair{QStringLiteral("1点後"), d.later}}) {
            if (w)
                neighbours << QStringLiteral("%1 No.%2～%3：%4")
                                  .arg(label)
                                  .arg(w->first)
                                  .arg(w->last)
                                  .arg(w->k.isEmpty() ? QStringLiteral("－") : w->k);
        }
        if (!neighbours.isEmpty()) {
            lines << QStringLiteral("　計算範囲の選び方の影響（同じ点数で1点ずらした範囲のk）");
            lines << QStringLiteral("　　") + neighbours.join(QStringLiteral("　"));
        }
        if (!d.kRecommendedRange.isEmpty())
            lines << QStringLiteral("　推奨範囲 s/s0 0.15～0.25 の測定値 %1 で求めると %2")
                         .arg(ReadingList(d.bandReadings), d.kRecommendedRange);
    }
    if (d.headRatio1 && d.headRatio2) {
        // The reading that gives s0 is named only when it is not the first.
        const QString of = d.s0Reading > 1 ? QStringLiteral("、s0 は No.%1 の水位差").arg(d.s0Reading) : QString();
        lines << QStringLiteral("正規化水位差 s/s0 = %1～%2　（推奨範囲 0.15～0.25%3）")
                     .arg(FormatValue(*d.headRatio1, u"0.000"), FormatValue(*d.headRatio2, u"0.000"), of);
    } else {
        lines << QStringLiteral("正規化水位差 s/s0：求められません");
    }
    return lines;
}

DiagnosticsHeading HeadingOf(const TestRecord &r, const QString &fileName)
{
    DiagnosticsHeading h;
    h.survey = r.SurveyName;
    h.site = r.SiteNo;
    h.section = QStringLiteral("GL %1～%2 m")
                    .arg(FormatValue(r.SectionDepth[0], u"0.00"), FormatValue(r.SectionDepth[1], u"0.00"));
    h.date = r.TestDate;
    h.file = fileName;
    return h;
}

void DrawDiagnosticsPage(DrawTarget &t, const FitDiagnostics &d, const DiagnosticsHeading &heading)
{
    constexpr double left = 15;
    constexpr double width = FigureWidthMm;
    double y = 14;
    // Writes text wrapped to the page width at y and moves y down by each line's height plus
    // spacing.
    const auto paragraph = [&](const QString &text, double spacing) {
        for (const QString &line : wrapped(t, text, width)) {
            textAt(t, left, y, line);
            y += t.textHeight(line) + spacing;
        }
    };
    t.setFontName(fonts::gothic());
    t.setFontSize(14);
    t.setForeColor(kInk);
    textAt(t, left, y, QStringLiteral("解析の詳細"));
    y += 8;
    t.setFontSize(9);
    // The heading's items stay whole where a line can hold them.
    QString headingLine;
    // Items are joined with ideographic spaces while they fit. An item that does not fit starts a
    // new line, and paragraph wraps an item that is too long on its own.
    for (const QString &item : {QStringLiteral("調査件名 ") + heading.survey, QStringLiteral("地点番号 ") + heading.site,
                                QStringLiteral("試験区間の深さ ") + heading.section,
                                QStringLiteral("試験年月日 ") + heading.date}) {
        const QString joined = headingLine.isEmpty() ? item : headingLine + QStringLiteral("　") + item;
        if (!headingLine.isEmpty() && t.textWidth(joined) > width) {
            paragraph(headingLine, 0.5);
            headingLine = item;
        } else {
            headingLine = joined;
        }
    }
    paragraph(headingLine, 0.5);
    t.setFontSize(8);
    paragraph(QStringLiteral("ファイル ") + heading.file, 0);
    y += 2;

    const HeadPlotFrame frame(d, FigureBox{left, y, width, HeadPlotHeightMm});
    DrawHeadPlot(t, d, frame);
    y += HeadPlotHeightMm;
    DrawResidualPlot(t, d, frame, FigureBox{left, y, width, ResidualPlotHeightMm});
    y += ResidualPlotHeightMm + 3;

    t.setFontName(fonts::gothic());
    t.setFontSize(9);
    t.setForeColor(kInk);
    for (const QString &line : DiagnosticStatLines(d))
        paragraph(line, 0.6);
    y += 1.5;
    // "No cautions" appears only when there are no warnings and the fit was analysable.
    if (d.warnings.isEmpty() && d.analysable)
        paragraph(QStringLiteral("注意事項はありません。"), 0.6);
    t.setForeColor(kRange);
    for (const FitWarning &w : d.warnings)
        paragraph(QStringLiteral("！ ") + w.text, 0.4);
    t.setForeColor(kInk);
    y += 2;

    // The window table, in two blocks side by side.
    t.setFontSize(8);
    const double pitch = t.textHeight(QStringLiteral("0")) + 0.5;
    const int total = d.windows.size();
    // The title with the marks' legend, on as many lines as it takes.
    const auto titleLines = [&](int shownCount) {
        const QStringList parts{
            QStringLiteral("回帰点数 %1 点ずつの範囲").arg(d.windowPoints)
                + (shownCount < total ? QStringLiteral("（全%1件のうち相関の高い%2件）").arg(total).arg(shownCount)
                                      : QStringLiteral("（%1件）").arg(total)),
            QStringLiteral("探索 %1：自動計算が調べた範囲").arg(ScannedMark()),
            QStringLiteral("%1：直線を決められず飛ばした範囲").arg(PassedOverMark()),
            QStringLiteral("採用 %1：計算範囲").arg(ChosenMark())};
        // Lines break between the parts, a part too long for a line within it.
        QStringList lines;
        for (const QString &part : parts) {
            const QString joined = lines.isEmpty() ? part : lines.last() + QStringLiteral("　") + part;
            if (!lines.isEmpty() && t.textWidth(joined) <= width)
                lines.last() = joined;
            else
                lines << wrapped(t, part, width);
        }
        return lines;
    };
    // The longer form of the title, with the count of rows shown.
    const int perColumn = std::max(0, int((287 - y - pitch * (1 + titleLines(std::max(0, total - 1)).size())) / pitch));
    const int capacity = perColumn * 2;
    QVector<int> shown;
    for (int i = 0; i < d.windows.size(); ++i)
        shown << i;
    if (shown.size() > capacity) {
        // The best by |r|, the chosen one always among them, in reading order.
        std::stable_sort(shown.begin(), shown.end(), [&d](int a, int b) {
            if (d.windows[a].chosen != d.windows[b].chosen)
                return d.windows[a].chosen;
            return d.windows[a].absR > d.windows[b].absR;
        });
        shown.resize(capacity);
        // Back to reading order for display.
        std::sort(shown.begin(), shown.end());
    }
    for (const QString &line : titleLines(int(shown.size()))) {
        textAt(t, left, y, line);
        y += pitch;
    }
    const double columnWidth = width / 2;
    const double cols[] = {0, 22, 46, 68, 78};
    // The second column is drawn only once the first is full; cols gives each field's offset
    // within a column.
    for (int c = 0; c < 2 && c * perColumn < shown.size(); ++c) {
        const double x0 = left + c * columnWidth;
        textAt(t, x0 + cols[0], y, QStringLiteral("No."));
        textAt(t, x0 + cols[1], y, QStringLiteral("相関係数"));
        textAt(t, x0 + cols[2], y, QStringLiteral("k (m/s)"));
        textAt(t, x0 + cols[3], y, QStringLiteral("探索"));
        textAt(t, x0 + cols[4], y, QStringLiteral("採用"));
        for (int r = 0; r < perColumn && c * perColumn + r < shown.size(); ++r) {
            const WindowRow &row = d.windows[shown[c * perColumn + r]];
            const double ry = y + (r + 1) * pitch;
            // The chosen window is drawn in the range colour, as its readings are on the plot.
            t.setForeColor(row.chosen ? kRange : kInk);
            textAt(t, x0 + cols[0], ry, QStringLiteral("%1～%2").arg(row.first).arg(row.last));
            textAt(t, x0 + cols[1], ry, FormatValue(row.absR, u"0.000000"));
            textAt(t, x0 + cols[2], ry, row.k.isEmpty() ? QStringLiteral("－") : row.k);
            textAt(t, x0 + cols[3], ry, ScanMark(row));
            textAt(t, x0 + cols[4], ry, row.chosen ? ChosenMark() : QString());
        }
    }
    t.setForeColor(kInk);
}

} // namespace aquivo
