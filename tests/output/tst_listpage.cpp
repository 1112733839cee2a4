#include "recordingtarget.h"

#include "output/list/listpage.h"
#include "output/list/resulttable.h"
#include "output/sheet/sheetpage.h"

#include <gtest/gtest.h>

using namespace aquivo;
using namespace aquivo::test;

namespace {

constexpr double kListTol = 1e-6;

ResultRow row(int n, const QString &strata = QString())
{
    ResultRow r;
    r.cells = {QStringLiteral("B%1").arg(n), QStringLiteral("  10.00～"), QStringLiteral("  11.50"),
               QStringLiteral("   L'/D≧4 "), QStringLiteral("2.93×10"), QStringLiteral("-6"),
               QStringLiteral("   9.000"), QStringLiteral("   0.620"), strata};
    return r;
}

ResultTable table(int rows)
{
    ResultTable t;
    t.title = QStringLiteral("表　　現場透水試験結果一覧");
    for (int i = 1; i <= rows; ++i)
        t.append(row(i));
    return t;
}

// Draws a page the way the preview does: table corner at (25, 30) mm.
RecordingTarget drawListPage(const ResultTable &t, int firstRow, const ListPages &pages)
{
    RecordingTarget target;
    DrawListPage(target, t, QStringLiteral("開始水位"), QStringLiteral("終了水位"), pages, PreviewListPage(firstRow));
    return target;
}

} // namespace

TEST(ListPages, RowsPerPageComeFromThePrintableHeight)
{
    struct Case
    {
        int rows;
        double height;
        int perPage, pages, slots;
    };
    const Case cases[] = {
        {40, 297, 40, 1, 40}, {41, 297, 40, 2, 40}, {3, 297, 40, 1, 3},  {80, 297, 40, 2, 40},
        {81, 297, 40, 3, 40}, {100, 280, 37, 3, 37}, {0, 297, 40, 1, 0}, {5, 50, 1, 5, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.rows << " rows, " << c.height << " mm");
        const ListPages p = LayoutListPages(c.rows, c.height);
        EXPECT_EQ(p.rowsPerPage, c.perPage);
        EXPECT_EQ(p.pageCount, c.pages);
        EXPECT_EQ(p.rowsOnPage, c.slots);
    }
}

TEST(ListPages, PaperMovesTheTableByTheWholeUnprintableMargin)
{
    const ListPageState preview = PreviewListPage(40);
    EXPECT_DOUBLE_EQ(preview.leftMargin, 25);
    EXPECT_EQ(preview.frameWidth, 2);
    EXPECT_EQ(preview.firstRow, 40);
    const ListPageState paper = PrintListPage(PaperGeometry{210, 297, 201.5, 289}, 0);
    EXPECT_DOUBLE_EQ(paper.leftMargin, 21); // 25 - Int(4.25)
    EXPECT_EQ(paper.frameWidth, 3);
    EXPECT_DOUBLE_EQ(PrintListPage(PaperGeometry{210, 297, 210, 297}, 0).leftMargin, 25);
}

TEST(DrawListPage, SecondPageOfFortyOneRowsShowsOneRowInFortySlots)
{
    const ResultTable t = table(41);
    const ListPages pages = LayoutListPages(41, 297);
    const RecordingTarget first = drawListPage(t, 0, pages);
    const RecordingTarget second = drawListPage(t, 40, pages);

    ASSERT_NE(first.find(QStringLiteral("(1/2)")), nullptr);
    const RecordingTarget::Text *label = second.find(QStringLiteral("(2/2)"));
    ASSERT_NE(label, nullptr);
    EXPECT_NEAR(label->left, 5, kListTol); // 5 mm in from the drawable area's corner
    EXPECT_NEAR(label->top, 5, kListTol);

    EXPECT_NE(first.find(QStringLiteral("B40")), nullptr);
    EXPECT_EQ(first.find(QStringLiteral("B41")), nullptr);
    EXPECT_EQ(second.find(QStringLiteral("B40")), nullptr);
    const RecordingTarget::Text *only = second.find(QStringLiteral("B41"));
    ASSERT_NE(only, nullptr);
    EXPECT_NEAR(only->centreX(), 25 + 10, kListTol);
    EXPECT_NEAR(only->centreY(), 30 + 10 + 3, kListTol);
    EXPECT_EQ(second.findAll(QStringLiteral("2.93×10")).size(), 1);

    // Forty slots on both pages: 39 row lines, the frame's bottom at 250.
    for (const RecordingTarget *page : {&first, &second}) {
        for (int s = 1; s < 40; ++s)
            EXPECT_EQ(page->horizontalAt(30 + 10 + 6 * s).size(), 1) << s;
        const auto bottom = page->horizontalAt(30 + 250);
        ASSERT_EQ(bottom.size(), 1);
        EXPECT_EQ(bottom[0]->pen.width, 2);
        EXPECT_EQ(page->horizontalAt(30 + 256).size(), 0);
        for (double x : {0, 20, 50, 70, 92, 108, 124, 170}) {
            const auto v = page->verticalAt(25 + x);
            ASSERT_EQ(v.size(), 1) << x;
            EXPECT_NEAR(std::min(v[0]->y1, v[0]->y2), 30, kListTol);
            EXPECT_NEAR(std::max(v[0]->y1, v[0]->y2), 280, kListTol);
        }
    }
}

TEST(DrawListPage, ShortTableHasAsManySlotsAsRows)
{
    const ResultTable t = table(3);
    const RecordingTarget page = drawListPage(t, 0, LayoutListPages(3, 297));
    EXPECT_NE(page.find(QStringLiteral("(1/1)")), nullptr);
    EXPECT_EQ(page.horizontalAt(30 + 10 + 18).size(), 1); // the frame's bottom
    EXPECT_EQ(page.horizontalAt(30 + 10 + 24).size(), 0);
}

TEST(DrawListPage, CellsSitInTheirColumns)
{
    ResultTable t = table(0);
    t.append(row(1, QStringLiteral("砂質土～軟岩")));
    t.append(row(2, QStringLiteral("ＡＢＣＤＥＦＧＨＩＪＫＬＭＮＯ")));
    t.append(row(3, QStringLiteral("ＡＢＣＤＥＦＧＨＩＪＫＬＭＮＯＰＱＲＳＴＵＶＷＸＹＺＡＢＣＤＥＦＧＨＩＪＫＬＭＮ")));
    const RecordingTarget page = drawListPage(t, 0, LayoutListPages(3, 297));

    // Title centred on 85 with its top at -5; headings centred in columns.
    const RecordingTarget::Text *title = page.find(t.title);
    ASSERT_NE(title, nullptr);
    EXPECT_NEAR(title->centreX(), 25 + 85, kListTol);
    EXPECT_NEAR(title->top, 30 - 5, kListTol);
    const RecordingTarget::Text *level = page.find(QStringLiteral("開始水位"));
    ASSERT_NE(level, nullptr);
    EXPECT_NEAR(level->centreX(), 25 + 100, kListTol);
    EXPECT_NEAR(level->centreY(), 30 + 3, kListTol);
    EXPECT_DOUBLE_EQ(level->points, 10);
    EXPECT_EQ(page.findAll(QStringLiteral("(GL m)")).size(), 3);
    // A longer caption of the settings shrinks to stay inside its column.
    RecordingTarget longCaption;
    DrawListPage(longCaption, t, QStringLiteral("孔内初期水位"), QStringLiteral("終了水位"),
                 LayoutListPages(3, 297), PreviewListPage(0));
    const RecordingTarget::Text *shrunk = longCaption.find(QStringLiteral("孔内初期水位"));
    ASSERT_NE(shrunk, nullptr);
    EXPECT_LT(shrunk->points, 10);
    EXPECT_GT(shrunk->left, 25 + 92);
    EXPECT_LT(shrunk->right(), 25 + 108);

    const RecordingTarget::Text *depth = page.find(QStringLiteral("  10.00～  11.50"));
    ASSERT_NE(depth, nullptr);
    EXPECT_NEAR(depth->right(), 25 + 49, kListTol);
    EXPECT_NEAR(page.findAll(QStringLiteral("   L'/D≧4 "))[0]->right(), 25 + 69, kListTol);
    EXPECT_NEAR(page.findAll(QStringLiteral("   9.000"))[0]->right(), 25 + 107, kListTol);
    EXPECT_NEAR(page.findAll(QStringLiteral("   0.620"))[0]->right(), 25 + 123, kListTol);

    // k: the mantissa centred as if followed by one more character, the
    // exponent right after it at 6 pt on the same top.
    const RecordingTarget::Text *mantissa = page.findAll(QStringLiteral("2.93×10"))[0];
    const RecordingTarget::Text *exponent = page.findAll(QStringLiteral("-6"))[0];
    const double plus = RecordingTarget::widthOf(QStringLiteral("+"), 10);
    EXPECT_NEAR(mantissa->left, 25 + (162 - mantissa->width - plus) / 2, kListTol);
    EXPECT_NEAR(exponent->left, mantissa->right(), kListTol);
    EXPECT_NEAR(exponent->top, mantissa->top, kListTol);
    EXPECT_DOUBLE_EQ(exponent->points, 6);
    EXPECT_DOUBLE_EQ(mantissa->points, 10);

    // The strata class at 126, shrunk in half points until it is at most
    // 45 mm wide; 6 pt when even that is too wide.
    for (int r = 0; r < 2; ++r) {
        const QString &text = t.rows[std::size_t(r)][ResultRow::Strata];
        const RecordingTarget::Text *s = page.find(text);
        ASSERT_NE(s, nullptr);
        EXPECT_NEAR(s->left, 25 + 126, kListTol);
        EXPECT_NEAR(s->centreY(), 30 + 10 + 6 * r + 3, kListTol); // centred in its row at any size
        if (r == 0) {
            EXPECT_DOUBLE_EQ(s->points, 10);
        } else if (r == 1) {
            EXPECT_LT(s->points, 10);
            EXPECT_LE(s->width, 45 + kListTol);
            EXPECT_GT(RecordingTarget::widthOf(text, s->points + 0.5), 45);
        } else {
            EXPECT_DOUBLE_EQ(s->points, 6);
        }
    }
    // Too wide even at 6 pt: cut with "…" at the same 45 mm.
    const QString &longest = t.rows[2][ResultRow::Strata];
    EXPECT_EQ(page.find(longest), nullptr);
    const RecordingTarget::Text *cut = nullptr;
    for (const auto &x : page.texts) {
        if (x.text.endsWith(QStringLiteral("…")) && longest.startsWith(x.text.chopped(1)))
            cut = &x;
    }
    ASSERT_NE(cut, nullptr);
    EXPECT_NEAR(cut->left, 25 + 126, kListTol);
    EXPECT_DOUBLE_EQ(cut->points, 6);
    EXPECT_LE(cut->width, 45 + kListTol);
    EXPECT_GT(cut->width, 45 - RecordingTarget::widthOf(QStringLiteral("Ａ"), 6));
    EXPECT_EQ(page.font().name, fonts::gothic());
    EXPECT_DOUBLE_EQ(page.fontSize(), 10);
}

// The level captions are the user's texts: shrunk, centred on their line at
// any size, and cut with "…" inside their column when even 6 pt is too wide.
TEST(DrawListPage, LevelCaptionsStayCentredInsideTheirColumns)
{
    const ResultTable t = table(2);
    const QString shrinks = QStringLiteral("孔内初期水位");       // fits at a smaller size
    const QString tooLong = QStringLiteral("試験終了時の孔内水位"); // not even at 6 pt
    RecordingTarget page;
    DrawListPage(page, t, shrinks, tooLong, LayoutListPages(2, 297), PreviewListPage(0));

    const RecordingTarget::Text *first = page.find(shrinks);
    ASSERT_NE(first, nullptr);
    EXPECT_LT(first->points, 10);
    EXPECT_NEAR(first->centreY(), 30 + 3, kListTol);
    EXPECT_NEAR(first->centreX(), 25 + 100, kListTol);

    EXPECT_EQ(page.find(tooLong), nullptr);
    const RecordingTarget::Text *cut = nullptr;
    for (const auto &x : page.texts) {
        if (x.text.endsWith(QStringLiteral("…")) && tooLong.startsWith(x.text.chopped(1)))
            cut = &x;
    }
    ASSERT_NE(cut, nullptr);
    EXPECT_DOUBLE_EQ(cut->points, 6);
    EXPECT_NEAR(cut->centreY(), 30 + 3, kListTol);
    EXPECT_NEAR(cut->centreX(), 25 + 116, kListTol);
    // Inside the column lines at 108 and 124.
    EXPECT_GT(cut->left, 25 + 108);
    EXPECT_LT(cut->right(), 25 + 124);
}

// No text of any list page lies within 5 mm of the paper's edge, on the
// preview (whose drawable area is the paper) or on paper (whose drawable
// area is the printable one), however long the title, captions and classes.
TEST(DrawListPage, EveryTextStandsFiveMillimetresInsideThePaper)
{
    ResultTable t = table(0);
    t.title = QString(60, QChar(u'表'));
    for (int i = 1; i <= 45; ++i) {
        ResultRow r = row(i, QString(40, QChar(u'砂')));
        // A 40-character site number up to its first blank, and levels of
        // a million metres.
        r.cells[ResultRow::Borehole] = QString(40, QChar(u'長'));
        r.cells[ResultRow::FirstLevel] = QStringLiteral("1000000.000");
        t.append(r);
    }
    const PaperGeometry paper{210, 297, 201.5, 289};
    const ListPages pages = LayoutListPages(t.rowCount(), paper.printableHeight);
    ASSERT_EQ(pages.pageCount, 2);
    struct Kind
    {
        const char *name;
        ListPageState state;
        double dx, dy; // from the drawable area to the paper
    };
    for (int firstRow : {0, pages.rowsPerPage}) {
        const Kind kinds[] = {{"preview", PreviewListPage(firstRow), 0, 0},
                              {"paper", PrintListPage(paper, firstRow), paper.marginX(), paper.marginY()}};
        for (const Kind &k : kinds) {
            SCOPED_TRACE(testing::Message() << k.name << ", first row " << firstRow);
            RecordingTarget page;
            DrawListPage(page, t, QStringLiteral("孔内初期水位の深さ"), QStringLiteral("終了水位"), pages, k.state);
            ASSERT_FALSE(page.texts.empty());
            for (const auto &x : page.texts) {
                if (x.text == QStringLiteral("1000000.000")) {
                    EXPECT_GT(x.left, k.state.leftMargin + 92) << "whole, inside its column";
                }
                EXPECT_GE(x.left + k.dx, 5 - kListTol) << qPrintable(x.text);
                EXPECT_GE(x.top + k.dy, 5 - kListTol) << qPrintable(x.text);
                EXPECT_LE(x.right() + k.dx, paper.paperWidth - 5 + kListTol) << qPrintable(x.text);
                EXPECT_LE(x.bottom() + k.dy, paper.paperHeight - 5 + kListTol) << qPrintable(x.text);
            }
        }
    }
}
