// The commands whose windows belong to other parts of the program. Each
// hooks in by enabling its action in buildActions() and filling its handler.
#include "wldata.h"

#include "ui/dialogs/prompter.h"
#include "ui/exchange/frmborexchange.h"
#include "ui/list/ichiranhyo.h"
#include "ui/sheet/datasheet.h"

namespace aquivo {

void WLdata::onDataSheet()
{
    commitFocusedField();
    OpenDataSheet(m_record, m_settings, *m_prompter, this);
}

void WLdata::onResultList()
{
    // The list reads every test into a record of its own, so the test in
    // this window stays as it is, unsaved edits included.
    IchiranHyo window(m_listSetup, m_strata, m_settings, m_dataFolder, *m_prompter, this);
    window.exec();
}

void WLdata::onPrinter() {}

void WLdata::onExchangeXml()
{
    commitFocusedField();
    FrmBorExchange window(m_record, m_dataFolder, *m_prompter, this);
    window.exec();
}

void WLdata::onOptions() {}

void WLdata::onUsage() {}

void WLdata::onAbout()
{
    m_prompter->message(this, QStringLiteral("バージョン情報"),
                        QStringLiteral("湧水圧試験・透水試験（非定常法）解析プログラム\n"
                                       "aquivo バージョン %1\n\n"
                                       "孔内水位回復法（JGS 1321）と単孔を利用した透水試験（JGS 1314）の"
                                       "直線勾配法による解析とデータシートの作成")
                            .arg(QStringLiteral(AQUIVO_VERSION)),
                        Prompter::Icon::Information);
}

} // namespace aquivo
