/*
 * Covers the printer dialog against a fake printer system, so the printer list and the default do
 * not depend on the machine. The fixture's PrinterChoice goes to the dialog, which writes into it
 * when OK or Cancel requests an apply, while closing the window applies nothing. Tests cover
 * filling the printer and paper lists, unknown codes, the copies box and its spin bar, a round
 * trip through the settings file, and RunPrinterSettings with no printer. They also open the
 * dialog from the main window's menu and from the result list's printer button, answering the
 * modal dialog from a zero-delay timer.
 */
#include "ui/dialogs/frmpdialog.h"

#include "fakeprompter.h"

#include "core/settings.h"
#include "render/printers.h"
#include "output/list/listsetup.h"
#include "strata/stratatable.h"
#include "ui/list/ichiranhyo.h"
#include "ui/main/wldata.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

using namespace aquivo;
using aquivo::test::FakePrompter;

namespace {

// Printers as a machine might list them.
class FakePrinters : public PrinterSystem
{
public:
    QList<InstalledPrinter> list;
    QString defaultName;
    // Returns the list as set; an empty list stands for a machine with no printer.
    QList<InstalledPrinter> printers() const override { return list; }
    QString defaultDevice() const override { return defaultName; }
};

// Plotter's paper 256 and bin 99 have no names and its copies are 0, which the dialog shows as
// fallback entries. Laser_Office is the system default printer.
FakePrinters office()
{
    FakePrinters p;
    p.list = {
        {QStringLiteral("Kyoto_A3"), QStringLiteral("Generic PostScript"), QStringLiteral("2F 設計室"), 8, 1, 1, 1},
        {QStringLiteral("Laser_Office"), QStringLiteral("Laser LX-400"), QStringLiteral("1F 事務室"), 9, 7, 1, 1},
        {QStringLiteral("Plotter"), QStringLiteral("Roll plotter"), QStringLiteral("倉庫"), 256, 99, 2, 0},
    };
    p.defaultName = QStringLiteral("Laser_Office");
    return p;
}

QStringList items(const QComboBox *combo)
{
    QStringList all;
    for (int i = 0; i < combo->count(); ++i)
        all << combo->itemText(i);
    return all;
}

class FrmPDialogTest : public ::testing::Test
{
protected:
    std::unique_ptr<FrmPDialog> open()
    {
        auto d = std::make_unique<FrmPDialog>(choice, printers);
        d->show();
        d->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(d.get()));
        return d;
    }

    // Emits activated as a user pick would, since setCurrentIndex alone does not. The ASSERT only
    // leaves this helper.
    static void chooseText(QComboBox *combo, const QString &text)
    {
        const int i = combo->findText(text);
        ASSERT_GE(i, 0) << text.toStdString();
        combo->setCurrentIndex(i);
        Q_EMIT combo->activated(i);
    }

    FakePrinters printers = office();
    // Paper 9, bin 7 and orientation 2 differ from Kyoto_A3's own entry, so the tests can tell the
    // shown choice from the printer's settings.
    PrinterChoice choice{.device = QStringLiteral("Kyoto_A3"), .paperSize = 9, .paperBin = 7, .orientation = 2, .copies = 1};
};

} // namespace

TEST_F(FrmPDialogTest, ListsTheChoiceThenEveryPrinterAndThePaperNames)
{
    auto d = open();
    EXPECT_EQ(d->windowTitle(), QStringLiteral("プリンタ設定"));
    // The chosen device heads the list and every installed printer follows, so Kyoto_A3 appears
    // twice and index 0 is the choice.
    EXPECT_EQ(items(d->CmbPrName),
              (QStringList{QStringLiteral("Kyoto_A3"), QStringLiteral("Kyoto_A3"), QStringLiteral("Laser_Office"),
                           QStringLiteral("Plotter")}));
    EXPECT_EQ(d->CmbPrName->currentIndex(), 0);
    EXPECT_EQ(d->LblSyurui->text(), QStringLiteral("種類:    Generic PostScript"));
    EXPECT_EQ(d->LblBasyo->text(), QStringLiteral("場所:    2F 設計室"));

    const QStringList sizes = items(d->CmbPSize);
    ASSERT_EQ(sizes.size(), 16);
    EXPECT_EQ(sizes.first(), QStringLiteral("レター、8 1/2 x 11 inch"));
    EXPECT_EQ(sizes[8], QStringLiteral("A4、210 x 297 mm"));
    EXPECT_EQ(sizes.last(), QStringLiteral("その他(不明)"));
    const QStringList bins = items(d->CmbKyushi);
    ASSERT_EQ(bins.size(), 13);
    EXPECT_EQ(bins.first(), QStringLiteral("上部トレイ"));
    EXPECT_EQ(bins.mid(11), (QStringList{QStringLiteral("カセットカートリッジ"), QStringLiteral("その他(不明)")}));

    // The choice shown, not the printer's own settings.
    EXPECT_EQ(d->CmbPSize->currentText(), QStringLiteral("A4、210 x 297 mm"));
    EXPECT_EQ(d->CmbKyushi->currentText(), QStringLiteral("自動(既定値)"));
    EXPECT_EQ(d->TxbBusu->text(), QStringLiteral("1"));
    EXPECT_TRUE(d->OptPOri[1]->isChecked());
    // Orientation 2 checks the second radio button and lays the sample label wider than it is
    // tall.
    EXPECT_GT(d->LblPOri->width(), d->LblPOri->height()) << "the sample lies wide for landscape";
}

TEST_F(FrmPDialogTest, AChosenPrinterBringsItsOwnPaper)
{
    auto d = open();
    chooseText(d->CmbPrName, QStringLiteral("Plotter"));
    EXPECT_EQ(d->LblSyurui->text(), QStringLiteral("種類:    Roll plotter"));
    EXPECT_EQ(d->LblBasyo->text(), QStringLiteral("場所:    倉庫"));
    // Codes with no name, and copies of 0, show as the Part's fallbacks.
    EXPECT_EQ(d->CmbPSize->currentText(), QStringLiteral("その他(不明)"));
    EXPECT_EQ(d->CmbKyushi->currentText(), QStringLiteral("その他(不明)"));
    EXPECT_EQ(d->TxbBusu->text(), QStringLiteral("1"));
    EXPECT_TRUE(d->OptPOri[1]->isChecked());

    chooseText(d->CmbPrName, QStringLiteral("Laser_Office"));
    EXPECT_EQ(d->CmbPSize->currentText(), QStringLiteral("A4、210 x 297 mm"));
    EXPECT_TRUE(d->OptPOri[0]->isChecked());
    EXPECT_GT(d->LblPOri->height(), d->LblPOri->width());
}

// Codes without a name show as the fallback entry. OK then stores 0 for them, even when the
// fallback is picked explicitly. Once a named paper has been picked, picking the fallback
// afterwards keeps that paper's code, so B5 still stores 13.
TEST_F(FrmPDialogTest, UnknownCodesAreStoredAsZeroUnlessAPaperIsPicked)
{
    choice = {.device = QStringLiteral("Plotter"), .paperSize = 256, .paperBin = 15, .orientation = 1, .copies = 1};
    {
        auto d = open();
        EXPECT_EQ(d->CmbPSize->currentText(), QStringLiteral("その他(不明)"));
        EXPECT_EQ(d->CmbKyushi->currentText(), QStringLiteral("その他(不明)"));
        // Picking "その他(不明)" itself keeps the code it had.
        chooseText(d->CmbPSize, QStringLiteral("その他(不明)"));
        QTest::mouseClick(d->CmdOK, Qt::LeftButton);
        EXPECT_TRUE(d->applyRequested());
    }
    EXPECT_EQ(choice.paperSize, 0);
    EXPECT_EQ(choice.paperBin, 0);

    auto d = open();
    chooseText(d->CmbPSize, QStringLiteral("B5、182 x 257 mm"));
    chooseText(d->CmbKyushi, QStringLiteral("手差し"));
    chooseText(d->CmbPSize, QStringLiteral("その他(不明)"));
    QTest::mouseClick(d->CmdOK, Qt::LeftButton);
    EXPECT_EQ(choice.paperSize, 13);
    EXPECT_EQ(choice.paperBin, 4);
}

TEST_F(FrmPDialogTest, CopiesOutsideOneTo999BecomeOne)
{
    auto d = open();
    const struct
    {
        const char *typed;
        const char *shown;
    } cases[] = {{"0", "1"}, {"1000", "1"}, {"-3", "1"}, {"abc", "1"}, {"999", "999"}, {"12", "12"}};
    for (const auto &c : cases) {
        d->TxbBusu->setFocus();
        d->TxbBusu->selectAll();
        QTest::keyClicks(d->TxbBusu, QString::fromLatin1(c.typed));
        QTest::keyClick(d->TxbBusu, Qt::Key_Tab);
        EXPECT_EQ(d->TxbBusu->text(), QString::fromLatin1(c.shown)) << c.typed;
        // The bar follows the box (it holds minus the copies).
        EXPECT_EQ(-d->VScroll1->value(), QString::fromLatin1(c.shown).toInt()) << c.typed;
    }
    // The spin bar writes its value into the box.
    d->VScroll1->setValue(-13);
    EXPECT_EQ(d->TxbBusu->text(), QStringLiteral("13"));
    QTest::mouseClick(d->CmdOK, Qt::LeftButton);
    EXPECT_EQ(choice.copies, 13);
}

TEST_F(FrmPDialogTest, TheSpinBarsUpArrowRaisesTheCopiesAndItsDownArrowLowersThem)
{
    auto d = open();
    d->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(d.get()));
    QScrollBar *bar = d->VScroll1;
    // Copies the bar's state into a style option so the current style reports where its two arrows
    // are drawn, with no assumed pixel positions.
    QStyleOptionSlider option;
    option.initFrom(bar);
    option.orientation = bar->orientation();
    option.minimum = bar->minimum();
    option.maximum = bar->maximum();
    option.sliderPosition = bar->sliderPosition();
    option.sliderValue = bar->value();
    option.singleStep = bar->singleStep();
    option.pageStep = bar->pageStep();
    option.upsideDown = bar->invertedAppearance();
    const QPoint up = bar->style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSubLine, bar).center();
    const QPoint down = bar->style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarAddLine, bar).center();
    ASSERT_LT(up.y(), down.y()) << "the sub-line arrow is the upper one";

    d->TxbBusu->setFocus();
    d->TxbBusu->selectAll();
    QTest::keyClicks(d->TxbBusu, QStringLiteral("5"));
    // No Tab is pressed after typing 5, yet the step starts from 5. The bar holds minus the
    // copies, so the sub-line arrow lowers the value and raises the count.
    QTest::mouseClick(bar, Qt::LeftButton, {}, up);
    EXPECT_EQ(d->TxbBusu->text(), QStringLiteral("6")) << "the up arrow (▲) raises";
    QTest::mouseClick(bar, Qt::LeftButton, {}, up);
    EXPECT_EQ(d->TxbBusu->text(), QStringLiteral("7"));
    QTest::mouseClick(bar, Qt::LeftButton, {}, down);
    EXPECT_EQ(d->TxbBusu->text(), QStringLiteral("6")) << "the down arrow (▼) lowers";
    bar->setFocus();
    QTest::keyClick(bar, Qt::Key_Up);
    EXPECT_EQ(d->TxbBusu->text(), QStringLiteral("7")) << "the Up key raises";
    QTest::keyClick(bar, Qt::Key_Down);
    QTest::keyClick(bar, Qt::Key_Down);
    EXPECT_EQ(d->TxbBusu->text(), QStringLiteral("5"));

    // The ends hold: ▼ at 1 stays 1, ▲ at 999 stays 999.
    d->TxbBusu->setText(QStringLiteral("1"));
    bar->setValue(-1);
    QTest::mouseClick(bar, Qt::LeftButton, {}, down);
    EXPECT_EQ(d->TxbBusu->text(), QStringLiteral("1"));
    bar->setValue(-999);
    QTest::mouseClick(bar, Qt::LeftButton, {}, up);
    EXPECT_EQ(d->TxbBusu->text(), QStringLiteral("999"));
}

// Cancel after changing the printer and orientation still requests an apply, but the choice comes
// back as it was before opening. Closing the window requests nothing and the choice stays
// unchanged.
TEST_F(FrmPDialogTest, CancelRestoresAndReappliesTheChoiceClosingAppliesNothing)
{
    const PrinterChoice before = choice;
    {
        auto d = open();
        chooseText(d->CmbPrName, QStringLiteral("Laser_Office"));
        d->OptPOri[0]->setChecked(true);
        QTest::mouseClick(d->CmdCancel, Qt::LeftButton);
        EXPECT_TRUE(d->applyRequested());
    }
    EXPECT_EQ(choice.device, before.device);
    EXPECT_EQ(choice.paperSize, before.paperSize);
    EXPECT_EQ(choice.orientation, before.orientation);

    auto d = open();
    chooseText(d->CmbPrName, QStringLiteral("Laser_Office"));
    d->close();
    EXPECT_FALSE(d->applyRequested());
    EXPECT_EQ(choice.device, before.device);
}

// The picked printer, paper, bin and orientation are saved to a settings file and read back with a
// different system printer as the fallback, and the file's values win. Reopening the dialog on the
// loaded choice shows the same picks.
TEST_F(FrmPDialogTest, TheChoiceGoesThroughTheSettingsFile)
{
    {
        auto d = open();
        chooseText(d->CmbPrName, QStringLiteral("Laser_Office"));
        chooseText(d->CmbPSize, QStringLiteral("A4 Small、210 x 297 mm"));
        chooseText(d->CmbKyushi, QStringLiteral("カセットカートリッジ"));
        d->OptPOri[1]->setChecked(true);
        QTest::mouseClick(d->CmdOK, Qt::LeftButton);
    }
    QTemporaryDir dir;
    AppSettings settings;
    settings.printer = choice;
    ASSERT_TRUE(SaveSettings(settings, dir.path()).ok);
    // The system's printer is the fallback; the file overrides it.
    const AppSettings read = LoadSettings(dir.path(), PrinterChoice{.device = QStringLiteral("Kyoto_A3"), .paperSize = 8, .paperBin = 1, .orientation = 1, .copies = 1});
    EXPECT_EQ(read.printer.device, QStringLiteral("Laser_Office"));
    EXPECT_EQ(read.printer.paperSize, 10);
    EXPECT_EQ(read.printer.paperBin, 14);
    EXPECT_EQ(read.printer.orientation, 2);
    EXPECT_EQ(read.printer.copies, 1) << "copies are not kept";

    choice = read.printer;
    auto d = open();
    EXPECT_EQ(d->CmbPrName->currentText(), QStringLiteral("Laser_Office"));
    EXPECT_EQ(d->CmbPSize->currentText(), QStringLiteral("A4 Small、210 x 297 mm"));
    EXPECT_EQ(d->CmbKyushi->currentText(), QStringLiteral("カセットカートリッジ"));
    EXPECT_TRUE(d->OptPOri[1]->isChecked());
}

TEST_F(FrmPDialogTest, WithNoChosenPrinterTheCurrentOneIsNamedAndNothingElseFilled)
{
    // With no device named, the list starts with the system default and the paper list stays empty
    // until a printer is picked. Picking Kyoto_A3 brings its paper code 8.
    choice = PrinterChoice{};
    choice.device.clear();
    auto d = open();
    EXPECT_EQ(d->CmbPrName->itemText(0), QStringLiteral("Laser_Office"));
    EXPECT_EQ(d->CmbPSize->count(), 0);
    chooseText(d->CmbPrName, QStringLiteral("Kyoto_A3"));
    EXPECT_EQ(d->CmbPSize->currentText(), QStringLiteral("A3、297 x 420 mm"));
    QTest::mouseClick(d->CmdOK, Qt::LeftButton);
    EXPECT_EQ(choice.device, QStringLiteral("Kyoto_A3"));
    EXPECT_EQ(choice.paperSize, 8);
}

TEST(PrinterSettingsCommand, NoPrinterIsSaidAndNothingChanges)
{
    FakePrompter prompter;
    const FakePrinters none;
    PrinterChoice choice{.device = QStringLiteral("Gone"), .paperSize = 9, .paperBin = 7, .orientation = 1, .copies = 3};
    // With no printers the function returns false after one message, and the choice keeps its
    // device and copies.
    EXPECT_FALSE(RunPrinterSettings(choice, prompter, nullptr, &none));
    ASSERT_EQ(prompter.said.size(), 1);
    EXPECT_EQ(prompter.said[0].title, QStringLiteral("プリンタ設定"));
    EXPECT_TRUE(prompter.said[0].text.contains(QStringLiteral("プリンタがインストールされていません")));
    EXPECT_EQ(choice.device, QStringLiteral("Gone"));
    EXPECT_EQ(choice.copies, 3);
}

TEST(PrinterSettingsCommand, MenuAndToolbarOpenTheDialog)
{
    QTemporaryDir dir;
    FakePrompter prompter;
    const FakePrinters printers = office();
    auto w = std::make_unique<WLdata>(dir.path() + QLatin1Char('/'), &prompter);
    w->setPrinterSystem(&printers);
    ASSERT_TRUE(w->mnuPrDialg->isEnabled());
    w->settings().printer = PrinterChoice{.device = QStringLiteral("Kyoto_A3"), .paperSize = 8, .paperBin = 1, .orientation = 1, .copies = 1};
    // The dialog is modal inside trigger, so this queued timer picks Plotter without emitting
    // activated and presses OK; the window's settings then name Plotter and no message is shown.
    QTimer::singleShot(0, [] {
        auto *d = qobject_cast<FrmPDialog *>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        d->CmbPrName->setCurrentIndex(d->CmbPrName->findText(QStringLiteral("Plotter")));
        QTest::mouseClick(d->CmdOK, Qt::LeftButton);
    });
    w->mnuPrDialg->trigger();
    EXPECT_EQ(w->settings().printer.device, QStringLiteral("Plotter"));
    EXPECT_TRUE(prompter.said.isEmpty());
}

TEST(PrinterSettingsCommand, TheResultListsPrinterButtonOpensTheDialog)
{
    QTemporaryDir dir;
    FakePrompter prompter;
    const FakePrinters printers = office();
    ListSetup setup;
    StrataTable strata;
    AppSettings settings;
    settings.printer = PrinterChoice{.device = QStringLiteral("Kyoto_A3"), .paperSize = 8};
    // The list holds the same settings object, so the test reads the stored choice straight from
    // it after the button's modal dialog closes.
    IchiranHyo list(setup, strata, settings, dir.path(), prompter);
    list.setPrinterSystem(&printers);
    list.show();
    ASSERT_TRUE(list.printerButton()->isEnabled());
    QTimer::singleShot(0, [] {
        auto *d = qobject_cast<FrmPDialog *>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        const int a4 = d->CmbPSize->findText(QStringLiteral("A4、210 x 297 mm"));
        d->CmbPSize->setCurrentIndex(a4);
        Q_EMIT d->CmbPSize->activated(a4);
        QTest::mouseClick(d->CmdOK, Qt::LeftButton);
    });
    QTest::mouseClick(list.printerButton(), Qt::LeftButton);
    // Paper 9 is the code for the A4 entry; the device stays as it was because only the paper was
    // changed.
    EXPECT_EQ(settings.printer.paperSize, 9);
    EXPECT_EQ(settings.printer.device, QStringLiteral("Kyoto_A3"));
}
