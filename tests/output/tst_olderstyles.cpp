/*
 * Tests how the sheet styles draw a page, mostly the basic and JGS 1995 styles, with JGS 2003 also
 * covered by the graph and frame tests. Each test loads or types a record, lays it out in a style
 * and draws one page onto a recording target. It then finds the drawn texts by their strings and
 * checks their positions within kStyleTol, in the same units as the layout. The checks cover the
 * title, reading table, exponents, remarks, test-hole figure, page splitting, the worked
 * calculation, results that are missing or only partly there, clipping inside the graphs, label
 * overlap, gaps in the grid, time labels at the edge, units in centimetres and which drawer each
 * style picks.
 */
#include "drawnpage.h"
#include "sheetfixtures.h"

#include "core/analysis.h"
#include "core/numberformat.h"
#include "output/sheet/sheetpage.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

#include <cmath>

using namespace aquivo;
using namespace aquivo::test;

namespace {

// Lays out the sheet for the style, then draws only the requested page; by default the settings
// are default-constructed.
std::unique_ptr<DrawnPage> drawOlderStyle(const TestRecord &r, int style, int page = 1, const AppSettings &settings = {})
{
    return DrawPage(r, LayoutSheet(r, style), page, settings);
}

// The first n readings of a fixture, analysed again.
TestRecord FirstReadings(const QString &name, int n)
{
    TestRecord r = LoadAnalysed(name);
    // Readings are indexed from 1, so a zero time at index n + 1 cuts the record after reading n.
    // The differences and the fit are then redone, and ReadingsSplitIntoPages checks that
    // ReadingCount comes out as n.
    r.ElapsedTime[n + 1] = 0;
    ComputeDifferences(r);
    FitStraightLine(r);
    return r;
}

// Drawn positions are compared within this tolerance, not exactly.
constexpr double kStyleTol = 1e-4;
// Height of one row in the reading table; the first row's middle is 65 + 0.5 × 5.8 = 67.9.
constexpr double kPitch = 5.8;
// 30 + 3.5 × 5.8 = 50.3, the middle of the fourth such row below y = 30.
constexpr double kRow6 = 30 + 3.5 * kPitch; // gradient and k

::testing::AssertionResult centredAt(const RecordingTarget::Text *t, double cx, double cy)
{
    // Returning an AssertionResult makes a failure print the text and where it landed; a null text
    // fails instead of being dereferenced.
    if (!t)
        return ::testing::AssertionFailure() << "not printed";
    if (std::fabs(t->centreX() - cx) > kStyleTol || std::fabs(t->centreY() - cy) > kStyleTol)
        return ::testing::AssertionFailure() << qPrintable(t->text) << " centred at (" << t->centreX() << ", "
                                             << t->centreY() << ")";
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult rightAt(const RecordingTarget::Text *t, double right, double cy)
{
    // Used for numbers that are right-aligned: the right edge and the vertical middle must both
    // match.
    if (!t)
        return ::testing::AssertionFailure() << "not printed";
    if (std::fabs(t->right() - right) > kStyleTol || std::fabs(t->centreY() - cy) > kStyleTol)
        return ::testing::AssertionFailure() << qPrintable(t->text) << " right edge " << t->right() << ", middle "
                                             << t->centreY();
    return ::testing::AssertionSuccess();
}

// The text printed in line right after t at the same top: a raised exponent.
const RecordingTarget::Text *inLineAfter(const RecordingTarget &target, const RecordingTarget::Text *t)
{
    for (const auto &x : target.texts) {
        // Matches a text whose left edge meets t's right edge and whose top equals t's top; the
        // first such text wins.
        if (&x != t && std::fabs(x.left - t->right()) < kStyleTol && std::fabs(x.top - t->top) < kStyleTol)
            return &x;
    }
    return nullptr;
}

// Reading times (right-aligned at one of the group edges) of a page.
std::vector<const RecordingTarget::Text *> readingTimes(const RecordingTarget &t, double right)
{
    std::vector<const RecordingTarget::Text *> out;
    for (const auto &x : t.texts) {
        // The y range from 65 to 233.2 keeps only the rows of the reading table, so a number at
        // the same right edge elsewhere on the sheet is not counted.
        if (std::fabs(x.right() - right) < kStyleTol && x.centreY() > 65 && x.centreY() < 233.2)
            out.push_back(&x);
    }
    return out;
}

} // namespace

TEST(OlderSheets, PlacesEachPartWhereTheFormPutsIt)
{
    struct Case
    {
        int style;
        const char *file;
        double titleX, titlePoints, surveyX;
        // Readings 1, 11 and 21: right edge of the time and middle of the row.
        double at1[2], at11[2], at21[2];
        double figureX; // 0: no test-hole figure
    };
    // In the basic style, readings 1, 11 and 21 share the first row in three columns at x = 16, 76
    // and 136. JGS 1995 uses a single column at x = 16, so reading 21 sits twenty rows below
    // reading 1.
    const double first = 65 + 0.5 * kPitch;
    const Case cases[] = {
        {StyleBasic, "jft30.jfe", 90, 13, 69, {16, first}, {76, first}, {136, first}, 0},
        {StyleBasic, "ns60.jfe", 90, 13, 69, {16, first}, {76, first}, {136, first}, 133},
        {StyleJgs1995, "jft30.jfe", 90, 15, 63.5, {16, first}, {16, first + 10 * kPitch}, {16, first + 20 * kPitch}, 0},
        {StyleJgs1995, "ns60.jfe", 90, 15, 63.5, {16, first}, {16, first + 10 * kPitch}, {16, first + 20 * kPitch}, 98},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.file << " style " << c.style);
        TestRecord r = LoadAnalysed(QString::fromLatin1(c.file));
        // A lone CR inside the remarks, checked further down.
        r.Remarks = QStringLiteral("一行目\r二行目");
        ASSERT_FALSE(r.KMantissa.isEmpty());
        const auto d = drawOlderStyle(r, c.style);
        ASSERT_TRUE(d->result.ok);
        const RecordingTarget &t = d->target;

        // The title is whatever text the layout holds at (2, 0), looked up by its string.
        const auto *title = t.find(d->layout.texts.at(2, 0));
        EXPECT_TRUE(centredAt(title, c.titleX, 5));
        EXPECT_EQ(title->points, c.titlePoints);
        EXPECT_EQ(title->font, fonts::mincho());
        EXPECT_TRUE(centredAt(t.find(r.SurveyName), c.surveyX, 15));

        const std::pair<int, const double *> readings[] = {{1, c.at1}, {11, c.at11}, {21, c.at21}};
        for (const auto &[i, at] : readings) {
            const auto *time = t.find(FormatValue(r.ElapsedTime[i], u"0.00"));
            EXPECT_TRUE(rightAt(time, at[0], at[1])) << "reading " << i;
            // The reading in cm beside it, then s in cm.
            const QString level = FormatValue(r.Level[i][0] * 100, u"0.0");
            bool found = false;
            for (const auto *x : t.findAll(level))
                found = found || rightAt(x, at[0] + 20, at[1]);
            EXPECT_TRUE(found) << "level of reading " << i;
        }

        // Gradient and k (in cm/s), each with its exponent raised after it.
        const auto *gradient = t.find(r.GradientMantissa + QStringLiteral("×10"));
        EXPECT_TRUE(centredAt(gradient, 105.5, kRow6));
        const auto *gradientExp = inLineAfter(t, gradient);
        ASSERT_NE(gradientExp, nullptr);
        EXPECT_EQ(gradientExp->text, r.GradientExponent);
        EXPECT_EQ(gradientExp->points, 7);
        const auto *k = t.find(r.KMantissa + QStringLiteral("×10"));
        EXPECT_TRUE(centredAt(k, 165.5, kRow6));
        const auto *kExp = inLineAfter(t, k);
        ASSERT_NE(kExp, nullptr);
        // The exponent shown is KExponent + 2 with the mantissa unchanged, which is the value
        // times 100; an exponent of -6 prints as -4.
        EXPECT_EQ(kExp->text, QString::number(r.KExponent.toInt() + 2));
        EXPECT_EQ(kExp->points, 7);
        EXPECT_LT(kExp->height, k->height);

        // The remarks: a lone CR starts the second line.
        const auto *line1 = t.find(QStringLiteral("一"));
        // The second remark line starts at the same left edge, 4.5 below the first at 238.2.
        ASSERT_NE(line1, nullptr);
        EXPECT_NEAR(line1->left, 5, kStyleTol);
        EXPECT_NEAR(line1->top, 238.2, kStyleTol);
        const auto *line2 = t.find(QStringLiteral("二"));
        ASSERT_NE(line2, nullptr);
        EXPECT_NEAR(line2->left, 5, kStyleTol);
        EXPECT_NEAR(line2->top, 238.2 + 4.5, kStyleTol);

        // A figureX of 0 means the style and fixture draw no test-hole figure, so its heading must
        // be absent.
        if (c.figureX == 0) {
            EXPECT_EQ(t.find(QStringLiteral("試験孔の状態")), nullptr);
            continue;
        }
        const double fx = c.figureX, fy = 233.2;
        // The figure is anchored at (figureX, 233.2). Its heading starts 4 to the left, and the
        // three depth labels are centred 18 to the right at 5-unit steps, in gothic type and at
        // most 10 wide.
        EXPECT_NEAR(t.find(QStringLiteral("試験孔の状態"))->left, fx - 4, kStyleTol);
        EXPECT_TRUE(centredAt(t.find(QStringLiteral("(3.00)m")), fx + 18, fy + 15.5));
        EXPECT_TRUE(centredAt(t.find(QStringLiteral("(1.00)m")), fx + 18, fy + 20.5));
        EXPECT_TRUE(centredAt(t.find(QStringLiteral("(1.50)m")), fx + 18, fy + 25.5));
        EXPECT_LE(t.find(QStringLiteral("(3.00)m"))->width, 10 + kStyleTol);
        EXPECT_EQ(t.find(QStringLiteral("(3.00)m"))->font, fonts::gothic());
    }
}

TEST(OlderSheets, ReadingsSplitIntoPages)
{
    struct Case
    {
        int style;
        int readings;
        int pages;
    };
    const Case cases[] = {
        {StyleBasic, 30, 1}, {StyleBasic, 31, 2}, {StyleJgs1995, 29, 1}, {StyleJgs1995, 30, 2}};
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "style " << c.style << ", " << c.readings << " readings");
        const TestRecord r = FirstReadings(QStringLiteral("jft500.jfe"), c.readings);
        ASSERT_EQ(r.ReadingCount, c.readings);
        const auto page1 = drawOlderStyle(r, c.style, 1);
        EXPECT_EQ(page1->layout.pageCount, c.pages);
        size_t rows = 0;
        // The three column edges of the basic table; JGS 1995 uses only the first.
        for (double right : {16.0, 76.0, 136.0})
            rows += readingTimes(page1->target, right).size();
        EXPECT_EQ(int(rows), std::min(c.readings, int(page1->layout.rowsPerPage)));
        // A page label is printed only when there is more than one page.
        if (c.pages == 1) {
            EXPECT_EQ(page1->target.find(QStringLiteral("1/1")), nullptr) << "no page label on a single page";
            continue;
        }
        EXPECT_TRUE(centredAt(page1->target.find(QStringLiteral("1/2")), 163.5, 5));
        const auto page2 = drawOlderStyle(r, c.style, 2);
        // Page 2 carries only the overflow reading, in the first row of the first column, and
        // leaves the second column empty.
        const auto times = readingTimes(page2->target, 16);
        ASSERT_EQ(times.size(), 1u);
        EXPECT_EQ(times[0]->text, FormatValue(r.ElapsedTime[c.readings], u"0.00"));
        EXPECT_TRUE(rightAt(times[0], 16, 65 + 0.5 * kPitch));
        EXPECT_TRUE(readingTimes(page2->target, 76).empty());
        EXPECT_NE(page2->target.find(QStringLiteral("2/2")), nullptr);
        // The rest of the page is the same sheet: header, graphs, results.
        EXPECT_NE(page2->target.find(r.SurveyName), nullptr);
        // Both pages draw the same number of graph marks, so the graphs are not split across
        // pages.
        EXPECT_EQ(page2->target.findAll(QStringLiteral("●")).size(), page1->target.findAll(QStringLiteral("●")).size());
        EXPECT_NE(page2->target.find(r.KMantissa + QStringLiteral("×10")), nullptr);
    }
}

TEST(OlderSheets, WorkedCalculationPrintsTheTestsOwnNumbers)
{
    const TestRecord r = LoadAnalysed(QStringLiteral("worked_jft.jfe"));
    const auto d = drawOlderStyle(r, StyleBasic);
    const RecordingTarget &t = d->target;
    // Top of the worked-calculation block; the expected positions below are offsets from it.
    const double y8 = 162.2;

    // The log(s1/s2) numerator uses this test's own levels, and the t2-t1 denominator is centred
    // under it.
    const auto *numerator = t.find(QStringLiteral("log(459.9/212.1)"));
    ASSERT_NE(numerator, nullptr);
    EXPECT_NEAR(numerator->left, 9, kStyleTol);
    EXPECT_NEAR(numerator->bottom(), y8 + 16.5, kStyleTol);
    EXPECT_EQ(numerator->font, fonts::gothic());
    const auto *denominator = t.find(QStringLiteral("300.0-120.0"));
    ASSERT_NE(denominator, nullptr);
    EXPECT_NEAR(denominator->centreX(), numerator->centreX(), kStyleTol);
    EXPECT_NEAR(denominator->top, y8 + 17.5, kStyleTol);
    bool bar = false;
    // A fraction bar at y8 + 17 that runs from x = 9 to the numerator's right edge.
    for (const auto *l : t.horizontalAt(y8 + 17))
        bar = bar || (std::fabs(l->x1 - 9) < kStyleTol && std::fabs(l->x2 - numerator->right()) < kStyleTol);
    EXPECT_TRUE(bar) << "the fraction bar takes the numerator's width";

    struct Line
    {
        const char16_t *text;
        const char16_t *exponent; // nullptr: none follows
        double bottom;            // or the middle, for the lines that centre
        bool centred;
    };
    // Lines marked centred are checked at their middle, the rest at their bottom. All start at x =
    // 4 in 8-point type, and exponents are 6-point.
    const Line lines[] = {
        {u" =  1.87×10", u"-3", y8 + 24, true},
        {u"k= 0.66×4.00", u" 2", y8 + 34.5, false},
        {u"  ×log(2･100.0/6.6)", nullptr, y8 + 38.5, false},
        {u"  ÷100.0×1.87×10", u"-3", y8 + 42.5, false},
        {u" =  2.93×10", u"-4", y8 + 48, true},
    };
    for (const Line &l : lines) {
        const auto *text = t.find(QString::fromUtf16(l.text));
        ASSERT_NE(text, nullptr) << QString::fromUtf16(l.text).toStdString();
        EXPECT_NEAR(text->left, 4, kStyleTol);
        EXPECT_NEAR(l.centred ? text->centreY() : text->bottom(), l.bottom, kStyleTol);
        EXPECT_EQ(text->points, 8);
        const auto *exponent = inLineAfter(t, text);
        if (!l.exponent) {
            EXPECT_EQ(exponent, nullptr);
            continue;
        }
        ASSERT_NE(exponent, nullptr);
        EXPECT_EQ(exponent->text, QString::fromUtf16(l.exponent));
        EXPECT_EQ(exponent->points, 6);
    }

    // A confined aquifer takes the factor 4.
    TestRecord confined = r;
    // Changing the aquifer case and refitting before drawing turns the factor inside the log from
    // 2 into 4.
    confined.AquiferCase = 0;
    FitStraightLine(confined);
    EXPECT_NE(drawOlderStyle(confined, StyleBasic)->target.find(QStringLiteral("  ×log(4･100.0/6.6)")), nullptr);
}

TEST(OlderSheets, WithoutAResultNoFiguresAreShown)
{
    // Marked as not analysable after an earlier fit: the record still holds
    // that fit's values, which must not reach the sheet. A fit whose k
    // failed keeps its gradient but shows no k.
    enum Case { Marked, KFailed, OneReading };
    // Marked keeps an old fit but has its calculation points zeroed, KFailed clears only the k
    // values, and OneReading is a typed record with a single reading and no points.
    for (Case c : {Marked, KFailed, OneReading}) {
        SCOPED_TRACE(c);
        TestRecord r = LoadAnalysed(QStringLiteral("worked_jft.jfe"));
        if (c == Marked) {
            r.CalcPoint = {0, 0};
        } else if (c == KFailed) {
            // What the analysis leaves when only k fails.
            r.KMantissa.clear();
            r.KExponent.clear();
            r.KText.clear();
        } else {
            r = Typed(MethodJft, {{0, 5}});
            r.CalcPoint = {0, 0};
        }
        AppSettings settings;
        // A known setting text, so the test can find the text printed in place of k.
        settings.KaisekiFuno = QStringLiteral("解析不能");
        for (int style : {int(StyleBasic), int(StyleJgs1995)}) {
            const auto d = drawOlderStyle(r, style, 1, settings);
            const RecordingTarget &t = d->target;
            if (c != OneReading) {
                // The text stands in k's place at (165.5, 50.3); the one-reading record is not
                // checked for it.
                EXPECT_TRUE(centredAt(t.find(QStringLiteral("解析不能")), 165.5, kRow6)) << style;
            }
            EXPECT_EQ(t.find(QStringLiteral("2.93×10")), nullptr) << style;
            // Neither k's value nor an orphaned exponent may appear.
            EXPECT_EQ(t.find(QStringLiteral("-4")), nullptr) << "no bare exponent, style " << style;
            // The gradient value and the construction labels such as "t1=" are printed only when
            // the gradient fit still holds.
            EXPECT_EQ(t.find(QStringLiteral("1.87×10")) != nullptr, c == KFailed) << style;
            EXPECT_EQ(t.find(QStringLiteral("t1=")) != nullptr, c == KFailed) << style;
        }

        // The worked calculation keeps its symbols; its figures are those
        // of a usable fit or none.
        const auto d = drawOlderStyle(r, StyleBasic, 1, settings);
        const RecordingTarget &t = d->target;
        bool kaisekiFuno = false;
        for (const auto &x : t.texts) {
            // Only texts left of x = 40 between y = 162.2 and 222.2 are examined: the
            // worked-calculation area.
            if (x.left >= 40 || x.top < 162.2 || x.bottom() > 222.2)
                continue;
            kaisekiFuno = kaisekiFuno || x.text.endsWith(QStringLiteral("解析不能"));
            QString figures = x.text;
            // Symbols that contain digits are removed first, so any digit left over must be a
            // figure from the fit.
            figures.remove(QStringLiteral("0.66")).remove(QStringLiteral("s1")).remove(QStringLiteral("s2"));
            figures.remove(QStringLiteral("t1")).remove(QStringLiteral("t2"));
            if (x.text == QStringLiteral(" 2"))
                continue; // the square of de
            const bool digits = figures.contains(QRegularExpression(QStringLiteral("[0-9]")));
            // When only k failed, the gradient figures may stay but k's value may not; otherwise
            // no figure may appear at all.
            if (c == KFailed) {
                EXPECT_FALSE(x.text.contains(QStringLiteral("2.93"))) << qPrintable(x.text);
            } else {
                EXPECT_FALSE(digits) << qPrintable(x.text);
            }
        }
        EXPECT_TRUE(kaisekiFuno) << "k's line names the missing result";
        EXPECT_NE(t.find(QStringLiteral("log(s1/s2)")), nullptr);
        // The k line shows blanks where de would be unless the gradient survived, in which case
        // the gradient line is printed instead.
        EXPECT_EQ(t.find(QStringLiteral("k= 0.66×    ")) != nullptr, c != KFailed);
        EXPECT_EQ(t.find(QStringLiteral(" =  1.87×10")) != nullptr, c == KFailed);
    }
}

TEST(OlderSheets, MarksAndLinesStayInsideTheGraphs)
{
    // A rising record: the readings below the s axis are left out and the
    // lines cut at the edge, in both older styles.
    AppSettings settings;
    // Colours not used by the grid, so the graph lines and the fitted lines can be picked out from
    // the other lines.
    settings.GraphLineCol = 13;
    settings.KaikiLineCol = 12;
    const TestRecord r = Typed(MethodJft, {{0, 3}, {10, 3.6f}, {20, 4.3f}, {30, 5.2f}, {40, 6}});
    struct Box
    {
        double left, top, right, bottom;
    };
    struct Case
    {
        int style;
        Box level, log;
    };
    // Bounds of the level graph and the log graph for each style; every coloured segment must lie
    // wholly inside one of them.
    const Case cases[] = {
        {StyleBasic, {65, 126.2, 165, 151.2}, {65, 162.2, 165, 222.2}},
        {StyleJgs1995, {80, 67.2, 180, 117.2}, {80, 135.2, 180, 215.2}},
    };
    auto inside = [](const Box &b, double x, double y) {
        return x >= b.left - kStyleTol && x <= b.right + kStyleTol && y >= b.top - kStyleTol && y <= b.bottom + kStyleTol;
    };
    for (const Case &c : cases) {
        const auto d = drawOlderStyle(r, c.style, 1, settings);
        int drawn = 0;
        for (const auto &l : d->target.lines) {
            if (l.pen.color != 13 && l.pen.color != 12)
                continue;
            ++drawn;
            const bool inLevel = inside(c.level, l.x1, l.y1) && inside(c.level, l.x2, l.y2);
            const bool inLog = inside(c.log, l.x1, l.y1) && inside(c.log, l.x2, l.y2);
            EXPECT_TRUE(inLevel || inLog) << c.style << ": " << l.x1 << "," << l.y1 << " " << l.x2 << "," << l.y2;
        }
        // More than four coloured segments must be drawn, so the check above is not passed by
        // drawing nothing.
        EXPECT_GT(drawn, 4);
        for (const auto *m : d->target.findAll(QStringLiteral("●")))
            EXPECT_TRUE(inside(c.level, m->centreX(), m->centreY()) || inside(c.log, m->centreX(), m->centreY()));
    }
}

TEST(SheetGraphs, ConstructionLabelsNeverPrintOverEachOther)
{
    // A nearly flat fit puts the s1 and s2 lines within a text height of
    // each other; a fit ending near the right edge has no room for its
    // coordinates right of the point.
    struct Case
    {
        int style;
        const char *file;
        int readings;
        std::array<std::int16_t, 2> manual; // {0, 0}: as analysed
    };
    const Case cases[] = {
        {StyleBasic, "jft500.jfe", 61, {0, 0}},   {StyleJgs1995, "jft500.jfe", 61, {0, 0}},
        {StyleJgs2003, "jft500.jfe", 61, {0, 0}}, {StyleBasic, "jft500.jfe", 61, {2, 3}},
        {StyleJgs1995, "ns60.jfe", 60, {50, 60}}, {StyleJgs2003, "ns60.jfe", 60, {2, 3}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.file << " style " << c.style << " points " << c.manual[0]);
        TestRecord r = FirstReadings(QString::fromLatin1(c.file), c.readings);
        // Manual calculation points turn off automatic selection and refit, which moves the
        // construction lines and their labels.
        if (c.manual[0] != 0) {
            r.AutoCalc = 0;
            r.CalcPoint = c.manual;
            FitStraightLine(r);
        }
        const auto d = drawOlderStyle(r, c.style);
        // Labels sit between X[5] and the right edge of the graphs: X[11] in the basic style,
        // X[10] in the JGS styles.
        const double left = d->layout.X[5];
        const double right = c.style == StyleBasic ? d->layout.X[11] : d->layout.X[10];
        std::vector<const RecordingTarget::Text *> labels;
        for (const auto &t : d->target.texts) {
            // Construction labels are identified as 8-point proportional gothic texts at or right
            // of X[5].
            if (t.points == 8 && t.font == fonts::pGothic() && t.left >= left - kStyleTol)
                labels.push_back(&t);
        }
        ASSERT_GE(labels.size(), 6u);
        // Each label must end inside the right edge, and every pair must be separated on at least
        // one axis.
        for (size_t i = 0; i < labels.size(); ++i) {
            EXPECT_LE(labels[i]->right(), right + kStyleTol) << qPrintable(labels[i]->text);
            for (size_t j = i + 1; j < labels.size(); ++j) {
                const auto *a = labels[i];
                const auto *b = labels[j];
                const bool apart = a->right() <= b->left + kStyleTol || b->right() <= a->left + kStyleTol
                    || a->bottom() <= b->top + kStyleTol || b->bottom() <= a->top + kStyleTol;
                EXPECT_TRUE(apart) << qPrintable(a->text) << " and " << qPrintable(b->text);
            }
        }
    }
}

TEST(SheetGraphs, GridKeepsClearOfTheTextsInsideTheGraphs)
{
    AppSettings settings;
    // A colour used only by the grid, so grid lines can be told apart from other lines.
    settings.GraphColor = 9;
    const TestRecord r = LoadAnalysed(QStringLiteral("worked_ns.jfe"));
    struct Case
    {
        int style;
        std::vector<const char16_t *> texts;
    };
    const Case cases[] = {
        {StyleBasic, {u"ｈ～ｔ曲線", u"logｓ～ｔ曲線", u"s1=", u"459.9", u"t2="}},
        {StyleJgs1995, {u"ｈ～ｔ曲線", u"logｓ～ｔ曲線", u"log(s1/s2)", u"t2-t1", u"m=", u"s1=", u"459.9", u"t2="}},
        {StyleJgs2003, {u"ｈ～ｔ曲線", u"logｓ～ｔ曲線", u"s2=", u"2.121", u"t1="}},
    };
    for (const Case &c : cases) {
        const auto d = drawOlderStyle(r, c.style, 1, settings);
        const RecordingTarget &t = d->target;
        int around = 0;
        for (const char16_t *name : c.texts) {
            const auto *text = t.find(QString::fromUtf16(name));
            ASSERT_NE(text, nullptr) << c.style;
            int crossing = 0;
            for (const auto &l : t.lines) {
                if (l.pen.color != 9)
                    continue;
                // A grid line is "around" a text when it passes through the text's band: its y
                // lies within the text's height, or for a vertical line its x lies within the
                // text's width. It crosses the text only if its span along that band overlaps the
                // text's extent.
                const bool horizontal = l.y1 == l.y2;
                const double lo = horizontal ? std::min(l.x1, l.x2) : std::min(l.y1, l.y2);
                const double hi = horizontal ? std::max(l.x1, l.x2) : std::max(l.y1, l.y2);
                const double at = horizontal ? l.y1 : l.x1;
                const bool across = horizontal ? (at > text->top && at < text->bottom())
                                               : (at > text->left && at < text->right());
                if (!across)
                    continue;
                ++around;
                const double from = horizontal ? text->left : text->top;
                const double to = horizontal ? text->right() : text->bottom();
                crossing += (lo < to && hi > from) ? 1 : 0;
            }
            EXPECT_EQ(crossing, 0) << c.style << " " << QString::fromUtf16(name).toStdString();
        }
        // More than two lines per text on average shows the grid really runs beside the texts, so
        // zero crossings means gaps were left rather than no grid drawn.
        EXPECT_GT(around, 2 * int(c.texts.size())) << "the grid runs on either side, style " << c.style;
    }
    // The formula stays where the form has it: right of the log graph's middle.
    const auto jgs1995 = drawOlderStyle(r, StyleJgs1995, 1, settings);
    const auto *m = jgs1995->target.find(QStringLiteral("m="));
    ASSERT_NE(m, nullptr);
    // Right edge 180 - 15 - 11 = 154 and middle 135.2 + 15 = 150.2 inside the JGS 1995 log graph.
    EXPECT_NEAR(m->right(), 180 - 15 - 11, kStyleTol);
    EXPECT_NEAR(m->centreY(), 135.2 + 15, kStyleTol);
}

TEST(SheetGraphs, TimeLabelsStayOnTheSheet)
{
    // The JGS graphs end at the sheet's right edge; the last time label
    // there stops at the edge instead of running past it. The basic graphs
    // end 15 mm short of it and keep every label centred.
    const TestRecord r = LoadAnalysed(QStringLiteral("worked_jft.jfe"));
    for (int style : {int(StyleBasic), int(StyleJgs1995), int(StyleJgs2003)}) {
        const auto d = drawOlderStyle(r, style);
        // X[10] is the sheet edge; the basic graphs end earlier, at X[11].
        const double edge = d->layout.X[10];
        const double right = style == StyleBasic ? d->layout.X[11] : edge;
        int under = 0;
        for (const auto *l : d->target.findAll(QStringLiteral("800"))) {
            // Only the "800" labels one unit below the bottoms of the two graphs, Y[7] and Y[9],
            // count, and exactly two must be found.
            const bool belowAGraph = std::fabs(l->top - (d->layout.Y[7] + 1)) < kStyleTol
                || std::fabs(l->top - (d->layout.Y[9] + 1)) < kStyleTol;
            if (!belowAGraph)
                continue;
            ++under;
            if (style == StyleBasic)
                EXPECT_NEAR(l->centreX(), right, kStyleTol);
            else
                EXPECT_NEAR(l->right(), edge, kStyleTol) << style;
        }
        EXPECT_EQ(under, 2) << style;
    }
}

TEST(OlderSheets, GraphLabelsAreInCentimetres)
{
    // The reading table and the axis titles are in cm; so are the values
    // on the axes and beside the construction lines.
    const TestRecord r = LoadAnalysed(QStringLiteral("worked_jft.jfe"));
    for (int style : {int(StyleBasic), int(StyleJgs1995)}) {
        const auto d = drawOlderStyle(r, style);
        const RecordingTarget &t = d->target;
        EXPECT_NE(t.find(QStringLiteral("459.9")), nullptr) << style;  // s1 beside its line
        // The axes go up to 1000 (cm), and no bare "10" may be printed.
        EXPECT_NE(t.find(QStringLiteral("1000")), nullptr) << style;   // 10 m at the top of both axes
        EXPECT_EQ(t.find(QStringLiteral("10")), nullptr) << style;
        EXPECT_EQ(d->layout.texts.at(5, 8), QStringLiteral("(cm)"));
    }
}

TEST(SheetStyles, EachStyleHasItsOwnDrawer)
{
    // The style of the layout picks the drawer; one outside the three
    // (a hand-edited setting) draws the basic grid.
    const TestRecord r = LoadAnalysed(QStringLiteral("worked_jft.jfe"));
    struct Case
    {
        int style;
        double frameRight; // the thick rule under the title row ends here
        double titlePoints;
    };
    // Style 9 falls back to the basic drawer. Its rule ends at 180 and its sides are closed, and a
    // titlePoints of 0 skips the title check.
    const Case cases[] = {{StyleBasic, 180, 13}, {StyleJgs1995, 180, 15}, {StyleJgs2003, 178, 13}, {9, 180, 0}};
    for (const Case &c : cases) {
        const auto d = drawOlderStyle(r, c.style);
        ASSERT_TRUE(d->result.ok) << c.style;
        bool rule = false;
        // The rule under the title row is the horizontal line at y = 10 drawn with pen width 4.
        for (const auto *l : d->target.horizontalAt(10))
            rule = rule || (std::fabs(l->x2 - c.frameRight) < kStyleTol && l->pen.width == 4);
        EXPECT_TRUE(rule) << c.style;
        // Only the basic frame closes its sides.
        EXPECT_EQ(d->target.verticalAt(0).isEmpty(), c.style == StyleJgs1995 || c.style == StyleJgs2003) << c.style;
        if (c.titlePoints > 0) {
            const auto *title = d->target.find(d->layout.texts.at(2, 0));
            ASSERT_NE(title, nullptr) << c.style;
            EXPECT_EQ(title->points, c.titlePoints);
        }
    }
}
