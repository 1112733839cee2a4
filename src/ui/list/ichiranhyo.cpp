/*
 * A dialog that edits the setup of a test result list: for each group, a folder, a file stem and a
 * strata file, plus the list title and how the permeability exponent is written in the text file.
 * The constructor loads the setup into m_setup and fills the fields. After that, folder, stem and
 * title edits are copied into m_setup as they are typed, and m_changed records them; m_filling
 * keeps the dialog's own filling from counting as an edit. The strata file and the final field
 * values are taken by takeFields, both on closing and before compiling, and saveSetup writes
 * m_setup only when m_changed is set. The event filter tracks which group's field has the focus:
 * this drives the two browse buttons, the group mark and Enter moving to the next field. Compiling
 * fills m_compiled, which is then shown in a preview or written to a text file.
 */
#include "ichiranhyo.h"

#include "core/settings.h"
#include "output/list/listtext.h"
#include "strata/stratatable.h"
#include "ui/dialogs/frmpdialog.h"
#include "ui/dialogs/prompter.h"
#include "ui/list/resultlist.h"
#include "ui/strata/frmclm.h"
#include "ui/twips.h"

#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

namespace aquivo {

namespace {

// Used as the window title and as the title of most messages this dialog shows.
const QString kListCaption = QStringLiteral("試験結果一覧表");
// Top edge, in twips, of each group's row; the index is the group. The marks sit a little lower so
// they line up with the fields.
constexpr int kGroupTops[ListGroupCount] = {495, 930, 1365, 1785, 2220};
constexpr int kMarkTops[ListGroupCount] = {540, 971, 1402, 1833, 2265};
constexpr int kListFieldHeight = 300;
constexpr int kListButtonHeight = 375;

// Only a plain Enter counts. With Alt, Ctrl or Shift held, the key passes on to the field.
bool isEnter(const QKeyEvent *key)
{
    return (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
        && !(key->modifiers() & (Qt::AltModifier | Qt::ControlModifier | Qt::ShiftModifier));
}

} // namespace

// By default, the preview runner shows the result list modally with exec.
IchiranHyo::IchiranHyo(ListSetup &setup, StrataTable &strata, AppSettings &settings, const QString &dataFolder,
                       Prompter &prompter, QWidget *parent, PageJobSinkFactory sinks)
    : QDialog(parent)
    , m_setup(setup)
    , m_strata(strata)
    , m_settings(settings)
    , m_dataFolder(dataFolder)
    , m_prompter(prompter)
    , m_sinks(std::move(sinks))
    , m_runPreview([](ResultList &list) { list.exec(); })
{
    // Widgets must exist before fillFields, and LoadListSetup must run first, so the fields show
    // what was loaded.
    build();
    const ListSetupResult loaded = LoadListSetup(m_setup, m_dataFolder);
    fillFields();
    Text1[0]->setFocus();
    if (!loaded.ok) {
        // The window still opens, with the setup the run held.
        QTimer::singleShot(0, this, [this, error = loaded.error] {
            m_prompter.fileError(this, ListSetupFilePath(m_dataFolder), error);
        });
    }
}

void IchiranHyo::build()
{
    setObjectName(QStringLiteral("IchiranHyo"));
    setWindowTitle(kListCaption);
    // All geometry is given in twips and converted to pixels by px or twips.
    setFixedSize(px(7545), px(5250));

    // Places a label at a twip position and sizes it to its text.
    const auto heading = [this](const QString &text, const char *name, int left, int top) {
        auto *label = new QLabel(text, this);
        label->setObjectName(QLatin1String(name));
        label->move(px(left), px(top));
        label->adjustSize();
        return label;
    };
    QLabel *folderHeading = heading(QStringLiteral("フォルダ名(&D)"), "Label2", 1260, 225);
    // The left edge works out to 3330 twips.
    QLabel *stemHeading = heading(QStringLiteral("ファイル名(&A)"), "Label3", 3720 - 390, 225);
    QLabel *strataHeading = heading(QStringLiteral("地層区分ファイル(&B)"), "Label1", 5640, 225);

    // Builds one group field named by the base name and the group index, so "Text1" for group 2
    // becomes "Text12". The field is placed on that group's row, and the dialog filters its events
    // so it can see focus changes and Enter.
    const auto field = [this](const char *name, int g, int left, int width) {
        auto *edit = new QLineEdit(this);
        edit->setObjectName(QStringLiteral("%1%2").arg(QLatin1String(name)).arg(g));
        edit->setGeometry(twips(left, kGroupTops[g], width, kListFieldHeight));
        // Paths are mostly typed in Latin letters; the title takes Japanese
        // input. Japanese folder names stay possible.
        edit->setInputMethodHints(Qt::ImhPreferLatin | Qt::ImhNoAutoUppercase);
        edit->installEventFilter(this);
        return edit;
    };
    for (int g = 0; g < ListGroupCount; ++g) {
        const std::size_t i = std::size_t(g);
        auto *mark = new QRadioButton(this);
        mark->setObjectName(QStringLiteral("Opt1%1").arg(g));
        mark->setGeometry(twips(210, kMarkTops[g], 240, 240));
        // A mark of the group being edited, not a control of its own.
        mark->setFocusPolicy(Qt::NoFocus);
        // The mark ignores the mouse, so only the focus of a field (onFieldFocused) changes which
        // group is checked.
        mark->setAttribute(Qt::WA_TransparentForMouseEvents);
        Opt1[i] = mark;

        Text1[i] = field("Text1", g, 465, 2500);
        Text2[i] = field("Text2", g, 3135, 1050);
        // Created with a shared name, then renamed with the group index, like the fields.
        Label5[i] = heading(QString(), "Label5", 4230, kGroupTops[g] + 45);
        Label5[i]->setObjectName(QStringLiteral("Label5%1").arg(g));
        Label5[i]->setFixedWidth(px(1005));
        Text3[i] = field("Text3", g, 5385, 1995);

        // Folder and stem edits go straight into m_setup. They are skipped while fillFields sets
        // the text.
        connect(Text1[i], &QLineEdit::textChanged, this, [this, i](const QString &text) {
            if (m_filling)
                return;
            m_setup.groups[i].folder = text;
            m_changed = true;
        });
        connect(Text2[i], &QLineEdit::textChanged, this, [this, i](const QString &text) {
            if (m_filling)
                return;
            m_setup.groups[i].stem = text;
            m_changed = true;
        });
        // The strata file is taken from the field when saving or compiling.
        connect(Text3[i], &QLineEdit::textChanged, this, [this] {
            if (!m_filling)
                m_changed = true;
        });
    }
    // Access keys reach only the first group's fields; the others are reached by Tab, Enter or the
    // mouse.
    folderHeading->setBuddy(Text1[0]);
    stemHeading->setBuddy(Text2[0]);
    strataHeading->setBuddy(Text3[0]);

    const auto button = [this](const QString &text, const char *name, QRect place) {
        auto *b = new QPushButton(text, this);
        b->setObjectName(QLatin1String(name));
        b->setGeometry(place);
        // No button becomes an auto-default, so Enter in a field is left to the event filter and
        // does not press a button.
        b->setAutoDefault(false);
        return b;
    };
    CmdSlct[0] = button(QStringLiteral("参照(&R)"), "CmdSlct0", twips(465, 2610, 2520, kListButtonHeight));
    CmdClr = button(QStringLiteral("全クリア(&C)"), "CmdClr", twips(3540, 2610, 1350, kListButtonHeight));
    CmdSlct[1] = button(QStringLiteral("参照(&G)"), "CmdSlct1", twips(5400, 2610, 1995, kListButtonHeight));
    // Neither browse button acts before a group's field has had the focus.
    CmdSlct[0]->setEnabled(false);
    CmdSlct[1]->setEnabled(false);
    connect(CmdSlct[0], &QPushButton::clicked, this, [this] { CmdSlct_Click(0); });
    connect(CmdSlct[1], &QPushButton::clicked, this, [this] { CmdSlct_Click(1); });
    connect(CmdClr, &QPushButton::clicked, this, &IchiranHyo::CmdClr_Click);

    Frame1 = new QGroupBox(QStringLiteral("透水係数の指数表記（テキストファイル）"), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setGeometry(twips(885, 3090, 3660, 600));
    OptKExpo[0] = new QRadioButton(QStringLiteral("1.00×10-5(&N)"), Frame1);
    OptKExpo[1] = new QRadioButton(QStringLiteral("1.00E-5(&E)"), Frame1);
    for (int k = 0; k < 2; ++k) {
        OptKExpo[std::size_t(k)]->setObjectName(QStringLiteral("OptKExpo%1").arg(k));
        OptKExpo[std::size_t(k)]->setGeometry(twips(240 + 1710 * k, 270, 1650, 270));
        // Only the option being switched on writes the setting: 0 for the ×10 form, 1 for the E
        // form.
        connect(OptKExpo[std::size_t(k)], &QRadioButton::toggled, this, [this, k](bool on) {
            if (on)
                m_settings.KExponent = std::int16_t(k);
        });
    }

    QLabel *titleLabel = heading(QStringLiteral("表題(&H)"), "Label4", 525, 3825);
    TxtHyodai = new QLineEdit(this);
    TxtHyodai->setObjectName(QStringLiteral("TxtHyodai"));
    TxtHyodai->setGeometry(twips(1365, 3780, 6015, kListFieldHeight));
    TxtHyodai->installEventFilter(this);
    titleLabel->setBuddy(TxtHyodai);
    connect(TxtHyodai, &QLineEdit::textChanged, this, [this](const QString &text) {
        if (m_filling)
            return;
        m_setup.ListTitle = text;
        m_changed = true;
    });

    Label6 = new QLabel(this);
    Label6->setObjectName(QStringLiteral("Label6"));
    // Status line, written by setStatus during compilation and reset to the idle text afterwards.
    Label6->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    Label6->setGeometry(twips(1365, 4260, 6030, 300));

    CmdChisou = button(QStringLiteral("地層区分(&F)"), "CmdChisou", twips(150, 4770, 1275, kListButtonHeight));
    CmdCnPr[0] = button(QStringLiteral("一覧表印刷(&P)"), "CmdCnPr0", twips(1515, 4770, 1380, kListButtonHeight));
    CmdCnPr[1] = button(QStringLiteral("テキストファイル出力(&T)"), "CmdCnPr1", twips(2985, 4770, 2100, kListButtonHeight));
    CmdPsetting = button(QStringLiteral("プリンタ(&S)"), "CmdPsetting", twips(5175, 4770, 1170, kListButtonHeight));
    CmdCancel = button(QStringLiteral("閉じる(&Q)"), "CmdCancel", twips(6435, 4770, 960, kListButtonHeight));
    connect(CmdPsetting, &QPushButton::clicked, this,
            [this] { RunPrinterSettings(m_settings.printer, m_prompter, this, m_printers); });
    connect(CmdChisou, &QPushButton::clicked, this, &IchiranHyo::CmdChisou_Click);
    connect(CmdCnPr[0], &QPushButton::clicked, this, [this] { CmdCnPr_Click(ListOutput::Preview); });
    connect(CmdCnPr[1], &QPushButton::clicked, this, [this] { CmdCnPr_Click(ListOutput::TextFile); });
    // reject ends in the overridden done, so closing takes the fields and saves them, just as an
    // accept would.
    connect(CmdCancel, &QPushButton::clicked, this, &QDialog::reject);
}

// Puts m_setup into the fields. With m_filling set, the textChanged handlers neither write back
// nor mark an edit, and m_changed is cleared at the end.
void IchiranHyo::fillFields()
{
    m_filling = true;
    for (std::size_t g = 0; g < ListGroupCount; ++g) {
        Text1[g]->setText(m_setup.groups[g].folder);
        Text2[g]->setText(m_setup.groups[g].stem);
        Text3[g]->setText(m_setup.groups[g].strataFile);
        Label5[g]->setText(QStringLiteral("00～99.JFE"));
    }
    TxtHyodai->setText(m_setup.ListTitle);
    setStatus(ListIdleStatus());
    // A KExponent of 0 checks the ×10 option; any other value checks the E option.
    OptKExpo[m_settings.KExponent == 0 ? 0 : 1]->setChecked(true);
    m_filling = false;
    m_changed = false;
}

void IchiranHyo::setStatus(const QString &text)
{
    Label6->setText(text);
    // CompileResultList calls back synchronously. repaint, unlike update, paints before control
    // returns to the event loop.
    Label6->repaint(); // seen while a long compilation runs
}

// Every folder is checked before any field is copied. If the check fails, this call leaves m_setup
// untouched and puts the focus on the bad field.
bool IchiranHyo::takeFields()
{
    for (std::size_t g = 0; g < ListGroupCount; ++g) {
        // JFTLIST.DAT quotes its fields and cannot hold the quote itself.
        if (Text1[g]->text().contains(QLatin1Char('"'))) {
            m_prompter.message(this, kListCaption,
                               QStringLiteral("フォルダ名に「\"」は使えません。\nフォルダ名を直してください。"),
                               Prompter::Icon::Warning);
            Text1[g]->setFocus(Qt::OtherFocusReason);
            return false;
        }
    }
    for (std::size_t g = 0; g < ListGroupCount; ++g) {
        m_setup.groups[g].folder = Text1[g]->text();
        m_setup.groups[g].stem = Text2[g]->text();
        m_setup.groups[g].strataFile = Text3[g]->text();
    }
    m_setup.ListTitle = TxtHyodai->text();
    return true;
}

// Does nothing when nothing changed and returns a default-constructed result. On success it
// reports characters the file could not hold, then clears m_changed.
ListSetupResult IchiranHyo::saveSetup()
{
    if (!m_changed)
        return {};
    const ListSetupResult saved = aquivo::SaveListSetup(m_setup, m_dataFolder);
    if (saved.ok) {
        m_prompter.unmappable(this, kListCaption, ListSetupFilePath(m_dataFolder), saved.unmappable);
        m_changed = false;
    }
    // Otherwise the setup stays in memory and is written again at the next try.
    return saved;
}

// Both accept and reject come here. If a folder holds a quote, the dialog stays open. If saving
// fails, "Yes" retries the save and any other answer closes without saving.
void IchiranHyo::done(int result)
{
    if (!takeFields())
        return;
    for (;;) {
        const ListSetupResult saved = saveSetup();
        if (saved.ok)
            break;
        // The window stays until the user chooses: the edit is not lost
        // without being asked.
        const QString text = QStringLiteral("一覧表の設定を保存できませんでした。\n%1\n%2\n\n"
                                            "もう一度保存しますか？\n「いいえ」を選ぶと保存せずに閉じます。")
                                 .arg(saved.error, QDir::toNativeSeparators(ListSetupFilePath(m_dataFolder)));
        if (m_prompter.ask(this, kListCaption, text, Prompter::Icon::Warning) != Prompter::Answer::Yes)
            break;
    }
    QDialog::done(result);
}

// Folder and stem fields enable the test-file browse button, and the strata field enables the
// strata one. m_group records the group that CmdSlct_Click acts on.
void IchiranHyo::onFieldFocused(int group, Field field)
{
    CmdSlct[0]->setEnabled(field != Field::Strata);
    CmdSlct[1]->setEnabled(field == Field::Strata);
    Opt1[std::size_t(group)]->setChecked(true);
    m_group = group;
}

// Handles only key presses and focus-in events of the line edits. Enter moves from folder to stem
// to strata, then to the next group's folder. The modulo sends the last group's strata back to
// group 0, and the title leads to group 0's folder.
bool IchiranHyo::eventFilter(QObject *watched, QEvent *event)
{
    const int type = event->type();
    if (type != QEvent::KeyPress && type != QEvent::FocusIn)
        return QDialog::eventFilter(watched, event);
    auto *edit = qobject_cast<QLineEdit *>(watched);
    if (!edit)
        return QDialog::eventFilter(watched, event);

    // Where the field is and where Enter goes from it.
    QLineEdit *next = nullptr;
    int group = -1;
    Field field = Field::Folder;
    if (edit == TxtHyodai) {
        next = Text1[0];
    } else {
        // The loop stops at the first group whose field matches.
        for (int g = 0; g < ListGroupCount && group < 0; ++g) {
            const std::size_t i = std::size_t(g);
            if (edit == Text1[i]) {
                group = g, field = Field::Folder, next = Text2[i];
            } else if (edit == Text2[i]) {
                group = g, field = Field::Stem, next = Text3[i];
            } else if (edit == Text3[i]) {
                group = g, field = Field::Strata, next = Text1[std::size_t((g + 1) % ListGroupCount)];
            }
        }
        if (group < 0)
            return QDialog::eventFilter(watched, event);
    }

    if (type == QEvent::FocusIn) {
        if (group >= 0) {
            onFieldFocused(group, field);
        } else {
            CmdSlct[0]->setEnabled(false);
            CmdSlct[1]->setEnabled(false);
        }
        // Deferred so the selection is made after the edit has handled the focus-in itself.
        QTimer::singleShot(0, edit, &QLineEdit::selectAll);
        return QDialog::eventFilter(watched, event);
    }
    // Only key presses get this far. Returning true swallows the Enter after moving the focus.
    if (isEnter(static_cast<QKeyEvent *>(event))) {
        next->setFocus(Qt::TabFocusReason);
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

// Acts on the group whose field last had the focus. The file dialog opens in that group's folder;
// for a strata file, it opens in the folder of the current strata file if one is set.
void IchiranHyo::CmdSlct_Click(int index)
{
    const std::size_t g = std::size_t(m_group);
    Prompter::FileRequest request;
    request.directory = Text1[g]->text();
    if (index == 0) {
        request.title = QStringLiteral("試験ファイルの選択");
        request.filters = {QStringLiteral("ＪＦＴ(非定常法)ファイル (*.JF*)"), QStringLiteral("すべてのファイル (*.*)")};
    } else {
        request.title = QStringLiteral("地層区分ファイルの選択");
        request.filters = {QStringLiteral("地層区分ファイル (*.CLM)"), QStringLiteral("すべてのファイル (*.*)")};
        const QFileInfo current(Text3[g]->text());
        if (!Text3[g]->text().isEmpty())
            request.directory = current.absolutePath();
    }
    const QString path = m_prompter.openFile(this, request);
    if (path.isEmpty())
        return;
    if (index == 1) {
        Text3[g]->setText(path);
        return;
    }
    // A test file is split into a folder and a stem. If GroupFromTestFile gives nothing, the
    // fields are left as they were.
    const std::optional<GroupChoice> choice = GroupFromTestFile(path);
    if (!choice)
        return;
    Text1[g]->setText(choice->folder);
    Text2[g]->setText(choice->stem);
    Text2[g]->setFocus(Qt::OtherFocusReason);
}

// Clearing the fields fires their textChanged handlers, which mark an edit. m_changed is therefore
// reset only after the clearing.
void IchiranHyo::CmdClr_Click()
{
    for (std::size_t g = 0; g < ListGroupCount; ++g) {
        Text1[g]->clear();
        Text2[g]->clear();
        Text3[g]->clear();
    }
    m_setup.clearGroups();
    // Not counted as an edit: closing now keeps JFTLIST.DAT as it was.
    m_changed = false;
    Text1[0]->setFocus(Qt::OtherFocusReason);
}

void IchiranHyo::CmdChisou_Click()
{
    FrmClm editor(m_strata, m_dataFolder, m_prompter, this);
    editor.exec();
}

// Takes and saves the setup first. A failed save is reported, but compiling still goes on.
void IchiranHyo::CmdCnPr_Click(ListOutput output)
{
    if (!takeFields())
        return;
    const ListSetupResult saved = saveSetup();
    if (!saved.ok)
        m_prompter.fileError(this, ListSetupFilePath(m_dataFolder), saved.error);
    // A group's folder takes its closing separator, as an edit of the field.
    for (std::size_t g = 0; g < ListGroupCount; ++g) {
        if (!Text2[g]->text().isEmpty())
            Text1[g]->setText(FolderWithSeparator(Text1[g]->text()));
    }
    // The compiled list stays in m_compiled, which writeTextFile reads after this call.
    m_compiled = aquivo::CompileResultList(m_setup, m_settings, output, m_strata,
                                           [this](const QString &status) { setStatus(status); });
    setStatus(ListIdleStatus());
    // Files that could not be read are listed. The list is still produced without them.
    if (!m_compiled.complete()) {
        m_prompter.message(this, kListCaption,
                           QStringLiteral("次のファイルは読み込めなかったため、一覧表に含まれていません。\n")
                               + ListProblemsText(m_compiled),
                           Prompter::Icon::Warning);
    }

    if (output == ListOutput::TextFile) {
        writeTextFile();
        return;
    }
    ResultList preview(m_compiled.table, m_settings, m_prompter, m_sinks, this);
    preview.keepPlaceIn(m_dataFolder);
    m_runPreview(preview);
    // Unless the printer settings hold paper size 9 and orientation 1, the user is reminded after
    // the preview to set the paper.
    if (m_settings.printer.paperSize != 9 || m_settings.printer.orientation != 1)
        m_prompter.message(this, QStringLiteral("一覧表印刷メッセージ"), QStringLiteral("用紙設定をしてください(Ａ４縦)。"),
                           Prompter::Icon::Information);
}

// Asks for a path and confirms any overwrite with its own question. It then writes the compiled
// table using the two IchiranText settings, and reports unmappable characters only if the write
// succeeded.
void IchiranHyo::writeTextFile()
{
    Prompter::FileRequest request;
    request.title = QStringLiteral("テキストファイル出力");
    request.filters = {QStringLiteral("テキストファイル (*.txt)"), QStringLiteral("すべてのファイル (*.*)")};
    request.confirmOverwrite = false; // asked below in the program's own words
    const QString path = m_prompter.saveFile(this, request);
    if (path.isEmpty())
        return;
    if (QFileInfo::exists(path)
        && m_prompter.ask(this, QStringLiteral("同名のファイルがあります"),
                          QDir::toNativeSeparators(path) + QStringLiteral("  上書きしますか"), Prompter::Icon::Question)
            != Prompter::Answer::Yes)
        return;
    // Written from m_compiled, which is the result of the last compile run in this dialog.
    const TextWriteResult written =
        ResultListLines(m_compiled.table, m_settings.IchiranText1, m_settings.IchiranText2).save(path);
    if (!written.ok) {
        m_prompter.fileError(this, path, written.error);
        return;
    }
    m_prompter.unmappable(this, kListCaption, path, written.unmappable);
}

} // namespace aquivo

#include "moc_ichiranhyo.cpp"
