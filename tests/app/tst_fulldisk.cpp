// Saving into a full disk: every kind of file the program writes, through
// its writer and through the headless subcommands. The old file must stay
// whole, no temporary file may be left, and the failure must be reported.

#include "fulldisk.h"

#include "core/analysis.h"
#include "core/itemlist.h"
#include "core/settings.h"
#include "core/testfile.h"
#include "core/testrecord.h"
#include "exchange/exchangesettings.h"
#include "exchange/exchangexml.h"
#include "output/sheet/sheetgraphscale.h"
#include "output/sheet/sheetlayout.h"
#include "render/sheetoutput.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>

#include <gtest/gtest.h>

#include <functional>

using namespace aquivo;
using aquivo::test::FullDisk;

namespace {

const QString kData = QStringLiteral(AQUIVO_TEST_DATA);

TestRecord workedTest()
{
    TestRecord record;
    ResetToNewTest(record, DefaultMaxData);
    const TestFileResult read = ReadTestFile(record, kData + QStringLiteral("/exchange/worked_jft.jfe"));
    EXPECT_TRUE(read.ok) << read.error.toStdString();
    ComputeDifferences(record);
    FitStraightLine(record);
    return record;
}

// What a save reports: ok, or the reason shown to the user.
struct Saved
{
    bool ok = false;
    QString error;
};

struct SaveCase
{
    const char *kind;
    QString fileName;
    // Saves into folder (the file is folder/fileName).
    std::function<Saved(const QString &folder)> save;
};

std::vector<SaveCase> saveCases()
{
    const auto path = [](const QString &folder, const QString &name) { return folder + QLatin1Char('/') + name; };
    return {
        {"test file", QStringLiteral("TEST01.JFE"),
         [=](const QString &folder) {
             TestRecord record = workedTest();
             record.ChangeFlag = 1;
             const TestFileResult r = WriteTestFile(record, path(folder, QStringLiteral("TEST01.JFE")));
             // The change flag is cleared only by a whole file.
             EXPECT_EQ(record.ChangeFlag, r.ok ? 0 : 1);
             return Saved{r.ok, r.error};
         }},
        {"JFTSET.INI", QStringLiteral("JFTSET.INI"),
         [](const QString &folder) {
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
             return Saved{r.ok, r.reason};
         }},
    };
}

QByteArray oldBytes(const char *kind)
{
    return QByteArray("the previous ") + kind + QByteArray(" that must survive\r\n").repeated(20);
}

TEST(FullDisk, EverySaveKeepsTheOldFileAndSaysWhy)
{
    for (const SaveCase &c : saveCases()) {
        SCOPED_TRACE(c.kind);
        FullDisk disk;
        if (!disk.ready())
            GTEST_SKIP() << disk.skipReason().toStdString();
        const QByteArray old = oldBytes(c.kind);
        ASSERT_TRUE(disk.place(c.fileName, old));
        ASSERT_TRUE(disk.fill());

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

// The subcommands that write: exit 1, the path and the reason on stderr.
TEST(FullDisk, SubcommandsExitOneWithPathAndReason)
{
    struct Run
    {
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
        QTemporaryDir dataFolder;
        QProcess aquivo;
        aquivo.start(QStringLiteral(AQUIVO_EXE),
                     {QString::fromLatin1(run.command), QStringLiteral("--data-dir"), dataFolder.path(),
                      kData + QStringLiteral("/exchange/worked_jft.jfe"), QStringLiteral("-o"), disk.filePath(run.output)});
        ASSERT_TRUE(aquivo.waitForFinished(60000));
        const QString err = QString::fromUtf8(aquivo.readAllStandardError());
        EXPECT_EQ(aquivo.exitCode(), 1) << err.toStdString();
        EXPECT_TRUE(err.contains(disk.filePath(run.output))) << err.toStdString();
        EXPECT_TRUE(err.contains(QStringLiteral("ディスクの空き容量が足りない"))) << err.toStdString();
        EXPECT_EQ(disk.bytesOf(run.output), old);
        EXPECT_EQ(disk.entries(), QStringList{run.output});
    }
}

QProcess *runDeliver(QProcess &aquivo, const QString &dataFolder, const QString &folder)
{
    aquivo.start(QStringLiteral(AQUIVO_EXE),
                 {QStringLiteral("deliver"), QStringLiteral("--data-dir"), dataFolder,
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
        runDeliver(aquivo, dataFolder.path(), roomy.path());
        ASSERT_EQ(aquivo.exitCode(), 0) << aquivo.readAllStandardError().toStdString();
    }
    const auto pages = [&](const char *name) {
        return (QFileInfo(roomy.filePath(QString::fromLatin1(name))).size() + 4095) / 4096;
    };
    const qint64 pdfPages = pages("TS000001.PDF");
    const qint64 xmlPages = pages("TS000001.XML");
    ASSERT_GT(pdfPages, 0);

    struct Case
    {
        const char *label;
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
        if (c.failed.endsWith(QLatin1String("PDF")))
            ASSERT_TRUE(disk.fill());
        QProcess aquivo;
        runDeliver(aquivo, dataFolder.path(), disk.path());
        const QString err = QString::fromUtf8(aquivo.readAllStandardError());
        EXPECT_EQ(aquivo.exitCode(), 1) << err.toStdString();
        EXPECT_TRUE(err.contains(disk.filePath(c.failed))) << err.toStdString();
        EXPECT_TRUE(err.contains(QStringLiteral("ディスクの空き容量が足りない"))) << err.toStdString();
        EXPECT_EQ(disk.entries(), QStringList()) << "a file of the pair was left";
    }
}

} // namespace

int main(int argc, char **argv)
{
    // The PDF writer needs fonts, so a GUI application on no display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
