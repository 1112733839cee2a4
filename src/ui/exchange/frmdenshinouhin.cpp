#include "frmdenshinouhin.h"

#include "core/testrecord.h"
#include "render/deliveryoutput.h"
#include "ui/dialogs/prompter.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>

namespace aquivo {

namespace {

const QString kDeliveryCaption = QStringLiteral("電子納品データの一括作成");

} // namespace

FrmDenshiNouhin::FrmDenshiNouhin(const AppSettings &settings, const QString &dataFolder, Prompter &prompter,
                                 QWidget *parent)
    : QDialog(parent), m_settings(settings), m_dataFolder(dataFolder), m_prompter(prompter)
{
    build();
    updateButtons();
}

void FrmDenshiNouhin::build()
{
    setWindowTitle(kDeliveryCaption);
    resize(640, 600);

    auto *filesLabel = new QLabel(QStringLiteral("試験ファイル (この順に TS000001 … と番号を付けます)(&L)"), this);
    LstFiles = new QListWidget(this);
    LstFiles->setObjectName(QStringLiteral("LstFiles"));
    LstFiles->setSelectionMode(QAbstractItemView::ExtendedSelection);
    filesLabel->setBuddy(LstFiles);
    const auto makeButton = [this](const QString &text, const char *name) {
        auto *button = new QPushButton(text, this);
        button->setObjectName(QString::fromLatin1(name));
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
    for (int s = StyleJgs2003; s >= StyleBasic; --s) {
        auto *option = new QRadioButton(QString::fromUtf16(styleNames[s]), styleFrame);
        option->setObjectName(QStringLiteral("OptJGSsw%1").arg(s));
        OptJGSsw[std::size_t(s)] = option;
        styleRow->addWidget(option);
    }
    OptJGSsw[std::size_t(std::clamp<int>(m_settings.DataSheet, StyleBasic, StyleJgs2003))]->setChecked(true);

    TxbBangou = new QSpinBox(this);
    TxbBangou->setObjectName(QStringLiteral("TxbBangou"));
    TxbBangou->setRange(1, MaxDeliveryNumber);
    TxbBangou->setValue(1);
    auto *firstLabel = new QLabel(QStringLiteral("最初の試験番号(&B)  TS000"), this);
    firstLabel->setBuddy(TxbBangou);

    TxbFolder = new QLineEdit(this);
    TxbFolder->setObjectName(QStringLiteral("TxbFolder"));
    auto *folderLabel = new QLabel(QStringLiteral("出力フォルダー(&O)"), this);
    folderLabel->setBuddy(TxbFolder);
    CmdFolder = makeButton(QStringLiteral("参照(&R)..."), "CmdFolder");

    ChkStrict = new QCheckBox(QStringLiteral("使用できない文字のある試験は作成しない(&K)"), this);
    ChkStrict->setObjectName(QStringLiteral("ChkStrict"));

    auto *grid = new QGridLayout;
    grid->addWidget(firstLabel, 0, 0);
    grid->addWidget(TxbBangou, 0, 1, Qt::AlignLeft);
    grid->addWidget(folderLabel, 1, 0);
    grid->addWidget(TxbFolder, 1, 1);
    grid->addWidget(CmdFolder, 1, 2);

    PrgWrite = new QProgressBar(this);
    PrgWrite->setObjectName(QStringLiteral("PrgWrite"));
    PrgWrite->setRange(0, 1);
    PrgWrite->setValue(0);
    PrgWrite->setFormat(QStringLiteral("%v / %m"));

    auto *reportLabel = new QLabel(QStringLiteral("結果"), this);
    TxtReport = new QPlainTextEdit(this);
    TxtReport->setObjectName(QStringLiteral("TxtReport"));
    TxtReport->setReadOnly(true);
    TxtReport->setLineWrapMode(QPlainTextEdit::NoWrap);

    CmdStart = makeButton(QStringLiteral("作成(&S)"), "CmdStart");
    CmdClose = makeButton(QStringLiteral("閉じる(&C)"), "CmdClose");
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(CmdStart);
    buttons->addWidget(CmdClose);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(filesLabel);
    layout->addLayout(listRow, 2);
    layout->addWidget(styleFrame);
    layout->addLayout(grid);
    layout->addWidget(ChkStrict);
    layout->addWidget(PrgWrite);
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
    connect(LstFiles, &QListWidget::itemSelectionChanged, this, &FrmDenshiNouhin::updateButtons);
}

void FrmDenshiNouhin::addFiles(const QStringList &paths)
{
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
        top = top || LstFiles->row(item) == 0;
        bottom = bottom || LstFiles->row(item) == LstFiles->count() - 1;
    }
    CmdUp->setEnabled(!selected.isEmpty() && !top);
    CmdDown->setEnabled(!selected.isEmpty() && !bottom);
    CmdStart->setEnabled(LstFiles->count() > 0);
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

void FrmDenshiNouhin::moveSelected(int step)
{
    QList<int> rows;
    for (QListWidgetItem *item : LstFiles->selectedItems())
        rows << LstFiles->row(item);
    if (rows.isEmpty())
        return;
    std::sort(rows.begin(), rows.end());
    if ((step < 0 && rows.constFirst() == 0) || (step > 0 && rows.constLast() == LstFiles->count() - 1))
        return;
    // Moving down, the lowest goes first so that none passes another.
    if (step > 0)
        std::reverse(rows.begin(), rows.end());
    for (int row : rows) {
        QListWidgetItem *item = LstFiles->takeItem(row);
        LstFiles->insertItem(row + step, item);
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
    return StyleJgs2003;
}

void FrmDenshiNouhin::reject()
{
    if (!m_running)
        QDialog::reject();
}

void FrmDenshiNouhin::setRunning(bool running)
{
    m_running = running;
    for (QWidget *w : {static_cast<QWidget *>(LstFiles), static_cast<QWidget *>(CmdAdd),
                       static_cast<QWidget *>(TxbBangou), static_cast<QWidget *>(TxbFolder),
                       static_cast<QWidget *>(CmdFolder), static_cast<QWidget *>(ChkStrict),
                       static_cast<QWidget *>(CmdStart), static_cast<QWidget *>(CmdClose)})
        w->setEnabled(!running);
    for (QRadioButton *option : OptJGSsw)
        option->setEnabled(!running);
    if (running) {
        for (QPushButton *b : {CmdDel, CmdUp, CmdDown})
            b->setEnabled(false);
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
    request.layout = DeliveryLayout::Flat;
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

    DeliveryPreparation prepared = PrepareDelivery(request);
    if (prepared.refusal == DeliveryRefusal::FilesExist) {
        const QString question = QStringLiteral("出力フォルダーに同じ名前のファイルがあります。\n\n%1\n\n上書きしますか？")
                                     .arg(prepared.existing.join(QLatin1Char('\n')));
        if (m_prompter.ask(this, kDeliveryCaption, question, Prompter::Icon::Warning) != Prompter::Answer::Yes)
            return;
        request.overwrite = true;
        prepared = PrepareDelivery(request);
    }
    if (prepared.refusal != DeliveryRefusal::None) {
        m_prompter.message(this, kDeliveryCaption, prepared.reason, Prompter::Icon::Warning);
        return;
    }

    TxtReport->clear();
    PrgWrite->setRange(0, int(request.files.size()));
    PrgWrite->setValue(0);
    setRunning(true);
    for (const QString &line : DeliveryNoticeLines(prepared))
        TxtReport->appendPlainText(line);
    int done = 0;
    const DeliveryOutcome outcome = RunDelivery(request, prepared, [this, &request, &done](const DeliveryTestReport &test) {
        for (const QString &line : DeliveryTestMessages(test))
            TxtReport->appendPlainText(line);
        TxtReport->appendPlainText(DeliveryTestLine(request, test));
        PrgWrite->setValue(++done);
        // The bar and the lines show while the rest is written; input waits.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    });
    for (const QString &line : outcome.problems + DeliveryClosingLines(outcome))
        TxtReport->appendPlainText(line);
    setRunning(false);
}

} // namespace aquivo

#include "moc_frmdenshinouhin.cpp"
