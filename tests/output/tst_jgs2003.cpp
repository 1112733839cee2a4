/*
 * Tests for the JGS 2003 test sheet: each test loads or builds an analysed record, draws one page
 * into a RecordingTarget, and checks where the recorded texts, lines and marks land in sheet
 * millimetres. drawJgs2003 is the single drawing path, and the other helpers only query what was
 * recorded. Most positions follow from the table's grid: readings start at 80 mm with 4.7 mm rows,
 * condition rows start at 30 mm with 4.5 mm rows, and the results block starts at 216.3 mm. The
 * checks cover placement, strike-throughs, paging, shrinking and cutting of long texts, clipping
 * to the graphs, and the long and short forms of the construction labels.
 */
#include "drawnpage.h"
#include "sheetfixtures.h"

#include "core/analysis.h"
#include "core/numberformat.h"
#include "output/sheet/sheetpage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <algorithm>
#include <set>

using namespace aquivo;
using namespace aquivo::test;

namespace {

// Draws one page, 1-based, of the record. When no layout is passed, the record is laid out in the
// JGS 2003 style. A passed layout is used as it stands, so a test can change its texts before
// drawing.
std::unique_ptr<DrawnPage> drawJgs2003(const TestRecord &r, int page = 1, const AppSettings &settings = {},
                                const SheetLayout *layout = nullptr)
{
    // The layout comes first because DrawPage needs it both to place the page and to know how many
    // pages exist.
    return DrawPage(r, layout ? *layout : LayoutSheet(r, StyleJgs2003), page, settings);
}

// Every position check uses this tolerance in millimetres, because the layout's grid values carry
// only float precision.
constexpr double kGridTol = 1e-4; // grid values are single precision

// Checks that a text's box is centred on (cx, cy). An ASSERT inside a void helper only leaves the
// helper, so a missing text still lets the calling test go on. The message names the text that
// failed.
void expectCentredAt(const RecordingTarget::Text *t, double cx, double cy)
{
    ASSERT_NE(t, nullptr);
    EXPECT_NEAR(t->centreX(), cx, kGridTol) << qPrintable(t->text);
    EXPECT_NEAR(t->centreY(), cy, kGridTol) << qPrintable(t->text);
}

// Checks right-aligned items such as numbers and right-justified labels: the right edge and the
// vertical centre.
void expectRightAt(const RecordingTarget::Text *t, double right, double cy)
{
    ASSERT_NE(t, nullptr);
    EXPECT_NEAR(t->right(), right, kGridTol) << qPrintable(t->text);
    EXPECT_NEAR(t->centreY(), cy, kGridTol) << qPrintable(t->text);
}

// Texts whose right edge is at x and whose middle lies between two rows.
std::vector<const RecordingTarget::Text *> textColumn(const RecordingTarget &t, double right, double top, double bottom)
{
    // The result keeps the order of t.texts, which is the drawing order. The tests index into it
    // expecting the rows from top to bottom. Both bounds are strict, so a text centred exactly on
    // a boundary row is left out.
    std::vector<const RecordingTarget::Text *> out;
    for (const auto &x : t.texts) {
        if (std::fabs(x.right() - right) < 1e-4 && x.centreY() > top && x.centreY() < bottom)
            out.push_back(&x);
    }
    return out;
}

// A strike-through is two horizontal black lines, at yc - 0.5 and yc + 0.5, spanning from..to at
// the given pen width. For example, yc = 30 + 2.5 * 4.5 = 41.25 looks for lines at 40.75 and
// 41.75. Exactly two matches are needed, so a duplicated line also fails.
bool hasStrike(const RecordingTarget &t, double from, double to, double yc, int width)
{
    int found = 0;
    for (double y : {yc - 0.5, yc + 0.5}) {
        for (const auto *l : t.horizontalAt(y)) {
            if (std::fabs(l->x1 - from) < 1e-4 && std::fabs(l->x2 - to) < 1e-4 && l->pen.width == width
                && l->pen.color == 0)
                ++found;
        }
    }
    return found == 2;
}

} // namespace

// Uses the worked JFT example. It checks the title, the header, one reading row, the condition
// values, k and the gradient, the fitted points and the headings against fixed sheet positions.
TEST(Jgs2003Sheet, WorkedExamplePlacesTitleHeaderReadingsAndK)
{
    const TestRecord r = LoadAnalysed(QStringLiteral("worked_jft.jfe"));
    // Guards the fixture: the position checks for k below depend on this exact value.
    ASSERT_EQ(r.KText, QStringLiteral("2.93E-6"));
    const auto d = drawJgs2003(r);
    ASSERT_TRUE(d->result.ok);
    const RecordingTarget &t = d->target;

    const auto *title = t.find(QStringLiteral("孔内水位回復法による岩盤の透水試験(直線勾配法)"));
    expectCentredAt(title, 89, 5);
    EXPECT_EQ(title->font, fonts::mincho());
    EXPECT_EQ(title->points, 13);
    expectCentredAt(t.find(QStringLiteral("ＪＧＳ　１３２１")), 16.5, 5);

    const auto *survey = t.find(r.SurveyName);
    expectCentredAt(survey, 63.5, 15);
    EXPECT_EQ(survey->font, fonts::pGothic());
    EXPECT_EQ(survey->points, 12);
    expectCentredAt(t.find(QStringLiteral("2010/6/1")), 153.5, 15);
    const auto *dateLabel = t.find(QStringLiteral("試験年月日"));
    expectRightAt(dateLabel, 129, 15);

    // Reading 2 (30 s, 7.2 m) on the second row of the table.
    const double y2 = 80 + 1.5 * 4.7;
    // Reading 2 lies in the second 4.7 mm row, so its centre is 80 + 1.5 * 4.7 = 87.05. Times are
    // right-aligned at 16.
    expectRightAt(t.find(QStringLiteral("30.00")), 16, y2);
    // The level is printed twice on this row. findAll returns the copies in drawing order, so the
    // one ending at 36 comes before the one at 56.
    const auto level = t.findAll(QStringLiteral("7.200"));
    ASSERT_EQ(level.size(), 2);
    expectRightAt(level[0], 36, y2);
    expectRightAt(level[1], 56, y2);
    EXPECT_EQ(level[0]->font, fonts::pGothic());

    // Condition values two to a row.
    expectCentredAt(t.find(QStringLiteral("10.00～11.00")), 82, 30 + 0.5 * 4.5);
    expectCentredAt(t.find(QStringLiteral("晴れ")), 161, 30 + 0.5 * 4.5);

    // k: mantissa and "×10" centred, exponent in line at 7 pt.
    const double yg = 216.3 + 1.5 * 4.7;
    // k is drawn as the mantissa with "×10", centred in its cell, plus a separate 7 pt exponent.
    // The exponent starts at the mantissa's right edge and shares its top. yg = 216.3 + 1.5 * 4.7
    // = 223.35 is the results block's second row.
    const auto *k = t.find(QStringLiteral("2.93×10"));
    expectCentredAt(k, 162.25, yg);
    const auto *kExp = t.find(QStringLiteral("-6"));
    ASSERT_NE(kExp, nullptr);
    EXPECT_NEAR(kExp->left, k->right(), kGridTol);
    EXPECT_NEAR(kExp->top, k->top, kGridTol);
    EXPECT_EQ(kExp->points, 7);
    const auto *gradient = t.find(QStringLiteral("1.87×10"));
    expectCentredAt(gradient, 103.25, yg);

    // The fitted range's points in the results block.
    const auto t1 = textColumn(t, 56, 216.3, 244.5);
    ASSERT_EQ(t1.size(), 4u);
    EXPECT_EQ(t1[0]->text, QStringLiteral("120.0"));
    EXPECT_NEAR(t1[0]->centreY(), yg, kGridTol);
    EXPECT_EQ(t1[1]->text, QStringLiteral("300.0"));
    EXPECT_NEAR(t1[1]->centreY(), yg + 4.7, kGridTol);

    // Headings.
    expectCentredAt(t.find(QStringLiteral("試　　　験　　　記　　　録")), 89, 61.5 + 2.25);
    expectCentredAt(t.find(QStringLiteral("試　　　験　　　結　　　果")), 89, 216.3 + 2.35);
    EXPECT_EQ(t.find(QStringLiteral("水位測定管内"))->points, 8);
    EXPECT_EQ(t.find(QStringLiteral("1.87×10"))->font, fonts::pGothic());
    // An empty string must leave no text at all, not even an empty box.
    EXPECT_EQ(t.find(QString()), nullptr) << "empty texts are not printed";
}

TEST(Jgs2003Sheet, StrikeThroughOfEachMethod)
{
    // Each case overrides the packer type and the equilibrium timing and names the option label
    // that must be struck through. A second strike is expected only when to2 > 0.
    struct Case
    {
        const char *file;
        std::int16_t packerType, timing;
        double from, to, yc;
        double from2, to2, yc2; // the second row of the non-steady method
    };
    // Condition rows are 4.5 mm high from 30. For example, y3 + 2.5 * q = 41.25 is the centre of
    // the third row.
    const double q = 4.5, y3 = 30;
    const Case cases[] = {
        {"worked_jft.jfe", 0, 0, 164, 174, y3 + 2.5 * q, 0, 0, 0},          // "ダブル"
        {"worked_jft.jfe", 1, 0, 148, 161, y3 + 2.5 * q, 0, 0, 0},          // "シングル"
        {"worked_ns.jfe", 0, 0, 90, 96.5, y3 + 0.5 * q, 83.5, 93.5, y3 + 3.5 * q},  // "投入", "試験後"
        {"worked_ns.jfe", 1, 1, 67.5, 86.5, y3 + 0.5 * q, 70.5, 80.5, y3 + 3.5 * q}, // "汲上げ(回復)", "試験前"
    };
    for (const Case &c : cases) {
        TestRecord r = LoadAnalysed(QString::fromLatin1(c.file));
        // Only the drawn choice changes here. The record is not re-analysed, because the strike
        // depends on these two fields alone.
        r.PackerType = c.packerType;
        r.EquilibriumTiming = c.timing;
        const auto d = drawJgs2003(r);
        EXPECT_TRUE(hasStrike(d->target, c.from, c.to, c.yc, 4)) << c.file << " " << c.packerType;
        if (c.to2 > 0) {
            EXPECT_TRUE(hasStrike(d->target, c.from2, c.to2, c.yc2, 4)) << c.file << " " << c.timing;
        }
    }
}

// jft29 and ns26 fill exactly one page. One more reading adds a second page. The non-steady table
// ends higher, at 202.2 instead of 216.3.
TEST(Jgs2003Sheet, ReadingsFillOnePageAndOneMoreMakesTwo)
{
    struct Case
    {
        const char *file;
        int pages;
        double tableBottom;
    };
    const Case cases[] = {
        {"jft29.jfe", 1, 216.3}, {"jft30.jfe", 2, 216.3}, {"ns26.jfe", 1, 202.2}, {"ns27.jfe", 2, 202.2}};
    for (const Case &c : cases) {
        const TestRecord r = LoadAnalysed(QString::fromLatin1(c.file));
        const auto first = drawJgs2003(r, 1);
        EXPECT_EQ(first->layout.pageCount, c.pages) << c.file;
        const int rows = first->layout.rowsPerPage;
        // Times are right-aligned at 16, so counting them gives the rows filled on page one. A
        // full first page holds exactly rowsPerPage of them.
        EXPECT_EQ(int(textColumn(first->target, 16, 80, c.tableBottom).size()), rows) << c.file;
        if (c.pages == 2) {
            // With two pages, the page number is printed centred at 161.5.
            EXPECT_EQ(first->target.find(QStringLiteral("1/2"))->centreX(), 161.5);
            const auto second = drawJgs2003(r, 2);
            const auto times = textColumn(second->target, 16, 80, c.tableBottom);
            ASSERT_EQ(times.size(), 1u) << c.file;
            // Readings are indexed from 1. With rows readings on page one, the only reading on
            // page two is number rows + 1, printed in the first row at 80 + 0.5 * 4.7.
            EXPECT_EQ(times[0]->text, FormatValue(r.ElapsedTime[rows + 1], u"0.00"));
            EXPECT_NEAR(times[0]->centreY(), 80 + 0.5 * 4.7, kGridTol);
            ASSERT_NE(second->target.find(QStringLiteral("2/2")), nullptr);
            // The frame still rules every row.
            int hairlines = 0;
            for (int k = 1; k < rows; ++k)
                hairlines += int(second->target.horizontalAt(80 + k * 4.7).size());
            EXPECT_GE(hairlines, rows - 1);
        } else {
            // A single-page record prints no page number.
            EXPECT_EQ(first->target.find(QStringLiteral("1/1")), nullptr);
        }
    }
}

TEST(Jgs2003Sheet, SingleReadingGivesABlankForm)
{
    // One reading gives no differences and no fit, so the sheet draws only its fixed parts.
    const TestRecord r = Typed(MethodNonSteady, {{0, 0}});
    ASSERT_EQ(r.ReadingCount, 1);
    AppSettings settings;
    const auto d = drawJgs2003(r, 1, settings);
    const RecordingTarget &t = d->target;
    // The mark "●" is used for readings on the graphs. None is drawn here.
    EXPECT_EQ(t.find(QStringLiteral("●")), nullptr);
    EXPECT_NE(t.find(QStringLiteral("汲上げ(回復)／投入")), nullptr);
    EXPECT_NE(t.find(QStringLiteral("試験前／試験後")), nullptr);
    EXPECT_NE(t.find(QStringLiteral("試験区間の孔径")), nullptr);
    // 0.066 stands for a value computed from the record; it needs a second reading.
    EXPECT_EQ(t.find(QStringLiteral("0.066")), nullptr) << "values need two readings";
    EXPECT_EQ(t.find(QStringLiteral("t1=")), nullptr);
    EXPECT_EQ(t.find(QStringLiteral("t1")), nullptr);
    // Default axes: time 0..100 in 2 intervals, s from 1 to 100.
    EXPECT_NE(t.find(QStringLiteral("50")), nullptr);
    EXPECT_NE(t.find(QStringLiteral("100")), nullptr);
    int gridLines = 0;
    for (const auto &l : t.lines)
        gridLines += l.pen.color == settings.GraphColor ? 1 : 0;
    // More than 60 lines in the graph colour means both grids were drawn in full.
    EXPECT_GT(gridLines, 60);
    // The fixture's timing and packer default leave the same option struck as the non-steady "投入"
    // case: first condition row, centre 30 + 0.5 * 4.5 = 32.25.
    EXPECT_TRUE(hasStrike(t, 90, 96.5, 32.25, 4));
}

TEST(Jgs2003Sheet, NotAnalysableShowsTheSettingText)
{
    // Marked as not analysable: no result at all. A fitted range whose k
    // failed (no section length) keeps its line and gradient.
    enum Case { Marked, Failed };
    // Marked clears the range, so nothing is fitted. Failed makes the section length zero by
    // setting its bottom depth equal to its top, so the fit stands but k cannot be computed.
    for (Case c : {Marked, Failed}) {
        TestRecord r = LoadAnalysed(QStringLiteral("worked_jft.jfe"));
        if (c == Marked) {
            r.CalcPoint = {0, 0};
        } else {
            r.SectionDepth[1] = r.SectionDepth[0];
        }
        // Refits after the change, so that CalcPoint, KMantissa and GradientText agree with the
        // altered record.
        FitStraightLine(r);
        if (c == Failed) {
            ASSERT_NE(r.CalcPoint[0], 0);
            ASSERT_TRUE(r.KMantissa.isEmpty());
            ASSERT_EQ(r.GradientText, QStringLiteral("1.87E-3"));
        }
        AppSettings settings;
        // The setting's text replaces k in the k cell at (162.25, 223.35). Colour 13 picks out the
        // fitted line among the drawn lines.
        settings.KaisekiFuno = QStringLiteral("解析不能");
        settings.KaikiLineCol = 13;
        const auto d = drawJgs2003(r, 1, settings);
        const RecordingTarget &t = d->target;
        const bool fitted = c == Failed;
        expectCentredAt(t.find(QStringLiteral("解析不能")), 162.25, 216.3 + 1.5 * 4.7);
        EXPECT_EQ(t.find(QStringLiteral("-6")), nullptr) << c;
        // The gradient 1.87E-3 prints its exponent "-3" only when a line was fitted. k's exponent
        // "-6" never appears in either case.
        EXPECT_EQ(t.findAll(QStringLiteral("-3")).size(), fitted ? 1u : 0u) << "the gradient's exponent " << c;
        EXPECT_EQ(t.find(QStringLiteral("120.0")) != nullptr, fitted) << c;
        EXPECT_EQ(t.find(QStringLiteral("t1=")) != nullptr, fitted) << c;
        EXPECT_NE(t.find(QStringLiteral("log(s1/s2)")), nullptr) << c;
        const bool line = std::any_of(t.lines.begin(), t.lines.end(), [](const auto &l) { return l.pen.color == 13; });
        EXPECT_EQ(line, fitted) << "fitted line " << c;
        // The worked example has 9 readings, and each gives a mark on both graphs: 9 + 9 = 18, fit
        // or no fit.
        EXPECT_EQ(t.findAll(QStringLiteral("●")).size(), 18u) << "marks on both graphs " << c;
    }
}

TEST(Jgs2003Sheet, FittedLineStaysInsideTheGraph)
{
    AppSettings settings;
    settings.KaikiLineCol = 13;
    // The graph ends half a 4 pt mark inside the sheet's edge at 178 mm.
    const double left = 78, right = 178 - RecordingTarget::emMm(4) / 2, top = 139, bottom = 204;
    auto fitted = [&](const RecordingTarget &t) {
        std::vector<RecordingTarget::Line> out;
        for (const auto &l : t.lines) {
            // The fitted line is recognised by colour 13 together with pen width 5.
            if (l.pen.color == 13 && l.pen.width == 5)
                out.push_back(l);
        }
        return out;
    };

    // A falling fit starts at t = 0 and ends on the bottom edge.
    TestRecord r = LoadAnalysed(QStringLiteral("worked_jft.jfe"));
    auto d = drawJgs2003(r, 1, settings);
    auto lines = fitted(d->target);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NEAR(lines[0].x1, left, kGridTol);
    // The falling fit is cut where it meets the bottom edge of the graph. It ends before the right
    // edge, past x = 150.
    EXPECT_NEAR(lines[0].y2, bottom, 1e-3);
    EXPECT_GT(lines[0].x2, 150);
    EXPECT_LT(lines[0].x2, right);

    // A rising fit is cut at the axes, never at a negative time.
    TestRecord rising = Typed(MethodJft, {{0, 1}, {10, 1.5f}, {20, 2.2f}, {30, 3.1f}, {40, 4.5f}, {50, 6}});
    // Typed analyses the readings, so slope and gradient already exist. These guards make sure the
    // case really tests a rising fit.
    ASSERT_GT(rising.Slope, 0);
    ASSERT_FALSE(rising.GradientText.isEmpty());
    d = drawJgs2003(rising, 1, settings);
    lines = fitted(d->target);
    ASSERT_FALSE(lines.empty());
    for (const auto &l : lines) {
        for (double x : {l.x1, l.x2}) {
            EXPECT_GE(x, left - kGridTol);
            EXPECT_LE(x, right + kGridTol);
        }
        for (double y : {l.y1, l.y2}) {
            EXPECT_GE(y, top - kGridTol);
            EXPECT_LE(y, bottom + kGridTol);
        }
    }

    // A flat fit inside the axes runs across the graph; above it, nothing.
    r.Slope = 0;
    r.Intercept = 0.5f;
    d = drawJgs2003(r, 1, settings);
    lines = fitted(d->target);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NEAR(lines[0].x1, left, kGridTol);
    EXPECT_NEAR(lines[0].x2, right, kGridTol);
    EXPECT_NEAR(lines[0].y1, lines[0].y2, kGridTol);
    r.Intercept = 2;
    d = drawJgs2003(r, 1, settings);
    EXPECT_TRUE(fitted(d->target).empty());
}

TEST(Jgs2003Sheet, MarksPassByAZeroDifference)
{
    TestRecord r = LoadAnalysed(QStringLiteral("worked_jft.jfe"));
    // Setting Level[5][0] to zero makes reading 5's difference zero. Differences and fit must then
    // be recomputed before drawing, because they are stored in the record.
    r.Level[5][0] = 0; // s of reading 5 becomes 0
    ComputeDifferences(r);
    FitStraightLine(r);
    const auto d = drawJgs2003(r);
    // 9 on the h ~ t graph, and on the log s ~ t graph every reading but
    // the fifth.
    EXPECT_EQ(d->target.findAll(QStringLiteral("●")).size(), 17u);
}

TEST(Jgs2003Sheet, RemarksWrapAndStopAtTheBottom)
{
    struct Case
    {
        const char *file;
        double left;
        double y11;
        double y12;
    };
    // y11 and y12 bound the remarks box of each form. The JFT remarks start at x = 5 and the
    // non-steady ones at x = 50, right of the figure.
    const Case cases[] = {{"worked_jft.jfe", 5, 244.5, 269.0}, {"worked_ns.jfe", 50, 230.4, 268.4}};
    for (const Case &c : cases) {
        TestRecord r = LoadAnalysed(QString::fromLatin1(c.file));
        // Remarks mix a CRLF and a LF break, followed by 400 copies of one character: far more
        // than the box holds.
        r.Remarks = QStringLiteral("一行目\r\n二行目\n") + QString(400, QChar(0x3042));
        const auto d = drawJgs2003(r);
        std::set<double> tops;
        double firstLeft = 1e9;
        for (const auto &t : d->target.texts) {
            if (t.text == QStringLiteral("あ") || t.text == QStringLiteral("一") || t.text == QStringLiteral("二")) {
                // Remark characters are recorded one per text. Rounding tops to 0.001 merges float
                // noise, so each printed line counts once.
                tops.insert(std::round(t.top * 1000) / 1000);
                EXPECT_LE(t.top, c.y12 - 3.5) << c.file;
                EXPECT_LE(t.left, 173 + kGridTol) << c.file;
                firstLeft = std::min(firstLeft, t.left);
            }
        }
        EXPECT_NEAR(firstLeft, c.left, kGridTol) << c.file;
        ASSERT_FALSE(tops.empty());
        EXPECT_NEAR(*tops.begin(), c.y11 + 5, 1e-3) << c.file;
        // Lines start at y11 + 5 with a 4.5 mm pitch, and none starts below y12 - 3.5. For JFT,
        // (265.5 - 249.5) / 4.5 = 3.55 gives 3 + 1 = 4 lines. For non-steady, (264.9 - 235.4) /
        // 4.5 = 6.55 gives 7 lines.
        const int lines = int(std::floor((c.y12 - 3.5 - (c.y11 + 5)) / 4.5)) + 1;
        EXPECT_EQ(int(tops.size()), lines) << c.file;
        const auto *second = d->target.find(QStringLiteral("二"));
        ASSERT_NE(second, nullptr);
        // CRLF counts as one break, so the second line sits exactly one pitch below the first.
        EXPECT_NEAR(second->top, c.y11 + 5 + 4.5, kGridTol);
        EXPECT_NEAR(second->left, c.left, kGridTol);
    }
}

TEST(Jgs2003Sheet, NonSteadyFigureAndFormula)
{
    TestRecord r = LoadAnalysed(QStringLiteral("worked_ns.jfe"));
    const auto d = drawJgs2003(r);
    const RecordingTarget &t = d->target;
    // The figure's labels sit at x = 33, below the remarks top of the non-steady form. The L1'
    // label shrinks to 6.2 pt to fit within 10 mm.
    const double y0 = 230.4 + 5;
    const auto *upper = t.find(QStringLiteral("L1'=2.50m"));
    expectCentredAt(upper, 33, y0 + 15.5);
    EXPECT_LE(upper->width, 10);
    EXPECT_NEAR(upper->points, 6.2, 1e-9);
    // An empty L2' still prints its label, with blanks where the value would be.
    expectCentredAt(t.find(QStringLiteral("L2'=    m")), 33, y0 + 25.5);
    expectCentredAt(t.find(QStringLiteral("L  =1.00m")), 33, y0 + 20.5);
    EXPECT_EQ(t.findAll(QStringLiteral("難透水層")).size(), 2);
    EXPECT_NE(t.find(QStringLiteral("2L")), nullptr);

    // The formula's constant depends on AquiferCase: the fixture's case prints "2L", and case 0
    // prints "4L".
    r.AquiferCase = 0;
    EXPECT_NE(drawJgs2003(r)->target.find(QStringLiteral("4L")), nullptr);

    const auto jft = drawJgs2003(LoadAnalysed(QStringLiteral("worked_jft.jfe")));
    EXPECT_EQ(jft->target.find(QStringLiteral("難透水層")), nullptr);
    const auto *k = jft->target.find(QStringLiteral("ｋ＝"));
    ASSERT_NE(k, nullptr);
    // The JFT formula has no figure. "ｋ＝" starts at 178 - 13 - 36 = 129 with its centre at 234.3.
    // The factor's bottom is 0.5 mm higher, at 233.8.
    EXPECT_NEAR(k->left, 178 - 13 - 36, kGridTol);
    EXPECT_NEAR(k->centreY(), 216.3 + 3.5 + 14.5, kGridTol);
    const auto *factor = jft->target.find(QStringLiteral("(2.3de)"));
    ASSERT_NE(factor, nullptr);
    EXPECT_NEAR(factor->bottom(), 216.3 + 3.5 + 14, kGridTol);
    const RecordingTarget::Text *square = nullptr;
    // Only the 6 pt "2" is the square. Other "2" texts on the sheet have other sizes.
    for (const auto *x : jft->target.findAll(QStringLiteral("2"))) {
        if (x->points == 6)
            square = x;
    }
    ASSERT_NE(square, nullptr);
    EXPECT_NEAR(square->left, factor->right(), kGridTol) << "the square follows the factor in line";
    EXPECT_NEAR(square->top, factor->top, kGridTol);
}

TEST(Jgs2003Sheet, TypedTextsShrinkAndAreCutAtTheirCell)
{
    // Every typed text and long number too wide for its cell: each must
    // end up inside it, smaller, and cut with "…" when 5 pt is still too
    // wide. The fixed labels only shrink, down to 3 pt.
    TestRecord r = LoadAnalysed(QStringLiteral("worked_jft.jfe"));
    r.SurveyName = QString(60, QChar(0x5EFA));
    r.SiteNo = QString(50, QChar(0x5730));
    r.TestDate = QStringLiteral("2010年6月1日（火）午前10時30分から午後3時まで");
    r.Tester = QStringLiteral("株式会社ボーリング調査 技術部 山田太郎・鈴木花子");
    r.Weather = QString(40, QChar(0x6674));
    r.Geology = QStringLiteral("凝灰質砂岩・泥岩互層、亀裂多し");
    // 1.5e9 prints as 13 characters and fits once shrunk. 1e15 prints as 19 characters, which are
    // too many even at 5 pt.
    r.ElapsedTime[8] = 1.5e9f;   // "1500000000.00": smaller
    r.ElapsedTime[9] = 1e15f;    // 19 characters: too wide even at 5 pt
    ComputeDifferences(r);
    FitStraightLine(r);
    SheetLayout layout = LayoutSheet(r, StyleJgs2003);
    // Replaces one fixed label of the layout with 30 characters, to check that fixed labels shrink
    // to 3 pt and are never cut.
    layout.texts.set(1, 4, QString(30, QChar(0x9577)));
    const auto d = drawJgs2003(r, 1, {}, &layout);
    const RecordingTarget &t = d->target;

    // Matches on the first three characters, because a cut text no longer equals its source.
    auto startingWith = [&](const QString &text) -> const RecordingTarget::Text * {
        for (const auto &x : t.texts) {
            if (x.text.startsWith(text.left(3)))
                return &x;
        }
        return nullptr;
    };
    struct Cell
    {
        QString text;
        double left, right, cy;
        bool cut;
    };
    const double q = 4.5;
    // Each cell gives the text, its left and right bounds, its row centre, and whether it must end
    // cut with "…".
    const Cell cells[] = {
        {r.SurveyName, 20, 107, 15, true},
        {r.TestDate, 129, 178, 15, false},
        {r.SiteNo, 33, 107, 25, true},
        {r.Tester, 129, 178, 25, false},
        {r.Weather, 144, 178, 30 + 0.5 * q, true},
        {r.Geology, 65, 99, 30 + 2.5 * q, false},
    };
    for (const Cell &c : cells) {
        const auto *x = startingWith(c.text);
        ASSERT_NE(x, nullptr) << qPrintable(c.text);
        EXPECT_GE(x->left, c.left) << qPrintable(x->text);
        EXPECT_LE(x->right(), c.right) << qPrintable(x->text);
        EXPECT_NEAR(x->centreY(), c.cy, kGridTol) << qPrintable(x->text);
        EXPECT_LT(x->points, 10) << qPrintable(x->text);
        EXPECT_EQ(x->text.endsWith(QStringLiteral("…")), c.cut) << qPrintable(x->text);
        EXPECT_EQ(x->text == c.text, !c.cut) << qPrintable(x->text);
    }

    // Reading times stay right-aligned in their column and on the sheet. A
    // number is never cut: one too wide even at 5 pt stands whole, moved
    // just inside the sheet's edge, still clear of the next column.
    const double rowY = 80 + 7 * 4.7;
    const auto times = textColumn(t, 16, rowY, rowY + 2 * 4.7);
    ASSERT_EQ(times.size(), 1u);
    EXPECT_EQ(times[0]->text, QStringLiteral("1500000000.00"));
    EXPECT_LT(times[0]->points, 10);
    EXPECT_GE(times[0]->left, 0.5);
    const RecordingTarget::Text *whole = t.find(QStringLiteral("1000000000000000.00"));
    ASSERT_NE(whole, nullptr);
    EXPECT_DOUBLE_EQ(whole->points, 5);
    // The too-wide number keeps 5 pt and is moved to start at x = 0, still ending short of the
    // next column at 20.
    EXPECT_NEAR(whole->left, 0, kGridTol);
    EXPECT_LT(whole->right(), 20);

    // Time labels under both graphs: apart from each other and on the sheet.
    for (double top : {121.0 + 1, 204.0 + 1}) {
        std::vector<const RecordingTarget::Text *> labels;
        for (const auto &x : t.texts) {
            if (std::fabs(x.top - top) < kGridTol)
                labels.push_back(&x);
        }
        ASSERT_GE(labels.size(), 5u) << top; // 4 or 5 intervals
        for (std::size_t i = 1; i < labels.size(); ++i)
            EXPECT_LT(labels[i - 1]->right(), labels[i]->left) << qPrintable(labels[i]->text);
        EXPECT_LE(labels.back()->right(), 178 + kGridTol) << qPrintable(labels.back()->text);
    }

    // The replaced fixed label reaches the 3 pt floor and stays whole.
    const auto *label = t.find(QString(30, QChar(0x9577)));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->points, 3);
}

TEST(Jgs2003Sheet, LevelLabelsReadApart)
{
    struct Case
    {
        std::vector<std::pair<float, float>> readings;
        QStringList labels; // from the top of the h ~ t graph down
    };
    // Expected labels beside the h ~ t graph, top to bottom. Their spacing must let each read
    // apart from the next.
    const Case cases[] = {
        {{{0, 0.0045f}, {10, 0.003f}, {20, 0.002f}}, {"0.005", "0.004", "0.003", "0.002", "0.001", "0.000"}},
        {{{0, -0.1f}, {10, 0.15f}, {20, 0.05f}}, {"0.25", "0", "-0.25"}},   // balanced: ends and zero
        {{{0, 12.3f}, {10, 15.8f}}, {"20", "10", "0"}},
    };
    for (const Case &c : cases) {
        const auto d = drawJgs2003(Typed(MethodJft, c.readings));
        std::vector<const RecordingTarget::Text *> labels;
        for (const auto &x : d->target.texts) {
            // Level labels are right-aligned at 77 within the graph's height, 71..121.
            if (std::fabs(x.right() - 77) < kGridTol && x.centreY() >= 71 - kGridTol && x.centreY() <= 121 + kGridTol)
                labels.push_back(&x);
        }
        std::sort(labels.begin(), labels.end(), [](auto *a, auto *b) { return a->centreY() < b->centreY(); });
        QStringList texts;
        for (const auto *x : labels)
            texts << x->text;
        EXPECT_EQ(texts, c.labels);
    }
}

TEST(Jgs2003Sheet, ValueLabelsKeepClearOfTheAxisTitles)
{
    // Levels of a few millimetres and differences of a few hundredths of a
    // millimetre give long labels beside both graphs: they must end left
    // of the box and start right of the vertical title's widest character.
    const TestRecord r = Typed(MethodJft, {{0, 0.0045f}, {10, 0.003f}, {20, 0.001f}, {30, 0.00004f},
                                           {40, 0.000021f}});
    const auto d = drawJgs2003(r);
    const RecordingTarget &t = d->target;
    // Title characters centred at X5 - 12 = 66 at 9 pt; the unit "(ｍ)" is
    // the widest: two ems.
    const double titleRight = 66 + RecordingTarget::emMm(9);
    int labels = 0;
    for (const auto &x : t.texts) {
        if (std::fabs(x.right() - 77) > kGridTol)
            continue;
        ++labels;
        EXPECT_GT(x.left, titleRight) << qPrintable(x.text);
    }
    // At least 8 labels at x = 77 across both graphs shows that long labels were drawn, not
    // dropped.
    EXPECT_GE(labels, 8);
    EXPECT_NE(t.find(QStringLiteral("0.005")), nullptr);
}

TEST(Jgs2003Sheet, ConstructionLabelsLongOrShort)
{
    struct Case
    {
        const char *file;
        std::array<std::int16_t, 2> manual; // {0, 0}: as analysed
        const char *expected;               // the start of a text only that form prints
    };
    // The long form prints "t1=" and its names. The short form prints each point as "(t , s)". The
    // expected string starts a text that only the chosen form prints.
    const Case cases[] = {
        {"worked_jft.jfe", {0, 0}, "t1="},
        // t1 and t2 22.5 mm apart, but the s1 and s2 lines only 5.6 mm:
        // the long form's stacked names and values would touch.
        {"ns60.jfe", {0, 0}, "(45.0 , 3.445)"},
        // t1 and t2 only 12 mm apart.
        {"jft29.jfe", {0, 0}, "(70.0 , 15.950)"},
        // A range from t = 0 starts on the left edge.
        {"worked_jft.jfe", {1, 4}, "(0.0 , "},
    };
    for (const Case &c : cases) {
        TestRecord r = LoadAnalysed(QString::fromLatin1(c.file));
        // A non-zero manual range turns automatic selection off and refits over the given reading
        // numbers.
        if (c.manual[0] != 0) {
            r.AutoCalc = 0;
            r.CalcPoint = c.manual;
            FitStraightLine(r);
        }
        const auto d = drawJgs2003(r);
        bool found = false;
        for (const auto &t : d->target.texts)
            found = found || t.text.startsWith(QString::fromUtf8(c.expected));
        EXPECT_TRUE(found) << c.expected;
        const bool longForm = d->target.find(QStringLiteral("t1=")) != nullptr;
        EXPECT_EQ(longForm, QByteArray(c.expected) == "t1=") << c.file;
        // "t1" alone is printed only by the short form, so its presence must be the opposite of
        // the long form's.
        EXPECT_EQ(d->target.find(QStringLiteral("t1")) != nullptr, !longForm);
    }
}

TEST(Jgs2003Sheet, ReadingsOffTheAxesStayInsideTheGraphs)
{
    // A rising record: every mark and line stays inside its graph.
    AppSettings settings;
    // Colour 13 marks the lines joining the readings. The lines are sorted into the h ~ t graph
    // (71..121) or the log s ~ t graph (139..204) by their ends.
    settings.GraphLineCol = 13;
    const TestRecord r = Typed(MethodJft, {{0, 3}, {10, 3.6f}, {20, 4.3f}, {30, 5.2f}, {40, 6}});
    const auto d = drawJgs2003(r, 1, settings);
    const double left = 78, right = 178;
    int inLog = 0;
    for (const auto &l : d->target.lines) {
        if (l.pen.color != 13)
            continue;
        for (double x : {l.x1, l.x2}) {
            EXPECT_GE(x, left - kGridTol);
            EXPECT_LE(x, right + kGridTol);
        }
        const bool levelGraph = l.y1 <= 121 + kGridTol && l.y2 <= 121 + kGridTol && l.y1 >= 71 - kGridTol;
        const bool logGraph = l.y1 >= 139 - kGridTol && l.y1 <= 204 + kGridTol && l.y2 >= 139 - kGridTol && l.y2 <= 204 + kGridTol;
        EXPECT_TRUE(levelGraph || logGraph) << l.y1 << " " << l.y2;
        inLog += logGraph && !levelGraph ? 1 : 0;
    }
    // At least one line must lie in the log graph, so the check cannot pass on an empty graph.
    EXPECT_GT(inLog, 0);
    for (const auto *m : d->target.findAll(QStringLiteral("●"))) {
        const bool inside = (m->centreY() >= 71 && m->centreY() <= 121) || (m->centreY() >= 139 && m->centreY() <= 204);
        EXPECT_TRUE(inside) << m->centreY();
    }
    EXPECT_EQ(d->target.findAll(QStringLiteral("●")).size(), 5u + 5u) << "every reading on both graphs";
}

TEST(Jgs2003Sheet, RisingRecordShowsEveryReadingTheLineAndTheResults)
{
    // s rises from 1 m to 30 m: an axis taken from the first and the last
    // reading would run from 5 m down to 10 m, upside down.
    AppSettings settings;
    settings.KaikiLineCol = 13;
    const TestRecord r = Typed(MethodJft, {{0, 1}, {10, 1.8f}, {20, 3.5f}, {30, 6.5f}, {40, 12}, {50, 22}, {60, 30}});
    ASSERT_NE(r.CalcPoint[0], 0);
    ASSERT_FALSE(r.GradientText.isEmpty());
    const auto d = drawJgs2003(r, 1, settings);
    // The log axis is set from the record's whole range, 1 to 30 m. It is rounded out to 1..50,
    // not set from the first and last readings.
    EXPECT_FLOAT_EQ(d->scale.sBottom, 1);
    EXPECT_FLOAT_EQ(d->scale.sTop, 50);
    const RecordingTarget &t = d->target;

    int onLogGraph = 0;
    for (const auto *m : t.findAll(QStringLiteral("●")))
        onLogGraph += m->centreY() >= 139 && m->centreY() <= 204 ? 1 : 0;
    EXPECT_EQ(onLogGraph, 7);
    bool fittedLine = false;
    for (const auto &l : t.lines)
        fittedLine = fittedLine || l.pen.color == 13;
    EXPECT_TRUE(fittedLine);

    // t1, t2, s1 and s2 in the results block, as the fitted line gives them.
    const double p = 4.7, y10 = 216.3;
    const auto values = textColumn(t, 56, y10 + p, y10 + 5 * p);
    ASSERT_EQ(values.size(), 4u);
    // CalcPoint holds reading numbers. s1 and s2 are 10^(Intercept + Slope * t), computed in float
    // as the sheet computes them, then formatted with three decimals.
    const double t1 = r.ElapsedTime[r.CalcPoint[0]];
    const double t2 = r.ElapsedTime[r.CalcPoint[1]];
    EXPECT_EQ(values[0]->text, FormatValue(t1, u"0.0"));
    EXPECT_EQ(values[1]->text, FormatValue(t2, u"0.0"));
    EXPECT_EQ(values[2]->text, FormatValue(std::pow(10.0, double(r.Intercept + r.Slope * float(t1))), u"0.000"));
    EXPECT_EQ(values[3]->text, FormatValue(std::pow(10.0, double(r.Intercept + r.Slope * float(t2))), u"0.000"));
    for (int j = 0; j < 4; ++j)
        EXPECT_NEAR(values[std::size_t(j)]->centreY(), y10 + (1.5 + j) * p, kGridTol);
}

TEST(Jgs2003Sheet, TimeLabelsOfAShortTestKeepTheirDecimal)
{
    // 2 s in four steps: "0" would print 0, 1, 1, 2, 2 under both graphs.
    const TestRecord r = Typed(MethodJft, {{0, 9}, {0.5f, 7}, {1, 5.5f}, {1.5f, 4.2f}, {2, 3.3f}});
    const auto d = drawJgs2003(r);
    for (double top : {121.0 + 1, 204.0 + 1}) {
        QStringList labels;
        for (const auto &t : d->target.texts) {
            if (std::fabs(t.top - top) < kGridTol)
                labels << t.text;
        }
        EXPECT_EQ(labels, QStringList({"0.0", "0.5", "1.0", "1.5", "2.0"})) << top;
    }
}

TEST(Jgs2003Sheet, FittedTimesRoundAsTheFloatsTheyAre)
{
    // 0.45 s is 0.449999988 in a float; its seven digits round to 0.5.
    TestRecord r = Typed(MethodJft, {{0, 9}, {0.45f, 7}, {0.95f, 5.5f}, {1.45f, 4.2f}, {2.05f, 3.3f}});
    r.AutoCalc = 0;
    r.CalcPoint = {2, 5};
    ASSERT_TRUE(FitStraightLine(r));
    const auto d = drawJgs2003(r);
    const SheetLayout &l = d->layout;
    // The results block's value column ends 4 mm left of X[4], between rows Y[10] and Y[11].
    const auto block = textColumn(d->target, l.X[4] - 4, l.Y[10], l.Y[11]);
    ASSERT_GE(block.size(), 2u);
    EXPECT_EQ(block[0]->text, QStringLiteral("0.5"));
    EXPECT_EQ(block[1]->text, QStringLiteral("2.1"));
    // The graph's label beside "t1=".
    const RecordingTarget::Text *label = d->target.find(QStringLiteral("t1="));
    ASSERT_NE(label, nullptr);
    // The graph's value follows "t1=" 0.5 mm to the right, on the same baseline.
    const auto value = std::find_if(d->target.texts.begin(), d->target.texts.end(), [&](const auto &t) {
        return std::fabs(t.left - (label->right() + 0.5)) < kGridTol && std::fabs(t.bottom() - label->bottom()) < kGridTol;
    });
    ASSERT_NE(value, d->target.texts.end());
    EXPECT_EQ(value->text, QStringLiteral("0.5"));
}
