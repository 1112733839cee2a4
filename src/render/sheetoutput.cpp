#include "sheetoutput.h"

#include "painterdrawtarget.h"

#include "core/settings.h"
#include "core/textfile.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QSaveFile>

#include <optional>

namespace aquivo {

namespace {

// The printer's paper-size codes as page sizes; 0 when unknown.
QPageSize::PageSizeId pageSizeOf(int code)
{
    switch (code) {
    case 1: case 2: return QPageSize::Letter;
    case 3: return QPageSize::Tabloid;
    case 4: return QPageSize::Ledger;
    case 5: return QPageSize::Legal;
    case 6: return QPageSize::Statement;
    case 7: return QPageSize::Executive;
    case 8: return QPageSize::A3;
    case 9: case 10: return QPageSize::A4;
    case 11: return QPageSize::A5;
    case 12: return QPageSize::B4;
    case 13: return QPageSize::JisB5;
    case 14: return QPageSize::Folio;
    case 15: return QPageSize::Quarto;
    default: return QPageSize::Custom;
    }
}

// The printer's paper-bin codes; nullopt leaves the printer's own choice.
std::optional<QPrinter::PaperSource> paperSourceOf(int code)
{
    if (code >= 1 && code <= 11)
        return QPrinter::PaperSource(code - 1); // Qt's sources follow the codes from "upper tray" on
    if (code == 14)
        return QPrinter::Cassette;
    if (code == 15)
        return QPrinter::FormSource;
    return std::nullopt;
}

const QString kDocumentName = QStringLiteral("データシート");

} // namespace

PaperGeometry A4WholePage()
{
    return PaperGeometry{210, 297, 210, 297};
}

PrinterJobSink::PrinterJobSink(const PrinterChoice &choice)
{
    const QList<QPrinterInfo> printers = QPrinterInfo::availablePrinters();
    if (printers.isEmpty()) {
        m_reason = QStringLiteral("プリンタがインストールされていません。");
        return;
    }
    QPrinterInfo info = QPrinterInfo::printerInfo(choice.device);
    if (info.isNull())
        info = QPrinterInfo::defaultPrinter();
    if (info.isNull())
        info = printers.first();
    m_printer = std::make_unique<QPrinter>(info, QPrinter::HighResolution);
    apply(choice);
}

PrinterJobSink::PrinterJobSink(const PrinterChoice &choice, const QString &outputFile)
    : m_printer(std::make_unique<QPrinter>(QPrinter::HighResolution))
{
    m_printer->setOutputFormat(QPrinter::PdfFormat);
    m_printer->setOutputFileName(outputFile);
    apply(choice);
}

void PrinterJobSink::apply(const PrinterChoice &choice)
{
    m_printer->setDocName(kDocumentName);
    const QPageSize::PageSizeId size = pageSizeOf(choice.paperSize);
    if (size != QPageSize::Custom)
        m_printer->setPageSize(QPageSize(size));
    m_printer->setPageOrientation(choice.orientation == 2 ? QPageLayout::Landscape : QPageLayout::Portrait);
    if (const auto source = paperSourceOf(choice.paperBin))
        m_printer->setPaperSource(*source);
    m_printer->setCopyCount(std::clamp<int>(choice.copies, 1, 999));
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

SheetDrawResult PrinterJobSink::printPage(const std::function<SheetDrawResult(DrawTarget &)> &draw)
{
    if (!m_printer)
        return {false, m_reason};
    QPainter painter;
    if (!painter.begin(m_printer.get()))
        return {false, QStringLiteral("印刷を開始できませんでした。プリンタの設定を確認してください。")};
    PainterDrawTarget target(painter, m_printer->resolution() / 25.4, PaperPenPixelMm);
    const SheetDrawResult drawn = draw(target);
    if (!drawn.ok) {
        m_printer->abort();
        painter.end();
        return drawn;
    }
    painter.end();
    if (m_printer->printerState() == QPrinter::Error)
        return {false, QStringLiteral("印刷に失敗しました。プリンタの状態を確認してください。")};
    return {};
}

SheetDrawResult WritePdfPages(const QString &path, const QString &title, int pageCount, const PageDrawer &draw)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return {false, QStringLiteral("PDFファイルを作成できません: %1 (%2)").arg(path, file.errorString())};

    constexpr int resolution = 1200;
    QPdfWriter writer(&file);
    writer.setResolution(resolution);
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0),
                                     QPageLayout::Millimeter));
    writer.setTitle(title);
    writer.setCreator(QStringLiteral("Aquivo"));

    QPainter painter;
    if (!painter.begin(&writer)) {
        file.cancelWriting();
        return {false, QStringLiteral("PDFファイルを作成できません: %1").arg(path)};
    }
    for (int p = 1; p <= pageCount; ++p) {
        if (p > 1)
            writer.newPage();
        PainterDrawTarget target(painter, resolution / 25.4, PaperPenPixelMm);
        const SheetDrawResult drawn = draw(target, p);
        if (!drawn.ok) {
            painter.end();
            file.cancelWriting();
            return drawn;
        }
    }
    painter.end();
    QString error;
    if (!CommitSaveFile(file, &error))
        return {false, QStringLiteral("PDFファイルを書き込めません: %1 (%2)").arg(path, error)};
    return {};
}

SheetDrawResult WriteSheetPdf(const QString &path, const TestRecord &record, const AppSettings &settings,
                              const SheetLayout &layout, SheetGraphScale &scale)
{
    const PaperGeometry paper = A4WholePage();
    return WritePdfPages(path, kDocumentName, layout.pageCount, [&](DrawTarget &target, int p) {
        return DrawSheetPage(target, record, settings, layout, PrintPageState(layout, settings, paper, p), scale);
    });
}

} // namespace aquivo
