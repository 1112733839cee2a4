#pragma once

#include "core/loggerchoices.h"
#include "core/loggerfile.h"

#include <QDialog>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTableWidget;

namespace aquivo {

class LoggerPlot;
class Prompter;
struct TestRecord;

// The logger import dialog: a data logger's file read with the chosen
// columns, kinds, start row and thinning, shown as a preview, a plot of the
// whole record and the number of readings it gives. Accepted once the
// readings are read and, when the table holds readings, the user agreed to
// replace them; the caller puts them in (ReplaceReadings).
class FrmTorikomi : public QDialog
{
    Q_OBJECT

public:
    // The last choices are read from and, on import, written to the data
    // folder.
    FrmTorikomi(const TestRecord &record, const QString &dataFolder, Prompter &prompter, QWidget *parent = nullptr);

    // The readings to put in; set when accepted.
    const LoggerImportResult &imported() const { return m_result; }
    const LoggerImportOptions &options() const { return m_choices.options; }

    // Controls, for the tests.
    QLineEdit *fileBox() const { return TxbFile; }
    QPushButton *browseButton() const { return CmdFile; }
    QLabel *layoutLabel() const { return LblLayout; }
    QTableWidget *previewTable() const { return TblPreview; }
    QComboBox *timeColumnBox() const { return CmbTimeCol; }
    QComboBox *timeKindBox() const { return CmbTimeKind; }
    QComboBox *valueColumnBox() const { return CmbValueCol; }
    QComboBox *valueKindBox() const { return CmbValueKind; }
    QLineEdit *sensorDepthBox() const { return TxbDepth; }
    QRadioButton *baroOption(int index) const;
    QLineEdit *baroKpaBox() const { return TxbBaroKpa; }
    QLineEdit *baroFileBox() const { return TxbBaroFile; }
    QPushButton *baroBrowseButton() const { return CmdBaroFile; }
    LoggerPlot *plot() const { return m_plot; }
    QSpinBox *startBox() const { return SpnStart; }
    QComboBox *thinningBox() const { return CmbThin; }
    QSpinBox *thinningCountBox() const { return SpnThinN; }
    QCheckBox *recommendedBox() const { return ChkRecommended; }
    QLabel *countLabel() const { return LblCount; }
    QPushButton *importButton() const { return CmdImport; }
    QPushButton *cancelButton() const { return CmdCancel; }

private:
    void build();
    QWidget *buildFileRows();
    QWidget *buildColumnRows();
    QWidget *buildStartRows();
    void connectChanges();

    QString askForFile(const QString &title);
    void chooseFile();
    void chooseBaroFile();
    void setFile(const QString &path);
    // Reads the file with the controls' choices and shows what it gives.
    void refresh();
    LoggerImportResult run(LoggerOverview *overview);
    void takeChoices();
    void showChoices();
    void showColumns(const LoggerLayout &layout);
    void showPreview(const LoggerOverview &overview, const LoggerLayout &layout);
    void showResult(const LoggerImportResult &result);
    void enableKinds();
    void onImport();

    const TestRecord &m_record;
    QString m_dataFolder;
    Prompter &m_prompter;
    LoggerChoices m_choices;
    QString m_path;
    LoggerImportResult m_result;
    QString m_resultKey; // what m_result was read with; empty when cancelled
    int m_filling = 0;

    QLineEdit *TxbFile = nullptr;
    QPushButton *CmdFile = nullptr;
    QLabel *LblLayout = nullptr;
    QTableWidget *TblPreview = nullptr;
    QComboBox *CmbTimeCol = nullptr;
    QComboBox *CmbTimeKind = nullptr;
    QLabel *LblTimeFound = nullptr;
    QComboBox *CmbValueCol = nullptr;
    QComboBox *CmbValueKind = nullptr;
    QLineEdit *TxbDepth = nullptr;
    QButtonGroup *m_baroGroup = nullptr;
    QLineEdit *TxbBaroKpa = nullptr;
    QLineEdit *TxbBaroFile = nullptr;
    QPushButton *CmdBaroFile = nullptr;
    LoggerPlot *m_plot = nullptr;
    QSpinBox *SpnStart = nullptr;
    QLabel *LblStartTime = nullptr;
    QComboBox *CmbThin = nullptr;
    QSpinBox *SpnThinN = nullptr;
    QCheckBox *ChkRecommended = nullptr;
    QLabel *LblCount = nullptr;
    QPushButton *CmdImport = nullptr;
    QPushButton *CmdCancel = nullptr;
};

} // namespace aquivo
