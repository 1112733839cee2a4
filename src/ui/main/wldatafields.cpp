// The entry fields of the main window: what each stores, when it analyses,
// the keyboard walk and the reading rows.
#include "wldata.h"

#include "graphbox.h"

#include "core/analysis.h"
#include "core/entryrules.h"
#include "core/numberformat.h"
#include "ui/dialogs/prompter.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>

#include <algorithm>
#include <cmath>

namespace aquivo {

namespace {

// Keeps the test record and the main window's controls in step in both directions. Typing into a
// box and leaving it store into the record through onFieldEdited, onFieldLeft and onRowLeft. Each
// store runs inside an EditScope, so the change becomes an undo step, and some of them refit
// through analyseAndRedraw. showRecord and FillControls copy the record back into the boxes under
// a FillGuard, so those same handlers ignore the program's own writes. eventFilter sends the
// focus, key and mouse events of every registered box to these handlers, and the visit counter
// makes the typing of one visit to a box a single undo step.
const auto kDepth = u"0.00";
// kDepth above and this pattern are handed to FormatValue and FormatText: kDepth for the depth and
// level boxes, this one for the three diameter boxes.
const auto kDiameter = u"0.000";

// Remarks keep the file's CR LF line ends; the editor works with LF.
QString remarksForEditor(const QString &remarks)
{
    QString text = remarks;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return text;
}

// The reverse of remarksForEditor: each LF becomes CR LF. A round trip gives back the record's
// remarks unchanged when every LF in them followed a CR.
QString remarksForRecord(const QString &text)
{
    QString out = text;
    out.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return out;
}

// The item-list column behind each of the three editable combo boxes. -1 for any other field,
// which onFieldLeft never passes here.
int itemColumn(EntryField field)
{
    switch (field) {
    case EntryField::WName0: return 0;
    case EntryField::WName1: return 1;
    case EntryField::Sikensya: return 2;
    default: return -1;
    }
}

} // namespace

// ---- Edits and their history ----

WLdata::EditScope::EditScope(WLdata *window, const QString &text, int mergeKey)
    : m_window(window), m_outer(window->m_editDepth++ == 0)
{
    // An inner scope saves nothing. The outer scope's before-state, text and key stay in place, so
    // this scope's changes become part of that one step.
    if (!m_outer)
        return;
    // A full copy of the record taken before any change, which the destructor hands to pushEdit as
    // the state to go back to.
    window->m_editBefore = window->m_record;
    window->m_editText = text;
    window->m_editKey = mergeKey;
}

WLdata::EditScope::~EditScope()
{
    // The depth drops on every scope. Only the scope that raised it from 0 pushes, so nested
    // scopes end in exactly one pushEdit.
    --m_window->m_editDepth;
    if (m_outer)
        m_window->m_doc.pushEdit(m_window->m_editBefore, m_window->m_editText, m_window->m_editKey);
}

void WLdata::undoEdit()
{
    // What is typed into the box counts before the step is taken back.
    commitFocusedField();
    // Undo and redo both go through the document's undo stack, after the focused box has stored
    // its text.
    m_doc.undoStack().undo();
}

void WLdata::redoEdit()
{
    commitFocusedField();
    m_doc.undoStack().redo();
}

void WLdata::onDocumentChanged()
{
    // Typing after an undo is a step of its own.
    ++m_visit;
    // The selection names reading numbers, which an undone or redone step may have shifted, so it
    // is cleared before the record is shown again.
    m_selection.clear();
    showRecord();
}

// ---- Filling the controls from the record ----

void WLdata::resetToNewTest()
{
    {
        FillGuard guard(this);
        // The reading capacity is never below 1: a MaxData setting of 0 or less still gives a
        // table of one reading.
        ResetToNewTest(m_record, std::max<int>(1, m_settings.MaxData));
        m_doc.startFresh();
        m_rows.reset();
        m_selection.clear();
    }
    // FillControls and RefreshRows take their own FillGuard. The guard is a counter, so nesting it
    // here is allowed too.
    FillControls();
    {
        FillGuard guard(this);
        // A new test has no results: the calculation points are empty and
        // locked until the first fit.
        TxbKten[0]->clear();
        TxbKten[1]->clear();
        setKtenLocked(true);
        TxbTkeisu->clear();
        TxbSoukan->setText(QStringLiteral("0.000"));
        Picture1->setGraph(ScreenGraph{});
    }
    RefreshRows();
    {
        // A new test shows its rows empty, the first one included.
        FillGuard guard(this);
        T0[0]->clear();
        R0[0]->clear();
    }
}

void WLdata::FillControls()
{
    FillGuard guard(this);
    const TestRecord &r = m_record;
    const AnalysisLockGuard lock(m_record);
    TxbWName[0]->setEditText(r.SurveyName);
    TxbWName[1]->setEditText(r.SiteNo);
    TxbSikensya->setEditText(r.Tester);
    TxbSikenbi->setText(r.TestDate);
    TxbJikoku->setText(r.TestTime);
    TxbPWL[5]->setText(r.Weather);
    for (int i = 0; i < 2; ++i)
        TxbTdep[std::size_t(i)]->setText(FormatValue(r.SectionDepth[std::size_t(i)], kDepth));
    for (int i = 0; i < 4; ++i)
        TxbPkH[std::size_t(i)]->setText(FormatValue(r.PackerDepth[std::size_t(i)], kDepth));
    TxbPWL[1]->setText(FormatValue(r.RefPointDepth, kDepth));
    TxbPWL[2]->setText(FormatValue(r.HoleDiameter, kDiameter));
    TxbPWL[3]->setText(FormatValue(r.PipeDiameter, kDiameter));
    TxbPWL[6]->setText(FormatValue(r.EquivDiameter, kDiameter));
    TxbPWL[0]->setText(FormatValue(r.BoreholeLevel, kDepth));
    TxbPWL[4]->setText(FormatValue(r.EquilibriumLevel, kDepth));
    TxbPWL[7]->setText(FormatValue(r.GaugeDepth, kDepth));
    TxbPWL[8]->setText(r.Geology);
    TxbKyoukai[0]->setText(r.BoundaryDistance[0]);
    TxbKyoukai[1]->setText(r.BoundaryDistance[1]);
    TxtKiji->setPlainText(remarksForEditor(r.Remarks));
    // Any PackerType other than 1 checks option 0. Likewise AquiferCase 0 checks option 0, and any
    // other value, for example 2, checks option 1.
    OptPackr[r.PackerType == 1 ? 1 : 0]->setChecked(true);
    OptHeikouWL[r.EquilibriumTiming == 1 ? 1 : 0]->setChecked(true);
    OptWR[r.AquiferCase == 0 ? 0 : 1]->setChecked(true);
    TxbKaiki->setText(FormatValue(int(r.RegressionPoints), u"0"));
    ChkJidouK->setChecked(r.AutoCalc == 1);
    TxbKten[0]->setText(FormatValue(int(r.CalcPoint[0]), u"0"));
    TxbKten[1]->setText(FormatValue(int(r.CalcPoint[1]), u"0"));
    // A first calculation point of 0 is the analysis-impossible state, the same 0 that
    // onImpossible writes into both boxes.
    ChkFunou->setChecked(r.CalcPoint[0] == 0);
    // Locked as the check boxes' own handling leaves them: by automatic
    // calculation, and in the analysis-impossible state.
    setKtenLocked(r.AutoCalc == 1 || r.CalcPoint[0] == 0);
    updateCaption();
}

void WLdata::showRecord()
{
    FillControls();
    ApplyMethod();
    // Pulls the first visible reading back when the record now holds fewer readings. Otherwise the
    // rows could start past the end of the table.
    m_rows.top = std::min(m_rows.top, m_rows.maxTop(m_record.maxData()));
    RefreshRows();
    DrawGraph();
}

void WLdata::RefreshRows()
{
    // The count first, so the rows show the readings as they now stand.
    computeDifferences();
    FillGuard guard(this);
    const int maxData = m_record.maxData();
    for (int i = 0; i < ReadingWindow::Rows; ++i) {
        const auto idx = std::size_t(i);
        const int reading = m_rows.reading(i);
        // A row past maxData shows no number and its boxes are disabled, so nothing can be typed
        // into a reading that does not exist.
        const bool inTable = reading <= maxData;
        Dno[idx]->setText(inTable ? FormatValue(reading, u"0") : QString());
        T0[idx]->setText(ReadingTimeText(m_record, reading));
        R0[idx]->setText(ReadingLevelText(m_record, reading));
        // Readings after a time of 0 are greyed: they are not saved and not
        // on the graph, though still there to be taken back.
        const bool afterEnd = ReadingLiesAfterEnd(m_record, reading);
        for (QLineEdit *box : {T0[idx], R0[idx]}) {
            QPalette p = box->palette();
            p.setColor(QPalette::Text, afterEnd ? QColor(0x80, 0x80, 0x80) : palette().color(QPalette::Text));
            box->setPalette(p);
            box->setToolTip(afterEnd ? QStringLiteral("経過時間が空欄の行より後のため、保存されません。") : QString());
        }
        T0[idx]->setEnabled(inTable);
        R0[idx]->setEnabled(inTable);
    }
    showRowSelection();
    updateScrollBar();
}

void WLdata::updateScrollBar()
{
    // Held so that setting the range and the value does not reach onScrollBarMoved, which returns
    // while filling and would otherwise move the rows and the focus.
    FillGuard guard(this);
    const int maxData = m_record.maxData();
    VScroll1->setRange(m_rows.scrollMinimum(), m_rows.scrollMaximum(maxData));
    VScroll1->setValue(m_rows.scrollValue());
    VScroll1->setEnabled(m_rows.scrollEnabled());
}

void WLdata::computeDifferences()
{
    // While the record's AnalysisLock is 1, the differences, the scale, the row window and the
    // scroll bar all keep their last state.
    if (m_record.AnalysisLock == 1)
        return;
    ComputeDifferences(m_record);
    UpdateGraphScale(m_scale, m_record);
    // The row window is fitted to the new count before the scroll bar takes its range from it.
    m_rows.followCount(m_record.ReadingCount);
    updateScrollBar();
}

void WLdata::DrawGraph()
{
    const ScreenGraph graph = BuildScreenGraph(m_scale, m_record);
    LabelX2->setText(graph.labelXMax);
    LabelY1->setText(graph.labelYMin);
    LabelY2->setText(graph.labelYMax);
    Picture1->setGraph(graph);
    {
        // What this fit computed and nothing older: a result it did not
        // reach is shown empty. The user's own points stay as typed.
        FillGuard guard(this);
        // Only under automatic calculation do the point boxes take the fit's points. When
        // HasFittedRange is false they are emptied rather than left holding an older fit.
        if (m_record.AutoCalc == 1) {
            const bool found = m_record.HasFittedRange;
            TxbKten[0]->setText(found ? FormatValue(int(m_record.CalcPoint[0]), u"0") : QString());
            TxbKten[1]->setText(found ? FormatValue(int(m_record.CalcPoint[1]), u"0") : QString());
        }
        TxbTkeisu->setText(m_record.KText);
        // The correlation is shown without its sign, to six decimals. With no correlation the box
        // is empty.
        TxbSoukan->setText(m_record.HasCorrelation ? FormatValue(std::fabs(m_record.Correlation), u"0.000000")
                                                   : QString());
    }
    // Emitted on every draw, including the draw after the analysis-impossible box is checked, when
    // no fit was run.
    Q_EMIT analysed();
}

void WLdata::analyseAndRedraw()
{
    // The differences and the graph scale are computed before the graph is built from them. The
    // reverse order would draw the state before the edit.
    computeDifferences();
    DrawGraph();
}

// ---- Entry fields ----

void WLdata::onFieldEdited(EntryField field)
{
    if (filling())
        return;
    // The merge key depends on the visit and the field. For example, visit 3 and field value 5
    // give 3 × 128 + 5 + 1 = 390. Each keystroke of that visit carries 390; the next visit starts
    // at 512.
    const EditScope edit(this, QStringLiteral("入力"), visitKey(int(field)));
    TestRecord &r = m_record;
    if (float *stored = numberField(field)) {
        // Until the box holds a whole number the field keeps the value from
        // before this edit (a number a float cannot hold included); leaving
        // the box says why.
        const QString text = static_cast<QLineEdit *>(fieldWidget(field))->text();
        *stored = ReadNumberEntry(text).ok ? ReadFloat(text).value_or(m_numberOnEnter) : m_numberOnEnter;
        // A non-zero hole diameter may settle the aquifer case, which selectAquiferCase checks on
        // the option buttons.
        if (field == EntryField::PWL2 && r.HoleDiameter != 0)
            selectAquiferCase();
        return;
    }
    // The combo boxes give their current edit text, and every other text field is a line edit.
    const auto text = [this](EntryField f) {
        QWidget *w = fieldWidget(f);
        if (auto *combo = qobject_cast<QComboBox *>(w))
            return combo->currentText();
        return static_cast<QLineEdit *>(w)->text();
    };
    using F = EntryField;
    switch (field) {
    case F::WName0: r.SurveyName = text(field); break;
    case F::WName1: r.SiteNo = text(field); break;
    case F::Sikenbi: r.TestDate = text(field); break;
    case F::Jikoku: r.TestTime = text(field); break;
    case F::Sikensya: r.Tester = text(field); break;
    case F::PWL5: r.Weather = text(field); break;
    case F::PWL8: r.Geology = text(field); break;
    case F::Kyoukai0:
    case F::Kyoukai1:
        break; // stored when left
    case F::Kaiki: {
        // A count that SetRegressionPoints refuses changes nothing. An accepted one switches
        // automatic calculation on, locks the point boxes and refits.
        if (!SetRegressionPoints(r, TxbKaiki->text()))
            return;
        if (!ChkJidouK->isChecked())
            ChkJidouK->setChecked(true);
        setKtenLocked(true);
        analyseAndRedraw();
        return;
    }
    case F::Kten0:
    case F::Kten1: {
        // Under automatic calculation the point boxes are read-only and show the fit's points, so
        // nothing typed there is stored.
        if (r.AutoCalc == 1)
            return;
        const int box = field == F::Kten0 ? 0 : 1;
        const std::int16_t before = r.CalcPoint[std::size_t(box)];
        const bool usable = StoreCalcPoint(r, box, TxbKten[std::size_t(box)]->text());
        // A box that neither changed the stored point nor gave a usable one needs no refit.
        if (r.CalcPoint[std::size_t(box)] == before && !usable)
            return;
        // Any stored point is fitted: an unusable one empties k and the
        // correlation rather than leaving those of the points before.
        if (usable && ChkFunou->isChecked()) {
            // A usable range ends the analysis-impossible state.
            FillGuard guard(this);
            // Unchecked under a FillGuard, so onImpossible does not run its own storing and
            // refitting here.
            ChkFunou->setChecked(false);
        }
        analyseAndRedraw();
        return;
    }
    case F::FirstTime:
    case F::LastLevel:
        return;
    default:
        // The number fields were stored above.
        break;
    }
}

// Exactly thirteen fields hold a float in the record. Text fields, combo boxes, the boundary
// distances, the regression count and the calculation points all give nullptr.
float *WLdata::numberField(EntryField field)
{
    TestRecord &r = m_record;
    using F = EntryField;
    switch (field) {
    case F::Tdep0: return &r.SectionDepth[0];
    case F::Tdep1: return &r.SectionDepth[1];
    case F::PkH0: return &r.PackerDepth[0];
    case F::PkH1: return &r.PackerDepth[1];
    case F::PkH2: return &r.PackerDepth[2];
    case F::PkH3: return &r.PackerDepth[3];
    case F::PWL1: return &r.RefPointDepth;
    case F::PWL2: return &r.HoleDiameter;
    case F::PWL3: return &r.PipeDiameter;
    case F::PWL6: return &r.EquivDiameter;
    case F::PWL0: return &r.BoreholeLevel;
    case F::PWL4: return &r.EquilibriumLevel;
    case F::PWL7: return &r.GaugeDepth;
    default: return nullptr;
    }
}

void WLdata::onFieldEntered(EntryField field)
{
    // A new visit gives a new visitKey, so the typing after this entry becomes an undo step of its
    // own.
    ++m_visit;
    // Remembered so onFieldEdited can fall back to it and onFieldLeft can show it when the text is
    // refused.
    if (const float *stored = numberField(field))
        m_numberOnEnter = *stored;
    // The point boxes are left without select-all when entered.
    const bool ktenBox = field == EntryField::Kten0 || field == EntryField::Kten1;
    if (!ktenBox) {
        QWidget *w = fieldWidget(field);
        QLineEdit *edit = qobject_cast<QLineEdit *>(w);
        if (auto *combo = qobject_cast<QComboBox *>(w))
            edit = combo->lineEdit();
        // Queued, so a mouse click that gave the focus does not undo it.
        if (edit)
            QMetaObject::invokeMethod(edit, &QLineEdit::selectAll, Qt::QueuedConnection);
    }
    // Entering a read-only point box leaves the insert and delete buttons as they were. Any other
    // field disables them, because they act on the current reading row.
    const bool lockedKten = ktenBox && static_cast<QLineEdit *>(fieldWidget(field))->isReadOnly();
    if (!lockedKten)
        setRowButtons(false);
}

void WLdata::onFieldLeft(EntryField field)
{
    using F = EntryField;
    // For a number field whose text does not read as a float, the stored value is shown formatted,
    // which is the value kept before the edit. Any other text is reformatted as typed.
    const auto reformat = [this](EntryField f, QStringView pattern) {
        auto *box = static_cast<QLineEdit *>(fieldWidget(f));
        // A refused number shows the value the field kept.
        const float *stored = numberField(f);
        const QString formatted = stored && !ReadFloat(box->text()) ? FormatValue(*stored, pattern)
                                                                    : FormatText(box->text(), pattern);
        if (formatted != box->text())
            box->setText(formatted);
    };
    TestRecord &r = m_record;
    // A refused number stops here: nothing is reformatted or refitted, and the focus is queued
    // back to the box.
    if (refuseNonNumber(field))
        return;
    switch (field) {
    case F::WName0:
    case F::WName1:
    case F::Sikensya: {
        const int column = itemColumn(field);
        auto *combo = static_cast<QComboBox *>(fieldWidget(field));
        const QString text = combo->currentText();
        // The combo box is refilled only when UpdateItemList reports a change. Its edit text is
        // set again because clear() empties it, and m_itemsChanged records that the list needs
        // saving.
        if (UpdateItemList(m_items, column, text)) {
            m_itemsChanged = true;
            FillGuard guard(this);
            combo->clear();
            combo->addItems(m_items.entries(column));
            combo->setEditText(text);
        }
        break;
    }
    case F::Sikenbi: {
        // Checked from the record, which onFieldEdited already filled while the date was typed.
        const DateEntry date = ReadTestDate(r.TestDate);
        if (!date.ok) {
            m_prompter->message(this, QStringLiteral("試験年月日"), date.error, Prompter::Icon::Warning);
            focusBack(TxbSikenbi);
        } else if (date.date != TxbSikenbi->text()) {
            // Kept in the record's own form; part of the same visit's step.
            TxbSikenbi->setText(date.date);
        }
        break;
    }
    case F::Tdep0:
    case F::Tdep1:
        reformat(field, kDepth);
        if (field == F::Tdep0) {
            // This scope uses the same key as the typing of this visit, so FollowSectionTop's
            // change to the second packer depth is pushed with that key.
            const EditScope edit(this, QStringLiteral("入力"), visitKey(int(field)));
            if (FollowSectionTop(r)) {
                FillGuard guard(this);
                TxbPkH[1]->setText(FormatValue(r.PackerDepth[1], kDepth));
            }
        }
        // Whatever the depths, so that no k of the section before is shown.
        analyseAndRedraw();
        break;
    case F::PkH0:
    case F::PkH1:
    case F::PkH2:
    case F::PkH3:
        reformat(field, kDepth);
        break;
    case F::PWL0:
    case F::PWL1:
    case F::PWL4:
    case F::PWL7:
        reformat(field, kDepth);
        analyseAndRedraw();
        break;
    case F::PWL2:
    case F::PWL3:
    case F::PWL6:
        reformat(field, kDiameter);
        analyseAndRedraw();
        break;
    case F::Kyoukai0:
    case F::Kyoukai1: {
        const int k = field == F::Kyoukai0 ? 0 : 1;
        QLineEdit *box = TxbKyoukai[std::size_t(k)];
        // The boundary distances stay text in the record and are stored only here on leaving,
        // after formatting, never while being typed.
        const QString formatted = FormatText(box->text(), kDepth);
        if (formatted != box->text()) {
            FillGuard guard(this);
            box->setText(formatted);
        }
        const EditScope edit(this, QStringLiteral("入力"), visitKey(int(field)));
        r.BoundaryDistance[std::size_t(k)] = formatted;
        // An empty distance leaves the aquifer option as it is, and any other distance lets
        // ChooseAquiferCase pick one.
        if (!formatted.isEmpty())
            selectAquiferCase();
        break;
    }
    case F::Kten0:
    case F::Kten1: {
        QLineEdit *box = TxbKten[field == F::Kten0 ? 0 : 1];
        // Locked boxes show the fit's points or the impossible state's 0.
        if (!box->isReadOnly() && !box->text().isEmpty() && CalcPointUnusable(r, ReadInt16(box->text())))
            m_prompter->message(this, QStringLiteral("計算条件の確認"), QStringLiteral("この点は計算に使用できません。"),
                                Prompter::Icon::Warning);
        break;
    }
    default:
        break;
    }
}

bool WLdata::onWalkKey(EntryField field, QKeyEvent *key)
{
    // Keys with Ctrl, Alt or Meta are left to the box, for its own shortcuts.
    if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    // A walk key with no target for this field under the current test method is left to the box. A
    // walk key with a target is consumed, even when the target is the same field.
    const auto walk = WalkKeyOf(key->key());
    if (!walk)
        return false;
    const bool shift = key->modifiers() & Qt::ShiftModifier;
    const auto target = WalkTarget(field, *walk, shift, m_record.TestMethod);
    if (!target)
        return false;
    if (*target != field)
        focusField(*target);
    return true;
}

void WLdata::focusField(EntryField field)
{
    // These two entries stand for the reading rows: the time box of the first visible row and the
    // level box of the last one.
    if (field == EntryField::FirstTime)
        focusRow(0, false);
    else if (field == EntryField::LastLevel)
        focusRow(ReadingWindow::Rows - 1, true);
    else if (QWidget *w = fieldWidget(field))
        w->setFocus(Qt::TabFocusReason);
}

// ---- Option buttons and check boxes ----

void WLdata::onPackerOption(int index)
{
    if (filling())
        return;
    const EditScope edit(this, QStringLiteral("選択"));
    // Unlike the aquifer option, the packer and timing options store without a refit.
    m_record.PackerType = std::int16_t(index);
}

void WLdata::onTimingOption(int index)
{
    if (filling())
        return;
    const EditScope edit(this, QStringLiteral("選択"));
    m_record.EquilibriumTiming = std::int16_t(index);
}

void WLdata::onAquiferOption(int index)
{
    if (filling())
        return;
    const EditScope edit(this, QStringLiteral("選択"));
    m_record.AquiferCase = std::int16_t(index);
    analyseAndRedraw();
}

void WLdata::onStyleOption(int index)
{
    if (filling())
        return;
    // A setting of the program, not an edit of the test.
    m_settings.DataSheet = std::int16_t(index);
}

void WLdata::selectAquiferCase()
{
    // When ChooseAquiferCase gives no case, the option buttons stay as they are. A case that is
    // already checked is not set again.
    const auto aquifer = ChooseAquiferCase(m_record);
    if (aquifer && !OptWR[std::size_t(*aquifer)]->isChecked())
        OptWR[std::size_t(*aquifer)]->setChecked(true);
}

void WLdata::setKtenLocked(bool locked)
{
    for (QLineEdit *box : TxbKten)
        box->setReadOnly(locked);
}

void WLdata::onAutoCalc(bool checked)
{
    if (filling())
        return;
    const EditScope edit(this, QStringLiteral("自動計算"));
    TestRecord &r = m_record;
    // SetAutoCalc changes the record first, and the lock and the boxes then follow it.
    SetAutoCalc(r, checked);
    setKtenLocked(checked);
    if (checked) {
        {
            FillGuard guard(this);
            TxbKaiki->setText(FormatValue(int(r.RegressionPoints), u"0"));
        }
        // Automatic calculation and the analysis-impossible state exclude each other: checking
        // either box unchecks the other.
        if (ChkFunou->isChecked())
            ChkFunou->setChecked(false);
        analyseAndRedraw();
    } else {
        // With automatic calculation off, the focus goes to the first point box so the user can
        // type a range.
        TxbKten[0]->setFocus(Qt::OtherFocusReason);
    }
}

void WLdata::onImpossible(bool checked)
{
    if (filling())
        return;
    const EditScope edit(this, QStringLiteral("解析不能"));
    TestRecord &r = m_record;
    SetAnalysisImpossible(r, checked);
    // Locked in both cases: while impossible the boxes hold 0, and leaving that state turns
    // automatic calculation back on.
    setKtenLocked(true);
    if (checked) {
        {
            FillGuard guard(this);
            TxbKten[0]->setText(QStringLiteral("0"));
            TxbKten[1]->setText(QStringLiteral("0"));
            // No k while the analysis is impossible.
            TxbTkeisu->clear();
        }
        if (ChkJidouK->isChecked())
            ChkJidouK->setChecked(false);
        DrawGraph();
    } else {
        {
            FillGuard guard(this);
            TxbKaiki->setText(FormatValue(int(r.RegressionPoints), u"0"));
        }
        if (!ChkJidouK->isChecked())
            ChkJidouK->setChecked(true);
        analyseAndRedraw();
    }
}

void WLdata::onRemarksEdited()
{
    if (filling())
        return;
    // The remarks of one visit are one undo step. RemarksCode sits apart from the field and row
    // codes, so it never shares their keys.
    const EditScope edit(this, QStringLiteral("特記事項の入力"), visitKey(RemarksCode));
    m_record.Remarks = remarksForRecord(TxtKiji->toPlainText());
}

// ---- Reading rows ----

void WLdata::setRowButtons(bool enabled)
{
    CmdIns->setEnabled(enabled);
    CmdDel->setEnabled(enabled);
}

void WLdata::focusRow(int row, bool level)
{
    QLineEdit *box = level ? R0[std::size_t(row)] : T0[std::size_t(row)];
    // A box that already has the focus gets no FocusIn event, so onRowEntered is called directly
    // to update the current row and select the text.
    if (box->hasFocus())
        onRowEntered(row, level);
    else
        box->setFocus(Qt::TabFocusReason);
}

void WLdata::onRowEntered(int row, bool level)
{
    ++m_visit;
    m_rows.current = row;
    setRowButtons(true);
    // Shift+arrow and clicks on the No. column set m_extendingSelection, so moving the focus keeps
    // their choice.
    if (!m_extendingSelection && !m_selection.isEmpty()) {
        m_selection.clear();
        showRowSelection();
    }
    // A level needs its time first.
    if (level && T0[std::size_t(row)]->text().isEmpty()) {
        T0[std::size_t(row)]->setFocus(Qt::TabFocusReason);
        return;
    }
    QLineEdit *box = level ? R0[std::size_t(row)] : T0[std::size_t(row)];
    QMetaObject::invokeMethod(box, &QLineEdit::selectAll, Qt::QueuedConnection);
}

void WLdata::onRowLeft(int row, bool level)
{
    const int reading = m_rows.reading(row);
    QLineEdit *box = level ? R0[std::size_t(row)] : T0[std::size_t(row)];
    // An untouched box keeps the stored value with all its digits.
    if (reading > m_record.maxData() || !box->isModified())
        return;
    const QString typed = box->text();
    if (refuseNonNumber(box))
        return;
    // Each row box has its own code. Row 2's level box, for example, is 64 + 2 × 2 + 1 = 69, so
    // its typing in one visit becomes one step.
    const EditScope edit(this, QStringLiteral("水位データの入力"), visitKey(rowBoxCode(row, level)));
    if (!level) {
        StoreReadingTime(m_record, reading, typed);
        {
            FillGuard guard(this);
            box->setText(ReadingTimeTextOnLeave(m_record, reading));
        }
        const int before = m_record.ReadingCount;
        // A time is refitted only when its reading already has a level. Otherwise only the
        // differences and the count are updated.
        if (m_record.Level[std::size_t(reading)][0] != 0)
            analyseAndRedraw();
        else
            computeDifferences();
        // A time cleared or given back moves the end of the readings: the
        // rows and the graph show at once what a save would keep.
        if (m_record.ReadingCount != before) {
            RefreshRows();
            DrawGraph();
        }
    } else {
        StoreReadingLevel(m_record, reading, typed);
        {
            FillGuard guard(this);
            box->setText(ReadingLevelTextOnLeave(m_record, reading, typed));
        }
        // A level is refitted only when its row has a time.
        if (!T0[std::size_t(row)]->text().isEmpty())
            analyseAndRedraw();
    }
}

bool WLdata::onRowKey(int row, bool level, QKeyEvent *key)
{
    if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    const bool shift = key->modifiers() & Qt::ShiftModifier;
    const int last = ReadingWindow::Rows - 1;
    switch (key->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter moves from the time box to its level box, then from the level box to the next
        // row's time box. On the last row it stores the level and opens a new reading when there
        // is room.
        if (!level) {
            focusRow(row, true);
        } else if (row < last) {
            focusRow(row + 1, false);
        } else {
            // The last visible row: store, then open the next reading.
            onRowLeft(row, true);
            if (m_rows.openNextRow(m_record.maxData())) {
                RefreshRows();
                focusRow(last, false);
            }
            // The refit runs whether or not a new row opened, because the level just stored may
            // change the fit.
            analyseAndRedraw();
        }
        return true;
    case Qt::Key_Right:
        // Plain Left and Right arrows stay with the box to move its cursor. Only Shift moves
        // between the time and level columns.
        if (shift && !level) {
            focusRow(row, true);
            return true;
        }
        return false;
    case Qt::Key_Left:
        if (shift && level) {
            focusRow(row, false);
            return true;
        }
        return false;
    case Qt::Key_Up:
        if (row > 0)
            focusRow(row - 1, level);
        else
            scrollRowsBy(row, level, false);
        return true;
    case Qt::Key_Down:
        if (row < last)
            focusRow(row + 1, level);
        else
            scrollRowsBy(row, level, true);
        return true;
    default:
        return false;
    }
}

void WLdata::scrollRowsBy(int row, bool level, bool down)
{
    // The box is left for its reading and entered again for the reading
    // that scrolls into it.
    onRowLeft(row, level);
    // At either end of the table nothing moves, and the box is not entered again.
    const bool moved = down ? m_rows.scrollDown(m_record.maxData()) : m_rows.scrollUp();
    if (!moved)
        return;
    RefreshRows();
    // The row index stays the same but now holds the next or previous reading, which is why the
    // box is entered again.
    onRowEntered(row, level);
}

void WLdata::onScrollBarMoved(int value)
{
    if (filling())
        return;
    // Typing is stored before the rows move. Otherwise the text would be written into the reading
    // that scrolls into the box.
    commitFocusedField();
    m_rows.setScrollValue(value, m_record.maxData());
    RefreshRows();
    focusRow(m_rows.current, true);
}

void WLdata::onInsert()
{
    commitFocusedField();
    const EditScope edit(this, QStringLiteral("行の挿入"));
    // A refusal with an empty error is silent. A deletion that fails is always silent.
    const TableEditResult result = InsertReading(m_record, m_rows.currentReading());
    if (!result.ok) {
        if (!result.error.isEmpty())
            m_prompter->message(this, QStringLiteral("挿入"), result.error, Prompter::Icon::Warning);
        return;
    }
    afterTableEdit();
}

void WLdata::onDelete()
{
    commitFocusedField();
    const EditScope edit(this, QStringLiteral("行の削除"));
    // The row window is passed along with the record, so the deletion can adjust the visible rows
    // too.
    const TableEditResult result = DeleteReading(m_record, m_rows, m_rows.currentReading());
    if (!result.ok)
        return;
    afterTableEdit();
}

void WLdata::afterTableEdit()
{
    // Redrawn so k and the graph never show a table that is no longer there.
    RefreshRows();
    DrawGraph();
    // The focus returns to the level box of the current row, and from there to its time box when
    // the time is empty.
    focusRow(m_rows.current, true);
}

// ---- Refused entries ----

bool WLdata::refuseNonNumber(EntryField field)
{
    using F = EntryField;
    // These five fields always need a number. The other fields are checked only when they hold a
    // float, so names, the date and other text are never refused.
    switch (field) {
    case F::Kyoukai0:
    case F::Kyoukai1:
    case F::Kaiki:
    case F::Kten0:
    case F::Kten1:
        return refuseNonNumber(static_cast<QLineEdit *>(fieldWidget(field)));
    default:
        return numberField(field) && refuseNonNumber(static_cast<QLineEdit *>(fieldWidget(field)));
    }
}

bool WLdata::refuseNonNumber(QLineEdit *box)
{
    const NumberEntry entry = ReadNumberEntry(box->text());
    if (entry.ok)
        return false;
    m_prompter->message(this, QStringLiteral("数値の入力"), entry.error, Prompter::Icon::Warning);
    focusBack(box);
    return true;
}

void WLdata::focusBack(QWidget *box)
{
    // Queued: the focus is still moving when the box is left.
    QMetaObject::invokeMethod(
        this,
        [this, box] {
            // The window may have been hidden before the queued call ran, in which case the focus
            // stays where it is.
            if (!isVisible())
                return;
            box->setFocus(Qt::OtherFocusReason);
            if (auto *edit = qobject_cast<QLineEdit *>(box))
                edit->selectAll();
        },
        Qt::QueuedConnection);
}

// ---- Focus and keys ----

void WLdata::commitFocusedField()
{
    // A combo box's inner line edit has the focus but is not registered, so the search climbs to
    // its registered parent. It stops at this window.
    QWidget *w = QApplication::focusWidget();
    while (w && !m_fieldOf.contains(w) && w != this)
        w = w->parentWidget();
    if (!w || !m_fieldOf.contains(w))
        return;
    const FieldRef ref = m_fieldOf.value(w);
    switch (ref.kind) {
    case FieldRef::Entry:
        // Only what stores: the warnings and the date check belong to a
        // real leave.
        if (ref.field != EntryField::Kten0 && ref.field != EntryField::Kten1 && ref.field != EntryField::Sikenbi)
            onFieldLeft(ref.field);
        break;
    case FieldRef::Time: onRowLeft(ref.row, false); break;
    case FieldRef::Level: onRowLeft(ref.row, true); break;
    }
}

namespace {

// The line edit that holds a field's typing: the field itself, or the one
// inside an editable combo box, which hands its key events on to it.
QLineEdit *typingOf(QObject *field)
{
    // An editable combo box keeps its typing and its undo history in its inner line edit.
    if (auto *combo = qobject_cast<QComboBox *>(field))
        return combo->lineEdit();
    return qobject_cast<QLineEdit *>(field);
}

} // namespace

bool WLdata::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::ShortcutOverride && static_cast<QKeyEvent *>(event)->matches(QKeySequence::Undo)) {
        // The box undoes its own typing first; then the window's steps.
        if (QLineEdit *edit = typingOf(watched))
            return !edit->isUndoAvailable();
        if (watched == TxtKiji)
            return !TxtKiji->document()->isUndoAvailable();
    }
    if (event->type() == QEvent::ShortcutOverride) {
        auto *key = static_cast<QKeyEvent *>(event);
        const QKeyCombination combo = key->keyCombination();
        // Ctrl+Y and Ctrl+Shift+Z are both taken for redo, as well as the platform's own Redo key.
        if (key->matches(QKeySequence::Redo) || combo == QKeyCombination(Qt::ControlModifier, Qt::Key_Y)
            || combo == QKeyCombination(Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_Z)) {
            if (QLineEdit *edit = typingOf(watched))
                return !edit->isRedoAvailable();
            if (watched == TxtKiji)
                return !TxtKiji->document()->isRedoAvailable();
        }
    }
    if (watched == TxtKiji) {
        if (event->type() == QEvent::FocusIn) {
            // The remarks get the same new visit and disabled row buttons as any other field.
            ++m_visit;
            setRowButtons(false);
        }
        return QMainWindow::eventFilter(watched, event);
    }
    if (const auto number = std::find(Dno.begin(), Dno.end(), watched); number != Dno.end()) {
        // The No. column chooses rows to copy; its text is not for selecting.
        const auto type = event->type();
        // Mouse presses, double clicks and moves on the No. column are all swallowed. A left press
        // chooses a row, and a Shift press extends the choice from the current reading.
        if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick || type == QEvent::MouseMove) {
            auto *mouse = static_cast<QMouseEvent *>(event);
            if (type == QEvent::MouseButtonPress && mouse->button() == Qt::LeftButton)
                onRowNumberClicked(int(number - Dno.begin()), mouse->modifiers() & Qt::ShiftModifier);
            return true;
        }
        return QMainWindow::eventFilter(watched, event);
    }
    const auto it = m_fieldOf.constFind(watched);
    if (it == m_fieldOf.constEnd())
        return QMainWindow::eventFilter(watched, event);
    const FieldRef ref = *it;
    switch (event->type()) {
    case QEvent::KeyPress: {
        auto *key = static_cast<QKeyEvent *>(event);
        if (ref.kind == FieldRef::Entry)
            return onWalkKey(ref.field, key);
        const bool level = ref.kind == FieldRef::Level;
        // Clipboard keys come first, so Ctrl+C and Ctrl+V are handled before the row walk, which
        // ignores keys with Ctrl.
        return onRowClipboardKey(ref.row, level, key) || onRowKey(ref.row, level, key);
    }
    case QEvent::ContextMenu:
        if (ref.kind == FieldRef::Entry)
            break;
        // The row boxes get a menu whose paste item fills the reading rows. Entry fields keep
        // their own menu.
        onRowMenu(ref.row, ref.kind == FieldRef::Level, static_cast<QContextMenuEvent *>(event)->globalPos());
        return true;
    case QEvent::FocusIn:
        if (ref.kind == FieldRef::Entry)
            onFieldEntered(ref.field);
        else
            onRowEntered(ref.row, ref.kind == FieldRef::Level);
        break;
    case QEvent::FocusOut: {
        // A menu, a drop-down list or another window taking the focus is
        // not a leave: the field is still being edited.
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason)
            break;
        if (ref.kind == FieldRef::Entry)
            onFieldLeft(ref.field);
        else
            onRowLeft(ref.row, ref.kind == FieldRef::Level);
        break;
    }
    default:
        break;
    }
    // Focus events are passed on after the handlers run, so the boxes still receive their own
    // focus handling.
    return QMainWindow::eventFilter(watched, event);
}

} // namespace aquivo
