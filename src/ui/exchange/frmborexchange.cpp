/*
 * Builds and runs the exchange settings dialog. Text fields and code lists are placed from twip
 * tables, and labels are tied to them as buddies. Settings for the record's site number are loaded
 * on opening and copied into the widgets by showValues. takeValues reads them back before 終了 saves
 * them or the create button checks the characters and writes the record's XML. An event filter on
 * every field and list moves focus by ExchangeWalkTarget on walk keys, selects a field's text when
 * it gets focus, and formats the text when focus leaves.
 */
#include "frmborexchange.h"

#include "deliverywarning.h"

#include "core/testrecord.h"
#include "exchange/exchangexml.h"
#include "ui/dialogs/prompter.h"
#include "ui/twips.h"

#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <algorithm>
#include <optional>

namespace aquivo {

namespace {

// Window title, and also the title of the delivery-character warning and of the unmappable notice.
const QString kExchangeCaption = QStringLiteral("データ交換用XMLファイル作成");

// Heights are in twips, like every position below; code lists are made 15 twips taller than text
// fields.
constexpr int kExchangeFieldHeight = 300;
constexpr int kExchangeButtonHeight = 405;

// field is the slot in TxbHyodai; left, top and width are in twips and relative to the widget that
// owns the field.
struct FieldPlace
{
    int field;
    int left;
    int top;
    int width;
    bool centred;
};

// Fields placed on the window itself (11-14 sit in the frame).
constexpr FieldPlace kPlaces[] = {
    {ExSiteName, 2175, 270, 3900, false},
    {ExCompany, 2160, 675, 3900, false},
    {ExOrderer, 2160, 1065, 3900, false},
    {ExFolder, 2160, 1500, 3900, false},
    {ExLatitudeDeg, 2160, 1980, 675, true},
    {ExLatitudeMin, 3240, 1980, 675, true},
    {ExLatitudeSec, 4320, 1980, 855, true},
    {ExLongitudeDeg, 2160, 2385, 675, true},
    {ExLongitudeMin, 3240, 2385, 675, true},
    {ExLongitudeSec, 4320, 2385, 855, true},
    {ExPositionNote, 2895, 3270, 3855, false},
    {ExElevation, 2160, 4770, 1005, true},
};

// Frame "任意記述項目", positions inside it.
constexpr FieldPlace kFramePlaces[] = {
    {ExLocalX, 2100, 360, 1155, true},
    {ExLocalY, 3615, 360, 1155, true},
    {ExLocalDL, 5220, 360, 1035, true},
    {ExSketchFile, 2775, 840, 3855, false},
};

// A label's text with its access key, its twip position inside its owner, and the widget it gives
// focus to.
struct LabelPlace
{
    const char16_t *text;
    int left;
    int top;
    int buddy; // text field, or -1 - code for a list, or kNoBuddy
};
// Lies far below -1 - c for any list number c used here, so it cannot be read as a list.
constexpr int kNoBuddy = -100;

// Each label with an (&X) access key has a buddy, so Alt+X moves focus to that field or list; unit
// labels such as 度 and ｍ have none.
constexpr LabelPlace kLabels[] = {
    {u"地　　点　　名　(&T)", 285, 300, ExSiteName},
    {u"調 査 業 者 名(&G)", 285, 705, ExCompany},
    {u"発 注 機 関 名(&H)", 285, 1095, ExOrderer},
    {u"フ ォ ル ダ 名(&F)", 285, 1530, ExFolder},
    {u"緯　　　　度(&I)", 285, 2010, ExLatitudeDeg},
    {u"度", 2880, 2010, kNoBuddy},
    {u"分", 3960, 2010, kNoBuddy},
    {u"秒", 5220, 2010, kNoBuddy},
    {u"経　　　　度(&K)", 285, 2415, ExLongitudeDeg},
    {u"度", 2880, 2415, kNoBuddy},
    {u"分", 3960, 2415, kNoBuddy},
    {u"秒", 5220, 2415, kNoBuddy},
    {u"緯度経度の取得方法コード(&B)", 285, 2850, -1 - 0},
    {u"緯度経度の取得方法の説明(&N)", 285, 3300, ExPositionNote},
    {u"緯度経度の読み取り精度(&M)", 285, 3765, -1 - 1},
    {u"測　　地　　系(&S)", 285, 4305, -1 - 2},
    {u"標　　　　 　高(&D)", 285, 4800, ExElevation},
    {u"ｍ", 3225, 4800, kNoBuddy},
};

// Positions are relative to the group box, because placeLabels parents these labels to the frame.
constexpr LabelPlace kFrameLabels[] = {
    {u"ローカル座標(&L)", 165, 390, ExLocalX},
    {u"Ｘ", 1860, 390, kNoBuddy},
    {u"Ｙ", 3375, 390, kNoBuddy},
    {u"ＤＬ", 4830, 390, kNoBuddy},
    {u"試験方法スケッチファイル(&P)", 165, 870, ExSketchFile},
};

struct ListPlace
{
    int left;
    int top;
    int width;
};
// Indexed by the code number c in build, so the entries must follow the code order and there must
// be CodeCount of them.
constexpr ListPlace kLists[] = {{2895, 2820, 2235}, {2895, 3735, 2235}, {2160, 4275, 1380}};

} // namespace

// build must run first: showValues and reportFileError need the widgets and the window to exist.
FrmBorExchange::FrmBorExchange(TestRecord &record, const QString &dataFolder, Prompter &prompter, QWidget *parent)
    : QDialog(parent), m_record(record), m_dataFolder(dataFolder), m_prompter(prompter)
{
    build();
    // Rebuilt on every opening: values taken without "終了" are not kept.
    ExchangeSettingsResult loaded;
    // Defaults or partly read values may come back on failure; they are shown first, and the error
    // is reported after that over the filled window.
    m_settings = LoadExchangeSettings(m_dataFolder, m_record.SiteNo, &loaded);
    showValues();
    if (!loaded.ok)
        reportFileError(ExchangeSettingsPath(m_dataFolder), loaded.error);
}

void FrmBorExchange::build()
{
    setWindowTitle(kExchangeCaption);
    // px converts twips to pixels; the size is fixed because every child has an absolute geometry.
    setFixedSize(px(7170), px(7365));

    for (const FieldPlace &p : kPlaces) {
        auto *edit = new QLineEdit(this);
        edit->setGeometry(twips(p.left, p.top, p.width, kExchangeFieldHeight));
        // Stored by the field's own number, not by table order, so TxbHyodai[ExSiteName] is the
        // site-name field wherever it sits in kPlaces.
        TxbHyodai[std::size_t(p.field)] = edit;
    }
    // List c takes its items from ExchangeCodeItems(c) and its place from kLists[c].
    for (int c = 0; c < ExchangeSettings::CodeCount; ++c) {
        auto *list = new QComboBox(this);
        list->addItems(ExchangeCodeItems(c));
        const ListPlace &p = kLists[c];
        list->setGeometry(twips(p.left, p.top, p.width, kExchangeFieldHeight + 15));
        list->setObjectName(QStringLiteral("CmbCode%1").arg(c));
        CmbCode[std::size_t(c)] = list;
    }

    // The frame's fields are created as its children, so kFramePlaces positions count from the
    // frame's corner.
    auto *frame = new QGroupBox(QStringLiteral("任意記述項目"), this);
    frame->setGeometry(twips(120, 5295, 6810, 1350));
    for (const FieldPlace &p : kFramePlaces) {
        auto *edit = new QLineEdit(frame);
        edit->setGeometry(twips(p.left, p.top, p.width, kExchangeFieldHeight));
        TxbHyodai[std::size_t(p.field)] = edit;
    }

    // Generic over both label arrays, so the same code parents labels to the window or to the
    // frame.
    const auto placeLabels = [this](QWidget *owner, const auto &labels) {
        for (const LabelPlace &l : labels) {
            auto *label = new QLabel(QString::fromUtf16(l.text), owner);
            label->move(px(l.left), px(l.top));
            label->adjustSize();
            // Decodes buddy: 5 binds TxbHyodai[5]; -2 binds CmbCode[1], since -1 - (-2) = 1;
            // kNoBuddy binds nothing.
            if (l.buddy >= 0)
                label->setBuddy(TxbHyodai[std::size_t(l.buddy)]);
            else if (l.buddy != kNoBuddy)
                label->setBuddy(CmbCode[std::size_t(-1 - l.buddy)]);
        }
    };
    placeLabels(this, kLabels);
    placeLabels(frame, kFrameLabels);

    // kPlaces and kFramePlaces together must fill every TxbHyodai slot, because each one is
    // dereferenced here.
    for (int n = 0; n < ExchangeSettings::TextCount; ++n) {
        QLineEdit *edit = TxbHyodai[std::size_t(n)];
        edit->setObjectName(QStringLiteral("TxbHyodai%1").arg(n));
        // A field is centred when it has a format pattern, not by the table's centred flag.
        const bool centred = !ExchangeFieldPattern(n).isEmpty();
        if (centred)
            edit->setAlignment(Qt::AlignCenter);
        // The dialog filters each field's and list's events so that it can walk, select and format
        // in eventFilter.
        edit->installEventFilter(this);
    }
    for (QComboBox *list : CmbCode)
        list->installEventFilter(this);

    // Each button sits on the same bottom row at y 6840 twips; only its left and width vary.
    const auto makeButton = [this](const QString &text, const char *name, int left, int width) {
        auto *button = new QPushButton(text, this);
        button->setObjectName(QString::fromLatin1(name));
        button->setGeometry(twips(left, 6840, width, kExchangeButtonHeight));
        // Enter belongs to the fields' walk, never to a default button.
        button->setAutoDefault(false);
        return button;
    };
    CmdClear = makeButton(QStringLiteral("クリア(&C)"), "CmdClear", 150, 1275);
    CmdBEDfile = makeButton(QStringLiteral("XMLファイル作成(&X)"), "CmdBEDfile", 1785, 2175);
    CmdOK = makeButton(QStringLiteral("終了(&E)"), "CmdOK", 4410, 1275);
    CmdCancel = makeButton(QStringLiteral("キャンセル(&Q)"), "CmdCancel", 5745, 1275);
    connect(CmdClear, &QPushButton::clicked, this, &FrmBorExchange::CmdClear_Click);
    connect(CmdBEDfile, &QPushButton::clicked, this, &FrmBorExchange::CmdBEDfile_Click);
    connect(CmdOK, &QPushButton::clicked, this, &FrmBorExchange::CmdOK_Click);
    connect(CmdCancel, &QPushButton::clicked, this, &QDialog::reject);

    // Tab follows the same order as Enter, then the buttons.
    QWidget *previous = nullptr;
    // Tab visits the slots in the same order that the walk keys use, so the two ways of moving
    // never disagree.
    for (const ExchangeSlot &slot : ExchangeWalkOrder()) {
        QWidget *w = slotWidget(slot);
        if (previous)
            setTabOrder(previous, w);
        previous = w;
    }
    // The four buttons follow the last walk slot, in their left-to-right order.
    for (QWidget *w : {static_cast<QWidget *>(CmdClear), static_cast<QWidget *>(CmdBEDfile),
                       static_cast<QWidget *>(CmdOK), static_cast<QWidget *>(CmdCancel)}) {
        setTabOrder(previous, w);
        previous = w;
    }
    TxbHyodai[ExSiteName]->setFocus();
}

// slot.code picks the array: true means a code list, false a text field, both indexed by
// slot.index.
QWidget *FrmBorExchange::slotWidget(ExchangeSlot slot) const
{
    if (slot.code)
        return CmbCode[std::size_t(slot.index)];
    return TxbHyodai[std::size_t(slot.index)];
}

// An unknown stored code falls back to the default code's item; if that is missing too, findText
// gives -1 and the list shows no selection.
void FrmBorExchange::showValues()
{
    for (int n = 0; n < ExchangeSettings::TextCount; ++n)
        TxbHyodai[std::size_t(n)]->setText(m_settings.texts[std::size_t(n)]);
    for (int c = 0; c < ExchangeSettings::CodeCount; ++c) {
        QComboBox *list = CmbCode[std::size_t(c)];
        const int at = list->findText(m_settings.codes[std::size_t(c)]);
        list->setCurrentIndex(at >= 0 ? at : list->findText(DefaultExchangeCode(c)));
    }
}

// Copies every field and list into m_settings; both buttons that use the values call this first.
void FrmBorExchange::takeValues()
{
    // A button reached by its access key may leave the field unformatted.
    for (int n = 0; n < ExchangeSettings::TextCount; ++n) {
        QLineEdit *edit = TxbHyodai[std::size_t(n)];
        // Only the focused field can still hold raw text, since every other one was formatted when
        // it lost focus.
        if (edit->hasFocus())
            edit->setText(FormatExchangeField(n, edit->text()));
        m_settings.texts[std::size_t(n)] = edit->text();
    }
    // The stored code is the list's whole item text, the same text that showValues looks up with
    // findText.
    for (int c = 0; c < ExchangeSettings::CodeCount; ++c)
        m_settings.codes[std::size_t(c)] = CmbCode[std::size_t(c)]->currentText();
}

void FrmBorExchange::reportFileError(const QString &path, const QString &reason)
{
    m_prompter.fileError(this, path, reason);
}

// Only the window and m_settings change; nothing is written until 終了.
void FrmBorExchange::CmdClear_Click()
{
    m_settings = DefaultExchangeSettings(m_record.SiteNo);
    showValues();
}

// Order: take the values, warn about characters delivery refuses, ask for a path, then write; a No
// or a cancelled save dialog (empty path) stops with nothing written.
void FrmBorExchange::CmdBEDfile_Click()
{
    takeValues();
    if (!ConfirmDeliveryCharacters(this, m_prompter, kExchangeCaption, CheckDeliveryTexts(m_record, m_settings, NoSheet)))
        return;
    Prompter::FileRequest request;
    request.title = QStringLiteral("名前を付けて保存");
    request.fileName = QStringLiteral("TSnnnmmm.XML");
    request.filters = {QStringLiteral("交換ファイル (*.XML)"), QStringLiteral("すべてのファイル (*.*)")};
    request.filterIndex = 0;
    const QString path = m_prompter.saveFile(this, request);
    if (path.isEmpty())
        return;
    const ExchangeXmlResult written = WriteExchangeXml(m_record, m_settings, path);
    // Success shows nothing; a failure is never silent.
    if (!written.ok)
        reportFileError(path, written.error);
}

// The settings are saved before the dialog is accepted, so a write error keeps the window and its
// values.
void FrmBorExchange::CmdOK_Click()
{
    takeValues();
    const ExchangeSettingsResult saved = SaveExchangeSettings(m_settings, m_dataFolder);
    if (!saved.ok) {
        // Stay open: closing would lose what was typed.
        reportFileError(ExchangeSettingsPath(m_dataFolder), saved.error);
        return;
    }
    // Called even after a clean save, with the save's unmappable list.
    m_prompter.unmappable(this, kExchangeCaption, ExchangeSettingsPath(m_dataFolder), saved.unmappable);
    accept();
}

// Handles only the fields and lists in TxbHyodai and CmbCode; other objects go straight to
// QDialog.
bool FrmBorExchange::eventFilter(QObject *watched, QEvent *event)
{
    auto *edit = qobject_cast<QLineEdit *>(watched);
    auto *list = qobject_cast<QComboBox *>(watched);
    if (!edit && !list)
        return QDialog::eventFilter(watched, event);

    ExchangeSlot slot;
    if (edit) {
        // The slot is the widget's position in its array, which matches its field or code number.
        slot.index = int(std::find(TxbHyodai.begin(), TxbHyodai.end(), edit) - TxbHyodai.begin());
    } else {
        slot.code = true;
        slot.index = int(std::find(CmbCode.begin(), CmbCode.end(), list) - CmbCode.begin());
    }

    switch (event->type()) {
    case QEvent::KeyPress: {
        const auto *key = static_cast<QKeyEvent *>(event);
        // Alt and Ctrl combinations are left alone, so access keys such as Alt+T still reach their
        // labels.
        if (key->modifiers() & (Qt::AltModifier | Qt::ControlModifier))
            break;
        const std::optional<WalkKey> walk = WalkKeyOf(key->key());
        if (!walk)
            break;
        // With no target, the key falls through and the widget handles it as usual.
        const std::optional<ExchangeSlot> target = ExchangeWalkTarget(slot, *walk);
        if (target) {
            slotWidget(*target)->setFocus(Qt::TabFocusReason);
            // Returning true consumes the key, so the field or list never sees it.
            return true;
        }
        break;
    }
    case QEvent::FocusIn:
        // Selected after the click or key that brought the focus is done.
        if (edit)
            QTimer::singleShot(0, edit, &QLineEdit::selectAll);
        break;
    case QEvent::FocusOut: {
        // A context menu or another window taking the focus is not a leave:
        // the field is still being edited.
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        // Lists are never formatted; only text fields are.
        if (edit && reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
            const QString shown = FormatExchangeField(slot.index, edit->text());
            // setText clears QLineEdit's undo history, so it is called only when formatting really
            // changes the text.
            if (shown != edit->text())
                edit->setText(shown);
        }
        break;
    }
    default:
        break;
    }
    // Every event, consumed walk keys aside, still reaches the widget itself.
    return QDialog::eventFilter(watched, event);
}

} // namespace aquivo

#include "moc_frmborexchange.cpp"
