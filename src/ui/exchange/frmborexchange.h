#pragma once

#include "exchange/exchangesettings.h"
#include "exchange/exchangewalk.h"

#include <QDialog>

#include <array>

class QComboBox;
class QLineEdit;
class QPushButton;

namespace aquivo {

class Prompter;
struct TestRecord;

// The exchange settings window: what an XML data-sheet document needs
// beyond the test, kept in JFTEXCH.INI, and the command that writes the
// document of the current test.
class FrmBorExchange : public QDialog
{
    Q_OBJECT

public:
    // The record is analysed and written by the create button; the settings
    // are read from and written to JFTEXCH.INI in dataFolder.
    FrmBorExchange(TestRecord &record, const QString &dataFolder, Prompter &prompter, QWidget *parent = nullptr);

    const ExchangeSettings &settings() const { return m_settings; }

    QLineEdit *field(int n) const { return TxbHyodai[std::size_t(n)]; }
    QComboBox *codeBox(int n) const { return CmbCode[std::size_t(n)]; }
    QPushButton *clearButton() const { return CmdClear; }
    QPushButton *createButton() const { return CmdBEDfile; }
    QPushButton *okButton() const { return CmdOK; }
    QPushButton *cancelButton() const { return CmdCancel; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void CmdClear_Click();
    void CmdBEDfile_Click();
    void CmdOK_Click();

    void build();
    void showValues();
    void takeValues();
    QWidget *slotWidget(ExchangeSlot slot) const;
    void reportFileError(const QString &path, const QString &reason);

    TestRecord &m_record;
    QString m_dataFolder;
    Prompter &m_prompter;
    ExchangeSettings m_settings;

    std::array<QLineEdit *, ExchangeSettings::TextCount> TxbHyodai{};
    std::array<QComboBox *, ExchangeSettings::CodeCount> CmbCode{};
    QPushButton *CmdClear = nullptr;
    QPushButton *CmdBEDfile = nullptr;
    QPushButton *CmdOK = nullptr;
    QPushButton *CmdCancel = nullptr;
};

} // namespace aquivo
