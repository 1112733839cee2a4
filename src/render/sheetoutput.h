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
    // What the user should know about jobs that were taken (a paused queue
    // holding them, or a job only handed to the system); empty when
    // nothing. Not a failure.
    virtual QString notice() const { return QString(); }

    // The title each job carries in the printer's queue.
    void setJobTitle(const QString &title) { m_jobTitle = title; }
    const QString &jobTitle() const { return m_jobTitle; }

private:
    QString m_jobTitle = QStringLiteral("Aquivo");
};

// The installed printer named in the choice (the system default when it is
// not installed), set to the choice's paper, orientation and copies. With
// CUPS each page is drawn into a PDF with that printer's paper and margins
// and handed to its queue as one job, so a queue that refuses a job is
// told. Without it (Windows, macOS) Qt's print engine draws the job and can
// only say that the system took it.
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
    QString notice() const override;

private:
    void apply(const PrinterChoice &choice);
    SheetDrawResult drawJob(QPrinter &printer, const std::function<SheetDrawResult(DrawTarget &)> &draw);

    std::unique_ptr<QPrinter> m_printer;
    QString m_queue; // empty when writing to a file
    int m_copies = 1;
    QString m_reason;
    bool m_queuePaused = false;
    bool m_handedOver = false;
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

// The data sheet of a test read for output: runs the straight-line fit on
// a copy of the record, lays the sheet out in the style and writes every
// page as WriteSheetPdf does. The page count goes to *pages.
SheetDrawResult WriteTestSheetPdf(const QString &path, const TestRecord &record, const AppSettings &settings,
                                  int style, int *pages = nullptr, const PageProgress &progress = {});

} // namespace aquivo
