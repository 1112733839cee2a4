/*
 * Drives the option dialog with real focus, key and mouse events against the fixture's settings,
 * an analysed record loaded from a test file, and a fake prompter that records every message and
 * hands out queued OK/Cancel answers. Each test opens the dialog with open(), edits boxes with
 * type() or choose(), then presses OK, Cancel or the defaults button. It then checks what the
 * dialog shows and what ended up in the settings and in the record's reading table. The last tests
 * follow stored values further: into a drawn sheet page, and into the main window after its menu
 * command runs the dialog modally.
 */
#include "ui/dialogs/frmgroption.h"

#include "fakeprompter.h"
#include "recordingtarget.h"
#include "sheetfixtures.h"

#include "core/settings.h"
#include "core/testrecord.h"
#include "output/sheet/sheetpage.h"
#include "ui/main/wldata.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

using namespace aquivo;
using aquivo::test::FakePrompter;
using aquivo::test::LoadAnalysed;
using aquivo::test::RecordingTarget;

namespace {

class FrmGrOptionTest : public ::testing::Test
{
protected:
    // Builds the dialog over the fixture's own settings, record and prompter, so whatever it
    // writes on OK is visible to the test afterwards. It waits for the window to become active
    // because the Tab reformatting and Enter/arrow walking checked below only happen with real
    // keyboard focus.
    std::unique_ptr<FrmGrOption> open()
    {
        auto d = std::make_unique<FrmGrOption>(settings, record, prompter);
        d->show();
        d->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(d.get()));
        return d;
    }

    // Types into a box and leaves it with Tab, as a user would.
    static void type(QLineEdit *box, const QString &text)
    {
        // Lets the focus change land before the selection is replaced, so the later Tab leaves
        // this box and runs its leave handling, which does the reformatting.
        box->setFocus();
        QApplication::processEvents();
        box->selectAll();
        box->insert(text); // key clicks cannot type Japanese
        QTest::keyClick(box, Qt::Key_Tab);
    }

    // setCurrentIndex emits currentIndexChanged but not activated, so this stands for a value
    // change rather than a user pick.
    static void choose(QComboBox *combo, int index) { combo->setCurrentIndex(index); }

    AppSettings settings;
    // Loaded afresh for every test: 30 readings in a 500-row table, as later checks assert.
    TestRecord record = LoadAnalysed(QStringLiteral("jft30.jfe"));
    FakePrompter prompter;
};

// Every field of the settings that the dialog edits, as one comparable set.
OptionValues shownBy(const AppSettings &s)
{
    // Lets one EXPECT_EQ catch a change to any edited field; fields outside the set, such as
    // DataSheet, are checked on their own.
    return OptionValuesOf(s);
}

} // namespace

// The settings are changed before open(), so the boxes must be filled at construction.
// TxbTousui[1] was not set and shows its default text. CmbLineCol lists 16 colours as "number
// name", and index 4 is shown for KaikiLineCol 4, so the list index is the colour number.
TEST_F(FrmGrOptionTest, OpensOnTheTextsTabShowingTheSettings)
{
    settings.MaxData = 800;
    settings.WakuWidth1 = 3;
    settings.GraphMarkSize = 4.5f;
    settings.KaikiLineCol = 4;
    settings.IchiranText2 = QStringLiteral("到達水位");
    auto d = open();
    EXPECT_EQ(d->windowTitle(), QStringLiteral("オプション設定"));
    EXPECT_EQ(d->SSTab1->currentIndex(), 0);
    EXPECT_EQ(d->SSTab1->tabText(0), QStringLiteral("文字列等(&T)"));
    EXPECT_EQ(d->SSTab1->tabText(1), QStringLiteral("線と色(&S)"));
    EXPECT_EQ(d->TxbTousui[0]->text(), QStringLiteral("800"));
    EXPECT_EQ(d->TxbTousui[1]->text(), QStringLiteral("解析不能"));
    EXPECT_EQ(d->TxbTousui[3]->text(), QStringLiteral("到達水位"));
    EXPECT_EQ(d->TxbKenso[0]->text(), QStringLiteral("3"));
    EXPECT_EQ(d->TxbKenso[4]->text(), QStringLiteral("4.5"));
    ASSERT_EQ(d->CmbLineCol[2]->count(), 16);
    EXPECT_EQ(d->CmbLineCol[2]->itemText(0), QStringLiteral("0 黒"));
    EXPECT_EQ(d->CmbLineCol[2]->itemText(15), QStringLiteral("15 明るい白"));
    EXPECT_EQ(d->CmbLineCol[2]->currentText(), QStringLiteral("4 赤"));
}

TEST_F(FrmGrOptionTest, OkWithoutEditsChangesNothingAndKeepsTheReadings)
{
    settings.WakuWidth1 = 2.5f; // stored as a real, shown and kept as a whole width
    const AppSettings before = settings;
    const int readings = record.ReadingCount;
    // Readings are indexed from 1, so index readings holds the last one; its level is kept to
    // prove OK leaves the table untouched.
    const float last = record.Level[std::size_t(readings)][0];
    auto d = open();
    QTest::mouseClick(d->CmdOK, Qt::LeftButton);
    EXPECT_EQ(d->result(), QDialog::Accepted);
    EXPECT_TRUE(prompter.said.isEmpty());
    // MaxData is unchanged, so OK must not resize the reading table.
    EXPECT_FALSE(d->tableResized());
    EXPECT_EQ(settings.MaxData, before.MaxData);
    // Even with no edits, OK writes this width back from its box, so 2.5 returns as 2.0.
    EXPECT_EQ(settings.WakuWidth1, 2.0f);
    EXPECT_EQ(shownBy(settings), shownBy(before));
    EXPECT_EQ(record.maxData(), 500);
    EXPECT_EQ(record.ReadingCount, readings);
    EXPECT_EQ(record.Level[std::size_t(readings)][0], last);
}

// Each kind of box formats differently on leave: the mark size keeps one decimal (3.75 becomes
// 3.8), widths become whole (2.6 becomes 3), and text that is not a whole number stays as typed.
// OK still stores 5 from "5本". Raising MaxData from 500 to 1000 enlarges the table and keeps all
// 30 readings unchanged.
TEST_F(FrmGrOptionTest, TypedValuesAreReformattedOnLeaveAndStoredOnOk)
{
    auto d = open();
    d->SSTab1->setCurrentIndex(1);
    type(d->TxbKenso[4], QStringLiteral("3.75"));
    EXPECT_EQ(d->TxbKenso[4]->text(), QStringLiteral("3.8"));
    type(d->TxbKenso[0], QStringLiteral("2.6"));
    EXPECT_EQ(d->TxbKenso[0]->text(), QStringLiteral("3"));
    type(d->TxbKenso[3], QStringLiteral("5本"));
    EXPECT_EQ(d->TxbKenso[3]->text(), QStringLiteral("5本")) << "only a whole number is reformatted";
    choose(d->CmbLineCol[1], 10);
    d->SSTab1->setCurrentIndex(0);
    type(d->TxbTousui[1], QStringLiteral("測定不能"));
    type(d->TxbTousui[0], QStringLiteral("1000"));
    QTest::mouseClick(d->CmdOK, Qt::LeftButton);
    EXPECT_EQ(d->result(), QDialog::Accepted);
    EXPECT_FLOAT_EQ(settings.GraphMarkSize, 3.8f);
    EXPECT_EQ(settings.WakuWidth1, 3.0f);
    EXPECT_EQ(settings.KaikiLineWid, 5);
    EXPECT_EQ(settings.GraphLineCol, 10);
    EXPECT_EQ(settings.KaisekiFuno, QStringLiteral("測定不能"));
    EXPECT_EQ(settings.MaxData, 1000);
    // A larger table keeps every reading.
    EXPECT_EQ(record.maxData(), 1000);
    EXPECT_EQ(record.ReadingCount, 30);
    EXPECT_EQ(record.ElapsedTime[30], LoadAnalysed(QStringLiteral("jft30.jfe")).ElapsedTime[30]);
}

// Up from the first box wraps to the last and Down from the last wraps to the first. Return moves
// to the next box and wraps within its group: from TxbKenso[4] to TxbKenso[0], and from
// CmbLineCol[2] to CmbLineCol[0].
TEST_F(FrmGrOptionTest, EnterAndArrowsWalkRoundEachGroup)
{
    auto d = open();
    struct Step
    {
        QWidget *from;
        Qt::Key key;
        QWidget *to;
    };
    const Step steps[] = {
        {d->TxbTousui[0], Qt::Key_Up, d->TxbTousui[3]},
        {d->TxbTousui[3], Qt::Key_Down, d->TxbTousui[0]},
        {d->TxbTousui[1], Qt::Key_Return, d->TxbTousui[2]},
        {d->TxbKenso[4], Qt::Key_Return, d->TxbKenso[0]},
        {d->TxbKenso[0], Qt::Key_Up, d->TxbKenso[4]},
        {d->TxbKenso[2], Qt::Key_Down, d->TxbKenso[3]},
        {d->CmbLineCol[2], Qt::Key_Return, d->CmbLineCol[0]},
    };
    for (const Step &s : steps) {
        // A widget on a hidden tab cannot take focus, so the tab that holds it is shown first.
        d->SSTab1->setCurrentIndex(d->SSTab1->widget(0)->isAncestorOf(s.from) ? 0 : 1);
        s.from->setFocus();
        QApplication::processEvents();
        QTest::keyClick(s.from, s.key);
        EXPECT_EQ(QApplication::focusWidget(), s.to) << s.from->objectName().toStdString() << " key " << s.key;
    }
    EXPECT_TRUE(d->isVisible()) << "Enter never presses OK";
    // In a colour list the arrows choose a colour.
    d->CmbLineCol[0]->setFocus();
    const int colour = d->CmbLineCol[0]->currentIndex();
    // In a combo box Down moves the selection by one instead of moving focus.
    QTest::keyClick(d->CmbLineCol[0], Qt::Key_Down);
    EXPECT_EQ(QApplication::focusWidget(), d->CmbLineCol[0]);
    EXPECT_EQ(d->CmbLineCol[0]->currentIndex(), colour + 1);
}

// The defaults button only fills the boxes. Cancel must leave the settings and the table as they
// were, and only OK stores the factory values. The inner block destroys the first dialog before
// the second opens.
TEST_F(FrmGrOptionTest, DefaultsAreShownAndOnlyOkStoresThem)
{
    settings.MaxData = 800;
    settings.GraphColor = 3;
    settings.KaisekiFuno = QStringLiteral("測定不能");
    settings.DataSheet = 0;
    const AppSettings before = settings;
    {
        auto d = open();
        QTest::mouseClick(d->CmdInitialize, Qt::LeftButton);
        EXPECT_EQ(d->TxbTousui[0]->text(), QStringLiteral("500"));
        EXPECT_EQ(d->TxbTousui[1]->text(), QStringLiteral("解析不能"));
        EXPECT_EQ(d->TxbKenso[1]->text(), QStringLiteral("4"));
        EXPECT_EQ(d->TxbKenso[4]->text(), QStringLiteral("4.0"));
        EXPECT_EQ(d->CmbLineCol[0]->currentText(), QStringLiteral("9 明るい青"));
        EXPECT_EQ(d->CmbLineCol[1]->currentText(), QStringLiteral("12 明るい赤"));
        QTest::mouseClick(d->CmdCancel, Qt::LeftButton);
        EXPECT_EQ(d->result(), QDialog::Rejected);
        EXPECT_EQ(shownBy(settings), shownBy(before));
        EXPECT_EQ(record.maxData(), 500);
    }
    auto d = open();
    QTest::mouseClick(d->CmdInitialize, Qt::LeftButton);
    QTest::mouseClick(d->CmdOK, Qt::LeftButton);
    EXPECT_EQ(shownBy(settings), FactoryOptionValues());
    EXPECT_EQ(settings.DataSheet, 0) << "the style is not an option value";
}

TEST_F(FrmGrOptionTest, UnusableValuesAreRefusedNamingTheField)
{
    struct Case
    {
        int box; // 0 TxbTousui(0), 1..5 TxbKenso(0..4)
        const char16_t *typed;
        const char16_t *named;
    };
    // Each bad value must produce exactly one message naming its field. The boundaries meet the
    // accepted values below: MaxData 1 is refused and 2 accepted, 32768 is refused; WakuWidth2 21
    // is refused and 20 accepted.
    const Case cases[] = {
        {0, u"1", u"水位データの最大数"},
        {0, u"32768", u"水位データの最大数"},
        {0, u"abc", u"水位データの最大数"},
        {1, u"0", u"枠の細線の太さ"},
        {2, u"-2", u"枠の太線の太さ"},
        {3, u"0", u"ｈ,logｓ～ｔ曲線の太さ"},
        {4, u"0.4", u"回帰直線の太さ"},
        {5, u"0", u"マーク●の大きさ"},
        // Values that would cover both graphs with one mark or black out the sheet.
        {5, u"99999", u"マーク●の大きさ"},
        {1, u"32767", u"枠の細線の太さ"},
        {2, u"21", u"枠の太線の太さ"},
        {4, u"32767", u"回帰直線の太さ"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.typed).toStdString() + " in box " + std::to_string(c.box));
        // A fresh dialog and a cleared message list for each case, so each count of 1 belongs to
        // this case alone.
        prompter.said.clear();
        const AppSettings before = settings;
        auto d = open();
        QLineEdit *box = c.box == 0 ? d->TxbTousui[0] : d->TxbKenso[std::size_t(c.box - 1)];
        d->SSTab1->setCurrentIndex(c.box == 0 ? 0 : 1);
        type(box, QString::fromUtf16(c.typed));
        QTest::mouseClick(d->CmdOK, Qt::LeftButton);
        ASSERT_EQ(prompter.said.size(), 1);
        EXPECT_EQ(prompter.said[0].title, QStringLiteral("オプション設定"));
        EXPECT_TRUE(prompter.said[0].text.contains(QString::fromUtf16(c.named))) << prompter.said[0].text.toStdString();
        EXPECT_TRUE(d->isVisible()) << "the dialog stays open";
        // After the refusal focus returns to the offending box so it can be corrected at once.
        EXPECT_EQ(QApplication::focusWidget(), box) << "on the field to mend";
        EXPECT_EQ(shownBy(settings), shownBy(before));
        EXPECT_EQ(record.maxData(), 500);
    }
    // The limits themselves are usable.
    auto d = open();
    d->SSTab1->setCurrentIndex(1);
    type(d->TxbKenso[1], QStringLiteral("20"));
    type(d->TxbKenso[4], QStringLiteral("12"));
    d->SSTab1->setCurrentIndex(0);
    type(d->TxbTousui[0], QStringLiteral("2"));
    // MaxData 2 is below the 30 readings held, so OK first asks about dropping readings; the
    // queued Ok lets the save go through.
    prompter.okCancelAnswers.push_back(Prompter::Answer::Ok);
    QTest::mouseClick(d->CmdOK, Qt::LeftButton);
    EXPECT_EQ(d->result(), QDialog::Accepted);
    EXPECT_EQ(settings.MaxData, 2);
    EXPECT_EQ(settings.WakuWidth2, 20.0f);
    EXPECT_EQ(settings.GraphMarkSize, 12.0f);
}

// Shrinking a 500-row table holding 30 readings to 20 asks first. The question names row 21, which
// is the new size plus 1 and the first row to be dropped. Cancel keeps the dialog open with focus
// on the box and changes nothing. A second OK, answered Ok, accepts and drops readings 21 to 30,
// while rows 1 to 20 keep their times and levels.
TEST_F(FrmGrOptionTest, ASmallerTableAsksBeforeDroppingReadings)
{
    const TestRecord loaded = record;
    ASSERT_EQ(record.ReadingCount, 30);
    {
        auto d = open();
        type(d->TxbTousui[0], QStringLiteral("20"));
        prompter.okCancelAnswers.push_back(Prompter::Answer::Cancel);
        QTest::mouseClick(d->CmdOK, Qt::LeftButton);
        ASSERT_EQ(prompter.said.size(), 1);
        EXPECT_TRUE(prompter.said[0].question);
        EXPECT_TRUE(prompter.said[0].text.contains(QStringLiteral("21"))) << "says from which row data goes";
        EXPECT_TRUE(d->isVisible());
        EXPECT_EQ(QApplication::focusWidget(), d->TxbTousui[0]);
        EXPECT_EQ(settings.MaxData, 500);
        EXPECT_EQ(record.maxData(), 500);
        EXPECT_EQ(record.ReadingCount, 30);

        // The same dialog, now agreed to.
        prompter.okCancelAnswers.push_back(Prompter::Answer::Ok);
        QTest::mouseClick(d->CmdOK, Qt::LeftButton);
        EXPECT_EQ(d->result(), QDialog::Accepted);
        EXPECT_TRUE(d->readingsDropped());
    }
    EXPECT_EQ(settings.MaxData, 20);
    EXPECT_EQ(record.maxData(), 20);
    EXPECT_EQ(record.ReadingCount, 20);
    for (int r = 1; r <= 20; ++r) {
        EXPECT_EQ(record.ElapsedTime[std::size_t(r)], loaded.ElapsedTime[std::size_t(r)]);
        EXPECT_EQ(record.Level[std::size_t(r)][0], loaded.Level[std::size_t(r)][0]);
    }

    // Shrinking to exactly the readings held drops none and asks nothing.
    prompter.said.clear();
    // Enlarges the table back to 30 while the 20 readings stay, so typing 20 now matches the
    // readings held exactly.
    record.resizeReadingTable(30);
    auto d = open();
    type(d->TxbTousui[0], QStringLiteral("20"));
    QTest::mouseClick(d->CmdOK, Qt::LeftButton);
    EXPECT_TRUE(prompter.said.isEmpty());
    EXPECT_EQ(record.maxData(), 20);
    EXPECT_EQ(record.ReadingCount, 20);
}

// WakuWidth2 is set to 7 through TxbKenso[1], KaikiLineWid to 5, and CmbLineCol[0] and
// CmbLineCol[2] to colours 3 and 13. The sheet is then drawn into a recording target. Every
// recorded line is scanned: some line must be 7 wide, some coloured 3, none coloured 9 (the value
// the defaults button shows for CmbLineCol[0]), and one must carry colour 13 and width 5 together.
TEST_F(FrmGrOptionTest, NewColoursAndWidthsReachThePrintedSheet)
{
    auto d = open();
    d->SSTab1->setCurrentIndex(1);
    type(d->TxbKenso[1], QStringLiteral("7"));
    type(d->TxbKenso[3], QStringLiteral("5"));
    choose(d->CmbLineCol[0], 3);
    choose(d->CmbLineCol[2], 13);
    QTest::mouseClick(d->CmdOK, Qt::LeftButton);
    ASSERT_EQ(d->result(), QDialog::Accepted);

    const SheetLayout layout = LayoutSheet(record, StyleJgs2003);
    SheetGraphScale scale;
    RecordingTarget page;
    const PaperGeometry paper{210, 297, 200, 287};
    // The sheet reads the settings object the dialog wrote into, so the drawn pens come from the
    // dialog's stored values.
    ASSERT_TRUE(DrawSheetPage(page, record, settings, layout, PrintPageState(layout, settings, paper, 1), scale).ok);
    bool thickFrame = false, grid = false, oldGrid = false, fitted = false;
    for (const RecordingTarget::Line &l : page.lines) {
        thickFrame |= l.pen.width == 7;
        grid |= l.pen.color == 3;
        oldGrid |= l.pen.color == 9;
        fitted |= l.pen.color == 13 && l.pen.width == 5;
    }
    EXPECT_TRUE(thickFrame);
    EXPECT_TRUE(grid);
    EXPECT_FALSE(oldGrid);
    EXPECT_TRUE(fitted);
}

TEST(FrmGrOptionWindow, TheMainWindowRedrawsAfterASmallerTable)
{
    QTemporaryDir dir;
    FakePrompter prompter;
    auto w = std::make_unique<WLdata>(dir.path() + QLatin1Char('/'), &prompter);
    w->openTestFile(QStringLiteral(AQUIVO_TEST_DATA "/sheet/jft30.jfe"));
    ASSERT_EQ(w->record().ReadingCount, 30);
    ASSERT_EQ(w->record().ChangeFlag, 0);
    ASSERT_TRUE(w->mnuOpSet->isEnabled());

    prompter.okCancelAnswers.push_back(Prompter::Answer::Ok);
    // The menu command runs the dialog modally and returns only when it closes, so this zero-delay
    // timer is queued first and runs inside the modal loop. setText sets MaxData to 12 without a
    // leave event. The queued Ok answers the question about dropping readings 13 to 30.
    QTimer::singleShot(0, [] {
        auto *d = qobject_cast<FrmGrOption *>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        d->TxbTousui[0]->setText(QStringLiteral("12"));
        QTest::mouseClick(d->CmdOK, Qt::LeftButton);
    });
    w->mnuOpSet->trigger();
    EXPECT_EQ(w->settings().MaxData, 12);
    EXPECT_EQ(w->record().ReadingCount, 12);
    EXPECT_EQ(w->record().ChangeFlag, 1) << "dropped readings are an unsaved edit";
    // levelBox is indexed from 0, so box 12 is the thirteenth row; it must be disabled while box
    // 11 stays enabled.
    EXPECT_FALSE(w->levelBox(12)->isEnabled()) << "row 13 is beyond the table";
    EXPECT_TRUE(w->levelBox(11)->isEnabled());
    EXPECT_FALSE(w->kBox()->text().isEmpty());
}
