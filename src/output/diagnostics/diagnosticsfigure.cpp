#include "diagnosticsfigure.h"

#include "core/numberformat.h"
#include "core/segmentclip.h"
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

// 1, 2 or 5 times a power of ten at or above v.
double niceStep(double v)
{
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
    if (const auto s = ClipSegment({x1, y1, x2, y2}, b.left, b.top, b.right(), b.bottom()))
        t.line(s->x1, s->y1, s->x2, s->y2);
}

void centredText(DrawTarget &t, double x, double y, const QString &text)
{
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
    const QString pattern = LinearLabelFormat(f.timeStep());
    const int steps = int(std::lround(f.timeMax() / f.timeStep()));
    for (int i = 0; i <= steps; ++i) {
        const double time = i * f.timeStep();
        const double x = f.xOfTime(time);
        if (i > 0 && i < steps) {
            t.setDrawStyle(StyleDotted);
            t.setForeColor(kGrid);
            t.line(x, plot.top, x, plot.bottom());
        }
        if (labels) {
            t.setForeColor(kInk);
            centredText(t, x, plot.bottom() + 2.5 * f.textScale(), FormatValue(time, pattern));
        }
    }
}

// The readings of a drag: at most as many lines as there are ends.
void selectionLines(DrawTarget &t, const HeadPlotFrame &f, const FigureBox &plot, double t1, double t2)
{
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
    return v > 0 && std::isfinite(v) ? FormatValue(v, u"0.00E-0") : QStringLiteral("－");
}

// Breaks text into lines narrower than width at the current font.
QStringList wrapped(const DrawTarget &t, const QString &text, double width)
{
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
    m_plot = FigureBox{box.left + 4 + 10 * ts, box.top + 6 * ts, box.width - 8 - 10 * ts, box.height - 14 * ts};
    m_normalised = d.s0 > 0;
    m_normaliser = m_normalised ? d.s0 : 1.0;
    double lowLog = m_normalised ? std::log10(RecommendedHeadLow) : 0;
    double highLog = m_normalised ? 0 : lowLog;
    double timeMax = 0;
    for (int i = 0; i < d.points.size(); ++i) {
        const double v = plottedLog(d.points[i].logS);
        if (i == 0 && !m_normalised)
            lowLog = highLog = v;
        lowLog = std::min(lowLog, v);
        highLog = std::max(highLog, v);
        timeMax = std::max(timeMax, d.points[i].t);
    }
    // A float log10 s less the double log10 s0 leaves reading 1 a few 1e-8
    // off 0: that is still on the decade, not above it.
    constexpr double onDecade = 1e-6;
    m_decadeLow = int(std::floor(lowLog + onDecade));
    m_decadeHigh = std::max(m_decadeLow + 1, int(std::ceil(highLog - onDecade)));
    // Plenty of decades means a reading far off the others: the plot keeps
    // six, from the top, so the range stays readable.
    m_decadeLow = std::max(m_decadeLow, m_decadeHigh - 6);
    m_timeStep = niceStep((timeMax > 0 ? timeMax : 1) / 5);
    m_timeMax = std::max(1.0, std::ceil(timeMax / m_timeStep - 1e-9)) * m_timeStep;
}

double HeadPlotFrame::xOfTime(double t) const
{
    return m_plot.left + t / m_timeMax * m_plot.width;
}

double HeadPlotFrame::timeOfX(double x) const
{
    return (x - m_plot.left) / m_plot.width * m_timeMax;
}

double HeadPlotFrame::yOfLog(double logValue) const
{
    return m_plot.bottom() - (logValue - m_decadeLow) / double(m_decadeHigh - m_decadeLow) * m_plot.height;
}

double HeadPlotFrame::plottedLog(double logS) const
{
    return logS - std::log10(m_normaliser);
}

void DrawHeadPlot(DrawTarget &t, const FitDiagnostics &d, const HeadPlotFrame &f, double selectionT1,
                  double selectionT2)
{
    const FigureBox &p = f.plot();
    const double ts = f.textScale();
    t.setDrawWidth(1);

    // The recommended band, shaded by close lines so every surface shows it.
    if (f.normalised()) {
        const double yTop = std::max(p.top, f.yOfLog(std::log10(RecommendedHeadHigh)));
        const double yBottom = std::min(p.bottom(), f.yOfLog(std::log10(RecommendedHeadLow)));
        t.setDrawStyle(StyleSolid);
        t.setForeColor(kBand);
        for (double y = yTop; y <= yBottom; y += 0.25)
            t.line(p.left, y, p.right(), y);
        t.setFontName(fonts::gothic());
        t.setFontSize(kLabelPoints * ts);
        t.setForeColor(kInk);
        rightText(t, p.right() - 1, (yTop + yBottom) / 2, QStringLiteral("推奨範囲 0.15～0.25"));
    }

    // Log grid and labels.
    t.setFontName(fonts::gothic());
    t.setFontSize(kLabelPoints * ts);
    for (int decade = f.decadeLow(); decade <= f.decadeHigh(); ++decade) {
        for (int i = 1; i <= 9; ++i) {
            const double logV = decade + std::log10(double(i));
            if (logV > f.decadeHigh() + 1e-9)
                break;
            const double y = f.yOfLog(logV);
            if (i > 1 || (decade > f.decadeLow() && decade < f.decadeHigh())) {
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
    textAt(t, p.left, f.box().top, f.normalised() ? QStringLiteral("正規化水位差 s/s0") : QStringLiteral("水位差 s (m)"));
    const QString timeTitle = QStringLiteral("経過時間 t (s)");
    textAt(t, p.right() - t.textWidth(timeTitle), p.bottom() + 4.5 * ts, timeTitle);

    // The fitted line: dashed across the plot, solid over the range.
    if (d.hasRange()) {
        const auto yAt = [&](double time) { return f.yOfLog(f.plottedLog(d.intercept + d.slope * time)); };
        t.setForeColor(kInk);
        t.setDrawStyle(StyleDashed);
        clippedLine(t, p, f.xOfTime(0), yAt(0), f.xOfTime(f.timeMax()), yAt(f.timeMax()));
        t.setDrawStyle(StyleSolid);
        t.setDrawWidth(2);
        const double t1 = d.points[d.rangeFirst].t;
        const double t2 = d.points[d.rangeLast].t;
        clippedLine(t, p, f.xOfTime(t1), yAt(t1), f.xOfTime(t2), yAt(t2));
        t.setDrawWidth(1);
    }

    // Readings: ○ for every one, ● for those of the range.
    t.setFontName(fonts::mincho());
    t.setFontSize(kMarkPoints * ts);
    for (int i = 0; i < d.points.size(); ++i) {
        const double x = f.xOfTime(d.points[i].t);
        const double y = f.yOfLog(f.plottedLog(d.points[i].logS));
        if (y < p.top - 1e-9 || y > p.bottom() + 1e-9)
            continue;
        const bool inRange = d.hasRange() && i >= d.rangeFirst && i <= d.rangeLast;
        t.setForeColor(inRange ? kRange : kReading);
        centredText(t, x, y, inRange ? kFullMark : kOpenMark);
    }
    selectionLines(t, f, p, selectionT1, selectionT2);
}

void DrawResidualPlot(DrawTarget &t, const FitDiagnostics &d, const HeadPlotFrame &f, const FigureBox &box)
{
    const double ts = f.textScale();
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
    if (!d.hasRange()) {
        lines << QStringLiteral("計算範囲がありません（解析不能）。");
        return lines;
    }
    lines << QStringLiteral("計算範囲　No.%1～%2（%3点）")
                 .arg(d.points[d.rangeFirst].reading)
                 .arg(d.points[d.rangeLast].reading)
                 .arg(d.n);
    lines << QStringLiteral("相関係数 r = %1　　決定係数 r² = %2")
                 .arg(FormatValue(std::fabs(d.r), u"0.000000"), FormatValue(d.r2, u"0.000000"));
    if (d.n >= 3)
        lines << QStringLiteral("勾配 G = %1 ± %2 (1/s)　（± は標準誤差）").arg(eForm(d.gradient), eForm(d.gradientStdErr));
    else
        lines << QStringLiteral("勾配 G = %1 (1/s)").arg(eForm(d.gradient));
    if (d.k.isEmpty())
        lines << QStringLiteral("透水係数 k：求められません");
    else if (d.kHigh.isEmpty())
        lines << QStringLiteral("透水係数 k = %1 m/s").arg(d.k);
    else
        lines << QStringLiteral("透水係数 k = %1 m/s　（95%信頼区間 %2～%3）")
                     .arg(d.k, d.kLow.isEmpty() ? QStringLiteral("－") : d.kLow, d.kHigh);
    if (d.headRatio1 && d.headRatio2)
        lines << QStringLiteral("正規化水位差 s/s0 = %1～%2　（推奨範囲 0.15～0.25）")
                     .arg(FormatValue(*d.headRatio1, u"0.000"), FormatValue(*d.headRatio2, u"0.000"));
    else
        lines << QStringLiteral("正規化水位差 s/s0：求められません");
    return lines;
}

void DrawDiagnosticsPage(DrawTarget &t, const FitDiagnostics &d, const QString &fileName)
{
    constexpr double left = 15;
    constexpr double width = FigureWidthMm;
    double y = 14;
    t.setFontName(fonts::gothic());
    t.setFontSize(14);
    t.setForeColor(kInk);
    textAt(t, left, y, QStringLiteral("解析の詳細"));
    y += 8;
    t.setFontSize(8);
    for (const QString &line : wrapped(t, fileName, width)) {
        textAt(t, left, y, line);
        y += t.textHeight(line);
    }
    y += 2;

    const HeadPlotFrame frame(d, FigureBox{left, y, width, HeadPlotHeightMm});
    DrawHeadPlot(t, d, frame);
    y += HeadPlotHeightMm;
    DrawResidualPlot(t, d, frame, FigureBox{left, y, width, ResidualPlotHeightMm});
    y += ResidualPlotHeightMm + 3;

    t.setFontName(fonts::gothic());
    t.setFontSize(9);
    t.setForeColor(kInk);
    for (const QString &line : DiagnosticStatLines(d)) {
        textAt(t, left, y, line);
        y += t.textHeight(line) + 0.6;
    }
    y += 1.5;
    if (d.warnings.isEmpty() && d.hasRange()) {
        textAt(t, left, y, QStringLiteral("注意事項はありません。"));
        y += t.textHeight(QStringLiteral("注")) + 0.6;
    }
    for (const FitWarning &w : d.warnings) {
        t.setForeColor(kRange);
        for (const QString &line : wrapped(t, QStringLiteral("！ ") + w.text, width)) {
            textAt(t, left, y, line);
            y += t.textHeight(line) + 0.4;
        }
    }
    t.setForeColor(kInk);
    y += 2;

    // The window table, in two blocks side by side.
    t.setFontSize(8);
    const double pitch = t.textHeight(QStringLiteral("0")) + 0.5;
    const int perColumn = std::max(0, int((287 - y - pitch * 2) / pitch));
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
        std::sort(shown.begin(), shown.end());
    }
    const int total = d.windows.size();
    const QString heading = QStringLiteral("回帰点数 %1 点ずつの範囲").arg(d.windowPoints);
    textAt(t, left, y,
           heading + (shown.size() < total ? QStringLiteral("（全%1件のうち相関の高い%2件）").arg(total).arg(shown.size())
                                           : QStringLiteral("（%1件）").arg(total))
               + QStringLiteral("　＊自動計算の探索済み　◎採用"));
    y += pitch;
    const double columnWidth = width / 2;
    const double cols[] = {0, 22, 46, 68, 78};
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
            t.setForeColor(row.chosen ? kRange : kInk);
            textAt(t, x0 + cols[0], ry, QStringLiteral("%1～%2").arg(row.first).arg(row.last));
            textAt(t, x0 + cols[1], ry, FormatValue(row.absR, u"0.000000"));
            textAt(t, x0 + cols[2], ry, row.k.isEmpty() ? QStringLiteral("－") : row.k);
            textAt(t, x0 + cols[3], ry, row.scanned ? QStringLiteral("＊") : QString());
            textAt(t, x0 + cols[4], ry, row.chosen ? QStringLiteral("◎") : QString());
        }
    }
    t.setForeColor(kInk);
}

} // namespace aquivo
