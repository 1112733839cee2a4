/*
 * Builds a modal preview that shows one page of the result table at a time. The constructor asks
 * the sink factory once for the paper, splits the table's rows into pages for its printable
 * height, and lays out six buttons, zoom controls and a read-only page label above a page canvas.
 * Paging only moves m_firstRow by whole pages, and redraw repaints the label and the canvas from
 * that row. Each print run takes a fresh sink from the factory and draws with the preview's row
 * split on the sink's paper. The PDF is written from the whole table through WriteListPdf, apart
 * from the preview's pages.
 */
#include "resultlist.h"

#include "core/settings.h"
#include "render/listoutput.h"
#include "render/sheetoutput.h"
#include "ui/dialogs/prompter.h"
#include "ui/sheet/pagecanvas.h"
#include "ui/twips.h"

#include <QLineEdit>
#include <QPushButton>
#include <QHideEvent>
#include <QResizeEvent>
#include <QDir>

namespace aquivo {

namespace {

const QString kListPrintTitle = QStringLiteral("一覧表印刷メッセージ");
const QString kListPdfTitle = QStringLiteral("PDF保存");

// The default factory: a printer sink for the printer held in the settings.
std::unique_ptr<PageJobSink> listPrinterSink(const AppSettings &settings)
{
    return std::make_unique<PrinterJobSink>(settings.printer);
}

} // namespace

// An empty factory is replaced with listPrinterSink, so m_sinks can always be called after
// construction.
ResultList::ResultList(const ResultTable &table, const AppSettings &settings, Prompter &prompter,
                       PageJobSinkFactory sinks, QWidget *parent)
    : QDialog(parent)
    , m_table(table)
    , m_settings(settings)
    , m_prompter(prompter)
    , m_sinks(sinks ? std::move(sinks) : PageJobSinkFactory(listPrinterSink))
{
    setObjectName(QStringLiteral("ResultList"));
    setWindowTitle(QStringLiteral("プレビュー (データシート)"));
    setModal(true);

    // The paper of the printer the list would go to; A4 when there is none.
    m_paper = m_sinks(m_settings)->paper();
    // The split is made once here; printFrom reuses it, so a different paper at print time changes
    // only the margins, not which rows share a page.
    m_pages = LayoutListPages(m_table.rowCount(), m_paper.printableHeight);

    // Below the page label box, which stands under the first buttons.
    m_canvas = new PageCanvas(this, Qt::white, px(600));
    struct Spec
    {
        Button index;
        const char16_t *caption;
        int left, width; // twips
    };
    // Lefts run on from each other: Next starts at 1110, the width of Previous, and the PDF button
    // ends at 5340 + 1350 = 6690, where the zoom controls begin.
    const Spec specs[] = {
        {Previous, u"前ページ(&B)", 0, 1110},     {Next, u"次ページ(&N)", 1110, 1110},
        {PrintShown, u"表示頁印刷(&P)", 2220, 1170}, {PrintAll, u"全頁印刷(&A)", 3390, 1080},
        {Close, u"閉じる(&C)", 4470, 870},         {SavePdf, u"PDF保存(&S)", 5340, 1350},
    };
    QFont buttonFont(QStringLiteral("ＭＳ Ｐゴシック"));
    buttonFont.setPointSizeF(8.25);
    for (const Spec &s : specs) {
        auto *b = new QPushButton(QString::fromUtf16(s.caption), this);
        b->setObjectName(QStringLiteral("Command1_%1").arg(int(s.index)));
        b->setFont(buttonFont);
        b->setGeometry(px(s.left), 0, px(s.width), px(330));
        b->setAutoDefault(false);
        // The index is captured by value, so each button reaches its own case in onCommand.
        connect(b, &QPushButton::clicked, this, [this, i = int(s.index)] { onCommand(i); });
        Command1[std::size_t(s.index)] = b;
    }
    AddZoomControls(this, m_canvas, px(6690), px(330));
    AddPreviewShortcuts(this, [this] { printAllPages(); });
    PText1 = new QLineEdit(this);
    PText1->setObjectName(QStringLiteral("PText1"));
    // The label box sits at 330 twips, just under the 330-twip button row.
    PText1->setGeometry(twips(0, 330, 720, 270));
    PText1->setAlignment(Qt::AlignCenter);
    PText1->setReadOnly(true);
    PText1->setFocusPolicy(Qt::NoFocus);
    PText1->setText(pageLabel());

    redraw();
    PlacePreviewWindow(this, m_canvas, m_paper, {});
}

void ResultList::keepPlaceIn(const QString &dataFolder)
{
    m_placeFolder = dataFolder;
    PlacePreviewWindow(this, m_canvas, m_paper, dataFolder);
}

void ResultList::hideEvent(QHideEvent *event)
{
    QDialog::hideEvent(event);
    // Minimising is not closing.
    if (!event->spontaneous())
        KeepPreviewPlace(this, m_canvas, m_placeFolder, m_prompter);
}

ResultList::~ResultList() = default;

const QImage &ResultList::pageImage() const
{
    return m_canvas->image();
}

void ResultList::onCommand(int index)
{
    switch (index) {
    case Previous: previousPage(); break;
    case Next: nextPage(); break;
    case PrintShown: printShownPage(); break;
    case PrintAll: printAllPages(); break;
    case Close: accept(); break;
    case SavePdf: savePdf(); break;
    default: break;
    }
}

void ResultList::previousPage()
{
    // Already on the first page: nothing to redraw. Otherwise the step back is clamped at row 0.
    if (m_firstRow == 0)
        return;
    m_firstRow = std::max(0, m_firstRow - m_pages.rowsPerPage);
    redraw();
}

void ResultList::nextPage()
{
    // With 45 rows and 20 a page, from row 20 the next start 40 is below 45 and the page moves;
    // from row 40, 60 >= 45 and it stays.
    if (m_firstRow + m_pages.rowsPerPage >= m_table.rowCount())
        return;
    m_firstRow += m_pages.rowsPerPage;
    redraw();
}

void ResultList::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    m_canvas->fitWindow();
}

void ResultList::redraw()
{
    PText1->setText(pageLabel());
    m_canvas->drawPage(m_paper, [this](DrawTarget &target) {
        DrawListPage(target, m_table, m_settings.IchiranText1, m_settings.IchiranText2, m_pages,
                     PreviewListPage(m_firstRow));
        return SheetDrawResult{};
    });
}

void ResultList::printFrom(int firstRow, int lastFirstRow)
{
    // The pages keep the split of the preview; only the margin is the paper's.
    std::unique_ptr<PageJobSink> sink = m_sinks(m_settings);
    sink->setJobTitle(QStringLiteral("試験結果一覧表"));
    const PaperGeometry paper = sink->paper();
    // With 20 rows a page, firstRow 0 and lastFirstRow 44 give 44 / 20 + 1 = 3 jobs starting at
    // rows 0, 20 and 40; equal arguments give one job. An empty table still gives one.
    const int count = (lastFirstRow - firstRow) / m_pages.rowsPerPage + 1;
    PrintPageJobs(*sink, count, [&](DrawTarget &target, int i) {
        DrawListPage(target, m_table, m_settings.IchiranText1, m_settings.IchiranText2, m_pages,
                     PrintListPage(paper, firstRow + i * m_pages.rowsPerPage));
        return SheetDrawResult{};
    }, m_prompter, this, kListPrintTitle);
}

void ResultList::printShownPage()
{
    printFrom(m_firstRow, m_firstRow);
}

void ResultList::printAllPages()
{
    // Each page a job of its own; the preview keeps the page it shows.
    printFrom(0, std::max(0, m_table.rowCount() - 1));
}

void ResultList::savePdf()
{
    Prompter::FileRequest request;
    request.title = kListPdfTitle;
    request.fileName = QStringLiteral("一覧表.pdf");
    request.filters = {QStringLiteral("PDFファイル (*.pdf)")};
    request.defaultSuffix = QStringLiteral("pdf");
    const QString path = m_prompter.saveFile(this, request);
    // An empty path means the save dialog was cancelled; nothing is written.
    if (path.isEmpty())
        return;
    const SheetDrawResult written = WriteListPdf(path, m_table, m_settings.IchiranText1, m_settings.IchiranText2,
                                                 SavingProgress(m_prompter, this, kListPdfTitle));
    // A cancelled write is silent; any other failure shows its reason with the target path.
    if (!written.ok && !written.cancelled)
        m_prompter.message(this, kListPdfTitle, written.reason + QLatin1Char('\n') + QDir::toNativeSeparators(path),
                           Prompter::Icon::Warning);
}

} // namespace aquivo

#include "moc_resultlist.cpp"
