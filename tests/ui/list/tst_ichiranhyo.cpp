/*
 * Tests the result-list window over a temporary folder and a list setup, strata table and settings
 * that the fixture owns and the window changes in place, so tests read those changes straight from
 * the fixture. The setup file at ListSetupFilePath is what closing, compiling and reopening write
 * and read, and several tests block it by making a folder of the same name. A FakePrompter, or the
 * ActingPrompter derived from it, supplies file paths and answers and records every message.
 * Compiled output is compared with fixture files under AQUIVO_TEST_DATA.
 */
#include "ui/list/ichiranhyo.h"

#include "fakeprompter.h"

#include "core/settings.h"
#include "output/list/listsetup.h"
#include "strata/stratatable.h"
#include "ui/list/resultlist.h"
#include "ui/main/wldata.h"
#include "ui/strata/frmclm.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>

#include <gtest/gtest.h>

#include <functional>

using namespace aquivo;
using aquivo::test::FakePrompter;

namespace {

// Fixture folder holding the K test files and K.CLM; it ends in a separator, which the preview
// test drops to check that compiling adds it back.
const QString kSite = QStringLiteral(AQUIVO_TEST_DATA "/list/site/");

QByteArray listFileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class IchiranHyoTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }

    std::unique_ptr<IchiranHyo> open()
    {
        auto w = std::make_unique<IchiranHyo>(setup, strata, settings, dir.path(), prompter);
        w->show();
        w->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(w.get()));
        return w;
    }

    static void press(Qt::Key key)
    {
        QWidget *focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        QTest::keyClick(focus, key);
        QApplication::processEvents();
    }

    // Mouse-reason focus and select-all make the keys replace the field's whole text, and the
    // window counts the typing as an edit.
    static void type(QLineEdit *field, const QString &text)
    {
        field->setFocus(Qt::MouseFocusReason);
        field->selectAll();
        QTest::keyClicks(field, text);
    }

    QString setupFile() const { return ListSetupFilePath(dir.path()); }

    QTemporaryDir dir;
    ListSetup setup;
    StrataTable strata;
    AppSettings settings;
    FakePrompter prompter;
};

} // namespace

TEST_F(IchiranHyoTest, OpensWithTheDefaultTitleAndSavesEditsOnClosing)
{
    auto w = open();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("試験結果一覧表"));
    EXPECT_EQ(w->titleField()->text(), QStringLiteral("表　　現場透水試験結果一覧"));
    EXPECT_EQ(w->statusLine()->text(), QStringLiteral(" 印刷待機中"));
    EXPECT_TRUE(w->notationOption(1)->isChecked()); // k-Exponent 1
    EXPECT_TRUE(w->printerButton()->isEnabled());
    // Opening alone is no edit.
    EXPECT_FALSE(w->listChanged());
    EXPECT_EQ(QApplication::focusWidget(), w->folderField(0));

    type(w->stemField(2), QStringLiteral("BH"));
    type(w->folderField(2), QStringLiteral("/data/site"));
    type(w->strataField(2), QStringLiteral("/data/BH.CLM"));
    QTest::mouseClick(w->notationOption(0), Qt::LeftButton);
    // The notation choice reaches the shared settings at once, not on closing.
    EXPECT_EQ(settings.KExponent, 0);
    EXPECT_TRUE(w->listChanged());
    // Closing saves: the shared setup and the file on disk both hold the edits afterwards.
    QTest::mouseClick(w->closeButton(), Qt::LeftButton);
    ASSERT_FALSE(w->isVisible());

    EXPECT_EQ(setup.groups[2].strataFile, QStringLiteral("/data/BH.CLM"));
    ListSetup saved;
    ASSERT_TRUE(LoadListSetup(saved, dir.path()).ok);
    EXPECT_EQ(saved.groups[2].folder, QStringLiteral("/data/site"));
    EXPECT_EQ(saved.groups[2].stem, QStringLiteral("BH"));
    EXPECT_EQ(saved.groups[2].strataFile, QStringLiteral("/data/BH.CLM"));

    // Reopened, the window shows the saved setup, unedited.
    auto again = open();
    EXPECT_EQ(again->stemField(2)->text(), QStringLiteral("BH"));
    EXPECT_FALSE(again->listChanged());
}

TEST_F(IchiranHyoTest, UnreadableOrUnwritableSetupFileIsReported)
{
    setup.groups[1].stem = QStringLiteral("held");
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("JFTLIST.DAT"))); // neither read nor written
    auto w = open();
    QApplication::processEvents();
    ASSERT_EQ(prompter.said.size(), 1);
    // The path in the message uses native separators.
    EXPECT_EQ(prompter.said[0].text, prompter.said[0].title + QLatin1Char('\n') + QDir::toNativeSeparators(setupFile()));
    EXPECT_EQ(w->stemField(1)->text(), QStringLiteral("held")); // what the run held

    type(w->stemField(0), QStringLiteral("BH"));
    w->close(); // the question is answered No: close without saving
    ASSERT_EQ(prompter.said.size(), 2);
    EXPECT_TRUE(prompter.said[1].question);
    EXPECT_TRUE(prompter.said[1].text.contains(QDir::toNativeSeparators(setupFile())));
    EXPECT_TRUE(prompter.said[1].text.contains(QStringLiteral("上書きしません（フォルダーのため")));
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(setup.groups[0].stem, QStringLiteral("BH")); // kept in memory for the run
}

// Asks as the user is asked, and does what the user does meanwhile.
class ActingPrompter : public FakePrompter
{
public:
    // Runs before the answer is taken, so a test can act while the question is open, such as
    // removing the folder that blocks the save.
    std::function<void()> whileAsked;
    Answer ask(QWidget *parent, const QString &title, const QString &text, Icon icon) override
    {
        if (whileAsked)
            whileAsked();
        return FakePrompter::ask(parent, title, text, icon);
    }
};

// A failed save keeps the window and the edit until the user chooses: try
// again (which succeeds once the obstacle is gone) or close without saving.
TEST_F(IchiranHyoTest, FailedSaveOnClosingOffersRetryOrCloseWithoutSaving)
{
    struct Case
    {
        const char *name;
        std::deque<Prompter::Answer> answers;
        int clearObstacleAtQuestion; // 1-based; 0 never
        int questions;
        bool saved;
    };
    // Yes with the obstacle removed during the first question saves on the retry; Yes then No with
    // the folder left makes the retry fail and a second question close without saving; No closes
    // at once.
    const Case cases[] = {
        {"retry after the obstacle went", {Prompter::Answer::Yes}, 1, 1, true},
        {"retry fails again, then close", {Prompter::Answer::Yes, Prompter::Answer::No}, 0, 2, false},
        {"close without saving", {Prompter::Answer::No}, 0, 1, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir data;
        const QString file = ListSetupFilePath(data.path());
        ListSetup held;
        ActingPrompter acting;
        acting.answers = c.answers;
        // A fresh folder, setup and prompter for each case, so no case sees another's file or
        // answers.
        IchiranHyo w(held, strata, settings, data.path(), acting);
        w.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
        // Typed before the blocking folder is made, so closing has a pending edit to save.
        type(w.stemField(0), QStringLiteral("BH"));
        // JFTLIST.DAT cannot be written while a folder takes its name.
        ASSERT_TRUE(QDir(data.path()).mkdir(QStringLiteral("JFTLIST.DAT")));
        int asked = 0;
        bool openWhileAsked = true;
        acting.whileAsked = [&] {
            ++asked;
            // Records whether the window was still shown at every question: it must not hide
            // before the user chooses.
            openWhileAsked = openWhileAsked && w.isVisible();
            if (asked == c.clearObstacleAtQuestion)
                QDir(data.path()).rmdir(QStringLiteral("JFTLIST.DAT"));
        };
        QTest::mouseClick(w.closeButton(), Qt::LeftButton);
        EXPECT_EQ(asked, c.questions);
        EXPECT_TRUE(openWhileAsked);
        EXPECT_FALSE(w.isVisible());
        ListSetup saved;
        if (c.saved) {
            ASSERT_TRUE(LoadListSetup(saved, data.path()).ok);
            EXPECT_EQ(saved.groups[0].stem, QStringLiteral("BH"));
            EXPECT_FALSE(w.listChanged());
        } else {
            // Without a save the blocking folder is still there and the window still counts the
            // edit as pending.
            EXPECT_TRUE(QFileInfo(file).isDir());
            EXPECT_TRUE(w.listChanged());
        }
        // Saved or not, the held setup keeps the edit for the run.
        EXPECT_EQ(held.groups[0].stem, QStringLiteral("BH"));
    }
}

// JFTLIST.DAT cannot keep a quote: a folder holding one is refused, the
// window stays and nothing is written until it is mended.
TEST_F(IchiranHyoTest, QuoteInAFolderIsRefusedWithAMessage)
{
    auto w = open();
    type(w->folderField(1), QStringLiteral("/data/\"site\""));
    type(w->stemField(1), QStringLiteral("BH"));
    QTest::mouseClick(w->closeButton(), Qt::LeftButton);
    // Closing with a quote in a folder is refused: the window stays, one message names the
    // character, the focus returns to that field and no file is written.
    EXPECT_TRUE(w->isVisible());
    ASSERT_EQ(prompter.said.size(), 1);
    EXPECT_TRUE(prompter.said[0].text.contains(QStringLiteral("「\"」は使えません")));
    EXPECT_EQ(QApplication::focusWidget(), w->folderField(1));
    EXPECT_FALSE(QFileInfo::exists(setupFile()));

    // Compiling is refused the same way.
    QTest::mouseClick(w->compileButton(1), Qt::LeftButton);
    EXPECT_EQ(prompter.said.size(), 2);
    // A refused compile opens no file dialog and takes no queued path.
    EXPECT_TRUE(prompter.savePaths.empty() && prompter.fileRequests.isEmpty());

    type(w->folderField(1), QStringLiteral("/data/site"));
    QTest::mouseClick(w->closeButton(), Qt::LeftButton);
    EXPECT_FALSE(w->isVisible());
    ListSetup saved;
    ASSERT_TRUE(LoadListSetup(saved, dir.path()).ok);
    EXPECT_EQ(saved.groups[1].folder, QStringLiteral("/data/site"));
}

TEST_F(IchiranHyoTest, EnterWalksThroughTheGroupsAndFocusPicksTheGroup)
{
    auto w = open();
    w->titleField()->setFocus(Qt::MouseFocusReason);
    QApplication::processEvents();
    // With the title focused no group is current, so neither browse button is enabled.
    EXPECT_FALSE(w->browseButton(0)->isEnabled());
    EXPECT_FALSE(w->browseButton(1)->isEnabled());

    press(Qt::Key_Return);
    // Each group takes three presses, folder to stem to strata, and Return and Enter both move on;
    // browse 0 is enabled in a folder field and browse 1 in a strata field.
    for (int g = 0; g < ListGroupCount; ++g) {
        SCOPED_TRACE(g);
        ASSERT_EQ(QApplication::focusWidget(), w->folderField(g));
        EXPECT_EQ(w->currentGroup(), g);
        EXPECT_TRUE(w->groupMark(g)->isChecked());
        EXPECT_TRUE(w->browseButton(0)->isEnabled());
        EXPECT_FALSE(w->browseButton(1)->isEnabled());
        press(Qt::Key_Enter);
        ASSERT_EQ(QApplication::focusWidget(), w->stemField(g));
        press(Qt::Key_Return);
        ASSERT_EQ(QApplication::focusWidget(), w->strataField(g));
        EXPECT_FALSE(w->browseButton(0)->isEnabled());
        EXPECT_TRUE(w->browseButton(1)->isEnabled());
        press(Qt::Key_Return);
    }
    // From the last group's strata file back to the first group.
    EXPECT_EQ(QApplication::focusWidget(), w->folderField(0));
    EXPECT_FALSE(w->listChanged()); // walking is no edit
}

TEST_F(IchiranHyoTest, ClearIsNotSavedWhenTheWindowClosesRightAfter)
{
    setup.ListTitle = QStringLiteral("現場A");
    setup.groups[0] = {QStringLiteral("/a/"), QStringLiteral("BH"), QStringLiteral("/a/BH.CLM")};
    setup.groups[4] = {QStringLiteral("/b/"), QStringLiteral("No"), QString()};
    ASSERT_TRUE(SaveListSetup(setup, dir.path()).ok);
    const QByteArray before = listFileBytes(setupFile());

    auto w = open();
    // Clear empties every group's three fields but keeps the title and puts the focus in group 0's
    // folder; by itself it marks no change, so closing right after writes nothing.
    QTest::mouseClick(w->clearButton(), Qt::LeftButton);
    for (int g = 0; g < ListGroupCount; ++g)
        EXPECT_TRUE(w->folderField(g)->text().isEmpty() && w->stemField(g)->text().isEmpty()
                    && w->strataField(g)->text().isEmpty());
    EXPECT_EQ(w->titleField()->text(), QStringLiteral("現場A"));
    EXPECT_EQ(QApplication::focusWidget(), w->folderField(0));
    EXPECT_FALSE(w->listChanged());
    w->close();
    EXPECT_EQ(listFileBytes(setupFile()), before);

    // Reopened: the setup from before the clearing.
    w = open();
    EXPECT_EQ(w->stemField(4)->text(), QStringLiteral("No"));
    // Cleared and then edited, the clearing is saved with the edit.
    QTest::mouseClick(w->clearButton(), Qt::LeftButton);
    type(w->stemField(1), QStringLiteral("K"));
    w->close();
    ListSetup saved;
    LoadListSetup(saved, dir.path());
    EXPECT_TRUE(saved.groups[0].stem.isEmpty());
    EXPECT_TRUE(saved.groups[4].stem.isEmpty());
    EXPECT_EQ(saved.groups[1].stem, QStringLiteral("K"));
}

TEST_F(IchiranHyoTest, BrowsingFillsTheCurrentGroup)
{
    auto w = open();
    // The focus in group 3 makes it the group the browse buttons fill.
    w->stemField(3)->setFocus(Qt::MouseFocusReason);
    QApplication::processEvents();
    prompter.openPaths.push_back(QStringLiteral("/work/site/T12.JFE"));
    // The chosen /work/site/T12.JFE is split into its folder with a closing separator and the stem
    // T, without the digits or the extension.
    QTest::mouseClick(w->browseButton(0), Qt::LeftButton);
    EXPECT_EQ(w->folderField(3)->text(), QStringLiteral("/work/site/"));
    EXPECT_EQ(w->stemField(3)->text(), QStringLiteral("T"));
    EXPECT_EQ(QApplication::focusWidget(), w->stemField(3));
    EXPECT_TRUE(w->listChanged());
    ASSERT_EQ(prompter.fileRequests.size(), 1);
    EXPECT_EQ(prompter.fileRequests[0].filters.first(), QStringLiteral("ＪＦＴ(非定常法)ファイル (*.JF*)"));

    w->strataField(3)->setFocus(Qt::MouseFocusReason);
    QApplication::processEvents();
    prompter.openPaths.push_back(QStringLiteral("/work/site/T.CLM"));
    QTest::mouseClick(w->browseButton(1), Qt::LeftButton);
    EXPECT_EQ(w->strataField(3)->text(), QStringLiteral("/work/site/T.CLM"));
    QTest::mouseClick(w->browseButton(1), Qt::LeftButton); // cancelled: unchanged
    EXPECT_EQ(w->strataField(3)->text(), QStringLiteral("/work/site/T.CLM"));
}

TEST_F(IchiranHyoTest, PreviewShowsTheCompiledRowsAndRemindsOfThePaper)
{
    // The printer orientation is set before opening; the paper reminder at the end is checked
    // against it.
    settings.printer.orientation = 2;
    auto w = open();
    type(w->folderField(0), kSite.chopped(1)); // the closing separator comes with the compilation
    type(w->stemField(0), QStringLiteral("K"));
    type(w->strataField(0), kSite + QStringLiteral("K.CLM"));
    type(w->stemField(1), QStringLiteral("Q")); // no files: no rows, no message
    QStringList shown;
    // The preview runner takes the place of showing the preview: it records the page label and the
    // rows on the page, so no preview window opens.
    w->setPreviewRunner([&](ResultList &list) {
        shown << list.pageLabel() << QString::number(list.pages().rowsOnPage);
    });
    QTest::mouseClick(w->compileButton(0), Qt::LeftButton);

    EXPECT_EQ(shown, QStringList({QStringLiteral("(1/1)"), QStringLiteral("2")}));
    // The folder field now has its closing separator back.
    EXPECT_EQ(w->folderField(0)->text(), kSite);
    const ResultTable &table = w->lastCompilation().table;
    ASSERT_EQ(table.rowCount(), 2);
    EXPECT_EQ(table.rows[0][ResultRow::KMantissa], QStringLiteral("1.62×10")); // the preview always raises
    EXPECT_EQ(table.rows[0][ResultRow::Strata], QStringLiteral("砂質土～軟岩"));
    // Compiling loaded the group's strata file into the shared table.
    EXPECT_EQ(strata.currentFile, kSite + QStringLiteral("K.CLM"));
    EXPECT_EQ(w->statusLine()->text(), QStringLiteral(" 印刷待機中"));
    ASSERT_EQ(prompter.said.size(), 1);
    EXPECT_EQ(prompter.said[0].title, QStringLiteral("一覧表印刷メッセージ"));
    EXPECT_EQ(prompter.said[0].text, QStringLiteral("用紙設定をしてください(Ａ４縦)。"));
    // The compilation saved the setup first.
    ListSetup saved;
    LoadListSetup(saved, dir.path());
    EXPECT_EQ(saved.groups[0].stem, QStringLiteral("K"));
}

TEST_F(IchiranHyoTest, TextFileAsksBeforeOverwritingAndReportsUnreadableFiles)
{
    QTemporaryDir site;
    // Part of the fixture is copied and a cut-off K05.JFE added, so one file in the group cannot
    // be read.
    for (const char *name : {"K00.JFE", "K01.JFE", "K.CLM"})
        ASSERT_TRUE(QFile::copy(kSite + QLatin1String(name), site.filePath(QLatin1String(name))));
    QFile broken(site.filePath(QStringLiteral("K05.JFE")));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("\"JFT003\",\"cut");
    broken.close();

    setup.groups[0] = {site.path() + QLatin1Char('/'), QStringLiteral("K"), site.filePath(QStringLiteral("K.CLM"))};
    auto w = open();
    const QString out = dir.filePath(QStringLiteral("list.txt"));
    prompter.savePaths.push_back(out);
    // The unreadable file is reported by its path, and the save dialog is asked with no suggested
    // name and without its own overwrite check.
    QTest::mouseClick(w->compileButton(1), Qt::LeftButton);
    ASSERT_EQ(prompter.said.size(), 1);
    EXPECT_TRUE(prompter.said[0].text.contains(site.filePath(QStringLiteral("K05.JFE"))));
    ASSERT_EQ(prompter.fileRequests.size(), 1);
    EXPECT_FALSE(prompter.fileRequests[0].confirmOverwrite);
    EXPECT_TRUE(prompter.fileRequests[0].fileName.isEmpty());
    // The same two rows as the command line's fixture, k with "E".
    EXPECT_EQ(listFileBytes(out), listFileBytes(QStringLiteral(AQUIVO_TEST_DATA "/list/expected_e.txt")));

    // An existing file: No keeps it, Yes overwrites it.
    QTest::mouseClick(w->notationOption(0), Qt::LeftButton);
    prompter.savePaths.push_back(out);
    prompter.answers.push_back(Prompter::Answer::No);
    QTest::mouseClick(w->compileButton(1), Qt::LeftButton);
    ASSERT_TRUE(prompter.said.last().question);
    EXPECT_EQ(prompter.said.last().title, QStringLiteral("同名のファイルがあります"));
    EXPECT_EQ(prompter.said.last().text, out + QStringLiteral("  上書きしますか"));
    EXPECT_EQ(listFileBytes(out), listFileBytes(QStringLiteral(AQUIVO_TEST_DATA "/list/expected_e.txt")));
    prompter.savePaths.push_back(out);
    prompter.answers.push_back(Prompter::Answer::Yes);
    QTest::mouseClick(w->compileButton(1), Qt::LeftButton);
    EXPECT_EQ(listFileBytes(out), listFileBytes(QStringLiteral(AQUIVO_TEST_DATA "/list/expected_times.txt")));

    // Cancelled: nothing written, nothing said beyond the compilation.
    const auto said = prompter.said.size();
    QTest::mouseClick(w->compileButton(1), Qt::LeftButton);
    EXPECT_EQ(prompter.said.size(), said + 1); // the unreadable file again
}

TEST_F(IchiranHyoTest, StrataButtonEditsTheRunsStrataTable)
{
    strata.currentFile = dir.filePath(QStringLiteral("BH.CLM"));
    auto w = open();
    QString shownFile;
    // The strata editor opens modally; a zero timer reads its file field, types the first depth
    // and rejects it from inside its event loop.
    QTimer::singleShot(0, [&] {
        auto *editor = qobject_cast<FrmClm *>(QApplication::activeModalWidget());
        if (!editor)
            return;
        shownFile = editor->fileField()->text();
        editor->depthField(0)->setText(QStringLiteral("4.5"));
        editor->reject();
    });
    QTest::mouseClick(w->strataButton(), Qt::LeftButton);
    EXPECT_EQ(shownFile, strata.currentFile);
    // The depth typed in the rejected editor is still found in the run's strata table.
    EXPECT_FLOAT_EQ(strata.entries[0].depth, 4.5f);
}

TEST(ResultListCommand, OpensFromTheMainWindowAndLeavesItsTestAlone)
{
    QTemporaryDir dir;
    FakePrompter prompter;
    WLdata main(dir.path(), &prompter);
    EXPECT_TRUE(main.mnuDTable->isEnabled());
    EXPECT_TRUE(main.findChild<QToolBar *>()->actions().contains(main.mnuDTable));

    // The main window's record is made to look edited, so the test can show that opening the list
    // leaves it untouched and asks no save question.
    main.record().SiteNo = QStringLiteral("編集中");
    main.record().ChangeFlag = 1;
    main.record().ReadingCount = 2;
    main.record().Level[2][0] = 1.5f;
    const QString out = dir.filePath(QStringLiteral("out.txt"));
    prompter.savePaths.push_back(out);
    bool opened = false;
    QTimer::singleShot(0, [&] {
        auto *window = qobject_cast<IchiranHyo *>(QApplication::activeModalWidget());
        if (!window)
            return;
        opened = true;
        window->folderField(0)->setText(kSite);
        window->stemField(0)->setText(QStringLiteral("K"));
        // CmdCnPr_Click is called directly with text-file output, writing to the save path queued
        // above.
        window->CmdCnPr_Click(ListOutput::TextFile);
        window->reject();
    });
    main.mnuDTable->trigger();

    EXPECT_TRUE(opened);
    EXPECT_TRUE(QFile::exists(out));
    EXPECT_EQ(main.record().SiteNo, QStringLiteral("編集中"));
    EXPECT_EQ(main.record().ChangeFlag, 1);
    EXPECT_EQ(main.record().ReadingCount, 2);
    EXPECT_FLOAT_EQ(main.record().Level[2][0], 1.5f);
    // No question was asked at all, so the edited record brought up no save prompt.
    for (const FakePrompter::Said &s : prompter.said)
        EXPECT_FALSE(s.question) << qPrintable(s.text);
    // The setup the list window changed is the main window's own.
    EXPECT_EQ(main.listSetup().groups[0].stem, QStringLiteral("K"));
}
