/*
 * Covers the usage-text loader, the help viewer that shows its text, and the about box.
 * LoadUsageText takes a list of folders, reads the readme from the first one that has it, and
 * returns it with CR LF line ends, an empty string for an empty file, or a two-line message when
 * no folder has it. UsageTextFolders builds that list from the data folder and the program folder.
 * The viewer and the about box are checked on their own and through the main window's help menu,
 * where the modal about box is answered from a zero-delay timer.
 */
#include "ui/dialogs/frmabout.h"
#include "ui/dialogs/frmhelp.h"

#include "fakeprompter.h"

#include "ui/main/wldata.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

using namespace aquivo;

namespace {

// WriteOnly truncates, so each call replaces the file's content; the loop below relies on this to
// turn the file empty. The ASSERT only returns from this helper.
void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// First line of the text returned when no folder has the readme.
const QString kMissing = QStringLiteral("JFTreadme.txtファイルがありません。");

} // namespace

TEST(UsageText, ShowsTheFileEmptyOrMissing)
{
    QTemporaryDir dir;
    const QString folder = dir.path();
    // "使用方法" in code page 932, then a line without a break.
    const QByteArray sjis = QByteArray::fromHex("8e67977095fb9640") + "\r\n\r\nkeys: Enter";
    struct Case
    {
        const char *name;
        bool exists;
        QByteArray bytes;
        QString shown;
    };
    // Text with no final line break gains a CR LF, and a bare LF becomes CR LF. An empty file
    // gives an empty string rather than the missing-file message.
    const Case cases[] = {
        {"file", true, sjis, QStringLiteral("使用方法\r\n\r\nkeys: Enter\r\n")},
        {"bare LF lines", true, "a\nb\n", QStringLiteral("a\r\nb\r\n")},
        {"empty", true, QByteArray(), QString()},
    };
    for (const Case &c : cases) {
        writeBytes(QDir(folder).filePath(QStringLiteral("JFTreadme.txt")), c.bytes);
        EXPECT_EQ(LoadUsageText({folder}), c.shown) << c.name;
    }
    QFile::remove(QDir(folder).filePath(QStringLiteral("JFTreadme.txt")));
    const QString missing = LoadUsageText({folder});
    // The missing-file text is exactly two lines joined by CR LF.
    const QStringList lines = missing.split(QStringLiteral("\r\n"));
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0], kMissing);
    EXPECT_TRUE(lines[1].contains(QStringLiteral("JFTreadme.txtファイルをコピーしてください。")));
}

TEST(UsageText, TheDataFolderWinsThenTheInstalledCopy)
{
    QTemporaryDir root;
    const QString data = root.filePath(QStringLiteral("data"));
    const QString bin = root.filePath(QStringLiteral("prefix/bin"));
    const QString share = root.filePath(QStringLiteral("prefix/share/aquivo"));
    for (const QString &f : {data, bin, share})
        ASSERT_TRUE(QDir().mkpath(f));
    // The share folder is never passed in, yet its copy is found, so the list includes
    // prefix/share/aquivo derived from the bin folder. Files are written lowest priority first, so
    // each new one must take over from the last.
    const QStringList folders = UsageTextFolders(data, bin);

    writeBytes(QDir(share).filePath(QStringLiteral("JFTreadme.txt")), "installed\r\n");
    EXPECT_EQ(LoadUsageText(folders), QStringLiteral("installed\r\n"));
    writeBytes(QDir(bin).filePath(QStringLiteral("JFTreadme.txt")), "beside the program\r\n");
    EXPECT_EQ(LoadUsageText(folders), QStringLiteral("beside the program\r\n"));
    writeBytes(QDir(data).filePath(QStringLiteral("JFTreadme.txt")), "my own\r\n");
    EXPECT_EQ(LoadUsageText(folders), QStringLiteral("my own\r\n"));
}

TEST(UsageText, TheShippedTextIsCp932WithCrLf)
{
    QFile f(QStringLiteral(AQUIVO_SOURCE_DIR "/data/JFTreadme.txt"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    ASSERT_GT(bytes.size(), 2000);
    // Counting CR LF pairs against every LF proves no line ends in a bare LF.
    EXPECT_EQ(bytes.count("\r\n"), bytes.count('\n')) << "every line ends CR LF";
    const QString text = LoadUsageText({QStringLiteral(AQUIVO_SOURCE_DIR "/data")});
    // A replacement character would mean some bytes failed to decode.
    EXPECT_FALSE(text.contains(QChar::ReplacementCharacter));
    for (const char16_t *topic : {u"試験の入力と解析", u"キー操作", u"JGS2003", u"一覧表", u"地層区分", u"XML",
                                  u"JFTSET.INI", u"aquivo analyse", u"aquivo sheet"})
        EXPECT_TRUE(text.contains(QString::fromUtf16(topic))) << QString::fromUtf16(topic).toStdString();
}

TEST(FrmHelp, TheKeyListStartsEveryExplanationAtOnePlace)
{
    // Measured in the viewer's own font, where the arrows are full width.
    auto *w = new FrmHelp({QStringLiteral(AQUIVO_SOURCE_DIR "/data")});
    std::unique_ptr<FrmHelp> owner(w);
    const QFontMetrics metrics = w->TxbHelpStr->fontMetrics();
    const QStringList lines = w->TxbHelpStr->toPlainText().split(QLatin1Char('\n'));
    const qsizetype head = lines.indexOf(QStringLiteral("■３．キー操作"));
    ASSERT_GE(head, 0);
    // "　KEY　　…explanation", or "　　…explanation" continuing the line above.
    const QRegularExpression keyLine(QStringLiteral("^(\u3000[^\u3000 ]+[\u3000 ]+|[\u3000 ]+)\\S"));
    QList<int> starts;
    // Starts two lines below the heading and stops at the first empty line, which ends the key
    // list.
    for (qsizetype i = head + 2; i < lines.size() && !lines[i].isEmpty(); ++i) {
        const QRegularExpressionMatch m = keyLine.match(lines[i]);
        ASSERT_TRUE(m.hasMatch()) << lines[i].toStdString();
        // Measures the captured prefix, meaning the key and its spacing or the indent alone, so
        // equal widths mean every explanation starts at the same x position.
        starts << metrics.horizontalAdvance(m.captured(1));
    }
    ASSERT_GE(starts.size(), 7);
    for (qsizetype i = 0; i < starts.size(); ++i)
        EXPECT_EQ(starts[i], starts[0]) << lines[head + 2 + i].toStdString();
}

// The viewer shows the file with CR LF turned into plain-text line breaks. Its minimum and maximum
// sizes are equal and it has no minimize or maximize button, so it cannot be resized. It is not
// modal. Its close button deletes it later, so the QPointer is only null after the posted deferred
// deletes run. The file itself must be unchanged.
TEST(FrmHelp, AFixedWindowWithTheTextAndAClose)
{
    QTemporaryDir dir;
    writeBytes(dir.filePath(QStringLiteral("JFTreadme.txt")), QByteArray::fromHex("8e67977095fb9640") + "\r\nline 2");
    auto *w = new FrmHelp({dir.path()});
    QPointer<FrmHelp> alive(w);
    w->show();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Aquivoの使用方法"));
    EXPECT_EQ(w->TxbHelpStr->toPlainText(), QStringLiteral("使用方法\nline 2"));
    EXPECT_EQ(w->minimumSize(), w->maximumSize());
    EXPECT_FALSE(w->windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(w->windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_FALSE(w->isModal());
    EXPECT_EQ(w->Command1->text(), QStringLiteral("閉じる(&Q)"));
    QTest::mouseClick(w->Command1, Qt::LeftButton);
    QApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(alive.isNull());
    QFile check(dir.filePath(QStringLiteral("JFTreadme.txt")));
    ASSERT_TRUE(check.open(QIODevice::ReadOnly));
    EXPECT_TRUE(check.readAll().endsWith("line 2")) << "the file is never written";
}

TEST(FrmAbout, NamesTheVersionQtAndTheSheetFonts)
{
    const QString text = AboutText();
    EXPECT_TRUE(text.contains(QStringLiteral("Aquivo")));
    EXPECT_TRUE(text.contains(QStringLiteral(AQUIVO_VERSION)));
    // qVersion gives the Qt version at run time, not the one built against.
    EXPECT_TRUE(text.contains(QString::fromLatin1(qVersion())));
    for (const char16_t *name : {u"ＭＳ 明朝", u"ＭＳ ゴシック", u"ＭＳ Ｐゴシック"})
        EXPECT_TRUE(text.contains(QString::fromUtf16(name))) << QString::fromUtf16(name).toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("IPA"))) << "the fonts installed with the program";
}

TEST(FrmAbout, TheHelpMenuOpensTheUsageTextAndTheVersionBox)
{
    QTemporaryDir dir;
    aquivo::test::FakePrompter prompter;
    writeBytes(dir.filePath(QStringLiteral("JFTreadme.txt")), "own copy\r\n");
    auto w = std::make_unique<WLdata>(dir.path() + QLatin1Char('/'), &prompter);
    ASSERT_TRUE(w->mnuReadme->isEnabled());
    w->mnuReadme->trigger();
    // Triggering the menu twice must still leave a single viewer among the window's children.
    w->mnuReadme->trigger(); // the open one comes to the front
    const QList<FrmHelp *> viewers = w->findChildren<FrmHelp *>();
    ASSERT_EQ(viewers.size(), 1);
    EXPECT_EQ(viewers[0]->text(), QStringLiteral("own copy\r\n"));

    // The about box is modal and blocks inside trigger, so this timer is queued first; accept ends
    // the dialog's loop and lets trigger return.
    QTimer::singleShot(0, [] {
        auto *box = qobject_cast<FrmAbout *>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->windowTitle(), QStringLiteral("バージョン情報"));
        box->accept();
    });
    w->mnuAbout->trigger();
}
