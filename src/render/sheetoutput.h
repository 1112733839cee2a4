#pragma once

#include "output/sheet/sheetpage.h"

#include <QString>

#include <functional>
#include <memory>

class QPrinter;

namespace aquivo {

class DrawTarget;
struct PrinterChoice;

// Where printed pages go: one print job per page.
class PageJobSink
{
public:
    virtual ~PageJobSink() = default;
    // False when there is nothing to print on; reason() says why.
    virtual bool ready() const = 0;
    virtual QString reason() const = 0;
    virtual PaperGeometry paper() const = 0;
    // Starts a job, lets draw put one page on it and ends the job.
    virtual SheetDrawResult printPage(const std::function<SheetDrawResult(DrawTarget &)> &draw) = 0;
};

// The installed printer named in the choice (the system default when it is
// not installed), set to the choice's paper, orientation and copies. Each
// page is drawn into a PDF with that printer's paper and margins and handed
// to its CUPS queue as one job, so a queue that refuses a job is told.
class PrinterJobSink : public PageJobSink
{
public:
    explicit PrinterJobSink(const PrinterChoice &choice);
    // Qt's own PDF printer writing each job to outputFile: the print path
    // with the printer's margins, where no printer is installed.
    PrinterJobSink(const PrinterChoice &choice, const QString &outputFile);
    ~PrinterJobSink() override;

    bool ready() const override;
    QString reason() const override;
    PaperGeometry paper() const override;
    SheetDrawResult printPage(const std::function<SheetDrawResult(DrawTarget &)> &draw) override;

private:
    void apply(const PrinterChoice &choice);
    SheetDrawResult drawJob(QPrinter &printer, const std::function<SheetDrawResult(DrawTarget &)> &draw);

    std::unique_ptr<QPrinter> m_printer;
    QString m_queue; // empty when writing to a file
    int m_copies = 1;
    QString m_reason;
};

// A4 portrait with the whole page printable: the paper of PDF output.
PaperGeometry A4WholePage();

// Draws page p (1-based) of a document on the target.
using PageDrawer = std::function<SheetDrawResult(DrawTarget &, int page)>;

// Told before each page how many of the total are done, and once more when
// all are; returns false to stop the work.
using PageProgress = std::function<bool(int done, int total)>;

// Writes pageCount pages into one A4 portrait PDF with the title given,
// each drawn as on a printer whose printable area is the whole page,
// through QSaveFile so a failed or cancelled write leaves an earlier file
// whole.
SheetDrawResult WritePdfPages(const QString &path, const QString &title, int pageCount, const PageDrawer &draw,
                              const PageProgress &progress = {});

// Writes every page of the sheet into one A4 portrait PDF, each placed as
// on a printer whose printable area is the whole page, through QSaveFile
// so a failed write leaves an earlier file whole.
SheetDrawResult WriteSheetPdf(const QString &path, const TestRecord &record, const AppSettings &settings,
                              const SheetLayout &layout, SheetGraphScale &scale, const PageProgress &progress = {});

} // namespace aquivo
