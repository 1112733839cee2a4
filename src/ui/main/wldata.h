#pragma once

#include "core/desktopsettings.h"
#include "core/graphscale.h"
#include "core/itemlist.h"
#include "core/keywalk.h"
#include "core/readingpaste.h"
#include "core/readingtable.h"
#include "core/settings.h"
#include "core/testrecord.h"
#include "edit/testdocument.h"
#include "output/list/listsetup.h"
#include "strata/stratatable.h"

#include <QHash>
#include <QMainWindow>
#include <QPointer>

#include <array>
#include <memory>

class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QScrollBar;

namespace aquivo {

class FrmDiagnostics;
class FrmHelp;
class GraphBox;
class PrinterSystem;
class Prompter;

// The main window: the entry fields of the current test, its reading table
// and log s–t graph, and the commands from which every other window opens.
class WLdata : public QMainWindow
{
    Q_OBJECT

public:
    // prompter: not owned; nullptr uses the real dialogs.
    explicit WLdata(const QString &dataFolder, Prompter *prompter = nullptr, QWidget *parent = nullptr);
    ~WLdata() override;

    // What the other windows share with this one.
    TestRecord &record() { return m_record; }
    // The record with its undo history.
    TestDocument &document() { return m_doc; }
    AppSettings &settings() { return m_settings; }
    ItemList &itemList() { return m_items; }
    // The result list setup and the strata table, kept for the run.
    ListSetup &listSetup() { return m_listSetup; }
    StrataTable &strataTable() { return m_strata; }
    const QString &dataFolder() const { return m_dataFolder; }
    Prompter &prompter() { return *m_prompter; }
    const GraphScale &graphScale() const { return m_scale; }
    const ReadingWindow &readingWindow() const { return m_rows; }
    // The readings chosen on the No. column, for Ctrl+C.
    const ReadingSelection &rowSelection() const { return m_selection; }

    // The printers the printer settings command offers; nullptr (the
    // default) for the printers of this machine. Not owned.
    void setPrinterSystem(const PrinterSystem *printers) { m_printers = printers; }

    // Shows the window at its starting size, centred on the screen.
    void showCentred();
    // Opens a test file without asking (the file named on the command line).
    void openTestFile(const QString &path);
    // Shows the record again after another window changed it: every
    // control, the reading rows and the graph.
    void showRecord();

    // The commands.
    void NewTest();
    void OpenTest();
    bool SaveTest();
    bool SaveTestAs();
    void setTestMethod(int method);
    void ApplyMethod();
    // Sets the calculation points as if typed into their boxes, turning
    // automatic calculation off (the diagnostics window's choice).
    void ChooseCalcPoints(int first, int last);

    // Controls, for the tests and the other windows.
    QWidget *fieldWidget(EntryField field) const;
    QLineEdit *timeBox(int row) const { return T0[std::size_t(row)]; }
    QLineEdit *levelBox(int row) const { return R0[std::size_t(row)]; }
    QLineEdit *rowNumberBox(int row) const { return Dno[std::size_t(row)]; }
    QComboBox *headerCombo(int column) const;
    QLineEdit *kBox() const { return TxbTkeisu; }
    QLineEdit *correlationBox() const { return TxbSoukan; }
    QCheckBox *autoCalcBox() const { return ChkJidouK; }
    QCheckBox *impossibleBox() const { return ChkFunou; }
    QRadioButton *aquiferOption(int index) const { return OptWR[std::size_t(index)]; }
    QRadioButton *packerOption(int index) const { return OptPackr[std::size_t(index)]; }
    QRadioButton *timingOption(int index) const { return OptHeikouWL[std::size_t(index)]; }
    QRadioButton *styleOption(int index) const { return OptJGSsw[std::size_t(index)]; }
    QPushButton *insertButton() const { return CmdIns; }
    QPushButton *deleteButton() const { return CmdDel; }
    QScrollBar *scrollBar() const { return VScroll1; }
    QPlainTextEdit *remarksBox() const { return TxtKiji; }
    GraphBox *graphBox() const { return Picture1; }
    QLabel *methodLabel() const { return lblMethod; }
    QLabel *scaleLabel(int which) const; // 0 LabelY1, 1 LabelY2, 2 LabelX2

    // Menu and toolbar commands. The windows of other parts hook in by
    // enabling their action and filling its handler (wldatahooks.cpp).
    QAction *mnuNew = nullptr;
    QAction *mnuOpen = nullptr;
    QAction *mnuSaveAs = nullptr;
    QAction *mnuSave = nullptr;
    QAction *mnuTorikomi = nullptr; // readings from a data logger's file
    QAction *mnuNouhin = nullptr; // electronic delivery of many tests
    QAction *mnuEnd = nullptr;
    QAction *mnuJFT = nullptr;
    QAction *mnuValiable = nullptr;
    QAction *tbMethod = nullptr; // toolbar only: switches the method
    QAction *mnuDSheet = nullptr;
    QAction *mnuDTable = nullptr;
    QAction *mnuPrDialg = nullptr;
    QAction *mnuMkXML = nullptr;
    QAction *mnuOpSet = nullptr;
    QAction *mnuReadme = nullptr;
    QAction *mnuAbout = nullptr;
    QAction *mnuDiagnostics = nullptr;
    QAction *mnuRecommended = nullptr;
    QAction *mnuUndo = nullptr;
    QAction *mnuRedo = nullptr;
    // The files used last: "&1 NAME" … "&8 NAME", hidden while unused.
    std::array<QAction *, DesktopSettings::MaxRecent> mnuRecent{};

    // The list of files used last, as the file menu shows it.
    const QStringList &recentFiles() const { return m_desktop.recentFiles; }
    void openRecent(int index);

Q_SIGNALS:
    // The window closed: the program ends with it.
    void closed();
    // The graph was drawn after an analysis: the results are current.
    void analysed();

protected:
    void closeEvent(QCloseEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Handlers of the commands that open other windows (wldatahooks.cpp).
    void onDataSheet();
    void onResultList();
    void onPrinter();
    void onExchangeXml();
    void onDelivery();
    void onLoggerImport();
    void onOptions();
    void onUsage();
    void onAbout();
    void onDiagnostics(); // wldatadiagnostics.cpp
    void onRecommendedRange();

    // Paste and copy in the reading rows (wldataclipboard.cpp).
    bool onRowClipboardKey(int row, bool level, QKeyEvent *key);
    // A single value goes into the box as text; a block into the rows.
    void pasteIntoRows(int row, bool level);
    void onRowMenu(int row, bool level, const QPoint &globalPos);
    void onRowNumberClicked(int row, bool extend);
    void extendRowSelection(int row, bool level, bool down);
    void showRowSelection();

    // Construction (wldata.cpp).
    void buildActions();
    void buildMenus();
    void buildToolBar();
    void buildCentral();
    QWidget *buildLeftColumn();
    QWidget *buildMiddleColumn();
    QWidget *buildRightColumn();
    QLineEdit *makeEdit(EntryField field, bool number);
    void registerField(QWidget *widget, EntryField field);
    void connectOption(QRadioButton *button, int index, void (WLdata::*handler)(int));
    void startUp();

    // Record and controls (wldatafields.cpp).
    void resetToNewTest();
    void FillControls();
    void RefreshRows();
    void computeDifferences();
    void DrawGraph();
    void updateCaption();
    void updateScrollBar();
    void loadFile(const QString &path);
    bool writeTestFile(const QString &path);
    // Unsaved edits: save, go on without saving, or stay. True to go on.
    bool confirmDiscard(const QString &title, const QString &saveCaption, const QString &discardCaption);
    // The file menu's recent list, and the settings file that keeps it.
    void rememberFile(const QString &path);
    void refreshRecentMenu();
    void saveDesktop();
    // Opens a file chosen outside the open dialog (recent list, drop),
    // after the question about unsaved edits.
    void openChosenFile(const QString &path, const QString &title);
    void commitFocusedField();
    void writeSettingsOnExit(bool asked);
    // Names the settings files of the data folder that cannot be read.
    void reportUnreadableSettings();
    void reportExitWrite(const SettingsResult &result, const QString &path);
    // Asks before a save that would leave out readings after a time of 0;
    // true to save.
    bool confirmReadingsAfterEnd(const QString &title);

    void onFieldEdited(EntryField field);
    void onFieldLeft(EntryField field);
    void onFieldEntered(EntryField field);
    void onRowLeft(int row, bool level);
    void onRowEntered(int row, bool level);
    bool onRowKey(int row, bool level, QKeyEvent *key);
    bool onWalkKey(EntryField field, QKeyEvent *key);
    void scrollRowsBy(int row, bool level, bool down);
    void focusRow(int row, bool level);
    void focusField(EntryField field);
    void onScrollBarMoved(int value);
    void onInsert();
    void onDelete();
    void afterTableEdit();
    void setRowButtons(bool enabled);

    void onPackerOption(int index);
    void onTimingOption(int index);
    void onAquiferOption(int index);
    void onStyleOption(int index);
    void selectAquiferCase();
    void onAutoCalc(bool checked);
    void onImpossible(bool checked);
    void setKtenLocked(bool locked);
    void onRemarksEdited();
    void onDocumentChanged();
    void undoEdit();
    void redoEdit();
    // A typed number that is not wholly a number: said, and the focus goes
    // back to the box. True when refused.
    bool refuseNonNumber(EntryField field);
    bool refuseNonNumber(QLineEdit *box);
    void focusBack(QWidget *box);
    void analyseAndRedraw();
    // The record field a number box stores into; nullptr for other fields.
    float *numberField(EntryField field);

    // Held while the program fills controls, so their change handling
    // neither stores nor analyses.
    struct FillGuard
    {
        explicit FillGuard(WLdata *w) : window(w) { ++window->m_filling; }
        ~FillGuard() { --window->m_filling; }
        WLdata *window;
    };
    bool filling() const { return m_filling > 0; }

    // An edit of the test. The outermost scope pushes what changed as one
    // undo step; a scope inside it adds to that step.
    class EditScope
    {
    public:
        EditScope(WLdata *window, const QString &text, int mergeKey = 0);
        ~EditScope();
        EditScope(const EditScope &) = delete;
        EditScope &operator=(const EditScope &) = delete;

    private:
        WLdata *m_window;
        bool m_outer;
    };
    // Typing during one visit to a box is one step: the key names the box
    // and the visit.
    int visitKey(int box) const { return m_visit * 128 + box + 1; }
    static int rowBoxCode(int row, bool level) { return 64 + row * 2 + (level ? 1 : 0); }
    static constexpr int RemarksCode = 100;

    TestDocument m_doc;
    TestRecord &m_record = m_doc.record();
    AppSettings m_settings;
    ItemList m_items;
    ListSetup m_listSetup;
    StrataTable m_strata;
    bool m_itemsChanged = false;
    bool m_unreadableSettings = false; // named at start: never written over
    QString m_dataFolder;
    std::unique_ptr<Prompter> m_ownPrompter;
    Prompter *m_prompter = nullptr;
    const PrinterSystem *m_printers = nullptr;
    DesktopSettings m_desktop;
    bool m_desktopWriteSaid = false;
    QAction *m_recentSeparator = nullptr;
    QPointer<FrmHelp> m_usage;
    QPointer<FrmDiagnostics> m_diagnostics;
    GraphScale m_scale;
    ReadingWindow m_rows;
    ReadingSelection m_selection;
    // Set while Shift+arrow moves the focus, which keeps the selection.
    bool m_extendingSelection = false;
    int m_filling = 0;
    int m_editDepth = 0;
    int m_visit = 0;
    TestRecord m_editBefore;
    QString m_editText;
    int m_editKey = 0;
    // The value of the number box being edited as it was entered, which a
    // number the field cannot hold leaves in place.
    float m_numberOnEnter = 0;

    struct FieldRef
    {
        enum Kind { Entry, Time, Level } kind;
        EntryField field;
        int row;
    };
    QHash<QObject *, FieldRef> m_fieldOf;

    // Controls, named as the requirements name them.
    std::array<QComboBox *, 2> TxbWName{};
    QComboBox *TxbSikensya = nullptr;
    QLineEdit *TxbSikenbi = nullptr;
    QLineEdit *TxbJikoku = nullptr;
    std::array<QLineEdit *, 2> TxbTdep{};
    std::array<QLineEdit *, 4> TxbPkH{};
    std::array<QLineEdit *, 9> TxbPWL{};
    std::array<QLineEdit *, 2> TxbKyoukai{};
    QLineEdit *TxbKaiki = nullptr;
    std::array<QLineEdit *, 2> TxbKten{};
    QLineEdit *TxbTkeisu = nullptr;
    QLineEdit *TxbSoukan = nullptr;
    std::array<QLineEdit *, ReadingWindow::Rows> Dno{};
    std::array<QLineEdit *, ReadingWindow::Rows> T0{};
    std::array<QLineEdit *, ReadingWindow::Rows> R0{};
    QPlainTextEdit *TxtKiji = nullptr;
    std::array<QRadioButton *, 2> OptPackr{};
    std::array<QRadioButton *, 2> OptHeikouWL{};
    std::array<QRadioButton *, 2> OptWR{};
    std::array<QRadioButton *, 3> OptJGSsw{};
    QCheckBox *ChkJidouK = nullptr;
    QCheckBox *ChkFunou = nullptr;
    QPushButton *CmdIns = nullptr;
    QPushButton *CmdDel = nullptr;
    QScrollBar *VScroll1 = nullptr;
    QLabel *lblMethod = nullptr;
    QGroupBox *Frame2 = nullptr;
    QLabel *Label8 = nullptr;
    QLabel *Label32 = nullptr;
    QLabel *Label2de = nullptr;    // Label2(1)
    QLabel *Label2gauge = nullptr; // Label2(9)
    QLabel *LabelY1 = nullptr;
    QLabel *LabelY2 = nullptr;
    QLabel *LabelX2 = nullptr;
    GraphBox *Picture1 = nullptr;
};

} // namespace aquivo
