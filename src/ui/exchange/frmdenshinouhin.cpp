/*
 * Runs the batch electronic-delivery dialog: a list of test files, a data-sheet style, a layout,
 * an output folder and a strict flag. The tree layout uses a per-site table that is read from and
 * saved to the data folder; a combo delegate edits its code columns. Start saves a changed table,
 * lets PrepareDelivery vet the request and asks once about overwriting. It then calls RunDelivery
 * synchronously with a per-test callback and a progress callback. During the run, setRunning
 * disables the inputs and InputGate drops user input except for キャンセル, which sets a flag that the
 * progress callback returns.
 */
#include "frmdenshinouhin.h"

#include "core/testrecord.h"
#include "exchange/deliverycheck.h"
#include "render/deliveryoutput.h"
#include "ui/dialogs/prompter.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace aquivo {

namespace {

const QString kDeliveryCaption = QStringLiteral("電子納品データの一括作成");
// The folder-name column; it is the only column that markSiteCell checks and colours.
constexpr int kFolderColumn = 1;

// The first number as the name it gives: TS000 and three digits.
class DeliveryNumberBox : public QSpinBox
{
public:
    using QSpinBox::QSpinBox;

protected:
    // QSpinBox draws the prefix in front of this text itself, so as many leading characters as the
    // prefix has are cut from DeliveryName(value).
    QString textFromValue(int value) const override { return DeliveryName(value).mid(prefix().size()); }
};

// The code columns of the sites table: a list of the code's items, the
// file keeping the code alone.
class SiteCodeDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // The first, empty item stands for no code. Each other item stores its text up to the first
    // space as data, so an item "3 something" stores "3".
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &index) const override
    {
        auto *box = new QComboBox(parent);
        box->addItem(QString(), QString());
        for (const QString &item : ExchangeCodeItems(SitesTableCodeList(index.column())))
            box->addItem(item, item.section(QLatin1Char(' '), 0, 0));
        return box;
    }
    void setEditorData(QWidget *editor, const QModelIndex &index) const override
    {
        auto *box = static_cast<QComboBox *>(editor);
        // findData gives -1 for a code not in the list; max turns that into the empty item.
        box->setCurrentIndex(std::max(0, box->findData(index.data(Qt::UserRole).toString())));
    }
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override
    {
        auto *box = static_cast<QComboBox *>(editor);
        // The code goes to UserRole, which sitesFromGrid reads back; the whole item text goes to
        // DisplayRole, which is only shown.
        model->setData(index, box->currentData().toString(), Qt::UserRole);
        model->setData(index, box->currentText(), Qt::DisplayRole);
    }
};

// While the pairs are written the window takes no input but a click or a
// key on キャンセル: the events are let through so that it keeps painting.
class InputGate : public QObject
{
public:
    // The filter is application-wide and lasts exactly as long as the gate object, so a scoped
    // gate cannot leave input blocked.
    explicit InputGate(QWidget *open) : m_open(open) { QCoreApplication::instance()->installEventFilter(this); }
    ~InputGate() override { QCoreApplication::instance()->removeEventFilter(this); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::Shortcut:
        case QEvent::Wheel:
        case QEvent::ContextMenu:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
            // The window system's windows pass them on to the widget meant.
            return watched->isWidgetType() && watched != m_open;
        default:
            // Paint, timer and every other event pass, so the window keeps redrawing during the
            // run.
            return false;
        }
    }

private:
    QWidget *m_open;
};

} // namespace

FrmDenshiNouhin::FrmDenshiNouhin(const AppSettings &settings, const QString &dataFolder, Prompter &prompter,
                                 QWidget *parent)
    : QDialog(parent), m_settings(settings), m_dataFolder(dataFolder), m_prompter(prompter)
{
    build();
    // Sets the buttons for the empty file list and the default tree layout.
    updateButtons();
}

void FrmDenshiNouhin::build()
{
    setWindowTitle(kDeliveryCaption);
    resize(900, 780);

    // Its text, which depends on the layout, is set by updateNames.
    LblFiles = new QLabel(this);
    auto *filesLabel = LblFiles;
    LstFiles = new QListWidget(this);
    LstFiles->setObjectName(QStringLiteral("LstFiles"));
    LstFiles->setSelectionMode(QAbstractItemView::ExtendedSelection);
    filesLabel->setBuddy(LstFiles);
    const auto makeButton = [this](const QString &text, const char *name) {
        auto *button = new QPushButton(text, this);
        button->setObjectName(QString::fromLatin1(name));
        // Enter in a field never presses one of these buttons.
        button->setAutoDefault(false);
        return button;
    };
    CmdAdd = makeButton(QStringLiteral("追加(&A)..."), "CmdAdd");
    CmdDel = makeButton(QStringLiteral("削除(&D)"), "CmdDel");
    CmdUp = makeButton(QStringLiteral("上へ(&U)"), "CmdUp");
    CmdDown = makeButton(QStringLiteral("下へ(&N)"), "CmdDown");
    auto *listButtons = new QVBoxLayout;
    for (QPushButton *b : {CmdAdd, CmdDel, CmdUp, CmdDown})
        listButtons->addWidget(b);
    listButtons->addStretch();
    auto *listRow = new QHBoxLayout;
    listRow->addWidget(LstFiles, 1);
    listRow->addLayout(listButtons);

    auto *styleFrame = new QGroupBox(QStringLiteral("データシート様式(&J)"), this);
    auto *styleRow = new QHBoxLayout(styleFrame);
    const char16_t *const styleNames[] = {u"オリジナル", u"JGS1995", u"JGS2003"};
    // Creates the buttons from JGS2003 down, so they appear in that order. styleNames and OptJGSsw
    // are both indexed by the style value, so StyleBasic to StyleJgs2003 must be 0 to 2.
    for (int s = StyleJgs2003; s >= StyleBasic; --s) {
        auto *option = new QRadioButton(QString::fromUtf16(styleNames[s]), styleFrame);
        option->setObjectName(QStringLiteral("OptJGSsw%1").arg(s));
        OptJGSsw[std::size_t(s)] = option;
        styleRow->addWidget(option);
    }
    // A saved DataSheet out of range is clamped: 7 checks the JGS2003 option, and -1 checks
    // StyleBasic's.
    OptJGSsw[std::size_t(std::clamp<int>(m_settings.DataSheet, StyleBasic, StyleJgs2003))]->setChecked(true);

    auto *layoutFrame = new QGroupBox(QStringLiteral("ファイルの置き方"), this);
    OptTree = new QRadioButton(QStringLiteral("フォルダー構成（BORING/TEST/孔ごと）(&T)"), layoutFrame);
    OptTree->setObjectName(QStringLiteral("OptTree"));
    OptFlat = new QRadioButton(QStringLiteral("一つのフォルダー(&F)"), layoutFrame);
    OptFlat->setObjectName(QStringLiteral("OptFlat"));
    // Tree is the default, so the first number starts disabled and the sites table starts enabled.
    OptTree->setChecked(true);
    TxbBangou = new DeliveryNumberBox(layoutFrame);
    TxbBangou->setObjectName(QStringLiteral("TxbBangou"));
    TxbBangou->setPrefix(QStringLiteral("TS000"));
    TxbBangou->setRange(1, MaxDeliveryNumber);
    TxbBangou->setValue(1);
    auto *firstLabel = new QLabel(QStringLiteral("最初の番号(&B)"), layoutFrame);
    firstLabel->setBuddy(TxbBangou);
    auto *layoutRow = new QHBoxLayout(layoutFrame);
    layoutRow->addWidget(OptTree);
    layoutRow->addSpacing(16);
    layoutRow->addWidget(OptFlat);
    layoutRow->addWidget(firstLabel);
    layoutRow->addWidget(TxbBangou);
    layoutRow->addStretch();

    TxbFolder = new QLineEdit(this);
    TxbFolder->setObjectName(QStringLiteral("TxbFolder"));
    auto *folderLabel = new QLabel(QStringLiteral("出力フォルダー(&O)"), this);
    folderLabel->setBuddy(TxbFolder);
    CmdFolder = makeButton(QStringLiteral("参照(&R)..."), "CmdFolder");

    ChkStrict = new QCheckBox(QStringLiteral("指摘（使用できない文字、空の必須項目など）のある試験は作成しない(&K)"), this);
    ChkStrict->setObjectName(QStringLiteral("ChkStrict"));

    auto *grid = new QGridLayout;
    grid->addWidget(folderLabel, 0, 0);
    grid->addWidget(TxbFolder, 0, 1);
    grid->addWidget(CmdFolder, 0, 2);

    // Holds the whole sites area so updateButtons can enable or disable it in one call, only in
    // the tree layout.
    FraSites = new QWidget(this);
    auto *sitesLabel = new QLabel(
        QStringLiteral("地点表 (フォルダー構成で孔ごとのフォルダ名と位置。地点番号が表にない孔は BRG0001 から順の名前と JFTEXCH.INI の位置)(&P)"),
        FraSites);
    sitesLabel->setWordWrap(true);
    GrdSites = new QTableWidget(0, int(SitesTableColumns().size()), FraSites);
    GrdSites->setObjectName(QStringLiteral("GrdSites"));
    GrdSites->setHorizontalHeaderLabels(SitesTableColumns());
    GrdSites->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    GrdSites->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Only columns with a code list (SitesTableCodeList >= 0) get the combo delegate; the others
    // edit as plain text.
    for (int c = 0; c < GrdSites->columnCount(); ++c) {
        if (SitesTableCodeList(c) >= 0)
            GrdSites->setItemDelegateForColumn(c, new SiteCodeDelegate(GrdSites));
    }
    sitesLabel->setBuddy(GrdSites);
    CmdSiteAdd = makeButton(QStringLiteral("行を追加(&W)"), "CmdSiteAdd");
    CmdSiteDel = makeButton(QStringLiteral("行を削除(&E)"), "CmdSiteDel");
    CmdSiteTests = makeButton(QStringLiteral("試験の地点を追加(&I)"), "CmdSiteTests");
    CmdSiteSave = makeButton(QStringLiteral("地点表を保存(&V)"), "CmdSiteSave");
    auto *siteButtons = new QVBoxLayout;
    for (QPushButton *b : {CmdSiteAdd, CmdSiteDel, CmdSiteTests, CmdSiteSave})
        siteButtons->addWidget(b);
    siteButtons->addStretch();
    auto *sitesRow = new QHBoxLayout;
    sitesRow->addWidget(GrdSites, 1);
    sitesRow->addLayout(siteButtons);
    auto *sitesLayout = new QVBoxLayout(FraSites);
    sitesLayout->setContentsMargins(0, 0, 0, 0);
    sitesLayout->addWidget(sitesLabel);
    sitesLayout->addLayout(sitesRow);

    PrgWrite = new QProgressBar(this);
    PrgWrite->setObjectName(QStringLiteral("PrgWrite"));
    // The bar counts in thousandths, filled from DeliveryProgressPermille.
    PrgWrite->setRange(0, 1000);
    PrgWrite->setValue(0);
    PrgWrite->setTextVisible(false);
    LblProgress = new QLabel(this);
    LblProgress->setObjectName(QStringLiteral("LblProgress"));
    LblProgress->setMinimumWidth(200);
    auto *progressRow = new QHBoxLayout;
    progressRow->addWidget(PrgWrite, 1);
    progressRow->addWidget(LblProgress);

    auto *reportLabel = new QLabel(QStringLiteral("結果"), this);
    TxtReport = new QPlainTextEdit(this);
    TxtReport->setObjectName(QStringLiteral("TxtReport"));
    TxtReport->setReadOnly(true);
    TxtReport->setLineWrapMode(QPlainTextEdit::NoWrap);

    CmdStart = makeButton(QStringLiteral("作成(&S)"), "CmdStart");
    CmdCancel = makeButton(QStringLiteral("キャンセル(&Q)"), "CmdCancel");
    // Enabled only while a run is going, by setRunning.
    CmdCancel->setEnabled(false);
    CmdClose = makeButton(QStringLiteral("閉じる(&C)"), "CmdClose");
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(CmdStart);
    buttons->addWidget(CmdCancel);
    buttons->addWidget(CmdClose);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(filesLabel);
    layout->addLayout(listRow, 2);
    layout->addWidget(styleFrame);
    layout->addWidget(layoutFrame);
    layout->addLayout(grid);
    layout->addWidget(FraSites, 2);
    layout->addWidget(ChkStrict);
    layout->addLayout(progressRow);
    layout->addWidget(reportLabel);
    layout->addWidget(TxtReport, 1);
    layout->addLayout(buttons);

    connect(CmdAdd, &QPushButton::clicked, this, &FrmDenshiNouhin::CmdAdd_Click);
    connect(CmdDel, &QPushButton::clicked, this, &FrmDenshiNouhin::CmdDel_Click);
    connect(CmdUp, &QPushButton::clicked, this, [this] { moveSelected(-1); });
    connect(CmdDown, &QPushButton::clicked, this, [this] { moveSelected(1); });
    connect(CmdFolder, &QPushButton::clicked, this, &FrmDenshiNouhin::CmdFolder_Click);
    connect(CmdStart, &QPushButton::clicked, this, &FrmDenshiNouhin::CmdStart_Click);
    connect(CmdClose, &QPushButton::clicked, this, &QDialog::reject);
    // Only raises the flag; the run stops when the progress callback next returns false, which it
    // does after the pair being written is finished.
    connect(CmdCancel, &QPushButton::clicked, this, [this] {
        m_cancelled = true;
        CmdCancel->setEnabled(false);
    });
    connect(LstFiles, &QListWidget::itemSelectionChanged, this, &FrmDenshiNouhin::updateButtons);
    // toggled fires on both checking and unchecking, so a switch to either layout updates the
    // label and the enabled widgets.
    connect(OptTree, &QRadioButton::toggled, this, [this] {
        updateNames();
        updateButtons();
    });
    connect(TxbBangou, &QSpinBox::valueChanged, this, &FrmDenshiNouhin::updateNames);
    connect(CmdSiteAdd, &QPushButton::clicked, this, &FrmDenshiNouhin::CmdSiteAdd_Click);
    connect(CmdSiteDel, &QPushButton::clicked, this, &FrmDenshiNouhin::CmdSiteDel_Click);
    connect(CmdSiteTests, &QPushButton::clicked, this, &FrmDenshiNouhin::CmdSiteTests_Click);
    connect(CmdSiteSave, &QPushButton::clicked, this, &FrmDenshiNouhin::saveSites);
    connect(GrdSites, &QTableWidget::itemSelectionChanged, this, &FrmDenshiNouhin::updateButtons);
    // m_filling hides changes made by code, including markSiteCell's own edits, so only the user's
    // edits mark the table as changed.
    connect(GrdSites, &QTableWidget::itemChanged, this, [this](QTableWidgetItem *item) {
        if (m_filling)
            return;
        m_sitesChanged = true;
        markSiteCell(item->row(), item->column());
    });
    // TxtReport must already exist, because loadSites writes any read errors into it.
    loadSites();
    updateNames();
}

// In the tree layout the example names always start at 1 and 2, because numbering starts again in
// each site's folder; in the flat layout they start from the spin box.
void FrmDenshiNouhin::updateNames()
{
    if (OptTree->isChecked())
        LblFiles->setText(QStringLiteral("試験ファイル (地点番号ごとのフォルダーに、この順に BORING/TEST/BRG0001/%1、%2 … と番号を付けます)(&L)")
                              .arg(DeliveryName(1), DeliveryName(2)));
    else
        LblFiles->setText(QStringLiteral("試験ファイル (この順に %1 から番号を付けます)(&L)").arg(DeliveryName(TxbBangou->value())));
}

// A read failure is remembered so that saveSites asks before replacing the file; warnings are
// listed even when the read succeeds.
void FrmDenshiNouhin::loadSites()
{
    SitesTable table;
    const SitesTableResult read = ReadSitesTable(SitesTablePath(m_dataFolder), table);
    m_sitesUnread = !read.ok;
    if (!read.ok)
        TxtReport->appendPlainText(QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(SitesTablePath(m_dataFolder)), read.error));
    for (const QString &warning : read.warnings)
        TxtReport->appendPlainText(QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(SitesTablePath(m_dataFolder)), warning));
    fillSites(table);
    // Loading is not an edit, so the table starts out unchanged.
    m_sitesChanged = false;
}

// setRowCount(0) drops the previous rows before the table's rows are added in order.
void FrmDenshiNouhin::fillSites(const SitesTable &table)
{
    m_filling = true;
    GrdSites->setRowCount(0);
    for (const SiteRow &row : table.rows)
        addSiteRow(row);
    m_filling = false;
}

void FrmDenshiNouhin::addSiteRow(const SiteRow &row)
{
    // Saved and restored rather than cleared, so that this works both inside fillSites and on its
    // own.
    const bool filling = m_filling;
    m_filling = true;
    const int r = GrdSites->rowCount();
    GrdSites->insertRow(r);
    const QStringList cells = SiteRowCells(row);
    for (int c = 0; c < GrdSites->columnCount(); ++c) {
        auto *item = new QTableWidgetItem;
        const int list = SitesTableCodeList(c);
        if (list >= 0) {
            // Code cells keep the code in UserRole and show SiteCodeItem's text for it, matching
            // what SiteCodeDelegate writes.
            item->setData(Qt::UserRole, cells.value(c));
            item->setText(SiteCodeItem(list, cells.value(c)));
        } else {
            item->setText(cells.value(c));
        }
        GrdSites->setItem(r, c, item);
    }
    m_filling = filling;
    // Runs after m_filling is restored; markSiteCell sets the flag itself while it colours the new
    // row's folder cell.
    markSiteCell(r, kFolderColumn);
}

// A folder name is kept in capitals, and one that is none of the three
// forms is shown as such at once.
void FrmDenshiNouhin::markSiteCell(int row, int column)
{
    // Only the folder column is normalised and checked; edits in other columns pass through.
    if (column != kFolderColumn)
        return;
    QTableWidgetItem *item = GrdSites->item(row, column);
    if (!item)
        return;
    // For example, " brg0001 " becomes "BRG0001".
    const QString folder = item->text().trimmed().toUpper();
    const bool filling = m_filling;
    m_filling = true;
    // Changing the text emits itemChanged again; with m_filling set, that second call returns at
    // once instead of recursing.
    if (folder != item->text())
        item->setText(folder);
    // An empty folder is allowed and is not coloured.
    const bool bad = !folder.isEmpty() && !IsDeliveryFolderName(folder);
    item->setBackground(bad ? QBrush(QColor(255, 200, 200)) : QBrush());
    item->setToolTip(bad ? QStringLiteral("フォルダ名は BRGNNNN、BRGNNNNA、SITNNNN (NNNN は 0001 から) の形です。空なら番号順の名前にします。")
                         : QString());
    m_filling = filling;
}

// Builds the table from the grid's current state; a missing item counts as an empty cell.
SitesTable FrmDenshiNouhin::sitesFromGrid() const
{
    SitesTable table;
    for (int r = 0; r < GrdSites->rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < GrdSites->columnCount(); ++c) {
            const QTableWidgetItem *item = GrdSites->item(r, c);
            // Code columns give the stored code from UserRole, not the displayed item text.
            cells << (!item ? QString() : SitesTableCodeList(c) >= 0 ? item->data(Qt::UserRole).toString() : item->text());
        }
        table.rows << SiteRowFromCells(cells);
    }
    return table;
}

bool FrmDenshiNouhin::saveSites()
{
    // Moving the current item away closes the open editor and commits its text, so sitesFromGrid
    // reads what was typed.
    if (GrdSites->indexWidget(GrdSites->currentIndex()))
        GrdSites->setCurrentItem(nullptr); // the cell being typed in counts
    const SitesTable table = sitesFromGrid();
    const QStringList problems = SitesTableProblems(table);
    const QString path = SitesTablePath(m_dataFolder);
    // Any problem stops the save with nothing written and returns focus to the table.
    if (!problems.isEmpty()) {
        m_prompter.message(this, kDeliveryCaption,
                           QStringLiteral("地点表を保存できません。\n\n%1").arg(problems.join(QLatin1Char('\n'))),
                           Prompter::Icon::Warning);
        GrdSites->setFocus();
        return false;
    }
    // The question is asked only when the file on disk could not be read, because writing would
    // replace its contents.
    if (m_sitesUnread
        && m_prompter.ask(this, kDeliveryCaption,
                          QStringLiteral("%1 は読み込めませんでした。この表で置き換えますか？").arg(QDir::toNativeSeparators(path)),
                          Prompter::Icon::Warning)
               != Prompter::Answer::Yes)
        return false;
    const TextWriteResult written = WriteSitesTable(path, table);
    if (!written.ok) {
        m_prompter.message(this, kDeliveryCaption, QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(path), written.error),
                           Prompter::Icon::Warning);
        return false;
    }
    // Both flags are cleared only after a successful write, so a failed save keeps the table
    // marked as changed.
    m_sitesUnread = false;
    m_sitesChanged = false;
    return true;
}

void FrmDenshiNouhin::CmdSiteAdd_Click()
{
    // The new empty row goes to the bottom, and the cursor is put on its first cell for typing.
    addSiteRow(SiteRow{});
    m_sitesChanged = true;
    GrdSites->setCurrentCell(GrdSites->rowCount() - 1, 0);
    GrdSites->setFocus();
    updateButtons();
}

void FrmDenshiNouhin::CmdSiteDel_Click()
{
    QList<int> rows;
    for (const QModelIndex &index : GrdSites->selectionModel()->selectedRows())
        rows << index.row();
    // Rows are removed from the bottom up so the indexes still waiting stay valid: for rows 2 and
    // 5, row 5 goes first.
    std::sort(rows.begin(), rows.end(), std::greater<>());
    for (int r : rows)
        GrdSites->removeRow(r);
    // Stays unchanged when nothing was selected.
    m_sitesChanged = m_sitesChanged || !rows.isEmpty();
    updateButtons();
}

void FrmDenshiNouhin::CmdSiteTests_Click()
{
    SitesTable table = sitesFromGrid();
    const int before = int(table.rows.size());
    // AddMissingSites appends rows to the copy and returns how many it added; 0 means every test's
    // site is already in the table.
    if (AddMissingSites(table, TestSiteNumbers(files(), m_settings)) == 0) {
        m_prompter.message(this, kDeliveryCaption, QStringLiteral("一覧の試験の地点番号はすべて地点表にあります。"),
                           Prompter::Icon::Information);
        return;
    }
    // Only the appended rows, from index before onward, are added to the grid; the rows already
    // there are not touched.
    for (qsizetype r = before; r < table.rows.size(); ++r)
        addSiteRow(table.rows.at(r));
    m_sitesChanged = true;
    updateButtons();
}

void FrmDenshiNouhin::addFiles(const QStringList &paths)
{
    // Shown with native separators; files() converts them back.
    for (const QString &path : paths)
        LstFiles->addItem(QDir::toNativeSeparators(path));
    updateButtons();
}

QStringList FrmDenshiNouhin::files() const
{
    QStringList paths;
    for (int i = 0; i < LstFiles->count(); ++i)
        paths << QDir::fromNativeSeparators(LstFiles->item(i)->text());
    return paths;
}

void FrmDenshiNouhin::updateButtons()
{
    const QList<QListWidgetItem *> selected = LstFiles->selectedItems();
    CmdDel->setEnabled(!selected.isEmpty());
    bool top = false, bottom = false;
    for (QListWidgetItem *item : selected) {
        // For example, with rows 0 and 3 selected, top is true, so 上へ is disabled while 下へ stays
        // enabled unless the last row is selected.
        top = top || LstFiles->row(item) == 0;
        bottom = bottom || LstFiles->row(item) == LstFiles->count() - 1;
    }
    CmdUp->setEnabled(!selected.isEmpty() && !top);
    CmdDown->setEnabled(!selected.isEmpty() && !bottom);
    CmdStart->setEnabled(LstFiles->count() > 0);
    const bool tree = OptTree->isChecked();
    // The first number is used only in the flat layout, and the sites table only in the tree
    // layout.
    TxbBangou->setEnabled(!tree);
    FraSites->setEnabled(tree);
    CmdSiteDel->setEnabled(GrdSites->selectionModel()->hasSelection());
    CmdSiteTests->setEnabled(LstFiles->count() > 0);
}

void FrmDenshiNouhin::CmdAdd_Click()
{
    Prompter::FileRequest request;
    request.title = QStringLiteral("試験ファイルの追加");
    request.directory = m_lastFolder;
    request.filters = {QStringLiteral("湧水圧試験ファイル (*.JF*)"), QStringLiteral("すべてのファイル (*.*)")};
    const QStringList paths = m_prompter.openFiles(this, request);
    if (paths.isEmpty())
        return;
    // The next add opens in the folder of the last file chosen.
    m_lastFolder = QFileInfo(paths.constLast()).absolutePath();
    addFiles(paths);
}

void FrmDenshiNouhin::CmdDel_Click()
{
    const QList<QListWidgetItem *> selected = LstFiles->selectedItems();
    for (QListWidgetItem *item : selected)
        delete LstFiles->takeItem(LstFiles->row(item));
    updateButtons();
}

// Moves the selected rows by one step, either up (-1) or down (+1).
void FrmDenshiNouhin::moveSelected(int step)
{
    QList<int> rows;
    for (QListWidgetItem *item : LstFiles->selectedItems())
        rows << LstFiles->row(item);
    if (rows.isEmpty())
        return;
    std::sort(rows.begin(), rows.end());
    // A block touching the edge does not move at all, so the gaps between selected rows are kept.
    if ((step < 0 && rows.constFirst() == 0) || (step > 0 && rows.constLast() == LstFiles->count() - 1))
        return;
    // Moving down, the lowest goes first so that none passes another.
    if (step > 0)
        std::reverse(rows.begin(), rows.end());
    for (int row : rows) {
        QListWidgetItem *item = LstFiles->takeItem(row);
        LstFiles->insertItem(row + step, item);
        // A taken item loses its selection, so it is selected again to keep the block selected for
        // the next move.
        item->setSelected(true);
    }
    updateButtons();
}

void FrmDenshiNouhin::CmdFolder_Click()
{
    const QString folder = m_prompter.chooseFolder(this, QStringLiteral("出力フォルダー"), TxbFolder->text());
    if (!folder.isEmpty())
        TxbFolder->setText(QDir::toNativeSeparators(folder));
}

int FrmDenshiNouhin::chosenStyle() const
{
    for (int s = StyleBasic; s <= StyleJgs2003; ++s) {
        if (OptJGSsw[std::size_t(s)]->isChecked())
            return s;
    }
    // Used only when no option is checked; build always checks one.
    return StyleJgs2003;
}

void FrmDenshiNouhin::reject()
{
    // Esc, the close button and 閉じる all end up here; during a run they are ignored, because
    // RunDelivery is still running under processEvents.
    if (!m_running)
        QDialog::reject();
}

void FrmDenshiNouhin::setRunning(bool running)
{
    m_running = running;
    for (QWidget *w : {static_cast<QWidget *>(LstFiles), static_cast<QWidget *>(CmdAdd),
                       static_cast<QWidget *>(OptTree), static_cast<QWidget *>(OptFlat),
                       static_cast<QWidget *>(TxbFolder), static_cast<QWidget *>(CmdFolder),
                       static_cast<QWidget *>(ChkStrict), static_cast<QWidget *>(CmdStart),
                       static_cast<QWidget *>(CmdClose)})
        w->setEnabled(!running);
    for (QRadioButton *option : OptJGSsw)
        option->setEnabled(!running);
    CmdCancel->setEnabled(running);
    if (running) {
        // These depend on the selection or the layout, so they are only disabled here;
        // updateButtons works out their state when the run ends.
        for (QWidget *w : {static_cast<QWidget *>(CmdDel), static_cast<QWidget *>(CmdUp),
                           static_cast<QWidget *>(CmdDown), static_cast<QWidget *>(TxbBangou),
                           static_cast<QWidget *>(FraSites)})
            w->setEnabled(false);
    } else {
        updateButtons();
    }
}

void FrmDenshiNouhin::CmdStart_Click()
{
    DeliveryRequest request;
    request.files = files();
    request.folder = QDir::fromNativeSeparators(TxbFolder->text().trimmed());
    request.dataFolder = m_dataFolder;
    request.settings = m_settings;
    request.style = chosenStyle();
    request.layout = OptTree->isChecked() ? DeliveryLayout::Tree : DeliveryLayout::Flat;
    if (request.layout == DeliveryLayout::Flat)
        request.first = TxbBangou->value();
    request.strict = ChkStrict->isChecked();
    if (request.files.isEmpty()) {
        m_prompter.message(this, kDeliveryCaption, QStringLiteral("試験ファイルを追加してください。"), Prompter::Icon::Information);
        return;
    }
    if (request.folder.isEmpty()) {
        m_prompter.message(this, kDeliveryCaption, QStringLiteral("出力フォルダーを指定してください。"), Prompter::Icon::Information);
        TxbFolder->setFocus();
        return;
    }

    // The delivery reads the table from the data folder, as the command does.
    if (request.layout == DeliveryLayout::Tree && m_sitesChanged && !saveSites())
        return;

    DeliveryPreparation prepared = PrepareDelivery(request);
    // Overwriting is asked once; after a Yes the request is prepared again with overwrite set, and
    // any refusal from that second pass is shown below.
    if (prepared.refusal == DeliveryRefusal::FilesExist) {
        const QString question = QStringLiteral("出力フォルダーに同じ名前のファイルがあります。\n\n%1\n\n上書きしますか？")
                                     .arg(prepared.existing.join(QLatin1Char('\n')));
        if (m_prompter.ask(this, kDeliveryCaption, question, Prompter::Icon::Warning) != Prompter::Answer::Yes)
            return;
        request.overwrite = true;
        prepared = PrepareDelivery(request);
    }
    // Any other refusal shows its reason, and nothing is written.
    if (prepared.refusal != DeliveryRefusal::None) {
        m_prompter.message(this, kDeliveryCaption, prepared.reason, Prompter::Icon::Warning);
        return;
    }

    TxtReport->clear();
    PrgWrite->setValue(0);
    m_cancelled = false;
    setRunning(true);
    CmdCancel->setFocus();
    for (const QString &line : DeliveryNoticeLines(prepared))
        TxtReport->appendPlainText(line);
    DeliveryOutcome outcome;
    {
        // The gate's scope ends before setRunning(false), so input comes back once RunDelivery
        // returns, whether it finished or was cancelled.
        const InputGate gate(CmdCancel);
        outcome = RunDelivery(
            request, prepared,
            [this, &request](const DeliveryTestReport &test) {
                for (const QString &line : DeliveryTestMessages(test))
                    TxtReport->appendPlainText(line);
                TxtReport->appendPlainText(DeliveryTestLine(request, test));
            },
            [this](int test, int tests, int page, int pages) {
                // Once キャンセル is pressed, the label says the run stops after the current pair is
                // written.
                LblProgress->setText(DeliveryProgressText(test, tests, page, pages)
                                     + (m_cancelled ? QStringLiteral("（この組を書き終えたら中止します）") : QString()));
                PrgWrite->setValue(DeliveryProgressPermille(test, tests, page, pages));
                // The window paints and キャンセル answers between pages.
                QCoreApplication::processEvents();
                return !m_cancelled;
            });
    }
    // The run's problems come first, then its closing lines.
    for (const QString &line : outcome.problems + DeliveryClosingLines(outcome))
        TxtReport->appendPlainText(line);
    if (outcome.cancelled)
        LblProgress->setText(QStringLiteral("中止しました"));
    setRunning(false);
}

} // namespace aquivo

#include "moc_frmdenshinouhin.cpp"
