#pragma once

#include "core/settings.h"

#include <QList>
#include <QPageSize>
#include <QPrinter>
#include <QString>

#include <optional>

namespace aquivo {

// The printer paper-size codes the settings file keeps, as Qt page sizes
// and back. A code without a page size gives Custom; a page size without a
// code gives 0, "その他(不明)".
QPageSize::PageSizeId PageSizeOfCode(int code);
int PaperSizeCode(const QPageSize &size);

// The paper-bin codes as Qt paper sources and back; 0 when there is none.
std::optional<QPrinter::PaperSource> PaperSourceOfCode(int code);
int PaperBinCode(QPrinter::PaperSource source);

// One installed printer and the paper it is set to.
struct InstalledPrinter
{
    QString device;   // the name printing goes to
    QString driver;   // make and model
    QString location; // where it stands, as its queue says
    std::int16_t paperSize = 0;
    std::int16_t paperBin = 0;
    std::int16_t orientation = 1;
    std::int16_t copies = 1;
};

// The printers of this machine.
class PrinterSystem
{
public:
    virtual ~PrinterSystem() = default;
    // In the system's order.
    virtual QList<InstalledPrinter> printers() const = 0;
    // Empty when there is no default printer.
    virtual QString defaultDevice() const = 0;

    std::optional<InstalledPrinter> find(const QString &device) const;
    // The printer a choice prints on: the named one when installed, else
    // the default, else the first installed; nullopt with none installed.
    std::optional<InstalledPrinter> resolve(const QString &device) const;
};

// Qt's printer information: the CUPS queues on Linux.
class QtPrinterSystem : public PrinterSystem
{
public:
    QList<InstalledPrinter> printers() const override;
    QString defaultDevice() const override;
};

// The choice taken from the system's current printer at start, copies 1;
// empty device when no printer is installed.
PrinterChoice SystemPrinterChoice(const PrinterSystem &system);

// Puts the choice's paper size, bin, copies and orientation on a printer
// made for its device. A property the printer cannot take is left as it
// was and the next one is still set.
void ApplyPrinterChoice(QPrinter &printer, const PrinterChoice &choice);

} // namespace aquivo
