/*
 * Drives the settings save and load through a temporary folder. SaveSettings writes the file that
 * SettingsFilePath names, and LoadSettings reads it back, taking printer values the file lacks
 * from a given PrinterChoice. The parse cases write CP932 text straight to that path and check the
 * loaded AppSettings in per-case lambdas. A fixture then tests ResolveDataFolder, saving and
 * restoring AQUIVO_DATA_DIR around each test.
 */
#include "core/cp932.h"
#include "core/datafolder.h"
#include "core/settings.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <functional>
#include <limits>

using namespace aquivo;

namespace {

// Encodes with EncodeCp932 so the parse cases read bytes of the kind a save writes. A failed
// ASSERT_TRUE here only returns from this helper, not from the calling test.
void writeText(const QString &path, const QString &text)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(EncodeCp932(text).bytes);
}

// A file that cannot be opened reads as an empty array, so a comparison against a missing file
// fails on its contents.
QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

// Distinctive values let a test tell what came from here and not from the file: copies is 3 yet a
// load reports 1, and paperBin 7 shows through when the file sets only ApliPSize.
PrinterChoice systemPrinter()
{
    PrinterChoice p;
    p.device = QStringLiteral("System Printer");
    p.paperSize = 8;
    p.paperBin = 7;
    p.orientation = 2;
    p.copies = 3;
    return p;
}

// With no file, each field keeps its AppSettings default and the printer comes from the given
// choice, all but copies.
TEST(Settings, MissingFileGivesDefaultsAndSystemPrinter)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const AppSettings s = LoadSettings(dir.path(), systemPrinter());
    const AppSettings d;
    EXPECT_EQ(s.TestMethod, 1);
    EXPECT_EQ(s.MaxData, 500);
    EXPECT_EQ(s.KaisekiFuno, QStringLiteral("解析不能"));
    EXPECT_EQ(s.DataSheet, d.DataSheet);
    EXPECT_EQ(s.printer.device, QStringLiteral("System Printer"));
    EXPECT_EQ(s.printer.paperSize, 8);
    EXPECT_EQ(s.printer.paperBin, 7);
    EXPECT_EQ(s.printer.orientation, 2);
    EXPECT_EQ(s.printer.copies, 1); // copies are never kept
}

// Saves an empty text and a device name with spaces and non-ASCII characters, among the other
// fields, and expects every one back. Only GraphMarkSize changes, since 4.5 is stored as the whole
// number 5.
TEST(Settings, RoundTripKeepsEveryValue)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    AppSettings s;
    s.TestMethod = 0;
    s.MaxData = 1200;
    s.WakuWidth1 = 3;
    s.WakuWidth2 = 6;
    s.GraphColor = 1;
    s.GraphLineWid = 2;
    s.GraphLineCol = 4;
    s.GraphMarkSize = 4.5f;
    s.KaikiLineWid = 5;
    s.KaikiLineCol = 15;
    s.KaisekiFuno = QStringLiteral("測定不能");
    s.IchiranText1 = QStringLiteral("初期水位");
    s.IchiranText2 = QString(); // an empty text stays empty
    s.KExponent = 0;
    s.DataSheet = 1;
    s.printer.device = QStringLiteral("事務所 A3 プリンタ");
    s.printer.paperSize = 8;
    s.printer.paperBin = 4;
    s.printer.orientation = 2;
    const SettingsResult w = SaveSettings(s, dir.path());
    ASSERT_TRUE(w.ok) << w.error.toStdString();

    const AppSettings r = LoadSettings(dir.path(), systemPrinter());
    EXPECT_EQ(r.TestMethod, s.TestMethod);
    EXPECT_EQ(r.MaxData, s.MaxData);
    EXPECT_EQ(r.WakuWidth1, s.WakuWidth1);
    EXPECT_EQ(r.WakuWidth2, s.WakuWidth2);
    EXPECT_EQ(r.GraphColor, s.GraphColor);
    EXPECT_EQ(r.GraphLineWid, s.GraphLineWid);
    EXPECT_EQ(r.GraphLineCol, s.GraphLineCol);
    EXPECT_EQ(r.GraphMarkSize, 5.0f); // stored rounded, half away from zero
    EXPECT_EQ(r.KaikiLineWid, s.KaikiLineWid);
    EXPECT_EQ(r.KaikiLineCol, s.KaikiLineCol);
    EXPECT_EQ(r.KaisekiFuno, s.KaisekiFuno);
    EXPECT_EQ(r.IchiranText1, s.IchiranText1);
    EXPECT_EQ(r.IchiranText2, s.IchiranText2);
    EXPECT_EQ(r.KExponent, s.KExponent);
    EXPECT_EQ(r.DataSheet, s.DataSheet);
    EXPECT_EQ(r.printer.device, s.printer.device);
    EXPECT_EQ(r.printer.paperSize, s.printer.paperSize);
    EXPECT_EQ(r.printer.paperBin, s.printer.paperBin);
    EXPECT_EQ(r.printer.orientation, s.printer.orientation);
}

// Values are stored as whole numbers: a width or mark size whose whole
// number the next start would refuse goes in as the nearest it takes.
TEST(Settings, StoredWidthsAndMarkSizeReadBackUsable)
{
    // markStored and widthStored are the exact text expected after each key; loading must then
    // give that number back as a float.
    struct Case {
        float mark, width;
        const char *markStored, *widthStored;
    };
    const Case cases[] = {
        {0.3f, 0.6f, "1", "1"},    // would round to 0, read as the defaults
        {0.05f, 20.5f, "1", "20"}, // 20.5 would round to 21, over the limit
        {11.6f, 19.5f, "12", "20"},
        {4.5f, 2.0f, "5", "2"},    // within the limits: rounded as before
    };
    for (const Case &c : cases) {
        QTemporaryDir dir;
        AppSettings s;
        s.GraphMarkSize = c.mark;
        s.WakuWidth1 = c.width;
        ASSERT_TRUE(SaveSettings(s, dir.path()).ok);
        const QByteArray bytes = fileBytes(SettingsFilePath(dir.path()));
        // The leading and trailing CR LF tie the match to a whole line, so "20" cannot pass for
        // "205". Neither key is on the first line, which is TestMethod, so a CR LF always comes
        // before it.
        EXPECT_TRUE(bytes.contains(QByteArray("\r\nGraphMarkSize=") + c.markStored + "\r\n")) << c.mark;
        EXPECT_TRUE(bytes.contains(QByteArray("\r\nWakuWidth1=") + c.widthStored + "\r\n")) << c.width;
        const AppSettings back = LoadSettings(dir.path());
        EXPECT_EQ(back.GraphMarkSize, QByteArray(c.markStored).toFloat()) << c.mark;
        EXPECT_EQ(back.WakuWidth1, QByteArray(c.widthStored).toFloat()) << c.width;
    }
}

// Fixes the exact bytes of a save: fifteen keys in a set order, each line CP932-encoded and ending
// in CR LF, with no blank line after. With UseOwnPrinterDialog false, no printer key is written.
TEST(Settings, WritesKeysInOrderAsCp932Lines)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    AppSettings s;
    // 2.5 is written as 3 and 4.5 as 5, rounding half away from zero, while loading rounds
    // integers half to even.
    s.WakuWidth1 = 2.5f;
    s.GraphMarkSize = 4.5f;
    s.UseOwnPrinterDialog = false; // no printer keys then
    ASSERT_TRUE(SaveSettings(s, dir.path()).ok);
    const QString expected = QStringLiteral(
        "TestMethod=1\r\nMaxData=500\r\nWakuWidth1=3\r\nWakuWidth2=4\r\nGraphColor=9\r\n"
        "GraphLineWid=4\r\nGraphLineCol=12\r\nGraphMarkSize=5\r\nKaikiLineWid=2\r\n"
        "KaikiLineCol=0\r\nKaisekiFuno=解析不能\r\nIchiranText1=開始水位\r\n"
        "IchiranText2=終了水位\r\nk-Exponent=1\r\nDataSheet=2\r\n");
    EXPECT_EQ(fileBytes(SettingsFilePath(dir.path())), EncodeCp932(expected).bytes);

    // A value no file can hold is written as its default, never as "".
    s.WakuWidth2 = std::numeric_limits<float>::infinity();
    s.GraphMarkSize = std::numeric_limits<float>::quiet_NaN();
    ASSERT_TRUE(SaveSettings(s, dir.path()).ok);
    const QByteArray written = fileBytes(SettingsFilePath(dir.path()));
    EXPECT_TRUE(written.contains("\r\nWakuWidth2=4\r\n")) << written.toStdString();
    EXPECT_TRUE(written.contains("\r\nGraphMarkSize=4\r\n")) << written.toStdString();

    s.WakuWidth2 = 4;
    s.GraphMarkSize = 4.5f;
    // With the dialog on, four Apli keys follow DataSheet. Only the device was set, so the other
    // three show the AppSettings printer defaults: size 9, bin 15, orientation 1.
    s.UseOwnPrinterDialog = true;
    s.printer.device = QStringLiteral("P1");
    ASSERT_TRUE(SaveSettings(s, dir.path()).ok);
    EXPECT_TRUE(fileBytes(SettingsFilePath(dir.path()))
                    .endsWith("DataSheet=2\r\nApliPrinter=P1\r\nApliPSize=9\r\nApliPBin=15\r\nApliPOrient=1\r\n"));
}

struct ParseCase
{
    const char *name;
    QString content;
    std::function<void(const AppSettings &)> check;
};

TEST(Settings, ReadsLinesByTheFileRules)
{
    QString fiftyOthers;
    for (int i = 0; i < 50; ++i)
        fiftyOthers += QStringLiteral("Other=%1\r\n").arg(i);

    // Together these cases fix the rules. A value ends at a second = or the line end, and a blank
    // line ends reading. Keys are case-sensitive, and the last duplicate counts even when it is
    // unreadable. Text reads as 0 where 0 is allowed. A number beyond what its field holds, or
    // outside its limits, keeps the default.
    const ParseCase cases[] = {
        {"value ends at a second =", QStringLiteral("KaisekiFuno=A=B\r\n"),
         [](const AppSettings &s) { EXPECT_EQ(s.KaisekiFuno, QStringLiteral("A")); }},
        {"empty value", QStringLiteral("KaisekiFuno=\r\n"),
         [](const AppSettings &s) { EXPECT_TRUE(s.KaisekiFuno.isEmpty()); }},
        {"empty line ends reading", QStringLiteral("MaxData=100\r\n\r\nGraphColor=3\r\n"),
         [](const AppSettings &s) {
             EXPECT_EQ(s.MaxData, 100);
             // GraphColor=3 comes after the blank line, so the default 9 stays.
             EXPECT_EQ(s.GraphColor, 9);
         }},
        {"line without = ignored", QStringLiteral("garbage\r\nMaxData=7\r\n"),
         [](const AppSettings &s) { EXPECT_EQ(s.MaxData, 7); }},
        {"keys are case-sensitive", QStringLiteral("maxdata=7\r\nK-exponent=0\r\n"),
         [](const AppSettings &s) {
             EXPECT_EQ(s.MaxData, 500);
             EXPECT_EQ(s.KExponent, 1);
         }},
        {"last duplicate wins", QStringLiteral("MaxData=7\r\nMaxData=8\r\n"),
         [](const AppSettings &s) { EXPECT_EQ(s.MaxData, 8); }},
        {"integers round half to even", QStringLiteral("MaxData=2.5\r\nGraphColor=3.5\r\nKaikiLineWid= 6px\r\n"),
         [](const AppSettings &s) {
             // 2.5 goes to 2 and 3.5 to 4, each to its even neighbour. " 6px" reads as 6, so a
             // leading blank and trailing text are dropped.
             EXPECT_EQ(s.MaxData, 2);
             EXPECT_EQ(s.GraphColor, 4);
             EXPECT_EQ(s.KaikiLineWid, 6);
         }},
        {"non-numeric value gives 0", QStringLiteral("GraphLineCol=red\r\n"),
         [](const AppSettings &s) { EXPECT_EQ(s.GraphLineCol, 0); }},
        {"widths and a mark size the page cannot show keep the default",
         QStringLiteral("WakuWidth1=0\r\nWakuWidth2=32767\r\nGraphLineWid=21\r\nKaikiLineWid=-3\r\n"
                        "GraphMarkSize=99999\r\n"),
         [](const AppSettings &s) {
             // 0 and -3 fall below the smallest width, 1. 32767 and 21 lie above the largest, 20,
             // and 99999 above the mark limit of 12. Each field reverts to its default and is not
             // pinned to the limit.
             EXPECT_EQ(s.WakuWidth1, 2.0f);
             EXPECT_EQ(s.WakuWidth2, 4.0f);
             EXPECT_EQ(s.GraphLineWid, 4);
             EXPECT_EQ(s.KaikiLineWid, 2);
             EXPECT_EQ(s.GraphMarkSize, 4.0f);
         }},
        {"a non-numeric width reads 0, which is no width: the default",
         QStringLiteral("WakuWidth2=thick\r\nGraphMarkSize=0\r\n"),
         [](const AppSettings &s) {
             // Unlike GraphLineCol, these fields refuse the 0 that text reads as, because 0 lies
             // outside their limits.
             EXPECT_EQ(s.WakuWidth2, 4.0f);
             EXPECT_EQ(s.GraphMarkSize, 4.0f);
         }},
        {"the limits themselves are kept",
         QStringLiteral("WakuWidth1=1\r\nWakuWidth2=20\r\nGraphLineWid=20\r\nKaikiLineWid=1\r\nGraphMarkSize=12\r\n"),
         [](const AppSettings &s) {
             EXPECT_EQ(s.WakuWidth1, 1.0f);
             EXPECT_EQ(s.WakuWidth2, 20.0f);
             EXPECT_EQ(s.GraphLineWid, 20);
             EXPECT_EQ(s.KaikiLineWid, 1);
             EXPECT_EQ(s.GraphMarkSize, 12.0f);
         }},
        {"numbers a field cannot hold keep the default",
         QStringLiteral("WakuWidth2=1e39\r\nGraphMarkSize=1e39\r\nWakuWidth1=-1e39\r\nMaxData=40000\r\n"
                        "GraphColor=1e400\r\nApliPSize=-99999\r\n"),
         [](const AppSettings &s) {
             // 1e39 is beyond any float and 1e400 beyond any double; each field refuses its value.
             // The paper size falls back to the system printer's 8, not to an AppSettings default.
             EXPECT_EQ(s.WakuWidth2, 4.0f);
             EXPECT_EQ(s.GraphMarkSize, 4.0f);
             EXPECT_EQ(s.WakuWidth1, 2.0f);
             EXPECT_EQ(s.MaxData, 500);
             EXPECT_EQ(s.GraphColor, 9);
             EXPECT_EQ(s.printer.paperSize, systemPrinter().paperSize);
         }},
        {"an unreadable last duplicate falls back to the default", QStringLiteral("MaxData=7\r\nMaxData=1e39\r\n"),
         [](const AppSettings &s) { EXPECT_EQ(s.MaxData, 500); }},
        {"floats keep decimals", QStringLiteral("GraphMarkSize=4.5\r\n"),
         [](const AppSettings &s) { EXPECT_EQ(s.GraphMarkSize, 4.5f); }},
        {"51st line is read", fiftyOthers + QStringLiteral("MaxData=7\r\n"),
         [](const AppSettings &s) { EXPECT_EQ(s.MaxData, 7); }},
        {"52nd line is not", fiftyOthers + QStringLiteral("Other=x\r\nMaxData=7\r\n"),
         [](const AppSettings &s) { EXPECT_EQ(s.MaxData, 500); }},
        {"LF line ends", QStringLiteral("MaxData=9\nDataSheet=0\n"),
         [](const AppSettings &s) {
             EXPECT_EQ(s.MaxData, 9);
             EXPECT_EQ(s.DataSheet, 0);
         }},
        {"printer keys are read", QStringLiteral("ApliPrinter=PR=2\r\nApliPSize=11\r\n"),
         [](const AppSettings &s) {
             // "PR=2" reads as PR, the second = ending the value as for any key.
             EXPECT_EQ(s.printer.device, QStringLiteral("PR"));
             EXPECT_EQ(s.printer.paperSize, 11);
             EXPECT_EQ(s.printer.paperBin, 7); // from the system printer
         }},
    };
    // Each case gets a fresh folder, and SCOPED_TRACE names the case in any failure raised inside
    // its lambda.
    for (const ParseCase &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        writeText(SettingsFilePath(dir.path()), c.content);
        c.check(LoadSettings(dir.path(), systemPrinter()));
    }
}

// restoreFactorySet resets the values shown against the defaults but keeps TestMethod, KExponent,
// DataSheet and the printer device.
TEST(Settings, FactorySetLeavesMethodStyleAndPrinter)
{
    AppSettings s;
    s.TestMethod = 0;
    s.MaxData = 50;
    s.WakuWidth1 = 9;
    s.GraphMarkSize = 7;
    s.KaikiLineCol = 3;
    s.KaisekiFuno = QStringLiteral("x");
    s.IchiranText2 = QStringLiteral("y");
    s.KExponent = 0;
    s.DataSheet = 0;
    s.printer.device = QStringLiteral("P");
    s.restoreFactorySet();
    const AppSettings d;
    EXPECT_EQ(s.MaxData, d.MaxData);
    EXPECT_EQ(s.WakuWidth1, d.WakuWidth1);
    EXPECT_EQ(s.GraphMarkSize, d.GraphMarkSize);
    EXPECT_EQ(s.KaikiLineCol, d.KaikiLineCol);
    EXPECT_EQ(s.KaisekiFuno, d.KaisekiFuno);
    EXPECT_EQ(s.IchiranText2, d.IchiranText2);
    EXPECT_EQ(s.TestMethod, 0);
    EXPECT_EQ(s.KExponent, 0);
    EXPECT_EQ(s.DataSheet, 0);
    EXPECT_EQ(s.printer.device, QStringLiteral("P"));
}

TEST(Settings, SaveIntoMissingFolderFails)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Nothing creates the folder named here, so the save must fail and give a non-empty reason.
    const SettingsResult r = SaveSettings(AppSettings(), dir.filePath(QStringLiteral("gone")));
    EXPECT_FALSE(r.ok);
    EXPECT_FALSE(r.error.isEmpty());
}

// ---------------------------------------------------------------- data folder

class DataFolder : public ::testing::Test
{
protected:
    // Records whether AQUIVO_DATA_DIR was set at all, not only its value, so TearDown can put back
    // the exact prior state. An unset variable and an empty one differ.
    void SetUp() override
    {
        m_hadEnv = qEnvironmentVariableIsSet("AQUIVO_DATA_DIR");
        m_env = qgetenv("AQUIVO_DATA_DIR");
        ASSERT_TRUE(m_dir.isValid());
    }
    void TearDown() override
    {
        if (m_hadEnv)
            qputenv("AQUIVO_DATA_DIR", m_env);
        else
            qunsetenv("AQUIVO_DATA_DIR");
    }
    QString sub(const char *name) const { return m_dir.filePath(QString::fromLatin1(name)); }

    QTemporaryDir m_dir;
    bool m_hadEnv = false;
    QByteArray m_env;
};

// A named option wins even while the environment names another folder, and the chosen folder comes
// back with a trailing slash.
TEST_F(DataFolder, OptionBeatsEnvironment)
{
    ASSERT_TRUE(QDir().mkpath(sub("opt")));
    qputenv("AQUIVO_DATA_DIR", sub("env").toLocal8Bit());
    const DataFolderResult chosen = ResolveDataFolder(sub("opt"), sub("program"));
    EXPECT_EQ(chosen.folder, sub("opt") + QLatin1Char('/'));
    EXPECT_TRUE(chosen.error.isEmpty());
    // The environment folder is made only now; a missing named folder is refused, so it must exist
    // before the resolve without an option.
    ASSERT_TRUE(QDir().mkpath(sub("env")));
    EXPECT_EQ(ResolveDataFolder(QString(), sub("program")).folder, sub("env") + QLatin1Char('/'));
}

// A named folder that is missing, is a file, or cannot be read is refused with its path and a
// reason, whether named as the option or through the environment.
TEST_F(DataFolder, ANamedFolderThatCannotServeIsRefusedAndNeverMade)
{
    QFile file(sub("plain"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    ASSERT_TRUE(QDir().mkpath(sub("locked")));
    // Write permission only, so reading the folder fails for any user but root.
    QFile::setPermissions(sub("locked"), QFileDevice::WriteOwner);
    struct Case
    {
        const char *name;
        bool viaEnvironment;
        QString reason;
    };
    const Case cases[] = {
        {"typo/deep/er", false, QStringLiteral("データフォルダーが見つかりません。")},
        {"typo/env", true, QStringLiteral("データフォルダーが見つかりません。")},
        {"plain", false, QStringLiteral("データフォルダーではなくファイルです。")},
        {"locked", false, QStringLiteral("データフォルダーを読む権限がありません。")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        if (c.name == QLatin1String("locked") && ::geteuid() == 0)
            continue; // root reads any folder
        // Cleared each round so one case's environment value never decides a later case.
        qunsetenv("AQUIVO_DATA_DIR");
        if (c.viaEnvironment)
            qputenv("AQUIVO_DATA_DIR", sub(c.name).toLocal8Bit());
        const DataFolderResult r = ResolveDataFolder(c.viaEnvironment ? QString() : sub(c.name), sub("program"));
        EXPECT_EQ(r.error, QStringLiteral("%1: %2").arg(sub(c.name), c.reason));
    }
    // A refused resolve made neither the deep typo path nor its parent.
    EXPECT_FALSE(QFileInfo::exists(sub("typo")));
    // Gives read and execute back so QTemporaryDir can remove the folder.
    QFile::setPermissions(sub("locked"), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

TEST_F(DataFolder, ProgramFolderOnlyWhenItHoldsTheSettings)
{
    // A build folder without JFTSET.INI would lose the settings with every
    // clean build: the user's application data folder takes them then. A
    // portable copy, settings beside the program, keeps its own.
    qunsetenv("AQUIVO_DATA_DIR");
    // Pointing XDG_DATA_HOME into the temporary folder keeps the fallback data folder out of the
    // user's real one; the old value is restored at the end.
    const QByteArray hadXdg = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", sub("xdg").toLocal8Bit());
    struct Case
    {
        bool settingsBesideProgram;
        bool inProgramFolder;
    };
    // Two runs. Without JFTSET.INI, the folder must lie under XDG_DATA_HOME and exist. With an
    // empty JFTSET.INI beside the program, the program folder itself is chosen.
    for (const Case c : {Case{false, false}, Case{true, true}}) {
        ASSERT_TRUE(QDir().mkpath(sub("program")));
        // Removed first so a file from the previous run never decides this one.
        QFile::remove(sub("program/JFTSET.INI"));
        if (c.settingsBesideProgram) {
            QFile ini(sub("program/JFTSET.INI"));
            // Opening for writing creates the file; only its presence counts, not its contents.
            ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        }
        const QString folder = ResolveDataFolder(QString(), sub("program")).folder;
        if (c.inProgramFolder) {
            EXPECT_EQ(folder, sub("program") + QLatin1Char('/'));
        } else {
            EXPECT_TRUE(folder.startsWith(sub("xdg") + QLatin1Char('/'))) << qPrintable(folder);
            EXPECT_TRUE(QFileInfo(folder).isDir());
            // Asked not to create it (--help), the default folder is named only.
            ASSERT_TRUE(QDir(folder).removeRecursively());
            // Passing false asks only for the folder's name: the same path comes back, and nothing
            // is created.
            EXPECT_EQ(ResolveDataFolder(QString(), sub("program"), false).folder, folder);
            EXPECT_FALSE(QFileInfo::exists(folder));
        }
    }
    if (hadXdg.isNull())
        qunsetenv("XDG_DATA_HOME");
    else
        qputenv("XDG_DATA_HOME", hadXdg);
}

} // namespace
