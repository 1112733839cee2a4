/*
 * Builds the diagnostics window around the main window's record: a plot, a stats label, a warnings
 * label and a table of regression windows, with buttons to adopt a range. refresh recomputes the
 * diagnostics from the record with DiagnoseFit and passes that one result to the plot, both labels
 * and the table model, then reselects the model's chosen row. A table row taken by button or
 * double click and a drag on the plot both end in choose, which hands reading numbers to the main
 * window's ChooseCalcPoints and refreshes. The window also refreshes on each analysed signal of
 * the main window and closes when it closes.
 */
#include "frmdiagnostics.h"

#include "diagnosticsplot.h"
#include "windowtablemodel.h"

#include "core/diagnostics.h"
#include "output/diagnostics/diagnosticsfigure.h"
#include "ui/main/wldata.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QTableView>
#include <QVBoxLayout>

namespace aquivo {

// Parented to the main window but shown as a top-level window of its own; WA_DeleteOnClose
// destroys it on each close, including the close that follows the main window's closed signal.
FrmDiagnostics::FrmDiagnostics(WLdata *main)
    : QWidget(main, Qt::Window)
    , m_main(main)
{
    setObjectName(QStringLiteral("FrmDiagnostics"));
    setWindowTitle(QStringLiteral("解析の詳細"));
    setAttribute(Qt::WA_DeleteOnClose);

    m_plot = new DiagnosticsPlot;
    m_stats = new QLabel;
    m_stats->setObjectName(QStringLiteral("lblStats"));
    m_stats->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_stats->setWordWrap(true);
    m_warnings = new QLabel;
    m_warnings->setObjectName(QStringLiteral("lblWarnings"));
    m_warnings->setWordWrap(true);
    // Rich text because refresh fills this label with coloured spans joined by <br>, each warning
    // HTML-escaped first.
    m_warnings->setTextFormat(Qt::RichText);

    m_model = new WindowTableModel(this);
    m_table = new QTableView;
    m_table->setObjectName(QStringLiteral("tblWindows"));
    m_table->setModel(m_model);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_table->verticalHeader()->setVisible(false);
    // Every row gets the font's height plus 4 pixels.
    m_table->verticalHeader()->setDefaultSectionSize(m_table->fontMetrics().height() + 4);
    m_choose = new QPushButton(QStringLiteral("この範囲で計算(&C)"));
    m_choose->setObjectName(QStringLiteral("CmdChoose"));
    // Starts disabled; updateChooseButton enables it only while a row is selected.
    m_choose->setEnabled(false);
    // C belongs to the choice of a row here.
    m_close = new QPushButton(QStringLiteral("閉じる(&L)"));
    m_close->setObjectName(QStringLiteral("CmdClose"));
    m_recommended = new QPushButton(QStringLiteral("推奨範囲で計算(&R)"));
    m_recommended->setObjectName(QStringLiteral("CmdRecommended"));
    m_recommended->setToolTip(QStringLiteral("s/s0 = 0.15～0.25 の測定値を計算範囲にします（Butler 1998、Hvorslev 法の目安）"));
    m_note = new QLabel;
    m_note->setObjectName(QStringLiteral("lblNote"));
    m_note->setWordWrap(true);
    m_note->setStyleSheet(QStringLiteral("color:#b00000"));

    // The three marks are the ones the model's scan and chosen columns show, so the title explains
    // the table's own symbols.
    auto *tableTitle = new QLabel(QStringLiteral("回帰点数ずつの範囲（探索 %1：自動計算が調べた範囲、%2：直線を決められず飛ばした範囲、"
                                                 "採用 %3：計算範囲）")
                                      .arg(ScannedMark(), PassedOverMark(), ChosenMark()));
    tableTitle->setWordWrap(true);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_choose);
    buttons->addWidget(m_recommended);
    buttons->addStretch(1);
    buttons->addWidget(m_close);
    auto *side = new QVBoxLayout;
    side->addWidget(m_stats);
    side->addWidget(m_warnings);
    side->addWidget(tableTitle);
    side->addWidget(m_table, 1);
    side->addWidget(m_note);
    side->addLayout(buttons);

    auto *layout = new QHBoxLayout(this);
    layout->addWidget(m_plot, 3);
    layout->addLayout(side, 2);

    // The choose button follows the selection whether it changes by click, by keyboard or from
    // refresh.
    connect(m_table->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &FrmDiagnostics::updateChooseButton);
    // A refill of the table drops its selection without a word.
    connect(m_model, &QAbstractItemModel::modelReset, this, &FrmDiagnostics::updateChooseButton);
    connect(m_close, &QPushButton::clicked, this, &QWidget::close);
    auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, this, &QWidget::close);
    connect(m_table, &QTableView::doubleClicked, this, &FrmDiagnostics::chooseSelectedRow);
    connect(m_choose, &QPushButton::clicked, this, &FrmDiagnostics::chooseSelectedRow);
    // Asks the main window's document to adopt the recommended range; on failure the reason it
    // returns is shown in m_note, and on success the note is cleared.
    connect(m_recommended, &QPushButton::clicked, this, [this] {
        QString reason;
        const bool used = m_main->document().useRecommendedRange(&reason);
        m_note->setText(used ? QString() : reason);
    });
    // A drag yields reading numbers that go through the same path as a chosen table row.
    connect(m_plot, &DiagnosticsPlot::rangeDragged, this, &FrmDiagnostics::choose);
    // Each analysis of the main window rebuilds the whole window from its record.
    connect(main, &WLdata::analysed, this, &FrmDiagnostics::refresh);
    connect(main, &WLdata::closed, this, &QWidget::close);

    resize(1100, 640);
    // Filled once here so the window has content before the first analysed signal.
    refresh();
}

void FrmDiagnostics::refresh()
{
    // Clears any reason left by the recommended-range button, so a note lasts only until the next
    // refresh.
    m_note->clear();
    const FitDiagnostics d = DiagnoseFit(m_main->record());
    m_plot->setDiagnostics(d);
    m_stats->setText(DiagnosticStatLines(d).join(QLatin1Char('\n')));
    QStringList warnings;
    for (const FitWarning &w : d.warnings)
        warnings << QStringLiteral("<span style=\"color:#b00000\">！ %1</span>").arg(w.text.toHtmlEscaped());
    // The "no cautions" text needs both no warnings and an analysable fit; an unanalysable fit
    // with no warnings leaves the label empty.
    m_warnings->setText(warnings.isEmpty() && d.analysable ? QStringLiteral("注意事項はありません。")
                                                           : warnings.join(QStringLiteral("<br>")));
    // setRows resets the model, which drops the table's selection and fires modelReset, which
    // updates the choose button.
    m_model->setRows(d.windows);
    const int chosen = m_model->chosenRow();
    // chosenRow is -1 when no row is marked chosen; then nothing is selected and the button stays
    // disabled.
    if (chosen >= 0) {
        m_table->selectRow(chosen);
        m_table->scrollTo(m_model->index(chosen, 0));
    }
    updateChooseButton();
}

void FrmDiagnostics::updateChooseButton()
{
    m_choose->setEnabled(m_table->selectionModel()->hasSelection());
}

void FrmDiagnostics::chooseSelectedRow()
{
    // Single selection mode means at most one row; the first selected row is the one taken.
    const QModelIndexList rows = m_table->selectionModel()->selectedRows();
    if (rows.isEmpty())
        return;
    const WindowRow &row = m_model->row(rows.constFirst().row());
    choose(row.first, row.last);
}

void FrmDiagnostics::choose(int first, int last)
{
    // Refreshed here as well as on analysed, so the table follows even when the main window runs
    // no analysis for the points it is given.
    m_main->ChooseCalcPoints(first, last);
    // Typing points the window already holds runs no analysis there; the
    // table still shows the manual mode.
    refresh();
}

} // namespace aquivo

#include "moc_frmdiagnostics.cpp"
