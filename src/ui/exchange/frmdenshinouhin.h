#pragma once

#include "core/settings.h"

#include <QDialog>

#include <array>

class QCheckBox;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QSpinBox;

namespace aquivo {

class Prompter;

// Electronic delivery in one step: the data sheet and the exchange
// document of every listed test file, named TS000nnn.PDF and .XML in one
// folder, with the character check of the delivery.
class FrmDenshiNouhin : public QDialog
{
    Q_OBJECT

public:
    // settings: the sheet settings and the style preselected; dataFolder
    // holds JFTEXCH.INI.
    FrmDenshiNouhin(const AppSettings &settings, const QString &dataFolder, Prompter &prompter,
                    QWidget *parent = nullptr);

    void addFiles(const QStringList &paths);
    QStringList files() const;

    QListWidget *fileList() const { return LstFiles; }
    QPushButton *addButton() const { return CmdAdd; }
    QPushButton *removeButton() const { return CmdDel; }
    QPushButton *upButton() const { return CmdUp; }
    QPushButton *downButton() const { return CmdDown; }
    QRadioButton *styleOption(int style) const { return OptJGSsw[std::size_t(style)]; }
    QSpinBox *firstBox() const { return TxbBangou; }
    QLineEdit *folderBox() const { return TxbFolder; }
    QPushButton *folderButton() const { return CmdFolder; }
    QCheckBox *strictBox() const { return ChkStrict; }
    QProgressBar *progressBar() const { return PrgWrite; }
    QPlainTextEdit *reportBox() const { return TxtReport; }
    QPushButton *startButton() const { return CmdStart; }
    QPushButton *closeButton() const { return CmdClose; }

public Q_SLOTS:
    // Not while writing: the report would be lost.
    void reject() override;

private:
    void build();
    void CmdAdd_Click();
    void CmdDel_Click();
    void moveSelected(int step);
    void CmdFolder_Click();
    void CmdStart_Click();
    void updateButtons();
    int chosenStyle() const;
    void setRunning(bool running);

    AppSettings m_settings;
    QString m_dataFolder;
    Prompter &m_prompter;
    QString m_lastFolder; // where the file dialog opens next
    bool m_running = false;

    QListWidget *LstFiles = nullptr;
    QPushButton *CmdAdd = nullptr;
    QPushButton *CmdDel = nullptr;
    QPushButton *CmdUp = nullptr;
    QPushButton *CmdDown = nullptr;
    std::array<QRadioButton *, 3> OptJGSsw{};
    QSpinBox *TxbBangou = nullptr;
    QLineEdit *TxbFolder = nullptr;
    QPushButton *CmdFolder = nullptr;
    QCheckBox *ChkStrict = nullptr;
    QProgressBar *PrgWrite = nullptr;
    QPlainTextEdit *TxtReport = nullptr;
    QPushButton *CmdStart = nullptr;
    QPushButton *CmdClose = nullptr;
};

} // namespace aquivo
