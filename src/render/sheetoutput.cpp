/*
 * Sends data-sheet pages either to an installed printer, one job per page, or into a single A4
 * PDF. PrinterJobSink resolves and configures its printer once, at construction. Each printPage
 * then draws through drawJob, either straight onto Qt's printer or, in CUPS builds, into a
 * temporary PDF laid out like the printer's page and submitted to its queue. WritePdfPages draws
 * every page through a SaveFile that is committed after the last one, and the two sheet writers
 * build on it.
 */
#include "sheetoutput.h"

#include "painterdrawtarget.h"
#include "printers.h"

#include "core/analysis.h"
#include "core/settings.h"
#include "core/testrecord.h"
#include "core/textfile.h"

#include <QFileInfo>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTemporaryDir>

#ifdef AQUIVO_USE_CUPS
#include "cupsjob.h"
#endif

namespace aquivo {

namespace {

// Default job name set by apply() and the PDF title of WriteSheetPdf; printPage replaces it on the
// printer with jobTitle() before each job.
const QString kDocumentName = QStringLiteral("データシート");

} // namespace

PaperGeometry A4WholePage()
{
    // Paper and printable area are both 210 by 297 mm, matching the zero margins WritePdfPages
    // gives its writer.
    return PaperGeometry{210, 297, 210, 297};
}

PrinterJobSink::PrinterJobSink(const PrinterChoice &choice)
{
    // The choice is applied afresh to every job: its printer when installed,
    // else the system's default.
    const auto printer = QtPrinterSystem().resolve(choice.device);
    // Without a printer m_printer stays null, so ready() is false and printPage returns this
    // reason.
    if (!printer) {
        m_reason = QStringLiteral("プリンタがインストールされていません。");
        return;
    }
    m_printer = std::make_unique<QPrinter>(QPrinterInfo::printerInfo(printer->device), QPrinter::HighResolution);
#ifdef AQUIVO_USE_CUPS
    // Only CUPS builds set the queue; elsewhere it stays empty and printPage always draws through
    // Qt's engine.
    m_queue = printer->device;
#endif
    apply(choice);
}

PrinterJobSink::PrinterJobSink(const PrinterChoice &choice, const QString &outputFile)
    : m_printer(std::make_unique<QPrinter>(QPrinter::HighResolution))
{
    // No queue is set here, so printPage draws into this file through drawJob, and m_handedOver
    // stays false because the format is not native.
    m_printer->setOutputFormat(QPrinter::PdfFormat);
    m_printer->setOutputFileName(outputFile);
    apply(choice);
}

void PrinterJobSink::apply(const PrinterChoice &choice)
{
    m_printer->setDocName(kDocumentName);
    ApplyPrinterChoice(*m_printer, choice);
    // Read back after the choice is applied: when the printer does not take the chosen copy count
    // it keeps its own, and that count is what CUPS submissions ask for.
    m_copies = m_printer->copyCount();
}

PrinterJobSink::~PrinterJobSink() = default;

bool PrinterJobSink::ready() const
{
    return m_printer != nullptr;
}

QString PrinterJobSink::reason() const
{
    return m_reason;
}

PaperGeometry PrinterJobSink::paper() const
{
    if (!m_printer)
        return A4WholePage();
    const QPageLayout layout = m_printer->pageLayout();
    const QRectF full = layout.fullRect(QPageLayout::Millimeter);
    const QRectF paint = layout.paintRect(QPageLayout::Millimeter);
    return PaperGeometry{full.width(), full.height(), paint.width(), paint.height()};
}

SheetDrawResult PrinterJobSink::drawJob(QPrinter &printer, const std::function<SheetDrawResult(DrawTarget &)> &draw)
{
    QPainter painter;
    if (!painter.begin(&printer))
        return {false, QStringLiteral("印刷を開始できませんでした。プリンタの設定を確認してください。")};
    // Device pixels per millimetre come from the printer's dots per inch divided by 25.4.
    PainterDrawTarget target(painter, printer.resolution() / 25.4, PaperPenPixelMm);
    target.hold();
    const SheetDrawResult drawn = draw(target);
    if (!drawn.ok) {
        // A failed draw aborts the print run before the painter ends, and draw's own result goes
        // back to the caller.
        printer.abort();
        painter.end();
        return drawn;
    }
    target.flush();
    if (!painter.end() || printer.printerState() == QPrinter::Error)
        return {false, QStringLiteral("印刷に失敗しました。プリンタの状態を確認してください。")};
    return {};
}

QString PrinterJobSink::notice() const
{
    const QString name = m_printer ? m_printer->printerName() : QString();
    if (m_queuePaused)
        return QStringLiteral("プリンタ %1 は一時停止しています。印刷ジョブはプリンタの待ち行列で待っています。\n"
                              "プリンタを再開すると印刷されます。").arg(name);
    if (m_handedOver)
        return QStringLiteral("印刷ジョブをシステムに渡しました（プリンタ %1）。").arg(name);
    return QString();
}

SheetDrawResult PrinterJobSink::printPage(const std::function<SheetDrawResult(DrawTarget &)> &draw)
{
    if (!m_printer)
        return {false, m_reason};
    m_printer->setDocName(jobTitle());
    if (m_queue.isEmpty()) {
        // m_handedOver is reassigned after every such page, so notice() follows the last job; a
        // PDF-file sink is never counted as handed over.
        const SheetDrawResult drawn = drawJob(*m_printer, draw);
        // Qt's print engine cannot tell a job the system refused from one
        // it printed: the user is told only that the system took it.
        m_handedOver = drawn.ok && m_printer->outputFormat() == QPrinter::NativeFormat;
        return drawn;
    }
#ifdef AQUIVO_USE_CUPS

    // The page as the printer would lay it out, in a file of its own.
    QTemporaryDir folder;
    // The folder and the page.pdf inside it are removed when folder goes out of scope at return,
    // after SubmitPdfJob has run.
    if (!folder.isValid())
        return {false, QStringLiteral("印刷用の一時ファイルを作成できません。")};
    const QString file = folder.filePath(QStringLiteral("page.pdf"));
    QPrinter job(QPrinter::HighResolution);
    job.setOutputFormat(QPrinter::PdfFormat);
    job.setOutputFileName(file);
    job.setDocName(jobTitle());
    // The PDF takes the real printer's page layout, so its paper size and margins match what that
    // printer would lay out.
    job.setPageLayout(m_printer->pageLayout());
    const SheetDrawResult drawn = drawJob(job, draw);
    if (!drawn.ok)
        return drawn;
    // An empty or missing file means nothing usable was drawn, so no job is submitted.
    if (QFileInfo(file).size() <= 0)
        return {false, QStringLiteral("印刷データを作成できませんでした。")};

    const SubmittedJob submitted = SubmitPdfJob(m_queue, file, jobTitle(), m_copies,
                                                m_printer->pageLayout().pageSize().key());
    if (!submitted.accepted)
        return {false, QStringLiteral("プリンタ %1 が印刷ジョブを受け付けませんでした。\n%2").arg(m_queue, submitted.reason)};
    // Once any submission reports a paused queue, the notice keeps saying so for the rest of the
    // sink's life.
    m_queuePaused = m_queuePaused || submitted.queuePaused;
    return {};
#else
    return {false, m_reason};
#endif
}

SheetDrawResult WritePdfPages(const QString &path, const QString &title, int pageCount, const PageDrawer &draw,
                              const PageProgress &progress)
{
    // The reasons name no path: whoever reports them names it once.
    SaveFile file(path);
    QString error;
    if (!file.begin(&error)) {
        const QString cannot = QStringLiteral("ファイルを作成できません。");
        // Either way the reason begins with "PDFファイルを作成できません。"; the check keeps that sentence from
        // appearing twice.
        return {false, error.startsWith(cannot) ? QStringLiteral("PDF") + error : QStringLiteral("PDF") + cannot + error};
    }

    // At 1200 dpi the target gets 1200 / 25.4, about 47.24 device units per millimetre.
    constexpr int resolution = 1200;
    QPdfWriter writer(&file);
    writer.setResolution(resolution);
    // A4 portrait with zero margins, so the paintable area is the whole page, as A4WholePage()
    // describes.
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0),
                                     QPageLayout::Millimeter));
    writer.setTitle(title);
    writer.setCreator(QStringLiteral("Aquivo"));

    QPainter painter;
    if (!painter.begin(&writer)) {
        file.cancel();
        return {false, QStringLiteral("PDFファイルを作成できません。")};
    }
    // The pages' texts share their faces.
    PainterFontCache fonts;
    for (int p = 1; p <= pageCount; ++p) {
        // Progress hears p - 1 pages done before page p: for three pages it gets (0,3), (1,3) and
        // (2,3), then (3,3) after the loop.
        if (progress && !progress(p - 1, pageCount)) {
            painter.end();
            file.cancel();
            return {false, QStringLiteral("PDFファイルの保存を中止しました。"), true};
        }
        if (p > 1)
            writer.newPage();
        // The target goes, drawing what it holds, before the page turns.
        PainterDrawTarget target(painter, resolution / 25.4, PaperPenPixelMm, &fonts);
        target.hold();
        const SheetDrawResult drawn = draw(target, p);
        if (!drawn.ok) {
            painter.end();
            file.cancel();
            return drawn;
        }
    }
    painter.end();
    if (progress)
        progress(pageCount, pageCount);
    // Only this commit replaces the file at path; every earlier return cancels instead.
    if (!file.commit(&error))
        return {false, QStringLiteral("PDFファイルを書き込めません。") + error};
    return {};
}

SheetDrawResult WriteSheetPdf(const QString &path, const TestRecord &record, const AppSettings &settings,
                              const SheetLayout &layout, SheetGraphScale &scale, const PageProgress &progress)
{
    const PaperGeometry paper = A4WholePage();
    return WritePdfPages(path, kDocumentName, layout.pageCount, [&](DrawTarget &target, int p) {
        // Every page is drawn on whole-page A4 with its own print state, and all pages share the
        // one scale object.
        return DrawSheetPage(target, record, settings, layout, PrintPageState(layout, settings, paper, p), scale);
    }, progress);
}

SheetDrawResult WriteTestSheetPdf(const QString &path, const TestRecord &record, const AppSettings &settings,
                                  int style, int *pages, const PageProgress &progress)
{
    // The fit writes its results into the record; the caller's stays as given.
    TestRecord fitted = record;
    FitStraightLine(fitted);
    const SheetLayout layout = LayoutSheet(fitted, style);
    // The page count is set before writing, so the caller gets it even when the PDF fails.
    if (pages)
        *pages = layout.pageCount;
    SheetGraphScale scale;
    return WriteSheetPdf(path, fitted, settings, layout, scale, progress);
}

} // namespace aquivo
