// The data sheet's print buttons through a real CUPS scheduler. Run by
// run_spool_test.sh, which starts a private scheduler with a queue that
// keeps every job and one that refuses them.
#include "ui/sheet/datasheet.h"

#include "fakeprompter.h"
#include "sheetfixtures.h"

#include "core/settings.h"
#include "render/printers.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

using namespace aquivo;
using aquivo::test::FakePrompter;
using aquivo::test::LoadAnalysed;
using aquivo::test::PdfPageCount;

namespace {

class SpoolTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        queue = qEnvironmentVariable("AQUIVO_SPOOL_QUEUE");
        closed = qEnvironmentVariable("AQUIVO_SPOOL_CLOSED");
        jobs = QDir(qEnvironmentVariable("AQUIVO_SPOOL_JOBS"));
        if (queue.isEmpty())
            GTEST_SKIP() << "run through run_spool_test.sh, which starts the private scheduler";
        settings.printer = SystemPrinterChoice(QtPrinterSystem());
        // A raw queue has no paper of its own: the sheets' A4 portrait.
        settings.printer.paperSize = 9;
        settings.printer.orientation = 1;
    }

    void TearDown() override { delete sheet; }

    // Opens the preview, whose print buttons use the program's own print path.
    void open(TestRecord &r)
    {
        sheet = OpenDataSheet(r, settings, prompter, nullptr);
        ASSERT_NE(sheet, nullptr);
    }

    void click(DataSheet::Button b) { QTest::mouseClick(sheet->button(b), Qt::LeftButton); }

    // The jobs the queue's backend has kept so far, oldest first, once
    // count of them are there (or after 20 s).
    QStringList waitForJobs(int count)
    {
        QElapsedTimer clock;
        clock.start();
        QStringList files;
        while (clock.elapsed() < 20000) {
            files = jobs.entryList({QStringLiteral("job-*.pdf")}, QDir::Files, QDir::Name);
            if (files.size() >= count)
                break;
            QThread::msleep(100);
        }
        std::sort(files.begin(), files.end(), [](const QString &a, const QString &b) {
            return a.mid(4).section(QLatin1Char('.'), 0, 0).toInt() < b.mid(4).section(QLatin1Char('.'), 0, 0).toInt();
        });
        for (QString &f : files)
            f = jobs.filePath(f);
        return files;
    }

    QString queue, closed;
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
    open(one);
    ASSERT_EQ(sheet->layout().pageCount, 1);
    click(DataSheet::PrintShown);
    EXPECT_TRUE(prompter.said.isEmpty()) << prompter.said.value(0).text.toStdString();
    QStringList kept = waitForJobs(1);
    ASSERT_EQ(kept.size(), 1);
    EXPECT_EQ(PdfPageCount(kept[0]), 1);
    delete sheet;

    TestRecord two = LoadAnalysed(QStringLiteral("jft30.jfe"));
    open(two);
    ASSERT_EQ(sheet->layout().pageCount, 2);
    click(DataSheet::PrintAll);
    EXPECT_TRUE(prompter.said.isEmpty()) << prompter.said.value(0).text.toStdString();
    kept = waitForJobs(3);
    ASSERT_EQ(kept.size(), 3) << "each page of all is a job of its own";
    EXPECT_EQ(PdfPageCount(kept[1]), 1);
    EXPECT_EQ(PdfPageCount(kept[2]), 1);
}

TEST_F(SpoolTest, ARefusedJobIsNamedByItsPageNeverTakenForDone)
{
    settings.printer.device = closed;
    TestRecord two = LoadAnalysed(QStringLiteral("jft30.jfe"));
    open(two);
    const int before = waitForJobs(0).size();

    prompter.okCancelAnswers.push_back(Prompter::Answer::Ok); // go on after page 1
    click(DataSheet::PrintAll);
    ASSERT_EQ(prompter.said.size(), 2);
    EXPECT_TRUE(prompter.said[0].question);
    EXPECT_TRUE(prompter.said[0].text.startsWith(QStringLiteral("1 ページ目を印刷できませんでした。")));
    EXPECT_TRUE(prompter.said[0].text.contains(closed));
    EXPECT_FALSE(prompter.said[1].question);
    EXPECT_TRUE(prompter.said[1].text.startsWith(QStringLiteral("2 ページ目を印刷できませんでした。")));
    QThread::msleep(300);
    EXPECT_EQ(waitForJobs(0).size(), before) << "nothing reached the printer";
}

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
