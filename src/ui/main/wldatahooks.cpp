// The commands whose windows belong to other parts of the program. Each
// hooks in by enabling its action in buildActions() and filling its handler.
#include "wldata.h"

#include "ui/dialogs/frmabout.h"
#include "ui/dialogs/frmgroption.h"
#include "ui/dialogs/frmhelp.h"
#include "ui/dialogs/frmpdialog.h"
#include "ui/dialogs/prompter.h"
#include "ui/exchange/frmborexchange.h"
#include "ui/exchange/frmdenshinouhin.h"
#include "ui/list/ichiranhyo.h"
#include "ui/logger/frmtorikomi.h"
#include "ui/sheet/datasheet.h"

#include <QCoreApplication>

namespace aquivo {

void WLdata::onDataSheet()
{
    commitFocusedField();
    OpenDataSheet(m_record, m_settings, *m_prompter, this, {}, m_dataFolder);
}

void WLdata::onResultList()
{
    // The list reads every test into a record of its own, so the test in
    // this window stays as it is, unsaved edits included.
    IchiranHyo window(m_listSetup, m_strata, m_settings, m_dataFolder, *m_prompter, this);
    window.setPrinterSystem(m_printers);
    window.exec();
}

void WLdata::onPrinter()
{
    commitFocusedField();
    // Every print job applies the stored choice afresh, so the dialog's
    // answer needs no further step here.
    RunPrinterSettings(m_settings.printer, *m_prompter, this, m_printers);
}

void WLdata::onExchangeXml()
{
    commitFocusedField();
    FrmBorExchange window(m_record, m_dataFolder, *m_prompter, this);
    window.exec();
}

void WLdata::onDelivery()
{
    // The tests are read from their files; the one in this window stays as
    // it is, unsaved edits included.
    commitFocusedField();
    FrmDenshiNouhin window(m_settings, m_dataFolder, *m_prompter, this);
    window.exec();
}

void WLdata::onLoggerImport()
{
    commitFocusedField();
    FrmTorikomi dialog(m_record, m_dataFolder, *m_prompter, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // One call puts the readings in and keeps the header and conditions:
    // one step to undo.
    const EditScope edit(this, QStringLiteral("測定データの取り込み"));
    if (!ReplaceReadings(m_record, dialog.imported().times, dialog.imported().levels))
        return;
    const QString note = ChooseImportedCalcPoints(m_record, dialog.options().points);
    m_rows.reset();
    m_selection.clear();
    RefreshRows();
    FillControls();
    DrawGraph();
    focusRow(0, false);
    if (!note.isEmpty())
        m_prompter->message(this, QStringLiteral("測定データの取り込み"), note, Prompter::Icon::Information);
}

void WLdata::onOptions()
{
    commitFocusedField();
    // Readings the user agreed to drop are an edit of the test.
    const EditScope edit(this, QStringLiteral("オプション"));
    FrmGrOption dialog(m_settings, m_record, *m_prompter, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    if (dialog.tableResized()) {
        if (m_rows.top > m_rows.maxTop(m_record.maxData()))
            m_rows.reset();
        RefreshRows();
    }
    DrawGraph();
    // An open preview shows the new colours, widths and texts at once.
    for (DataSheet *sheet : findChildren<DataSheet *>())
        sheet->redraw();
}

void WLdata::onUsage()
{
    if (!m_usage) {
        m_usage = new FrmHelp(UsageTextFolders(m_dataFolder, QCoreApplication::applicationDirPath()), this);
        m_usage->show();
    }
    m_usage->raise();
    m_usage->activateWindow();
}

void WLdata::onAbout()
{
    FrmAbout box(this);
    box.exec();
}

} // namespace aquivo
