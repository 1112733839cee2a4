/*
 * Edits a strata table of depth and name entries, one page of Rows rows at a time: the option
 * buttons choose the page, and row i of page p is entry Rows × p + i. Typing writes each field
 * straight into the shared table through its change handler, while m_filling, set around every
 * fill from code, keeps those handlers quiet. Stratum names from the data folder fill every row's
 * list, are updated as name fields are left and are saved when the dialog finishes. The event
 * filter drives the Enter and arrow walk, select-all on entry and depth formatting on leaving.
 */
#include "frmclm.h"

#include "core/numberformat.h"
#include "strata/stratafile.h"
#include "strata/stratumnames.h"
#include "ui/dialogs/prompter.h"
#include "ui/twips.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QFocusEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <algorithm>

namespace aquivo {

namespace {

const QString kStrataCaption = QStringLiteral("地層区分");
const QString kDepthPattern = QStringLiteral("0.00");

// These layout numbers are in twips and are turned into pixels by px() and twips(); row i's fields
// start at kRowTop + kRowPitch × i, so row 2 is at 1665.
constexpr int kStrataFieldHeight = 300;
constexpr int kRowTop = 1035;
constexpr int kRowPitch = 315;
constexpr int kStrataButtonHeight = 375;

// "(&1)" … "(&9)", then the mnemonic on the last digit: "(1&0)" … "(2&0)".
QString rowLabelText(int entry)
{
    const QString number = QString::number(entry + 1);
    return QStringLiteral("(") + number.chopped(1) + QLatin1Char('&') + number.right(1) + QStringLiteral(")");
}

QString depthText(float depth)
{
    // A depth of exactly 0 shows an empty field; any other value is formatted with kDepthPattern.
    return depth == 0.0f ? QString() : FormatValue(depth, kDepthPattern);
}

bool isLeave(const QEvent *event)
{
    // A context menu, the list of a name field or another window taking the
    // focus is not a leave: the field is still being edited.
    const Qt::FocusReason reason = static_cast<const QFocusEvent *>(event)->reason();
    return reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason;
}

} // namespace

FrmClm::FrmClm(StrataTable &table, const QString &dataFolder, Prompter &prompter, QWidget *parent)
    : QDialog(parent), m_table(table), m_dataFolder(dataFolder), m_prompter(prompter)
{
    // The fields are built first, because fillNameLists fills the name boxes that build makes.
    build();
    const StratumNamesResult loaded = LoadStratumNames(m_dataFolder);
    m_names = loaded.names;
    fillNameLists();
    // Shown as held: the table changes only when the user works on it.
    showPage(true, false);
    // m_filling keeps the change handler from writing the name back into the table it came from.
    m_filling = true;
    ClmFName->setText(m_table.currentFile);
    m_filling = false;
    SouDep[0]->setFocus();
    if (!loaded.ok) {
        // The window still opens with the names it could take.
        QTimer::singleShot(0, this, [this, error = loaded.error] {
            reportFileError(StratumNamesPath(m_dataFolder), error);
        });
    }
}

void FrmClm::build()
{
    setWindowTitle(kStrataCaption);
    setFixedSize(px(5085), px(5730));

    auto *fileLabel = new QLabel(QStringLiteral("地層区分ファイル"), this);
    fileLabel->setObjectName(QStringLiteral("Label18"));
    fileLabel->move(px(345), px(75));
    fileLabel->adjustSize();
    ClmFName = new QLineEdit(this);
    ClmFName->setObjectName(QStringLiteral("ClmFName"));
    ClmFName->setGeometry(twips(450, 315, 4260, kStrataFieldHeight));
    ClmFName->installEventFilter(this);
    // The typed file name becomes the table's current file at once, so an overwrite save targets
    // whatever the field shows.
    connect(ClmFName, &QLineEdit::textChanged, this, [this](const QString &text) {
        if (!m_filling)
            m_table.currentFile = text;
    });

    auto *depthHeading = new QLabel(QStringLiteral("深度（ｍ）(&H)"), this);
    depthHeading->setObjectName(QStringLiteral("Label1"));
    depthHeading->adjustSize();
    // Ends over the right-aligned depths, clear of the name heading.
    depthHeading->move(px(795 + 705) - depthHeading->width(), px(780));
    auto *nameHeading = new QLabel(QStringLiteral("地　層　名(&K)"), this);
    nameHeading->setObjectName(QStringLiteral("Label2"));
    nameHeading->move(px(1740), px(780));
    nameHeading->adjustSize();

    for (int i = 0; i < Rows; ++i) {
        const int top = kRowTop + kRowPitch * i;
        auto *label = new QLabel(this);
        label->setObjectName(QStringLiteral("LblNo%1").arg(i));
        label->setGeometry(twips(255, top + 30, 540, kStrataFieldHeight - 30));
        LblNo[std::size_t(i)] = label;

        auto *depth = new QLineEdit(this);
        depth->setObjectName(QStringLiteral("SouDep%1").arg(i));
        depth->setGeometry(twips(795, top, 705, kStrataFieldHeight));
        depth->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        depth->installEventFilter(this);
        // Each keystroke parses the depth into this row's entry on the shown page, so the table
        // follows the field while it is typed.
        connect(depth, &QLineEdit::textChanged, this, [this, i] {
            if (!m_filling)
                entryOfRow(i).depth = float(ReadNumber(SouDep[std::size_t(i)]->text()));
        });
        SouDep[std::size_t(i)] = depth;
        // The row label's mnemonic, such as (&1), moves the focus to the depth field.
        label->setBuddy(depth);

        auto *name = new QComboBox(this);
        name->setObjectName(QStringLiteral("Kubun%1").arg(i));
        name->setEditable(true);
        // The list is the stratum name list; Enter must not add to it.
        name->setInsertPolicy(QComboBox::NoInsert);
        name->setGeometry(twips(1740, top, 3015, kStrataFieldHeight + 15));
        name->installEventFilter(this);
        name->lineEdit()->installEventFilter(this);
        connect(name, &QComboBox::editTextChanged, this, [this, i](const QString &text) {
            if (!m_filling)
                entryOfRow(i).name = text;
        });
        Kubun[std::size_t(i)] = name;
    }
    depthHeading->setBuddy(SouDep[0]);
    nameHeading->setBuddy(Kubun[0]);

    const auto makeButton = [this](const QString &text, const QString &name, int left, int top, int width) {
        auto *button = new QPushButton(text, this);
        button->setObjectName(name);
        button->setGeometry(twips(left, top, width, kStrataButtonHeight));
        // Enter belongs to the fields' walk, never to a default button.
        button->setAutoDefault(false);
        return button;
    };
    // CmdInDl index 0 inserts and index 1 deletes, at the row last entered.
    CmdInDl[0] = makeButton(QStringLiteral("挿入(&I)"), QStringLiteral("CmdInDl0"), 510, 4380, 810);
    CmdInDl[1] = makeButton(QStringLiteral("削除(&D)"), QStringLiteral("CmdInDl1"), 1395, 4380, 810);
    for (int k = 0; k < 2; ++k)
        connect(CmdInDl[std::size_t(k)], &QPushButton::clicked, this, [this, k] { CmdInDl_Click(k); });

    auto *frame = new QGroupBox(this);
    frame->setObjectName(QStringLiteral("Frame6"));
    // To the window's edge: the captions are wider than the layout's font.
    frame->setGeometry(px(2325), px(4260), px(5085 - 2325) - 4, px(600));
    OptFNOsel[0] = new QRadioButton(QStringLiteral("1～10(&T)"), frame);
    OptFNOsel[1] = new QRadioButton(QStringLiteral("11～20(&B)"), frame);
    for (int k = 0; k < 2; ++k) {
        QRadioButton *option = OptFNOsel[std::size_t(k)];
        option->setObjectName(QStringLiteral("OptFNOsel%1").arg(k));
        option->adjustSize();
        // The second option follows the first one's right edge, with a px(90) gap.
        option->move(k == 0 ? px(120) : OptFNOsel[0]->geometry().right() + px(90), px(210));
        // A click on the shown page shows it again, as a change of page does.
        connect(option, &QRadioButton::clicked, this, [this, k] { OptFNOsel_Click(k); });
    }
    OptFNOsel[0]->setChecked(true);

    CmdClear = makeButton(QStringLiteral("クリア(&C)"), QStringLiteral("CmdClear"), 270, 5070, 855);
    CmdOpen = makeButton(QStringLiteral("開く(&R)"), QStringLiteral("CmdOpen"), 1170, 5070, 690);
    CmdNewSave[0] = makeButton(QStringLiteral("保存(&S)"), QStringLiteral("CmdNewSave0"), 1905, 5070, 750);
    CmdNewSave[1] = makeButton(QStringLiteral("上書保存(&O)"), QStringLiteral("CmdNewSave1"), 2700, 5070, 1125);
    CmdCancel = makeButton(QStringLiteral("閉じる(&Q)"), QStringLiteral("CmdCancel"), 3870, 5070, 900);
    connect(CmdClear, &QPushButton::clicked, this, &FrmClm::CmdClear_Click);
    connect(CmdOpen, &QPushButton::clicked, this, &FrmClm::CmdOpen_Click);
    for (int k = 0; k < 2; ++k)
        connect(CmdNewSave[std::size_t(k)], &QPushButton::clicked, this, [this, k] { CmdNewSave_Click(k); });
    // reject ends in done(), as the close box and Escape do, so the names are saved on every way
    // out.
    connect(CmdCancel, &QPushButton::clicked, this, &QDialog::reject);

    // Tab: the file name, then each row's depth and name, then the commands.
    QWidget *previous = ClmFName;
    // Each call links the previous widget to w, so the Tab order is the order of the calls.
    const auto chain = [this, &previous](QWidget *w) {
        setTabOrder(previous, w);
        previous = w;
    };
    for (int i = 0; i < Rows; ++i) {
        chain(SouDep[std::size_t(i)]);
        chain(Kubun[std::size_t(i)]);
    }
    for (QWidget *w : std::initializer_list<QWidget *>{CmdInDl[0], CmdInDl[1], OptFNOsel[0], OptFNOsel[1],
                                                       CmdClear, CmdOpen, CmdNewSave[0], CmdNewSave[1], CmdCancel})
        chain(w);
}

StrataEntry &FrmClm::entryOfRow(int row)
{
    // Row 3 on page 1 is entry Rows + 3; row must lie in 0…Rows−1.
    return m_table.entries[std::size_t(Rows * m_page + row)];
}

void FrmClm::showPage(bool hideZeroRows, bool storeBack)
{
    // The handlers stay silent while the fields change one by one.
    m_filling = true;
    for (int i = 0; i < Rows; ++i) {
        const StrataEntry &entry = entryOfRow(i);
        LblNo[std::size_t(i)]->setText(rowLabelText(Rows * m_page + i));
        SouDep[std::size_t(i)]->setText(depthText(entry.depth));
        // With hideZeroRows, a row whose depth is 0 shows no name either; its depth field is
        // already empty.
        const bool hidden = hideZeroRows && entry.depth == 0.0f;
        Kubun[std::size_t(i)]->setEditText(hidden ? QString() : entry.name);
    }
    m_filling = false;
    // storeBack then reads every row back from its fields, so a hidden name becomes empty in the
    // table and each depth takes the value its formatted text gives.
    if (storeBack) {
        for (int i = 0; i < Rows; ++i)
            storeRow(i);
    }
}

void FrmClm::storeRow(int row)
{
    StrataEntry &entry = entryOfRow(row);
    entry.depth = float(ReadNumber(SouDep[std::size_t(row)]->text()));
    // currentText covers both a typed name and a chosen item.
    entry.name = Kubun[std::size_t(row)]->currentText();
}

void FrmClm::fillNameLists()
{
    // The flag is restored rather than cleared, since this also runs from the constructor and from
    // updateNames; clear() empties the edit text, which must not reach the table.
    const bool filling = m_filling;
    m_filling = true;
    for (QComboBox *box : Kubun) {
        const QString text = box->currentText();
        box->clear();
        box->addItems(m_names);
        box->setEditText(text);
    }
    m_filling = filling;
}

void FrmClm::updateNames(int row)
{
    const QString text = Kubun[std::size_t(row)]->currentText();
    // The lists are refilled only when UpdateStratumNames reports a change to m_names.
    if (!UpdateStratumNames(m_names, text))
        return;
    fillNameLists();
}

void FrmClm::OptFNOsel_Click(int page)
{
    m_page = page;
    // A page change shows the names even for zero depths, then stores the page back.
    showPage(false, true);
}

void FrmClm::CmdInDl_Click(int index)
{
    // m_row is the row last entered, set on FocusIn, so the action works on that row of the shown
    // page.
    const int entry = Rows * m_page + m_row;
    if (index == 0)
        InsertStrataEntry(m_table, entry);
    else
        DeleteStrataEntry(m_table, entry);
    // The page is redrawn from the changed table, and the focus returns to the same row's depth.
    showPage(false, true);
    SouDep[std::size_t(m_row)]->setFocus(Qt::OtherFocusReason);
}

void FrmClm::CmdClear_Click()
{
    // The file name field keeps its text; only the table forgets the file.
    m_table.clear();
    // The fields are emptied under m_filling, since the table already is.
    m_filling = true;
    for (int i = 0; i < Rows; ++i) {
        SouDep[std::size_t(i)]->clear();
        Kubun[std::size_t(i)]->setEditText(QString());
    }
    m_filling = false;
    SouDep[0]->setFocus(Qt::OtherFocusReason);
}

void FrmClm::CmdOpen_Click()
{
    Prompter::FileRequest request;
    request.title = QStringLiteral("開く");
    // The dialog starts in the folder of the current file, when there is one.
    if (!m_table.currentFile.isEmpty())
        request.directory = QFileInfo(m_table.currentFile).absolutePath();
    request.filters = {QStringLiteral("すべてのファイル (*.*)"), QStringLiteral("地層区分ファイル (*.CLM)"),
                       QStringLiteral("柱状KOLVAファイル (*.BOR)"), QStringLiteral("岩盤柱状KOLVAファイル (*.GAN)")};
    request.filterIndex = 0;
    const QString path = m_prompter.openFile(this, request);
    if (path.isEmpty())
        return;

    // The file is read into a copy, so a failed read can be judged before the table changes.
    StrataTable loaded = m_table;
    loaded.currentFile = path;
    const StrataFileResult read = ReadStrataFile(loaded);
    if (!read.ok) {
        reportFileError(path, read.error);
        // A file that gave nothing leaves the table and its name as they were.
        if (loaded.entries == m_table.entries)
            return;
    }
    m_table = loaded;
    m_filling = true;
    ClmFName->setText(path);
    m_filling = false;
    // A loaded table opens on its first page, with the names of zero depths hidden and every row
    // stored back.
    OptFNOsel[0]->setChecked(true);
    m_page = 0;
    showPage(true, true);
    SouDep[0]->setFocus(Qt::OtherFocusReason);
}

void FrmClm::CmdNewSave_Click(int index)
{
    const QString current = m_table.currentFile;
    const QFileInfo info(current);
    // exists is true only for a non-empty path that names a file on disk.
    const bool exists = !current.isEmpty() && info.isFile();
    if (exists && !IsClmPath(current)) {
        // An imported boring log is never overwritten with a strata table.
        saveAs(ClmPathForImport(current));
        return;
    }
    // Overwriting needs an existing strata file; otherwise, and for the plain save, the dialog
    // asks for a name with the current one proposed.
    if (exists && index == 1) {
        write(current);
        return;
    }
    saveAs(current);
}

bool FrmClm::saveAs(const QString &proposed)
{
    Prompter::FileRequest request;
    request.title = QStringLiteral("名前を付けて保存");
    if (!proposed.isEmpty())
        request.directory = QFileInfo(proposed).absolutePath();
    request.fileName = proposed;
    request.filters = {QStringLiteral("地層区分ファイル (*.CLM)"), QStringLiteral("すべてのファイル (*.*)")};
    request.filterIndex = 0;
    const QString chosen = m_prompter.saveFile(this, request);
    if (chosen.isEmpty())
        return false;
    // ClmPathForSave may give a name other than the one chosen.
    const QString path = ClmPathForSave(chosen);
    // The dialog asked about the name chosen, not about the one it became.
    if (path != chosen && QFileInfo::exists(path)) {
        const Prompter::Answer answer = m_prompter.ask(
            this, kStrataCaption,
            QStringLiteral("%1 は既に存在します。\n上書きしますか？").arg(QDir::toNativeSeparators(path)),
            Prompter::Icon::Question);
        if (answer != Prompter::Answer::Yes)
            return false;
    }
    // The field shows the new name only after the write succeeded; write has already set the
    // table's name.
    if (!write(path))
        return false;
    m_filling = true;
    ClmFName->setText(path);
    m_filling = false;
    return true;
}

bool FrmClm::write(const QString &path)
{
    StrataTable target = m_table;
    target.currentFile = path;
    const StrataFileResult written = WriteStrataFile(target);
    if (!written.ok) {
        // Nothing was written there; the table keeps the name it had.
        reportFileError(path, written.error);
        return false;
    }
    m_table.currentFile = path;
    // Characters the file could not hold are reported only after a successful write.
    reportUnmappable(path, written.unmappable);
    return true;
}

void FrmClm::done(int result)
{
    // Escape or the close box leave a name field without a focus change.
    const int row = rowOf(QApplication::focusWidget());
    if (row >= 0 && (QApplication::focusWidget() == Kubun[std::size_t(row)]
                     || QApplication::focusWidget() == Kubun[std::size_t(row)]->lineEdit()))
        updateNames(row);
    // The names are saved on every close, accepted or rejected; a failed save is reported, and the
    // dialog still closes.
    const TextWriteResult saved = SaveStratumNames(m_names, m_dataFolder);
    if (!saved.ok)
        reportFileError(StratumNamesPath(m_dataFolder), saved.error);
    else
        reportUnmappable(StratumNamesPath(m_dataFolder), saved.unmappable);
    QDialog::done(result);
}

void FrmClm::reportFileError(const QString &path, const QString &reason)
{
    m_prompter.fileError(this, path, reason);
}

void FrmClm::reportUnmappable(const QString &path, const QString &unmappable)
{
    m_prompter.unmappable(this, kStrataCaption, path, unmappable);
}

int FrmClm::rowOf(QObject *field) const
{
    // A row's depth field, its name box or the box's line edit maps to that row; any other widget,
    // or null, gives −1.
    for (int i = 0; i < Rows; ++i) {
        if (field == SouDep[std::size_t(i)] || field == Kubun[std::size_t(i)]
            || field == Kubun[std::size_t(i)]->lineEdit())
            return i;
    }
    return -1;
}

bool FrmClm::eventFilter(QObject *watched, QEvent *event)
{
    const int type = event->type();
    // Only key presses and focus changes are handled here; every other event passes on.
    if (type != QEvent::KeyPress && type != QEvent::FocusIn && type != QEvent::FocusOut)
        return QDialog::eventFilter(watched, event);

    if (watched == ClmFName) {
        if (type == QEvent::FocusIn) {
            // Deferred to the event loop, so the selection comes after the field's own focus-in
            // handling.
            QTimer::singleShot(0, ClmFName, &QLineEdit::selectAll);
        } else if (type == QEvent::KeyPress) {
            const auto *key = static_cast<QKeyEvent *>(event);
            // Alt and Ctrl keys go on untouched, so mnemonics and shortcuts keep working.
            if (key->modifiers() & (Qt::AltModifier | Qt::ControlModifier))
                return false;
            // Enter or Down moves to the first depth, and Up to the first page option; returning
            // true keeps the key from the field.
            if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter || key->key() == Qt::Key_Down) {
                SouDep[0]->setFocus(Qt::TabFocusReason);
                return true;
            }
            if (key->key() == Qt::Key_Up) {
                OptFNOsel[0]->setFocus(Qt::BacktabFocusReason);
                return true;
            }
        }
        return QDialog::eventFilter(watched, event);
    }

    const int row = rowOf(watched);
    if (row < 0)
        return QDialog::eventFilter(watched, event);
    QLineEdit *depth = SouDep[std::size_t(row)];
    QComboBox *name = Kubun[std::size_t(row)];
    const bool isDepth = watched == depth;
    // The name field's line edit and the box itself both see its events;
    // the box alone acts on them.
    if (!isDepth && watched != name)
        return QDialog::eventFilter(watched, event);

    switch (type) {
    case QEvent::FocusIn:
        // m_row records the row for insert and delete.
        m_row = row;
        if (isDepth)
            QTimer::singleShot(0, depth, &QLineEdit::selectAll);
        else
            QTimer::singleShot(0, name->lineEdit(), &QLineEdit::selectAll);
        break;
    case QEvent::FocusOut:
        if (!isLeave(event))
            break;
        if (isDepth) {
            // Leaving a depth reformats it with kDepthPattern; setText runs only when the text
            // differs, so an unchanged field fires no change.
            const QString shown = FormatText(depth->text(), kDepthPattern);
            if (shown != depth->text())
                depth->setText(shown);
        } else {
            // Leaving a name field passes its text to the name list update.
            updateNames(row);
        }
        break;
    case QEvent::KeyPress: {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->modifiers() & (Qt::AltModifier | Qt::ControlModifier))
            break;
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        if (isDepth && enter) {
            name->setFocus(Qt::TabFocusReason);
            return true;
        }
        if (isDepth && key->key() == Qt::Key_Down) {
            // Down and Up wrap: Down on the last row goes to row 0, and Up on row 0 goes to the
            // last row.
            SouDep[std::size_t((row + 1) % Rows)]->setFocus(Qt::TabFocusReason);
            return true;
        }
        if (isDepth && key->key() == Qt::Key_Up) {
            SouDep[std::size_t((row + Rows - 1) % Rows)]->setFocus(Qt::BacktabFocusReason);
            return true;
        }
        // Enter moves on only while the list is closed; with the list open, it chooses the item as
        // usual.
        if (!isDepth && enter && !name->view()->isVisible()) {
            SouDep[std::size_t((row + 1) % Rows)]->setFocus(Qt::TabFocusReason);
            return true;
        }
        break;
    }
    default:
        break;
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace aquivo

#include "moc_frmclm.cpp"
