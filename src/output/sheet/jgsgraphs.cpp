#include "sheetgraphs.h"

#include "fitnumber.h"
#include "output/sheet/graphmerge.h"

#include "core/numberformat.h"
#include "core/segmentclip.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <optional>
#include <vector>

namespace aquivo {

namespace {

const QString kMark = QStringLiteral("●");
const QString kTimeTitle = QStringLiteral("時　　間　ｔ　(s)");
const QString kLevelCaption = QStringLiteral("ｈ～ｔ曲線");
const QString kLogCaption = QStringLiteral("logｓ～ｔ曲線");
constexpr int White = 15;

struct Box
{
    double left, top, right, bottom;

    double width() const { return right - left; }
    double height() const { return bottom - top; }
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
    bool crossedBy(const Segment &s) const { return ClipSegment(s, left, top, right, bottom).has_value(); }
};

bool clearOfAll(const Box &b, const std::vector<Box> &others)
{
    return std::none_of(others.begin(), others.end(), [&](const Box &o) { return b.overlaps(o); });
}

// A graph's box with its two mappings: the elapsed time across it, and up
// it the water level (m) or log10 s, from low at the bottom to high at the
// top.
struct GraphFrame
{
    Box box;
    double timeMax = 0;
    double low = 0;
    double high = 0;
    bool usable = false; // finite, increasing axes: readings can be placed

    double perUnit() const { return box.height() / (high - low); }
    double x(double t) const { return box.left + box.width() * t / timeMax; }
    double y(double v) const { return box.bottom - perUnit() * (v - low); }
    // A difference of 0 or less has no place on a log axis.
    double yOfS(double s) const { return s > 0 ? y(Log10(s)) : std::numeric_limits<double>::quiet_NaN(); }
};

// A graph ends at its column, or half a mark inside the sheet's edge where
// it reaches that edge, so that a reading at the end of its time axis is
// drawn whole on the sheet.
double rightEnd(const SheetContext &c, const SheetGraphStyle &style, const QString &markFont)
{
    const double right = c.X(style.rightColumn);
    if (right < c.X(10))
        return right;
    c.font(markFont, c.settings.GraphMarkSize);
    return c.X(10) - c.target.textWidth(kMark) / 2;
}

GraphFrame levelFrame(const SheetContext &c, const SheetGraphStyle &style)
{
    const SheetGraphScale &sc = c.scale;
    GraphFrame f{.box = {c.X(5), c.Y(6), rightEnd(c, style, fonts::pGothic()), c.Y(7)},
                 .timeMax = sc.levelTimeMax,
                 .low = sc.levelMin,
                 .high = sc.levelMax};
    f.usable = f.high - f.low > 0 && f.timeMax > 0;
    return f;
}

GraphFrame logFrame(const SheetContext &c, const SheetGraphStyle &style)
{
    const SheetGraphScale &sc = c.scale;
    GraphFrame f{.box = {c.X(5), c.Y(8), rightEnd(c, style, fonts::mincho()), c.Y(9)},
                 .timeMax = sc.logTimeMax,
                 .low = Log10(sc.sBottom),
                 .high = Log10(sc.sTop)};
    const double perDecade = f.perUnit();
    f.usable = std::isfinite(perDecade) && perDecade > 0 && f.timeMax > 0;
    return f;
}

// The readings 1 .. last where a graph draws them, in order, y(i) giving
// the height of reading i. On the log graph a reading whose s is 0 or less
// has no place: its point is not finite, so it gets no mark and breaks the
// line, and every other reading is drawn.
std::vector<GraphPoint> readingPoints(const SheetContext &c, const GraphFrame &f, int last,
                                      const std::function<double(int)> &y)
{
    std::vector<GraphPoint> points;
    if (c.readingCount() <= 1 || !f.usable)
        return points;
    for (int i = 1; i <= last; ++i)
        points.push_back({f.x(c.record.ElapsedTime[i]), y(i)});
    return points;
}

std::vector<GraphPoint> levelPoints(const SheetContext &c, const GraphFrame &f)
{
    const TestRecord &r = c.record;
    return readingPoints(c, f, c.readingCount(), [&](int i) {
        const double h = r.RefPointDepth + r.Level[i][0];
        return f.y(h);
    });
}

std::vector<GraphPoint> logPoints(const SheetContext &c, const GraphFrame &f)
{
    const int last = std::min<int>(c.scale.lastLogIndex, c.readingCount());
    return readingPoints(c, f, last, [&](int i) { return f.yOfS(c.record.Level[i][1]); });
}

// What a caption or a label must keep clear of in a graph: the readings'
// marks and line, the fitted line and the construction lines.
struct DataTrace
{
    std::vector<GraphPoint> points;
    std::vector<Box> marks;
    std::vector<Segment> lines;

    bool crosses(const Box &b) const
    {
        if (!clearOfAll(b, marks))
            return true;
        for (std::size_t i = 1; i < points.size(); ++i) {
            if (b.crossedBy({points[i - 1].x, points[i - 1].y, points[i].x, points[i].y}))
                return true;
        }
        return std::any_of(lines.begin(), lines.end(), [&](const Segment &l) { return b.crossedBy(l); });
    }
};

DataTrace traceOf(const SheetContext &c, const GraphFrame &f, std::vector<GraphPoint> points, const QString &markFont)
{
    DataTrace trace;
    c.font(markFont, c.settings.GraphMarkSize);
    const double w = c.target.textWidth(kMark), h = c.target.textHeight(kMark);
    for (const GraphPoint &p : points) {
        if (std::isfinite(p.x) && std::isfinite(p.y) && f.box.contains(p.x, p.y))
            trace.marks.push_back({p.x - w / 2, p.y - h / 2, p.x + w / 2, p.y + h / 2});
    }
    trace.points = std::move(points);
    return trace;
}

void clippedLine(const SheetContext &c, const Box &box, const Segment &s, int color)
{
    if (const auto in = ClipSegment(s, box.left, box.top, box.right, box.bottom))
        c.target.line(in->x1, in->y1, in->x2, in->y2, color);
}

// A grid line in the graph colour, left out where it would cross one of
// the texts standing inside the graph (its caption, a formula, a label).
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

// Lines every twentieth of the box (5 mm of a 100 mm graph), solid every
// other one (or at the edges only); the pen is left solid.
void verticalGrid(const SheetContext &c, const Box &box, const std::vector<Box> &clearOf, bool edgesOnly = false)
{
    for (int g = 0; g <= 100; g += 5) {
        const bool solid = edgesOnly ? (g == 0 || g == 100) : g % 10 == 0;
        c.pen(1, solid ? StyleSolid : StyleDotted);
        const double x = box.left + box.width() * g / 100;
        gridLine(c, clearOf, x, box.top, x, box.bottom);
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
    const double spacing = box.width() / n;
    const double width = (spacing - 1) * 2 / 3;
    const double size = c.autoFit(fonts::pGothic(), FormatValue(tMax, format), 9, 5, 0.5, width);
    for (int j = 0; j <= n; ++j) {
        // A number is never cut: at the smallest size it stands whole.
        const QString label = FormatValue(tMax * j / n, format);
        FitNumber(c, fonts::pGothic(), label, size, 5, 0.5, width);
        const double x = box.left + spacing * j;
        const double w = c.target.textWidth(label);
        double left = std::min(x - w / 2, edge - w);
        // The first starts where the value labels beside the graph end, so
        // a wide one ("0.0") does not print over the lowest of them.
        if (j == 0)
            left = std::max(left, box.left - 1);
        c.printAt(label, InsideSheet(c, left, w), box.bottom + 1);
    }
    c.font(fonts::mincho(), 9);
    c.printCentredH(kTimeTitle, (box.left + box.right) / 2, box.bottom + titleGap);
}

// The title one character a line, then its unit.
void verticalTitle(const SheetContext &c, const Box &box, double xt, const QString &title, const QString &unit)
{
    c.font(fonts::mincho(), 9);
    const auto chars = title.toUcs4();
    const int n = int(chars.size());
    for (int j = 1; j <= n; ++j) {
        const char32_t code = chars[j - 1];
        const QString ch = QString::fromUcs4(&code, 1);
        c.printCentred(ch, xt, box.top + box.height() * j / (n + 2));
    }
    c.printCentred(unit, xt, box.top + box.height() * (n + 1) / (n + 2));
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

// The marks of the readings and the line through them. Readings closer on
// paper than the page resolves draw as one, so a page costs the same
// however many readings it shows.
void marksAndLines(const SheetContext &c, const Box &box, const QString &markFont, const std::vector<GraphPoint> &points)
{
    const int color = c.settings.GraphLineCol;
    c.pen(c.page.graphLineWidth, StyleSolid, color);
    c.font(markFont, c.settings.GraphMarkSize);
    std::vector<GraphPoint> inside;
    for (const GraphPoint &p : points) {
        if (std::isfinite(p.x) && std::isfinite(p.y) && box.contains(p.x, p.y))
            inside.push_back(p);
    }
    const double halfWidth = c.target.textWidth(kMark) / 2;
    const double halfHeight = c.target.textHeight(kMark) / 2;
    for (const GraphPoint &p : MergeMarks(inside, c.page.resolution))
        c.printAt(kMark, p.x - halfWidth, p.y - halfHeight);
    const std::vector<GraphPoint> line = MergeLineVertices(points, c.page.resolution);
    for (std::size_t k = 1; k < line.size(); ++k)
        clippedLine(c, box, {line[k - 1].x, line[k - 1].y, line[k].x, line[k].y}, color);
    c.target.setForeColor(0);
}

void levelGraph(const SheetContext &c, const SheetGraphStyle &style, const GraphFrame &f,
                const std::vector<Box> &clearOf, const std::vector<GraphPoint> &points)
{
    const SheetGraphScale &sc = c.scale;
    const Box &box = f.box;

    // Ten bands solid every other line, or a line every 5 mm with only
    // the edges solid.
    const int bands = style.levelGridEdgesOnly ? std::max(1, int(std::lround(box.height() / 5))) : 10;
    for (int g = 0; g <= bands; ++g) {
        const bool solid = style.levelGridEdgesOnly ? (g == 0 || g == bands) : g % 2 == 0;
        c.pen(1, solid ? StyleSolid : StyleDotted);
        const double y = box.bottom - box.height() * g / bands;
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
            labels.push_back({FormatValue(v * unit, format), box.top + box.height() * j / n});
        }
    } else {
        const QString format = LinearLabelFormat(sc.levelMax * unit, sc.levelMin * unit);
        labels.push_back({FormatValue(sc.levelMax * unit, format), box.top});
        labels.push_back({FormatValue(sc.levelMin * unit, format), box.bottom});
        labels.push_back({QStringLiteral("0"), box.top + box.height() * sc.levelMax / span});
    }
    valueLabelsAndTitle(c, box, xt, c.X(style.titleLimitColumn), title, unitText, labels);

    marksAndLines(c, box, fonts::pGothic(), points);
}

// The log graph's decade lines, grid, axis labels and titles.
void logGrid(const SheetContext &c, const SheetGraphStyle &style, const GraphFrame &f, const std::vector<Box> &clearOf)
{
    const SheetGraphScale &sc = c.scale;
    const Box &box = f.box;
    std::vector<ValueLabel> labels;

    // Decade lines and labels from the decade below the axis's bottom (an
    // axis from 5×10^k has its lower end in decade k) to the one above its
    // top, drawn where they fall inside it; the tolerance keeps a float end
    // of the axis (0.1f is a little above 0.1) from losing its own line.
    if (f.usable) {
        const int kLo = int(std::floor(f.low));
        const int kHi = int(std::ceil(f.high));
        const double top = double(sc.sTop) * (1 + 1e-6);
        const double bottom = double(sc.sBottom) * (1 - 1e-6);
        bool done = false;
        for (int k = kLo; k <= kHi && !done; ++k) {
            const double decadeValue = std::pow(10.0, k);
            // The label's own power of ten, so 0.01 m reads "1" cm, not "1.0".
            const double labelDecade = std::pow(10.0, k + style.labelExponent);
            if (decadeValue >= bottom && decadeValue <= top)
                labels.push_back({FormatValue(labelDecade, AxisLabelFormat(labelDecade)), f.yOfS(decadeValue)});
            for (int m = 1; m <= 9; ++m) {
                const double v = m * decadeValue;
                const double label = m * labelDecade;
                if (v < bottom)
                    continue;
                if (v > top) {
                    done = true;
                    break;
                }
                const double y = f.yOfS(v);
                c.pen(1, m == 1 ? StyleSolid : StyleDotted);
                gridLine(c, clearOf, box.left, y, box.right, y);
                if (m == 5)
                    labels.push_back({FormatValue(label, AxisLabelFormat(label)), y});
            }
        }
    }
    c.pen(1, StyleSolid);
    c.target.line(box.left, box.top, box.right, box.top, c.settings.GraphColor);
    verticalGrid(c, box, clearOf);

    timeLabels(c, box, sc.logTimeMax, sc.logTimeDivisions, style.timeTitleGap);
    valueLabelsAndTitle(c, box, box.left - style.titleOffset, c.X(style.titleLimitColumn),
                        c.cell(style.levelTitleColumn, style.logTitleRow),
                        c.cell(style.levelTitleColumn + 1, style.logTitleRow), labels);
}

// Where the fitted range's two points stand (on the box's edges at the
// worst) and the dashed lines from them to the two axes.
struct ConstructionLines
{
    double x1, y1, x2, y2;

    std::vector<Segment> dashed(const Box &box) const
    {
        return {{box.left, y1, x1, y1}, {box.left, y2, x2, y2}, {x1, box.bottom, x1, y1}, {x2, box.bottom, x2, y2}};
    }
};

ConstructionLines constructionLines(const GraphFrame &f, const FitMarks &marks)
{
    const Box &b = f.box;
    auto clampX = [&](double x) { return std::clamp(x, b.left, b.right); };
    auto clampY = [&](double y) { return std::clamp(y, b.top, b.bottom); };
    return {clampX(f.x(marks.t1)), clampY(f.y(marks.logS1)), clampX(f.x(marks.t2)), clampY(f.y(marks.logS2))};
}

// A text and where its top-left corner goes.
struct Placed
{
    QString text;
    double left, top;
};

// Texts that keep their places to one another and move as one: a name
// beside or over its value, or a text alone.
struct LabelGroup
{
    std::vector<Placed> pieces; // from the group's top-left corner
    double width = 0;
    double height = 0;
};

using PlaceTest = std::function<bool(const Box &)>;

// The first place for a group of the given extent, tried from the wanted
// one (left, bottom) outwards: that place, then the other side of the
// point it belongs to (at x), then steps of half a line up and down on
// both sides. A place counts when it stays inside the box, clear of every
// other text, and passes allowed.
std::optional<Box> firstClearPlace(double left, double bottom, double x, double w, double h, double step,
                                   const Box &inner, const std::vector<Box> &others, const PlaceTest &allowed)
{
    const double leftSide = 2 * x - left - w; // mirrored about the point
    const int steps = int(std::ceil(inner.height() / step));
    for (int k = 0; k <= steps; ++k) {
        for (const double dy : {-k * step, k * step}) {
            for (const double l : {left, leftSide}) {
                const Box b{l, bottom + dy - h, l + w, bottom + dy};
                if (b.inside(inner) && clearOfAll(b, others) && (!allowed || allowed(b)))
                    return b;
            }
            if (k == 0)
                break;
        }
    }
    return std::nullopt;
}

// The construction labels laid out one group after another, each at its
// first clear place in the graph's box.
class LabelLayout
{
public:
    LabelLayout(const Box &inner, double lineHeight, std::vector<Box> texts, std::vector<Box> marks)
        : m_inner(inner), m_step(lineHeight / 2), m_texts(std::move(texts)), m_marks(std::move(marks))
    {
    }

    // Where a group wanted at (left, bottom) beside the point at x can
    // stand, keeping clear of the marks too when asked, and of a place
    // taken but not yet put.
    std::optional<Box> find(const LabelGroup &g, double left, double bottom, double x, bool clearOfMarks,
                            const PlaceTest &allowed = {}, const std::optional<Box> &taken = {}) const
    {
        std::vector<Box> others = m_texts;
        if (clearOfMarks)
            others.insert(others.end(), m_marks.begin(), m_marks.end());
        if (taken)
            others.push_back(*taken);
        return firstClearPlace(left, bottom, x, g.width, g.height, m_step, m_inner, others, allowed);
    }

    // With no clear place the wanted one stands, moved inside the box.
    Box fallback(const LabelGroup &g, double left, double bottom) const
    {
        const double l = std::clamp(left, m_inner.left, std::max(m_inner.left, m_inner.right - g.width));
        const double t = std::clamp(bottom - g.height, m_inner.top, std::max(m_inner.top, m_inner.bottom - g.height));
        return {l, t, l + g.width, t + g.height};
    }

    void put(const LabelGroup &g, const Box &at)
    {
        m_texts.push_back(at);
        for (const Placed &p : g.pieces)
            m_placed.push_back({p.text, at.left + p.left, at.top + p.top});
    }

    void place(const LabelGroup &g, double left, double bottom, double x, bool clearOfMarks = false)
    {
        put(g, find(g, left, bottom, x, clearOfMarks).value_or(fallback(g, left, bottom)));
    }

    // Two groups, one for the upper of two points and one for the lower:
    // the lower one's never stands above the upper one's. The upper goes
    // first; where the lower then finds no place, the lower goes first.
    struct Wanted
    {
        const LabelGroup &group;
        double left, bottom, x;
    };
    void placeInOrder(const Wanted &upper, const Wanted &lower, bool clearOfMarks)
    {
        constexpr double e = 1e-6;
        if (const auto u = find(upper.group, upper.left, upper.bottom, upper.x, clearOfMarks)) {
            if (const auto l = find(lower.group, lower.left, lower.bottom, lower.x, clearOfMarks,
                                    [&](const Box &b) { return b.bottom >= u->bottom - e; }, u)) {
                put(upper.group, *u);
                put(lower.group, *l);
                return;
            }
        }
        if (const auto l = find(lower.group, lower.left, lower.bottom, lower.x, clearOfMarks)) {
            if (const auto u = find(upper.group, upper.left, upper.bottom, upper.x, clearOfMarks,
                                    [&](const Box &b) { return b.bottom <= l->bottom + e; }, l)) {
                put(upper.group, *u);
                put(lower.group, *l);
                return;
            }
        }
        place(upper.group, upper.left, upper.bottom, upper.x, clearOfMarks);
        place(lower.group, lower.left, lower.bottom, lower.x, clearOfMarks);
    }

    const std::vector<Placed> &placed() const { return m_placed; }

private:
    Box m_inner;
    double m_step;
    std::vector<Box> m_texts;
    std::vector<Box> m_marks;
    std::vector<Placed> m_placed;
};

// The names and values of the fitted range beside its construction lines,
// in 8 pt: "t1=" and its value along the graph's foot and "s1=" over its
// value at the left edge where there is room, otherwise the short names
// and a coordinate pair beside each point.
std::vector<Placed> constructionLabels(const SheetContext &c, const Box &box, const ConstructionLines &at,
                                       const GradientOperands &o, const std::vector<Box> &texts,
                                       const std::vector<Box> &marks)
{
    c.font(fonts::pGothic(), 8);
    const double h = c.target.textHeight(QStringLiteral("s1"));
    auto width = [&](const QString &text) { return c.target.textWidth(text); };
    auto alone = [&](const QString &text) { return LabelGroup{{{text, 0, 0}}, width(text), h}; };
    auto beside = [&](const QString &name, const QString &value) {
        const double w = width(name);
        return LabelGroup{{{name, 0, 0}, {value, w + 0.5, 0}}, w + 0.5 + width(value), h};
    };
    auto over = [&](const QString &name, const QString &value) {
        return LabelGroup{{{name, 0, 0}, {value, 0, h + 0.5}}, std::max(width(name), width(value)), 2 * h + 0.5};
    };
    const double x1 = at.x1, y1 = at.y1, x2 = at.x2, y2 = at.y2;
    const double base = box.bottom - 0.5;
    LabelLayout layout(box, h, texts, marks);
    const bool firstUpper = y1 <= y2;

    // The long form: "t1=" before its line and the value after it, the
    // two moved left together where the value would pass the box.
    const QString n1 = QStringLiteral("t1="), n2 = QStringLiteral("t2=");
    const double shift1 = std::max(0.0, x1 + 0.5 + width(o.t1) - box.right);
    const double shift2 = std::max(0.0, x2 + 0.5 + width(o.t2) - box.right);
    const bool groupsApart = x1 + 0.5 + width(o.t1) - shift1 + 0.5 <= x2 - width(n2) - shift2;
    // It stacks a name and a value at each s line; when the two lines lie
    // closer than those two stacks and a millimetre between them, the short
    // form reads better.
    const double gap = std::fabs(y2 - y1);
    if (x1 - box.left > 8 && x2 - x1 > 15 && gap >= 2 * h + 1 && groupsApart) {
        layout.place(beside(n1, o.t1), x1 - width(n1) - shift1, base, x1);
        layout.place(beside(n2, o.t2), x2 - width(n2) - shift2, base, x2);
        const LabelGroup s1 = over(QStringLiteral("s1="), o.s1), s2 = over(QStringLiteral("s2="), o.s2);
        const LabelLayout::Wanted w1{s1, box.left + 0.5, y1 + 0.5 + h, box.left};
        const LabelLayout::Wanted w2{s2, box.left + 0.5, y2 + 0.5 + h, box.left};
        layout.placeInOrder(firstUpper ? w1 : w2, firstUpper ? w2 : w1, false);
        return layout.placed();
    }

    // "t1" and "t2" right of their lines, or left where that is clear.
    layout.place(alone(QStringLiteral("t2")), x2 + 0.5, base, x2);
    layout.place(alone(QStringLiteral("t1")), x1 + 0.5, base, x1);
    // Names under their lines; the lower line's never above the upper's.
    const LabelGroup s1 = alone(QStringLiteral("s1")), s2 = alone(QStringLiteral("s2"));
    const LabelLayout::Wanted name1{s1, box.left + 0.5, y1 + 0.5 + h, box.left};
    const LabelLayout::Wanted name2{s2, box.left + 0.5, y2 + 0.5 + h, box.left};
    layout.placeInOrder(firstUpper ? name1 : name2, firstUpper ? name2 : name1, false);
    // Each pair right of its point with its bottom on the point's line, as
    // long as it fits there clear of every other label and of the readings'
    // marks; otherwise at the nearest place that is. The lower point's pair
    // stands below the upper point's.
    auto pair = [&](const QString &t, const QString &s) {
        return alone(QStringLiteral("(") + t + QStringLiteral(" , ") + s + QStringLiteral(")"));
    };
    const LabelGroup p1 = pair(o.t1, o.s1), p2 = pair(o.t2, o.s2);
    const LabelLayout::Wanted pair1{p1, x1 + 1, y1, x1};
    const LabelLayout::Wanted pair2{p2, x2 + 1, y2, x2};
    layout.placeInOrder(firstUpper ? pair1 : pair2, firstUpper ? pair2 : pair1, true);
    return layout.placed();
}

// Where a graph's caption stands (its centre x and top). Its own place
// unless a reading's mark or line, the fitted line or a construction line
// would cross it there: then the first place along the graph's top, or
// else its bottom, that is clear of them and of the other texts inside the
// graph. With none clear it keeps its own place.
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
    return {.rightColumn = 10,
            .titleOffset = 12,
            .timeTitleGap = 6,
            .levelTitleColumn = 4,
            .levelTitleRow = 10,
            .logTitleRow = 11,
            .sDecimals = 3,
            .labelExponent = 0,
            .levelGridEdgesOnly = false,
            .gradientFormula = false,
            .titleLimitColumn = 4};
}

SheetGraphStyle Jgs1995GraphStyle()
{
    return {.rightColumn = 10,
            .titleOffset = 14,
            .timeTitleGap = 6,
            .levelTitleColumn = 4,
            .levelTitleRow = 7,
            .logTitleRow = 8,
            .sDecimals = 1,
            .labelExponent = 2,
            .levelGridEdgesOnly = false,
            .gradientFormula = true,
            .titleLimitColumn = 4};
}

SheetGraphStyle BasicGraphStyle()
{
    return {.rightColumn = 11,
            .titleOffset = 14,
            .timeTitleGap = 5,
            .levelTitleColumn = 4,
            .levelTitleRow = 7,
            .logTitleRow = 8,
            .sDecimals = 1,
            .labelExponent = 2,
            .levelGridEdgesOnly = true,
            .gradientFormula = false,
            .titleLimitColumn = 3};
}

GradientOperands PrintedOperands(const SheetContext &c, const SheetGraphStyle &style)
{
    const FitMarks marks = c.fittedPoints();
    if (!marks.fitted)
        return {};
    const double unit = std::pow(10.0, style.labelExponent);
    return PrintGradientOperands(marks.t1, marks.t2, std::pow(10.0, marks.logS1) * unit,
                                 std::pow(10.0, marks.logS2) * unit, 1, style.sDecimals, c.record.GradientMantissa,
                                 c.record.GradientExponent);
}

QString RoundingNote()
{
    return QStringLiteral("計算値は丸める前の値によります");
}

void PrintRoundingNote(const SheetContext &c, const GradientOperands &operands, double left, double bottom,
                       double width)
{
    if (operands.t1.isEmpty() || operands.checks)
        return;
    const QString note = RoundingNote();
    c.target.setForeColor(0);
    c.printLeftBottom(c.fitOrCut(fonts::mincho(), note, 8, 5, 0.5, width), left, bottom);
}

void DrawSheetGraphs(const SheetContext &c, const SheetGraphStyle &style)
{
    ScaleSheetGraphs(c.record, c.scale);
    const GraphFrame level = levelFrame(c, style);
    const GraphFrame log = logFrame(c, style);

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

    // What the captions and labels keep clear of.
    const DataTrace levelData = traceOf(c, level, levelPoints(c, level), fonts::pGothic());
    DataTrace logData = traceOf(c, log, logPoints(c, log), fonts::mincho());
    std::optional<ConstructionLines> fit;
    if (c.readingCount() > 1 && log.usable && c.fitUsable()) {
        fit = constructionLines(log, c.fittedPoints());
        const double a = c.record.Intercept, b = c.record.Slope;
        if (const auto l = ClipSegment({log.x(0), log.y(a), log.x(log.timeMax), log.y(a + b * log.timeMax)},
                                       log.box.left, log.box.top, log.box.right, log.box.bottom))
            logData.lines.push_back(*l);
        const std::vector<Segment> dashed = fit->dashed(log.box);
        logData.lines.insert(logData.lines.end(), dashed.begin(), dashed.end());
    }

    // Captions stay readable over the data.
    auto around = [&](const QString &text, double cx, double top) {
        const double w = c.target.textWidth(text);
        return Box{cx - w / 2 - 0.5, top - 0.5, cx + w / 2 + 0.5, top + c.target.textHeight(text) + 0.5};
    };
    const double captionX = c.X(style.rightColumn) - 12.5;
    const auto [levelX, levelTop] = captionPlace(c, kLevelCaption, level.box, captionX, c.Y(6) + 1, levelData, {});
    // The names and times of the fitted range stand along the log graph's
    // foot.
    c.font(fonts::pGothic(), 8);
    const double foot = 1 + c.target.textHeight(QStringLiteral("t1"));
    const auto [logX, logTop] = captionPlace(c, kLogCaption, log.box, captionX, c.Y(8) + 1, logData, formula, foot);
    c.font(fonts::mincho(), 9);
    std::vector<Box> clearOf{around(kLevelCaption, levelX, levelTop), around(kLogCaption, logX, logTop)};
    clearOf.insert(clearOf.end(), formula.begin(), formula.end());

    // The construction labels are laid out before the grid, so the grid
    // keeps clear of them too.
    std::vector<Placed> labels;
    std::vector<Box> logClearOf = clearOf;
    if (fit) {
        labels = constructionLabels(c, log.box, *fit, PrintedOperands(c, style), clearOf, logData.marks);
        c.font(fonts::pGothic(), 8);
        for (const Placed &p : labels) {
            logClearOf.push_back({p.left - 0.3, p.top - 0.3, p.left + c.target.textWidth(p.text) + 0.3,
                                  p.top + c.target.textHeight(p.text) + 0.3});
        }
    }

    levelGraph(c, style, level, clearOf, levelData.points);
    logGrid(c, style, log, logClearOf);

    if (fit) {
        c.pen(1, StyleDashed, 0);
        for (const Segment &s : fit->dashed(log.box))
            c.target.line(s.x1, s.y1, s.x2, s.y2);
        c.target.setDrawStyle(StyleSolid);
    }
    // The formula stands on white: the grid and construction lines pass
    // behind it, the readings and the fitted line over it.
    if (style.gradientFormula) {
        const Box &f = formula.front();
        c.target.fill(f.left, f.top, f.right, f.bottom, White);
        c.target.setForeColor(0);
        c.font(fonts::pGothic(), 8);
        c.printCentredHBottom(QStringLiteral("log(s1/s2)"), formulaX, formulaY - 0.5);
        c.printCentredH(QStringLiteral("t2-t1"), formulaX, formulaY + 0.5);
        c.printRightCentredV(QStringLiteral("m="), formulaX - 11, formulaY);
        c.pen(c.page.thinFrame);
        c.target.line(formulaX - 10, formulaY, formulaX + 10, formulaY);
    }

    marksAndLines(c, log.box, fonts::mincho(), logData.points);
    if (fit) {
        // The fitted line from 0 to the axis's end, cut at the box; a flat
        // or rising fit is cut the same way.
        const double a = c.record.Intercept, b = c.record.Slope;
        c.pen(c.page.fittedLineWidth, StyleSolid, c.settings.KaikiLineCol);
        clippedLine(c, log.box, {log.x(0), log.y(a), log.x(log.timeMax), log.y(a + b * log.timeMax)},
                    c.settings.KaikiLineCol);
        c.target.setForeColor(0);
        c.font(fonts::pGothic(), 8);
        for (const Placed &p : labels)
            c.printAt(p.text, p.left, p.top);
    }

    c.font(fonts::mincho(), 9);
    c.target.setForeColor(0);
    c.printCentredH(kLevelCaption, levelX, levelTop);
    c.printCentredH(kLogCaption, logX, logTop);
}

} // namespace aquivo
