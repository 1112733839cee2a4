#pragma once

#include "core/settings.h"
#include "exchange/sitestable.h"

#include <QDialog>

#include <array>

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTableWidget;

namespace aquivo {

class Prompter;

// Electronic delivery in one step: the data sheet and the exchange
// document of every listed test file, as TS000nnn.PDF and .XML in the
// BORING/TEST tree (one folder per borehole, from the sites table it edits)
// or in one folder, with the findings of the delivery.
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
    QRadioButton *treeOption() const { return OptTree; }
    QRadioButton *flatOption() const { return OptFlat; }
    QSpinBox *firstBox() const { return TxbBangou; }
    QLabel *filesLabel() const { return LblFiles; }
    QLineEdit *folderBox() const { return TxbFolder; }
    QPushButton *folderButton() const { return CmdFolder; }
    QCheckBox *strictBox() const { return ChkStrict; }
    QTableWidget *sitesTable() const { return GrdSites; }
    QPushButton *addSiteButton() const { return CmdSiteAdd; }
    QPushButton *removeSiteButton() const { return CmdSiteDel; }
    QPushButton *testSitesButton() const { return CmdSiteTests; }
    QPushButton *saveSitesButton() const { return CmdSiteSave; }
    QProgressBar *progressBar() const { return PrgWrite; }
    QLabel *progressLabel() const { return LblProgress; }
    QPlainTextEdit *reportBox() const { return TxtReport; }
    QPushButton *startButton() const { return CmdStart; }
    QPushButton *cancelButton() const { return CmdCancel; }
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
    void updateNames();
    int chosenStyle() const;
    void setRunning(bool running);
    void loadSites();
    SitesTable sitesFromGrid() const;
    void fillSites(const SitesTable &table);
    void addSiteRow(const SiteRow &row);
    void markSiteCell(int row, int column);
    bool saveSites();
    void CmdSiteAdd_Click();
    void CmdSiteDel_Click();
    void CmdSiteTests_Click();

    AppSettings m_settings;
    QString m_dataFolder;
    Prompter &m_prompter;
    QString m_lastFolder; // where the file dialog opens next
    bool m_running = false;
    bool m_cancelled = false;
    bool m_sitesChanged = false;
    bool m_sitesUnread = false; // the table could not be read: saving replaces it
    bool m_filling = false;

    QListWidget *LstFiles = nullptr;
    QPushButton *CmdAdd = nullptr;
    QPushButton *CmdDel = nullptr;
    QPushButton *CmdUp = nullptr;
    QPushButton *CmdDown = nullptr;
    QLabel *LblFiles = nullptr;
    std::array<QRadioButton *, 3> OptJGSsw{};
    QRadioButton *OptTree = nullptr;
    QRadioButton *OptFlat = nullptr;
    QSpinBox *TxbBangou = nullptr;
    QLineEdit *TxbFolder = nullptr;
    QPushButton *CmdFolder = nullptr;
    QCheckBox *ChkStrict = nullptr;
    QWidget *FraSites = nullptr;
    QTableWidget *GrdSites = nullptr;
    QPushButton *CmdSiteAdd = nullptr;
    QPushButton *CmdSiteDel = nullptr;
    QPushButton *CmdSiteTests = nullptr;
    QPushButton *CmdSiteSave = nullptr;
    QProgressBar *PrgWrite = nullptr;
    QLabel *LblProgress = nullptr;
    QPlainTextEdit *TxtReport = nullptr;
    QPushButton *CmdStart = nullptr;
    QPushButton *CmdCancel = nullptr;
    QPushButton *CmdClose = nullptr;
};

} // namespace aquivo
