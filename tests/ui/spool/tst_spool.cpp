// The data sheet's print buttons through a real CUPS scheduler. Run by
// run_spool_test.sh, which starts a private scheduler with a queue that
// keeps every job and one that refuses them.
#include "ui/list/resultlist.h"
#include "ui/sheet/datasheet.h"

#include "fakeprompter.h"
#include "sheetfixtures.h"

#include "core/settings.h"
#include "output/list/resulttable.h"
#include "render/cupsjob.h"
#include "render/printers.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>

#include <cups/cups.h>

#include <gtest/gtest.h>

using namespace aquivo;
using aquivo::test::FakePrompter;
using aquivo::test::LoadAnalysed;
using aquivo::test::PdfPageCount;

namespace {

// Each test skips unless AQUIVO_SPOOL_QUEUE is set, so the suite only runs beside the private
// scheduler the script starts.
class SpoolTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        queue = qEnvironmentVariable("AQUIVO_SPOOL_QUEUE");
        closed = qEnvironmentVariable("AQUIVO_SPOOL_CLOSED");
        paused = qEnvironmentVariable("AQUIVO_SPOOL_PAUSED");
        // The keeping queue's backend writes each job into this folder as job-N.pdf, with a .title
        // file beside it.
        jobs = QDir(qEnvironmentVariable("AQUIVO_SPOOL_JOBS"));
        if (queue.isEmpty())
            GTEST_SKIP() << "run through run_spool_test.sh, which starts the private scheduler";
        // Starts from the system's current printer, which the first test expects to be the keeping
        // queue; tests that need another queue set the device after SetUp.
        settings.printer = SystemPrinterChoice(QtPrinterSystem());
        // A raw queue has no paper of its own: the sheets' A4 portrait.
        settings.printer.paperSize = 9;
        settings.printer.orientation = 1;
    }

    void TearDown() override { delete sheet; }

    // Opens the preview, whose print buttons use the program's own print path.
    void open(TestRecord &r)
    {
        // No job factory is passed, so the print buttons go through the program's own print path
        // to the scheduler.
        sheet = OpenDataSheet(r, settings, prompter, nullptr);
        ASSERT_NE(sheet, nullptr);
    }

    void click(DataSheet::Button b) { QTest::mouseClick(sheet->button(b), Qt::LeftButton); }

    // The jobs the queue's backend has kept so far, oldest first, once
    // count of them are there (or after 20 s).
    QStringList waitForJobs(int count)
    {
        // Polls every 100 ms for up to 20 s; on a timeout it returns what it found, so the
        // caller's size check fails and the test does not hang.
        QElapsedTimer clock;
        clock.start();
        QStringList files;
        while (clock.elapsed() < 20000) {
            files = jobs.entryList({QStringLiteral("job-*.pdf")}, QDir::Files, QDir::Name);
            if (files.size() >= count)
                break;
            QThread::msleep(100);
        }
        // Sorted by the number after "job-", not by name, since job-10 would come before job-9 by
        // name.
        std::sort(files.begin(), files.end(), [](const QString &a, const QString &b) {
            return a.mid(4).section(QLatin1Char('.'), 0, 0).toInt() < b.mid(4).section(QLatin1Char('.'), 0, 0).toInt();
        });
        for (QString &f : files)
            f = jobs.filePath(f);
        return files;
    }

    // The title the queue gave a kept job.
    static QString titleOf(const QString &pdf)
    {
        // Swaps the .pdf suffix for .title; a missing title file gives an empty string.
        QFile f(pdf.left(pdf.size() - 4) + QStringLiteral(".title"));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

    // queue keeps its jobs, closed refuses them, and paused holds them in the queue.
    QString queue, closed, paused;
    QDir jobs;
    AppSettings settings;
    FakePrompter prompter;
    QPointer<DataSheet> sheet;
};

} // namespace

TEST_F(SpoolTest, TheSchedulersQueuesAreThePrinters)
{
    const QtPrinterSystem system;
    QStringList names;
    // The scheduler's queues must appear as devices of the Qt printer system, with the keeping
    // queue as the default.
    for (const InstalledPrinter &p : system.printers())
        names << p.device;
    EXPECT_TRUE(names.contains(queue));
    EXPECT_TRUE(names.contains(closed));
    EXPECT_EQ(system.defaultDevice(), queue);
    EXPECT_EQ(settings.printer.device, queue) << "the choice starts as the current printer";
}

TEST_F(SpoolTest, OneJobForTheShownPageAndOneForEachPageOfAll)
{
    settings.printer.device = queue;

    TestRecord one = LoadAnalysed(QStringLiteral("worked_jft.jfe"));
    // OpenPath gives the file name that the job title carries, as the titles checked below show.
    one.OpenPath = QStringLiteral(AQUIVO_TEST_DATA "/sheet/worked_jft.jfe");
    open(one);
    ASSERT_EQ(sheet->layout().pageCount, 1);
    click(DataSheet::PrintShown);
    EXPECT_TRUE(prompter.said.isEmpty()) << prompter.said.value(0).text.toStdString();
    // The shown page of the one-page sheet becomes one job, kept as a one-page PDF.
    QStringList kept = waitForJobs(1);
    ASSERT_EQ(kept.size(), 1);
    EXPECT_EQ(PdfPageCount(kept[0]), 1);
    delete sheet;

    TestRecord two = LoadAnalysed(QStringLiteral("jft30.jfe"));
    two.OpenPath = QStringLiteral(AQUIVO_TEST_DATA "/sheet/jft30.jfe");
    open(two);
    ASSERT_EQ(sheet->layout().pageCount, 2);
    click(DataSheet::PrintAll);
    EXPECT_TRUE(prompter.said.isEmpty()) << prompter.said.value(0).text.toStdString();
    // Three kept jobs in all: kept[0] from the first sheet, then one job for each page of the
    // two-page sheet.
    kept = waitForJobs(3);
    ASSERT_EQ(kept.size(), 3) << "each page of all is a job of its own";
    EXPECT_EQ(PdfPageCount(kept[1]), 1);
    EXPECT_EQ(PdfPageCount(kept[2]), 1);
    // Each job names the test it prints.
    EXPECT_EQ(titleOf(kept[0]), QStringLiteral("データシート - worked_jft.jfe"));
    EXPECT_EQ(titleOf(kept[2]), QStringLiteral("データシート - jft30.jfe"));
}

TEST_F(SpoolTest, TheListsJobsAreTitledAsTheList)
{
    settings.printer.device = queue;
    // The folder keeps jobs from earlier tests of the same run, so the counts here are taken
    // relative to it; with 0 the poll returns after one listing.
    const int before = waitForJobs(0).size();
    ResultTable table;
    table.title = QStringLiteral("一覧");
    for (int i = 1; i <= 3; ++i) {
        ResultRow r;
        r.cells[ResultRow::Borehole] = QStringLiteral("B%1").arg(i);
        table.append(r);
    }
    // The result list prints through the same queue, and its job takes the title 試験結果一覧表, not the
    // table's own title.
    ResultList list(table, settings, prompter, {});
    list.show();
    QTest::mouseClick(list.button(ResultList::PrintShown), Qt::LeftButton);
    EXPECT_TRUE(prompter.said.isEmpty()) << prompter.said.value(0).text.toStdString();
    const QStringList kept = waitForJobs(before + 1);
    ASSERT_EQ(kept.size(), before + 1);
    EXPECT_EQ(titleOf(kept.last()), QStringLiteral("試験結果一覧表"));
}

TEST_F(SpoolTest, APausedQueueTakesTheJobAndTheUserIsToldItWaits)
{
    settings.printer.device = paused;
    const int before = waitForJobs(0).size();
    TestRecord two = LoadAnalysed(QStringLiteral("jft30.jfe"));
    open(two);
    click(DataSheet::PrintAll);
    // Both pages go to the paused queue, yet the user gets a single notice, not one for each page.
    ASSERT_EQ(prompter.said.size(), 1) << "one notice for both pages";
    const FakePrompter::Said &notice = prompter.said[0];
    EXPECT_FALSE(notice.question);
    EXPECT_EQ(notice.icon, Prompter::Icon::Information) << "a notice, not a failure";
    EXPECT_TRUE(notice.text.contains(paused)) << notice.text.toStdString();
    EXPECT_TRUE(notice.text.contains(QStringLiteral("一時停止しています"))) << notice.text.toStdString();
    EXPECT_TRUE(notice.text.contains(QStringLiteral("待ち行列で待っています"))) << notice.text.toStdString();
    // Both jobs wait in the queue; none reached the backend.
    cups_job_t *held = nullptr;
    // Asks the scheduler for the paused queue's active jobs: both pages are waiting there.
    const int count = cupsGetJobs2(CUPS_HTTP_DEFAULT, &held, paused.toUtf8().constData(), 0, CUPS_WHICHJOBS_ACTIVE);
    EXPECT_EQ(count, 2);
    cupsFreeJobs(count, held);
    // A short wait gives a released job time to reach the backend; none should arrive.
    QThread::msleep(300);
    EXPECT_EQ(waitForJobs(0).size(), before);
}

TEST_F(SpoolTest, TheCommonRefusalsHaveJapaneseReasonsOthersAddTheSchedulersText)
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("page.pdf"));
    QFile f(pdf);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("%PDF-1.4\n%%EOF\n");
    f.close();
    const QRegularExpression latin(QStringLiteral("[A-Za-z]"));

    // A refusal from the closed queue gets a Japanese reason of its own.
    SubmittedJob job = SubmitPdfJob(closed, pdf, QStringLiteral("t"), 1, QString());
    EXPECT_FALSE(job.accepted);
    EXPECT_EQ(job.reason, QStringLiteral("プリンタが印刷ジョブを受け付けない設定になっています。"));

    // A queue name the scheduler does not know: the reason must start with the not-found text and
    // hold no Latin letters.
    job = SubmitPdfJob(QStringLiteral("aquivo_no_such_queue"), pdf, QStringLiteral("t"), 1, QString());
    EXPECT_FALSE(job.accepted);
    EXPECT_TRUE(job.reason.startsWith(QStringLiteral("プリンタが見つかりません。"))) << job.reason.toStdString();
    EXPECT_FALSE(job.reason.contains(latin)) << job.reason.toStdString();

    // A scheduler that is not there.
    const QByteArray server = qgetenv("CUPS_SERVER");
    // Points CUPS at a socket that does not exist, then puts back the CUPS_SERVER value saved
    // above, before any check could end the test.
    cupsSetServer(QByteArray(dir.filePath(QStringLiteral("none.sock")).toUtf8()).constData());
    job = SubmitPdfJob(queue, pdf, QStringLiteral("t"), 1, QString());
    cupsSetServer(server.constData());
    EXPECT_FALSE(job.accepted);
    EXPECT_EQ(job.reason, QStringLiteral("印刷サーバー（CUPS）に接続できません。")) << job.reason.toStdString();

    // The states without a reason of their own keep the scheduler's words.
    EXPECT_EQ(PrintRefusalReason(IPP_STATUS_ERROR_PRINTER_IS_DEACTIVATED, QStringLiteral("x")),
              QStringLiteral("プリンタが一時停止しています。"));
    // A status with no reason of its own gets the general text with the scheduler's words in
    // brackets after it.
    EXPECT_EQ(PrintRefusalReason(IPP_STATUS_ERROR_DOCUMENT_FORMAT_NOT_SUPPORTED, QStringLiteral("Unsupported format")),
              QStringLiteral("印刷ジョブが受け付けられませんでした。（Unsupported format）"));
}

TEST_F(SpoolTest, ARefusedJobIsNamedByItsPageNeverTakenForDone)
{
    settings.printer.device = closed;
    TestRecord two = LoadAnalysed(QStringLiteral("jft30.jfe"));
    open(two);
    const int before = waitForJobs(0).size();

    // One Ok lets the run go on after page 1; page 2 is the last page, so its failure comes as a
    // notice, not a question.
    prompter.okCancelAnswers.push_back(Prompter::Answer::Ok); // go on after page 1
    click(DataSheet::PrintAll);
    ASSERT_EQ(prompter.said.size(), 2);
    EXPECT_TRUE(prompter.said[0].question);
    EXPECT_TRUE(prompter.said[0].text.startsWith(QStringLiteral("1 ページ目を印刷できませんでした。")));
    EXPECT_TRUE(prompter.said[0].text.contains(closed));
    EXPECT_FALSE(prompter.said[1].question);
    EXPECT_TRUE(prompter.said[1].text.startsWith(QStringLiteral("2 ページ目を印刷できませんでした。")));
    // Japanese words only, beside the queue's name.
    QString words = prompter.said[1].text;
    // The queue's name is in Latin letters, so it is taken out before checking that the rest has
    // none.
    words.remove(closed);
    EXPECT_FALSE(words.contains(QRegularExpression(QStringLiteral("[A-Za-z]")))) << words.toStdString();
    EXPECT_TRUE(words.contains(QStringLiteral("受け付けない設定"))) << words.toStdString();
    // A short wait, in case a refused job could still reach the backend; the count must stay as it
    // was.
    QThread::msleep(300);
    EXPECT_EQ(waitForJobs(0).size(), before) << "nothing reached the printer";
}

// Uses the offscreen platform unless QT_QPA_PLATFORM is already set, so the tests run with no
// display; QApplication is built first and may take Qt's own options out of argv before gtest
// reads the rest.
int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
