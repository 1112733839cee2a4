/*
 * Checks LayoutSheet, which turns a test record and a drawing style into a SheetLayout: the X and
 * Y positions of the grid, how many readings each page holds, and the table of cell texts. The
 * grid and the page split are probed with records from withReadings, which set only the method and
 * the reading count. The cell texts come from analysed worked files. PageLabel,
 * PenWidthFromSetting and the two page-state builders are then checked against a layout; the
 * preview builder takes no settings, while the print builder takes its pen widths from
 * AppSettings.
 */
#include "sheetfixtures.h"

#include "output/sheet/sheetlayout.h"
#include "output/sheet/sheetpage.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace aquivo;
using namespace aquivo::test;

namespace {

// Builds a record carrying only a method and a reading count, the two inputs the grid and
// page-split tests vary.
TestRecord withReadings(int method, int n)
{
    TestRecord r;
    r.TestMethod = std::int16_t(method);
    ResetToNewTest(r, 500);
    // Set after ResetToNewTest, so whatever that call leaves in ReadingCount is replaced by n,
    // which may be 0.
    r.ReadingCount = std::int16_t(n);
    return r;
}

} // namespace

TEST(SheetLayout, GridOfEachStyleAndMethod)
{
    struct Case
    {
        int style, method;
        // y12 is compared only for StyleJgs2003, so the 0 given for the other styles is never
        // read.
        float x5, x6, x10, y4, y5, y7, y9, y10, y11, y12;
        int rows;
    };
    // The two older styles share X[6] = 93 and X[10] = 180, while JGS 2003 moves both columns.
    // Rows per page are 30 for the basic grid, 29 for JGS 2003 JFT and 26 for JGS 2003 non-steady.
    const Case cases[] = {
        {StyleBasic, MethodJft, 65, 93, 180, 53.2f, 65.0f, 151.2f, 222.2f, 233.2f, 264.2f, 0, 30},
        {StyleJgs1995, MethodNonSteady, 80, 93, 180, 53.2f, 65.0f, 117.2f, 215.2f, 233.2f, 264.2f, 0, 29},
        {StyleJgs2003, MethodJft, 78, 65, 178, 61.5f, 80, 121, 204, 216.3f, 244.5f, 269.0f, 29},
        {StyleJgs2003, MethodNonSteady, 78, 65, 178, 61.5f, 80, 111, 189, 202.2f, 230.4f, 268.4f, 26},
    };
    for (const Case &c : cases) {
        const SheetLayout l = LayoutSheet(withReadings(c.method, 10), c.style);
        const QString what = QStringLiteral("style %1 method %2").arg(c.style).arg(c.method);
        EXPECT_FLOAT_EQ(l.X[5], c.x5) << qPrintable(what);
        EXPECT_FLOAT_EQ(l.X[6], c.x6) << qPrintable(what);
        EXPECT_FLOAT_EQ(l.X[10], c.x10) << qPrintable(what);
        EXPECT_NEAR(l.Y[4], c.y4, 1e-4) << qPrintable(what);
        EXPECT_NEAR(l.Y[5], c.y5, 1e-4) << qPrintable(what);
        EXPECT_NEAR(l.Y[7], c.y7, 1e-4) << qPrintable(what);
        EXPECT_NEAR(l.Y[9], c.y9, 1e-4) << qPrintable(what);
        EXPECT_NEAR(l.Y[10], c.y10, 1e-4) << qPrintable(what);
        EXPECT_NEAR(l.Y[11], c.y11, 1e-4) << qPrintable(what);
        if (c.style == StyleJgs2003) {
            EXPECT_NEAR(l.Y[12], c.y12, 1e-4) << qPrintable(what);
        }
        EXPECT_EQ(l.rowsPerPage, c.rows) << qPrintable(what);
    }
    // With two readings, the JGS 2003 JFT middle columns lie 29.5 apart: 89.5, 119, 148.5.
    const SheetLayout jgs = LayoutSheet(withReadings(MethodJft, 2), StyleJgs2003);
    EXPECT_FLOAT_EQ(jgs.X[11], 89.5f);
    EXPECT_FLOAT_EQ(jgs.X[12], 119);
    EXPECT_FLOAT_EQ(jgs.X[13], 148.5f);
    EXPECT_FLOAT_EQ(jgs.rowPitch, 4.7f);
    EXPECT_FLOAT_EQ(jgs.secondRowPitch, 4.5f);
    EXPECT_FLOAT_EQ(LayoutSheet(withReadings(MethodJft, 2), StyleBasic).rowPitch, 5.8f);
}

TEST(SheetLayout, PageSplit)
{
    struct Case
    {
        int style, method, readings, pages, lastPageFirst, lastPageLast;
    };
    // Pages are the count divided by rowsPerPage, rounded up. For 500 readings at 29 a page, 17
    // full pages end at 493 and page 18 holds 494 to 500. A count of 0 still gives one page whose
    // first and last reading are both 1.
    const Case cases[] = {
        {StyleJgs2003, MethodJft, 29, 1, 1, 29},
        {StyleJgs2003, MethodJft, 30, 2, 30, 30},
        {StyleJgs2003, MethodNonSteady, 26, 1, 1, 26},
        {StyleJgs2003, MethodNonSteady, 27, 2, 27, 27},
        {StyleJgs2003, MethodJft, 500, 18, 494, 500},
        {StyleBasic, MethodJft, 30, 1, 1, 30},
        {StyleBasic, MethodNonSteady, 31, 2, 31, 31},
        {StyleJgs1995, MethodJft, 58, 2, 30, 58},
        {StyleJgs2003, MethodJft, 1, 1, 1, 1},
        {StyleJgs2003, MethodJft, 0, 1, 1, 1}, // a count not yet analysed
    };
    for (const Case &c : cases) {
        const SheetLayout l = LayoutSheet(withReadings(c.method, c.readings), c.style);
        EXPECT_EQ(l.pageCount, c.pages) << c.readings;
        // firstReading and lastReading take a 1-based page number, so pageCount names the last
        // page.
        EXPECT_EQ(l.firstReading(l.pageCount), c.lastPageFirst) << c.readings;
        EXPECT_EQ(l.lastReading(l.pageCount), c.lastPageLast) << c.readings;
    }
}

TEST(SheetLayout, PageLabel)
{
    EXPECT_EQ(PageLabel(1, 2), QStringLiteral("1/2"));
    EXPECT_EQ(PageLabel(12, 18), QStringLiteral("12/18"));
    // A one-page sheet gets an empty label rather than 1/1.
    EXPECT_EQ(PageLabel(1, 1), QString());
}

TEST(SheetLayout, Jgs2003TextsOfTheGroundwaterPressureTest)
{
    TestRecord r = LoadAnalysed(QStringLiteral("worked_jft.jfe"));
    const SheetTextTable t = LayoutSheet(r, StyleJgs2003).texts;
    EXPECT_EQ(t.at(1, 0), QStringLiteral("ＪＧＳ　１３２１"));
    EXPECT_EQ(t.at(2, 0), QStringLiteral("孔内水位回復法による岩盤の透水試験(直線勾配法)"));
    EXPECT_EQ(t.at(1, 2), QStringLiteral("地点番号　(地盤高)"));
    EXPECT_EQ(t.at(2, 1), r.SurveyName);
    EXPECT_EQ(t.at(3, 3), QStringLiteral("10.00～11.00"));
    EXPECT_EQ(t.at(3, 4), QStringLiteral("1.00"));
    EXPECT_EQ(t.at(6, 4), QStringLiteral("0.066"));
    EXPECT_EQ(t.at(6, 5), QStringLiteral("シングル・ダブル"));
    EXPECT_EQ(t.at(6, 6), QStringLiteral("9.20～10.00"));
    EXPECT_EQ(t.at(6, 7), QString()) << "single packer: no lower packer";
    EXPECT_EQ(t.at(3, 8), QStringLiteral("0.040"));
    EXPECT_EQ(t.at(3, 9), QStringLiteral("0.000"));
    EXPECT_EQ(t.at(6, 9), QString()) << "gauge depth 0 is left blank";
    EXPECT_EQ(t.at(2, 15), QStringLiteral("s1　ｍ"));

    // PackerType 1 fills the lower-packer cell. Its 11.00～11.80 starts where the 10.00～11.00
    // section ends and spans 0.80, like the upper 9.20～10.00. The new gauge depth prints with two
    // decimals.
    r.PackerType = 1;
    r.GaugeDepth = 10.5f;
    r.RefPointDepth = 12;
    r.EquilibriumLevel = 2.5f;
    const SheetTextTable d = LayoutSheet(r, StyleJgs2003).texts;
    EXPECT_EQ(d.at(6, 7), QStringLiteral("11.00～11.80"));
    EXPECT_EQ(d.at(6, 9), QStringLiteral("10.50"));
    EXPECT_EQ(d.at(3, 9), QStringLiteral("9.500"));
}

// The sheet's cells are one line each: a line break or form feed typed
// into a field prints as a blank, in every style.
TEST(SheetLayout, LineBreaksInAFieldPrintAsBlanks)
{
    TestRecord r = LoadAnalysed(QStringLiteral("worked_jft.jfe"));
    r.SurveyName = QStringLiteral("ダム\r\n調査");
    r.SiteNo = QStringLiteral("B\f12");
    r.Tester = QStringLiteral("山田\n");
    r.Weather = QStringLiteral("晴\r");
    for (const int style : {StyleBasic, StyleJgs1995, StyleJgs2003}) {
        SCOPED_TRACE(style);
        const SheetTextTable t = LayoutSheet(r, style).texts;
        // Each control character becomes one blank, so \r\n turns into two blanks and a trailing
        // \n into a trailing blank.
        EXPECT_EQ(t.at(2, 1), QStringLiteral("ダム  調査"));
        EXPECT_EQ(t.at(2, 2), QStringLiteral("B 12"));
        EXPECT_EQ(t.at(4, 2), QStringLiteral("山田 "));
        // Every cell of the table is then scanned for any character below U+0020.
        for (int col = 0; col < SheetTextTable::Columns; ++col) {
            for (int row = 0; row < SheetTextTable::Rows; ++row) {
                for (const QChar ch : t.at(col, row))
                    EXPECT_GE(ch.unicode(), 0x20) << col << "," << row;
            }
        }
    }
}

TEST(SheetLayout, Jgs2003TextsOfTheNonSteadyMethod)
{
    const TestRecord r = LoadAnalysed(QStringLiteral("worked_ns.jfe"));
    const SheetTextTable t = LayoutSheet(r, StyleJgs2003).texts;
    EXPECT_EQ(t.at(1, 0), QStringLiteral("ＪＧＳ　１３１４"));
    EXPECT_EQ(t.at(2, 0), QStringLiteral("単孔を利用した透水試験(非定常法／直線勾配法)"));
    EXPECT_EQ(t.at(3, 3), QStringLiteral("汲上げ(回復)／投入"));
    EXPECT_EQ(t.at(6, 4), QStringLiteral("0.50"));
    EXPECT_EQ(t.at(6, 5), QStringLiteral("2.50"));
    EXPECT_EQ(t.at(6, 6), QString());
    EXPECT_EQ(t.at(3, 6), QStringLiteral("試験前／試験後"));
    EXPECT_EQ(t.at(1, 9), QString());
    EXPECT_EQ(t.at(5, 9), QStringLiteral("de ｍ"));
}

TEST(SheetLayout, OlderStylesHoldCentimetres)
{
    const TestRecord r = LoadAnalysed(QStringLiteral("worked_jft.jfe"));
    const SheetTextTable t = LayoutSheet(r, StyleBasic).texts;
    EXPECT_EQ(t.at(1, 0), QStringLiteral("JGS1321準拠"));
    EXPECT_EQ(t.at(1, 2), QStringLiteral("地点番号"));
    // The basic style's cells hold one decimal: the 1.00 and 0.066 shown on the JGS 2003 sheet
    // appear here as 100.0 and 6.6.
    EXPECT_EQ(t.at(6, 4), QStringLiteral("100.0"));
    EXPECT_EQ(t.at(9, 4), QStringLiteral("6.6"));
    EXPECT_EQ(t.at(3, 5), QStringLiteral("4.00"));
    EXPECT_EQ(t.at(9, 6), r.KText);
    EXPECT_EQ(t.at(10, 6), QStringLiteral("直線部の勾配"));
    const SheetTextTable ns = LayoutSheet(LoadAnalysed(QStringLiteral("worked_ns.jfe")), StyleJgs1995).texts;
    EXPECT_EQ(ns.at(1, 0), QStringLiteral("ＪＧＳ　１３１４"));
    EXPECT_EQ(ns.at(4, 6), QStringLiteral("log s～t 曲線の"));
    EXPECT_EQ(ns.at(3, 3), QStringLiteral("揚水法"));
}

TEST(SheetLayout, UnknownStyleFallsBackToTheBasicGrid)
{
    const TestRecord r = LoadAnalysed(QStringLiteral("worked_jft.jfe"));
    // Style 7 takes the basic grid, with its 30 rows and X[5] of 65. The two header cells checked
    // stay empty, and only the label in cell (1,1) is filled.
    const SheetLayout l = LayoutSheet(r, 7);
    EXPECT_EQ(l.drawStyle, StyleBasic);
    EXPECT_EQ(l.rowsPerPage, 30);
    EXPECT_FLOAT_EQ(l.X[5], 65);
    EXPECT_EQ(l.texts.at(2, 0), QString());
    EXPECT_EQ(l.texts.at(1, 3), QString());
    EXPECT_EQ(l.texts.at(1, 1), QStringLiteral("調査件名"));
}

TEST(SheetPage, PenWidthsFromSettings)
{
    struct Case
    {
        double value;
        int width;
    };
    // The expected widths round halves to the even integer (2.5 gives 2, 3.5 gives 4) and clamp to
    // 1 through 100; zero, negative values and NaN give 1.
    const Case cases[] = {{2, 2}, {2.5, 2}, {3.5, 4}, {0.4, 1}, {0, 1}, {-3, 1}, {1e9, 100}, {NAN, 1}};
    for (const Case &c : cases)
        EXPECT_EQ(PenWidthFromSetting(c.value), c.width) << c.value;
}

TEST(SheetPage, PreviewAndPaperPlaceTheSheetAlike)
{
    // Forty readings at 29 a page make two pages, hence the labels 2/2 and 1/2 below.
    const SheetLayout l = LayoutSheet(withReadings(MethodJft, 40), StyleJgs2003);
    const PaperGeometry paper{210, 297, 201.6, 289.0};
    AppSettings settings;
    settings.WakuWidth1 = 2.5f;
    settings.WakuWidth2 = 5;
    settings.GraphLineWid = 3;
    settings.KaikiLineWid = 2;

    // The preview's frame and graph widths stay 1, 2 and 1 whatever the settings hold. Its origin
    // lies 4.2 right of and 4 below the print origin.
    const SheetPageState preview = PreviewPageState(l, paper, 2);
    EXPECT_NEAR(preview.originX, 201.6 - 185 + 4.2, 1e-4);
    EXPECT_NEAR(preview.originY, 13 + 4, 1e-4);
    EXPECT_EQ(preview.thinFrame, 1);
    EXPECT_EQ(preview.thickFrame, 2);
    EXPECT_EQ(preview.graphLineWidth, 1);
    EXPECT_EQ(preview.pageLabel, QStringLiteral("2/2"));

    // Print widths come from the settings, with WakuWidth1's 2.5 becoming 2 by the rounding above.
    // Origin X 16.6 is the paper's third value, 201.6, less 185.
    const SheetPageState print = PrintPageState(l, settings, paper, 1);
    EXPECT_NEAR(print.originX, 16.6, 1e-4);
    EXPECT_EQ(print.originY, 13);
    EXPECT_EQ(print.thinFrame, 2);
    EXPECT_EQ(print.thickFrame, 5);
    EXPECT_EQ(print.graphLineWidth, 3);
    EXPECT_EQ(print.fittedLineWidth, 2);
    EXPECT_EQ(print.pageLabel, QStringLiteral("1/2"));
}
