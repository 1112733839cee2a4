/*
 * Maps numeric paper-size and paper-bin codes to Qt's page sizes and paper sources and back, and
 * reads the installed printers through Qt. PrinterSystem picks a printer by device name, falling
 * back to the default device and then to the first listed; QtPrinterSystem supplies both from
 * QPrinterInfo. SystemPrinterChoice takes the picked printer's settings, and ApplyPrinterChoice
 * sets a choice onto a QPrinter, leaving size and source alone when their codes have no Qt match.
 */
#include "printers.h"

#include <QPageLayout>
#include <QPrinterInfo>

#include <algorithm>

namespace aquivo {

namespace {

// One code's Qt paper; several codes may share one paper.
struct SizeCode
{
    int code;
    QPageSize::PageSizeId id;
};

// Codes 2 and 10 are the "small" forms of letter and A4: the same paper.
// Folio here is 8 1/2 x 13 inch, Qt's German legal fan-fold.
constexpr SizeCode kSizes[] = {
    {1, QPageSize::Letter},    {2, QPageSize::Letter},    {3, QPageSize::Tabloid},
    {4, QPageSize::Ledger},    {5, QPageSize::Legal},     {6, QPageSize::Statement},
    {7, QPageSize::Executive}, {8, QPageSize::A3},        {9, QPageSize::A4},
    {10, QPageSize::A4},       {11, QPageSize::A5},       {12, QPageSize::B4},
    {13, QPageSize::JisB5},    {14, QPageSize::FanFoldGermanLegal}, {15, QPageSize::Quarto},
};

} // namespace

// An unknown code, 0 included, gives Custom, which ApplyPrinterChoice takes as leaving the page
// size as it is.
QPageSize::PageSizeId PageSizeOfCode(int code)
{
    for (const SizeCode &s : kSizes) {
        if (s.code == code)
            return s.id;
    }
    return QPageSize::Custom;
}

int PaperSizeCode(const QPageSize &size)
{
    // An invalid size has no code and gives 0.
    if (!size.isValid())
        return 0;
    QPageSize::PageSizeId id = size.id();
    // A printer's own name for a standard paper still has its measures.
    if (id == QPageSize::Custom)
        id = QPageSize::id(size.size(QPageSize::Millimeter), QPageSize::Millimeter, QPageSize::FuzzyMatch);
    // Qt's Folio id is reported under the same code, 14, as the fan-fold size.
    if (id == QPageSize::Folio)
        id = QPageSize::FanFoldGermanLegal;
    // The first entry wins, so A4 gives 9 and Letter 1; codes 2 and 10 never come back from here.
    for (const SizeCode &s : kSizes) {
        if (s.id == id)
            return s.code;
    }
    return 0;
}

std::optional<QPrinter::PaperSource> PaperSourceOfCode(int code)
{
    // Qt's sources follow the codes from "upper tray" (1) to "large
    // capacity" (11); 14 and 15 are the cassette and the form source.
    if (code >= 1 && code <= 11)
        return QPrinter::PaperSource(code - 1);
    if (code == 14)
        return QPrinter::Cassette;
    if (code == 15)
        return QPrinter::FormSource;
    // Codes 0, 12, 13 and above 15 name no source, so the printer's own is kept.
    return std::nullopt;
}

// The inverse of PaperSourceOfCode: OnlyOne (0) gives 1, LargeCapacity 11; a source outside the
// table gives 0.
int PaperBinCode(QPrinter::PaperSource source)
{
    if (source >= QPrinter::OnlyOne && source <= QPrinter::LargeCapacity)
        return int(source) + 1;
    if (source == QPrinter::Cassette)
        return 14;
    if (source == QPrinter::FormSource)
        return 15;
    return 0;
}

// An empty name matches nothing; the printer list is read afresh on each call.
std::optional<InstalledPrinter> PrinterSystem::find(const QString &device) const
{
    if (device.isEmpty())
        return std::nullopt;
    const QList<InstalledPrinter> all = printers();
    const auto it = std::find_if(all.cbegin(), all.cend(), [&](const InstalledPrinter &p) { return p.device == device; });
    if (it == all.cend())
        return std::nullopt;
    return *it;
}

// Empty only when no printer is installed at all.
std::optional<InstalledPrinter> PrinterSystem::resolve(const QString &device) const
{
    if (auto chosen = find(device))
        return chosen;
    if (auto fallback = find(defaultDevice()))
        return fallback;
    const QList<InstalledPrinter> all = printers();
    if (all.isEmpty())
        return std::nullopt;
    return all.constFirst();
}

QList<InstalledPrinter> QtPrinterSystem::printers() const
{
    QList<InstalledPrinter> list;
    for (const QPrinterInfo &info : QPrinterInfo::availablePrinters()) {
        InstalledPrinter p;
        p.device = info.printerName();
        p.driver = info.makeAndModel();
        p.location = info.location();
        // 0 when the printer's default paper is not in the table.
        p.paperSize = std::int16_t(PaperSizeCode(info.defaultPageSize()));
        // What a new job on it gets: Qt's defaults for that printer.
        const QPrinter printer(info);
        p.paperBin = std::int16_t(PaperBinCode(printer.paperSource()));
        p.orientation = printer.pageLayout().orientation() == QPageLayout::Landscape ? 2 : 1;
        // Clamped so the count fits the 16-bit field.
        p.copies = std::int16_t(std::clamp(printer.copyCount(), 1, 999));
        list.append(p);
    }
    return list;
}

QString QtPrinterSystem::defaultDevice() const
{
    return QPrinterInfo::defaultPrinterName();
}

PrinterChoice SystemPrinterChoice(const PrinterSystem &system)
{
    PrinterChoice choice;
    // The empty name skips straight to the default printer; with no printer, the choice keeps its
    // initial fields.
    if (const auto current = system.resolve(QString())) {
        choice.device = current->device;
        choice.paperSize = current->paperSize;
        choice.paperBin = current->paperBin;
        choice.orientation = current->orientation;
    }
    // One copy whatever the printer's own count.
    choice.copies = 1;
    return choice;
}

void ApplyPrinterChoice(QPrinter &printer, const PrinterChoice &choice)
{
    const QPageSize::PageSizeId size = PageSizeOfCode(choice.paperSize);
    // Custom means the code had no Qt paper.
    if (size != QPageSize::Custom)
        printer.setPageSize(QPageSize(size));
    printer.setPageOrientation(choice.orientation == 2 ? QPageLayout::Landscape : QPageLayout::Portrait);
    if (const auto source = PaperSourceOfCode(choice.paperBin))
        printer.setPaperSource(*source);
    printer.setCopyCount(std::clamp<int>(choice.copies, 1, 999));
}

} // namespace aquivo
