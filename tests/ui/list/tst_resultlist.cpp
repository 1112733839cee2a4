/*
 * Drives the result-list preview window through its buttons and checks paging, printing and PDF
 * saving. Each test builds a table with rows(), opens the window with open(), which shows it and
 * waits until it is exposed, then presses buttons through click(). The fixture's jobs object does
 * two things: it sets the paper the pages are laid out on, and it collects every printed page and
 * title. The prompter supplies queued save paths and records each message and progress run, so a
 * test reads results back from these two objects after a click.
 */
#include "ui/list/resultlist.h"

#include "fakejobsink.h"
#include "fakeprompter.h"
#include "sheetfixtures.h"

#include "core/settings.h"

#include <QLineEdit>
#include <QPushButton>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace aquivo;
using namespace aquivo::test;

namespace {

// Builds count rows whose borehole cells read R1, R2 and so on, so a printed page can be searched
// for a given row's label; a count of 0 gives an empty table.
ResultTable rows(int count)
{
    ResultTable t;
    t.title = QStringLiteral("一覧");
    for (int i = 1; i <= count; ++i) {
        ResultRow r;
        r.cells[ResultRow::Borehole] = QStringLiteral("R%1").arg(i);
        t.append(r);
    }
    return t;
}

class ResultListTest : public ::testing::Test
{
protected:
    std::unique_ptr<ResultList> open(const ResultTable &t)
    {
        // The factory lambda captures this, so every sink made for printing writes into the
        // fixture's jobs and a test can read the pages after a click; the settings argument is not
        // used.
        auto w = std::make_unique<ResultList>(t, settings, prompter,
                                              [this](const AppSettings &) { return std::make_unique<FakeJobSink>(jobs); });
        w->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(w.get()));
        return w;
    }
    void click(ResultList &w, ResultList::Button b) { QTest::mouseClick(w.button(b), Qt::LeftButton); }

    AppSettings settings;
    FakePrompter prompter;
    // Every sink the factory makes shares this object: paper shapes the layout, pages and titles
    // gather the output, and installed decides whether printing reaches a sink at all.
    Jobs jobs;
};

} // namespace

TEST_F(ResultListTest, PagesThroughRowsPerPageOfThePrinter)
{
    // The pages split 81 rows at 40 a page into three pages: rows 0-39, 40-79 and row 80 alone, so
    // two clicks on Next give firstRow 2 × 40 = 80.
    jobs.paper = {210, 297, 210, 297}; // 40 rows a page
    const ResultTable t = rows(81);
    auto w = open(t);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("プレビュー (データシート)"));
    EXPECT_EQ(w->button(ResultList::SavePdf)->text(), QStringLiteral("PDF保存(&S)"));
    EXPECT_EQ(w->pages().rowsPerPage, 40);
    EXPECT_EQ(w->labelBox()->text(), QStringLiteral("(1/3)"));
    const QImage first = w->pageImage();

    click(*w, ResultList::Previous); // nothing before the first page
    EXPECT_EQ(w->firstRow(), 0);
    click(*w, ResultList::Next);
    click(*w, ResultList::Next);
    EXPECT_EQ(w->firstRow(), 80);
    EXPECT_EQ(w->labelBox()->text(), QStringLiteral("(3/3)"));
    EXPECT_NE(w->pageImage(), first);
    click(*w, ResultList::Next); // nothing after the last
    EXPECT_EQ(w->firstRow(), 80);
    click(*w, ResultList::Previous);
    EXPECT_EQ(w->labelBox()->text(), QStringLiteral("(2/3)"));
}

TEST_F(ResultListTest, PrintsEachPageAsAJobAndKeepsTheShownPage)
{
    // At 38 rows a page, 40 rows need two pages: R1 to R38 on the first, R39 and R40 on the
    // second.
    jobs.paper = {210, 297, 200, 287}; // 38 rows a page, 5 mm unprintable each side
    const ResultTable t = rows(40);
    auto w = open(t);
    ASSERT_EQ(w->pages().rowsPerPage, 38);
    click(*w, ResultList::Next);
    click(*w, ResultList::PrintAll);
    ASSERT_EQ(jobs.pages.size(), 2u);
    EXPECT_EQ(jobs.titles, QStringList(2, QStringLiteral("試験結果一覧表"))) << "titled as the list, not as a sheet";
    EXPECT_NE(jobs.pages[0]->find(QStringLiteral("(1/2)")), nullptr);
    EXPECT_NE(jobs.pages[0]->find(QStringLiteral("R38")), nullptr);
    EXPECT_NE(jobs.pages[1]->find(QStringLiteral("(2/2)")), nullptr);
    EXPECT_NE(jobs.pages[1]->find(QStringLiteral("R40")), nullptr);
    // On paper the table moves left by the whole unprintable margin: 25 - 5.
    const RecordingTarget::Text *borehole = jobs.pages[1]->find(QStringLiteral("R39"));
    ASSERT_NE(borehole, nullptr);
    // After the shift the table's left border lies at 20, and the borehole text centre is checked
    // at 20 + 10; the border at 20 is drawn with a pen 3 wide.
    EXPECT_NEAR(borehole->centreX(), 20 + 10, 1e-6);
    EXPECT_EQ(jobs.pages[1]->verticalAt(20)[0]->pen.width, 3);
    // Printing every page leaves the window on the page it showed, here the second after one Next.
    EXPECT_EQ(w->labelBox()->text(), QStringLiteral("(2/2)"));

    click(*w, ResultList::PrintShown);
    ASSERT_EQ(jobs.pages.size(), 3u);
    EXPECT_NE(jobs.pages[2]->find(QStringLiteral("(2/2)")), nullptr);

    // With no printer installed, a print produces no page and reports one message under the
    // list-printing title.
    jobs.installed = false;
    click(*w, ResultList::PrintShown);
    ASSERT_EQ(prompter.said.size(), 1);
    EXPECT_EQ(prompter.said[0].title, QStringLiteral("一覧表印刷メッセージ"));
}

TEST_F(ResultListTest, SavesEveryPageAsOnePdf)
{
    QTemporaryDir dir;
    const ResultTable t = rows(41);
    auto w = open(t);
    // One save path is queued for each save; 41 rows at 40 a page give a PDF of two pages.
    prompter.savePaths.push_back(dir.filePath(QStringLiteral("list.pdf")));
    click(*w, ResultList::SavePdf);
    ASSERT_EQ(prompter.fileRequests.size(), 1);
    EXPECT_EQ(prompter.fileRequests[0].fileName, QStringLiteral("一覧表.pdf"));
    EXPECT_EQ(PdfPageCount(dir.filePath(QStringLiteral("list.pdf"))), 2); // A4 whole page: 40 a page
    EXPECT_TRUE(prompter.said.isEmpty());

    // A path into a folder that does not exist makes the save fail, and the failure is reported
    // once under the PDF-save title.
    prompter.savePaths.push_back(dir.filePath(QStringLiteral("no/such/list.pdf")));
    click(*w, ResultList::SavePdf);
    ASSERT_EQ(prompter.said.size(), 1);
    EXPECT_EQ(prompter.said[0].title, QStringLiteral("PDF保存"));
}

TEST_F(ResultListTest, ACancelledSaveLeavesTheEarlierPdfWhole)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("list.pdf"));
    const ResultTable t = rows(41);
    auto w = open(t);
    prompter.savePaths.push_back(path);
    click(*w, ResultList::SavePdf);
    QFile saved(path);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    const QByteArray before = saved.readAll();
    saved.close();
    // Saving two pages ran one progress dialog that stepped 0, 1 and 2: one step before the first
    // page and one after each page.
    ASSERT_EQ(prompter.progressSeen.size(), 1);
    EXPECT_EQ(prompter.progressSeen[0].total, 2);
    EXPECT_EQ(prompter.progressSeen[0].steps, (QList<int>{0, 1, 2}));

    // Cancelling at step 1 stops the save after the first page; no message is shown and the
    // earlier file must stay byte for byte as it was.
    prompter.cancelAtStep = 1;
    prompter.savePaths.push_back(path);
    click(*w, ResultList::SavePdf);
    EXPECT_TRUE(prompter.said.isEmpty());
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(saved.readAll(), before);
}
