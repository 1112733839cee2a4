#include "sheetgraphs.h"

#include "fitnumber.h"
#include "output/sheet/graphmerge.h"

#include "core/numberformat.h"
#include "core/segmentclip.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <vector>

namespace aquivo {

namespace {

const QString kMark = QStringLiteral("●");
const QString kTimeTitle = QStringLiteral("時　　間　ｔ　(s)");

struct Box
{
    double left, top, right, bottom;

    bool contains(double x, double y) const
    {
        constexpr double e = 1e-6;
        return x >= left - e && x <= right + e && y >= top - e && y <= bottom + e;
    }
    bool overlaps(const Box &o) const
    {
        return left < o.right && o.left < right && top < o.bottom && o.top < bottom;
    }
    bool inside(const Box &o) const
    {
        constexpr double e = 1e-6;
        return left >= o.left - e && right <= o.right + e && top >= o.top - e && bottom <= o.bottom + e;
    }
    // True when the segment passes through the box.
    bool crossedBy(double x1, double y1, double x2, double y2) const
    {
        return ClipSegment({x1, y1, x2, y2}, left, top, right, bottom).has_value();
    }
};

// Where a text placed would stand, and what it must keep clear of.
Box textBox(const SheetContext &c, const QString &text, double left, double top)
{
    return {left, top, left + c.target.textWidth(text), top + c.target.textHeight(text)};
}

bool clearOfAll(const Box &b, const std::vector<Box> &others)
{
    return std::none_of(others.begin(), others.end(), [&](const Box &o) { return b.overlaps(o); });
}

// The readings of a graph as it draws them: points in order, and the box of
// the mark at each.
struct DataTrace
{
    std::vector<std::pair<double, double>> points;
    std::vector<Box> marks;
    std::vector<Segment> lines; // the fitted line
    bool crosses(const Box &b) const
    {
        if (!clearOfAll(b, marks))
            return true;
        for (std::size_t i = 1; i < points.size(); ++i) {
            if (b.crossedBy(points[i - 1].first, points[i - 1].second, points[i].first, points[i].second))
                return true;
        }
        return std::any_of(lines.begin(), lines.end(),
                           [&](const Segment &l) { return b.crossedBy(l.x1, l.y1, l.x2, l.y2); });
    }
};

void clippedLine(const SheetContext &c, const Box &box, double x1, double y1, double x2, double y2, int color)
{
    if (const auto s = ClipSegment({x1, y1, x2, y2}, box.left, box.top, box.right, box.bottom))
        c.target.line(s->x1, s->y1, s->x2, s->y2, color);
}

// A grid line in the graph colour, left out where it would cross one of
// the texts standing inside the graph (its caption, a formula).
void gridLine(const SheetContext &c, const std::vector<Box> &clearOf, double x1, double y1, double x2, double y2)
{
    const bool horizontal = y1 == y2;
    double from = horizontal ? x1 : y1;
    const double to = horizontal ? x2 : y2;
    const double at = horizontal ? y1 : x1;
    std::vector<std::pair<double, double>> gaps;
    for (const Box &b : clearOf) {
        if (horizontal ? (at > b.top && at < b.bottom) : (at > b.left && at < b.right))
            gaps.emplace_back(horizontal ? b.left : b.top, horizontal ? b.right : b.bottom);
    }
    std::sort(gaps.begin(), gaps.end());
    auto piece = [&](double a, double b) {
        if (b > a) {
            if (horizontal)
                c.target.line(a, at, b, at, c.settings.GraphColor);
            else
                c.target.line(at, a, at, b, c.settings.GraphColor);
        }
    };
    for (const auto &[gapFrom, gapTo] : gaps) {
        piece(from, std::min(gapFrom, to));
        from = std::max(from, gapTo);
    }
    piece(from, to);
}

int wholeDivisions(float divisions)
{
    return std::max(1, int(std::lround(divisions)));
}

// Lines every 5 mm across the box, solid every 10 mm (or at the edges
// only); the pen is left solid.
void verticalGrid(const SheetContext &c, const Box &box, const std::vector<Box> &clearOf, bool edgesOnly = false)
{
    for (int g = 0; g <= 100; g += 5) {
        const bool solid = edgesOnly ? (g == 0 || g == 100) : g % 10 == 0;
        c.pen(1, solid ? StyleSolid : StyleDotted);
        gridLine(c, clearOf, box.left + g, box.top, box.left + g, box.bottom);
    }
    c.target.setDrawStyle(StyleSolid);
}

// Both time axes take the decimals their step needs: with "0" a short
// test's h ~ t axis would read 0, 1, 1, 2, 2 for 0 .. 2 s.
void timeLabels(const SheetContext &c, const Box &box, double tMax, float divisions, double titleGap)
{
    const int n = wholeDivisions(divisions);
    const QString format = LinearLabelFormat(tMax / divisions);
    // A label under a graph that ends at the sheet's edge stops at the
    // edge. A long time shrinks every label alike so that even the last,
    // pushed left, keeps clear of its neighbour: two thirds of a step each.
    const double edge = c.X(10);
    const double spacing = (box.right - box.left) / n;
    const double width = (spacing - 1) * 2 / 3;
    const double size = c.autoFit(fonts::pGothic(), FormatValue(tMax, format), 9, 5, 0.5, width);
    for (int j = 0; j <= n; ++j) {
        // A number is never cut: at the smallest size it stands whole.
        const QString label = FormatValue(tMax * j / n, format);
        FitNumber(c, fonts::pGothic(), label, size, 5, 0.5, width);
        const double x = box.left + spacing * j;
        const double w = c.target.textWidth(label);
        c.printAt(label, InsideSheet(c, std::min(x - w / 2, edge - w), w), box.bottom + 1);
    }
    c.font(fonts::mincho(), 9);
    c.printCentredH(kTimeTitle, (box.left + box.right) / 2, box.bottom + titleGap);
}

// The title one character a line, then its unit.
void verticalTitle(const SheetContext &c, const Box &box, double xt, const QString &title, const QString &unit)
{
    c.font(fonts::mincho(), 9);
    const double height = box.bottom - box.top;
    const auto chars = title.toUcs4();
    const int n = int(chars.size());
    for (int j = 1; j <= n; ++j) {
        const char32_t code = chars[j - 1];
        const QString ch = QString::fromUcs4(&code, 1);
        c.printCentred(ch, xt, box.top + height * j / (n + 2));
    }
    c.printCentred(unit, xt, box.top + height * (n + 1) / (n + 2));
}

// The room left of a graph for its value labels: from the right edge of
// the vertical title, centred at xt, to 1 mm before the box.
double valueLabelWidth(const SheetContext &c, const Box &box, double xt, const QString &title, const QString &unit)
{
    c.font(fonts::mincho(), 9);
    double half = c.target.textWidth(unit) / 2;
    for (const char32_t code : title.toUcs4())
        half = std::max(half, c.target.textWidth(QString::fromUcs4(&code, 1)) / 2);
    return box.left - 1 - (xt + half) - 0.5;
}

struct ValueLabel
{
    QString text;
    double y;
};

// The value labels right-aligned 1 mm left of the box and the vertical
// title. A label shrinks to the room right of the title but is never cut;
// when one still needs more room the title moves left for it, no further
// than leftLimit (the table's edge beside the graph).
void valueLabelsAndTitle(const SheetContext &c, const Box &box, double xt, double leftLimit, const QString &title,
                         const QString &unit, const std::vector<ValueLabel> &labels)
{
    const double room = valueLabelWidth(c, box, xt, title, unit);
    std::vector<double> sizes;
    double widest = 0;
    for (const ValueLabel &l : labels) {
        sizes.push_back(FitNumber(c, fonts::pGothic(), l.text, 9, 5, 0.5, room));
        widest = std::max(widest, c.target.textWidth(l.text));
    }
    double x = xt;
    if (widest >= room) {
        const double half = box.left - 1.5 - xt - room; // the title's half width
        x = std::max(leftLimit + half + 0.5, box.left - 1 - widest - 0.5 - half);
        x = std::min(x, xt);
    }
    verticalTitle(c, box, x, title, unit);
    for (std::size_t i = 0; i < labels.size(); ++i) {
        c.font(fonts::pGothic(), sizes[i]);
        c.printRightCentredV(labels[i].text, box.left - 1, labels[i].y);
    }
}

void marksAndLines(const SheetContext &c, const Box &box, const QString &markFont, int last,
                   const std::function<double(int)> &xOf, const std::function<double(int)> &yOf)
{
    const int color = c.settings.GraphLineCol;
    c.pen(c.page.graphLineWidth, StyleSolid, color);
    c.font(markFont, c.settings.GraphMarkSize);
    // Readings closer on paper than the page resolves draw as one, so a
    // page costs the same however many readings it shows.
    std::vector<GraphPoint> points, inside;
    points.reserve(std::size_t(std::max(last, 0)));
    for (int i = 1; i <= last; ++i) {
        const GraphPoint p{xOf(i), yOf(i)};
        points.push_back(p);
        if (std::isfinite(p.x) && std::isfinite(p.y) && box.contains(p.x, p.y))
            inside.push_back(p);
    }
    const double halfWidth = c.target.textWidth(kMark) / 2;
    const double halfHeight = c.target.textHeight(kMark) / 2;
    for (const GraphPoint &p : MergeMarks(inside, c.page.resolution))
        c.printAt(kMark, p.x - halfWidth, p.y - halfHeight);
    const std::vector<GraphPoint> line = MergeLineVertices(points, c.page.resolution);
    for (std::size_t k = 1; k < line.size(); ++k)
        clippedLine(c, box, line[k - 1].x, line[k - 1].y, line[k].x, line[k].y, color);
    c.target.setForeColor(0);
}

void levelGraph(const SheetContext &c, const SheetGraphStyle &style, const std::vector<Box> &clearOf)
{
    const SheetGraphScale &sc = c.scale;
    const TestRecord &r = c.record;
    const Box box{c.X(5), c.Y(6), c.X(style.rightColumn), c.Y(7)};
    const double height = box.bottom - box.top;

    // Ten bands solid every other line, or a line every 5 mm with only
    // the edges solid.
    const int bands = style.levelGridEdgesOnly ? std::max(1, int(std::lround(height / 5))) : 10;
    for (int g = 0; g <= bands; ++g) {
        const bool solid = style.levelGridEdgesOnly ? (g == 0 || g == bands) : g % 2 == 0;
        c.pen(1, solid ? StyleSolid : StyleDotted);
        const double y = box.bottom - height * g / bands;
        gridLine(c, clearOf, box.left, y, box.right, y);
    }
    verticalGrid(c, box, clearOf, style.levelGridEdgesOnly);

    timeLabels(c, box, sc.levelTimeMax, sc.levelTimeDivisions, style.timeTitleGap);
    const double xt = box.left - style.titleOffset;
    const QString &title = c.cell(style.levelTitleColumn, style.levelTitleRow);
    const QString &unitText = c.cell(style.levelTitleColumn + 1, style.levelTitleRow);
    std::vector<ValueLabel> labels;

    const double span = double(sc.levelMax) - double(sc.levelMin);
    const double unit = std::pow(10.0, style.labelExponent);
    // As many decimals as the labels need to read apart: 0 .. 0.005 m in
    // steps of 0.001, or ends of ±0.25 m.
    if (sc.levelMax == 0 || sc.levelMin == 0) {
        const int n = wholeDivisions(sc.levelDivisions);
        const QString format = LinearLabelFormat(span * unit / n);
        for (int j = 0; j <= n; ++j) {
            const double v = sc.levelMax - span * j / n;
            labels.push_back({FormatValue(v * unit, format), box.top + height * j / n});
        }
    } else {
        const QString format = LinearLabelFormat(sc.levelMax * unit, sc.levelMin * unit);
        labels.push_back({FormatValue(sc.levelMax * unit, format), box.top});
        labels.push_back({FormatValue(sc.levelMin * unit, format), box.bottom});
        labels.push_back({QStringLiteral("0"), box.top + height * sc.levelMax / span});
    }
    valueLabelsAndTitle(c, box, xt, c.X(style.titleLimitColumn), title, unitText, labels);

    const int n = c.readingCount();
    if (n <= 1 || !(span > 0) || !(sc.levelTimeMax > 0))
        return;
    auto xOf = [&](int i) { return box.left + 100.0 * r.ElapsedTime[i] / sc.levelTimeMax; };
    auto yOf = [&](int i) {
        const double h = r.RefPointDepth + r.Level[i][0];
        return box.bottom - height * (h - sc.levelMin) / span;
    };
    marksAndLines(c, box, fonts::pGothic(), n, xOf, yOf);
}

// A text and where its top-left corner goes.
struct Placed
{
    QString text;
    double left, top;
};

// Where the fitted range's points are and the names and values beside
// their construction lines, in 8 pt.
struct Construction
{
    double x1, y1, x2, y2;
    std::vector<Placed> labels;
};

// The first place for a text of the given extent, tried from the wanted
// one (left, bottom) outwards: that place, then the other side of the
// point it belongs to (at x), then half lines up and down on both sides.
// A place counts when it stays inside the box and clear of every other
// text and mark; when none does the wanted place stands, moved inside.
Box firstClearPlace(double left, double bottom, double x, double w, double h, const Box &inner,
                    const std::vector<Box> &others)
{
    const double leftSide = 2 * x - left - w; // mirrored about the point
    const int steps = int(std::ceil((inner.bottom - inner.top) / (h / 2)));
    for (int k = 0; k <= steps; ++k) {
        for (const double dy : {-k * h / 2, k * h / 2}) {
            for (const double l : {left, leftSide}) {
                const Box b{l, bottom + dy - h, l + w, bottom + dy};
                if (b.inside(inner) && clearOfAll(b, others))
                    return b;
            }
            if (k == 0)
                break;
        }
    }
    const double l = std::clamp(left, inner.left, std::max(inner.left, inner.right - w));
    const double t = std::clamp(bottom - h, inner.top, std::max(inner.top, inner.bottom - h));
    return {l, t, l + w, t + h};
}

Construction construction(const SheetContext &c, const SheetGraphStyle &style, const Box &box, const FitMarks &marks,
                          const std::function<double(double)> &xOfT, const std::function<double(double)> &yOfLog,
                          const std::vector<Box> &keepClearOf)
{
    auto clampX = [&](double x) { return std::clamp(x, box.left, box.right); };
    auto clampY = [&](double y) { return std::clamp(y, box.top, box.bottom); };
    Construction k{clampX(xOfT(marks.t1)), clampY(yOfLog(marks.logS1)), clampX(xOfT(marks.t2)),
                   clampY(yOfLog(marks.logS2)), {}};
    const double x1 = k.x1, y1 = k.y1, x2 = k.x2, y2 = k.y2;

    const QString t1 = FormatValue(marks.t1, u"0.0");
    const QString t2 = FormatValue(marks.t2, u"0.0");
    const double unit = std::pow(10.0, style.labelExponent);
    const QString s1 = FormatValue(std::pow(10.0, marks.logS1) * unit, QStringView(style.sFormat));
    const QString s2 = FormatValue(std::pow(10.0, marks.logS2) * unit, QStringView(style.sFormat));
    const double base = box.bottom - 0.5;
    // A label never passes the sheet's edge: one whose place would, moves
    // inside as the time labels do.
    const double edge = c.X(10);
    c.font(fonts::pGothic(), 8);
    const double h = c.target.textHeight(QStringLiteral("s1"));
    auto width = [&](const QString &text) { return c.target.textWidth(text); };
    auto at = [&](const QString &text, double left, double top) { k.labels.push_back({text, left, top}); };
    auto leftBottom = [&](const QString &text, double left, double bottom) { at(text, left, bottom - h); };
    auto rightBottom = [&](const QString &text, double right, double bottom) {
        at(text, right - width(text), bottom - h);
    };

    // The long form: "t1=" before its line and the value after it, the two
    // moved left together where the value would pass the edge.
    const QString n1 = QStringLiteral("t1="), n2 = QStringLiteral("t2=");
    const double shift1 = std::max(0.0, x1 + 0.5 + width(t1) - edge);
    const double shift2 = std::max(0.0, x2 + 0.5 + width(t2) - edge);
    const bool groupsApart = x1 + 0.5 + width(t1) - shift1 + 0.5 <= x2 - width(n2) - shift2;
    // It stacks a name and a value at each s line; when the two lines lie
    // closer than those two stacks and a millimetre between them, it would
    // print over itself.
    const double gap = std::fabs(y2 - y1);
    if (x1 - box.left > 8 && x2 - x1 > 15 && gap >= 2 * h + 1 && groupsApart) {
        rightBottom(n1, x1 - shift1, base);
        leftBottom(t1, x1 + 0.5 - shift1, base);
        rightBottom(n2, x2 - shift2, base);
        leftBottom(t2, x2 + 0.5 - shift2, base);
        leftBottom(QStringLiteral("s1="), box.left + 0.5, y1);
        at(s1, box.left + 0.5, y1 + 0.5);
        leftBottom(QStringLiteral("s2="), box.left + 0.5, y2);
        at(s2, box.left + 0.5, y2 + 0.5);
        return k;
    }
    // "t1" and "t2" right of their lines, inside the edge; when the two
    // would meet, "t1" stands left of its line.
    const QString short1 = QStringLiteral("t1"), short2 = QStringLiteral("t2");
    const double left2 = std::min(x2 + 0.5, edge - width(short2));
    double left1 = std::min(x1 + 0.5, edge - width(short1));
    if (left1 + width(short1) > left2 && left1 < left2 + width(short2))
        left1 = std::max(box.left, std::min(x1 - 0.5, left2 - 0.5) - width(short1));
    leftBottom(short1, left1, base);
    leftBottom(short2, left2, base);
    // Names under their lines, unless that puts one over the other: then
    // the upper one stands above its line.
    const bool stack = gap < h + 0.5;
    auto name = [&](const QString &text, double y, bool upper) {
        if (stack && upper)
            leftBottom(text, box.left + 0.5, y);
        else
            at(text, box.left + 0.5, y + 0.5);
    };
    name(QStringLiteral("s1"), y1, y1 <= y2);
    name(QStringLiteral("s2"), y2, y2 < y1);
    // Each pair right of its point with its bottom on the point's line, as
    // long as it fits there inside the graph clear of every other label and
    // of the readings' marks; otherwise at the nearest place that is.
    std::vector<Box> others = keepClearOf;
    for (const Placed &p : k.labels)
        others.push_back(textBox(c, p.text, p.left, p.top));
    const Box inner{box.left, box.top, std::min(box.right, edge), box.bottom};
    auto pair = [&](const QString &t, const QString &sv, double x, double y) {
        const QString text = QStringLiteral("(") + t + QStringLiteral(" , ") + sv + QStringLiteral(")");
        const Box b = firstClearPlace(x + 1, y, x, width(text), h, inner, others);
        others.push_back(b);
        at(text, b.left, b.top);
    };
    pair(t2, s2, x2, y2);
    pair(t1, s1, x1, y1);
    return k;
}

FitMarks logGraph(const SheetContext &c, const SheetGraphStyle &style, std::vector<Box> clearOf,
                  const DataTrace &trace)
{
    const SheetGraphScale &sc = c.scale;
    const TestRecord &r = c.record;
    const Box box{c.X(5), c.Y(8), c.X(style.rightColumn), c.Y(9)};
    const int gridColor = c.settings.GraphColor;
    const double lb = Log10(sc.sBottom);
    const double lt = Log10(sc.sTop);
    const double perDecade = (box.bottom - box.top) / (lt - lb);
    auto yOfLog = [&](double l) { return box.bottom - perDecade * (l - lb); };
    auto xOfT = [&](double t) { return box.left + 100.0 * t / sc.logTimeMax; };
    const bool axisOk = std::isfinite(perDecade) && perDecade > 0 && sc.logTimeMax > 0;
    const int n = c.readingCount();

    // The construction labels are laid out first, so the grid keeps clear
    // of them too.
    FitMarks marks;
    Construction fit{};
    if (n > 1 && axisOk && c.fitUsable()) {
        marks = c.fittedPoints();
        std::vector<Box> keepClearOf = clearOf;
        keepClearOf.insert(keepClearOf.end(), trace.marks.begin(), trace.marks.end());
        fit = construction(c, style, box, marks, xOfT, yOfLog, keepClearOf);
        for (const Placed &p : fit.labels) {
            clearOf.push_back({p.left - 0.3, p.top - 0.3, p.left + c.target.textWidth(p.text) + 0.3,
                               p.top + c.target.textHeight(p.text) + 0.3});
        }
    }

    const double xt = box.left - style.titleOffset;
    const QString &title = c.cell(style.levelTitleColumn, style.logTitleRow);
    const QString &unitText = c.cell(style.levelTitleColumn + 1, style.logTitleRow);
    std::vector<ValueLabel> labels;

    // Decade lines and labels; the tolerance keeps a float end of the
    // axis (0.1f is a little above 0.1) from losing its own line.
    if (axisOk) {
        const int kLo = int(std::lround(lb));
        const int kHi = int(std::lround(lt));
        const double top = double(sc.sTop) * (1 + 1e-6);
        const double bottom = double(sc.sBottom) * (1 - 1e-6);
        bool done = false;
        for (int k = kLo; k <= kHi && !done; ++k) {
            const double decadeValue = std::pow(10.0, k);
            // The label's own power of ten, so 0.01 m reads "1" cm, not "1.0".
            const double labelDecade = std::pow(10.0, k + style.labelExponent);
            labels.push_back({FormatValue(labelDecade, AxisLabelFormat(labelDecade)), yOfLog(Log10(decadeValue))});
            for (int m = 1; m <= 9; ++m) {
                const double v = m * decadeValue;
                const double label = m * labelDecade;
                if (v < bottom)
                    continue;
                if (v > top) {
                    done = true;
                    break;
                }
                const double y = yOfLog(Log10(v));
                c.pen(1, m == 1 ? StyleSolid : StyleDotted);
                gridLine(c, clearOf, box.left, y, box.right, y);
                if (m == 5)
                    labels.push_back({FormatValue(label, AxisLabelFormat(label)), y});
            }
        }
    }
    c.pen(1, StyleSolid);
    c.target.line(box.left, box.top, box.right, box.top, gridColor);
    verticalGrid(c, box, clearOf);

    timeLabels(c, box, sc.logTimeMax, sc.logTimeDivisions, style.timeTitleGap);
    valueLabelsAndTitle(c, box, xt, c.X(style.titleLimitColumn), title, unitText, labels);

    if (n <= 1 || !axisOk)
        return marks;

    int last = std::min<int>(sc.lastLogIndex, n);
    for (int i = 1; i <= last; ++i) {
        if (!(r.Level[i][1] > 0)) {
            last = i - 1;
            break;
        }
    }
    marksAndLines(
        c, box, fonts::mincho(), last, [&](int i) { return xOfT(r.ElapsedTime[i]); },
        [&](int i) { return yOfLog(Log10(r.Level[i][1])); });

    if (!marks.fitted)
        return marks;

    // The fitted line from 0 to logTimeMax, cut at the axis ends; a flat
    // or rising fit is cut the same way.
    const double a = r.Intercept;
    const double b = r.Slope;
    c.pen(c.page.fittedLineWidth, StyleSolid, c.settings.KaikiLineCol);
    clippedLine(c, box, xOfT(0), yOfLog(a), xOfT(sc.logTimeMax), yOfLog(a + b * sc.logTimeMax),
                c.settings.KaikiLineCol);
    c.target.setForeColor(0);

    c.pen(1, StyleDashed, 0);
    c.target.line(box.left, fit.y1, fit.x1, fit.y1);
    c.target.line(box.left, fit.y2, fit.x2, fit.y2);
    c.target.line(fit.x1, box.bottom, fit.x1, fit.y1);
    c.target.line(fit.x2, box.bottom, fit.x2, fit.y2);
    c.target.setDrawStyle(StyleSolid);

    c.font(fonts::pGothic(), 8);
    for (const Placed &p : fit.labels)
        c.printAt(p.text, p.left, p.top);
    return marks;
}

// The readings as each graph draws them, with the same mappings.
DataTrace levelTrace(const SheetContext &c, const SheetGraphStyle &style)
{
    DataTrace trace;
    const SheetGraphScale &sc = c.scale;
    const TestRecord &r = c.record;
    const Box box{c.X(5), c.Y(6), c.X(style.rightColumn), c.Y(7)};
    const double span = double(sc.levelMax) - double(sc.levelMin);
    const int n = c.readingCount();
    if (n <= 1 || !(span > 0) || !(sc.levelTimeMax > 0))
        return trace;
    c.font(fonts::pGothic(), c.settings.GraphMarkSize);
    const double w = c.target.textWidth(kMark), h = c.target.textHeight(kMark);
    for (int i = 1; i <= n; ++i) {
        const double x = box.left + 100.0 * r.ElapsedTime[i] / sc.levelTimeMax;
        const double y = box.bottom - (box.bottom - box.top) * (r.RefPointDepth + r.Level[i][0] - sc.levelMin) / span;
        trace.points.emplace_back(x, y);
        if (std::isfinite(x) && std::isfinite(y) && box.contains(x, y))
            trace.marks.push_back({x - w / 2, y - h / 2, x + w / 2, y + h / 2});
    }
    return trace;
}

DataTrace logTrace(const SheetContext &c, const SheetGraphStyle &style)
{
    DataTrace trace;
    const SheetGraphScale &sc = c.scale;
    const TestRecord &r = c.record;
    const Box box{c.X(5), c.Y(8), c.X(style.rightColumn), c.Y(9)};
    const double lb = Log10(sc.sBottom);
    const double perDecade = (box.bottom - box.top) / (Log10(sc.sTop) - lb);
    auto yOfLog = [&](double l) { return box.bottom - perDecade * (l - lb); };
    auto xOfT = [&](double t) { return box.left + 100.0 * t / sc.logTimeMax; };
    const int n = c.readingCount();
    if (n <= 1 || !std::isfinite(perDecade) || !(perDecade > 0) || !(sc.logTimeMax > 0))
        return trace;
    c.font(fonts::mincho(), c.settings.GraphMarkSize);
    const double w = c.target.textWidth(kMark), h = c.target.textHeight(kMark);
    const int last = std::min<int>(sc.lastLogIndex, n);
    for (int i = 1; i <= last && r.Level[i][1] > 0; ++i) {
        const double x = xOfT(r.ElapsedTime[i]);
        const double y = yOfLog(Log10(r.Level[i][1]));
        trace.points.emplace_back(x, y);
        if (std::isfinite(x) && std::isfinite(y) && box.contains(x, y))
            trace.marks.push_back({x - w / 2, y - h / 2, x + w / 2, y + h / 2});
    }
    if (c.fitUsable()) {
        const double a = r.Intercept, b = r.Slope;
        if (const auto l = ClipSegment({xOfT(0), yOfLog(a), xOfT(sc.logTimeMax), yOfLog(a + b * sc.logTimeMax)},
                                       box.left, box.top, box.right, box.bottom))
            trace.lines.push_back(*l);
    }
    return trace;
}

// Where a graph's caption stands (its centre x and top). Its own place
// unless a reading's mark or line, or the fitted line, would cross it there:
// then the first place along the graph's top, or else its bottom, that is
// clear of them and of the other texts inside the graph. With none clear it
// keeps its own place.
std::pair<double, double> captionPlace(const SheetContext &c, const QString &text, const Box &box, double cx,
                                       double top, const DataTrace &trace, const std::vector<Box> &others,
                                       double footRoom = 0)
{
    c.font(fonts::mincho(), 9);
    const double w = c.target.textWidth(text), h = c.target.textHeight(text);
    auto clear = [&](double x, double t) {
        const Box b{x - w / 2 - 0.5, t - 0.5, x + w / 2 + 0.5, t + h + 0.5};
        return !trace.crosses(b) && clearOfAll(b, others);
    };
    if (clear(cx, top))
        return {cx, top};
    for (const double t : {top, box.bottom - 1 - footRoom - h}) {
        for (double x = cx; x - w / 2 >= box.left + 1; x -= 2.5) {
            if (clear(x, t))
                return {x, t};
        }
    }
    return {cx, top};
}

} // namespace

SheetGraphStyle Jgs2003GraphStyle()
{
    return {10, 12, 6, 4, 10, 11, u"0.000", 0, false, false, 4};
}

SheetGraphStyle Jgs1995GraphStyle()
{
    return {10, 14, 6, 4, 7, 8, u"0.0", 2, false, true, 4};
}

SheetGraphStyle BasicGraphStyle()
{
    return {11, 14, 5, 4, 7, 8, u"0.0", 2, true, false, 3};
}

FitMarks DrawSheetGraphs(const SheetContext &c, const SheetGraphStyle &style)
{
    ScaleSheetGraphs(c.record, c.scale);

    // The texts inside the graphs, measured first so the grid keeps clear
    // of them.
    const QString levelCaption = QStringLiteral("ｈ～ｔ曲線");
    const QString logCaption = QStringLiteral("logｓ～ｔ曲線");
    const double captionX = c.X(style.rightColumn) - 12.5;
    auto around = [&](const QString &text, double cx, double top) {
        const double w = c.target.textWidth(text);
        return Box{cx - w / 2 - 0.5, top - 0.5, cx + w / 2 + 0.5, top + c.target.textHeight(text) + 0.5};
    };
    // m = log(s1/s2) / (t2 - t1) in the log graph's upper right.
    const double formulaX = c.X(style.rightColumn) - 15;
    const double formulaY = c.Y(8) + 15;
    std::vector<Box> formula;
    if (style.gradientFormula) {
        c.font(fonts::pGothic(), 8);
        const double h = c.target.textHeight(QStringLiteral("m="));
        formula.push_back({formulaX - 11 - c.target.textWidth(QStringLiteral("m=")) - 0.5, formulaY - 1 - h,
                           formulaX + 10.5, formulaY + 1 + h});
    }
    // Captions stay readable over the data.
    const DataTrace levelData = levelTrace(c, style);
    const DataTrace logData = logTrace(c, style);
    const Box levelBox{c.X(5), c.Y(6), c.X(style.rightColumn), c.Y(7)};
    const Box logBox{c.X(5), c.Y(8), c.X(style.rightColumn), c.Y(9)};
    const auto [levelX, levelTop] = captionPlace(c, levelCaption, levelBox, captionX, c.Y(6) + 1, levelData, {});
    // The names and times of the fitted range stand along the log graph's
    // foot.
    c.font(fonts::pGothic(), 8);
    const double foot = 1 + c.target.textHeight(QStringLiteral("t1"));
    const auto [logX, logTop] = captionPlace(c, logCaption, logBox, captionX, c.Y(8) + 1, logData, formula, foot);
    c.font(fonts::mincho(), 9);
    std::vector<Box> clearOf{around(levelCaption, levelX, levelTop), around(logCaption, logX, logTop)};
    clearOf.insert(clearOf.end(), formula.begin(), formula.end());

    levelGraph(c, style, clearOf);
    const FitMarks marks = logGraph(c, style, clearOf, logData);

    c.font(fonts::mincho(), 9);
    c.target.setForeColor(0);
    c.printCentredH(levelCaption, levelX, levelTop);
    c.printCentredH(logCaption, logX, logTop);
    if (style.gradientFormula) {
        c.font(fonts::pGothic(), 8);
        c.printCentredHBottom(QStringLiteral("log(s1/s2)"), formulaX, formulaY - 0.5);
        c.printCentredH(QStringLiteral("t2-t1"), formulaX, formulaY + 0.5);
        c.printRightCentredV(QStringLiteral("m="), formulaX - 11, formulaY);
        c.pen(c.page.thinFrame);
        c.target.line(formulaX - 10, formulaY, formulaX + 10, formulaY);
    }
    return marks;
}

} // namespace aquivo
