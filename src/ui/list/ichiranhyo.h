#pragma once

#include "output/list/compilelist.h"
#include "output/list/listsetup.h"
#include "ui/sheet/datasheet.h"

#include <QDialog>

#include <array>
#include <functional>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace aquivo {

class PrinterSystem;
class Prompter;
class ResultList;
struct AppSettings;
struct StrataTable;

// The result list setup window "試験結果一覧表": up to five groups of
// numbered test files (folder, stem, strata file) and the list's title,
// kept in JFTLIST.DAT; from here the list is compiled into the preview or
// a text file, and the strata editor opens.
//
//     IchiranHyo window(setup, strata, settings, dataFolder, prompter, this);
//     window.exec();
class IchiranHyo : public QDialog
{
    Q_OBJECT

public:
    // setup and strata outlive the window (they are the run's); the k
    // notation is kept in settings. JFTLIST.DAT is read from dataFolder.
    IchiranHyo(ListSetup &setup, StrataTable &strata, AppSettings &settings, const QString &dataFolder,
               Prompter &prompter, QWidget *parent = nullptr, PageJobSinkFactory sinks = {});

    // Shows the list preview; the default runs it modally.
    using PreviewRunner = std::function<void(ResultList &)>;
    void setPreviewRunner(PreviewRunner runner) { m_runPreview = std::move(runner); }

    // The printers "プリンタ(&S)" offers; nullptr (the default) for the
    // printers of this machine. Not owned.
    void setPrinterSystem(const PrinterSystem *printers) { m_printers = printers; }

    bool listChanged() const { return m_changed; }
    int currentGroup() const { return m_group; }
    const CompileResult &lastCompilation() const { return m_compiled; }

    QLineEdit *folderField(int group) const { return Text1[std::size_t(group)]; }
    QLineEdit *stemField(int group) const { return Text2[std::size_t(group)]; }
    QLineEdit *strataField(int group) const { return Text3[std::size_t(group)]; }
    QRadioButton *groupMark(int group) const { return Opt1[std::size_t(group)]; }
    QLineEdit *titleField() const { return TxtHyodai; }
    QLabel *statusLine() const { return Label6; }
    QRadioButton *notationOption(int index) const { return OptKExpo[std::size_t(index)]; }
    QPushButton *browseButton(int index) const { return CmdSlct[std::size_t(index)]; }
    QPushButton *clearButton() const { return CmdClr; }
    QPushButton *strataButton() const { return CmdChisou; }
    QPushButton *compileButton(int output) const { return CmdCnPr[std::size_t(output)]; }
    QPushButton *printerButton() const { return CmdPsetting; }
    QPushButton *closeButton() const { return CmdCancel; }

    // The compilation with output 0 (preview) or 1 (text file).
    void CmdCnPr_Click(ListOutput output);

    void done(int result) override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    enum class Field { Folder, Stem, Strata };

    void build();
    void fillFields();
    // Takes the fields into the setup; false, with a message, when a folder
    // holds what JFTLIST.DAT cannot keep.
    bool takeFields();
    // Writes JFTLIST.DAT when edited.
    ListSetupResult saveSetup();
    void CmdSlct_Click(int index);
    void CmdClr_Click();
    void CmdChisou_Click();
    void onFieldFocused(int group, Field field);
    void writeTextFile();
    void setStatus(const QString &text);

    ListSetup &m_setup;
    StrataTable &m_strata;
    AppSettings &m_settings;
    QString m_dataFolder;
    Prompter &m_prompter;
    PageJobSinkFactory m_sinks;
    PreviewRunner m_runPreview;
    CompileResult m_compiled;
    bool m_changed = false;
    bool m_filling = false;
    int m_group = 0;
    const PrinterSystem *m_printers = nullptr;

    std::array<QRadioButton *, ListGroupCount> Opt1{};
    std::array<QLineEdit *, ListGroupCount> Text1{};
    std::array<QLineEdit *, ListGroupCount> Text2{};
    std::array<QLabel *, ListGroupCount> Label5{};
    std::array<QLineEdit *, ListGroupCount> Text3{};
    std::array<QPushButton *, 2> CmdSlct{};
    QPushButton *CmdClr = nullptr;
    QGroupBox *Frame1 = nullptr;
    std::array<QRadioButton *, 2> OptKExpo{};
    QLineEdit *TxtHyodai = nullptr;
    QLabel *Label6 = nullptr;
    QPushButton *CmdChisou = nullptr;
    std::array<QPushButton *, 2> CmdCnPr{};
    QPushButton *CmdPsetting = nullptr;
    QPushButton *CmdCancel = nullptr;
};

} // namespace aquivo
