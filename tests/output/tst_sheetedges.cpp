// Every style drawn with hard data: no text leaves the sheet or its cell,
// no number is cut, no two texts print over each other, the captions stay
// clear of the data and the coordinate pairs clear of the marks.

#include "drawnpage.h"
#include "sheetfixtures.h"

#include "core/analysis.h"
#include "core/numberformat.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

using namespace aquivo;
using namespace aquivo::test;

namespace {

using Text = RecordingTarget::Text;
using Line = RecordingTarget::Line;

constexpr double kEdgeTol = 1e-3;
// Two texts count as printed over each other when they share more than
// this much in both directions; texts set in line only touch.
constexpr double kOverlap = 0.05;

QString repeated(const char16_t *piece, int n)
{
    QString s;
    while (s.size() < n)
        s += QString::fromUtf16(piece);
    return s.left(n);
}

// Levels falling from `high` towards `low` over n readings spread up to tMax.
std::vector<std::pair<float, float>> falling(int n, float tMax, float high, float low)
{
    std::vector<std::pair<float, float>> out;
    for (int i = 0; i < n; ++i) {
        const double f = double(i) / (n - 1);
        out.emplace_back(float(tMax * f), float(low + (high - low) * std::exp(-6 * f)));
    }
    return out;
}

TestRecord longTexts(int method)
{
    TestRecord r = LoadAnalysed(method == MethodJft ? QStringLiteral("worked_jft.jfe") : QStringLiteral("worked_ns.jfe"));
    const QString forty = repeated(u"長い名前の調査件名ＡＢＣ", 40);
    r.SurveyName = forty;
    r.SiteNo = forty;
    r.Tester = forty;
    r.TestDate = repeated(u"二〇一〇年六月一日", 40);
    r.TestTime = repeated(u"午前十時三十分から", 40);
    r.Weather = repeated(u"晴れのち曇り一時雨", 40);
    r.Geology = repeated(u"砂混じり粘土", 40);
    r.Remarks = repeated(u"特記事項の長い文章。", 400);
    r.BoundaryDistance = {repeated(u"約十二メートル（推定）", 30), repeated(u"不明", 30)};
    return r;
}

struct HardCase
{
    const char *name;
    std::function<TestRecord(int method)> make;
};

const HardCase kCases[] = {
    {"long texts", longTexts},
    // Times up to 1e6 s and levels up to 1e6 m over 61 readings.
    {"huge values", [](int m) { return Typed(m, falling(61, 1e6f, 1e6f, 1)); }},
    // Differences down to 1e-9 m.
    {"tiny values", [](int m) { return Typed(m, falling(61, 60, 1e-6f, 1e-9f)); }},
    // A manual range ending on the last reading at 400 s, the graph's edge.
    {"range to 400 s", [](int m) { return Typed(m, falling(9, 400, 9, 0.5f), 2, 9); }},
    // Two close points at the graph's right edge among the readings: the
    // short names and the coordinate pairs, which cannot stand right of
    // their points.
    {"pair at the edge", [](int m) { return Typed(m, falling(40, 100, 9, 0.2f), 38, 40); }},
    // Levels that rise to the top right of the h ~ t graph, where its
    // caption stands.
    {"rising levels", [](int m) { return Typed(m, falling(20, 200, 0.5f, 9)); }},
    // A range starting at t = 0 with many readings around its first point.
    {"pair among marks", [](int m) { return Typed(m, falling(30, 30, 9, 3), 1, 3); }},
};

// The readings' marks and the test hole's arrows are drawings set in a
// font, not labels: a mark is centred on its reading, up to the graph's
// edge, and an arrow's box is wider than its stroke.
bool isMark(const Text &t)
{
    return t.text == QStringLiteral("●") || t.text == QStringLiteral("↑") || t.text == QStringLiteral("↓");
}

bool blank(const Text &t)
{
    return t.text.trimmed().isEmpty();
}

bool overlap(const Text &a, const Text &b)
{
    const double w = std::min(a.right(), b.right()) - std::max(a.left, b.left);
    const double h = std::min(a.bottom(), b.bottom()) - std::max(a.top, b.top);
    return w > kOverlap && h > kOverlap;
}

// The part of a segment inside a text, shrunk by the tolerance.
bool crosses(const Line &l, const Text &t)
{
    const double left = t.left + kOverlap, right = t.right() - kOverlap;
    const double top = t.top + kOverlap, bottom = t.bottom() - kOverlap;
    if (right <= left || bottom <= top)
        return false;
    // Liang-Barsky against the box.
    double u0 = 0, u1 = 1;
    const double dx = l.x2 - l.x1, dy = l.y2 - l.y1;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {l.x1 - left, right - l.x1, l.y1 - top, bottom - l.y1};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0) {
            if (q[i] < 0)
                return false;
            continue;
        }
        const double u = q[i] / p[i];
        if (p[i] < 0)
            u0 = std::max(u0, u);
        else
            u1 = std::min(u1, u);
    }
    return u0 < u1;
}

// A frame line between cells: a solid black thin or thick frame line. The
// short thick strokes of the JGS2003 sheet strike a printed alternative
// through on purpose.
bool isFrame(const Line &l, const SheetPageState &page)
{
    if (l.pen.style != StyleSolid || l.pen.color != 0)
        return false;
    if (l.pen.width != page.thinFrame && l.pen.width != page.thickFrame)
        return false;
    const bool horizontal = std::fabs(l.y1 - l.y2) < kEdgeTol;
    return !horizontal || std::fabs(l.x2 - l.x1) >= 25;
}

// A text that is a number, or a number cut: digits, sign, point, exponent.
bool numeric(const QString &text)
{
    static const QRegularExpression number(QStringLiteral("^[-+0-9.E]+$"));
    QString bare = text;
    bare.remove(QStringLiteral("…"));
    return number.match(bare.trimmed()).hasMatch() && bare.contains(QRegularExpression(QStringLiteral("[0-9]")));
}

bool isCaption(const Text &t)
{
    return t.text == QStringLiteral("ｈ～ｔ曲線") || t.text == QStringLiteral("logｓ～ｔ曲線");
}

bool isPair(const Text &t)
{
    return t.text.startsWith(QLatin1Char('(')) && t.text.contains(QStringLiteral(" , "));
}

} // namespace

TEST(SheetEdges, NoTextLeavesItsPlaceInAnyStyle)
{
    const AppSettings settings;
    for (const HardCase &hard : kCases) {
        for (int method : {MethodJft, MethodNonSteady}) {
            const TestRecord r = hard.make(method);
            for (int style : {StyleBasic, StyleJgs1995, StyleJgs2003}) {
                const SheetLayout layout = LayoutSheet(r, style);
                for (int page = 1; page <= layout.pageCount; ++page) {
                    SCOPED_TRACE(testing::Message() << hard.name << ", method " << method << ", style " << style
                                                    << ", page " << page);
                    const auto d = DrawPage(r, layout, page, settings);
                    const SheetPageState state = AtOrigin(layout, page);
                    const double right = layout.X[10];
                    const double bottom = layout.drawStyle == StyleJgs2003 ? layout.Y[12] : layout.Y[11];
                    const auto &texts = d->target.texts;
                    ASSERT_FALSE(texts.empty());

                    for (const Text &t : texts) {
                        if (blank(t))
                            continue;
                        // Inside the sheet, which stands at least 5 mm
                        // inside the paper.
                        if (!isMark(t)) {
                            EXPECT_GE(t.left, -kEdgeTol) << qPrintable(t.text);
                            EXPECT_LE(t.right(), right + kEdgeTol) << qPrintable(t.text);
                            EXPECT_GE(t.top, -kEdgeTol) << qPrintable(t.text);
                            // The remarks' last line may touch the frame.
                            EXPECT_LE(t.bottom(), bottom + kOverlap) << qPrintable(t.text);
                        }
                        // A number is never cut.
                        if (t.text.contains(QStringLiteral("…"))) {
                            EXPECT_FALSE(numeric(t.text)) << qPrintable(t.text);
                        }
                        if (isPair(t)) {
                            EXPECT_FALSE(t.text.contains(QStringLiteral("…"))) << qPrintable(t.text);
                        }
                        // Inside its cell: no frame line runs through it.
                        if (!isMark(t)) {
                            for (const Line &l : d->target.lines) {
                                if (isFrame(l, state) && crosses(l, t)) {
                                    ADD_FAILURE() << qPrintable(t.text) << " crosses the frame line (" << l.x1
                                                  << ", " << l.y1 << ")-(" << l.x2 << ", " << l.y2 << ")";
                                    break;
                                }
                            }
                        }
                    }

                    // No two texts over each other, and no coordinate pair
                    // over a reading's mark.
                    for (std::size_t i = 0; i < texts.size(); ++i) {
                        if (blank(texts[i]))
                            continue;
                        for (std::size_t j = i + 1; j < texts.size(); ++j) {
                            if (blank(texts[j]))
                                continue;
                            const bool marks = isMark(texts[i]) || isMark(texts[j]);
                            if (marks && !(isPair(texts[i]) || isPair(texts[j]) || isCaption(texts[i])
                                           || isCaption(texts[j])))
                                continue;
                            EXPECT_FALSE(overlap(texts[i], texts[j]))
                                << qPrintable(texts[i].text) << " over " << qPrintable(texts[j].text);
                        }
                    }

                    // The captions are crossed neither by the readings'
                    // line nor by the fitted line.
                    for (const Text &t : texts) {
                        if (!isCaption(t))
                            continue;
                        for (const Line &l : d->target.lines) {
                            const bool data = (l.pen.width == state.graphLineWidth
                                               && l.pen.color == settings.GraphLineCol)
                                || l.pen.width == state.fittedLineWidth;
                            if (data) {
                                EXPECT_FALSE(crosses(l, t)) << qPrintable(t.text) << " crossed at (" << l.x1
                                                            << ", " << l.y1 << ")-(" << l.x2 << ", " << l.y2 << ")";
                            }
                        }
                    }
                }
            }
        }
    }
}

// The worked calculation of the basic sheet rounds t1 and t2 as the graph
// labels and the JGS2003 results do: a float by its own digits.
TEST(SheetEdges, WorkedCalculationRoundsTimesAsEveryOtherText)
{
    TestRecord r = Typed(MethodJft, {{0, 9}, {60.05f, 7}, {120, 5.5f}, {180, 4.3f}, {240, 3.4f}, {300.05f, 2.7f}},
                         2, 6);
    ASSERT_EQ(FormatValue(r.ElapsedTime[2], u"0.0"), QStringLiteral("60.1"));
    ASSERT_EQ(FormatValue(r.ElapsedTime[6], u"0.0"), QStringLiteral("300.1"));

    const auto basic = DrawPage(r, LayoutSheet(r, StyleBasic));
    EXPECT_NE(basic->target.find(QStringLiteral("300.1-60.1")), nullptr);
    EXPECT_EQ(basic->target.find(QStringLiteral("300.0-60.0")), nullptr);

    const auto jgs2003 = DrawPage(r, LayoutSheet(r, StyleJgs2003));
    EXPECT_NE(jgs2003->target.find(QStringLiteral("60.1")), nullptr);
    EXPECT_NE(jgs2003->target.find(QStringLiteral("300.1")), nullptr);
    EXPECT_EQ(jgs2003->target.find(QStringLiteral("300.0")), nullptr);
}

// A coordinate pair keeps the place beside its point wherever it fits there.
TEST(SheetEdges, PairKeepsItsOwnPlaceWhereItFits)
{
    // Two readings 12.5 mm apart in the middle of the graph: the short form.
    const TestRecord r = Typed(MethodJft, falling(9, 400, 9, 0.5f), 4, 5);
    for (int style : {StyleBasic, StyleJgs1995, StyleJgs2003}) {
        SCOPED_TRACE(style);
        const auto d = DrawPage(r, LayoutSheet(r, style));
        int pairs = 0;
        for (const Text &t : d->target.texts) {
            if (!isPair(t))
                continue;
            ++pairs;
            // Right of a construction line at x + 1, its bottom on the
            // point's line.
            bool placed = false;
            for (const Line &l : d->target.lines) {
                if (l.pen.style == StyleDashed && std::fabs(l.x1 - l.x2) < kEdgeTol && std::fabs(t.left - 1 - l.x1) < kEdgeTol
                    && std::fabs(std::min(l.y1, l.y2) - t.bottom()) < kEdgeTol)
                    placed = true;
            }
            EXPECT_TRUE(placed) << qPrintable(t.text) << " at " << t.left << ", " << t.bottom();
        }
        EXPECT_EQ(pairs, 2);
    }
}
