/*
 * Shows one test's data sheet in a preview window with page buttons, printing of the shown page or
 * all pages, and saving to PDF. OpenDataSheet is the way in: it turns away a test with fewer than
 * three readings unless its first calc point is zero, brings forward the single preview held by
 * openSheet(), or builds a new one. The constructor reads the paper from a sink made by the
 * factory and lays the sheet out once; later redraws reuse that layout and paper. Each print job
 * makes a fresh sink and uses that sink's paper.
 */
#include "datasheet.h"

#include "ui/twips.h"

#include "core/settings.h"
#include "core/testrecord.h"
#include "render/sheetoutput.h"
#include "ui/dialogs/prompter.h"
#include "ui/sheet/pagecanvas.h"

#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QPushButton>
#include <QHideEvent>
#include <QResizeEvent>

namespace aquivo {

namespace {

const QString kSheetPrintTitle = QStringLiteral("データシート印刷メッセージ");
const QString kSheetPdfTitle = QStringLiteral("PDF保存");

// The one preview of the program, as the data sheet command brings an
// open one to the front rather than opening a second.
QPointer<DataSheet> &openSheet()
{
    // QPointer turns null once the preview is deleted, which WA_DeleteOnClose does on close, so
    // the next command builds a new window.
    static QPointer<DataSheet> sheet;
    return sheet;
}

std::unique_ptr<PageJobSink> sheetPrinterSink(const AppSettings &settings)
{
    // The default factory: each call makes a new printer sink from the stored printer settings.
    return std::make_unique<PrinterJobSink>(settings.printer);
}


} // namespace

DataSheet::DataSheet(TestRecord &record, const AppSettings &settings, Prompter &prompter, PageJobSinkFactory sinks,
                     QWidget *parent)
    : QWidget(parent, Qt::Window)
    , m_record(record)
    , m_settings(settings)
    , m_prompter(prompter)
    , m_sinks(sinks ? std::move(sinks) : PageJobSinkFactory(sheetPrinterSink))
{
    setObjectName(QStringLiteral("DataSheet"));
    setWindowTitle(QStringLiteral("プレビュー (データシート)"));
    // Deleting on close also clears openSheet(), so a closed preview is never brought forward.
    setAttribute(Qt::WA_DeleteOnClose);

    // The paper of the printer the sheet would go to; A4 when there is none.
    m_paper = m_sinks(m_settings)->paper();
    m_layout = LayoutSheet(m_record, m_settings.DataSheet);

    m_canvas = new PageCanvas(this, palette().color(QPalette::Window), px(330));
    struct Spec
    {
        Button index;
        const char16_t *caption;
        int left, width; // twips
    };
    // Each button starts where the previous one ends, e.g. 1020 + 1155 = 2175 for Next; the zoom
    // controls begin at 5835 + 1350 = 7185.
    const Spec specs[] = {
        {Close, u"閉じる(&C)", 0, 1020},
        {Previous, u"前ページ(&B)", 1020, 1155},
        {Next, u"次ページ(&N)", 2175, 1155},
        {PrintShown, u"表示頁印刷(&P)", 3330, 1350},
        {PrintAll, u"全頁印刷(&A)", 4680, 1155},
        {SavePdf, u"PDF保存(&S)", 5835, 1350},
    };
    for (const Spec &s : specs) {
        auto *b = new QPushButton(QString::fromUtf16(s.caption), this);
        b->setObjectName(QStringLiteral("Command1_%1").arg(int(s.index)));
        b->setGeometry(px(s.left), 0, px(s.width), px(330));
        b->setFocusPolicy(Qt::TabFocus);
        connect(b, &QPushButton::clicked, this, [this, i = int(s.index)] { onCommand(i); });
        // Command1 is indexed by the Button value, not by the order of specs.
        Command1[std::size_t(s.index)] = b;
    }
    AddZoomControls(this, m_canvas, px(7185), px(330));
    AddPreviewShortcuts(this, [this] { printAllPages(); });

    redraw();
    // Placed without a folder first; keepPlaceIn places the window again once a folder is known.
    PlacePreviewWindow(this, m_canvas, m_paper, {});
}

void DataSheet::keepPlaceIn(const QString &dataFolder)
{
    // Kept so hideEvent can store the place in the same folder.
    m_placeFolder = dataFolder;
    PlacePreviewWindow(this, m_canvas, m_paper, dataFolder);
}

void DataSheet::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    // Minimising is not closing.
    if (!event->spontaneous())
        KeepPreviewPlace(this, m_canvas, m_placeFolder, m_prompter);
}

DataSheet::~DataSheet() = default;

const QImage &DataSheet::pageImage() const
{
    return m_canvas->image();
}

void DataSheet::onCommand(int index)
{
    switch (index) {
    case Previous: previousPage(); break;
    case Next: nextPage(); break;
    case PrintShown: printShownPage(); break;
    case PrintAll: printAllPages(); break;
    case Close: close(); break;
    case SavePdf: savePdf(); break;
    default: break;
    }
}

void DataSheet::previousPage()
{
    // Pages count from 1, so on page 1 nothing happens.
    if (m_page < 2)
        return;
    --m_page;
    redraw();
}

void DataSheet::nextPage()
{
    // pageCount is the last page; nothing happens there.
    if (m_page >= m_layout.pageCount)
        return;
    ++m_page;
    redraw();
}

void DataSheet::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_canvas->fitWindow();
}

void DataSheet::redraw()
{
    // The callback draws only page m_page, on the paper read at construction.
    m_canvas->drawPage(m_paper, [this](DrawTarget &target) {
        return DrawSheetPage(target, m_record, m_settings, m_layout, PreviewPageState(m_layout, m_paper, m_page),
                             m_scale);
    });
}

void DataSheet::printPages(int first, int last)
{
    std::unique_ptr<PageJobSink> sink = m_sinks(m_settings);
    // The queue names the test each job prints.
    const QFileInfo source(m_record.SavePath.isEmpty() ? m_record.OpenPath : m_record.SavePath);
    sink->setJobTitle(QStringLiteral("データシート - %1")
                          .arg(source.fileName().isEmpty() ? QStringLiteral("新規データ") : source.fileName()));
    const PaperGeometry paper = sink->paper();
    // The callback index is 0-based, so page first + i is drawn; printing page 3 alone gives one
    // job drawing page 3. The sink's paper is used, not m_paper.
    PrintPageJobs(*sink, last - first + 1, [&](DrawTarget &target, int i) {
        return DrawSheetPage(target, m_record, m_settings, m_layout, PrintPageState(m_layout, m_settings, paper, first + i),
                             m_scale);
    }, m_prompter, this, kSheetPrintTitle, first);
}

void DataSheet::printShownPage()
{
    printPages(m_page, m_page);
}

void DataSheet::printAllPages()
{
    // Each page is a job of its own; the preview keeps the page it shows.
    printPages(1, m_layout.pageCount);
}

void DataSheet::savePdf()
{
    Prompter::FileRequest request;
    request.title = kSheetPdfTitle;
    const QFileInfo source(m_record.SavePath.isEmpty() ? m_record.OpenPath : m_record.SavePath);
    // With no file name the directory is left empty and the name is データシート.pdf; otherwise e.g.
    // run.a.dat gives run.a.pdf in the file's folder.
    request.directory = source.fileName().isEmpty() ? QString() : source.absolutePath();
    request.fileName = (source.fileName().isEmpty() ? QStringLiteral("データシート") : source.completeBaseName())
        + QStringLiteral(".pdf");
    request.filters = {QStringLiteral("PDFファイル (*.pdf)")};
    request.defaultSuffix = QStringLiteral("pdf");
    const QString path = m_prompter.saveFile(this, request);
    // An empty path means the dialog was cancelled.
    if (path.isEmpty())
        return;
    const SheetDrawResult written = WriteSheetPdf(path, m_record, m_settings, m_layout, m_scale,
                                                  SavingProgress(m_prompter, this, kSheetPdfTitle));
    // A save stopped from the progress is not reported.
    if (!written.ok && !written.cancelled)
        m_prompter.message(this, kSheetPdfTitle, written.reason + QLatin1Char('\n') + QDir::toNativeSeparators(path),
                           Prompter::Icon::Warning);
}

DataSheet *OpenDataSheet(TestRecord &record, const AppSettings &settings, Prompter &prompter, QWidget *parent,
                         PageJobSinkFactory sinks, const QString &dataFolder)
{
    // A fitted range needs readings to fit; a test marked as not
    // analysable prints as a form at any count. This holds for an open
    // preview too: it is not brought forward then.
    if (record.ReadingCount < 3 && record.CalcPoint[0] != 0)
        return nullptr;

    // Null when no preview is open.
    DataSheet *sheet = openSheet();
    if (sheet) {
        // Neither laid out nor drawn again.
        sheet->showNormal();
        sheet->raise();
        sheet->activateWindow();
    } else {
        sheet = new DataSheet(record, settings, prompter, std::move(sinks), parent);
        openSheet() = sheet;
        if (!dataFolder.isEmpty())
            sheet->keepPlaceIn(dataFolder);
        sheet->show();
    }
    // Runs for a new and a reused preview alike, each time the stored paper size or orientation
    // differs from the values checked here.
    if (settings.printer.paperSize != 9 || settings.printer.orientation != 1)
        prompter.message(sheet, kSheetPrintTitle, QStringLiteral("用紙設定をしてください(Ａ４縦)。"),
                         Prompter::Icon::Information);
    return sheet;
}

} // namespace aquivo

#include "moc_datasheet.cpp"
