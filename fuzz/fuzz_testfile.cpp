// A test file through everything that reads it: the reader, both analysis
// steps, every page of every sheet style, the exchange document, and a save
// that must read back to the same bytes.

#include "finitetarget.h"
#include "fuzzcheck.h"

#include "core/analysis.h"
#include "core/settings.h"
#include "core/testfile.h"
#include "core/testrecord.h"
#include "exchange/exchangesettings.h"
#include "exchange/exchangexml.h"
#include "output/sheet/sheetgraphscale.h"
#include "output/sheet/sheetlayout.h"
#include "output/sheet/sheetpage.h"

#include <QXmlStreamReader>

using namespace aquivo;
using namespace aquivo::fuzz;

namespace {

// Every page of styles 0 to 2 is drawn twice, as a preview and as a print. One SheetGraphScale is
// shared by all pages of a style.
void drawEverySheet(const TestRecord &record, const AppSettings &settings)
{
    const PaperGeometry paper;
    for (int style = 0; style <= 2; ++style) {
        const SheetLayout layout = LayoutSheet(record, style);
        FUZZ_CHECK(layout.pageCount >= 1);
        SheetGraphScale scale;
        for (int page = 1; page <= layout.pageCount; ++page) {
            FiniteTarget preview;
            FUZZ_CHECK(DrawSheetPage(preview, record, settings, layout, PreviewPageState(layout, paper, page), scale).ok);
            // A preview page must draw at least one segment and one text; the printed page only
            // has to succeed.
            FUZZ_CHECK(preview.segments > 0 && preview.textsDrawn > 0);
            FiniteTarget printed;
            FUZZ_CHECK(DrawSheetPage(printed, record, settings, layout,
                                     PrintPageState(layout, settings, paper, page), scale).ok);
        }
    }
}

// The exchange document is built with the default exchange settings for the record's site number
// and parsed to the end. Any parse error is printed with its line before the check stops the run.
void checkXml(const TestRecord &record)
{
    QXmlStreamReader xml(ExchangeXmlText(record, DefaultExchangeSettings(record.SiteNo)));
    while (!xml.atEnd())
        xml.readNext();
    if (xml.hasError())
        std::fprintf(stderr, "XML: %s at line %lld\n", qPrintable(xml.errorString()), xml.lineNumber());
    FUZZ_CHECK(!xml.hasError());
}

TestRecord freshRecord(const AppSettings &settings)
{
    TestRecord record;
    record.TestMethod = settings.TestMethod;
    // The fixed date makes the fresh record the same on every run.
    ResetToNewTest(record, settings.MaxData, QDate(2024, 4, 1));
    return record;
}

} // namespace

AQUIVO_FUZZ_TARGET(testfile)
{
    const AppSettings settings;
    const QString input = writeScratch(QStringLiteral("input.JFE"), data, size);

    TestRecord record = freshRecord(settings);
    const TestFileResult read = ReadTestFile(record, input);
    // An input the reader refuses, or one read without a version, ends here. Only a versioned read
    // goes on to analysis, drawing and the round trip.
    if (!read.ok || read.version.isEmpty())
        return 0;
    ComputeDifferences(record);
    FitStraightLine(record);
    drawEverySheet(record, settings);
    checkXml(record);

    // What was read is written, read back and written again: the same bytes.
    const QString first = scratch().filePath(QStringLiteral("first.JFE"));
    // ComputeDifferences runs before each write, on this record and on the re-read one, so both
    // writes start from the same step.
    ComputeDifferences(record);
    FUZZ_CHECK(WriteTestFile(record, first).ok);
    TestRecord again = freshRecord(settings);
    const TestFileResult reread = ReadTestFile(again, first);
    if (!reread.ok)
        std::fprintf(stderr, "written file not read back: %s\n", qPrintable(reread.error));
    // The re-read must succeed and report JFT003, whatever version the input carried.
    FUZZ_CHECK(reread.ok && reread.version == QLatin1String("JFT003"));
    ComputeDifferences(again);
    const QString second = scratch().filePath(QStringLiteral("second.JFE"));
    FUZZ_CHECK(WriteTestFile(again, second).ok);
    // The first and second writes must hold identical bytes.
    FUZZ_CHECK(readScratch(QStringLiteral("first.JFE")) == readScratch(QStringLiteral("second.JFE")));
    return 0;
}
