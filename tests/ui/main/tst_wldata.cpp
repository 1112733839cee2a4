/*
 * Drives the main data-entry window through keys, clicks and its public commands, using the
 * WLdataTest fixture to open a new or a worked test. A FakePrompter queues answers and file paths
 * and records every message. The tests cover start-up from stored settings and item lists, focus
 * walks across fields, entry and scrolling in the reading table, and the unsaved-change guard on
 * New, Open and Exit. They also cover saving and reading files, reformatting and refusal of typed
 * values, and how the fit of k responds to each way it can stop. Most checks read back the record,
 * the graph model and box texts.
 */
#include "wldatafixture.h"

#include "fulldisk.h"

#include "core/itemlist.h"
#include "core/desktopsettings.h"
#include "core/settings.h"
#include "core/testfile.h"
#include "ui/main/graphbox.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

using namespace aquivo;
using aquivo::test::FakePrompter;
using aquivo::test::testData;
using aquivo::test::WLdataTest;
using F = EntryField;

namespace {

// Walks a key from a field and names the fields it passes, up to the first
// time box.
std::vector<QWidget *> walkFrom(WLdata &w, QWidget *start, Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    start->setFocus(Qt::MouseFocusReason);
    QApplication::processEvents();
    // The start field is the first entry, so each expected list begins with it.
    std::vector<QWidget *> seen{QApplication::focusWidget()};
    // The walk is capped at 40 keys, so a walk that never reaches time box 0 still ends and fails
    // the comparison instead of looping.
    for (int i = 0; i < 40 && QApplication::focusWidget() != w.timeBox(0); ++i) {
        QTest::keyClick(QApplication::focusWidget(), key, modifiers);
        QApplication::processEvents();
        seen.push_back(QApplication::focusWidget());
    }
    return seen;
}

std::vector<QWidget *> widgets(const WLdata &w, std::initializer_list<F> fields)
{
    std::vector<QWidget *> out;
    for (F f : fields) {
        QWidget *widget = w.fieldWidget(f);
        // A combo box has the focus through its edit line.
        if (auto *combo = qobject_cast<QComboBox *>(widget); combo && combo->focusProxy())
            widget = combo->focusProxy();
        out.push_back(widget);
    }
    return out;
}

QWidget *focusOf(QWidget *w)
{
    // Compares against the proxy where there is one, the widget the application reports as
    // focused.
    return w->focusProxy() ? w->focusProxy() : w;
}

} // namespace

TEST_F(WLdataTest, StartsAsANewTestOfTheStoredMethod)
{
    auto w = open();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("透水試験（非定常法） - 新規データ"));
    EXPECT_EQ(w->methodLabel()->text(), QStringLiteral("透水試験（非定常法）"));
    EXPECT_TRUE(w->mnuValiable->isChecked());
    EXPECT_FALSE(w->mnuJFT->isChecked());
    EXPECT_EQ(w->record().ChangeFlag, 0);
    // A new test shows the scale labels 1, 100 and 100; the worked example shows other values.
    EXPECT_EQ(w->scaleLabel(0)->text(), QStringLiteral("1"));
    EXPECT_EQ(w->scaleLabel(1)->text(), QStringLiteral("100"));
    EXPECT_EQ(w->scaleLabel(2)->text(), QStringLiteral("100"));
    // A new test starts with 4 regression points; Kten0 is empty and read-only while automatic
    // calculation is on.
    EXPECT_EQ(static_cast<QLineEdit *>(w->fieldWidget(F::Kaiki))->text(), QStringLiteral("4"));
    EXPECT_TRUE(static_cast<QLineEdit *>(w->fieldWidget(F::Kten0))->text().isEmpty());
    EXPECT_TRUE(static_cast<QLineEdit *>(w->fieldWidget(F::Kten0))->isReadOnly());
    EXPECT_TRUE(w->aquiferOption(1)->isChecked());
    EXPECT_TRUE(w->packerOption(0)->isChecked());
    EXPECT_TRUE(w->styleOption(2)->isChecked());
    // No reading is focused, so insert is disabled, and one screen of rows needs no scroll bar;
    // row 14 is labelled 15 because labels count from 1.
    EXPECT_FALSE(w->insertButton()->isEnabled());
    EXPECT_FALSE(w->scrollBar()->isEnabled());
    EXPECT_EQ(w->rowNumberBox(14)->text(), QStringLiteral("15"));
    EXPECT_TRUE(w->timeBox(0)->text().isEmpty());
    EXPECT_TRUE(w->levelBox(0)->text().isEmpty());
    EXPECT_TRUE(w->graphBox()->graph().readings.empty());
    EXPECT_EQ(w->mnuSave->toolTip(), QStringLiteral("[ファイル]-[上書保存]"));
}

TEST_F(WLdataTest, MenusAndToolbarInTheirOrder)
{
    auto w = open();
    // Separators become | and hidden actions are skipped, so the expected lists match what the
    // user sees.
    const auto texts = [](const QList<QAction *> &actions) {
        QStringList out;
        for (const QAction *a : actions) {
            if (a->isVisible())
                out << (a->isSeparator() ? QStringLiteral("|") : a->text());
        }
        return out;
    };
    QStringList titles;
    for (QAction *menu : w->menuBar()->actions())
        titles << menu->text();
    EXPECT_EQ(titles, (QStringList{QStringLiteral("ファイル(&F)"), QStringLiteral("編集(&Q)"), QStringLiteral("試験法(&M)"),
                                   QStringLiteral("印刷(&P)"), QStringLiteral("解析(&O)"), QStringLiteral("ヘルプ(&H)")}));
    const QList<QAction *> menus = w->menuBar()->actions();
    EXPECT_EQ(texts(menus[0]->menu()->actions()),
              (QStringList{QStringLiteral("新規作成(&N)"), QStringLiteral("|"), QStringLiteral("開く(&O)"),
                           QStringLiteral("測定データの取り込み(&I)..."), QStringLiteral("|"),
                           QStringLiteral("名前を付けて保存(&A)"), QStringLiteral("上書保存(&S)"), QStringLiteral("|"),
                           QStringLiteral("電子納品データの一括作成(&E)..."), QStringLiteral("|"), QStringLiteral("終了(&Q)")}));
    EXPECT_EQ(texts(menus[1]->menu()->actions()), (QStringList{QStringLiteral("元に戻す(&U)"), QStringLiteral("やり直し(&R)")}));
    // menus[3] is the print menu; menus[2], the method menu, is not checked here.
    EXPECT_EQ(texts(menus[3]->menu()->actions()),
              (QStringList{QStringLiteral("データシート(&D)"), QStringLiteral("一覧表(&T)"), QStringLiteral("|"),
                           QStringLiteral("プリンタ設定(&F)"), QStringLiteral("|"), QStringLiteral("データ交換（XML）ファイル(&X)"),
                           QStringLiteral("|"), QStringLiteral("オプション(&O)")}));
    auto *bar = w->findChild<QToolBar *>(QStringLiteral("Toolbar1"));
    ASSERT_NE(bar, nullptr);
    QStringList tips;
    for (const QAction *a : bar->actions()) {
        if (!a->isSeparator())
            tips << a->toolTip();
    }
    EXPECT_EQ(tips, (QStringList{QStringLiteral("[ファイル]-[新規作成]"), QStringLiteral("[ファイル]-[開く]"),
                                 QStringLiteral("[ファイル]-[保存]"), QStringLiteral("[ファイル]-[上書保存]"),
                                 QStringLiteral("[試験法]-[切り替え]"), QStringLiteral("[印刷]-[データシート]"),
                                 QStringLiteral("[印刷]-[一覧表]"), QStringLiteral("[印刷]-[プリンタ設定]")}));
}

TEST_F(WLdataTest, StartUpReadsTheSettingsAndTheItemLists)
{
    // Settings and item lists are saved in the fixture's folder before the window opens, so the
    // window must read them while it is built.
    AppSettings stored;
    stored.TestMethod = MethodJft;
    stored.DataSheet = StyleBasic;
    ASSERT_TRUE(SaveSettings(stored, folder()).ok);
    ItemList items;
    items.slots[0][0] = QStringLiteral("ダム調査");
    items.slots[0][1] = QStringLiteral("トンネル調査");
    items.slots[2][0] = QStringLiteral("山田");
    ASSERT_TRUE(SaveItemList(items, folder()).ok);

    auto w = open();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("湧水圧試験（ＪＦＴ） - 新規データ"));
    EXPECT_TRUE(w->styleOption(0)->isChecked());
    EXPECT_EQ(w->headerCombo(0)->count(), 2);
    EXPECT_EQ(w->headerCombo(0)->itemText(1), QStringLiteral("トンネル調査"));
    // The combo box offers the stored names but starts empty.
    EXPECT_TRUE(w->headerCombo(0)->currentText().isEmpty());
    EXPECT_EQ(w->headerCombo(2)->itemText(0), QStringLiteral("山田"));
    EXPECT_EQ(w->record().PipeDiameter, 0.040f);
    EXPECT_EQ(w->record().ChangeFlag, 0);
}

TEST_F(WLdataTest, EnterWalkFollowsTheTableForBothMethods)
{
    auto w = open();
    w->setTestMethod(MethodJft);
    // Under the JFT method Enter passes through all four packer fields, PkH0 to PkH3; the
    // non-steady walk below leaves them out.
    const auto jft = widgets(*w, {F::WName0, F::WName1, F::Sikenbi, F::Jikoku, F::Sikensya, F::PWL5, F::Tdep0, F::Tdep1,
                                  F::PkH0, F::PkH1, F::PkH2, F::PkH3, F::PWL1, F::PWL2, F::PWL3, F::PWL6, F::PWL0,
                                  F::PWL4, F::PWL7, F::PWL8, F::Kyoukai0, F::Kyoukai1, F::FirstTime});
    EXPECT_EQ(walkFrom(*w, w->fieldWidget(F::WName0), Qt::Key_Return, Qt::NoModifier), jft);

    w->setTestMethod(MethodNonSteady);
    const auto nonSteady = widgets(*w, {F::WName0, F::WName1, F::Sikenbi, F::Jikoku, F::Sikensya, F::PWL5, F::Tdep0,
                                        F::Tdep1, F::PWL1, F::PWL2, F::PWL3, F::PWL6, F::PWL0, F::PWL4, F::PWL7,
                                        F::PWL8, F::Kyoukai0, F::Kyoukai1, F::FirstTime});
    EXPECT_EQ(walkFrom(*w, w->fieldWidget(F::WName0), Qt::Key_Return, Qt::NoModifier), nonSteady);
}

TEST_F(WLdataTest, DownWalkFollowsTheTableForBothMethods)
{
    auto w = open();
    w->setTestMethod(MethodJft);
    // Shift makes the combo boxes take part; the text boxes ignore it.
    const auto jft = widgets(*w, {F::WName0, F::WName1, F::Sikenbi, F::Jikoku, F::Sikensya, F::PWL5, F::Tdep0, F::PkH0,
                                  F::PkH2, F::PWL1, F::PWL2, F::PWL3, F::PWL6, F::PWL0, F::PWL4, F::PWL7, F::PWL8,
                                  F::Kyoukai0, F::Kyoukai1, F::FirstTime});
    EXPECT_EQ(walkFrom(*w, w->fieldWidget(F::WName0), Qt::Key_Down, Qt::ShiftModifier), jft);

    w->setTestMethod(MethodNonSteady);
    // Plain Down starts at Tdep1, after the combo boxes, because in a combo box plain arrows
    // choose from the list.
    const auto nonSteady = widgets(*w, {F::Tdep1, F::PWL1, F::PWL2, F::PWL3, F::PWL6, F::PWL0, F::PWL4, F::PWL7,
                                        F::PWL8, F::Kyoukai0, F::Kyoukai1, F::FirstTime});
    EXPECT_EQ(walkFrom(*w, w->fieldWidget(F::Tdep1), Qt::Key_Down, Qt::NoModifier), nonSteady);

    // Plain arrows in a combo box choose from its list, they do not walk.
    focus(w->fieldWidget(F::WName1));
    press(Qt::Key_Down);
    EXPECT_EQ(QApplication::focusWidget(), focusOf(w->fieldWidget(F::WName1)));
    // Up from the survey name wraps to the last level box.
    focus(w->fieldWidget(F::WName0));
    press(Qt::Key_Up, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), w->timeBox(14)); // the level box needs its time first
}

TEST_F(WLdataTest, RegressionPointsBelowThreeAreIgnored)
{
    auto w = openWorked();
    auto *kaiki = static_cast<QLineEdit *>(w->fieldWidget(F::Kaiki));
    // A value below 3 is ignored while typing: the record keeps 4 and no change is flagged.
    focus(kaiki);
    kaiki->selectAll();
    type(QStringLiteral("2"));
    EXPECT_EQ(w->record().RegressionPoints, 4);
    EXPECT_EQ(w->record().ChangeFlag, 0);

    // 12 passes through 1, which is ignored, to 12.
    kaiki->selectAll();
    QTest::keyClick(kaiki, Qt::Key_1);
    EXPECT_EQ(w->record().RegressionPoints, 4);
    EXPECT_EQ(w->record().ChangeFlag, 0);
    QTest::keyClick(kaiki, Qt::Key_2);
    // 12 is stored and flags the change, and automatic calculation stays on.
    EXPECT_EQ(w->record().RegressionPoints, 12);
    EXPECT_EQ(w->record().ChangeFlag, 1);
    EXPECT_TRUE(w->autoCalcBox()->isChecked());

    // Five points refit the worked example.
    kaiki->selectAll();
    type(QStringLiteral("5"));
    EXPECT_EQ(w->record().RegressionPoints, 5);
    // With 5 points the fitted range runs from CalcPoint[0] to CalcPoint[0] + 4, and Kten0 shows
    // the first of them.
    EXPECT_EQ(static_cast<QLineEdit *>(w->fieldWidget(F::Kten0))->text(), QString::number(w->record().CalcPoint[0]));
    EXPECT_EQ(w->record().CalcPoint[1] - w->record().CalcPoint[0], 4);
}

TEST_F(WLdataTest, EnterInTheLastRowOpensTheSixteenthReading)
{
    auto w = open();
    focus(w->timeBox(0));
    // Fifteen readings fill rows 0 to 14: Enter after each time moves to its level box, and Enter
    // after each level moves to the next time.
    for (int i = 0; i < 15; ++i) {
        type(QString::number(i * 30));
        press(Qt::Key_Return);
        ASSERT_EQ(QApplication::focusWidget(), w->levelBox(std::min(i, 14))) << "row " << i;
        type(QString::number(9.0 - i * 0.5));
        press(Qt::Key_Return);
    }
    // Enter on the last level opened reading 16: the table scrolled by one, so row 14 is labelled
    // 16 and empty, while the fifteenth level, 9 - 14 × 0.5 = 2, is now on row 13.
    EXPECT_EQ(w->readingWindow().top, 1);
    EXPECT_EQ(QApplication::focusWidget(), w->timeBox(14));
    EXPECT_EQ(w->rowNumberBox(14)->text(), QStringLiteral("16"));
    EXPECT_TRUE(w->timeBox(14)->text().isEmpty());
    EXPECT_EQ(w->levelBox(13)->text(), QStringLiteral("2.000"));
    EXPECT_EQ(w->record().ReadingCount, 15);
    EXPECT_TRUE(w->scrollBar()->isEnabled());
    EXPECT_EQ(w->record().ChangeFlag, 1);

    type(QStringLiteral("450"));
    press(Qt::Key_Return);
    type(QStringLiteral("1.5"));
    press(Qt::Key_Return);
    EXPECT_EQ(w->record().ReadingCount, 16);
    // Level[16] belongs to the sixteenth reading, since readings are indexed from 1.
    EXPECT_FLOAT_EQ(w->record().Level[16][0], 1.5f);
    EXPECT_EQ(w->rowNumberBox(14)->text(), QStringLiteral("17"));
    // The automatic fit has run on the typed readings.
    EXPECT_TRUE(w->graphBox()->graph().hasLine);

    // Up in the first row scrolls back.
    focus(w->timeBox(0));
    press(Qt::Key_Up);
    EXPECT_EQ(w->readingWindow().top, 1);
    EXPECT_EQ(w->rowNumberBox(0)->text(), QStringLiteral("2"));
}

TEST_F(WLdataTest, AHugeTimeNeverWidensTheWindow)
{
    auto w = openWorked();
    w->showCentred();
    QApplication::processEvents();
    const QSize before = w->size();
    // 1e30 fits in a float and is stored; its label grows past 30 characters, but the window keeps
    // its fixed size.
    enter(w->timeBox(8), QStringLiteral("1e30"));
    QApplication::processEvents();
    ASSERT_FLOAT_EQ(w->record().ElapsedTime[9], 1e30f);
    EXPECT_GT(w->findChild<QLabel *>(QStringLiteral("LabelX2"))->text().size(), 30);
    EXPECT_EQ(w->size(), before);
    EXPECT_EQ(w->minimumSize(), w->maximumSize()) << "the window keeps the size it opened with";
}

TEST_F(WLdataTest, ReadingRowsStoreWhenLeftAndShowFallingTimesEmpty)
{
    auto w = openWorked();
    ASSERT_EQ(w->record().ReadingCount, 9);
    // Leaving an untouched box keeps the reading as it is.
    focus(w->levelBox(2));
    press(Qt::Key_Tab);
    EXPECT_EQ(w->record().ChangeFlag, 0);

    // Time box 4 is reading 5; a time of 100 falls below the earlier times, so it is stored but
    // shown empty.
    enter(w->timeBox(4), QStringLiteral("100"));
    EXPECT_FLOAT_EQ(w->record().ElapsedTime[5], 100);
    EXPECT_TRUE(w->timeBox(4)->text().isEmpty());
    EXPECT_EQ(w->record().ChangeFlag, 1);

    // A level needs its time first.
    focus(w->levelBox(4));
    // Focusing a level whose time shows empty sends the focus to its time box.
    EXPECT_EQ(QApplication::focusWidget(), w->timeBox(4));

    enter(w->levelBox(0), QStringLiteral("9.5"));
    EXPECT_EQ(w->levelBox(0)->text(), QStringLiteral("9.500"));
    EXPECT_FLOAT_EQ(w->record().Level[1][1], 9.5f);
}

TEST_F(WLdataTest, InsertAndDeleteKeepTheReadingCount)
{
    auto w = openWorked();
    focus(w->levelBox(3));
    ASSERT_TRUE(w->insertButton()->isEnabled());
    // Insert at row 3 adds a reading with time 120.00 and level 0; the reading that was on row 3,
    // with level 4.6, moves to row 4.
    QTest::mouseClick(w->insertButton(), Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(w->record().ReadingCount, 10);
    EXPECT_EQ(w->record().ChangeFlag, 1);
    EXPECT_EQ(w->timeBox(3)->text(), QStringLiteral("120.00"));
    EXPECT_EQ(w->levelBox(3)->text(), QStringLiteral("0.000"));
    EXPECT_EQ(w->levelBox(4)->text(), QStringLiteral("4.600"));
    EXPECT_EQ(QApplication::focusWidget(), w->levelBox(3));

    // Two deletes at row 3 remove the inserted reading and the original fourth one, leaving 8
    // readings; the level 3.550 moves up to row 3 and row 8 empties.
    QTest::mouseClick(w->deleteButton(), Qt::LeftButton);
    QTest::mouseClick(w->deleteButton(), Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(w->record().ReadingCount, 8);
    EXPECT_EQ(w->levelBox(3)->text(), QStringLiteral("3.550"));
    EXPECT_TRUE(w->levelBox(8)->text().isEmpty());

    // Other fields take the buttons away.
    focus(w->fieldWidget(F::PWL2));
    EXPECT_FALSE(w->insertButton()->isEnabled());
    EXPECT_FALSE(w->deleteButton()->isEnabled());
}

TEST_F(WLdataTest, UnsavedChangesGuardNewOpenAndExit)
{
    const QString question = QStringLiteral("データが変更されています。変更を保存しますか？");
    auto w = openWorked();
    enter(w->fieldWidget(F::PWL5), QStringLiteral("雨"));
    ASSERT_EQ(w->record().ChangeFlag, 1);

    // New, cancelled: nothing changes.
    prompter.saveAnswers.push_back(Prompter::Answer::Cancel);
    w->NewTest();
    ASSERT_EQ(prompter.said.size(), 1);
    EXPECT_EQ(prompter.said[0].title, QStringLiteral("新規作成"));
    EXPECT_EQ(prompter.said[0].text, question);
    EXPECT_EQ(prompter.buttonsSeen, (QStringList{QStringLiteral("保存して新規作成(&S)"), QStringLiteral("保存せずに新規作成(&N)")}));
    EXPECT_EQ(w->record().Weather, QStringLiteral("雨"));
    EXPECT_EQ(w->record().ReadingCount, 9);
    EXPECT_EQ(w->record().ChangeFlag, 1);

    // Open, cancelled: no file dialog.
    prompter.saveAnswers.push_back(Prompter::Answer::Cancel);
    w->OpenTest();
    ASSERT_EQ(prompter.said.size(), 2);
    EXPECT_EQ(prompter.said[1].title, QStringLiteral("ファイルを開く"));
    EXPECT_TRUE(prompter.fileRequests.size() == 1); // only the open of the fixture

    // Exit, cancelled: the window stays and no settings are written.
    prompter.saveAnswers.push_back(Prompter::Answer::Cancel);
    EXPECT_FALSE(w->close());
    ASSERT_EQ(prompter.said.size(), 3);
    EXPECT_EQ(prompter.said[2].title, QStringLiteral("プログラムの終了"));
    EXPECT_EQ(prompter.said[2].text, question);
    // buttonsSeen keeps two buttons per question: entries 0 to 3 belong to New and Open, so mid(4)
    // gives Exit's.
    EXPECT_EQ(prompter.buttonsSeen.mid(4), (QStringList{QStringLiteral("保存して終了(&S)"), QStringLiteral("保存せずに終了(&N)")}));
    EXPECT_TRUE(w->isVisible());
    // A cancelled exit writes no settings file.
    EXPECT_FALSE(QFileInfo::exists(SettingsFilePath(folder())));

    // New, without saving: a new test.
    prompter.saveAnswers.push_back(Prompter::Answer::Discard);
    w->NewTest();
    EXPECT_EQ(w->record().ReadingCount, 1);
    EXPECT_TRUE(w->record().Weather.isEmpty());
    EXPECT_EQ(w->record().ChangeFlag, 0);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("透水試験（非定常法） - 新規データ"));
    EXPECT_EQ(w->scaleLabel(0)->text(), QStringLiteral("1"));
    // Discard resets to a new test with one reading and the stored method's title, and puts the
    // focus in WName1.
    EXPECT_EQ(QApplication::focusWidget(), focusOf(w->fieldWidget(F::WName1)));

    // Exit without changes: no question, settings written.
    EXPECT_TRUE(w->close());
    EXPECT_EQ(prompter.said.size(), 4);
    EXPECT_TRUE(QFileInfo::exists(SettingsFilePath(folder())));
    EXPECT_EQ(LoadSettings(folder()).TestMethod, MethodNonSteady);
}

// 保存して終了 ends only when the save succeeded; the caption shows the
// unsaved state meanwhile.
TEST_F(WLdataTest, SaveAndExitEndsOnlyAfterASave)
{
    auto w = open();
    enter(w->fieldWidget(F::PWL5), QStringLiteral("雨"));
    EXPECT_EQ(w->windowTitle(), QStringLiteral("透水試験（非定常法） - 新規データ*"));
    // The save-as dialog cancelled: the window stays.
    prompter.saveAnswers.push_back(Prompter::Answer::Save);
    // No save path is queued, so the save-as dialog returns nothing and close() refuses.
    EXPECT_FALSE(w->close());
    EXPECT_TRUE(w->isVisible());
    // Saved: the window ends, and the file holds the edit.
    const QString path = dir.filePath(QStringLiteral("exit.JFE"));
    prompter.saveAnswers.push_back(Prompter::Answer::Save);
    prompter.savePaths.push_back(path);
    EXPECT_TRUE(w->close());
    TestRecord read;
    ASSERT_TRUE(ReadTestFile(read, path).ok);
    EXPECT_EQ(read.Weather, QStringLiteral("雨"));
}

TEST_F(WLdataTest, ExitAfterAskingWritesTheItemLists)
{
    auto w = open();
    // A name typed into header combo 0 joins its list and flags a change.
    enter(w->headerCombo(0), QStringLiteral("ダム調査"));
    EXPECT_EQ(w->headerCombo(0)->count(), 1);
    EXPECT_EQ(w->itemList().slots[0][0], QStringLiteral("ダム調査"));
    ASSERT_EQ(w->record().ChangeFlag, 1);
    prompter.saveAnswers.push_back(Prompter::Answer::Discard);
    EXPECT_TRUE(w->close());
    EXPECT_EQ(LoadItemList(folder()).slots[0][0], QStringLiteral("ダム調査"));
}

TEST_F(WLdataTest, NamesTypedIntoASavedTestAreKeptAtExit)
{
    auto w = open();
    enter(w->headerCombo(2), QStringLiteral("佐藤"));
    // Saving clears the flag, so the exit asks nothing, yet it still writes the list with the new
    // name.
    prompter.savePaths.push_back(dir.filePath(QStringLiteral("saved.JFE")));
    ASSERT_TRUE(w->SaveTestAs());
    ASSERT_EQ(w->record().ChangeFlag, 0);
    EXPECT_TRUE(w->close());
    EXPECT_TRUE(prompter.said.isEmpty());
    EXPECT_EQ(LoadItemList(folder()).slots[2][0], QStringLiteral("佐藤"));
}

TEST_F(WLdataTest, ExitWithoutChangesLeavesAnUnchangedListAlone)
{
    auto w = open();
    EXPECT_TRUE(w->close());
    EXPECT_TRUE(QFileInfo::exists(SettingsFilePath(folder())));
    // With the item list unchanged, the list file is not created, while the settings file is.
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("JFTITEM.TXT"))));
}

TEST_F(WLdataTest, WorkedExampleGraphAndResults)
{
    auto w = openWorked();
    EXPECT_EQ(w->scaleLabel(0)->text(), QStringLiteral("0.5"));
    EXPECT_EQ(w->scaleLabel(1)->text(), QStringLiteral("10"));
    EXPECT_EQ(w->scaleLabel(2)->text(), QStringLiteral("1000"));
    EXPECT_EQ(static_cast<QLineEdit *>(w->fieldWidget(F::Kten0))->text(), QStringLiteral("4"));
    EXPECT_EQ(static_cast<QLineEdit *>(w->fieldWidget(F::Kten1))->text(), QStringLiteral("7"));
    // With automatic calculation and 4 regression points, the worked example fits readings 4 to 7.
    EXPECT_EQ(w->kBox()->text(), QStringLiteral("2.93E-6"));
    EXPECT_EQ(w->correlationBox()->text(), QStringLiteral("0.999994"));
    const ScreenGraph &g = w->graphBox()->graph();
    EXPECT_EQ(g.readings.size(), 9u);
    EXPECT_TRUE(g.hasLine);
    EXPECT_EQ(g.calcPoints.size(), 2u);
    EXPECT_EQ(w->record().ChangeFlag, 0);
    EXPECT_EQ(QApplication::focusWidget(), w->fieldWidget(F::Sikenbi));

    // The aquifer case refits at once.
    QTest::mouseClick(w->aquiferOption(0), Qt::LeftButton);
    // Aquifer option 0 refits at once and changes k, which counts as an edit.
    EXPECT_EQ(w->kBox()->text(), QStringLiteral("3.52E-6"));
    EXPECT_EQ(w->record().ChangeFlag, 1);
}

TEST_F(WLdataTest, OpeningAnOlderFileShowsConvertedValues)
{
    auto w = open();
    prompter.openPaths.push_back(testData("jft002.jfe"));
    w->OpenTest();
    ASSERT_EQ(prompter.fileRequests.size(), 1);
    // Open filters on .JF*, while Save As below filters on .JFE alone.
    EXPECT_EQ(prompter.fileRequests[0].filters,
              (QStringList{QStringLiteral("湧水圧試験ファイル (*.JF*)"), QStringLiteral("すべてのファイル (*.*)")}));
    EXPECT_TRUE(prompter.said.isEmpty());
    const auto text = [&](F f) { return static_cast<QLineEdit *>(w->fieldWidget(f))->text(); };
    // The older file's values appear in the current formats: depths with two decimals, PWL2 and
    // PWL3 with three, levels with three.
    EXPECT_EQ(text(F::Tdep0), QStringLiteral("10.50"));
    EXPECT_EQ(text(F::Tdep1), QStringLiteral("12.50"));
    EXPECT_EQ(text(F::PkH0), QStringLiteral("9.50"));
    EXPECT_EQ(text(F::PWL1), QStringLiteral("0.50"));
    EXPECT_EQ(text(F::PWL2), QStringLiteral("0.066"));
    EXPECT_EQ(text(F::PWL3), QStringLiteral("0.040"));
    EXPECT_EQ(text(F::PWL6), QStringLiteral("0.040"));
    EXPECT_EQ(text(F::PWL4), QStringLiteral("2.50"));
    EXPECT_EQ(text(F::Kyoukai0), QStringLiteral("1.00"));
    EXPECT_EQ(w->levelBox(0)->text(), QStringLiteral("3.000"));
    EXPECT_EQ(w->levelBox(1)->text(), QStringLiteral("2.805"));
    EXPECT_EQ(w->timeBox(2)->text(), QStringLiteral("60.00"));
    EXPECT_EQ(w->headerCombo(0)->currentText(), QStringLiteral("旧調査"));
    EXPECT_TRUE(w->aquiferOption(0)->isChecked());
    EXPECT_TRUE(w->packerOption(1)->isChecked());
    EXPECT_FALSE(w->autoCalcBox()->isChecked());
    EXPECT_EQ(w->record().ReadingCount, 3);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("湧水圧試験（ＪＦＴ） - ") + testData("jft002.jfe"));
    EXPECT_EQ(w->record().ChangeFlag, 0);
    // The packer labels follow the method of the file.
    EXPECT_TRUE(w->mnuJFT->isChecked());
}

TEST_F(WLdataTest, FilesThatCannotBeReadAreNotOfferedForOverwrite)
{
    auto w = open();
    // A file of another kind: nothing read, the new test stays unnamed.
    const QString other = dir.filePath(QStringLiteral("memo.JFE"));
    {
        QFile f(other);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The first field is not a known kind of test file, so nothing is read.
        f.write("\"MEMO\",\"x\"\r\n");
    }
    prompter.openPaths.push_back(other);
    w->OpenTest();
    ASSERT_EQ(prompter.said.size(), 1);
    EXPECT_TRUE(prompter.said[0].text.contains(QDir::toNativeSeparators(other)));
    EXPECT_TRUE(w->record().SavePath.isEmpty());
    EXPECT_EQ(w->record().DocumentTitle, QStringLiteral("新規データ"));

    // A file that ends inside its header: shown as far as read, titled with
    // the path, but the first save asks for a name.
    prompter.openPaths.push_back(testData("truncated_header.jfe"));
    w->OpenTest();
    ASSERT_EQ(prompter.said.size(), 2);
    // A read error's text is its title, a newline, and the native path.
    EXPECT_EQ(prompter.said[1].text, prompter.said[1].title + QLatin1Char('\n') + QDir::toNativeSeparators(testData("truncated_header.jfe")));
    EXPECT_FALSE(prompter.said[1].title.isEmpty());
    EXPECT_EQ(w->record().DocumentTitle, testData("truncated_header.jfe"));
    EXPECT_EQ(w->headerCombo(0)->currentText(), QStringLiteral("途中まで"));
    EXPECT_EQ(w->record().ChangeFlag, 0);
    const qsizetype requests = prompter.fileRequests.size();
    // The truncated file keeps no save path, so SaveTest falls back to the save-as dialog, which
    // cancels because no path is queued.
    EXPECT_FALSE(w->SaveTest()); // cancelled save-as dialog
    EXPECT_EQ(prompter.fileRequests.size(), requests + 1);
}

TEST_F(WLdataTest, SaveAsThenSave)
{
    auto w = openWorked();
    const QString path = dir.filePath(QStringLiteral("copy.JFE"));

    // Cancelled: nothing changes.
    enter(w->fieldWidget(F::PWL5), QStringLiteral("曇"));
    const QString title = w->windowTitle();
    // No path is queued, so Save As cancels and the title and the flag stay.
    EXPECT_FALSE(w->SaveTestAs());
    EXPECT_EQ(w->windowTitle(), title);
    EXPECT_EQ(w->record().ChangeFlag, 1);
    EXPECT_EQ(prompter.fileRequests.last().filters,
              (QStringList{QStringLiteral("湧水圧試験ファイル (*.JFE)"), QStringLiteral("すべてのファイル (*.*)")}));

    prompter.savePaths.push_back(path);
    EXPECT_TRUE(w->SaveTestAs());
    EXPECT_EQ(w->record().ChangeFlag, 0);
    EXPECT_EQ(w->record().SavePath, path);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("透水試験（非定常法） - ") + path);

    // A character code page 932 lacks is reported by name.
    enter(w->fieldWidget(F::PWL8), QStringLiteral("片麻岩😀"));
    // The save still succeeds and clears the flag, but it names the character that could not be
    // kept.
    EXPECT_TRUE(w->SaveTest());
    ASSERT_FALSE(prompter.said.isEmpty());
    EXPECT_TRUE(prompter.said.last().text.contains(QStringLiteral("😀")));
    EXPECT_EQ(w->record().ChangeFlag, 0);

    TestRecord back;
    ResetToNewTest(back, DefaultMaxData);
    ASSERT_TRUE(ReadTestFile(back, path).ok);
    EXPECT_EQ(back.Weather, QStringLiteral("曇"));
    EXPECT_EQ(back.ReadingCount, 9);
}

TEST_F(WLdataTest, AFailedSaveKeepsTheChangeFlag)
{
    auto w = openWorked();
    enter(w->fieldWidget(F::PWL5), QStringLiteral("曇"));
    // A folder that does not exist makes the write fail; the record keeps the worked file's path
    // and the change flag.
    const QString path = dir.filePath(QStringLiteral("no/such/folder/x.JFE"));
    prompter.savePaths.push_back(path);
    EXPECT_FALSE(w->SaveTestAs());
    ASSERT_EQ(prompter.said.size(), 1);
    EXPECT_EQ(prompter.said[0].text, prompter.said[0].title + QLatin1Char('\n') + QDir::toNativeSeparators(path));
    EXPECT_EQ(w->record().ChangeFlag, 1);
    EXPECT_EQ(w->record().SavePath, testData("worked.JFE"));
}

TEST_F(WLdataTest, AFullDiskKeepsEveryOldFileAndSaysWhy)
{
    test::FullDisk disk;
    // Skipped where a full disk cannot be set up.
    if (!disk.ready())
        GTEST_SKIP() << disk.skipReason().toStdString();
    const QByteArray oldTest = "\"JFT003\",\"old\"\r\n";
    const QByteArray oldSettings = "MaxData=500\r\n";
    const QByteArray oldItems = "\"old survey\"\r\n";
    ASSERT_TRUE(disk.place(QStringLiteral("OLD.JFE"), oldTest));
    ASSERT_TRUE(disk.place(QStringLiteral("JFTSET.INI"), oldSettings));
    ASSERT_TRUE(disk.place(QStringLiteral("JFTITEM.TXT"), oldItems));
    ASSERT_TRUE(disk.fill());
    const QString full = QStringLiteral("ディスクの空き容量が足りない");

    // The window's folder is the full disk, so the recent files, the settings and the item list
    // are all written there.
    auto w = std::make_unique<WLdata>(disk.path() + QLatin1Char('/'), &prompter);
    w->show();
    QApplication::processEvents();
    prompter.openPaths.push_back(testData("worked.JFE"));
    w->OpenTest();
    // The recent files could not be kept: said once, by the file's path.
    ASSERT_EQ(prompter.said.size(), 1);
    EXPECT_TRUE(prompter.said[0].title.contains(full)) << prompter.said[0].title.toStdString();
    EXPECT_TRUE(prompter.said[0].text.endsWith(QDir::toNativeSeparators(DesktopSettingsPath(disk.path() + QLatin1Char('/')))));
    prompter.said.clear();
    enter(w->headerCombo(0), QStringLiteral("ダム調査"));
    ASSERT_EQ(w->record().ChangeFlag, 1);

    prompter.savePaths.push_back(disk.filePath(QStringLiteral("OLD.JFE")));
    // Overwriting OLD.JFE on the full disk fails, and its old bytes must survive.
    EXPECT_FALSE(w->SaveTestAs());
    ASSERT_EQ(prompter.said.size(), 1);
    EXPECT_TRUE(prompter.said[0].title.contains(full)) << prompter.said[0].title.toStdString();
    EXPECT_EQ(prompter.said[0].text, prompter.said[0].title + QLatin1Char('\n') + QDir::toNativeSeparators(disk.filePath(QStringLiteral("OLD.JFE"))));
    EXPECT_EQ(w->record().ChangeFlag, 1);

    // Exit writes the settings and the lists; both failures are told.
    prompter.saveAnswers.push_back(Prompter::Answer::Discard);
    EXPECT_TRUE(w->close());
    // After the failed save (0) and the exit question (1), reports 2 and 3 name the settings file
    // and the item list.
    ASSERT_EQ(prompter.said.size(), 4);
    EXPECT_TRUE(prompter.said[2].title.contains(full));
    EXPECT_EQ(prompter.said[2].text, prompter.said[2].title + QLatin1Char('\n') + QDir::toNativeSeparators(disk.filePath(QStringLiteral("JFTSET.INI"))));
    EXPECT_TRUE(prompter.said[3].title.contains(full));
    EXPECT_EQ(prompter.said[3].text, prompter.said[3].title + QLatin1Char('\n') + QDir::toNativeSeparators(disk.filePath(QStringLiteral("JFTITEM.TXT"))));

    EXPECT_EQ(disk.bytesOf(QStringLiteral("OLD.JFE")), oldTest);
    EXPECT_EQ(disk.bytesOf(QStringLiteral("JFTSET.INI")), oldSettings);
    EXPECT_EQ(disk.bytesOf(QStringLiteral("JFTITEM.TXT")), oldItems);
    // No other file is left beside the three old ones.
    EXPECT_EQ(disk.entries(),
              (QStringList{QStringLiteral("JFTITEM.TXT"), QStringLiteral("JFTSET.INI"), QStringLiteral("OLD.JFE")}));
}

TEST_F(WLdataTest, ExitTellsWhichFileLostWhichCharacters)
{
    auto w = open();
    // As the options dialog would store it.
    w->settings().KaisekiFuno = QStringLiteral("解析不能😀");
    enter(w->headerCombo(2), QStringLiteral("佐藤🌧"));
    prompter.saveAnswers.push_back(Prompter::Answer::Discard);
    EXPECT_TRUE(w->close());

    ASSERT_EQ(prompter.said.size(), 3); // the question, then one report per file
    const auto reports = [&](const QString &path, const QString &lost) {
        // The settings report comes second and the item-list report third.
        const FakePrompter::Said &s = prompter.said[path.endsWith(QStringLiteral("JFTSET.INI")) ? 1 : 2];
        EXPECT_EQ(s.icon, Prompter::Icon::Warning);
        EXPECT_TRUE(s.text.contains(QDir::toNativeSeparators(path))) << s.text.toStdString();
        EXPECT_TRUE(s.text.contains(lost)) << s.text.toStdString();
    };
    reports(SettingsFilePath(folder()), QStringLiteral("😀"));
    reports(ItemListFilePath(folder()), QStringLiteral("🌧"));
    // Each report names only its own file's lost characters.
    EXPECT_FALSE(prompter.said[1].text.contains(QStringLiteral("🌧")));
    // The lost character is stored as ?.
    EXPECT_EQ(LoadSettings(folder()).KaisekiFuno, QStringLiteral("解析不能?"));
}

TEST_F(WLdataTest, MethodSwitchChangesTheDisplayOnly)
{
    auto w = openWorked();
    enter(w->fieldWidget(F::PWL5), QStringLiteral("曇"));
    const float pipe = w->record().PipeDiameter;
    // Switching the method twice keeps the flag set by the earlier edit and leaves the pipe
    // diameter alone.
    w->tbMethod->trigger();
    EXPECT_EQ(w->record().TestMethod, MethodJft);
    EXPECT_EQ(w->methodLabel()->text(), QStringLiteral("湧水圧試験（ＪＦＴ）"));
    EXPECT_EQ(w->packerOption(0)->text(), QStringLiteral("シングル(&S)"));
    w->tbMethod->trigger();
    EXPECT_EQ(w->record().TestMethod, MethodNonSteady);
    EXPECT_EQ(w->packerOption(0)->text(), QStringLiteral("汲上げ(回復)(&S)"));
    EXPECT_TRUE(w->windowTitle().startsWith(QStringLiteral("透水試験（非定常法） - ")));
    EXPECT_EQ(w->record().ChangeFlag, 1);
    EXPECT_EQ(w->record().PipeDiameter, pipe);

    // From a clean state the flag stays clear.
    w->record().ChangeFlag = 0;
    w->mnuJFT->trigger();
    EXPECT_EQ(w->record().ChangeFlag, 0);
}

TEST_F(WLdataTest, FieldsReformatAndStoreWhenLeft)
{
    auto w = open();
    w->setTestMethod(MethodJft);
    enter(w->fieldWidget(F::Tdep0), QStringLiteral("10.5"));
    EXPECT_EQ(static_cast<QLineEdit *>(w->fieldWidget(F::Tdep0))->text(), QStringLiteral("10.50"));
    EXPECT_FLOAT_EQ(w->record().SectionDepth[0], 10.5f);
    // The upper packer ends at the top of the section.
    EXPECT_EQ(static_cast<QLineEdit *>(w->fieldWidget(F::PkH1))->text(), QStringLiteral("10.50"));
    EXPECT_FLOAT_EQ(w->record().PackerDepth[1], 10.5f);

    // Full-width digits and point are numbers.
    enter(w->fieldWidget(F::PWL1), QStringLiteral("０．５"));
    EXPECT_EQ(static_cast<QLineEdit *>(w->fieldWidget(F::PWL1))->text(), QStringLiteral("0.50"));
    EXPECT_FLOAT_EQ(w->record().RefPointDepth, 0.5f);

    // A leading point is accepted, and PWL2 shows three decimals.
    enter(w->fieldWidget(F::PWL2), QStringLiteral(".07"));
    EXPECT_EQ(static_cast<QLineEdit *>(w->fieldWidget(F::PWL2))->text(), QStringLiteral("0.070"));

    focus(w->remarksBox());
    type(QStringLiteral("一行目"));
    press(Qt::Key_Return);
    type(QStringLiteral("二行目"));
    // Return in the remarks box starts a new line, which is stored with CRLF.
    EXPECT_EQ(w->record().Remarks, QStringLiteral("一行目\r\n二行目"));

    // Under the non-steady method the packer is not copied.
    w->setTestMethod(MethodNonSteady);
    enter(w->fieldWidget(F::Tdep0), QStringLiteral("20"));
    EXPECT_FLOAT_EQ(w->record().PackerDepth[1], 10.5f);
}

// Dates as engineers write them are kept as yyyy/m/d; an impossible one is
// refused with its reason and the focus stays.
TEST_F(WLdataTest, TheDateBoxTakesEraDatesAndRefusesImpossibleOnes)
{
    auto w = open();
    auto *date = static_cast<QLineEdit *>(w->fieldWidget(F::Sikenbi));
    const struct
    {
        const char16_t *typed;
        const char16_t *kept;
    } accepted[] = {{u"令和6年10月15日", u"2024/10/15"}, {u"R6/10/15", u"2024/10/15"}, {u"H30/1/5", u"2018/1/5"},
                    {u"２０２４年１０月１５日", u"2024/10/15"}};
    for (const auto &c : accepted) {
        focus(date);
        date->selectAll();
        type(QString::fromUtf16(c.typed));
        press(Qt::Key_Return);
        // An accepted date moves the focus on to Jikoku.
        EXPECT_EQ(QApplication::focusWidget(), w->fieldWidget(F::Jikoku));
        EXPECT_EQ(w->record().TestDate, QString::fromUtf16(c.kept));
        EXPECT_EQ(date->text(), QString::fromUtf16(c.kept));
    }
    EXPECT_TRUE(prompter.said.isEmpty());

    const struct
    {
        const char16_t *typed;
        const char16_t *reason;
    } refused[] = {{u"R6/2/30", u"2024年2月30日"}, {u"H32/1/1", u"平成は31年4月30日"}, {u"2023/2/30", u"2023年2月30日"}};
    for (const auto &c : refused) {
        focus(date);
        date->selectAll();
        type(QString::fromUtf16(c.typed));
        press(Qt::Key_Return);
        QApplication::processEvents();
        EXPECT_EQ(QApplication::focusWidget(), date) << QString::fromUtf16(c.typed).toStdString();
        ASSERT_FALSE(prompter.said.isEmpty());
        EXPECT_TRUE(prompter.said.last().text.contains(QString::fromUtf16(c.reason)))
            << prompter.said.last().text.toStdString();
    }
    EXPECT_EQ(prompter.said.size(), 3);
}

// A number box refuses what is not wholly a number, keeps the focus and the
// record's value, and shows after Enter what the record holds.
TEST_F(WLdataTest, EntriesThatAreNotNumbersAreRefused)
{
    auto w = openWorked();
    auto *depth = static_cast<QLineEdit *>(w->fieldWidget(F::PWL4));
    const float h0 = w->record().EquilibriumLevel;
    // A letter O for a zero, letters only, and a comma are each refused with one message; the
    // third message names the decimal point.
    for (const char *typed : {"1O.5", "abc", "12,345"}) {
        focus(depth);
        depth->selectAll();
        type(QString::fromLatin1(typed));
        press(Qt::Key_Return);
        QApplication::processEvents();
        EXPECT_EQ(QApplication::focusWidget(), depth) << typed;
        EXPECT_FLOAT_EQ(w->record().EquilibriumLevel, h0) << typed;
    }
    ASSERT_EQ(prompter.said.size(), 3);
    EXPECT_TRUE(prompter.said[0].text.contains(QStringLiteral("数値として読めません")));
    EXPECT_TRUE(prompter.said[2].text.contains(QStringLiteral("小数点は「.」")));
    // Leaving a refused box refuses it again: a number lets the user on.
    depth->selectAll();
    type(QStringLiteral("2.5"));
    press(Qt::Key_Return);
    EXPECT_FLOAT_EQ(w->record().EquilibriumLevel, 2.5f);
    EXPECT_EQ(depth->text(), QStringLiteral("2.50"));
    EXPECT_EQ(prompter.said.size(), 3);

    // A level with a comma: refused, the reading keeps its level, and the
    // box shows it again once the user gives a number.
    focus(w->levelBox(3));
    w->levelBox(3)->selectAll();
    type(QStringLiteral("7,5"));
    press(Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), w->levelBox(3));
    // Level box 3 is reading 4, whose level 4.6 stays.
    EXPECT_FLOAT_EQ(w->record().Level[4][0], 4.6f);
    EXPECT_EQ(prompter.said.size(), 4);
    w->levelBox(3)->selectAll();
    type(QStringLiteral("7.5"));
    press(Qt::Key_Return);
    EXPECT_FLOAT_EQ(w->record().Level[4][0], 7.5f);
    EXPECT_EQ(w->levelBox(3)->text(), QStringLiteral("7.500"));
    // An empty box is accepted as 0, as ever.
    focus(depth);
    depth->selectAll();
    press(Qt::Key_Delete);
    press(Qt::Key_Tab);
    EXPECT_FLOAT_EQ(w->record().EquilibriumLevel, 0);
    EXPECT_EQ(prompter.said.size(), 4);
}

TEST_F(WLdataTest, BoundaryDistancesChooseTheAquiferCase)
{
    auto w = openWorked();
    ASSERT_TRUE(w->aquiferOption(1)->isChecked());
    // Distances of 0.2 select aquifer case 0 and refit to 3.52E-6; 0.5 switches back to case 1 and
    // 2.93E-6.
    enter(w->fieldWidget(F::Kyoukai0), QStringLiteral("0.2"));
    enter(w->fieldWidget(F::Kyoukai1), QStringLiteral("0.2"));
    EXPECT_EQ(w->record().BoundaryDistance[1], QStringLiteral("0.20"));
    EXPECT_TRUE(w->aquiferOption(0)->isChecked());
    EXPECT_EQ(w->record().AquiferCase, 0);
    EXPECT_EQ(w->kBox()->text(), QStringLiteral("3.52E-6"));

    enter(w->fieldWidget(F::Kyoukai0), QStringLiteral("0.5"));
    enter(w->fieldWidget(F::Kyoukai1), QStringLiteral("0.5"));
    EXPECT_TRUE(w->aquiferOption(1)->isChecked());
    EXPECT_EQ(w->kBox()->text(), QStringLiteral("2.93E-6"));

    // Emptied: stored as "" and the case stays.
    auto *box = static_cast<QLineEdit *>(w->fieldWidget(F::Kyoukai0));
    focus(box);
    box->clear();
    press(Qt::Key_Tab);
    EXPECT_TRUE(w->record().BoundaryDistance[0].isEmpty());
    EXPECT_TRUE(w->aquiferOption(1)->isChecked());
}

TEST_F(WLdataTest, ManualCalculationPointsAndTheImpossibleState)
{
    auto w = openWorked();
    // Turning automatic calculation off makes the point boxes editable and moves the focus to the
    // first.
    QTest::mouseClick(w->autoCalcBox(), Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(w->record().AutoCalc, 0);
    auto *first = static_cast<QLineEdit *>(w->fieldWidget(F::Kten0));
    auto *last = static_cast<QLineEdit *>(w->fieldWidget(F::Kten1));
    EXPECT_FALSE(first->isReadOnly());
    EXPECT_EQ(QApplication::focusWidget(), first);

    first->selectAll();
    type(QStringLiteral("2"));
    focus(last);
    last->selectAll();
    type(QStringLiteral("5"));
    EXPECT_EQ(w->record().CalcPoint[0], 2);
    EXPECT_EQ(w->record().CalcPoint[1], 5);
    EXPECT_EQ(w->kBox()->text(), QStringLiteral("3.16E-6"));

    // A range past the readings is not fitted, and no k of the points
    // before stays.
    last->selectAll();
    type(QStringLiteral("12"));
    EXPECT_EQ(w->record().CalcPoint[1], 12);
    EXPECT_TRUE(w->kBox()->text().isEmpty());
    EXPECT_TRUE(w->correlationBox()->text().isEmpty());

    // Moved forward: the first point is typed beyond the old last one and
    // kept until the last point makes the pair a range again.
    focus(first);
    first->selectAll();
    type(QStringLiteral("6"));
    focus(last);
    last->selectAll();
    type(QStringLiteral("9"));
    EXPECT_EQ(w->record().CalcPoint[0], 6);
    EXPECT_EQ(w->record().CalcPoint[1], 9);
    EXPECT_EQ(first->text(), QStringLiteral("6"));
    EXPECT_NE(w->kBox()->text(), QStringLiteral("3.16E-6"));

    // Marking not analysable sets the first point to 0 and clears k and the line, while the
    // readings stay on the graph.
    QTest::mouseClick(w->impossibleBox(), Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(w->record().CalcPoint[0], 0);
    EXPECT_EQ(first->text(), QStringLiteral("0"));
    EXPECT_TRUE(w->kBox()->text().isEmpty());
    EXPECT_FALSE(w->graphBox()->graph().hasLine);
    EXPECT_EQ(w->graphBox()->graph().readings.size(), 9u);

    // Saved and opened again, the impossible state keeps its points locked.
    const QString path = dir.filePath(QStringLiteral("impossible.JFE"));
    prompter.savePaths.push_back(path);
    ASSERT_TRUE(w->SaveTestAs());
    w->NewTest();
    prompter.openPaths.push_back(path);
    w->OpenTest();
    // The state is saved in the file: reopened, both point boxes stay read-only and automatic
    // calculation is off.
    EXPECT_TRUE(w->impossibleBox()->isChecked());
    EXPECT_FALSE(w->autoCalcBox()->isChecked());
    EXPECT_TRUE(first->isReadOnly());
    EXPECT_TRUE(last->isReadOnly());

    // Clearing it turns automatic calculation back on, which refits from point 4 to the worked k.
    QTest::mouseClick(w->impossibleBox(), Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_TRUE(w->autoCalcBox()->isChecked());
    EXPECT_EQ(w->record().CalcPoint[0], 4);
    EXPECT_EQ(w->kBox()->text(), QStringLiteral("2.93E-6"));
}

TEST_F(WLdataTest, ACalculationPointWithoutDifferenceIsWarnedAbout)
{
    auto w = openWorked();
    // Reading 3 at the equilibrium level: s = 0.
    enter(w->levelBox(2), QStringLiteral("0"));
    QTest::mouseClick(w->autoCalcBox(), Qt::LeftButton);
    QApplication::processEvents();
    auto *first = static_cast<QLineEdit *>(w->fieldWidget(F::Kten0));
    first->selectAll();
    // Point 3 has no difference and is warned about once; moving to 4 warns no more.
    type(QStringLiteral("3"));
    press(Qt::Key_Tab);
    ASSERT_EQ(prompter.said.size(), 1);
    EXPECT_EQ(prompter.said[0].title, QStringLiteral("計算条件の確認"));
    EXPECT_EQ(prompter.said[0].text, QStringLiteral("この点は計算に使用できません。"));
    EXPECT_EQ(prompter.said[0].icon, Prompter::Icon::Warning);

    focus(first);
    first->selectAll();
    type(QStringLiteral("4"));
    press(Qt::Key_Tab);
    EXPECT_EQ(prompter.said.size(), 1);
}

// The sheet style is a setting of the program, not an edit of the test.
TEST_F(WLdataTest, StyleOptionsSetTheSettingOnly)
{
    auto w = open();
    QTest::mouseClick(w->styleOption(1), Qt::LeftButton);
    // Only the setting changes: no change is flagged and there is nothing to undo.
    EXPECT_EQ(w->settings().DataSheet, StyleJgs1995);
    EXPECT_EQ(w->record().ChangeFlag, 0);
    EXPECT_FALSE(w->mnuUndo->isEnabled());
}

TEST_F(WLdataTest, TypedValuesAreCommittedBeforeACommand)
{
    auto w = openWorked();
    // The toolbar does not take the focus: the save must still see the
    // value that is being typed.
    focus(w->levelBox(8));
    w->levelBox(8)->selectAll();
    type(QStringLiteral("0.5"));
    const QString path = dir.filePath(QStringLiteral("typed.JFE"));
    prompter.savePaths.push_back(path);
    // The 0.5 typed into level box 8, reading 9, must be in Level[9][0] of the saved file.
    EXPECT_TRUE(w->SaveTestAs());
    TestRecord back;
    ResetToNewTest(back, DefaultMaxData);
    ASSERT_TRUE(ReadTestFile(back, path).ok);
    EXPECT_FLOAT_EQ(back.Level[9][0], 0.5f);
}

TEST_F(WLdataTest, AFullTableStopsAtItsLastReading)
{
    auto w = open();
    prompter.openPaths.push_back(testData("sheet/jft500.jfe"));
    w->OpenTest();
    ASSERT_EQ(w->record().ReadingCount, 500);
    QScrollBar *bar = w->scrollBar();
    EXPECT_TRUE(bar->isEnabled());
    // With 500 readings the scroll bar runs to 499, and at its end row 14 shows reading 500.
    EXPECT_EQ(bar->maximum(), 499);
    bar->setValue(bar->maximum());
    QApplication::processEvents();
    EXPECT_EQ(w->rowNumberBox(14)->text(), QStringLiteral("500"));
    EXPECT_EQ(QApplication::focusWidget(), w->levelBox(w->readingWindow().current));

    // Neither the arrow nor Enter goes past reading 500.
    focus(w->levelBox(14));
    press(Qt::Key_Down);
    EXPECT_EQ(w->rowNumberBox(14)->text(), QStringLiteral("500"));
    press(Qt::Key_Return);
    EXPECT_EQ(w->rowNumberBox(14)->text(), QStringLiteral("500"));
    EXPECT_EQ(w->record().ReadingCount, 500);

    // Insert is refused with a reason; after a delete it fits again.
    QTest::mouseClick(w->insertButton(), Qt::LeftButton);
    ASSERT_EQ(prompter.said.size(), 1);
    EXPECT_EQ(prompter.said[0].title, QStringLiteral("挿入"));
    EXPECT_EQ(w->record().ReadingCount, 500);
    QTest::mouseClick(w->deleteButton(), Qt::LeftButton);
    EXPECT_EQ(w->record().ReadingCount, 499);
    EXPECT_TRUE(w->levelBox(14)->text().isEmpty());
    focus(w->levelBox(10));
    // The time of the current reading before the insert; afterwards it sits one index later.
    const float moved = w->record().ElapsedTime[std::size_t(w->readingWindow().currentReading())];
    QTest::mouseClick(w->insertButton(), Qt::LeftButton);
    EXPECT_EQ(w->record().ReadingCount, 500);
    EXPECT_EQ(w->record().ElapsedTime[std::size_t(w->readingWindow().currentReading()) + 1], moved);
    EXPECT_EQ(prompter.said.size(), 1);
}

TEST_F(WLdataTest, NumbersAFloatCannotHoldAreRefused)
{
    auto w = openWorked();
    ASSERT_EQ(w->record().ReadingCount, 9);
    // A time of 1e39: the reading keeps its time and the readings go on.
    focus(w->timeBox(4));
    w->timeBox(4)->selectAll();
    type(QStringLiteral("1e39"));
    press(Qt::Key_Tab);
    // 1e39 is beyond the float range, so time 180 stays and the count is unchanged.
    EXPECT_FLOAT_EQ(w->record().ElapsedTime[5], 180);
    EXPECT_EQ(w->timeBox(4)->text(), QStringLiteral("180.00"));
    EXPECT_EQ(w->record().ReadingCount, 9);

    focus(w->levelBox(4));
    w->levelBox(4)->selectAll();
    type(QStringLiteral("-1e39"));
    press(Qt::Key_Tab);
    EXPECT_FLOAT_EQ(w->record().Level[5][0], 3.55f);
    EXPECT_EQ(w->levelBox(4)->text(), QStringLiteral("3.550"));

    // A condition keeps the value it had before the edit, though "1e3" was
    // on the way to "1e39".
    auto *bottom = static_cast<QLineEdit *>(w->fieldWidget(F::Tdep1));
    focus(bottom);
    bottom->selectAll();
    type(QStringLiteral("1e39"));
    EXPECT_FLOAT_EQ(w->record().SectionDepth[1], 11);
    press(Qt::Key_Tab);
    EXPECT_EQ(bottom->text(), QStringLiteral("11.00"));
    EXPECT_FLOAT_EQ(w->record().SectionDepth[1], 11);
    EXPECT_EQ(w->kBox()->text(), QStringLiteral("2.93E-6"));
}

// After each kind of early stop the window shows what this fit computed and
// nothing of the fit before: the worked example first fits readings 4 to 7.
TEST_F(WLdataTest, AFitThatStopsEarlyShowsOnlyWhatItComputed)
{
    // Selects and types without leaving the box; manual() presses Tab after the last point.
    const auto typeInto = [](QWidget *box, const QString &text) {
        focus(box);
        static_cast<QLineEdit *>(box)->selectAll();
        type(text);
    };
    const auto manual = [&](WLdata &w, const char *first, const char *last) {
        QTest::mouseClick(w.autoCalcBox(), Qt::LeftButton);
        QApplication::processEvents();
        typeInto(w.fieldWidget(F::Kten0), QString::fromLatin1(first));
        typeInto(w.fieldWidget(F::Kten1), QString::fromLatin1(last));
        press(Qt::Key_Tab);
    };
    // Each case gives how the fit is stopped and the correlation, k, points, gradient text, line
    // and warnings expected afterwards; an empty string means a blank box.
    const struct
    {
        const char *name;
        std::function<void(WLdata &)> stop;
        const char *correlation;
        const char *k;
        const char *points[2];
        bool gradient;  // kept in the record for the sheets and the document
        bool line;      // drawn on the graph
        int warnings;   // "この点は計算に使用できません。"
    } cases[] = {
        {"more regression points than readings", [&](WLdata &w) { enter(w.fieldWidget(F::Kaiki), QStringLiteral("12")); },
         "", "", {"", ""}, false, false, 0},
        {"section of length 0: only k fails",
         [&](WLdata &w) { enter(w.fieldWidget(F::Tdep1), QStringLiteral("10")); }, "0.999994", "", {"4", "7"}, true,
         true, 0},
        {"hole diameter 0: only k fails", [&](WLdata &w) { enter(w.fieldWidget(F::PWL2), QStringLiteral("0")); },
         "0.999994", "", {"4", "7"}, true, true, 0},
        {"a flat window is passed over and the scan goes on",
         [&](WLdata &w) {
             for (int row = 1; row <= 4; ++row)
                 enter(w.levelBox(row), QStringLiteral("5"));
         },
         "0.999968", "2.81E-6", {"6", "9"}, true, true, 0},
        {"manual points 2 and 5", [&](WLdata &w) { manual(w, "2", "5"); }, "0.998052", "3.16E-6", {"2", "5"}, true,
         true, 0},
        {"manual point beyond the last reading", [&](WLdata &w) { manual(w, "2", "12"); }, "", "", {"2", "12"},
         false, false, 1},
        {"manual first point 0", [&](WLdata &w) { manual(w, "0", "5"); }, "", "", {"0", "5"}, false, false, 1},
        {"manual points in the wrong order", [&](WLdata &w) { manual(w, "6", "5"); }, "", "", {"6", "5"}, false,
         false, 0},
        {"marked not analysable",
         [&](WLdata &w) {
             QTest::mouseClick(w.impossibleBox(), Qt::LeftButton);
             QApplication::processEvents();
         },
         "", "", {"0", "0"}, false, false, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        prompter.said.clear();
        // Each case opens a fresh worked example, which first shows 2.93E-6.
        auto w = openWorked();
        ASSERT_EQ(w->kBox()->text(), QStringLiteral("2.93E-6"));
        c.stop(*w);
        EXPECT_EQ(w->correlationBox()->text(), QString::fromLatin1(c.correlation));
        EXPECT_EQ(w->kBox()->text(), QString::fromLatin1(c.k));
        EXPECT_EQ(w->record().KText, QString::fromLatin1(c.k));
        EXPECT_EQ(static_cast<QLineEdit *>(w->fieldWidget(F::Kten0))->text(), QString::fromLatin1(c.points[0]));
        EXPECT_EQ(static_cast<QLineEdit *>(w->fieldWidget(F::Kten1))->text(), QString::fromLatin1(c.points[1]));
        EXPECT_EQ(!w->record().GradientText.isEmpty(), c.gradient);
        EXPECT_EQ(w->graphBox()->graph().hasLine, c.line);
        EXPECT_EQ(w->record().fittedRangeFound(), c.line);
        int warnings = 0;
        for (const auto &s : prompter.said)
            warnings += s.text == QStringLiteral("この点は計算に使用できません。");
        EXPECT_EQ(warnings, c.warnings);
        w->record().ChangeFlag = 0;
    }
}

TEST_F(WLdataTest, ReadingsAfterAClearedTimeAreShownApartAndSavedOnlyAfterAsking)
{
    auto w = openWorked();
    const QColor normal = w->timeBox(0)->palette().color(QPalette::Text);
    // Clear the time of reading 5 of 9: the readings end at reading 4.
    focus(w->timeBox(4));
    w->timeBox(4)->selectAll();
    press(Qt::Key_Delete);
    press(Qt::Key_Tab);
    // Clearing reading 5's time ends the readings at 4; readings 6 to 9 stay shown in another text
    // colour and leave the graph.
    EXPECT_EQ(w->record().ReadingCount, 4);
    EXPECT_EQ(w->graphBox()->graph().readings.size(), 4u);
    EXPECT_TRUE(w->levelBox(4)->text().isEmpty());
    for (int row = 5; row <= 8; ++row) {
        SCOPED_TRACE(row);
        EXPECT_FALSE(w->timeBox(row)->text().isEmpty());
        EXPECT_FALSE(w->levelBox(row)->text().isEmpty());
        EXPECT_NE(w->timeBox(row)->palette().color(QPalette::Text), normal);
        EXPECT_NE(w->levelBox(row)->palette().color(QPalette::Text), normal);
    }
    EXPECT_EQ(w->timeBox(3)->palette().color(QPalette::Text), normal);

    // Cancelled: nothing is written and the edits stay unsaved.
    const QString path = dir.filePath(QStringLiteral("cut.JFE"));
    // Cancel to the warning stops before any file is written.
    prompter.okCancelAnswers.push_back(Prompter::Answer::Cancel);
    prompter.savePaths.push_back(path);
    EXPECT_FALSE(w->SaveTestAs());
    ASSERT_FALSE(prompter.said.isEmpty());
    EXPECT_EQ(prompter.said.last().title, QStringLiteral("名前を付けて保存"));
    EXPECT_TRUE(prompter.said.last().text.contains(QStringLiteral("その後の4個の水位データは保存されません")))
        << prompter.said.last().text.toStdString();
    EXPECT_EQ(prompter.said.last().icon, Prompter::Icon::Warning);
    EXPECT_FALSE(QFileInfo::exists(path));
    EXPECT_EQ(w->record().ChangeFlag, 1);

    // OK: the file holds the four readings the table and the graph show.
    prompter.okCancelAnswers.push_back(Prompter::Answer::Ok);
    ASSERT_TRUE(w->SaveTestAs());
    TestRecord back;
    ResetToNewTest(back, DefaultMaxData);
    ASSERT_TRUE(ReadTestFile(back, path).ok);
    EXPECT_EQ(back.ReadingCount, 4);
    // The same question on an overwrite.
    const qsizetype asked = prompter.said.size();
    // The overwrite asks the same question, and with no answer queued SaveTest returns false.
    EXPECT_FALSE(w->SaveTest());
    EXPECT_EQ(prompter.said.size(), asked + 1);
    EXPECT_EQ(prompter.said.last().title, QStringLiteral("上書保存"));

    // The time typed back joins the readings again, and nothing is asked.
    focus(w->timeBox(4));
    // Typing 180 back into reading 5's time joins readings 6 to 9 again, so the count is 9 and the
    // save asks nothing.
    type(QStringLiteral("180"));
    press(Qt::Key_Tab);
    EXPECT_EQ(w->record().ReadingCount, 9);
    EXPECT_EQ(w->timeBox(6)->palette().color(QPalette::Text), normal);
    EXPECT_EQ(w->graphBox()->graph().readings.size(), 9u);
    const qsizetype before = prompter.said.size();
    EXPECT_TRUE(w->SaveTest());
    EXPECT_EQ(prompter.said.size(), before);
}
