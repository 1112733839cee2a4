/*
 * Drives the data-sheet preview through its buttons, keys and wheel. A FakePrompter records every
 * message and gives scripted answers, and a FakeJobSink puts each printed page into the fixture's
 * Jobs. Each test loads an analysed record from the test data, opens it with OpenDataSheet, and
 * checks paging, paper warnings, printing, PDF saving, progress, cancelling, zoom and the window's
 * kept place. The fixture holds the preview in a QPointer, so a sheet that a test deleted or that
 * Esc closed reads as null and TearDown's delete does nothing. The last test checks PreviewOpening
 * and FitZoom alone, with no window.
 */
#include "ui/sheet/datasheet.h"

#include "fakejobsink.h"
#include "fakeprompter.h"
#include "recordingtarget.h"
#include "sheetfixtures.h"

#include "core/desktopsettings.h"
#include "core/settings.h"
#include "core/testrecord.h"
#include "render/sheetoutput.h"
#include "ui/main/wldata.h"
#include "ui/sheet/pagecanvas.h"

#include <QAction>
#include <QDir>
#include <QFile>

#include <QApplication>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QWheelEvent>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

using namespace aquivo;
using aquivo::test::FakeJobSink;
using aquivo::test::FakePrompter;
using aquivo::test::Jobs;
using aquivo::test::LoadAnalysed;
using aquivo::test::PdfPageCount;
using aquivo::test::RecordingTarget;

namespace {

// One preview per test, sharing these settings, this prompter and this job recorder; tests change
// settings before open() so the new sheet starts from them.
class DataSheetTest : public ::testing::Test
{
protected:
    // gtest runs TearDown even after a failed ASSERT ends the body early, so a preview left open
    // by a failed check is still removed before the next test.
    void TearDown() override
    {
        delete sheet; // the preview is one per program: never leave one open
    }

    // Every print job the preview makes gets a FakeJobSink over the fixture's jobs, so pages,
    // attempts and injected failures land there and never reach a printer; a record that cannot be
    // shown gives null.
    DataSheet *open(TestRecord &r)
    {
        sheet = OpenDataSheet(r, settings, prompter, nullptr,
                              [this](const AppSettings &) { return std::make_unique<FakeJobSink>(jobs); });
        return sheet;
    }

    // Clicks the real button widget, so the button's own signal path runs as a user's click would.
    void click(DataSheet::Button b) { QTest::mouseClick(sheet->button(b), Qt::LeftButton); }

    AppSettings settings;
    FakePrompter prompter;
    // Shared by every sink the factory makes, so pages and attempts from all print commands of one
    // test add up until a test clears or resets them by hand.
    Jobs jobs;
    // QPointer so a preview deleted elsewhere, or closed with Esc, reads as null and is never
    // deleted twice.
    QPointer<DataSheet> sheet;
};

// Looks at every second pixel in each direction, a quarter of the image, and counts a grey level
// under 80 (of 0–255) as ink; a blank or light page returns false.
bool hasInk(const QImage &image)
{
    for (int y = 0; y < image.height(); y += 2) {
        for (int x = 0; x < image.width(); x += 2) {
            if (qGray(image.pixel(x, y)) < 80)
                return true;
        }
    }
    return false;
}

} // namespace

// jft30.jfe lays out as two pages; the steps show that Next stops on the last page and Previous on
// the first, and neither wraps around.
TEST_F(DataSheetTest, PagesThroughATwoPageSheet)
{
    TestRecord r = LoadAnalysed(QStringLiteral("jft30.jfe"));
    ASSERT_NE(open(r), nullptr);
    EXPECT_EQ(sheet->windowTitle(), QStringLiteral("プレビュー (データシート)"));
    EXPECT_TRUE(prompter.said.isEmpty());
    EXPECT_EQ(sheet->layout().pageCount, 2);
    EXPECT_EQ(sheet->pageLabel(), QStringLiteral("1/2"));
    EXPECT_TRUE(hasInk(sheet->pageImage()));
    // Kept so the test can show that page 2 is drawn as a different image and not as a repaint of
    // page 1.
    const QImage first = sheet->pageImage();

    struct Step
    {
        DataSheet::Button button;
        int page;
    };
    // Two Next clicks from page 1 still leave page 2, and two Previous clicks still leave page 1.
    const Step steps[] = {{DataSheet::Next, 2}, {DataSheet::Next, 2}, {DataSheet::Previous, 1},
                          {DataSheet::Previous, 1}, {DataSheet::Next, 2}};
    for (const Step &s : steps) {
        click(s.button);
        EXPECT_EQ(sheet->currentPage(), s.page);
    }
    EXPECT_EQ(sheet->pageLabel(), QStringLiteral("2/2"));
    EXPECT_NE(sheet->pageImage(), first) << "page 2 was drawn";
    EXPECT_EQ(sheet->button(DataSheet::SavePdf)->text(), QStringLiteral("PDF保存(&S)"));
    EXPECT_EQ(sheet->button(DataSheet::Close)->text(), QStringLiteral("閉じる(&C)"));
}

TEST_F(DataSheetTest, OnePageHasNoLabelAndPageButtonsDoNothing)
{
    TestRecord r = LoadAnalysed(QStringLiteral("worked_jft.jfe"));
    ASSERT_NE(open(r), nullptr);
    // A one-page sheet shows an empty label, not 1/1.
    EXPECT_EQ(sheet->pageLabel(), QString());
    click(DataSheet::Next);
    click(DataSheet::Previous);
    // Both page buttons were clicked on the only page, and the page is still 1.
    EXPECT_EQ(sheet->currentPage(), 1);
}

TEST_F(DataSheetTest, WhenItOpens)
{
    // Too few readings for the fitted range: nothing opens, nothing is said.
    TestRecord r = LoadAnalysed(QStringLiteral("worked_jft.jfe"));
    // Only ReadingCount is lowered and the rest of the analysed record stays as loaded, so the
    // null result comes from the count alone.
    r.ReadingCount = 2;
    EXPECT_EQ(open(r), nullptr);
    EXPECT_TRUE(prompter.said.isEmpty());

    // A test marked as not analysable prints as a form with one reading.
    TestRecord blank;
    // A fresh record with its CalcPoint zeroed still opens, so the not-analysable case has a sheet
    // of its own.
    ResetToNewTest(blank, 500);
    blank.CalcPoint = {0, 0};
    ASSERT_NE(open(blank), nullptr);
    // Open already: brought to the front, not opened twice; the paper
    // warning is given again, and too few readings still stop the command.
    DataSheet *again = OpenDataSheet(blank, settings, prompter, nullptr);
    // A second OpenDataSheet while the preview is open returns that same window, and with the
    // first paper settings it says nothing.
    EXPECT_EQ(again, sheet.data());
    EXPECT_TRUE(prompter.said.isEmpty());
    // With orientation 2 the call still returns the open window, yet it warns: the paper check
    // runs even when no new window is made.
    settings.printer.orientation = 2;
    EXPECT_EQ(OpenDataSheet(blank, settings, prompter, nullptr), sheet.data());
    ASSERT_EQ(prompter.said.size(), 1);
    EXPECT_EQ(prompter.said[0].text, QStringLiteral("用紙設定をしてください(Ａ４縦)。"));
    // Set back to 1 so that the null result below comes from r's two readings and not from the
    // paper.
    settings.printer.orientation = 1;
    EXPECT_EQ(OpenDataSheet(r, settings, prompter, nullptr), nullptr);
    // Deleted here, so TearDown finds a null QPointer.
    delete sheet;

}

TEST_F(DataSheetTest, WarnsWhenThePrinterIsNotA4Portrait)
{
    struct Case
    {
        std::int16_t paper, orientation;
        bool warned;
    };
    // Only the pair paper 9 with orientation 1 passes; changing either value on its own gives the
    // warning, and the sheet still opens and shows.
    const Case cases[] = {{9, 1, false}, {8, 1, true}, {9, 2, true}};
    for (const Case &c : cases) {
        settings.printer.paperSize = c.paper;
        settings.printer.orientation = c.orientation;
        // Cleared for each case so the count covers only that case's open.
        prompter.said.clear();
        TestRecord r = LoadAnalysed(QStringLiteral("worked_jft.jfe"));
        ASSERT_NE(open(r), nullptr);
        EXPECT_TRUE(sheet->isVisible());
        EXPECT_EQ(prompter.said.size(), c.warned ? 1 : 0);
        if (c.warned) {
            EXPECT_EQ(prompter.said[0].title, QStringLiteral("データシート印刷メッセージ"));
            EXPECT_EQ(prompter.said[0].text, QStringLiteral("用紙設定をしてください(Ａ４縦)。"));
        }
        // Deleted for each case because an open preview would only be brought to the front and the
        // next case's settings would open no new sheet.
        delete sheet;
    }
}

TEST_F(DataSheetTest, PrintsEveryPageAsAJobOfItsOwn)
{
    // Two different widths, so the test can tell which one the grid's top line takes: it gets the
    // second, 4.
    settings.WakuWidth1 = 2;
    settings.WakuWidth2 = 4;
    TestRecord r = LoadAnalysed(QStringLiteral("jft30.jfe"));
    ASSERT_NE(open(r), nullptr);
    // Moving to page 2 first shows that PrintAll starts at page 1 and leaves the preview's own
    // page as it was.
    click(DataSheet::Next);
    click(DataSheet::PrintAll);
    ASSERT_EQ(jobs.pages.size(), 2u);
    // Each job is told apart by the page label it carries, 1/2 or 2/2.
    EXPECT_NE(jobs.pages[0]->find(QStringLiteral("1/2")), nullptr);
    EXPECT_NE(jobs.pages[1]->find(QStringLiteral("2/2")), nullptr);
    EXPECT_EQ(sheet->currentPage(), 2) << "the preview keeps its page";

    // On paper the 180 mm grid ends 5 mm inside the printable area (this
    // sheet's frame, 178 mm, 2 mm before it) and its top is 7 mm down; the
    // frame takes the settings' widths.
    const RecordingTarget &page = *jobs.pages[0];
    const auto top = page.horizontalAt(7);
    ASSERT_FALSE(top.isEmpty());
    // Worked: the left end is 200 − 185 = 15 mm and the right end 15 + 178 = 193 mm, so the line
    // spans the 178 mm frame.
    EXPECT_NEAR(top[0]->x1, 200 - 185, 1e-6);
    EXPECT_NEAR(top[0]->x2, 200 - 185 + 178, 1e-6);
    EXPECT_EQ(top[0]->pen.width, 4);

    // PrintShown adds one job for the page on show, page 2, after the two jobs from PrintAll.
    click(DataSheet::PrintShown);
    ASSERT_EQ(jobs.pages.size(), 3u);
    EXPECT_NE(jobs.pages[2]->find(QStringLiteral("2/2")), nullptr);
    EXPECT_TRUE(prompter.said.isEmpty());
}

TEST_F(DataSheetTest, PrintingProblemsAreSaid)
{
    TestRecord r = LoadAnalysed(QStringLiteral("jft30.jfe"));
    ASSERT_NE(open(r), nullptr);

    // With no printer installed the command stops before any job is tried: attempts stays 0 and
    // one message names the printer.
    jobs.installed = false;
    click(DataSheet::PrintShown);
    ASSERT_EQ(prompter.said.size(), 1);
    EXPECT_EQ(prompter.said[0].title, QStringLiteral("データシート印刷メッセージ"));
    EXPECT_TRUE(prompter.said[0].text.contains(QStringLiteral("プリンタ")));
    EXPECT_EQ(jobs.attempts, 0);

    // A job that fails is named by its page; the user stops the run...
    jobs.installed = true;
    // failAt = 1 makes the first page's job fail; no answer is queued, the run stops at the
    // question, and no page is kept.
    jobs.failAt = 1;
    click(DataSheet::PrintAll);
    EXPECT_EQ(jobs.attempts, 1);
    ASSERT_EQ(prompter.said.size(), 2);
    EXPECT_TRUE(prompter.said[1].question);
    EXPECT_TRUE(prompter.said[1].text.startsWith(QStringLiteral("1 ページ目を印刷できませんでした。")));
    EXPECT_TRUE(prompter.said[1].text.contains(QStringLiteral("印刷に失敗しました。")));
    EXPECT_TRUE(jobs.pages.empty());
    EXPECT_TRUE(sheet->isVisible());

    // ... or goes on with the next page.
    jobs.attempts = 0;
    // Ok goes on past the failed page 1 to page 2, so there are two attempts and one kept page.
    prompter.okCancelAnswers.push_back(Prompter::Answer::Ok);
    click(DataSheet::PrintAll);
    EXPECT_EQ(jobs.attempts, 2);
    ASSERT_EQ(jobs.pages.size(), 1u);
    EXPECT_NE(jobs.pages[0]->find(QStringLiteral("2/2")), nullptr);

    // The last page failing has nothing to go on to: it is said, not asked.
    jobs.attempts = 0;
    // failAt = 2 lets page 1 through and fails page 2; the run's question came in the earlier run
    // at said[2], and this last-page failure is said[3], a plain notice.
    jobs.failAt = 2;
    click(DataSheet::PrintAll);
    ASSERT_EQ(prompter.said.size(), 4);
    EXPECT_FALSE(prompter.said[3].question);
    EXPECT_TRUE(prompter.said[3].text.startsWith(QStringLiteral("2 ページ目を印刷できませんでした。")));
}

TEST_F(DataSheetTest, SavesEveryPageAsOnePdf)
{
    QTemporaryDir dir;
    TestRecord r = LoadAnalysed(QStringLiteral("ns60.jfe"));
    // The suggested PDF name takes SavePath's base name, so B-2.JFE becomes B-2.pdf.
    r.SavePath = dir.filePath(QStringLiteral("B-2.JFE"));
    ASSERT_NE(open(r), nullptr);

    // No save path is queued, so the file request counts as cancelled: nothing is written and
    // nothing is said.
    click(DataSheet::SavePdf); // cancelled
    ASSERT_EQ(prompter.fileRequests.size(), 1);
    EXPECT_EQ(prompter.fileRequests[0].fileName, QStringLiteral("B-2.pdf"));
    EXPECT_TRUE(prompter.said.isEmpty());

    const QString path = dir.filePath(QStringLiteral("sheet.pdf"));
    prompter.savePaths.push_back(path);
    click(DataSheet::SavePdf);
    // ns60.jfe lays out as three pages, all in one PDF file.
    EXPECT_EQ(PdfPageCount(path), 3);
    EXPECT_TRUE(prompter.said.isEmpty());

    // The temporary folder is empty, so this path's parent folders do not exist, the write fails,
    // and the failure is said under the title PDF保存.
    prompter.savePaths.push_back(dir.filePath(QStringLiteral("missing/folder/x.pdf")));
    click(DataSheet::SavePdf);
    ASSERT_EQ(prompter.said.size(), 1);
    EXPECT_EQ(prompter.said[0].title, QStringLiteral("PDF保存"));
}

// Long work reports each page; stopping it sends no further page (and says
// how many went) or leaves the PDF that was there whole.
TEST_F(DataSheetTest, PrintingAndSavingShowProgressAndStopWhenCancelled)
{
    QTemporaryDir dir;
    TestRecord r = LoadAnalysed(QStringLiteral("ns60.jfe"));
    ASSERT_NE(open(r), nullptr);
    ASSERT_EQ(sheet->layout().pageCount, 3);

    click(DataSheet::PrintAll);
    // One progress dialog for the whole run; steps 0 to 3 are its start and one step for each of
    // the three pages.
    ASSERT_EQ(prompter.progressSeen.size(), 1);
    EXPECT_EQ(prompter.progressSeen[0].title, QStringLiteral("データシート印刷メッセージ"));
    EXPECT_EQ(prompter.progressSeen[0].label, QStringLiteral("印刷しています…"));
    EXPECT_EQ(prompter.progressSeen[0].total, 3);
    EXPECT_EQ(prompter.progressSeen[0].steps, (QList<int>{0, 1, 2, 3}));
    EXPECT_EQ(jobs.pages.size(), 3u);
    EXPECT_TRUE(prompter.said.isEmpty());

    jobs.pages.clear();
    // cancelAtStep = 2 cancels when progress reaches step 2, after two pages are sent; the third
    // is not sent and the message counts 2 of 3.
    prompter.cancelAtStep = 2;
    click(DataSheet::PrintAll);
    EXPECT_EQ(jobs.pages.size(), 2u) << "no page after the cancel";
    // The stopped run leaves the preview on page 1.
    EXPECT_EQ(sheet->currentPage(), 1);
    ASSERT_EQ(prompter.said.size(), 1);
    EXPECT_EQ(prompter.said[0].text, QStringLiteral("印刷を中止しました。3 ページのうち 2 ページを送りました。"));

    const QString path = dir.filePath(QStringLiteral("sheet.pdf"));
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    // A file that is already at the chosen path, to show that a cancelled save leaves it byte for
    // byte.
    const QByteArray before("%PDF-1.4 an earlier sheet\n");
    old.write(before);
    old.close();
    prompter.said.clear();
    prompter.progressSeen.clear();
    prompter.savePaths.push_back(path);
    click(DataSheet::SavePdf);
    ASSERT_EQ(prompter.progressSeen.size(), 1);
    EXPECT_EQ(prompter.progressSeen[0].label, QStringLiteral("PDFファイルを保存しています…"));
    EXPECT_EQ(prompter.progressSeen[0].total, 3);
    // Progress stops at step 2 here too: the save is cancelled before its last page, the old file
    // stays as it was, and no other file is left in the folder.
    EXPECT_EQ(prompter.progressSeen[0].steps, (QList<int>{0, 1, 2}));
    EXPECT_TRUE(prompter.said.isEmpty()) << "a cancel is not an error";
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), before);
    old.close();
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("sheet.pdf")}) << "no file left over";

    // With -1 the prompter does not cancel, so this save replaces the old file with all three
    // pages.
    prompter.cancelAtStep = -1;
    prompter.savePaths.push_back(path);
    click(DataSheet::SavePdf);
    EXPECT_EQ(PdfPageCount(path), 3);
}

TEST_F(DataSheetTest, EveryStyleAndMethodPreviewsPrintsAndSaves)
{
    struct Case
    {
        int style;
        const char *file;
        int pages;
    };
    // Each style with each record and the page count it must lay out: the basic style needs 1 and
    // 2 pages, the other two styles one page more for each file.
    const Case cases[] = {
        {StyleBasic, "jft30.jfe", 1},  {StyleBasic, "ns60.jfe", 2},  {StyleJgs1995, "jft30.jfe", 2},
        {StyleJgs1995, "ns60.jfe", 3}, {StyleJgs2003, "jft30.jfe", 2}, {StyleJgs2003, "ns60.jfe", 3},
    };
    QTemporaryDir dir;
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.file << " style " << c.style);
        settings.DataSheet = std::int16_t(c.style);
        jobs.pages.clear();
        jobs.attempts = 0;
        TestRecord r = LoadAnalysed(QString::fromLatin1(c.file));
        ASSERT_NE(open(r), nullptr);
        EXPECT_EQ(sheet->layout().pageCount, c.pages);
        EXPECT_TRUE(hasInk(sheet->pageImage()));
        // The text at (2, 0) of the layout is the one every printed page must carry; it must not
        // be empty, or the find below would prove nothing.
        const QString title = sheet->layout().texts.at(2, 0);
        ASSERT_FALSE(title.isEmpty());

        click(DataSheet::PrintAll);
        ASSERT_EQ(int(jobs.pages.size()), c.pages);
        for (const auto &page : jobs.pages)
            EXPECT_NE(page->find(title), nullptr);
        click(DataSheet::PrintShown);
        ASSERT_EQ(int(jobs.pages.size()), c.pages + 1);
        // The shown page is still page 1, and it carries the record's survey name.
        EXPECT_NE(jobs.pages.back()->find(r.SurveyName), nullptr);

        // Named from both the style and the file, so no case overwrites another case's PDF.
        const QString path = dir.filePath(QStringLiteral("style%1-%2.pdf").arg(c.style).arg(QLatin1String(c.file)));
        prompter.savePaths.push_back(path);
        click(DataSheet::SavePdf);
        EXPECT_EQ(PdfPageCount(path), c.pages);
        EXPECT_TRUE(prompter.said.isEmpty());
        // Deleted for each case so that the next open makes a new sheet with that case's style.
        delete sheet;
    }
}

TEST_F(DataSheetTest, TheMainWindowCommandOpensThePreview)
{
    QTemporaryDir dir;
    auto window = std::make_unique<WLdata>(dir.path(), &prompter);
    // Loading a test file is what enables the data-sheet command.
    window->openTestFile(QStringLiteral(AQUIVO_TEST_DATA "/sheet/worked_jft.jfe"));
    ASSERT_TRUE(window->mnuDSheet->isEnabled());
    window->mnuDSheet->trigger();
    // The preview is found as a child of the main window by its object name.
    sheet = window->findChild<DataSheet *>(QStringLiteral("DataSheet"));
    ASSERT_NE(sheet, nullptr);
    EXPECT_TRUE(sheet->isVisible());
    // The sheet lays out all 9 readings of worked_jft.jfe.
    EXPECT_EQ(sheet->layout().readingCount, 9);
    // A second trigger while it is open leaves one DataSheet child, not two.
    window->mnuDSheet->trigger(); // brought to the front, not opened again
    EXPECT_EQ(window->findChildren<DataSheet *>().size(), 1);
    delete sheet;

    // The style buttons choose the sheet the command opens.
    for (int style : {int(StyleBasic), int(StyleJgs1995), int(StyleJgs2003)}) {
        // Clicking a style option sets the style for the next open: the basic style gives 30 rows
        // per page and the others 29.
        window->styleOption(style)->click();
        window->mnuDSheet->trigger();
        sheet = window->findChild<DataSheet *>(QStringLiteral("DataSheet"));
        ASSERT_NE(sheet, nullptr);
        EXPECT_EQ(sheet->layout().drawStyle, style);
        EXPECT_EQ(sheet->layout().rowsPerPage, style == StyleBasic ? 30 : 29);
        delete sheet;
    }
}

namespace {

// Builds a wheel event at one point with a vertical angle delta in eighths of a degree, so 120 is
// one notch; it carries Ctrl unless other modifiers are given.
QWheelEvent ctrlWheel(QPoint at, int angle, Qt::KeyboardModifiers modifiers = Qt::ControlModifier)
{
    return QWheelEvent(QPointF(at), QPointF(at), QPoint(), QPoint(0, angle), Qt::NoButton, modifiers,
                       Qt::NoScrollPhase, false);
}

} // namespace

// The zoom follows Ctrl++, Ctrl+-, Ctrl+wheel and the fit buttons; the
// window reopens where it was closed, with its size and zoom.
TEST_F(DataSheetTest, ZoomsByKeysWheelAndButtonsAndReopensAsClosed)
{
    QTemporaryDir dir;
    const QString folder = dir.path() + QLatin1Char('/');
    TestRecord r = LoadAnalysed(QStringLiteral("jft30.jfe"));
    // Given the folder, the preview writes its place and zoom to the desktop settings there and
    // reads them back on the next open.
    sheet = OpenDataSheet(r, settings, prompter, nullptr,
                          [this](const AppSettings &) { return std::make_unique<FakeJobSink>(jobs); }, folder);
    ASSERT_NE(sheet, nullptr);
    sheet->activateWindow();
    // The sheet must be the active window so that the key clicks sent to it act as a user's keys
    // would.
    ASSERT_TRUE(QTest::qWaitForWindowActive(sheet));
    PageCanvas *canvas = sheet->canvas();
    // The preview opens fitted to width; any zoom step leaves that fit and sets Fit::None.
    EXPECT_EQ(canvas->fit(), PageCanvas::Fit::Width);
    const double start = canvas->zoom();
    const QImage before = sheet->pageImage();

    QTest::keyClick(sheet, Qt::Key_Plus, Qt::ControlModifier);
    EXPECT_DOUBLE_EQ(canvas->zoom(), start * PageCanvas::ZoomStep);
    EXPECT_EQ(canvas->fit(), PageCanvas::Fit::None);
    EXPECT_NE(sheet->pageImage(), before) << "drawn again at the new zoom";
    QTest::keyClick(sheet, Qt::Key_Minus, Qt::ControlModifier);
    QTest::keyClick(sheet, Qt::Key_Minus, Qt::ControlModifier);
    // Worked: two Ctrl+- from start·ZoomStep give start / ZoomStep, so each key multiplies or
    // divides by ZoomStep once.
    EXPECT_DOUBLE_EQ(canvas->zoom(), start / PageCanvas::ZoomStep);

    // A wheel notch with Ctrl zooms about the pointer; without it, scrolls.
    const QPoint at(canvas->viewport()->width() / 2, 100);
    // One notch up from start / ZoomStep brings the zoom back to start.
    QWheelEvent up = ctrlWheel(at, 120);
    QApplication::sendEvent(canvas->viewport(), &up);
    EXPECT_DOUBLE_EQ(canvas->zoom(), start);
    // Half notches add up: two deltas of 60 make one step of 120, and the first alone changes
    // nothing.
    QWheelEvent half = ctrlWheel(at, 60);
    QApplication::sendEvent(canvas->viewport(), &half);
    EXPECT_DOUBLE_EQ(canvas->zoom(), start) << "half a notch is not yet a step";
    QApplication::sendEvent(canvas->viewport(), &half);
    EXPECT_DOUBLE_EQ(canvas->zoom(), start * PageCanvas::ZoomStep);
    // Without Ctrl the same notch down scrolls the page and leaves the zoom alone.
    QWheelEvent down = ctrlWheel(at, -120, Qt::NoModifier);
    QApplication::sendEvent(canvas->viewport(), &down);
    EXPECT_GT(canvas->verticalScrollBar()->value(), 0);
    EXPECT_DOUBLE_EQ(canvas->zoom(), start * PageCanvas::ZoomStep);

    // Zoom never leaves its range however long the key is held.
    for (int i = 0; i < 20; ++i)
        QTest::keyClick(sheet, Qt::Key_Plus, Qt::ControlModifier);
    // Twenty steps up from start·ZoomStep run into MaxZoom and stop there.
    EXPECT_DOUBLE_EQ(canvas->zoom(), DesktopSettings::MaxZoom);

    auto *fitPage = sheet->findChild<QPushButton *>(QStringLiteral("CmdFitPage"));
    auto *fitWidth = sheet->findChild<QPushButton *>(QStringLiteral("CmdFitWidth"));
    ASSERT_TRUE(fitPage && fitWidth);
    // Fit to page sizes the whole paper, height and width, to the viewport within one pixel.
    QTest::mouseClick(fitPage, Qt::LeftButton);
    EXPECT_LE(sheet->paper().paperHeight * canvas->pixelsPerMm(), canvas->viewport()->height() + 1);
    EXPECT_LE(sheet->paper().paperWidth * canvas->pixelsPerMm(), canvas->viewport()->width() + 1);
    QTest::mouseClick(fitWidth, Qt::LeftButton);
    const double widthZoom = canvas->zoom();
    EXPECT_GT(widthZoom, 0);
    // Fit to width follows the window's width.
    sheet->resize(sheet->width() / 2, sheet->height());
    // Halving the window roughly halves the viewport's width, so the fitted zoom falls to about
    // half, within 10 percent.
    EXPECT_NEAR(canvas->zoom(), widthZoom / 2, widthZoom * 0.1);

    // Ctrl+- leaves fit to width, so the zoom kept on close is this fixed value and is not worked
    // out again from the window's size.
    QTest::keyClick(sheet, Qt::Key_Minus, Qt::ControlModifier);
    const double kept = canvas->zoom();
    sheet->move(40, 30);
    sheet->resize(420, 380);
    const QRect place(sheet->pos(), sheet->size());
    // Esc closes and deletes the preview, and its place and zoom are written under the key
    // DataSheet.
    QTest::keyClick(sheet, Qt::Key_Escape);
    QApplication::processEvents();
    ASSERT_TRUE(sheet.isNull()) << "Esc closes the preview";
    const DesktopSettings desk = LoadDesktopSettings(folder);
    // The place written is the one set just before Esc, position and size both.
    EXPECT_EQ(desk.places.value(QStringLiteral("DataSheet")), place);
    EXPECT_NEAR(desk.zooms.value(QStringLiteral("DataSheet")), kept, 1e-5);

    // Reopened with the same folder: the window comes back with the kept place and zoom.
    sheet = OpenDataSheet(r, settings, prompter, nullptr,
                          [this](const AppSettings &) { return std::make_unique<FakeJobSink>(jobs); }, folder);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(sheet));
    EXPECT_EQ(QRect(sheet->pos(), sheet->size()), place);
    EXPECT_NEAR(sheet->canvas()->zoom(), kept, 1e-5);
    // No message names AQUIVO.INI, so writing the desktop settings raised no error.
    for (const FakePrompter::Said &said : prompter.said)
        EXPECT_FALSE(said.text.contains(QStringLiteral("AQUIVO.INI"))) << "the place was written";
}

// A place that cannot be kept is said when the preview closes.
TEST_F(DataSheetTest, AFailedWriteOfTheDesktopSettingsIsSaid)
{
    QTemporaryDir dir;
    const QString folder = dir.path() + QLatin1Char('/');
    // A folder where the file should be: it can be neither read nor written.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QFileInfo(DesktopSettingsPath(folder)).fileName()));
    TestRecord r = LoadAnalysed(QStringLiteral("jft30.jfe"));
    sheet = OpenDataSheet(r, settings, prompter, nullptr,
                          [this](const AppSettings &) { return std::make_unique<FakeJobSink>(jobs); }, folder);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(sheet));
    // Counted after opening, because the failed read on open may already have said something.
    const qsizetype before = prompter.said.size();
    // Closing adds exactly one message, and it names the file by its native path.
    sheet->close();
    ASSERT_EQ(prompter.said.size(), before + 1);
    EXPECT_TRUE(prompter.said.back().text.contains(QDir::toNativeSeparators(DesktopSettingsPath(folder))))
        << prompter.said.back().text.toStdString();
}

// On a 1366×768 screen the preview opens with the sheet's 9-point text at
// least 11 pixels high, as on paper at 96 dpi (12); a smaller screen still
// shows the whole width.
TEST(PreviewOpening, OpensReadableOnALaptopScreen)
{
    struct Case
    {
        const char *name;
        PaperGeometry paper;
        QRect screen;
        double minTextPx;
    };
    const Case cases[] = {
        {"A4 portrait on 1366x768", {210, 297, 200, 287}, QRect(0, 0, 1366, 728), 11},
        {"A4 landscape on 1366x768", {297, 210, 287, 200}, QRect(0, 0, 1366, 728), 11},
        {"A4 portrait on 1024x600", {210, 297, 200, 287}, QRect(0, 0, 1024, 570), 11},
    };
    // The frame's width less chrome gives the viewport width, and its height less 22 gives the
    // viewport height, as the loop works out below.
    const int chrome = 20;
    for (const Case &c : cases) {
        const QRect frame = PreviewOpening(c.paper, c.screen, 96, chrome);
        EXPECT_TRUE(c.screen.contains(frame)) << c.name;
        const QSizeF viewport(frame.width() - chrome, frame.height() - 22);
        const double zoom = FitZoom(c.paper, viewport, PageCanvas::Fit::Width, 96);
        // Worked: 9 points is 9 / 72 inch, 12 pixels at 96 dpi and zoom 1; a zoom of 0.92 gives
        // about 11.
        const double ninePointPx = 9.0 / 72 * 96 * zoom;
        EXPECT_GE(ninePointPx, c.minTextPx) << c.name;
        // Paper width in millimetres times zoom times 96 / 25.4 is its width in pixels, and it
        // must fit the viewport within one pixel.
        EXPECT_LE(c.paper.paperWidth * zoom * 96 / 25.4, viewport.width() + 1) << c.name << ": the width shows";
    }
}
