/*
 * Builds and runs the main window for one test: actions, menus, toolbar and three columns of entry
 * controls, wired to a TestDocument whose changed and modifiedChanged signals drive redrawing and
 * the caption. Each editable widget is recorded in m_fieldOf with its entry field or reading row,
 * and the window installs itself as their event filter. The file commands share confirmDiscard,
 * which asks only when the document is modified, and then reset, read or write m_record and refill
 * the controls. Desktop settings and program settings are read at construction and written back on
 * close, with failures reported through the prompter.
 */
#include "wldata.h"

#include "graphbox.h"
#include "toolbaricons.h"
#include "verticallabel.h"

#include "core/desktopsettings.h"
#include "core/loggerchoices.h"
#include "core/numberformat.h"
#include "core/testfile.h"
#include "exchange/exchangesettings.h"
#include "output/list/listsetup.h"
#include "render/printers.h"
#include "strata/stratumnames.h"
#include "ui/dialogs/prompter.h"
#include "ui/fieldlayout.h"
#include "ui/twips.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGuiApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QToolBar>
#include <QVBoxLayout>

namespace aquivo {

namespace {

// The question confirmDiscard asks before anything that would drop unsaved edits.
const QString kSaveQuestion = QStringLiteral("データが変更されています。変更を保存しますか？");

// A dropped or listed file that names a test file.
bool isTestFileName(const QString &path)
{
    // Only the suffix counts, compared without case: "a.jfe" and "A.JFE" pass, "a.JF1" does not.
    return QFileInfo(path).suffix().compare(QStringLiteral("JFE"), Qt::CaseInsensitive) == 0;
}

} // namespace

WLdata::WLdata(const QString &dataFolder, Prompter *prompter, QWidget *parent)
    : QMainWindow(parent), m_dataFolder(dataFolder)
{
    setObjectName(QStringLiteral("WLdata"));
    setWindowTitle(QStringLiteral("湧水圧による透水試験（ＪＦＴ）"));
    // With no prompter given, the window makes and owns a DialogPrompter. A given one is only
    // borrowed and must outlive the window.
    if (prompter) {
        m_prompter = prompter;
    } else {
        m_ownPrompter = std::make_unique<DialogPrompter>();
        m_prompter = m_ownPrompter.get();
    }
    // Desktop settings come before the menus, because buildMenus calls refreshRecentMenu, which
    // reads m_desktop.recentFiles.
    m_desktop = LoadDesktopSettings(m_dataFolder);
    // The order matters: menus and toolbar add actions that must already exist, and startUp fills
    // widgets made by buildCentral.
    buildActions();
    buildMenus();
    buildToolBar();
    buildCentral();
    // Document changes redraw through onDocumentChanged. A change in the modified state only
    // retitles the window, adding or dropping the trailing "*".
    connect(&m_doc, &TestDocument::changed, this, &WLdata::onDocumentChanged);
    connect(&m_doc, &TestDocument::modifiedChanged, this, &WLdata::updateCaption);
    setAcceptDrops(true);
    startUp();
}

WLdata::~WLdata() = default;

void WLdata::buildActions()
{
    // Makes an action owned by the window, sets the tooltip only when one is given, and connects
    // triggered to handler, which may be a member pointer or a lambda.
    const auto make = [this](const QString &text, const QString &tip, auto handler) {
        auto *a = new QAction(text, this);
        if (!tip.isEmpty())
            a->setToolTip(tip);
        connect(a, &QAction::triggered, this, handler);
        return a;
    };
    mnuNew = make(QStringLiteral("新規作成(&N)"), QStringLiteral("[ファイル]-[新規作成]"), &WLdata::NewTest);
    mnuNew->setIcon(MakeToolIcon(ToolIcon::New));
    mnuOpen = make(QStringLiteral("開く(&O)"), QStringLiteral("[ファイル]-[開く]"), &WLdata::OpenTest);
    mnuOpen->setIcon(MakeToolIcon(ToolIcon::Open));
    mnuSaveAs = make(QStringLiteral("名前を付けて保存(&A)"), QStringLiteral("[ファイル]-[保存]"), [this] { SaveTestAs(); });
    mnuSaveAs->setIcon(MakeToolIcon(ToolIcon::SaveAs));
    mnuSave = make(QStringLiteral("上書保存(&S)"), QStringLiteral("[ファイル]-[上書保存]"), [this] { SaveTest(); });
    mnuSave->setIcon(MakeToolIcon(ToolIcon::Save));
    mnuTorikomi = make(QStringLiteral("測定データの取り込み(&I)..."), QString(), &WLdata::onLoggerImport);
    mnuNouhin = make(QStringLiteral("電子納品データの一括作成(&E)..."), QString(), &WLdata::onDelivery);
    // Quitting goes through close, so closeEvent still asks about unsaved changes.
    mnuEnd = make(QStringLiteral("終了(&Q)"), QString(), &QWidget::close);

    mnuJFT = make(QStringLiteral("湧水圧試験(&J)"), QString(), [this] { setTestMethod(MethodJft); });
    mnuJFT->setCheckable(true);
    mnuValiable = make(QStringLiteral("非定常法(&V)"), QString(), [this] { setTestMethod(MethodNonSteady); });
    mnuValiable->setCheckable(true);
    tbMethod = make(QStringLiteral("試験法"), QStringLiteral("[試験法]-[切り替え]"),
                    [this] { setTestMethod((m_record.TestMethod + 1) % 2); });
    tbMethod->setIcon(MakeToolIcon(ToolIcon::Method));

    mnuDSheet = make(QStringLiteral("データシート(&D)"), QStringLiteral("[印刷]-[データシート]"), &WLdata::onDataSheet);
    mnuDSheet->setIcon(MakeToolIcon(ToolIcon::DataSheet));
    mnuDTable = make(QStringLiteral("一覧表(&T)"), QStringLiteral("[印刷]-[一覧表]"), &WLdata::onResultList);
    mnuDTable->setIcon(MakeToolIcon(ToolIcon::ResultList));
    mnuPrDialg = make(QStringLiteral("プリンタ設定(&F)"), QStringLiteral("[印刷]-[プリンタ設定]"), &WLdata::onPrinter);
    mnuPrDialg->setIcon(MakeToolIcon(ToolIcon::Printer));
    mnuMkXML = make(QStringLiteral("データ交換（XML）ファイル(&X)"), QString(), &WLdata::onExchangeXml);
    mnuOpSet = make(QStringLiteral("オプション(&O)"), QString(), &WLdata::onOptions);
    mnuReadme = make(QStringLiteral("使用方法(&R)"), QString(), &WLdata::onUsage);
    mnuAbout = make(QStringLiteral("バージョン情報(&V)"), QString(), &WLdata::onAbout);
    mnuDiagnostics = make(QStringLiteral("解析の詳細(&D)"), QString(), &WLdata::onDiagnostics);
    mnuRecommended = make(QStringLiteral("推奨範囲で計算(&R)"), QStringLiteral("[解析]-[推奨範囲で計算]"),
                          &WLdata::onRecommendedRange);

    mnuUndo = make(QStringLiteral("元に戻す(&U)"), QString(), &WLdata::undoEdit);
    mnuRedo = make(QStringLiteral("やり直し(&R)"), QString(), &WLdata::redoEdit);
    QUndoStack &stack = m_doc.undoStack();
    // Undo and redo start disabled and then follow the stack's canUndo and canRedo signals; the
    // status tip shows the text of the step they would take.
    mnuUndo->setEnabled(false);
    mnuRedo->setEnabled(false);
    connect(&stack, &QUndoStack::canUndoChanged, mnuUndo, &QAction::setEnabled);
    connect(&stack, &QUndoStack::canRedoChanged, mnuRedo, &QAction::setEnabled);
    connect(&stack, &QUndoStack::undoTextChanged, mnuUndo, [this](const QString &text) { mnuUndo->setStatusTip(text); });
    connect(&stack, &QUndoStack::redoTextChanged, mnuRedo, [this](const QString &text) { mnuRedo->setStatusTip(text); });

    // The habits of every desktop program; the menus show them.
    mnuNew->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
    mnuOpen->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    mnuSave->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    mnuSaveAs->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
    mnuDSheet->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
    mnuEnd->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    mnuReadme->setShortcut(QKeySequence(Qt::Key_F1));
    mnuUndo->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    mnuRedo->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});

    // One hidden action per possible recent file; refreshRecentMenu shows and names those in use.
    // i is captured by value, so each action opens its own slot.
    for (int i = 0; i < DesktopSettings::MaxRecent; ++i) {
        mnuRecent[std::size_t(i)] = make(QString(), QString(), [this, i] { openRecent(i); });
        mnuRecent[std::size_t(i)]->setVisible(false);
    }
}

void WLdata::buildMenus()
{
    QMenu *file = menuBar()->addMenu(QStringLiteral("ファイル(&F)"));
    file->setObjectName(QStringLiteral("mnuFile"));
    file->addAction(mnuNew);
    file->addSeparator();
    file->addAction(mnuOpen);
    file->addAction(mnuTorikomi);
    file->addSeparator();
    file->addAction(mnuSaveAs);
    file->addAction(mnuSave);
    file->addSeparator();
    file->addAction(mnuNouhin);
    file->addSeparator();
    for (QAction *recent : mnuRecent)
        file->addAction(recent);
    // The separator is kept so refreshRecentMenu can hide it when the list is empty, avoiding two
    // separators in a row.
    m_recentSeparator = file->addSeparator();
    file->addAction(mnuEnd);
    // This needs both the recent actions and the separator, so it runs only after they are in the
    // menu.
    refreshRecentMenu();

    QMenu *editMenu = menuBar()->addMenu(QStringLiteral("編集(&Q)"));
    editMenu->setObjectName(QStringLiteral("mnuEdit"));
    editMenu->addAction(mnuUndo);
    editMenu->addAction(mnuRedo);

    QMenu *method = menuBar()->addMenu(QStringLiteral("試験法(&M)"));
    method->setObjectName(QStringLiteral("mnuMethod"));
    method->addAction(mnuJFT);
    method->addAction(mnuValiable);

    QMenu *print = menuBar()->addMenu(QStringLiteral("印刷(&P)"));
    print->setObjectName(QStringLiteral("mnuPrint"));
    print->addAction(mnuDSheet);
    print->addAction(mnuDTable);
    print->addSeparator();
    print->addAction(mnuPrDialg);
    print->addSeparator();
    print->addAction(mnuMkXML);
    print->addSeparator();
    print->addAction(mnuOpSet);

    QMenu *analysis = menuBar()->addMenu(QStringLiteral("解析(&O)"));
    analysis->setObjectName(QStringLiteral("mnuAnalysis"));
    analysis->addAction(mnuDiagnostics);
    analysis->addAction(mnuRecommended);

    QMenu *help = menuBar()->addMenu(QStringLiteral("ヘルプ(&H)"));
    help->setObjectName(QStringLiteral("mnuHelp"));
    help->addAction(mnuReadme);
    help->addAction(mnuAbout);

    // The menus show text only; the icons belong to the toolbar.
    for (QAction *a : {mnuNew, mnuOpen, mnuSaveAs, mnuSave, mnuDSheet, mnuDTable, mnuPrDialg})
        a->setIconVisibleInMenu(false);
}

void WLdata::buildToolBar()
{
    // The toolbar reuses the menu actions, so enabled state, shortcuts and handlers are shared
    // between the two.
    QToolBar *bar = addToolBar(QStringLiteral("Toolbar1"));
    bar->setObjectName(QStringLiteral("Toolbar1"));
    bar->setMovable(false);
    bar->setFloatable(false);
    bar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    // MakeToolIcon supplies a 24 px pixmap, so the toolbar shows it without scaling.
    bar->setIconSize(QSize(24, 24));
    bar->setContextMenuPolicy(Qt::PreventContextMenu);
    bar->addAction(mnuNew);
    bar->addAction(mnuOpen);
    bar->addAction(mnuSaveAs);
    bar->addAction(mnuSave);
    bar->addSeparator();
    bar->addAction(tbMethod);
    bar->addSeparator();
    bar->addAction(mnuDSheet);
    bar->addAction(mnuDTable);
    bar->addAction(mnuPrDialg);
}

QLineEdit *WLdata::makeEdit(EntryField field, bool number)
{
    // Every entry box built here is registered as a field and reports each text change.
    auto *edit = new QLineEdit;
    if (number) {
        // Numbers are typed with the input method off.
        edit->setAttribute(Qt::WA_InputMethodEnabled, false);
        edit->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
        edit->setAlignment(Qt::AlignRight);
        // A fixed box eight digits wide, right-aligned like a column of numbers.
        edit->setFixedWidth(DigitBoxWidth(this, 8));
    }
    registerField(edit, field);
    // textChanged fires on programmatic setText as well as on typing, so filling the controls also
    // reaches onFieldEdited.
    connect(edit, &QLineEdit::textChanged, this, [this, field] { onFieldEdited(field); });
    return edit;
}

void WLdata::connectOption(QRadioButton *button, int index, void (WLdata::*handler)(int))
{
    // Only the button that comes on acts; the one going off says nothing.
    connect(button, &QRadioButton::toggled, this, [this, index, handler](bool on) {
        if (on)
            (this->*handler)(index);
    });
}

void WLdata::registerField(QWidget *widget, EntryField field)
{
    // Entry fields carry row -1; the reading boxes carry their window row from 0 to
    // ReadingWindow::Rows - 1.
    m_fieldOf.insert(widget, {FieldRef::Entry, field, -1});
    widget->installEventFilter(this);
}

void WLdata::buildCentral()
{
    auto *central = new QWidget;
    auto *columns = new QHBoxLayout(central);
    columns->setContentsMargins(8, 6, 8, 8);
    columns->setSpacing(14);
    // Only the right column has stretch 1, so any extra width goes to it; all three align to the
    // top.
    columns->addWidget(buildLeftColumn(), 0, Qt::AlignTop);
    columns->addWidget(buildMiddleColumn(), 0, Qt::AlignTop);
    columns->addWidget(buildRightColumn(), 1, Qt::AlignTop);
    setCentralWidget(central);

    // Tab follows the keyboard walk.
    QList<QWidget *> order{TxbWName[0], TxbWName[1], TxbSikenbi, TxbJikoku, TxbSikensya, TxbPWL[5],
                           TxbTdep[0], TxbTdep[1], OptPackr[0], OptPackr[1],
                           TxbPkH[0], TxbPkH[1], TxbPkH[2], TxbPkH[3],
                           TxbPWL[1], TxbPWL[2], TxbPWL[3], TxbPWL[6], TxbPWL[0], TxbPWL[4], TxbPWL[7], TxbPWL[8],
                           OptHeikouWL[0], OptHeikouWL[1], TxbKyoukai[0], TxbKyoukai[1], OptWR[1], OptWR[0]};
    // Reading rows add their time box and then their level box, row by row.
    for (int i = 0; i < ReadingWindow::Rows; ++i) {
        order.append(T0[std::size_t(i)]);
        order.append(R0[std::size_t(i)]);
    }
    order << TxtKiji << TxbKaiki << ChkJidouK << TxbKten[0] << TxbKten[1] << ChkFunou
          << OptJGSsw[2] << OptJGSsw[1] << OptJGSsw[0];
    // Chains each widget to the next one; widgets not in the list keep Qt's default order.
    for (int i = 0; i + 1 < order.size(); ++i)
        setTabOrder(order[i], order[i + 1]);
}

QWidget *WLdata::buildLeftColumn()
{
    auto *column = new QWidget;
    auto *grid = new QGridLayout(column);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(4);
    grid->setVerticalSpacing(3);
    int row = 0;

    // Editable combos offer the saved item list. NoInsert keeps typed text out of that list. Both
    // the combo and its line edit are registered, so events from either map to the same field.
    const auto combo = [this](EntryField field) {
        auto *box = new QComboBox;
        box->setEditable(true);
        box->setInsertPolicy(QComboBox::NoInsert);
        box->setMinimumWidth(DigitBoxWidth(this, 26));
        box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        registerField(box, field);
        registerField(box->lineEdit(), field);
        connect(box, &QComboBox::editTextChanged, this, [this, field] { onFieldEdited(field); });
        return box;
    };
    // The caption goes in column 0 and the box spans columns 1 to 5.
    const auto wide = [&](const QString &caption, QWidget *box) {
        grid->addWidget(FieldLabel(caption, box), row, 0);
        grid->addWidget(box, row, 1, 1, 5);
        ++row;
    };
    // label | GL | box | ｍ～ | box | ｍ
    const auto depthRow = [&](QLabel *caption, QLineEdit *from, QLineEdit *to) {
        // With a range the unit label goes in column 5 after the second box, or in column 3 right
        // after a single box.
        grid->addWidget(caption, row, 0);
        grid->addWidget(FieldLabel(QStringLiteral("GL")), row, 1);
        grid->addWidget(from, row, 2);
        if (to) {
            grid->addWidget(FieldLabel(QStringLiteral("ｍ～")), row, 3);
            grid->addWidget(to, row, 4);
        }
        grid->addWidget(FieldLabel(QStringLiteral("ｍ")), row, to ? 5 : 3);
        ++row;
    };
    // label | symbol | box | ｍ
    const auto valueRow = [&](QLabel *caption, const QString &symbol, QLineEdit *box) {
        // An empty symbol leaves column 1 blank, so the box still lines up in column 2.
        grid->addWidget(caption, row, 0);
        if (!symbol.isEmpty())
            grid->addWidget(FieldLabel(symbol), row, 1);
        grid->addWidget(box, row, 2);
        grid->addWidget(FieldLabel(QStringLiteral("ｍ")), row, 3);
        ++row;
    };

    TxbWName[0] = combo(EntryField::WName0);
    TxbWName[1] = combo(EntryField::WName1);
    TxbSikensya = combo(EntryField::Sikensya);
    wide(QStringLiteral("調査件名(&K)"), TxbWName[0]);
    wide(QStringLiteral("地点番号（地盤高）(&N)"), TxbWName[1]);

    // The date and time boxes are text fields but still have the input method turned off.
    TxbSikenbi = makeEdit(EntryField::Sikenbi, false);
    TxbSikenbi->setAttribute(Qt::WA_InputMethodEnabled, false);
    TxbSikenbi->setFixedWidth(DigitBoxWidth(this, 11));
    TxbJikoku = makeEdit(EntryField::Jikoku, false);
    TxbJikoku->setAttribute(Qt::WA_InputMethodEnabled, false);
    TxbJikoku->setFixedWidth(DigitBoxWidth(this, 8));
    grid->addWidget(FieldLabel(QStringLiteral("試験年月日(&D)"), TxbSikenbi), row, 0);
    grid->addWidget(TxbSikenbi, row, 1, 1, 2);
    grid->addWidget(FieldLabel(QStringLiteral("時刻")), row, 3, Qt::AlignRight);
    grid->addWidget(TxbJikoku, row, 4, 1, 2);
    ++row;

    wide(QStringLiteral("試 　験 　者"), TxbSikensya);
    TxbPWL[5] = makeEdit(EntryField::PWL5, false);
    wide(QStringLiteral("天　　　候"), TxbPWL[5]);

    TxbTdep[0] = makeEdit(EntryField::Tdep0, true);
    TxbTdep[1] = makeEdit(EntryField::Tdep1, true);
    depthRow(FieldLabel(QStringLiteral("試 験 区 間(&Z)"), TxbTdep[0]), TxbTdep[0], TxbTdep[1]);

    Frame2 = new QGroupBox(QStringLiteral("パッカーの種類"));
    auto *packer = new QHBoxLayout(Frame2);
    packer->setContentsMargins(8, 2, 8, 4);
    // The packer buttons get no captions here; ApplyMethod sets them because they depend on the
    // test method.
    for (int i = 0; i < 2; ++i) {
        OptPackr[std::size_t(i)] = new QRadioButton;
        packer->addWidget(OptPackr[std::size_t(i)]);
        connectOption(OptPackr[std::size_t(i)], i, &WLdata::onPackerOption);
    }
    packer->addStretch();
    grid->addWidget(Frame2, row++, 0, 1, 6);

    // Uses PkH0 + i, so the four packer fields must be consecutive in EntryField.
    for (int i = 0; i < 4; ++i)
        TxbPkH[std::size_t(i)] = makeEdit(EntryField(int(EntryField::PkH0) + i), true);
    // Label8 and Label32 start empty; ApplyMethod gives them text only for the JFT method.
    Label8 = FieldLabel(QString(), TxbPkH[0]);
    Label32 = FieldLabel(QString());
    depthRow(Label8, TxbPkH[0], TxbPkH[1]);
    depthRow(Label32, TxbPkH[2], TxbPkH[3]);

    // Indexed by position, so pwlFields[i] is the field of TxbPWL[i].
    const EntryField pwlFields[9] = {EntryField::PWL0, EntryField::PWL1, EntryField::PWL2,
                                     EntryField::PWL3, EntryField::PWL4, EntryField::PWL5,
                                     EntryField::PWL6, EntryField::PWL7, EntryField::PWL8};
    // Index 5 was made earlier as a text box and index 8 is made as text next; the other seven are
    // numeric boxes.
    for (int i : {0, 1, 2, 3, 4, 6, 7})
        TxbPWL[std::size_t(i)] = makeEdit(pwlFields[i], true);
    TxbPWL[8] = makeEdit(EntryField::PWL8, false);

    depthRow(FieldLabel(QStringLiteral("基準点（トリップ   バルブ）の位置(&B)"), TxbPWL[1]), TxbPWL[1], nullptr);
    valueRow(FieldLabel(QStringLiteral("試験区間の孔径　　　 D=")), QString(), TxbPWL[2]);
    valueRow(FieldLabel(QStringLiteral("測 定 管 内 径 　　　　d=")), QString(), TxbPWL[3]);
    Label2de = FieldLabel(QString());
    valueRow(Label2de, QStringLiteral("de="), TxbPWL[6]);
    depthRow(FieldLabel(QStringLiteral("孔　内　水　位")), TxbPWL[0], nullptr);
    depthRow(FieldLabel(QStringLiteral("平 衡 水 位 h0 (&G)"), TxbPWL[4]), TxbPWL[4], nullptr);
    Label2gauge = FieldLabel(QString());
    depthRow(Label2gauge, TxbPWL[7], nullptr);
    wide(QStringLiteral("試験区間の地質"), TxbPWL[8]);

    auto *timing = new QGroupBox(QStringLiteral("平衡水位測定"));
    auto *timingRow = new QHBoxLayout(timing);
    timingRow->setContentsMargins(8, 2, 8, 4);
    const QString timingCaptions[2] = {QStringLiteral("試験前"), QStringLiteral("試験後")};
    for (int i = 0; i < 2; ++i) {
        OptHeikouWL[std::size_t(i)] = new QRadioButton(timingCaptions[i]);
        timingRow->addWidget(OptHeikouWL[std::size_t(i)]);
        connectOption(OptHeikouWL[std::size_t(i)], i, &WLdata::onTimingOption);
    }
    timingRow->addStretch();
    grid->addWidget(timing, row++, 0, 1, 6);
    // Column 6 takes the spare width, so the grid's content stays packed to the left.
    grid->setColumnStretch(6, 1);
    return column;
}

QWidget *WLdata::buildMiddleColumn()
{
    auto *column = new QWidget;
    auto *v = new QVBoxLayout(column);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(4);

    lblMethod = new QLabel;
    lblMethod->setObjectName(QStringLiteral("lblMethod"));
    lblMethod->setAlignment(Qt::AlignCenter);
    lblMethod->setAutoFillBackground(true);
    QPalette cyan = lblMethod->palette();
    cyan.setColor(QPalette::Window, QColor(128, 255, 255));
    cyan.setColor(QPalette::WindowText, Qt::black);
    lblMethod->setPalette(cyan);
    lblMethod->setFrameShape(QFrame::Panel);
    lblMethod->setFrameShadow(QFrame::Sunken);
    lblMethod->setMinimumHeight(fontMetrics().height() + 8);
    v->addWidget(lblMethod);

    auto *table = new QGridLayout;
    table->setHorizontalSpacing(2);
    table->setVerticalSpacing(1);
    // Grid row 0 holds the headers, so reading row i sits in grid row i + 1.
    for (int i = 0; i < ReadingWindow::Rows; ++i) {
        const auto idx = std::size_t(i);
        Dno[idx] = new QLineEdit;
        // The row-number boxes are read-only and never take focus, but the window filters their
        // events.
        Dno[idx]->setReadOnly(true);
        Dno[idx]->setFocusPolicy(Qt::NoFocus);
        Dno[idx]->setAlignment(Qt::AlignCenter);
        Dno[idx]->setFixedWidth(DigitBoxWidth(this, 4));
        // Grey, or highlighted when chosen for copying (showRowSelection).
        Dno[idx]->setObjectName(QStringLiteral("Dno_%1").arg(i));
        Dno[idx]->installEventFilter(this);

        T0[idx] = new QLineEdit;
        R0[idx] = new QLineEdit;
        for (bool level : {false, true}) {
            QLineEdit *box = level ? R0[idx] : T0[idx];
            box->setAlignment(Qt::AlignRight);
            box->setAttribute(Qt::WA_InputMethodEnabled, false);
            box->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
            box->setFixedWidth(DigitBoxWidth(this, 11));
            box->setObjectName(QStringLiteral("%1%2").arg(level ? QStringLiteral("R0_") : QStringLiteral("T0_")).arg(i));
            // The reading boxes map to FieldRef::Time or FieldRef::Level with their window row i
            // rather than to a single field.
            m_fieldOf.insert(box, {level ? FieldRef::Level : FieldRef::Time, EntryField::FirstTime, i});
            box->installEventFilter(this);
        }
        table->addWidget(Dno[idx], i + 1, 0);
        table->addWidget(T0[idx], i + 1, 1);
        table->addWidget(R0[idx], i + 1, 2);
    }
    auto *noHeader = FieldLabel(QStringLiteral("No."));
    noHeader->setAlignment(Qt::AlignCenter);
    auto *timeHeader = FieldLabel(QStringLiteral("経過時間(秒)(&T)"), T0[0]);
    timeHeader->setAlignment(Qt::AlignCenter);
    auto *levelHeader = FieldLabel(QStringLiteral("基準点からの水位ｍ(&L)"), R0[0]);
    levelHeader->setAlignment(Qt::AlignCenter);
    levelHeader->setWordWrap(true);
    table->addWidget(noHeader, 0, 0, Qt::AlignBottom);
    table->addWidget(timeHeader, 0, 1, Qt::AlignBottom);
    table->addWidget(levelHeader, 0, 2, Qt::AlignBottom);

    VScroll1 = new QScrollBar(Qt::Vertical);
    VScroll1->setObjectName(QStringLiteral("VScroll1"));
    VScroll1->setFocusPolicy(Qt::NoFocus);
    VScroll1->setSingleStep(1);
    VScroll1->setPageStep(10);
    // The scroll bar spans every reading row in column 3, moving one row per step and ten per
    // page.
    table->addWidget(VScroll1, 1, 3, ReadingWindow::Rows, 1);
    connect(VScroll1, &QScrollBar::valueChanged, this, &WLdata::onScrollBarMoved);
    v->addLayout(table);

    auto *buttons = new QHBoxLayout;
    CmdIns = new QPushButton(QStringLiteral("挿入(&I)"));
    CmdDel = new QPushButton(QStringLiteral("削除(&E)"));
    for (QPushButton *b : {CmdIns, CmdDel}) {
        // The buttons act on the row that has the focus, so they must not
        // take it.
        b->setFocusPolicy(Qt::NoFocus);
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    connect(CmdIns, &QPushButton::clicked, this, &WLdata::onInsert);
    connect(CmdDel, &QPushButton::clicked, this, &WLdata::onDelete);
    v->addLayout(buttons);

    auto *boundary = new QGridLayout;
    boundary->setHorizontalSpacing(4);
    // The run of spaces breaks the caption before its last character: a
    // two-line box as wide as the first line.
    auto *boundaryCaption = FieldLabel(QStringLiteral("試験区間端と帯水層境界の距           離"));
    boundaryCaption->setWordWrap(true);
    // The width is the first thirteen characters plus 4 px, so the wrap falls in the run of
    // spaces.
    boundaryCaption->setFixedWidth(
        boundaryCaption->fontMetrics().horizontalAdvance(QStringLiteral("試験区間端と帯水層境界の距")) + 4);
    boundary->addWidget(boundaryCaption, 0, 0, 1, 3);
    TxbKyoukai[0] = makeEdit(EntryField::Kyoukai0, true);
    TxbKyoukai[1] = makeEdit(EntryField::Kyoukai1, true);
    boundary->addWidget(FieldLabel(QStringLiteral("上方L1'")), 1, 0);
    boundary->addWidget(TxbKyoukai[0], 1, 1);
    boundary->addWidget(FieldLabel(QStringLiteral("ｍ")), 1, 2);
    boundary->addWidget(FieldLabel(QStringLiteral("下方L2'")), 2, 0);
    boundary->addWidget(TxbKyoukai[1], 2, 1);
    boundary->addWidget(FieldLabel(QStringLiteral("ｍ")), 2, 2);
    boundary->setColumnStretch(3, 1);
    v->addLayout(boundary);

    auto *aquifer = new QGroupBox(QStringLiteral("帯水層区分"));
    auto *aquiferRow = new QHBoxLayout(aquifer);
    aquiferRow->setContentsMargins(8, 2, 8, 4);
    // OptWR[1] is added first, so the left button has index 1; the handler receives the array
    // index, not the position.
    OptWR[1] = new QRadioButton(QStringLiteral("L'/D≧4(&Y)"));
    OptWR[0] = new QRadioButton(QStringLiteral("L'/D＜4(&U)"));
    aquiferRow->addWidget(OptWR[1]);
    aquiferRow->addWidget(OptWR[0]);
    aquiferRow->addStretch();
    for (int i = 0; i < 2; ++i)
        connectOption(OptWR[std::size_t(i)], i, &WLdata::onAquiferOption);
    v->addWidget(aquifer);
    v->addStretch();
    return column;
}

QWidget *WLdata::buildRightColumn()
{
    auto *column = new QWidget;
    auto *v = new QVBoxLayout(column);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(4);

    TxtKiji = new QPlainTextEdit;
    TxtKiji->setObjectName(QStringLiteral("TxtKiji"));
    TxtKiji->setTabChangesFocus(true);
    // Four text lines plus 12 px for the frame and margins.
    TxtKiji->setFixedHeight(fontMetrics().lineSpacing() * 4 + 12);
    TxtKiji->installEventFilter(this);
    connect(TxtKiji, &QPlainTextEdit::textChanged, this, &WLdata::onRemarksEdited);
    v->addWidget(FieldLabel(QStringLiteral("特記事項(&C)"), TxtKiji));
    v->addWidget(TxtKiji);

    auto *captionRow = new QHBoxLayout;
    captionRow->addWidget(FieldLabel(QStringLiteral("log s ～ t  図")));
    captionRow->addStretch();
    TxbSoukan = new QLineEdit;
    TxbSoukan->setObjectName(QStringLiteral("TxbSoukan"));
    TxbSoukan->setFrame(false);
    TxbSoukan->setReadOnly(true);
    TxbSoukan->setFocusPolicy(Qt::NoFocus);
    TxbSoukan->setAlignment(Qt::AlignRight);
    TxbSoukan->setFixedWidth(DigitBoxWidth(this, 10));
    {
        QPalette plain = TxbSoukan->palette();
        // The base colour is set to the window colour, so the read-only box looks like a plain
        // label.
        plain.setColor(QPalette::Base, palette().color(QPalette::Window));
        TxbSoukan->setPalette(plain);
    }
    captionRow->addWidget(TxbSoukan);
    v->addLayout(captionRow);

    // Graph with its axis labels.
    auto *graph = new QGridLayout;
    graph->setHorizontalSpacing(3);
    graph->setVerticalSpacing(1);
    Picture1 = new GraphBox;
    // At least the nominal 3000-twip side (200 px at 96 dpi) and at least fourteen text lines. It
    // is fixed, so the graph never grows with the window despite GraphBox's expanding policy.
    const int side = std::max(qRound(3000.0 / 1440.0 * logicalDpiX()), fontMetrics().height() * 14);
    Picture1->setFixedSize(side, side);
    // VerticalLabel turns the run of spaces into one empty line between the two parts of the
    // caption.
    auto *yTitle = new VerticalLabel(QStringLiteral("水位差　  ｓ　ｍ"));
    LabelY2 = new QLabel;
    LabelY1 = new QLabel;
    LabelX2 = new QLabel;
    LabelY2->setObjectName(QStringLiteral("LabelY2"));
    LabelY1->setObjectName(QStringLiteral("LabelY1"));
    LabelX2->setObjectName(QStringLiteral("LabelX2"));
    // A scale label never changes the layout: a huge typed time would
    // otherwise widen the window. Room for "0.0005"; anything longer is cut.
    for (QLabel *scaleLabel : {LabelY2, LabelY1, LabelX2})
        scaleLabel->setFixedWidth(fontMetrics().horizontalAdvance(QStringLiteral("0.0005")) + 4);
    LabelY2->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    LabelY1->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto *label19 = FieldLabel(QStringLiteral("0"));
    auto *yLabels = new QVBoxLayout;
    yLabels->setContentsMargins(0, 0, 0, 0);
    // LabelY2 goes at the top of the y axis and LabelY1 at the bottom; scaleLabel maps 0, 1 and 2
    // to LabelY1, LabelY2 and LabelX2.
    yLabels->addWidget(LabelY2, 0, Qt::AlignRight | Qt::AlignTop);
    yLabels->addStretch();
    yLabels->addWidget(LabelY1, 0, Qt::AlignRight | Qt::AlignBottom);
    graph->addWidget(yTitle, 0, 0);
    graph->addLayout(yLabels, 0, 1);
    graph->addWidget(Picture1, 0, 2);
    auto *xLabels = new QHBoxLayout;
    xLabels->setContentsMargins(0, 0, 0, 0);
    xLabels->addWidget(label19);
    xLabels->addStretch();
    xLabels->addWidget(FieldLabel(QStringLiteral("時間　ｔ (s)")));
    xLabels->addStretch();
    xLabels->addWidget(LabelX2);
    graph->addLayout(xLabels, 1, 2);
    graph->setColumnStretch(3, 1);
    v->addLayout(graph);

    // Regression controls and k.
    auto *fit = new QGridLayout;
    fit->setHorizontalSpacing(4);
    TxbKaiki = makeEdit(EntryField::Kaiki, true);
    TxbKaiki->setFixedWidth(DigitBoxWidth(this, 4));
    ChkJidouK = new QCheckBox(QStringLiteral("自動計算(&A)"));
    TxbKten[0] = makeEdit(EntryField::Kten0, true);
    TxbKten[1] = makeEdit(EntryField::Kten1, true);
    for (QLineEdit *box : TxbKten)
        box->setFixedWidth(DigitBoxWidth(this, 4));
    ChkFunou = new QCheckBox(QStringLiteral("解析不能(&X)"));
    // The checkboxes connect toggled directly, so unlike the radio options both turning on and
    // turning off reach the handler.
    connect(ChkJidouK, &QCheckBox::toggled, this, &WLdata::onAutoCalc);
    connect(ChkFunou, &QCheckBox::toggled, this, &WLdata::onImpossible);
    fit->addWidget(FieldLabel(QStringLiteral("回帰点数(&R)"), TxbKaiki), 0, 0);
    fit->addWidget(TxbKaiki, 0, 1);
    fit->addWidget(ChkJidouK, 0, 3, 1, 2);
    fit->addWidget(FieldLabel(QStringLiteral("計算点No.")), 1, 0);
    fit->addWidget(TxbKten[0], 1, 1);
    fit->addWidget(FieldLabel(QStringLiteral("～")), 1, 2);
    fit->addWidget(TxbKten[1], 1, 3);
    fit->addWidget(ChkFunou, 1, 4);
    TxbTkeisu = new QLineEdit;
    TxbTkeisu->setObjectName(QStringLiteral("TxbTkeisu"));
    TxbTkeisu->setReadOnly(true);
    TxbTkeisu->setAlignment(Qt::AlignRight);
    TxbTkeisu->setFixedWidth(DigitBoxWidth(this, 10));
    fit->addWidget(FieldLabel(QStringLiteral("透水係数")), 2, 0);
    fit->addWidget(TxbTkeisu, 2, 1, 1, 3);
    fit->addWidget(FieldLabel(QStringLiteral("ｍ/sec")), 2, 4);
    fit->setColumnStretch(5, 1);
    v->addLayout(fit);

    v->addStretch();
    auto *style = new QGroupBox(QStringLiteral("データシート様式(&J)"));
    auto *styleRow = new QHBoxLayout(style);
    styleRow->setContentsMargins(8, 2, 8, 4);
    OptJGSsw[2] = new QRadioButton(QStringLiteral("JGS2003"));
    OptJGSsw[1] = new QRadioButton(QStringLiteral("JGS1995"));
    OptJGSsw[0] = new QRadioButton(QStringLiteral("オリジナル"));
    // Laid out as 2, 1, 0 from left to right; each button's index is the style value stored in the
    // settings.
    for (int i : {2, 1, 0}) {
        styleRow->addWidget(OptJGSsw[std::size_t(i)]);
        connectOption(OptJGSsw[std::size_t(i)], i, &WLdata::onStyleOption);
    }
    styleRow->addStretch();
    v->addWidget(style);
    return column;
}

void WLdata::startUp()
{
    // The record, the rows and the scale start as constructed; only the
    // method comes from the settings.
    // The printer choice starts as the system's current printer; the
    // settings file may name another.
    m_settings = LoadSettings(m_dataFolder, SystemPrinterChoice(QtPrinterSystem()));
    // This is reported right after loading. It also sets m_unreadableSettings, which
    // writeSettingsOnExit reads later.
    reportUnreadableSettings();
    // Only MethodJft is kept as stored; any other value becomes MethodNonSteady.
    m_record.TestMethod = std::int16_t(m_settings.TestMethod == MethodJft ? MethodJft : MethodNonSteady);
    m_items = LoadItemList(m_dataFolder);
    {
        FillGuard guard(this);
        for (int c = 0; c < ItemList::Columns; ++c) {
            // headerCombo returns nullptr past column 2, so ItemList::Columns must not exceed
            // three. The edit text is cleared so the boxes start empty.
            headerCombo(c)->addItems(m_items.entries(c));
            headerCombo(c)->setEditText(QString());
        }
    }
    ApplyMethod();
    setRowButtons(false);
    resetToNewTest();
    {
        // The clamp keeps the index into OptJGSsw in range even when the settings hold an unknown
        // style.
        const int style = std::clamp<int>(m_settings.DataSheet, StyleBasic, StyleJgs2003);
        FillGuard guard(this);
        OptJGSsw[std::size_t(style)]->setChecked(true);
    }
    DrawGraph();
    m_doc.startFresh();
    TxbWName[1]->setFocus();
}

void WLdata::showCentred()
{
    // 11085 × 8760 twips on a standard screen, or what the fields need;
    // fixed, as the controls do not grow with the window.
    const QSize nominal(px(11085), px(8760));
    // The size is the nominal twip size grown to at least sizeHint, then fixed.
    setFixedSize(nominal.expandedTo(sizeHint()));
    // Where it was closed, on a screen that still shows it.
    QList<QRect> screens;
    for (const QScreen *s : QGuiApplication::screens())
        screens.append(s->availableGeometry());
    // The saved place is used only when the desktop settings hold one for this window and
    // VisiblePlace finds it on a current screen; otherwise the window is centred on its screen.
    if (const auto place = VisiblePlace(QRect(m_desktop.places.value(objectName()).topLeft(), size()), screens);
        place && m_desktop.places.contains(objectName())) {
        move(place->topLeft());
    } else if (const QScreen *s = screen()) {
        QRect frame(QPoint(), size());
        frame.moveCenter(s->availableGeometry().center());
        move(frame.topLeft());
    }
    show();
}

QComboBox *WLdata::headerCombo(int column) const
{
    // The columns follow the item list's columns; any other column gives nullptr.
    switch (column) {
    case 0: return TxbWName[0];
    case 1: return TxbWName[1];
    case 2: return TxbSikensya;
    default: return nullptr;
    }
}

QLabel *WLdata::scaleLabel(int which) const
{
    // 0 is the bottom y label, 1 the top y label and 2 the label at the right end of the time
    // axis.
    switch (which) {
    case 0: return LabelY1;
    case 1: return LabelY2;
    case 2: return LabelX2;
    default: return nullptr;
    }
}

QWidget *WLdata::fieldWidget(EntryField field) const
{
    using F = EntryField;
    switch (field) {
    case F::WName0: return TxbWName[0];
    case F::WName1: return TxbWName[1];
    case F::Sikenbi: return TxbSikenbi;
    case F::Jikoku: return TxbJikoku;
    case F::Sikensya: return TxbSikensya;
    case F::PWL5: return TxbPWL[5];
    case F::Tdep0: return TxbTdep[0];
    case F::Tdep1: return TxbTdep[1];
    case F::PkH0: return TxbPkH[0];
    case F::PkH1: return TxbPkH[1];
    case F::PkH2: return TxbPkH[2];
    case F::PkH3: return TxbPkH[3];
    case F::PWL1: return TxbPWL[1];
    case F::PWL2: return TxbPWL[2];
    case F::PWL3: return TxbPWL[3];
    case F::PWL6: return TxbPWL[6];
    case F::PWL0: return TxbPWL[0];
    case F::PWL4: return TxbPWL[4];
    case F::PWL7: return TxbPWL[7];
    case F::PWL8: return TxbPWL[8];
    case F::Kyoukai0: return TxbKyoukai[0];
    case F::Kyoukai1: return TxbKyoukai[1];
    case F::Kaiki: return TxbKaiki;
    case F::Kten0: return TxbKten[0];
    case F::Kten1: return TxbKten[1];
    case F::FirstTime: return T0[0];
    // LastLevel maps to the level box of the last visible row.
    case F::LastLevel: return R0[ReadingWindow::Rows - 1];
    }
    // Reached only for a value outside the enumerators listed.
    return nullptr;
}

// ---- Commands ----

bool WLdata::confirmDiscard(const QString &title, const QString &saveCaption, const QString &discardCaption)
{
    // An unmodified document goes on without a question.
    if (!m_doc.isModified())
        return true;
    switch (m_prompter->askSaveChanges(this, title, kSaveQuestion, saveCaption, discardCaption)) {
    case Prompter::Answer::Save: return SaveTest(); // only a save that succeeded goes on
    case Prompter::Answer::Discard: return true;
    // Any other answer stops the caller.
    default: return false;
    }
}

void WLdata::NewTest()
{
    // The focused box's edit is committed first, so isModified already counts it.
    commitFocusedField();
    if (!confirmDiscard(QStringLiteral("新規作成"), QStringLiteral("保存して新規作成(&S)"),
                        QStringLiteral("保存せずに新規作成(&N)")))
        return;
    resetToNewTest();
    // Only NewTest resets the graph scale; loadFile leaves m_scale as it is.
    m_scale = GraphScale{};
    DrawGraph();
    TxbWName[1]->setFocus();
}

void WLdata::OpenTest()
{
    commitFocusedField();
    if (!confirmDiscard(QStringLiteral("ファイルを開く"), QStringLiteral("保存して開く(&S)"),
                        QStringLiteral("保存せずに開く(&N)")))
        return;
    Prompter::FileRequest request;
    request.title = QStringLiteral("ファイルを開く");
    // The *.JF* filter lists more than the .JFE that dropping accepts.
    request.filters = {QStringLiteral("湧水圧試験ファイル (*.JF*)"), QStringLiteral("すべてのファイル (*.*)")};
    request.filterIndex = 0;
    // The dialog opens in the folder of the current save path when there is one.
    if (!m_record.SavePath.isEmpty())
        request.directory = QFileInfo(m_record.SavePath).absolutePath();
    const QString path = m_prompter->openFile(this, request);
    if (path.isEmpty())
        return;
    loadFile(path);
}

void WLdata::openTestFile(const QString &path)
{
    // Loads at once, with no commit and no question about unsaved changes, unlike openChosenFile.
    loadFile(path);
}

void WLdata::openChosenFile(const QString &path, const QString &title)
{
    commitFocusedField();
    if (!confirmDiscard(title, QStringLiteral("保存して開く(&S)"), QStringLiteral("保存せずに開く(&N)")))
        return;
    loadFile(path);
}

void WLdata::openRecent(int index)
{
    // Guards against a slot index past the current list.
    if (index < 0 || index >= m_desktop.recentFiles.size())
        return;
    const QString path = m_desktop.recentFiles.at(index);
    // A missing file is reported, dropped from the list, and the shortened list is saved at once.
    if (!QFileInfo::exists(path)) {
        m_prompter->message(this, QStringLiteral("ファイルを開く"),
                            QDir::toNativeSeparators(path) + QStringLiteral("\nこのファイルは見つかりません。一覧から外します。"),
                            Prompter::Icon::Warning);
        RemoveRecentFile(m_desktop, path);
        refreshRecentMenu();
        saveDesktop();
        return;
    }
    openChosenFile(path, QStringLiteral("ファイルを開く"));
}

void WLdata::rememberFile(const QString &path)
{
    // The path is stored absolute, so a file opened through different relative paths is recorded
    // one way.
    AddRecentFile(m_desktop, QFileInfo(path).absoluteFilePath());
    refreshRecentMenu();
    saveDesktop();
}

void WLdata::refreshRecentMenu()
{
    const QStringList &files = m_desktop.recentFiles;
    for (int i = 0; i < DesktopSettings::MaxRecent; ++i) {
        QAction *a = mnuRecent[std::size_t(i)];
        const bool used = i < files.size();
        a->setVisible(used);
        if (!used)
            continue;
        // An "&" in a name would be taken for an access key.
        QString name = QFileInfo(files[i]).fileName();
        // For "A&B.JFE" in slot 0 the text becomes "&1 A&&B.JFE": the menu shows "1 A&B.JFE" with
        // 1 as the access key.
        name.replace(QLatin1Char('&'), QStringLiteral("&&"));
        a->setText(QStringLiteral("&%1 %2").arg(i + 1).arg(name));
        a->setStatusTip(QDir::toNativeSeparators(files[i]));
        a->setToolTip(QDir::toNativeSeparators(files[i]));
    }
    if (m_recentSeparator)
        m_recentSeparator->setVisible(!files.isEmpty());
}

void WLdata::saveDesktop()
{
    // Read again first: a preview may have written its place since.
    DesktopSettings onDisk = LoadDesktopSettings(m_dataFolder);
    // Only the recent files and this window's place come from memory; everything else is kept as
    // it is on disk.
    onDisk.recentFiles = m_desktop.recentFiles;
    if (m_desktop.places.contains(objectName()))
        onDisk.places.insert(objectName(), m_desktop.places.value(objectName()));
    const TextWriteResult written = SaveDesktopSettings(onDisk, m_dataFolder);
    // Said once a run: a data folder that cannot be written would
    // otherwise speak after every file opened or saved.
    if (written.ok || !m_desktopWriteSaid)
        reportExitWrite(written, DesktopSettingsPath(m_dataFolder));
    // Once a write has failed, the flag stays set for the rest of the run, so later failures are
    // not reported again; successful writes are still passed to reportExitWrite.
    m_desktopWriteSaid = m_desktopWriteSaid || !written.ok;
}

void WLdata::dragEnterEvent(QDragEnterEvent *event)
{
    const QList<QUrl> urls = event->mimeData()->urls();
    // Only a single local file is offered as droppable.
    if (urls.size() == 1 && urls.first().isLocalFile())
        event->acceptProposedAction();
}

void WLdata::dropEvent(QDropEvent *event)
{
    const QList<QUrl> urls = event->mimeData()->urls();
    if (urls.size() != 1 || !urls.first().isLocalFile())
        return;
    event->acceptProposedAction();
    const QString path = urls.first().toLocalFile();
    // A wrong suffix is refused before any question about unsaved changes.
    if (!isTestFileName(path)) {
        m_prompter->message(this, QStringLiteral("ファイルを開く"),
                            QDir::toNativeSeparators(path)
                                + QStringLiteral("\n湧水圧試験ファイル（*.JFE）ではないため、開けません。"),
                            Prompter::Icon::Warning);
        return;
    }
    // Queued: the drag's own event loop ends first.
    QMetaObject::invokeMethod(this, [this, path] { openChosenFile(path, QStringLiteral("ファイルを開く")); },
                              Qt::QueuedConnection);
}

void WLdata::loadFile(const QString &path)
{
    // The reset comes first, so a failed or rejected read starts from a new test. OpenPath is set
    // before reading, so Save As can offer this path.
    resetToNewTest();
    m_record.OpenPath = path;
    const TestFileResult result = ReadTestFile(m_record, path);
    if (!result.ok) {
        m_prompter->fileError(this, path, result.error, Prompter::Icon::Information);
        // What was read is shown, but an overwrite would lose the rest of
        // the file: the first save asks for a name.
        m_record.DocumentTitle = path;
        // With no save path, SaveTest goes to SaveTestAs.
        m_record.SavePath.clear();
    } else if (result.version.isEmpty()) {
        // Not a test file: keep the new test and do not offer to write over
        // the file.
        m_prompter->message(this, QStringLiteral("ファイルを開く"),
                            QDir::toNativeSeparators(path) + QStringLiteral("\n湧水圧試験のファイルではないため、読み込みませんでした。"),
                            Prompter::Icon::Information);
    } else {
        // Only a file read with a version becomes the save target and joins the recent list.
        m_record.DocumentTitle = path;
        m_record.SavePath = path;
        rememberFile(path);
    }
    m_doc.startFresh();
    // The controls are refilled from m_record in every outcome, then the method captions, rows and
    // graph follow.
    FillControls();
    ApplyMethod();
    m_rows.reset();
    RefreshRows();
    DrawGraph();
    TxbSikenbi->setFocus();
}

bool WLdata::SaveTest()
{
    commitFocusedField();
    // Without a save path, saving turns into Save As.
    if (m_record.SavePath.isEmpty())
        return SaveTestAs();
    computeDifferences();
    if (!confirmReadingsAfterEnd(QStringLiteral("上書保存")))
        return false;
    return writeTestFile(m_record.SavePath);
}

bool WLdata::confirmReadingsAfterEnd(const QString &title)
{
    // When the count is 12 and 3 readings are lost, the text names row 13's blank time, data
    // ending at row 12, and 3 readings not saved.
    const int lost = ReadingsAfterEnd(m_record);
    if (lost == 0)
        return true;
    const QString text = QStringLiteral("%1行目の経過時間が空欄のため、水位データは%2行目で終わります。\n"
                                        "その後の%3個の水位データは保存されません。\n\n"
                                        "このまま保存しますか？")
                             .arg(m_record.ReadingCount + 1)
                             .arg(m_record.ReadingCount)
                             .arg(lost);
    // Only Ok goes on; any other answer cancels the save.
    return m_prompter->askOkCancel(this, title, text, Prompter::Icon::Warning) == Prompter::Answer::Ok;
}

bool WLdata::SaveTestAs()
{
    commitFocusedField();
    computeDifferences();
    if (!confirmReadingsAfterEnd(QStringLiteral("名前を付けて保存")))
        return false;
    Prompter::FileRequest request;
    request.title = QStringLiteral("名前を付けて保存");
    request.filters = {QStringLiteral("湧水圧試験ファイル (*.JFE)"), QStringLiteral("すべてのファイル (*.*)")};
    request.filterIndex = 0;
    request.defaultSuffix = QStringLiteral("JFE");
    // The save path is preferred, then the open path, so a file that was read but cannot be
    // overwritten is offered again by name.
    const QString preset = !m_record.SavePath.isEmpty() ? m_record.SavePath : m_record.OpenPath;
    if (!preset.isEmpty()) {
        request.directory = QFileInfo(preset).absolutePath();
        request.fileName = preset;
    }
    const QString path = m_prompter->saveFile(this, request);
    if (path.isEmpty())
        return false;
    const QString previous = m_record.SavePath;
    m_record.SavePath = path;
    computeDifferences();
    if (!writeTestFile(path)) {
        // Nothing was written there; the next save asks again.
        m_record.SavePath = previous;
        return false;
    }
    m_record.DocumentTitle = path;
    FillControls();
    return true;
}

bool WLdata::writeTestFile(const QString &path)
{
    const TestFileResult result = WriteTestFile(m_record, path);
    if (!result.ok) {
        m_prompter->fileError(this, path, result.error, Prompter::Icon::Information);
        return false;
    }
    // markSaved runs only after a successful write, then the file joins the recent list.
    m_doc.markSaved();
    rememberFile(path);
    // result.unmappable is passed to the prompter only after a successful write.
    m_prompter->unmappable(this, QStringLiteral("保存"), path, result.unmappable);
    return true;
}

void WLdata::setTestMethod(int method)
{
    commitFocusedField();
    // Any method other than MethodJft becomes MethodNonSteady, just as in startUp.
    m_record.TestMethod = std::int16_t(method == MethodJft ? MethodJft : MethodNonSteady);
    ApplyMethod();
}

void WLdata::ApplyMethod()
{
    const bool jft = m_record.TestMethod == MethodJft;
    mnuJFT->setChecked(jft);
    mnuValiable->setChecked(!jft);
    lblMethod->setText(texts::methodName(m_record.TestMethod));
    Frame2->setTitle(jft ? QStringLiteral("パッカーの種類") : QStringLiteral("試験方法"));
    OptPackr[0]->setText(jft ? QStringLiteral("シングル(&S)") : QStringLiteral("汲上げ(回復)(&S)"));
    OptPackr[1]->setText(jft ? QStringLiteral("ダブル(&W)") : QStringLiteral("投入(&W)"));
    // h0 keeps G; the upper packer takes a letter of its own.
    Label8->setText(jft ? QStringLiteral("上部パッカ位置(&V)") : QString());
    Label32->setText(jft ? QStringLiteral("下部パッカ位置") : QString());
    // For the other method the packer boxes are greyed but stay editable.
    for (QLineEdit *box : TxbPkH) {
        QPalette p = box->palette();
        p.setColor(QPalette::Base, jft ? palette().color(QPalette::Base) : QColor(0xC0, 0xC0, 0xC0));
        box->setPalette(p);
    }
    Label2de->setText(jft ? QStringLiteral("有 効 内 径") : QStringLiteral("等 価 内 径"));
    Label2gauge->setText(jft ? QStringLiteral("水圧計設置深さ") : QStringLiteral("管 口 の 高 さ"));
    // The caption includes the method name, so it is refreshed whenever the method changes.
    updateCaption();
}

void WLdata::updateCaption()
{
    // For example "<method name> - C:\data\a.JFE*" while there are unsaved changes.
    setWindowTitle(texts::methodName(m_record.TestMethod) + QStringLiteral(" - ") + m_record.DocumentTitle
                   + (m_doc.isModified() ? QStringLiteral("*") : QString()));
}

void WLdata::closeEvent(QCloseEvent *event)
{
    commitFocusedField();
    // Read before confirmDiscard, since a save there would clear the modified state.
    const bool asked = m_doc.isModified();
    if (!confirmDiscard(QStringLiteral("プログラムの終了"), QStringLiteral("保存して終了(&S)"),
                        QStringLiteral("保存せずに終了(&N)"))) {
        // Cancelling leaves the window open with nothing written.
        event->ignore();
        return;
    }
    // The place is recorded before saveDesktop writes it; showCentred reads it at the next start.
    m_desktop.places.insert(objectName(), QRect(pos(), size()));
    saveDesktop();
    writeSettingsOnExit(asked);
    event->accept();
    // closed is emitted only after the close is accepted.
    Q_EMIT closed();
}

void WLdata::reportUnreadableSettings()
{
    // All six settings files are checked together, and one message lists every file that cannot be
    // read.
    const QStringList unreadable = UnreadableFiles({SettingsFilePath(m_dataFolder), ItemListFilePath(m_dataFolder),
                                                    ListSetupFilePath(m_dataFolder), ExchangeSettingsPath(m_dataFolder),
                                                    StratumNamesPath(m_dataFolder), LoggerChoicesPath(m_dataFolder)});
    if (unreadable.isEmpty())
        return;
    // Later writes use this flag to stay quiet about failures on these files.
    m_unreadableSettings = true;
    m_prompter->message(this, QStringLiteral("設定ファイル"),
                        QStringLiteral("次の設定ファイルを読めないため、既定の設定を使います。"
                                       "これらのファイルは上書きせず、そのまま残します。\n\n%1")
                            .arg(unreadable.join(QLatin1Char('\n'))),
                        Prompter::Icon::Warning);
}

void WLdata::writeSettingsOnExit(bool asked)
{
    // The current method is what the next run starts with.
    m_settings.TestMethod = m_record.TestMethod;
    const SettingsResult saved = SaveSettings(m_settings, m_dataFolder);
    // A file named at start as unreadable is kept without a second word.
    if (saved.ok || !m_unreadableSettings)
        reportExitWrite(saved, SettingsFilePath(m_dataFolder));
    // The lists are written on the path that asked, and also whenever they
    // changed in this run, so names typed into a saved test are kept.
    if ((asked || m_itemsChanged) && !m_items.isEmpty()) {
        // An empty item list is never written.
        const SettingsResult items = SaveItemList(m_items, m_dataFolder);
        if (items.ok || !m_unreadableSettings)
            reportExitWrite(items, ItemListFilePath(m_dataFolder));
    }
}

void WLdata::reportExitWrite(const SettingsResult &result, const QString &path)
{
    // Failures go to fileError; otherwise only the unmappable report is passed on.
    if (!result.ok)
        m_prompter->fileError(this, path, result.error, Prompter::Icon::Information);
    else
        m_prompter->unmappable(this, QStringLiteral("プログラムの終了"), path, result.unmappable);
}

} // namespace aquivo

#include "moc_wldata.cpp"
