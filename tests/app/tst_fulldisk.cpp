// Saving into a full disk: every kind of file the program writes, through
// its writer and through the headless subcommands. The old file must stay
// whole, no temporary file may be left, and the failure must be reported.

#include "fulldisk.h"

#include "core/analysis.h"
#include "core/diagnostics.h"
#include "core/itemlist.h"
#include "core/settings.h"
#include "core/testfile.h"
#include "core/testrecord.h"
#include "exchange/exchangesettings.h"
#include "exchange/exchangexml.h"
#include "output/diagnostics/diagnosticsfigure.h"
#include "output/list/listsetup.h"
#include "output/list/listtext.h"
#include "output/list/resulttable.h"
#include "output/sheet/sheetgraphscale.h"
#include "output/sheet/sheetlayout.h"
#include "render/diagnosticsoutput.h"
#include "render/listoutput.h"
#include "render/sheetoutput.h"
#include "strata/stratafile.h"
#include "strata/stratumnames.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>

#include <gtest/gtest.h>

#include <functional>

using namespace aquivo;
using aquivo::test::FullDisk;

namespace {

// Root of the test data, fixed at build time through AQUIVO_TEST_DATA; every fixture path below is
// built on it.
const QString kData = QStringLiteral(AQUIVO_TEST_DATA);

// Resets a fresh record, reads the file into it, then runs the differences and the straight-line
// fit, so the record carries the computed results the writers print. A failed read is only a
// non-fatal expectation, so the record is still returned and the case goes on.
TestRecord analysedTest(const QString &file)
{
    TestRecord record;
    ResetToNewTest(record, DefaultMaxData);
    const TestFileResult read = ReadTestFile(record, file);
    EXPECT_TRUE(read.ok) << read.error.toStdString();
    ComputeDifferences(record);
    FitStraightLine(record);
    return record;
}

TestRecord workedTest()
{
    // Read anew on each call, so a case that changes its record (the change flag) leaves the other
    // cases untouched.
    return analysedTest(kData + QStringLiteral("/exchange/worked_jft.jfe"));
}

// A list of many rows, so its PDF runs over pages and its text file is long.
ResultTable longList()
{
    // One record is read once and the same row is appended 300 times, which gives the PDF several
    // pages and the text file its length.
    const TestRecord record = workedTest();
    ResultTable table;
    table.title = DefaultListTitle();
    for (int i = 0; i < 300; ++i)
        table.append(MakeResultRow(record, true, false, QStringLiteral("砂礫～粘土")));
    return table;
}

// What a save reports: ok, or the reason shown to the user.
struct Saved
{
    // Starts as failure, so a case that never sets it counts as failed.
    bool ok = false;
    QString error;
};

// One writer under test: kind labels the trace, and fileName is the single file the writer leaves
// in the folder, which the tests compare with the disk's entries.
struct SaveCase
{
    const char *kind;
    QString fileName;
    // Saves into folder (the file is folder/fileName).
    std::function<Saved(const QString &folder)> save;
};

std::vector<SaveCase> saveCases()
{
    // Joins folder and name with a forward slash, which Qt accepts as the separator on every
    // platform.
    const auto path = [](const QString &folder, const QString &name) { return folder + QLatin1Char('/') + name; };
    return {
        {"test file", QStringLiteral("TEST01.JFE"),
         [=](const QString &folder) {
             TestRecord record = workedTest();
             // Set before writing so the check below can tell the outcomes apart: 0 after a whole
             // write, still 1 after a failed one.
             record.ChangeFlag = 1;
             const TestFileResult r = WriteTestFile(record, path(folder, QStringLiteral("TEST01.JFE")));
             // The change flag is cleared only by a whole file.
             EXPECT_EQ(record.ChangeFlag, r.ok ? 0 : 1);
             return Saved{r.ok, r.error};
         }},
        {"JFTSET.INI", QStringLiteral("JFTSET.INI"),
         [](const QString &folder) {
             // The writer is given only the folder and chooses the file name itself, so the name
             // it picks must equal fileName or the entry checks fail.
             const SettingsResult r = SaveSettings(AppSettings{}, folder);
             return Saved{r.ok, r.error};
         }},
        {"JFTITEM.TXT", QStringLiteral("JFTITEM.TXT"),
         [](const QString &folder) {
             ItemList list;
             UpdateItemList(list, 0, QStringLiteral("地下水調査"));
             const SettingsResult r = SaveItemList(list, folder);
             return Saved{r.ok, r.error};
         }},
        {"JFTEXCH.INI", QStringLiteral("JFTEXCH.INI"),
         [](const QString &folder) {
             ExchangeSettings settings = DefaultExchangeSettings(QStringLiteral("No.1"));
             settings.texts[ExCompany] = QStringLiteral("株式会社アクア地質");
             const ExchangeSettingsResult r = SaveExchangeSettings(settings, folder);
             return Saved{r.ok, r.error};
         }},
        {"XML", QStringLiteral("TS001001.XML"),
         [=](const QString &folder) {
             TestRecord record = workedTest();
             // The exchange settings are built from the record's own site number.
             const ExchangeXmlResult r = WriteExchangeXml(record, DefaultExchangeSettings(record.SiteNo),
                                                          path(folder, QStringLiteral("TS001001.XML")));
             return Saved{r.ok, r.error};
         }},
        {"PDF", QStringLiteral("SHEET.pdf"),
         [=](const QString &folder) {
             const TestRecord record = workedTest();
             const SheetLayout layout = LayoutSheet(record, StyleJgs2003);
             SheetGraphScale scale;
             const SheetDrawResult r = WriteSheetPdf(path(folder, QStringLiteral("SHEET.pdf")), record,
                                                     AppSettings{}, layout, scale);
             // The PDF writers report their reason in reason rather than error; Saved carries
             // either one under one name.
             return Saved{r.ok, r.reason};
         }},
        {"sheet PDF, 18 pages", QStringLiteral("JFT500.pdf"),
         [=](const QString &folder) {
             // A bigger fixture than the worked test, so the sheet PDF runs to many pages and the
             // disk can fill partway through it.
             const TestRecord record = analysedTest(kData + QStringLiteral("/sheet/jft500.jfe"));
             const SheetLayout layout = LayoutSheet(record, StyleJgs2003);
             SheetGraphScale scale;
             const SheetDrawResult r = WriteSheetPdf(path(folder, QStringLiteral("JFT500.pdf")), record,
                                                     AppSettings{}, layout, scale);
             return Saved{r.ok, r.reason};
         }},
        {"JFTLIST.DAT", QStringLiteral("JFTLIST.DAT"),
         [](const QString &folder) {
             ListSetup setup;
             setup.ListTitle = DefaultListTitle();
             setup.groups[0] = {QStringLiteral("/data/site/"), QStringLiteral("BH0001"), QStringLiteral("BH1.CLM")};
             const ListSetupResult r = SaveListSetup(setup, folder);
             return Saved{r.ok, r.error};
         }},
        {"VeldrinITEM.TXT", QStringLiteral("VeldrinITEM.TXT"),
         [](const QString &folder) {
             const TextWriteResult r = SaveStratumNames({QStringLiteral("砂礫"), QStringLiteral("粘土")}, folder);
             return Saved{r.ok, r.error};
         }},
        {"CLM", QStringLiteral("BH1.CLM"),
         [=](const QString &folder) {
             StrataTable table;
             table.clear();
             table.entries[0] = {2.5f, QStringLiteral("表土")};
             table.entries[1] = {8.0f, QStringLiteral("砂礫")};
             // WriteStrataFile takes no path, so the destination is set through the table's
             // currentFile.
             table.currentFile = path(folder, QStringLiteral("BH1.CLM"));
             const StrataFileResult r = WriteStrataFile(table);
             return Saved{r.ok, r.error};
         }},
        {"list text", QStringLiteral("LIST.txt"),
         [=](const QString &folder) {
             // The lines are built first and written by save, so this case tests the text writer
             // alone.
             const TextWriteResult r = ResultListLines(longList(), QStringLiteral("初期水位"), QStringLiteral("平衡水位"))
                                           .save(path(folder, QStringLiteral("LIST.txt")));
             return Saved{r.ok, r.error};
         }},
        {"diagnostics PNG", QStringLiteral("FIT.png"),
         [=](const QString &folder) {
             // workedTest is called twice, and each call reads and analyses the file again.
             const SheetDrawResult r = WriteDiagnosticsPage(path(folder, QStringLiteral("FIT.png")), FigureFormat::Png,
                                                            DiagnoseFit(workedTest()),
                                                            HeadingOf(workedTest(), QStringLiteral("worked_jft.jfe")));
             return Saved{r.ok, r.reason};
         }},
        {"list PDF", QStringLiteral("LIST.pdf"),
         [=](const QString &folder) {
             const SheetDrawResult r = WriteListPdf(path(folder, QStringLiteral("LIST.pdf")), longList(),
                                                    QStringLiteral("初期水位"), QStringLiteral("平衡水位"));
             return Saved{r.ok, r.reason};
         }},
    };
}

QByteArray oldBytes(const char *kind)
{
    // Precedence makes only the suffix repeat: 13 bytes of prefix, the kind once, then 20 copies
    // of a 20-byte line. For "CLM" that is 13 + 3 + 400 = 416 bytes, unlike anything a writer
    // produces, so the later not-equal check proves the file was replaced.
    return QByteArray("the previous ") + kind + QByteArray(" that must survive\r\n").repeated(20);
}

TEST(FullDisk, EverySaveKeepsTheOldFileAndSaysWhy)
{
    for (const SaveCase &c : saveCases()) {
        // Each case gets its own disk of 2048 KiB, so one case's leftovers cannot affect the next.
        SCOPED_TRACE(c.kind);
        // Room for the old and the new file once the filler goes.
        FullDisk disk(2048);
        if (!disk.ready())
            GTEST_SKIP() << disk.skipReason().toStdString();
        const QByteArray old = oldBytes(c.kind);
        // The old file is placed before the filler, so its blocks are taken and only the filler is
        // freed later.
        ASSERT_TRUE(disk.place(c.fileName, old));
        ASSERT_TRUE(disk.fill());

        // The first save must fail, keep the old bytes and leave no temporary file beside it.
        const Saved failed = c.save(disk.path());
        EXPECT_FALSE(failed.ok);
        EXPECT_TRUE(failed.error.contains(QStringLiteral("ディスクの空き容量が足りない"))) << failed.error.toStdString();
        EXPECT_EQ(disk.bytesOf(c.fileName), old);
        EXPECT_EQ(disk.entries(), QStringList{c.fileName}) << "a temporary file was left";

        // With room again the same save goes through: the disk was the cause.
        disk.release();
        const Saved saved = c.save(disk.path());
        EXPECT_TRUE(saved.ok) << saved.error.toStdString();
        EXPECT_NE(disk.bytesOf(c.fileName), old);
        EXPECT_EQ(disk.entries(), QStringList{c.fileName});
    }
}

// Every writer against every amount of room left: nothing, less than a page,
// one page, a few pages, more than most files need, and all of the new file
// but its last page. A file that does not fit must fail with the reason and
// keep the old bytes; one that fits must go through. No temporary file stays.
TEST(FullDisk, SweepOfFreeSpaceNeverCommitsAShortFile)
{
    for (const SaveCase &c : saveCases()) {
        SCOPED_TRACE(c.kind);
        // The size of the new file, from a save with room.
        QTemporaryDir roomy;
        // A save into an unconstrained temporary folder gives the exact size the new file has.
        ASSERT_TRUE(c.save(roomy.path()).ok);
        const qint64 newSize = QFileInfo(roomy.filePath(c.fileName)).size();
        ASSERT_GT(newSize, 0);

        // Bytes to leave free on the disk: nothing, 1 KiB, 4 KiB, 16 KiB and 64 KiB. A sixth
        // amount is added inside the loop.
        std::vector<qint64> frees{0, 1024, 4 * 1024, 16 * 1024, 64 * 1024};
        bool lastPageAdded = false;
        for (std::size_t i = 0; i < frees.size(); ++i) {
            const qint64 leave = frees[i];
            SCOPED_TRACE(leave);
            // The disk size in KiB is the new file plus 256 KiB to spare. A new file of 300,000
            // bytes gives 292 + 256 = 548.
            FullDisk disk(int(newSize / 1024) + 256);
            if (!disk.ready())
                GTEST_SKIP() << disk.skipReason().toStdString();
            // The block size is known only once a disk exists, so the last amount is appended on
            // the first pass. The loop tests frees.size() on every step and indexes rather than
            // iterating, so it runs the appended amount as the sixth step.
            if (!lastPageAdded) {
                // Room for all of the new file but its last page.
                frees.push_back((newSize - 1) / disk.blockSize() * disk.blockSize());
                lastPageAdded = true;
            }
            const QByteArray old = oldBytes(c.kind);
            ASSERT_TRUE(disk.place(c.fileName, old));
            ASSERT_TRUE(disk.fill(leave));
            // The free bytes actually measured, not the amount asked for, decide which outcome is
            // expected.
            const qint64 room = disk.freeBytes();

            const Saved saved = c.save(disk.path());
            EXPECT_EQ(disk.entries(), QStringList{c.fileName}) << "a temporary file was left";
            if (room < newSize) {
                EXPECT_FALSE(saved.ok) << "room " << room << " for " << newSize << " bytes";
                EXPECT_TRUE(saved.error.contains(QStringLiteral("ディスクの空き容量が足りない")))
                    << saved.error.toStdString();
                EXPECT_EQ(disk.bytesOf(c.fileName), old);
            } else if (room >= (newSize + disk.blockSize() - 1) / disk.blockSize() * disk.blockSize()) {
                EXPECT_TRUE(saved.ok) << saved.error.toStdString();
                EXPECT_EQ(disk.bytesOf(c.fileName).size(), newSize);
            }
            // Either way never a third state: the old file or the whole new one.
            const QByteArray now = disk.bytesOf(c.fileName);
            // This holds for every amount of room, including the range where neither branch above
            // applies.
            EXPECT_TRUE(saved.ok ? now.size() == newSize : now == old);
        }
    }
}

// The subcommands that write: exit 1, the path and the reason on stderr.
TEST(FullDisk, SubcommandsExitOneWithPathAndReason)
{
    struct Run
    {
        // The subcommand to run and the file it writes with -o.
        const char *command;
        QString output;
    };
    const Run runs[] = {{"xml", QStringLiteral("TS001001.XML")}, {"sheet", QStringLiteral("SHEET.pdf")}};
    for (const Run &run : runs) {
        SCOPED_TRACE(run.command);
        FullDisk disk;
        if (!disk.ready())
            GTEST_SKIP() << disk.skipReason().toStdString();
        const QByteArray old = oldBytes(run.command);
        ASSERT_TRUE(disk.place(run.output, old));
        ASSERT_TRUE(disk.fill());
        // The data folder lies outside the full disk, so only the output competes for space.
        QTemporaryDir dataFolder;
        QProcess aquivo;
        aquivo.start(QStringLiteral(AQUIVO_EXE),
                     {QString::fromLatin1(run.command), QStringLiteral("--data-dir"), dataFolder.path(),
                      kData + QStringLiteral("/exchange/worked_jft.jfe"), QStringLiteral("-o"), disk.filePath(run.output)});
        // A run that hangs past 60 seconds fails here instead of blocking the suite.
        ASSERT_TRUE(aquivo.waitForFinished(60000));
        const QString err = QString::fromUtf8(aquivo.readAllStandardError());
        EXPECT_EQ(aquivo.exitCode(), 1) << err.toStdString();
        // The report must name the full output path, not just the file name.
        EXPECT_TRUE(err.contains(disk.filePath(run.output))) << err.toStdString();
        EXPECT_TRUE(err.contains(QStringLiteral("ディスクの空き容量が足りない"))) << err.toStdString();
        EXPECT_EQ(disk.bytesOf(run.output), old);
        EXPECT_EQ(disk.entries(), QStringList{run.output});
    }
}

QProcess *runDeliver(QProcess &aquivo, const QString &dataFolder, const QString &folder)
{
    // Delivers the worked test with --flat into folder. The wait is a non-fatal expectation, so
    // callers still read the exit code and stderr.
    aquivo.start(QStringLiteral(AQUIVO_EXE),
                 {QStringLiteral("deliver"), QStringLiteral("--flat"), QStringLiteral("--data-dir"), dataFolder,
                  kData + QStringLiteral("/exchange/worked_jft.jfe"), QStringLiteral("-o"), folder});
    EXPECT_TRUE(aquivo.waitForFinished(60000));
    return &aquivo;
}

// A delivery into a full disk leaves no file behind, and a pair whose
// document does not fit takes back the sheet it wrote just before.
TEST(FullDisk, DeliveryLeavesNoHalfPair)
{
    QTemporaryDir dataFolder;
    QTemporaryDir roomy;
    {
        QProcess aquivo;
        // A delivery with room shows the sizes of both files of the pair.
        runDeliver(aquivo, dataFolder.path(), roomy.path());
        ASSERT_EQ(aquivo.exitCode(), 0) << aquivo.readAllStandardError().toStdString();
    }
    const auto pages = [&](const char *name) {
        // Rounds the size up to whole 4096-byte pages: 10,000 bytes gives 3 pages. A missing file
        // gives 0, which the assertion below catches for the PDF.
        return (QFileInfo(roomy.filePath(QString::fromLatin1(name))).size() + 4095) / 4096;
    };
    const qint64 pdfPages = pages("TS000001.PDF");
    const qint64 xmlPages = pages("TS000001.XML");
    ASSERT_GT(pdfPages, 0);

    struct Case
    {
        const char *label;
        // Disk size in KiB. For the sheet-only case it is one 4 KiB page short of both files: a
        // 5-page PDF and a 2-page XML give (5 + 2 - 1) * 4 = 24 KiB, so the PDF fits and the XML
        // does not.
        qint64 kib;
        QString failed; // the file named in the report
    } cases[] = {
        {"no room", 64, QStringLiteral("TS000001.PDF")},
        {"room for the sheet only", (pdfPages + xmlPages - 1) * 4, QStringLiteral("TS000001.XML")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        FullDisk disk(int(c.kib));
        if (!disk.ready())
            GTEST_SKIP() << disk.skipReason().toStdString();
        // Only the no-room case fills the disk; the other case relies on the disk's size alone.
        if (c.failed.endsWith(QLatin1String("PDF"))) {
            ASSERT_TRUE(disk.fill());
        }
        QProcess aquivo;
        runDeliver(aquivo, dataFolder.path(), disk.path());
        const QString err = QString::fromUtf8(aquivo.readAllStandardError());
        EXPECT_EQ(aquivo.exitCode(), 1) << err.toStdString();
        EXPECT_TRUE(err.contains(disk.filePath(c.failed))) << err.toStdString();
        EXPECT_TRUE(err.contains(QStringLiteral("ディスクの空き容量が足りない"))) << err.toStdString();
        // No entries at all: when the XML fails, the sheet written just before must be removed as
        // well.
        EXPECT_EQ(disk.entries(), QStringList()) << "a file of the pair was left";
    }
}

} // namespace

int main(int argc, char **argv)
{
    // The PDF writer needs fonts, so a GUI application on no display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The application lives for the whole run, so every test's PDF writer finds it.
    QGuiApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
