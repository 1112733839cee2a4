// The diagnostics window's hooks into the main window.
#include "wldata.h"

#include "core/entryrules.h"
#include "ui/diagnostics/frmdiagnostics.h"
#include "ui/dialogs/prompter.h"

#include <QCheckBox>
#include <QLineEdit>

namespace aquivo {

// Opens the diagnostics window and runs the calculation-range commands. Each command first commits
// the focused box, so the record holds what was typed. The diagnostics window is made once and
// reused until it is destroyed, which empties its QPointer. ChooseCalcPoints stores the range as
// one undo step, fills the boxes under a FillGuard, unlocks them and refits.
void WLdata::onDiagnostics()
{
    commitFocusedField();
    if (!m_diagnostics) {
        m_diagnostics = new FrmDiagnostics(this);
        m_diagnostics->show();
    }
    m_diagnostics->raise();
    m_diagnostics->activateWindow();
}

void WLdata::onRecommendedRange()
{
    commitFocusedField();
    QString reason;
    if (!m_doc.useRecommendedRange(&reason))
        m_prompter->message(this, QStringLiteral("推奨範囲で計算"), reason, Prompter::Icon::Information);
}

void WLdata::ChooseCalcPoints(int first, int last)
{
    commitFocusedField();
    const EditScope edit(this, QStringLiteral("計算点の選択"));
    // Both check boxes are cleared with handling off, because fixed points are neither automatic
    // nor impossible.
    SetCalcRange(m_record, first, last);
    {
        FillGuard guard(this);
        ChkFunou->setChecked(false);
        ChkJidouK->setChecked(false);
        TxbKten[0]->setText(QString::number(m_record.CalcPoint[0]));
        TxbKten[1]->setText(QString::number(m_record.CalcPoint[1]));
    }
    setKtenLocked(false);
    analyseAndRedraw();
}

} // namespace aquivo
