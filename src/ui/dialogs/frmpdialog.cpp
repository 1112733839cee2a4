/*
 * Shows and edits the program's PrinterChoice: the printer, the paper size and bin codes, the
 * copies and the orientation. showChoice fills the controls once from the choice; picking another
 * installed printer refills them from that printer's values through showCopies, showPaper and
 * showOrientation. m_filling marks changes made by code, so handlers fired by them do not echo the
 * change back. The copies box and the scroll bar mirror each other, with the bar holding the
 * negated count. accept writes a new choice and reject restores the opening one, and both set
 * m_apply, which RunPrinterSettings returns after the modal run.
 */
#include "frmpdialog.h"

#include "ui/twips.h"

#include "prompter.h"

#include "core/numberformat.h"
#include "render/printers.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

namespace aquivo {

namespace {

// The index is the paper-size code, so the sixteen entries cover codes 0 to kLastSize.
const char16_t *const kSizeNames[] = {
    u"その他(不明)",
    u"レター、8 1/2 x 11 inch",
    u"レター スモール、8 1/2 x 11 inch",
    u"タブロイド、11 x 17 inch",
    u"レジャー、17 x 11 inch",
    u"リーガル、8 1/2 x 14 inch",
    u"ステートメント、5 1/2 x 8 1/2 inch",
    u"エグゼクティブ、7 1/2 x 10 1/2 inch",
    u"A3、297 x 420 mm",
    u"A4、210 x 297 mm",
    u"A4 Small、210 x 297 mm",
    u"A5、148 x 210 mm",
    u"B4、250 x 354 mm",
    u"B5、182 x 257 mm",
    u"フォリオ、8 1/2 x 13 inch",
    u"クォート、215 x 275 mm",
};

// The index is the bin code 0 to kLastBin; codes 12 and 13 have empty names, and showPaper never
// lists them.
const char16_t *const kBinNames[] = {
    u"その他(不明)", u"上部トレイ",     u"下部トレイ",     u"中央トレイ",   u"手差し",
    u"封筒フィーダ", u"封筒、手差し可", u"自動(既定値)",   u"トラクタフィーダ", u"小型フィーダ",
    u"大型トレイ",   u"大容量フィーダ", u"",               u"",             u"カセットカートリッジ",
};

// These are the highest codes the tables hold; every table index goes through a check against
// these first.
constexpr int kLastSize = 15;
constexpr int kLastBin = 14;

// Out-of-range codes are shown, and kept, as "その他(不明)".
int knownSize(int code)
{
    return code >= 0 && code <= kLastSize ? code : 0;
}

int knownBin(int code)
{
    return code >= 0 && code <= kLastBin ? code : 0;
}

// The number ReadNumber gives is truncated to int by the cast.
int copiesOf(const QString &text)
{
    return int(ReadNumber(text));
}

// Both "0" and "1000" fall outside; callers show or store 1 instead.
bool copiesInRange(int copies)
{
    return copies >= 1 && copies <= 999;
}


} // namespace

// A code outside 0 to 15 gives an empty string here, whereas knownSize maps such a code to 0.
QString PaperSizeName(int code)
{
    return code >= 0 && code <= kLastSize ? QString::fromUtf16(kSizeNames[code]) : QString();
}

QString PaperBinName(int code)
{
    return code >= 0 && code <= kLastBin ? QString::fromUtf16(kBinNames[code]) : QString();
}

FrmPDialog::FrmPDialog(PrinterChoice &choice, const PrinterSystem &printers, QWidget *parent)
    : QDialog(parent)
    , m_choice(choice)
    , m_before(choice)
    , m_printers(printers)
{
    setObjectName(QStringLiteral("FrmPDialog"));
    setWindowTitle(QStringLiteral("プリンタ設定"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    // Printer.
    auto *printerFrame = new QGroupBox(QStringLiteral("プリンタ"));
    auto *printerGrid = new QGridLayout(printerFrame);
    CmbPrName = new QComboBox;
    CmbPrName->setObjectName(QStringLiteral("CmbPrName"));
    CmbPrName->setMinimumWidth(px(4200));
    auto *nameLabel = new QLabel(QStringLiteral("名前(&N):"));
    nameLabel->setBuddy(CmbPrName);
    LblSyurui = new QLabel;
    LblBasyo = new QLabel;
    for (QLabel *l : {LblSyurui, LblBasyo})
        l->setTextInteractionFlags(Qt::TextSelectableByMouse);
    printerGrid->addWidget(nameLabel, 0, 0);
    printerGrid->addWidget(CmbPrName, 0, 1);
    printerGrid->addWidget(LblSyurui, 1, 0, 1, 2);
    printerGrid->addWidget(LblBasyo, 2, 0, 1, 2);
    printerGrid->setColumnStretch(1, 1);

    // Paper.
    auto *paperFrame = new QGroupBox(QStringLiteral("用紙"));
    auto *paperGrid = new QGridLayout(paperFrame);
    CmbPSize = new QComboBox;
    CmbPSize->setObjectName(QStringLiteral("CmbPSize"));
    CmbKyushi = new QComboBox;
    CmbKyushi->setObjectName(QStringLiteral("CmbKyushi"));
    auto *sizeLabel = new QLabel(QStringLiteral("サイズ(&Z):"));
    sizeLabel->setBuddy(CmbPSize);
    auto *binLabel = new QLabel(QStringLiteral("給紙方法(&S):"));
    binLabel->setBuddy(CmbKyushi);
    TxbBusu = new QLineEdit;
    TxbBusu->setObjectName(QStringLiteral("TxbBusu"));
    TxbBusu->setAlignment(Qt::AlignRight);
    TxbBusu->setFixedWidth(px(700));
    VScroll1 = new QScrollBar(Qt::Vertical);
    VScroll1->setObjectName(QStringLiteral("VScroll1"));
    // A scroll bar's up arrow, the Up key and the wheel turned up all lower
    // its value; the bar holds minus the copies, so each of them raises the
    // number of copies, and the handle stands high for many.
    VScroll1->setRange(-999, -1);
    VScroll1->setFixedHeight(TxbBusu->sizeHint().height());
    auto *copiesLabel = new QLabel(QStringLiteral("部数(&C)"));
    copiesLabel->setBuddy(TxbBusu);
    auto *copiesRow = new QHBoxLayout;
    copiesRow->setSpacing(0);
    copiesRow->addWidget(TxbBusu);
    copiesRow->addWidget(VScroll1);
    copiesRow->addSpacing(6);
    copiesRow->addWidget(new QLabel(QStringLiteral("部 (1-999)")));
    copiesRow->addStretch();
    paperGrid->addWidget(sizeLabel, 0, 0);
    paperGrid->addWidget(CmbPSize, 0, 1);
    paperGrid->addWidget(binLabel, 1, 0);
    paperGrid->addWidget(CmbKyushi, 1, 1);
    paperGrid->addWidget(copiesLabel, 2, 0);
    paperGrid->addLayout(copiesRow, 2, 1);
    paperGrid->setColumnStretch(1, 1);

    // Orientation, with a sample letter standing tall or lying wide.
    auto *orientFrame = new QGroupBox(QStringLiteral("印刷の向き"));
    OptPOri[0] = new QRadioButton(QStringLiteral("縦(&P)"));
    OptPOri[1] = new QRadioButton(QStringLiteral("横(&L)"));
    auto *sample = new QWidget;
    sample->setFixedSize(px(1000), px(1000));
    LblPOri = new QLabel(QStringLiteral("A"), sample);
    LblPOri->setObjectName(QStringLiteral("LblPOri"));
    LblPOri->setAlignment(Qt::AlignCenter);
    LblPOri->setFont(QFont(QStringLiteral("Times New Roman"), 18));
    LblPOri->setFrameShape(QFrame::Box);
    LblPOri->setAutoFillBackground(true);
    LblPOri->setBackgroundRole(QPalette::Base);
    auto *orientRow = new QHBoxLayout(orientFrame);
    auto *optColumn = new QVBoxLayout;
    optColumn->addWidget(OptPOri[0]);
    optColumn->addWidget(OptPOri[1]);
    optColumn->addStretch();
    orientRow->addWidget(sample);
    orientRow->addLayout(optColumn);
    orientRow->addStretch();

    CmdOK = new QPushButton(QStringLiteral("Ｏ　Ｋ (&O)"));
    CmdCancel = new QPushButton(QStringLiteral("キャンセル(&Q)"));
    CmdOK->setDefault(true);
    connect(CmdOK, &QPushButton::clicked, this, &FrmPDialog::accept);
    connect(CmdCancel, &QPushButton::clicked, this, &FrmPDialog::reject);
    auto *buttons = new QVBoxLayout;
    buttons->addStretch();
    buttons->addWidget(CmdOK);
    buttons->addWidget(CmdCancel);

    auto *bottom = new QHBoxLayout;
    bottom->addWidget(orientFrame);
    bottom->addStretch();
    bottom->addLayout(buttons);
    auto *root = new QVBoxLayout(this);
    root->addWidget(printerFrame);
    root->addWidget(paperFrame);
    root->addLayout(bottom);

    connect(CmbPrName, &QComboBox::activated, this, &FrmPDialog::onPrinterChosen);
    connect(CmbPSize, &QComboBox::activated, this, &FrmPDialog::onSizeChosen);
    connect(CmbKyushi, &QComboBox::activated, this, &FrmPDialog::onBinChosen);
    connect(TxbBusu, &QLineEdit::textEdited, this, &FrmPDialog::onCopiesEdited);
    // Bar to text, so a value of -5 shows "5". Skipped while m_filling, so when onCopiesEdited
    // moves the bar, text typed as "05" is not rewritten as "5".
    connect(VScroll1, &QScrollBar::valueChanged, this, [this](int value) {
        if (!m_filling)
            TxbBusu->setText(FormatValue(-value, u"0"));
    });
    // Only the button being turned on acts; i+1 maps buttons 0 and 1 to orientation codes 1
    // (portrait) and 2 (landscape).
    for (int i = 0; i < 2; ++i) {
        connect(OptPOri[std::size_t(i)], &QRadioButton::toggled, this, [this, i](bool on) {
            if (on)
                showOrientation(i + 1);
        });
    }
    // The filter selects the text on focus-in and corrects an out-of-range count on focus-out.
    TxbBusu->installEventFilter(this);

    showChoice();
}

void FrmPDialog::showChoice()
{
    m_filling = true;
    // The codes are normalised here even when showPaper is never reached, so sizeCode() reports 0
    // for a stored code such as 40.
    m_size = knownSize(m_choice.paperSize);
    m_bin = knownBin(m_choice.paperBin);

    // The chosen printer first, then every installed one in the system's order.
    QString first = m_choice.device;
    // With no stored device, the name resolve gives for an empty request heads the list; that name
    // can appear again among the installed printers that follow.
    if (first.isEmpty()) {
        if (const auto current = m_printers.resolve(QString()))
            first = current->device;
    }
    CmbPrName->clear();
    CmbPrName->addItem(first);
    for (const InstalledPrinter &p : m_printers.printers())
        CmbPrName->addItem(p.device);
    CmbPrName->setCurrentIndex(0);

    // The driver and location are shown only when the first name is installed; otherwise both
    // labels stay empty.
    if (const auto shown = m_printers.find(first)) {
        LblSyurui->setText(QStringLiteral("種類:    ") + shown->driver);
        LblBasyo->setText(QStringLiteral("場所:    ") + shown->location);
    }
    m_filling = false;
    // With no stored device, the copies box, the paper lists and the orientation stay unfilled
    // until the user picks a printer.
    if (m_choice.device.isEmpty())
        return;
    showCopies(m_choice.copies);
    showPaper(m_size, m_bin);
    showOrientation(m_choice.orientation == 2 ? 2 : 1);
}

void FrmPDialog::showPaper(int size, int bin)
{
    m_filling = true;
    m_size = knownSize(size);
    m_bin = knownBin(bin);
    // Codes 1 to 15 come first and 0 last, so "その他(不明)" sits at the bottom; the item data holds
    // the code, so findData selects by code: A4, code 9, is index 8.
    CmbPSize->clear();
    for (int code = 1; code <= kLastSize; ++code)
        CmbPSize->addItem(PaperSizeName(code), code);
    CmbPSize->addItem(PaperSizeName(0), 0);
    CmbPSize->setCurrentIndex(CmbPSize->findData(m_size));
    CmbKyushi->clear();
    // Bins 1 to 11, then 14, then 0 are listed. A kept code of 12 or 13 has no item, so findData
    // gives -1 and nothing is selected, while m_bin still holds the code.
    for (int code = 1; code <= 11; ++code)
        CmbKyushi->addItem(PaperBinName(code), code);
    CmbKyushi->addItem(PaperBinName(14), 14);
    CmbKyushi->addItem(PaperBinName(0), 0);
    CmbKyushi->setCurrentIndex(CmbKyushi->findData(m_bin));
    m_filling = false;
}

void FrmPDialog::showCopies(int copies)
{
    m_filling = true;
    // A count outside 1 to 999 is shown as 1; the bar takes the negated count, so 3 sets it to -3.
    const int shown = copiesInRange(copies) ? copies : 1;
    TxbBusu->setText(FormatValue(shown, u"0"));
    VScroll1->setValue(-shown);
    m_filling = false;
}

void FrmPDialog::showOrientation(int orientation)
{
    const bool wide = orientation == 2;
    // Checking the button fires toggled(true), which calls this again with the same code; the
    // second setChecked finds the button already checked and emits nothing, so there is only one
    // round.
    OptPOri[wide ? 1 : 0]->setChecked(true);
    // The letter's box stands tall for portrait and lies wide for landscape.
    if (wide)
        LblPOri->setGeometry(px(315), px(675) - px(420), px(555), px(420));
    else
        LblPOri->setGeometry(px(360), px(620) - px(420), px(420), px(555));
}

void FrmPDialog::onPrinterChosen(int index)
{
    // activated can report -1; changes made while filling are ignored.
    if (m_filling || index < 0)
        return;
    const auto printer = m_printers.find(CmbPrName->itemText(index));
    if (!printer)
        return; // not installed: the shown values stay
    LblSyurui->setText(QStringLiteral("種類:    ") + printer->driver);
    LblBasyo->setText(QStringLiteral("場所:    ") + printer->location);
    // The printer's own count is used when it lies in 1 to 999, and 1 otherwise.
    showCopies(printer->copies > 0 && printer->copies < 1000 ? printer->copies : 1);
    showPaper(printer->paperSize, printer->paperBin);
    showOrientation(printer->orientation == 2 ? 2 : 1);
}

void FrmPDialog::onSizeChosen(int index)
{
    // Choosing "その他(不明)" (code 0) leaves m_size unchanged: after A4 (9), sizeCode() stays 9 while
    // the box shows その他.
    const int code = CmbPSize->itemData(index).toInt();
    if (code != 0)
        m_size = code;
}

void FrmPDialog::onBinChosen(int index)
{
    const int code = CmbKyushi->itemData(index).toInt();
    if (code != 0)
        m_bin = code;
}

void FrmPDialog::onCopiesEdited(const QString &text)
{
    // Out-of-range text leaves the bar as it was; the text itself is corrected only when focus
    // leaves or OK is pressed. m_filling stops the bar from rewriting the text being typed.
    const int copies = copiesOf(text);
    if (!copiesInRange(copies))
        return;
    m_filling = true;
    VScroll1->setValue(-copies);
    m_filling = false;
}

void FrmPDialog::onCopiesLeft()
{
    // Only an out-of-range count is replaced; valid text stays as typed.
    if (!copiesInRange(copiesOf(TxbBusu->text())))
        showCopies(1);
}

bool FrmPDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == TxbBusu) {
        // selectAll waits for the event loop, so it runs after the line edit's own handling of
        // this focus event and any click, which could place the cursor and clear the selection.
        if (event->type() == QEvent::FocusIn)
            QTimer::singleShot(0, TxbBusu, &QLineEdit::selectAll);
        else if (event->type() == QEvent::FocusOut)
            onCopiesLeft();
    }
    // Events are only watched here, never consumed.
    return QDialog::eventFilter(watched, event);
}

void FrmPDialog::accept()
{
    // An out-of-range count is reset to 1 before the choice is read.
    onCopiesLeft();
    m_apply = true;
    // A default-constructed choice: any field not set below takes its default, not the value it
    // had before.
    PrinterChoice chosen;
    // The shown name is stored even when that printer is not installed.
    chosen.device = CmbPrName->currentText();
    chosen.paperSize = std::int16_t(m_size);
    chosen.paperBin = std::int16_t(m_bin);
    chosen.copies = std::int16_t(copiesInRange(copiesOf(TxbBusu->text())) ? copiesOf(TxbBusu->text()) : 1);
    // When neither button is checked, as when no device was stored, portrait (1) is stored.
    chosen.orientation = OptPOri[1]->isChecked() ? 2 : 1;
    m_choice = chosen;
    QDialog::accept();
}

void FrmPDialog::reject()
{
    // The caller applies the choice the dialog opened with again.
    m_choice = m_before;
    // Cancel still asks for the choice to be applied, so the caller applies m_before again.
    m_apply = true;
    QDialog::reject();
}

void FrmPDialog::closeEvent(QCloseEvent *event)
{
    // The window frame's close: nothing is stored and nothing applied.
    m_choice = m_before;
    m_apply = false;
    event->accept();
    // done(Rejected) is called directly instead of reject(), which would overwrite m_apply with
    // true.
    QDialog::done(QDialog::Rejected);
}

bool RunPrinterSettings(PrinterChoice &choice, Prompter &prompter, QWidget *parent, const PrinterSystem *printers)
{
    // Built on every call, but used only when no printers are passed in.
    const QtPrinterSystem installed;
    const PrinterSystem &system = printers ? *printers : installed;
    // With no printer installed, the user gets a message, no dialog is shown, the choice is left
    // unchanged and the result is false.
    if (system.printers().isEmpty()) {
        prompter.message(parent, QStringLiteral("プリンタ設定"),
                         QStringLiteral("プリンタがインストールされていません。\nプリンタを追加してから設定してください。"),
                         Prompter::Icon::Information);
        return false;
    }
    FrmPDialog dialog(choice, system, parent);
    // exec's result is not used; applyRequested already tells OK or Cancel (true) from closing the
    // window frame (false).
    dialog.exec();
    return dialog.applyRequested();
}

} // namespace aquivo

#include "moc_frmpdialog.cpp"
