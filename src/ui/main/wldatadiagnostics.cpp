// The diagnostics window's hooks into the main window.
#include "wldata.h"

#include "ui/diagnostics/frmdiagnostics.h"

#include <QCheckBox>
#include <QLineEdit>

namespace aquivo {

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

void WLdata::ChooseCalcPoints(int first, int last)
{
    // The road a user takes: off with 解析不能 and 自動計算, then the two
    // points typed into their boxes, each through its own handling.
    if (ChkFunou->isChecked())
        ChkFunou->setChecked(false);
    if (ChkJidouK->isChecked())
        ChkJidouK->setChecked(false);
    // The order keeps each typed point a valid range where it can.
    const bool lastFirst = first >= m_record.CalcPoint[1];
    if (lastFirst)
        TxbKten[1]->setText(QString::number(last));
    TxbKten[0]->setText(QString::number(first));
    TxbKten[1]->setText(QString::number(last));
}

} // namespace aquivo
