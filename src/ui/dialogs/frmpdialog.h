#pragma once

#include "core/settings.h"

#include <QDialog>

#include <array>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QScrollBar;

namespace aquivo {

class PrinterSystem;
class Prompter;

// Names of the printer paper-size codes 0-15 and bin codes 0-14 ("" for
// the bins without a name); code 0 is "その他(不明)".
QString PaperSizeName(int code);
QString PaperBinName(int code);

// The printer settings dialog "プリンタ設定": the program's own choice of
// printer, paper size, paper bin, copies and orientation. OK stores the
// shown choice; Cancel puts back the one it opened with. Either asks for
// the choice to be applied; closing the window otherwise leaves it alone.
class FrmPDialog : public QDialog
{
    Q_OBJECT

public:
    FrmPDialog(PrinterChoice &choice, const PrinterSystem &printers, QWidget *parent = nullptr);

    bool applyRequested() const { return m_apply; }
    // The codes the dialog would store now.
    int sizeCode() const { return m_size; }
    int binCode() const { return m_bin; }

    void accept() override;
    void reject() override;

    QComboBox *CmbPrName = nullptr;
    QLabel *LblSyurui = nullptr;
    QLabel *LblBasyo = nullptr;
    QComboBox *CmbPSize = nullptr;
    QComboBox *CmbKyushi = nullptr;
    QLineEdit *TxbBusu = nullptr;
    QScrollBar *VScroll1 = nullptr;
    std::array<QRadioButton *, 2> OptPOri{};
    QLabel *LblPOri = nullptr;
    QPushButton *CmdOK = nullptr;
    QPushButton *CmdCancel = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void showChoice();
    void showPaper(int size, int bin);
    void showCopies(int copies);
    void showOrientation(int orientation);
    void onPrinterChosen(int index);
    void onSizeChosen(int index);
    void onBinChosen(int index);
    void onCopiesEdited(const QString &text);
    void onCopiesLeft();

    PrinterChoice &m_choice;
    const PrinterChoice m_before;
    const PrinterSystem &m_printers;
    int m_size = 0;
    int m_bin = 0;
    bool m_apply = false;
    bool m_filling = false;
};

// The printer settings command of the main window and the result list:
// with no printer installed it says so and changes nothing; otherwise it
// shows the dialog. True when the choice is to be applied. printers:
// nullptr for the printers of this machine.
bool RunPrinterSettings(PrinterChoice &choice, Prompter &prompter, QWidget *parent,
                        const PrinterSystem *printers = nullptr);

} // namespace aquivo
