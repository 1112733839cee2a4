/*
 * Edits a working copy of the stored options, m_values, on two tabs: four text boxes, five width
 * and size boxes, and three colour lists. showValues copies m_values into the widgets, readValues
 * copies the widgets back, and restoreDefaults swaps the copy for factory values. accept reformats
 * the focused box, validates with OptionValueProblem and focuses the first bad box; it also asks
 * before a smaller reading table would drop rows, then resizes the record and stores the settings.
 * An event filter on every box lets Enter walk between boxes, selects text on focus and reformats
 * number boxes when they are left.
 */
#include "frmgroption.h"

#include "prompter.h"

#include "core/keywalk.h"
#include "core/numberformat.h"
#include "core/settings.h"
#include "core/testrecord.h"

#include <QComboBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace aquivo {

namespace {

const QString kTitle = QStringLiteral("オプション設定");

// The box a walk key moves to within a ring of n boxes; -1 when the key
// does not walk there (the arrows choose within a colour list).
int ringTarget(int index, int count, WalkKey key, bool arrows)
{
    switch (key) {
    // Wraps at the end: in a ring of 4, Enter from index 3 goes to 0 and Up from 0 gives (0 + 4 -
    // 1) % 4 = 3. Without arrows, Up and Down give -1 so the key stays with the colour list.
    case WalkKey::Enter: return (index + 1) % count;
    case WalkKey::Down: return arrows ? (index + 1) % count : -1;
    case WalkKey::Up: return arrows ? (index + count - 1) % count : -1;
    }
    // Reached only for a WalkKey value the switch does not list.
    return -1;
}

template <typename T, std::size_t N>
int indexOf(const std::array<T *, N> &boxes, const QObject *object)
{
    for (std::size_t i = 0; i < N; ++i) {
        if (boxes[i] == object)
            return int(i);
    }
    return -1;
}

QLineEdit *makeBox(int chars)
{
    auto *edit = new QLineEdit;
    // The width of the given number of '0' digits plus 16 pixels, for example 8 digits of 7 pixels
    // give 72.
    edit->setMinimumWidth(edit->fontMetrics().horizontalAdvance(QLatin1Char('0')) * chars + 16);
    return edit;
}

} // namespace

FrmGrOption::FrmGrOption(AppSettings &settings, TestRecord &record, Prompter &prompter, QWidget *parent)
    : QDialog(parent)
    , m_settings(settings)
    , m_record(record)
    , m_prompter(prompter)
    , m_values(OptionValuesOf(settings))
{
    setObjectName(QStringLiteral("FrmGrOption"));
    setWindowTitle(kTitle);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    SSTab1 = new QTabWidget;

    // Tab 0: the reading table and the texts.
    auto *texts = new QWidget;
    auto *textGrid = new QGridLayout(texts);
    const char16_t *textLabels[] = {u"水位データの最大数(&M)", u"解析不能時文字列(&U)", u"回復水位欄名称(&1)",
                                    u"回復水位欄名称(&2)"};
    for (std::size_t i = 0; i < TxbTousui.size(); ++i) {
        // Box 0, the maximum number of readings, is sized for 8 digits and the three text boxes
        // for 16 characters.
        TxbTousui[i] = makeBox(i == 0 ? 8 : 16);
        TxbTousui[i]->setObjectName(QStringLiteral("TxbTousui_%1").arg(i));
    }
    TxbTousui[0]->setAlignment(Qt::AlignRight);
    // The label is the box's buddy, so the caption's & key moves focus to the box; a span of 2
    // lets the colour lists cover the unit column.
    auto addRow = [](QGridLayout *grid, int row, const char16_t *caption, QWidget *box, int span = 1) {
        auto *label = new QLabel(QString::fromUtf16(caption));
        label->setBuddy(box);
        grid->addWidget(label, row, 0);
        grid->addWidget(box, row, 1, 1, span);
    };
    addRow(textGrid, 0, textLabels[0], TxbTousui[0]);
    addRow(textGrid, 1, textLabels[1], TxbTousui[1]);
    auto *list = new QGroupBox(QStringLiteral("試験結果一覧表"));
    auto *listGrid = new QGridLayout(list);
    addRow(listGrid, 0, textLabels[2], TxbTousui[2]);
    addRow(listGrid, 1, textLabels[3], TxbTousui[3]);
    textGrid->addWidget(list, 2, 0, 1, 2);
    textGrid->setRowStretch(3, 1);
    textGrid->setColumnStretch(1, 1);
    SSTab1->addTab(texts, QStringLiteral("文字列等(&T)"));

    // Tab 1: widths, mark size and colours.
    auto *lines = new QWidget;
    auto *lineGrid = new QGridLayout(lines);
    const char16_t *widthLabels[] = {u"枠の細線の太さ(&F)", u"枠の太線の太さ(&B)", u"ｈ,logｓ～ｔ曲線の太さ(&H)",
                                     u"回帰直線の太さ(&K)", u"マーク●の大きさ(&M)"};
    for (std::size_t i = 0; i < TxbKenso.size(); ++i) {
        TxbKenso[i] = makeBox(6);
        TxbKenso[i]->setObjectName(QStringLiteral("TxbKenso_%1").arg(i));
        TxbKenso[i]->setAlignment(Qt::AlignRight);
        addRow(lineGrid, int(i), widthLabels[i], TxbKenso[i]);
        // Unit column: points for the mark size at index 4 and pixels for the four widths.
        lineGrid->addWidget(new QLabel(i == 4 ? QStringLiteral("ポイント") : QStringLiteral("ピクセル")), int(i), 2);
    }
    const char16_t *colourLabels[] = {u"グラフ方眼の色(&G)", u"ｈ,logｓ～ｔ曲線の色(&V)", u"回帰直線の色(&C)"};
    for (std::size_t i = 0; i < CmbLineCol.size(); ++i) {
        CmbLineCol[i] = new QComboBox;
        CmbLineCol[i]->setObjectName(QStringLiteral("CmbLineCol_%1").arg(i));
        CmbLineCol[i]->addItems(ColourNames());
        addRow(lineGrid, 5 + int(i), colourLabels[i], CmbLineCol[i], 2);
    }
    lineGrid->setRowStretch(8, 1);
    lineGrid->setColumnStretch(3, 1);
    SSTab1->addTab(lines, QStringLiteral("線と色(&S)"));

    CmdInitialize = new QPushButton(QStringLiteral("初期値に戻す(&D)"));
    CmdOK = new QPushButton(QStringLiteral("ＯＫ(&O)"));
    CmdCancel = new QPushButton(QStringLiteral("キャンセル(&Q)"));
    // Enter walks between the fields; it never presses a button.
    for (QPushButton *b : {CmdInitialize, CmdOK, CmdCancel})
        b->setAutoDefault(false);
    connect(CmdInitialize, &QPushButton::clicked, this, &FrmGrOption::restoreDefaults);
    connect(CmdOK, &QPushButton::clicked, this, &FrmGrOption::accept);
    connect(CmdCancel, &QPushButton::clicked, this, &FrmGrOption::reject);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(CmdInitialize);
    buttons->addStretch();
    buttons->addWidget(CmdOK);
    buttons->addWidget(CmdCancel);
    auto *root = new QVBoxLayout(this);
    root->addWidget(SSTab1);
    root->addLayout(buttons);

    for (QLineEdit *e : TxbTousui)
        e->installEventFilter(this);
    for (QLineEdit *e : TxbKenso)
        e->installEventFilter(this);
    for (QComboBox *c : CmbLineCol)
        c->installEventFilter(this);

    // Values are shown before focus goes to the first box, so it receives its text before the
    // deferred selectAll runs.
    showValues();
    SSTab1->setCurrentIndex(0);
    TxbTousui[0]->setFocus();
}

void FrmGrOption::showValues()
{
    const OptionValues &v = m_values;
    TxbTousui[0]->setText(FormatValue(v.MaxData, u"0"));
    TxbTousui[1]->setText(v.KaisekiFuno);
    TxbTousui[2]->setText(v.IchiranText1);
    TxbTousui[3]->setText(v.IchiranText2);
    TxbKenso[0]->setText(FormatValue(v.WakuWidth1, u"0"));
    TxbKenso[1]->setText(FormatValue(v.WakuWidth2, u"0"));
    TxbKenso[2]->setText(FormatValue(v.GraphLineWid, u"0"));
    TxbKenso[3]->setText(FormatValue(v.KaikiLineWid, u"0"));
    TxbKenso[4]->setText(FormatValue(v.GraphMarkSize, u"0.0"));
    const int colours[] = {v.GraphColor, v.GraphLineCol, v.KaikiLineCol};
    for (std::size_t i = 0; i < CmbLineCol.size(); ++i)
        CmbLineCol[i]->setCurrentIndex(colours[i] >= 0 && colours[i] < CmbLineCol[i]->count() ? colours[i] : -1);
}

void FrmGrOption::readValues()
{
    OptionValues &v = m_values;
    // The text boxes are taken as they are; only the numbers are parsed.
    v.MaxData = ReadOptionInteger(TxbTousui[0]->text());
    v.KaisekiFuno = TxbTousui[1]->text();
    v.IchiranText1 = TxbTousui[2]->text();
    v.IchiranText2 = TxbTousui[3]->text();
    v.WakuWidth1 = ReadOptionInteger(TxbKenso[0]->text());
    v.WakuWidth2 = ReadOptionInteger(TxbKenso[1]->text());
    v.GraphLineWid = ReadOptionInteger(TxbKenso[2]->text());
    v.KaikiLineWid = ReadOptionInteger(TxbKenso[3]->text());
    v.GraphMarkSize = ReadOptionReal(TxbKenso[4]->text());
    int *colours[] = {&v.GraphColor, &v.GraphLineCol, &v.KaikiLineCol};
    for (std::size_t i = 0; i < CmbLineCol.size(); ++i) {
        // A colour nobody chose (a stored number outside the list) stays.
        if (CmbLineCol[i]->currentIndex() >= 0)
            *colours[i] = ReadOptionInteger(CmbLineCol[i]->currentText());
    }
}

void FrmGrOption::restoreDefaults()
{
    // Only the working copy changes; the settings stay as they were until OK succeeds.
    m_values = FactoryOptionValues();
    showValues();
}

void FrmGrOption::reformat(QLineEdit *edit)
{
    // Only the width and size boxes are reformatted; the text boxes are left as typed.
    const int i = indexOf(TxbKenso, edit);
    if (i < 0)
        return;
    // The mark size keeps one decimal and the widths none; the text is replaced only when
    // formatting changes it.
    const QString shown = FormatText(edit->text(), i == 4 ? u"0.0" : u"0");
    if (shown != edit->text())
        edit->setText(shown);
}

void FrmGrOption::focusBox(QWidget *box)
{
    // The text boxes are on tab 0 and every other box is on tab 1, so the tab holding the box is
    // shown before it takes focus.
    SSTab1->setCurrentIndex(indexOf(TxbTousui, box) >= 0 ? 0 : 1);
    box->setFocus(Qt::OtherFocusReason);
    if (auto *edit = qobject_cast<QLineEdit *>(box))
        edit->selectAll();
}

void FrmGrOption::accept()
{
    // The box being typed in is left first, as a click on OK leaves it.
    if (auto *edit = qobject_cast<QLineEdit *>(focusWidget()))
        reformat(edit);
    readValues();

    const QString problem = OptionValueProblem(m_values);
    if (!problem.isEmpty()) {
        m_prompter.message(this, kTitle, problem, Prompter::Icon::Warning);
        // Focus goes to the maximum-count box when that count lies outside 2 to 32767, otherwise
        // to the first width PenWidthUsable rejects, otherwise to the mark size box. With a count
        // of 100 and only the second width rejected, TxbKenso[1] gets the focus.
        QWidget *box = TxbTousui[0];
        if (m_values.MaxData >= 2 && m_values.MaxData <= 32767) {
            const int widths[] = {m_values.WakuWidth1, m_values.WakuWidth2, m_values.GraphLineWid,
                                  m_values.KaikiLineWid};
            box = TxbKenso[4];
            for (std::size_t i = 0; i < 4; ++i) {
                if (!PenWidthUsable(widths[i])) {
                    box = TxbKenso[i];
                    break;
                }
            }
        }
        focusBox(box);
        return;
    }

    // A new capacity keeps every reading that fits; dropping any is asked.
    m_resized = m_values.MaxData != m_record.maxData();
    if (m_resized) {
        const int inUse = m_record.lastRowInUse();
        // For example 120 rows in use and a new maximum of 100 would delete rows 101 to 120;
        // cancelling leaves the record untouched and keeps the dialog open on the count box.
        if (inUse > m_values.MaxData) {
            const QString question =
                QStringLiteral("水位データが %1 行入力されています。最大数を %2 にすると、%3 行目から %1 行目までの"
                               "データが削除されます。\n\n削除してよろしいですか？")
                    .arg(inUse)
                    .arg(m_values.MaxData)
                    .arg(m_values.MaxData + 1);
            if (m_prompter.askOkCancel(this, kTitle, question, Prompter::Icon::Warning) != Prompter::Answer::Ok) {
                m_resized = false;
                focusBox(TxbTousui[0]);
                return;
            }
            m_dropped = true;
        }
        // The table is resized whenever the capacity differs, whether or not any rows are dropped.
        m_record.resizeReadingTable(m_values.MaxData);
    }
    // The settings are stored only after validation and the row question have both passed.
    StoreOptionValues(m_settings, m_values);
    QDialog::accept();
}

bool FrmGrOption::eventFilter(QObject *watched, QEvent *event)
{
    auto *edit = qobject_cast<QLineEdit *>(watched);
    switch (event->type()) {
    case QEvent::KeyPress: {
        const auto *key = static_cast<QKeyEvent *>(event);
        // Alt and Ctrl combinations pass through untouched, so mnemonics and shortcuts keep
        // working.
        if (key->modifiers() & (Qt::AltModifier | Qt::ControlModifier))
            break;
        const std::optional<WalkKey> walk = WalkKeyOf(key->key());
        if (!walk)
            break;
        // A target of 0 or more means this filter moved the focus and consumes the key.
        int target = -1;
        if (const int i = indexOf(TxbTousui, watched); i >= 0) {
            target = ringTarget(i, int(TxbTousui.size()), *walk, true);
            if (target >= 0)
                TxbTousui[std::size_t(target)]->setFocus(Qt::TabFocusReason);
        } else if (const int k = indexOf(TxbKenso, watched); k >= 0) {
            target = ringTarget(k, int(TxbKenso.size()), *walk, true);
            if (target >= 0)
                TxbKenso[std::size_t(target)]->setFocus(Qt::TabFocusReason);
        } else if (const int c = indexOf(CmbLineCol, watched); c >= 0) {
            target = ringTarget(c, int(CmbLineCol.size()), *walk, false);
            if (target >= 0)
                CmbLineCol[std::size_t(target)]->setFocus(Qt::TabFocusReason);
        }
        if (target >= 0)
            return true;
        // Keys that move nothing, such as arrows within a colour list, get their normal handling.
        break;
    }
    case QEvent::FocusIn:
        // Selected after the click or key that brought the focus is done.
        if (edit)
            QTimer::singleShot(0, edit, &QLineEdit::selectAll);
        break;
    case QEvent::FocusOut: {
        // Another window or a menu taking the focus is not a leave.
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        // Leaving a box for another window or a popup menu keeps its text unformatted until it is
        // really left.
        if (edit && reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            reformat(edit);
        break;
    }
    default:
        break;
    }
    // All other events, and keys not consumed above, continue through the dialog's normal
    // filtering.
    return QDialog::eventFilter(watched, event);
}

} // namespace aquivo

#include "moc_frmgroption.cpp"
