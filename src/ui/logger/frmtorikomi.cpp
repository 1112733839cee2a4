/*
 * Reads a data logger file with the chosen columns, value kind, barometric correction, start line
 * and thinning, and shows what an import would give before it is accepted. The choices are loaded
 * from the data folder, shown in the controls, and from then on every change goes through
 * takeChoices into m_choices.options and reruns ImportLoggerFile through run, which keeps the
 * result and a key of its inputs. Signals raised while code fills the controls are ignored through
 * the m_filling counter. setFile also rebuilds the column lists and the preview table. onImport
 * rereads if the inputs changed since the last read, asks before replacing readings, saves the
 * choices and accepts.
 */
#include "frmtorikomi.h"

#include "loggerplot.h"

#include "core/numberformat.h"
#include "core/readingtable.h"
#include "core/testrecord.h"
#include "ui/dialogs/prompter.h"
#include "ui/fieldlayout.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>

namespace aquivo {

namespace {

const QString kImportTitle = QStringLiteral("測定データの取り込み");
// The progress dialog counts in thousandths of the file.
constexpr int kProgressSteps = 1000;

// These are the ids of the barometer buttons in m_baroGroup; checkedId is compared against them.
enum BaroChoice { BaroNone = 0, BaroConstant = 1, BaroFile = 2 };

QString groupedCount(qint64 n)
{
    // Grouped with the Japanese locale's separators, so 12345 shows as 12,345.
    return QLocale(QLocale::Japanese).toString(n);
}

QString columnCaption(const LoggerLayout &layout, int column)
{
    // Columns are counted from 1 and names from 0, so column 3 reads columnNames[2]; a missing or
    // blank name leaves only the number.
    const QString name = column <= layout.columnNames.size() ? layout.columnNames.at(column - 1).trimmed() : QString();
    return name.isEmpty() ? QStringLiteral("%1 列目").arg(column) : QStringLiteral("%1 列目: %2").arg(column).arg(name);
}

bool levelFromHead(LoggerValueKind kind)
{
    // True for head and pressure kinds, where the sensor depth is needed to turn a reading into a
    // level; the two level kinds need no depth.
    return kind != LoggerValueKind::LevelM && kind != LoggerValueKind::LevelCm;
}

// What a read depends on, to tell whether the last one still holds.
QString runKey(const QString &path, const LoggerChoices &choices)
{
    // Path, choices text, start line, barometer file and maxData joined by newlines; any
    // difference makes onImport read the file again.
    const LoggerImportOptions &o = choices.options;
    return path + QLatin1Char('\n') + LoggerChoicesText(choices) + QString::number(o.startLine) + QLatin1Char('\n')
           + o.baroFile + QLatin1Char('\n') + QString::number(o.maxData);
}

} // namespace

FrmTorikomi::FrmTorikomi(const TestRecord &record, const QString &dataFolder, Prompter &prompter, QWidget *parent)
    : QDialog(parent), m_record(record), m_dataFolder(dataFolder), m_prompter(prompter)
{
    setObjectName(QStringLiteral("FrmTorikomi"));
    setWindowTitle(kImportTitle);
    QString unreadable;
    m_choices = LoadLoggerChoices(dataFolder, &unreadable);
    m_choices.options.maxData = record.maxData();
    m_choices.options.startLine = 0;
    // The test's own gauge is the sensor whose record this is.
    if (const std::optional<double> depth = DefaultSensorDepth(record))
        m_choices.options.sensorDepth = depth;
    // The controls are built and filled before their signals are connected, so the filling does
    // not start a read. The empty result then shows the prompt to choose a file and disables the
    // column controls, as m_path is still empty.
    build();
    showChoices();
    connectChanges();
    enableKinds();
    showResult(LoggerImportResult{});
    // Set after showResult, so this message replaces the prompt text.
    if (!unreadable.isEmpty())
        LblCount->setText(QStringLiteral("前回の設定を読めませんでした（%1）。").arg(unreadable));
}

QRadioButton *FrmTorikomi::baroOption(int index) const
{
    // Indexes are the BaroChoice ids the buttons were added with.
    return qobject_cast<QRadioButton *>(m_baroGroup->button(index));
}

// ---- Building ----

void FrmTorikomi::build()
{
    auto *v = new QVBoxLayout(this);
    v->setSpacing(8);
    v->addWidget(buildFileRows());
    v->addWidget(buildColumnRows());
    v->addWidget(buildStartRows());

    LblCount = new QLabel;
    LblCount->setObjectName(QStringLiteral("LblCount"));
    LblCount->setWordWrap(true);
    // Two lines tall, so a wrapped message does not change the dialog's height.
    LblCount->setMinimumHeight(fontMetrics().lineSpacing() * 2 + 4);
    LblCount->setTextInteractionFlags(Qt::TextSelectableByMouse);
    v->addWidget(LblCount);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    CmdImport = new QPushButton(QStringLiteral("取り込み(&I)"));
    CmdCancel = new QPushButton(QStringLiteral("キャンセル"));
    // Enter in a box only ends its entry; importing is a choice of its own.
    for (QPushButton *b : {CmdImport, CmdCancel}) {
        b->setAutoDefault(false);
        b->setMinimumWidth(DigitBoxWidth(this, 12));
        buttons->addWidget(b);
    }
    v->addLayout(buttons);
}

QWidget *FrmTorikomi::buildFileRows()
{
    auto *box = new QWidget;
    auto *grid = new QGridLayout(box);
    grid->setContentsMargins(0, 0, 0, 0);
    TxbFile = new QLineEdit;
    TxbFile->setObjectName(QStringLiteral("TxbFile"));
    TxbFile->setPlaceholderText(QStringLiteral("データロガーの CSV などのファイル"));
    CmdFile = new QPushButton(QStringLiteral("参照(&R)..."));
    CmdFile->setAutoDefault(false);
    grid->addWidget(FieldLabel(QStringLiteral("ファイル(&F)"), TxbFile), 0, 0);
    grid->addWidget(TxbFile, 0, 1);
    grid->addWidget(CmdFile, 0, 2);

    LblLayout = new QLabel;
    LblLayout->setObjectName(QStringLiteral("LblLayout"));
    grid->addWidget(LblLayout, 1, 1, 1, 2);

    TblPreview = new QTableWidget;
    TblPreview->setObjectName(QStringLiteral("TblPreview"));
    TblPreview->setEditTriggers(QAbstractItemView::NoEditTriggers);
    TblPreview->setSelectionMode(QAbstractItemView::NoSelection);
    TblPreview->setFocusPolicy(Qt::NoFocus);
    TblPreview->setWordWrap(false);
    TblPreview->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    TblPreview->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    TblPreview->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // Room for nine rows of the fixed row height, plus the header and 4 pixels of frame.
    TblPreview->setFixedHeight((fontMetrics().height() + 4) * 9 + TblPreview->horizontalHeader()->sizeHint().height() + 4);
    TblPreview->setToolTip(QStringLiteral("ファイルの先頭 %1 行を、読み取ったとおりに示します。").arg(LoggerOverview::PreviewRows));
    grid->addWidget(TblPreview, 2, 0, 1, 3);
    grid->setColumnStretch(1, 1);
    return box;
}

QWidget *FrmTorikomi::buildColumnRows()
{
    auto *group = new QGroupBox(QStringLiteral("列と値の種類"));
    auto *grid = new QGridLayout(group);
    grid->setHorizontalSpacing(6);

    CmbTimeCol = new QComboBox;
    CmbValueCol = new QComboBox;
    for (QComboBox *c : {CmbTimeCol, CmbValueCol})
        c->setMinimumWidth(DigitBoxWidth(this, 22));
    CmbTimeKind = new QComboBox;
    for (LoggerTimeKind k : {LoggerTimeKind::Auto, LoggerTimeKind::Seconds, LoggerTimeKind::Minutes, LoggerTimeKind::Clock,
                             LoggerTimeKind::DateTime})
        CmbTimeKind->addItem(LoggerTimeKindName(k), int(k));
    CmbValueKind = new QComboBox;
    for (LoggerValueKind k : {LoggerValueKind::LevelM, LoggerValueKind::LevelCm, LoggerValueKind::HeadM,
                              LoggerValueKind::HeadCm, LoggerValueKind::PressureKpa})
        CmbValueKind->addItem(LoggerValueKindName(k), int(k));
    LblTimeFound = new QLabel;
    LblTimeFound->setObjectName(QStringLiteral("LblTimeFound"));

    grid->addWidget(FieldLabel(QStringLiteral("時刻の列(&T)"), CmbTimeCol), 0, 0);
    grid->addWidget(CmbTimeCol, 0, 1);
    grid->addWidget(FieldLabel(QStringLiteral("形式(&K)"), CmbTimeKind), 0, 2);
    grid->addWidget(CmbTimeKind, 0, 3);
    grid->addWidget(LblTimeFound, 0, 4);
    grid->addWidget(FieldLabel(QStringLiteral("値の列(&V)"), CmbValueCol), 1, 0);
    grid->addWidget(CmbValueCol, 1, 1);
    grid->addWidget(FieldLabel(QStringLiteral("種類(&Y)"), CmbValueKind), 1, 2);
    grid->addWidget(CmbValueKind, 1, 3);

    TxbDepth = new QLineEdit;
    TxbDepth->setObjectName(QStringLiteral("TxbDepth"));
    TxbDepth->setAlignment(Qt::AlignRight);
    TxbDepth->setFixedWidth(DigitBoxWidth(this, 8));
    TxbDepth->setToolTip(QStringLiteral("水頭や圧力から水位を求めるときの、基準点からセンサーまでの深さです。"));
    auto *depthRow = new QHBoxLayout;
    depthRow->addWidget(TxbDepth);
    depthRow->addWidget(FieldLabel(QStringLiteral("ｍ（基準点から下へ）")));
    depthRow->addStretch();
    grid->addWidget(FieldLabel(QStringLiteral("センサーの深さ(&D)"), TxbDepth), 2, 0);
    grid->addLayout(depthRow, 2, 1, 1, 4);

    m_baroGroup = new QButtonGroup(this);
    auto *none = new QRadioButton(QStringLiteral("なし(&N)"));
    auto *constant = new QRadioButton(QStringLiteral("一定値(&P)"));
    auto *file = new QRadioButton(QStringLiteral("気圧ファイル(&B)"));
    m_baroGroup->addButton(none, BaroNone);
    m_baroGroup->addButton(constant, BaroConstant);
    m_baroGroup->addButton(file, BaroFile);
    TxbBaroKpa = new QLineEdit;
    TxbBaroKpa->setObjectName(QStringLiteral("TxbBaroKpa"));
    TxbBaroKpa->setAlignment(Qt::AlignRight);
    TxbBaroKpa->setFixedWidth(DigitBoxWidth(this, 8));
    TxbBaroFile = new QLineEdit;
    TxbBaroFile->setObjectName(QStringLiteral("TxbBaroFile"));
    CmdBaroFile = new QPushButton(QStringLiteral("参照(&E)..."));
    CmdBaroFile->setAutoDefault(false);
    auto *baroRow = new QHBoxLayout;
    baroRow->addWidget(none);
    baroRow->addSpacing(8);
    baroRow->addWidget(constant);
    baroRow->addWidget(TxbBaroKpa);
    baroRow->addWidget(FieldLabel(QStringLiteral("kPa")));
    baroRow->addSpacing(8);
    baroRow->addWidget(file);
    baroRow->addWidget(TxbBaroFile, 1);
    baroRow->addWidget(CmdBaroFile);
    grid->addWidget(FieldLabel(QStringLiteral("気圧の補正")), 3, 0);
    grid->addLayout(baroRow, 3, 1, 1, 4);
    grid->setColumnStretch(4, 1);
    return group;
}

QWidget *FrmTorikomi::buildStartRows()
{
    auto *group = new QGroupBox(QStringLiteral("開始行と間引き"));
    auto *v = new QVBoxLayout(group);
    m_plot = new LoggerPlot;
    v->addWidget(m_plot);
    auto *hint = FieldLabel(QStringLiteral("図をクリックすると、その時刻に最も近い行が開始行になります。水位が動き始める所を選んでください。"));
    hint->setWordWrap(true);
    v->addWidget(hint);

    auto *rows = new QGridLayout;
    SpnStart = new QSpinBox;
    SpnStart->setObjectName(QStringLiteral("SpnStart"));
    // Without keyboard tracking, valueChanged comes once the entry is finished, not after each
    // keystroke, so the file is not reread for every digit.
    SpnStart->setKeyboardTracking(false);
    SpnStart->setSuffix(QStringLiteral(" 行目"));
    SpnStart->setMinimumWidth(DigitBoxWidth(this, 12));
    LblStartTime = new QLabel;
    LblStartTime->setObjectName(QStringLiteral("LblStartTime"));
    CmbThin = new QComboBox;
    CmbThin->addItem(QStringLiteral("すべての行"), int(LoggerThinningMode::All));
    CmbThin->addItem(QStringLiteral("n 行ごと"), int(LoggerThinningMode::EveryNth));
    CmbThin->addItem(QStringLiteral("対数間隔（1 桁あたり n 行）"), int(LoggerThinningMode::LogSpaced));
    SpnThinN = new QSpinBox;
    SpnThinN->setObjectName(QStringLiteral("SpnThinN"));
    SpnThinN->setKeyboardTracking(false);
    SpnThinN->setRange(1, 1000000);
    SpnThinN->setPrefix(QStringLiteral("n = "));
    SpnThinN->setMinimumWidth(DigitBoxWidth(this, 10));
    rows->addWidget(FieldLabel(QStringLiteral("開始行(&S)"), SpnStart), 0, 0);
    rows->addWidget(SpnStart, 0, 1);
    rows->addWidget(LblStartTime, 0, 2, 1, 2);
    rows->addWidget(FieldLabel(QStringLiteral("間引き(&M)"), CmbThin), 1, 0);
    rows->addWidget(CmbThin, 1, 1);
    rows->addWidget(SpnThinN, 1, 2);
    ChkRecommended = new QCheckBox(QStringLiteral("計算点を推奨範囲（s/s0 = 0.15～0.25）で決める(&A)"));
    ChkRecommended->setObjectName(QStringLiteral("ChkRecommended"));
    ChkRecommended->setToolTip(QStringLiteral("外すと、計算点は自動計算（回帰点数ずつの範囲から相関の最も高い範囲）で決めます。"));
    rows->addWidget(ChkRecommended, 2, 0, 1, 4);
    rows->setColumnStretch(3, 1);
    v->addLayout(rows);
    return group;
}

void FrmTorikomi::connectChanges()
{
    // Every change handler goes through this lambda, so nothing is reread while m_filling is above
    // zero.
    const auto changed = [this] {
        if (!m_filling)
            refresh();
    };
    connect(CmdFile, &QPushButton::clicked, this, &FrmTorikomi::chooseFile);
    connect(TxbFile, &QLineEdit::editingFinished, this, [this] {
        const QString path = QDir::fromNativeSeparators(TxbFile->text().trimmed());
        // Only a non-empty path that differs from the current file starts a new read; clearing the
        // box keeps the file already read.
        if (!m_filling && path != m_path && !path.isEmpty())
            setFile(path);
    });
    for (QComboBox *c : {CmbTimeCol, CmbTimeKind, CmbValueCol})
        connect(c, &QComboBox::currentIndexChanged, this, changed);
    for (QComboBox *c : {CmbValueKind, CmbThin}) {
        connect(c, &QComboBox::currentIndexChanged, this, [this, changed] {
            enableKinds();
            changed();
        });
    }
    for (QLineEdit *e : {TxbDepth, TxbBaroKpa, TxbBaroFile}) {
        connect(e, &QLineEdit::editingFinished, this, [e, changed] {
            // Only a text that changed since it was last read.
            if (e->isModified()) {
                e->setModified(false);
                changed();
            }
        });
    }
    // idToggled fires for the button turned off as well as the one turned on; acting only on the
    // latter reads once a switch.
    connect(m_baroGroup, &QButtonGroup::idToggled, this, [this, changed](int, bool on) {
        if (!on)
            return;
        enableKinds();
        changed();
    });
    connect(CmdBaroFile, &QPushButton::clicked, this, &FrmTorikomi::chooseBaroFile);
    // The plot's start marker follows the box; a click on the plot comes back through startPicked,
    // sets the box, and so rereads.
    connect(SpnStart, &QSpinBox::valueChanged, this, [this, changed](int line) {
        m_plot->setStartLine(line);
        changed();
    });
    connect(SpnThinN, &QSpinBox::valueChanged, this, changed);
    connect(m_plot, &LoggerPlot::startPicked, SpnStart, &QSpinBox::setValue);
    connect(CmdImport, &QPushButton::clicked, this, &FrmTorikomi::onImport);
    connect(CmdCancel, &QPushButton::clicked, this, &QDialog::reject);
}

// ---- Choices and controls ----

void FrmTorikomi::showChoices()
{
    // A counter rather than a flag, so the guard holds while several fillings overlap.
    ++m_filling;
    const LoggerImportOptions &o = m_choices.options;
    // findData gives -1 for a value not in the list; max(0, ...) then picks the first item.
    CmbTimeKind->setCurrentIndex(std::max(0, CmbTimeKind->findData(int(o.timeKind))));
    CmbValueKind->setCurrentIndex(std::max(0, CmbValueKind->findData(int(o.valueKind))));
    TxbDepth->setText(o.sensorDepth ? FormatValue(*o.sensorDepth, u"0.00") : QString());
    // A pressure of 0 counts as no constant correction: the box stays blank and None is checked.
    TxbBaroKpa->setText(o.baroKpa != 0 ? FormatValue(o.baroKpa, u"0.00") : QString());
    m_baroGroup->button(o.baroKpa != 0 ? BaroConstant : BaroNone)->setChecked(true);
    CmbThin->setCurrentIndex(std::max(0, CmbThin->findData(int(o.thinning.mode))));
    // Kept at 1 or more to match the spin box range.
    SpnThinN->setValue(std::max(1, o.thinning.n));
    ChkRecommended->setChecked(o.points == CalcPointsChoice::Recommended);
    --m_filling;
}

void FrmTorikomi::takeChoices()
{
    LoggerImportOptions &o = m_choices.options;
    // While the lists are empty, after setFile cleared them, the remembered columns stand; index 0
    // is column 1.
    if (CmbTimeCol->count() > 0)
        o.timeColumn = CmbTimeCol->currentIndex() + 1;
    if (CmbValueCol->count() > 0)
        o.valueColumn = CmbValueCol->currentIndex() + 1;
    o.timeKind = LoggerTimeKind(CmbTimeKind->currentData().toInt());
    o.valueKind = LoggerValueKind(CmbValueKind->currentData().toInt());
    const QString depth = TxbDepth->text();
    // The depth is kept only when IsWholeNumber accepts the text; otherwise there is no sensor
    // depth.
    o.sensorDepth = IsWholeNumber(depth) ? ReadDouble(depth) : std::nullopt;
    // Only absolute pressures are compensated.
    const int baro = o.valueKind == LoggerValueKind::PressureKpa ? m_baroGroup->checkedId() : int(BaroNone);
    // Text that cannot be read gives 0, which showChoices later shows as no correction.
    o.baroKpa = baro == BaroConstant ? ReadDouble(TxbBaroKpa->text()).value_or(0.0) : 0.0;
    o.baroFile = baro == BaroFile ? QDir::fromNativeSeparators(TxbBaroFile->text().trimmed()) : QString();
    o.startLine = SpnStart->value();
    // Any start time is dropped; the start is given by the line number taken above.
    o.startTime.reset();
    o.thinning.mode = LoggerThinningMode(CmbThin->currentData().toInt());
    o.thinning.n = SpnThinN->value();
    o.points = ChkRecommended->isChecked() ? CalcPointsChoice::Recommended : CalcPointsChoice::Auto;
}

void FrmTorikomi::enableKinds()
{
    const auto kind = LoggerValueKind(CmbValueKind->currentData().toInt());
    TxbDepth->setEnabled(levelFromHead(kind));
    const bool pressure = kind == LoggerValueKind::PressureKpa;
    for (QAbstractButton *b : m_baroGroup->buttons())
        b->setEnabled(pressure);
    // The constant box and the file box are live only for the kind and option that use them.
    TxbBaroKpa->setEnabled(pressure && m_baroGroup->checkedId() == BaroConstant);
    TxbBaroFile->setEnabled(pressure && m_baroGroup->checkedId() == BaroFile);
    CmdBaroFile->setEnabled(TxbBaroFile->isEnabled());
    const auto mode = LoggerThinningMode(CmbThin->currentData().toInt());
    SpnThinN->setEnabled(mode != LoggerThinningMode::All);
    SpnThinN->setSuffix(mode == LoggerThinningMode::LogSpaced ? QStringLiteral(" 行／桁") : QStringLiteral(" 行ごと"));
}

// ---- Files ----

QString FrmTorikomi::askForFile(const QString &title)
{
    Prompter::FileRequest request;
    request.title = title;
    request.filters = {QStringLiteral("測定データ (*.csv *.txt *.dat *.CSV *.TXT *.DAT)"), QStringLiteral("すべてのファイル (*.*)")};
    // Starts in the folder of the file being read, or in the last folder used before any file is
    // chosen.
    request.directory = m_path.isEmpty() ? m_choices.lastFolder : QFileInfo(m_path).absolutePath();
    return m_prompter.openFile(this, request);
}

void FrmTorikomi::chooseFile()
{
    const QString path = askForFile(QStringLiteral("測定データのファイル"));
    if (!path.isEmpty())
        setFile(path);
}

void FrmTorikomi::chooseBaroFile()
{
    const QString path = askForFile(QStringLiteral("気圧ファイル"));
    if (path.isEmpty())
        return;
    TxbBaroFile->setText(QDir::toNativeSeparators(path));
    refresh();
}

void FrmTorikomi::setFile(const QString &path)
{
    // Set first, since run reads m_path.
    m_path = path;
    ++m_filling;
    TxbFile->setText(QDir::toNativeSeparators(path));
    // A new file starts at its first data row, with its own columns.
    SpnStart->setRange(0, 0);
    // Emptied under the guard, so takeChoices below leaves the remembered columns in place.
    CmbTimeCol->clear();
    CmbValueCol->clear();
    --m_filling;
    takeChoices();
    LoggerImportOptions &o = m_choices.options;
    LoggerOverview overview;
    LoggerImportResult result = run(&overview);
    const int columns = result.layout.columnCount;
    if (columns > 0 && (o.timeColumn > columns || o.valueColumn > columns)) {
        // Remembered from a wider file: the first columns instead.
        o.timeColumn = 1;
        // 0 is not a column; showColumns takes the read's layout.valueColumn when it is positive.
        // A file of 3 columns with time column 5 remembered is read again this way.
        o.valueColumn = 0;
        // A fresh overview, so nothing from the first read is carried into the second.
        overview = LoggerOverview{};
        result = run(&overview);
    }
    showColumns(result.layout);
    showPreview(overview, result.layout);
    m_plot->setOverview(overview);
    showResult(result);
}

void FrmTorikomi::refresh()
{
    if (m_path.isEmpty())
        return;
    // A file whose first reading was stopped has no columns yet.
    if (CmbTimeCol->count() == 0) {
        setFile(m_path);
        return;
    }
    takeChoices();
    LoggerOverview overview;
    const LoggerImportResult result = run(&overview);
    m_plot->setOverview(overview);
    showResult(result);
}

LoggerImportResult FrmTorikomi::run(LoggerOverview *overview)
{
    const std::unique_ptr<Prompter::Progress> progress =
        m_prompter.progress(this, kImportTitle, QStringLiteral("測定データのファイルを読んでいます..."), kProgressSteps);
    int shown = -1;
    const LoggerProgress report = [&](qint64 done, qint64 total) {
        // 250000 of 1000000 bytes gives step 250; done beyond total is clamped to 1000, and a
        // total of 0 gives 0.
        const int step = total > 0 ? int(std::min(done, total) * kProgressSteps / total) : 0;
        // The same step is not reported again, so the progress dialog is called at most once a
        // step.
        if (step == shown)
            return true;
        shown = step;
        // The Progress answer is handed back to ImportLoggerFile.
        return progress->step(step);
    };
    m_result = ImportLoggerFile(m_path, m_choices.options, report, overview);
    // The bar is filled only for a read that was not cancelled.
    if (!m_result.cancelled)
        progress->step(kProgressSteps);
    // A cancelled read leaves an empty key, which never matches runKey, so onImport reads again.
    m_resultKey = m_result.cancelled ? QString() : runKey(m_path, m_choices);
    return m_result;
}

// ---- Showing what was read ----

void FrmTorikomi::showColumns(const LoggerLayout &layout)
{
    ++m_filling;
    const LoggerImportOptions &o = m_choices.options;
    for (QComboBox *c : {CmbTimeCol, CmbValueCol}) {
        c->clear();
        for (int column = 1; column <= layout.columnCount; ++column)
            c->addItem(columnCaption(layout, column));
    }
    // Column numbers start at 1, combo indexes at 0.
    CmbTimeCol->setCurrentIndex(o.timeColumn - 1);
    CmbValueCol->setCurrentIndex((layout.valueColumn > 0 ? layout.valueColumn : o.valueColumn) - 1);
    --m_filling;
    if (layout.columnCount == 0) {
        LblLayout->clear();
        return;
    }
    QString delimiter = LoggerDelimiterName(layout.delimiter);
    // The decimal comma is noted only when the delimiter is not a semicolon.
    if (layout.decimalComma && layout.delimiter != LoggerDelimiter::Semicolon)
        delimiter += QStringLiteral("（小数点はカンマ）");
    LblLayout->setText(QStringLiteral("文字コード: %1　　区切り: %2　　データは %3 行目から")
                           .arg(LoggerEncodingName(layout.encoding), delimiter)
                           .arg(layout.firstDataLine));
}

void FrmTorikomi::showPreview(const LoggerOverview &overview, const LoggerLayout &layout)
{
    int columns = layout.columnCount;
    // The widest preview row sets the column count, so ragged lines fit in the table.
    for (const QStringList &row : overview.previewRows)
        columns = std::max(columns, int(row.size()));
    TblPreview->clear();
    TblPreview->setRowCount(int(overview.previewRows.size()));
    TblPreview->setColumnCount(columns);
    QStringList headers;
    for (int c = 1; c <= columns; ++c)
        headers << (c <= layout.columnNames.size() && !layout.columnNames.at(c - 1).trimmed().isEmpty()
                        ? layout.columnNames.at(c - 1)
                        : QStringLiteral("%1 列目").arg(c));
    TblPreview->setHorizontalHeaderLabels(headers);
    QStringList lines;
    const QColor headerText = palette().color(QPalette::Disabled, QPalette::Text);
    for (qsizetype r = 0; r < overview.previewRows.size(); ++r) {
        // The file's line number for each preview row, or the row's position from 1 when
        // previewLines is shorter.
        const int line = r < overview.previewLines.size() ? overview.previewLines.at(r) : int(r) + 1;
        lines << QString::number(line);
        const QStringList &fields = overview.previewRows.at(r);
        for (qsizetype c = 0; c < fields.size(); ++c) {
            auto *item = new QTableWidgetItem(fields.at(c));
            // Lines before the data are greyed: they are not read as rows.
            if (line < layout.firstDataLine)
                item->setForeground(headerText);
            TblPreview->setItem(int(r), int(c), item);
        }
    }
    TblPreview->setVerticalHeaderLabels(lines);
}

void FrmTorikomi::showResult(const LoggerImportResult &result)
{
    // Columns and rows to choose from once a file is read.
    for (QWidget *w : std::initializer_list<QWidget *>{CmbTimeCol, CmbValueCol, SpnStart})
        w->setEnabled(!m_path.isEmpty() && result.layout.columnCount > 0);
    {
        ++m_filling;
        const int first = result.layout.firstDataLine;
        // The top of the range is at least its bottom, so the range stays valid when no data rows
        // were found.
        const int last = std::max(first, result.lastDataLine);
        SpnStart->setRange(first, last);
        // The read's own start line when it gave one; otherwise the remembered start, not before
        // the first data line.
        SpnStart->setValue(result.startLine > 0 ? result.startLine : std::max(first, m_choices.options.startLine));
        // Set here as well, since setValue emits nothing when the value is unchanged.
        m_plot->setStartLine(SpnStart->value());
        --m_filling;
    }
    const bool automatic = m_choices.options.timeKind == LoggerTimeKind::Auto;
    // The detected time kind is shown only when the choice is automatic and a kind was found.
    LblTimeFound->setText(automatic && result.layout.timeKind != LoggerTimeKind::Auto
                              ? QStringLiteral("（%1と判定）").arg(LoggerTimeKindName(result.layout.timeKind))
                              : QString());
    LblStartTime->setText(result.ok ? QStringLiteral("時刻 %1").arg(result.firstTimeText) : QString());

    QPalette p = LblCount->palette();
    // The normal text colour each time, so red stays only while an error is shown.
    p.setColor(QPalette::WindowText, palette().color(QPalette::WindowText));
    if (m_path.isEmpty()) {
        LblCount->setText(QStringLiteral("取り込むファイルを選んでください。"));
    } else if (result.cancelled) {
        LblCount->setText(QStringLiteral("ファイルの読み込みを中止しました。"));
    } else if (!result.ok) {
        p.setColor(QPalette::WindowText, QColor(192, 0, 0));
        LblCount->setText(result.error);
    } else {
        LblCount->setText(QStringLiteral("取り込む水位データ: %1 件（データ %2 行のうち %3 行目から、%4 ～ %5）")
                              .arg(groupedCount(qint64(result.times.size())), groupedCount(result.rowsRead))
                              .arg(result.startLine)
                              .arg(result.firstTimeText, result.lastTimeText));
    }
    LblCount->setPalette(p);
}

// ---- Import ----

void FrmTorikomi::onImport()
{
    if (m_path.isEmpty()) {
        m_prompter.message(this, kImportTitle, QStringLiteral("取り込むファイルを選んでください。"), Prompter::Icon::Information);
        return;
    }
    // A box still being typed in counts, though it was not left.
    takeChoices();
    // Reread only when the inputs differ from those of the last completed read.
    if (runKey(m_path, m_choices) != m_resultKey)
        refresh();
    // A reread that was cancelled ends the import without a message.
    if (m_result.cancelled)
        return;
    if (!m_result.ok) {
        m_prompter.message(this, kImportTitle, m_result.error, Prompter::Icon::Warning);
        return;
    }
    // Asks only when the record already has readings; any answer but Yes keeps them.
    if (HasReadings(m_record)
        && m_prompter.ask(this, kImportTitle,
                          QStringLiteral("いまの水位データ（%1 件）を、取り込む %2 件の水位データで置き換えます。\n"
                                         "試験の情報はそのまま残ります。よろしいですか？")
                              .arg(m_record.ReadingCount)
                              .arg(m_result.times.size()),
                          Prompter::Icon::Question)
               != Prompter::Answer::Yes)
        return;
    // Remembered so the next file dialog opens in this folder.
    m_choices.lastFolder = QFileInfo(m_path).absolutePath();
    const TextWriteResult saved = SaveLoggerChoices(m_choices, m_dataFolder);
    // A failed save of the choices is warned about, but the import still goes ahead.
    if (!saved.ok)
        m_prompter.fileError(this, LoggerChoicesPath(m_dataFolder), saved.error, Prompter::Icon::Warning);
    accept();
}

} // namespace aquivo

#include "moc_frmtorikomi.cpp"
