#include "ui/diagnostics/diagnosticsplot.h"
#include "ui/diagnostics/frmdiagnostics.h"
#include "ui/diagnostics/windowtablemodel.h"
#include "ui/main/wldata.h"

#include "fakeprompter.h"

#include "core/testrecord.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

using namespace aquivo;
using aquivo::test::FakePrompter;

namespace {

class FrmDiagnosticsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        main = std::make_unique<WLdata>(dir.path() + QLatin1Char('/'), &prompter);
        main->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(main.get()));
        main->openTestFile(QStringLiteral(AQUIVO_TEST_DATA "/worked.JFE"));
        QApplication::processEvents();
    }

    // Through the menu bar, as the user opens it.
    FrmDiagnostics *openFromMenu()
    {
        QMenu *menu = main->menuBar()->findChild<QMenu *>(QStringLiteral("mnuAnalysis"));
        EXPECT_NE(menu, nullptr);
        if (!menu)
            return nullptr;
        EXPECT_EQ(menu->title(), QStringLiteral("解析(&O)"));
        QAction *item = nullptr;
        for (QAction *a : menu->actions()) {
            if (a->text() == QStringLiteral("解析の詳細(&D)"))
                item = a;
        }
        EXPECT_NE(item, nullptr);
        if (!item)
            return nullptr;
        item->trigger();
        QApplication::processEvents();
        return main->findChild<FrmDiagnostics *>();
    }

    // A key as the user presses it in the window: through the window, so
    // shortcuts and access keys run as they would.
    static void press(QWidget *window, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        window->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window));
        QTest::keyClick(window->windowHandle(), key, modifiers);
        // A button shows itself pressed for a moment before it clicks.
        QTest::qWait(250);
        QApplication::processEvents();
    }

    // A click on row i of the window table, where the user clicks.
    static void clickRow(FrmDiagnostics *window, int row, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTableView *table = window->windowTable();
        const QRect cell = table->visualRect(table->model()->index(row, 0));
        QTest::mouseClick(table->viewport(), Qt::LeftButton, modifiers, cell.center());
        QApplication::processEvents();
    }

    QTemporaryDir dir;
    FakePrompter prompter;
    std::unique_ptr<WLdata> main;
};

TEST_F(FrmDiagnosticsTest, OpensFromTheMenuOnce)
{
    FrmDiagnostics *window = openFromMenu();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->windowTitle(), QStringLiteral("解析の詳細"));
    EXPECT_TRUE(window->statsLabel()->text().contains(QStringLiteral("2.93E-6")));
    EXPECT_TRUE(window->statsLabel()->text().contains(QStringLiteral("回帰による95%信頼区間　2.89E-6～2.96E-6")));
    EXPECT_TRUE(window->statsLabel()->text().contains(
        QStringLiteral("計算範囲の選び方の影響（同じ点数で1点ずらした範囲のk）\n　　1点前 No.3～6：2.95E-6　1点後 No.5～8：2.85E-6")));
    EXPECT_EQ(window->warningsLabel()->text(), QStringLiteral("注意事項はありません。"));
    EXPECT_EQ(window->windowTable()->model()->rowCount(), 6);
    // The fitted range is the selected row.
    const QModelIndexList selected = window->windowTable()->selectionModel()->selectedRows();
    ASSERT_EQ(selected.size(), 1);
    EXPECT_EQ(selected.constFirst().row(), 3);
    // A second choice of the menu raises the same window.
    EXPECT_EQ(openFromMenu(), window);
    EXPECT_EQ(main->findChildren<FrmDiagnostics *>().size(), 1);
}

TEST_F(FrmDiagnosticsTest, ChoosingARowTypesTheCalculationPoints)
{
    FrmDiagnostics *window = openFromMenu();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(main->record().ChangeFlag, 0);
    window->windowTable()->selectRow(1); // readings 2-5
    ASSERT_TRUE(window->chooseButton()->isEnabled());
    QTest::mouseClick(window->chooseButton(), Qt::LeftButton);
    QApplication::processEvents();

    const TestRecord &r = main->record();
    EXPECT_EQ(r.AutoCalc, 0);
    EXPECT_EQ(r.CalcPoint[0], 2);
    EXPECT_EQ(r.CalcPoint[1], 5);
    EXPECT_EQ(r.ChangeFlag, 1);
    EXPECT_FALSE(main->autoCalcBox()->isChecked());
    EXPECT_EQ(main->fieldWidget(EntryField::Kten0)->property("text").toString(), QStringLiteral("2"));
    EXPECT_EQ(main->fieldWidget(EntryField::Kten1)->property("text").toString(), QStringLiteral("5"));
    // The points are open for typing, as after unchecking 自動計算.
    EXPECT_FALSE(static_cast<QLineEdit *>(main->fieldWidget(EntryField::Kten0))->isReadOnly());
    EXPECT_EQ(main->kBox()->text(), QStringLiteral("3.16E-6"));

    // The window follows: manual mode scans nothing, and row 2-5 is chosen.
    auto *model = static_cast<WindowTableModel *>(window->windowTable()->model());
    EXPECT_EQ(model->chosenRow(), 1);
    for (int i = 0; i < model->rowCount(); ++i)
        EXPECT_FALSE(model->row(i).scanned) << i;
    EXPECT_TRUE(window->statsLabel()->text().contains(QStringLiteral("3.16E-6")));
}

// The button acts on the selected row, so it is there only with one.
TEST_F(FrmDiagnosticsTest, ChooseButtonNeedsASelectedRow)
{
    FrmDiagnostics *window = openFromMenu();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    // The fitted range is selected: the button is on.
    EXPECT_TRUE(window->chooseButton()->isEnabled());
    // Ctrl+click takes the row out of the selection.
    clickRow(window, 3, Qt::ControlModifier);
    ASSERT_FALSE(window->windowTable()->selectionModel()->hasSelection());
    EXPECT_FALSE(window->chooseButton()->isEnabled());
    clickRow(window, 1);
    EXPECT_TRUE(window->chooseButton()->isEnabled());

    // 解析不能 in the main window: the table is refilled with no row
    // chosen, and the selection goes with the old rows.
    QTest::mouseClick(main->impossibleBox(), Qt::LeftButton);
    QApplication::processEvents();
    ASSERT_TRUE(main->impossibleBox()->isChecked());
    EXPECT_FALSE(window->windowTable()->selectionModel()->hasSelection());
    EXPECT_FALSE(window->chooseButton()->isEnabled());
    // The window says why there is no k.
    EXPECT_TRUE(window->statsLabel()->text().contains(QStringLiteral("理由：解析不能に設定されています。")))
        << window->statsLabel()->text().toStdString();
    EXPECT_TRUE(window->warningsLabel()->text().isEmpty());
    // Alt+C on the disabled button does nothing.
    press(window, Qt::Key_C, Qt::AltModifier);
    EXPECT_TRUE(main->impossibleBox()->isChecked());
    EXPECT_EQ(main->record().CalcPoint[0], 0);
}

TEST_F(FrmDiagnosticsTest, EscapeAndCloseButtonCloseTheWindow)
{
    struct Way
    {
        const char *name;
        void (*close)(FrmDiagnostics *);
    };
    const Way ways[] = {
        {"Esc", [](FrmDiagnostics *w) { press(w, Qt::Key_Escape); }},
        {"Esc with the table focused",
         [](FrmDiagnostics *w) {
             w->windowTable()->setFocus(Qt::MouseFocusReason);
             press(w, Qt::Key_Escape);
         }},
        {"閉じる clicked", [](FrmDiagnostics *w) { QTest::mouseClick(w->closeButton(), Qt::LeftButton); }},
        {"Alt+L", [](FrmDiagnostics *w) { press(w, Qt::Key_L, Qt::AltModifier); }},
    };
    for (const Way &way : ways) {
        SCOPED_TRACE(way.name);
        QPointer<FrmDiagnostics> window = openFromMenu();
        ASSERT_FALSE(window.isNull());
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        way.close(window);
        QApplication::processEvents();
        EXPECT_TRUE(window.isNull() || !window->isVisible());
        EXPECT_TRUE(main->isVisible());
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(FrmDiagnosticsTest, AccessKeysAreUnique)
{
    FrmDiagnostics *window = openFromMenu();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->chooseButton()->text(), QStringLiteral("この範囲で計算(&C)"));
    EXPECT_EQ(window->closeButton()->text(), QStringLiteral("閉じる(&L)"));
    EXPECT_EQ(window->recommendedButton()->text(), QStringLiteral("推奨範囲で計算(&R)"));
    QStringList keys;
    for (const QAbstractButton *b : window->findChildren<QAbstractButton *>()) {
        const int amp = b->text().indexOf(QLatin1Char('&'));
        if (amp >= 0 && amp + 1 < b->text().size())
            keys << b->text().mid(amp + 1, 1).toUpper();
    }
    EXPECT_EQ(keys.size(), 3);
    keys.removeDuplicates();
    EXPECT_EQ(keys.size(), 3);
}

TEST_F(FrmDiagnosticsTest, ChoosingFromTheImpossibleState)
{
    main->impossibleBox()->setChecked(true);
    QApplication::processEvents();
    FrmDiagnostics *window = openFromMenu();
    ASSERT_NE(window, nullptr);
    window->windowTable()->selectRow(4); // readings 5-8
    QTest::mouseClick(window->chooseButton(), Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_FALSE(main->impossibleBox()->isChecked());
    EXPECT_FALSE(main->autoCalcBox()->isChecked());
    EXPECT_EQ(main->record().CalcPoint[0], 5);
    EXPECT_EQ(main->record().CalcPoint[1], 8);
    EXPECT_EQ(main->kBox()->text(), QStringLiteral("2.85E-6"));
}

TEST_F(FrmDiagnosticsTest, DragChoosesTheReadingsBetweenItsEnds)
{
    FrmDiagnostics *window = openFromMenu();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    DiagnosticsPlot *plot = window->plot();
    // From 170 s to 430 s: readings 5 (180 s) to 8 (420 s).
    const QPoint from = plot->pointOfTime(170);
    const QPoint to = plot->pointOfTime(430);
    ASSERT_LT(from.x(), to.x());
    QTest::mousePress(plot, Qt::LeftButton, Qt::NoModifier, from);
    QTest::mouseMove(plot, (from + to) / 2);
    QTest::mouseRelease(plot, Qt::LeftButton, Qt::NoModifier, to);
    QApplication::processEvents();
    EXPECT_EQ(main->record().AutoCalc, 0);
    EXPECT_EQ(main->record().CalcPoint[0], 5);
    EXPECT_EQ(main->record().CalcPoint[1], 8);
    EXPECT_EQ(main->kBox()->text(), QStringLiteral("2.85E-6"));

    // A click without a drag chooses nothing.
    QTest::mouseClick(plot, Qt::LeftButton, Qt::NoModifier, plot->pointOfTime(60));
    QApplication::processEvents();
    EXPECT_EQ(main->record().CalcPoint[0], 5);
    EXPECT_EQ(main->record().CalcPoint[1], 8);
}

TEST_F(FrmDiagnosticsTest, FollowsEditsAndClosesWithTheMainWindow)
{
    FrmDiagnostics *window = openFromMenu();
    ASSERT_NE(window, nullptr);
    // Five regression points typed in the main window: five-point windows.
    auto *kaiki = static_cast<QLineEdit *>(main->fieldWidget(EntryField::Kaiki));
    kaiki->setText(QStringLiteral("5"));
    QApplication::processEvents();
    EXPECT_EQ(window->windowTable()->model()->rowCount(), 5);

    // The edit is unsaved: a refused exit keeps both windows, an accepted
    // one closes this window with the main one.
    QPointer<FrmDiagnostics> guard(window);
    main->close();
    QApplication::processEvents();
    ASSERT_FALSE(guard.isNull());
    EXPECT_TRUE(guard->isVisible());
    prompter.saveAnswers.push_back(Prompter::Answer::Discard);
    main->close();
    QApplication::processEvents();
    EXPECT_TRUE(guard.isNull() || !guard->isVisible());
}

} // namespace

// 推奨範囲で計算 from the 解析 menu by its keys, and from the window's button
// by Alt+R: readings 6-8 (only 7 lies in 0.15-0.25; 8 and 6 lie nearest),
// one step that Ctrl+Z takes back.
TEST_F(FrmDiagnosticsTest, RecommendedRangeIsOneStepFromTheMenuAndTheWindow)
{
    ASSERT_EQ(main->record().AutoCalc, 1);
    ASSERT_EQ(main->record().KText, QStringLiteral("2.93E-6"));
    main->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(main.get()));
    QTest::keyClick(main->windowHandle(), Qt::Key_O, Qt::AltModifier);
    QApplication::processEvents();
    QWidget *menu = QApplication::activePopupWidget();
    ASSERT_NE(menu, nullptr);
    QTest::keyClick(menu, Qt::Key_R);
    QApplication::processEvents();
    EXPECT_EQ(main->record().AutoCalc, 0);
    EXPECT_EQ(main->record().CalcPoint[0], 6);
    EXPECT_EQ(main->record().CalcPoint[1], 8);
    EXPECT_EQ(main->record().KText, QStringLiteral("2.82E-6"));
    EXPECT_EQ(main->document().undoStack().undoText(), QStringLiteral("推奨範囲で計算"));
    press(main.get(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(main->record().AutoCalc, 1);
    EXPECT_EQ(main->record().KText, QStringLiteral("2.93E-6"));

    FrmDiagnostics *window = openFromMenu();
    ASSERT_NE(window, nullptr);
    press(window, Qt::Key_R, Qt::AltModifier);
    EXPECT_EQ(main->record().CalcPoint[0], 6);
    EXPECT_EQ(main->record().KText, QStringLiteral("2.82E-6"));
    EXPECT_TRUE(window->noteLabel()->text().isEmpty());
    // The window shows the new range at once.
    EXPECT_TRUE(window->statsLabel()->text().contains(QStringLiteral("No.6～8"))) << window->statsLabel()->text().toStdString();
    EXPECT_EQ(main->document().undoStack().count(), 1);
    EXPECT_TRUE(prompter.said.isEmpty());
}

// A test that never falls to s/s0 = 0.25 keeps its points and says why: in
// a box from the menu, in the window beside its buttons.
TEST_F(FrmDiagnosticsTest, RecommendedRangeNotReachedChangesNothing)
{
    QFile worked(QStringLiteral(AQUIVO_TEST_DATA "/worked.JFE"));
    ASSERT_TRUE(worked.open(QIODevice::ReadOnly));
    QList<QByteArray> lines = worked.readAll().split('\n');
    const QString path = dir.filePath(QStringLiteral("early.JFE"));
    QFile early(path);
    ASSERT_TRUE(early.open(QIODevice::WriteOnly));
    early.write(lines.mid(0, 13).join('\n') + '\n'); // readings 1-4: s/s0 down to 0.51
    early.close();
    main->openTestFile(path);
    QApplication::processEvents();
    ASSERT_EQ(main->record().ReadingCount, 4);
    const TestRecord before = main->record();

    main->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(main.get()));
    QTest::keyClick(main->windowHandle(), Qt::Key_O, Qt::AltModifier);
    QApplication::processEvents();
    ASSERT_NE(QApplication::activePopupWidget(), nullptr);
    QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_R);
    QApplication::processEvents();
    ASSERT_EQ(prompter.said.size(), 1);
    EXPECT_TRUE(prompter.said.first().text.startsWith(QStringLiteral("回復が推奨範囲に達していません")));
    EXPECT_TRUE(SameInputs(main->record(), before));
    EXPECT_FALSE(main->document().isModified());

    FrmDiagnostics *window = openFromMenu();
    ASSERT_NE(window, nullptr);
    press(window, Qt::Key_R, Qt::AltModifier);
    EXPECT_TRUE(window->noteLabel()->text().startsWith(QStringLiteral("回復が推奨範囲に達していません")));
    EXPECT_TRUE(SameInputs(main->record(), before));
    EXPECT_EQ(main->document().undoStack().count(), 0);
}
