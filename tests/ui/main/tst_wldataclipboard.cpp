/*
 * Drives the reading table's clipboard through keys and the context menu. A block pasted from the
 * focused box fills readings downward and analyses once. A single value stays as box text until
 * the box is left. A refused paste names its row and column through the prompter and changes no
 * reading. Ctrl+C copies rows chosen on the number column. Box indices count from zero and
 * readings from one, so box r shows reading r+1 while the table is scrolled to the top.
 */
#include "wldatafixture.h"

#include "ui/main/graphbox.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenu>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTimer>

#include <gtest/gtest.h>

#include <vector>

using namespace aquivo;
using aquivo::test::testData;
using aquivo::test::WLdataTest;

namespace {

// n rows of "time<TAB>level" as a spreadsheet copies them: 0, 30, 60 ... s.
QString block(int n, int from = 0)
{
    QString text;
    // Row i holds time i*30 and level 9 - 0.25*i. For i = 2 that is 60 and 8.5. In block(20) the
    // last row, i = 19, gives 570 and 4.25.
    for (int i = from; i < from + n; ++i)
        text += QStringLiteral("%1\t%2\r\n").arg(i * 30).arg(9.0 - 0.25 * i);
    return text;
}

void setClipboard(const QString &text)
{
    // Tests clear the clipboard before a copy, so a copy that writes nothing leaves an empty
    // string to compare.
    QGuiApplication::clipboard()->setText(text);
}

QString clipboard()
{
    return QGuiApplication::clipboard()->text();
}

// A snapshot of every reading. The defaulted == compares both vectors element by element, so one
// changed value anywhere fails the check.
struct Readings
{
    std::vector<float> times;
    // Each reading carries two level values; these tests read and write only index 0.
    std::vector<std::array<float, 2>> levels;
    bool operator==(const Readings &) const = default;
};

Readings readingsOf(WLdata &w)
{
    return {w.record().ElapsedTime, w.record().Level};
}

// A row as the table shows it, as a spreadsheet line.
QString shownRow(WLdata &w, int row)
{
    // Ends in a bare LF, not the CRLF that block() uses, because Ctrl+C output is compared against
    // this form.
    return w.timeBox(row)->text() + QLatin1Char('\t') + w.levelBox(row)->text() + QLatin1Char('\n');
}

class WLdataClipboardTest : public WLdataTest
{
protected:
    // Right-clicks a box and picks 貼り付け by its access key in the menu.
    void pasteFromMenu(QLineEdit *box)
    {
        bool picked = false;
        // Queued with a zero timer so it runs only once the popup is open and is the active popup
        // widget. The ASSERT inside leaves only this lambda.
        QTimer::singleShot(0, [&] {
            auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
            ASSERT_NE(menu, nullptr);
            QStringList texts;
            for (const QAction *a : menu->actions())
                texts << a->text();
            EXPECT_TRUE(texts.join(QLatin1Char('|')).contains(QStringLiteral("貼り付け(&P)"))) << texts.join(QLatin1Char('|')).toStdString();
            // P is the access key of 貼り付け(&P), so this picks paste as a keyboard user would.
            QTest::keyClick(menu, Qt::Key_P);
            picked = true;
        });
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(4, 4), box->mapToGlobal(QPoint(4, 4)));
        QApplication::sendEvent(box, &event);
        QApplication::processEvents();
        // Fails if the lambda never ran, for example when no menu opened.
        EXPECT_TRUE(picked);
    }
};

} // namespace

// Pasting 20 rows at box 0 fills readings 1 to 20. Box 14 is row i = 14, so it shows 9 - 3.5 as
// 5.500.
TEST_F(WLdataClipboardTest, CtrlVPastesABlockFromTheFocusedRowDownAndAnalysesOnce)
{
    auto w = open();
    focus(w->timeBox(0));
    setClipboard(block(20));
    QSignalSpy analysed(w.get(), &WLdata::analysed);
    press(Qt::Key_V, Qt::ControlModifier);

    EXPECT_EQ(analysed.count(), 1);
    EXPECT_TRUE(prompter.said.isEmpty());
    EXPECT_EQ(w->record().ReadingCount, 20);
    EXPECT_EQ(w->record().ElapsedTime[20], 570.0f);
    EXPECT_EQ(w->record().Level[20][0], 4.25f);
    EXPECT_EQ(w->record().ChangeFlag, 1);
    EXPECT_EQ(w->timeBox(0)->text(), QStringLiteral("0.00"));
    EXPECT_EQ(w->levelBox(14)->text(), QStringLiteral("5.500"));
    EXPECT_TRUE(w->scrollBar()->isEnabled());
    EXPECT_EQ(QApplication::focusWidget(), w->timeBox(0));
    EXPECT_EQ(w->graphBox()->graph().readings.size(), 20u);

    // One column pasted into a level box goes into the level column only.
    focus(w->levelBox(2));
    // From level box 2 the two values land on readings 3 and 4. Reading 3 keeps its time of 60,
    // and reading 5 keeps 8.0, row i = 4 of the first block.
    setClipboard(QStringLiteral("1.5\n1.25\n"));
    analysed.clear();
    press(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(analysed.count(), 1);
    EXPECT_EQ(w->record().Level[3][0], 1.5f);
    EXPECT_EQ(w->record().Level[4][0], 1.25f);
    EXPECT_EQ(w->record().ElapsedTime[3], 60.0f);
    EXPECT_EQ(w->record().Level[5][0], 8.0f);
    EXPECT_EQ(w->levelBox(3)->text(), QStringLiteral("1.250"));

    // The same through the box's context menu.
    setClipboard(QStringLiteral("2\n2.5"));
    analysed.clear();
    // Level box 5 is reading 6, so the two values fill readings 6 and 7.
    pasteFromMenu(w->levelBox(5));
    EXPECT_EQ(analysed.count(), 1);
    EXPECT_EQ(w->record().Level[6][0], 2.0f);
    EXPECT_EQ(w->record().Level[7][0], 2.5f);
}

TEST_F(WLdataClipboardTest, ASingleValuePastesAsTextIntoTheBox)
{
    auto w = open();
    focus(w->timeBox(0));
    setClipboard(QStringLiteral("12.5\r\n"));
    press(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(w->timeBox(0)->text(), QStringLiteral("12.5"));
    // Stored as typed text is: when the box is left.
    EXPECT_EQ(w->record().ElapsedTime[1], 0.0f);
    press(Qt::Key_Return);
    EXPECT_EQ(w->record().ElapsedTime[1], 12.5f);
    EXPECT_TRUE(prompter.said.isEmpty());

    // A value the menu pastes the same way.
    setClipboard(QStringLiteral("7.25"));
    w->levelBox(0)->clear();
    pasteFromMenu(w->levelBox(0));
    EXPECT_EQ(w->levelBox(0)->text(), QStringLiteral("7.25"));
}

TEST_F(WLdataClipboardTest, ARefusedPasteNamesRowAndColumnAndChangesNoReading)
{
    struct Case
    {
        const char *name;
        QString text;
        QString says; // empty: accepted
    };
    // Each case pastes from time box 1, which holds reading 2, so block row n lands on reading
    // n+1. A full block therefore overshoots the limit by one row. The full-width comma separates
    // the two columns, so the accepted case writes readings 2 and 3.
    const std::vector<Case> cases{
        {"not a number midway", QStringLiteral("30\t7.5\n60\t6.0\n90\tx\n"), QStringLiteral("3行目2列目「x」は数値ではありません")},
        {"a comma in a tab block", QStringLiteral("30\t7.5\n1,060\t6.0\n"), QStringLiteral("2行目1列目「1,060」にカンマがあります")},
        {"past the last reading", block(DefaultMaxData), QStringLiteral("500行目は水位データの501行目になり、最大数（500）を越えます")},
        {"full-width digits are accepted", QStringLiteral("３０，７．５\n６０，６．０\n"), QString()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        prompter.said.clear();
        // A fresh worked test per case, so one case's paste cannot affect the next.
        auto w = openWorked();
        const Readings before = readingsOf(*w);
        focus(w->timeBox(1));
        // Captured to show that a refused paste leaves the box's own text as well as the readings.
        const QString shown = w->timeBox(1)->text();
        setClipboard(c.text);
        QSignalSpy analysed(w.get(), &WLdata::analysed);
        press(Qt::Key_V, Qt::ControlModifier);
        if (c.says.isEmpty()) {
            EXPECT_TRUE(prompter.said.isEmpty());
            EXPECT_EQ(w->record().ElapsedTime[3], 60.0f);
            EXPECT_EQ(w->record().Level[3][0], 6.0f);
            EXPECT_EQ(w->record().Level[2][0], 7.5f);
            EXPECT_EQ(w->record().ChangeFlag, 1);
            continue;
        }
        ASSERT_EQ(prompter.said.size(), 1);
        EXPECT_EQ(prompter.said.first().title, QStringLiteral("貼り付け"));
        EXPECT_TRUE(prompter.said.first().text.contains(c.says)) << prompter.said.first().text.toStdString();
        EXPECT_TRUE(readingsOf(*w) == before);
        EXPECT_EQ(w->record().ChangeFlag, 0);
        EXPECT_EQ(analysed.count(), 0);
        EXPECT_EQ(w->timeBox(1)->text(), shown);
    }
}

TEST_F(WLdataClipboardTest, CtrlCCopiesTheRowsChosenOnTheNumberColumn)
{
    auto w = open();
    focus(w->timeBox(0));
    setClipboard(block(20));
    press(Qt::Key_V, Qt::ControlModifier);

    // Click, then Shift+click: readings 2 to 4.
    QTest::mouseClick(w->rowNumberBox(1), Qt::LeftButton);
    QTest::mouseClick(w->rowNumberBox(3), Qt::LeftButton, Qt::ShiftModifier);
    QApplication::processEvents();
    EXPECT_EQ(w->rowSelection().first(), 2);
    EXPECT_EQ(w->rowSelection().last(), 4);
    EXPECT_EQ(QApplication::focusWidget(), w->timeBox(3));
    EXPECT_EQ(w->rowNumberBox(2)->palette().color(QPalette::Base), w->palette().color(QPalette::Highlight));
    // Box 4 is reading 5, just past the selection, so it must not be highlighted.
    EXPECT_NE(w->rowNumberBox(4)->palette().color(QPalette::Base), w->palette().color(QPalette::Highlight));
    setClipboard(QString());
    press(Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(clipboard(), shownRow(*w, 1) + shownRow(*w, 2) + shownRow(*w, 3));
    // Readings 2 to 4 are block rows i = 1 to 3, for example 30 and 8.75 for i = 1.
    EXPECT_EQ(clipboard(), QStringLiteral("30.00\t8.750\n60.00\t8.500\n90.00\t8.250\n"));

    // Shift+Down extends from the focused row, scrolling past the last
    // visible row.
    focus(w->timeBox(13));
    QTest::mouseClick(w->rowNumberBox(13), Qt::LeftButton);
    press(Qt::Key_Down, Qt::ShiftModifier);
    press(Qt::Key_Down, Qt::ShiftModifier);
    // Two Shift+Down presses from reading 14 reach reading 16, past the last visible row, so the
    // window scrolls down one row. The focused box 14 then shows reading 16.
    EXPECT_EQ(w->readingWindow().top, 1);
    EXPECT_EQ(QApplication::focusWidget(), w->timeBox(14));
    EXPECT_EQ(w->rowSelection().first(), 14);
    EXPECT_EQ(w->rowSelection().last(), 16);
    press(Qt::Key_C, Qt::ControlModifier);
    // Readings 14 to 16 are rows i = 13 to 15, starting at 390 and 5.750.
    EXPECT_EQ(clipboard(), QStringLiteral("390.00\t5.750\n420.00\t5.500\n450.00\t5.250\n"));
    // Copied rows paste back as a block.
    EXPECT_EQ(ReadPasteBlock(clipboard()).rows.size(), 3u);

    // Moving on ends the choice; Ctrl+C is then the box's own copy.
    press(Qt::Key_Up);
    EXPECT_TRUE(w->rowSelection().isEmpty());
    QApplication::processEvents(); // the box selects its text
    press(Qt::Key_C, Qt::ControlModifier);
    // Only the focused box's selected text is copied: reading 15's time, row i = 14.
    EXPECT_EQ(clipboard(), QStringLiteral("420.00"));
}
