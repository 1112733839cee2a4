// JFTSET.INI: read, drawn with on a sheet, saved, read and saved again to
// the same bytes.

#include "finitetarget.h"
#include "fuzzcheck.h"

#include "core/analysis.h"
#include "core/settings.h"
#include "core/testrecord.h"
#include "output/sheet/sheetgraphscale.h"
#include "output/sheet/sheetlayout.h"
#include "output/sheet/sheetpage.h"

#include <cmath>

using namespace aquivo;
using namespace aquivo::fuzz;

namespace {

// A small recovery test with a usable fit, so marks, lines and every text
// block of the sheet are drawn with the settings read.
const TestRecord &sampleTest()
{
    // Built once, on the first call, and reused for every input. The readings fill indices 1 to 6;
    // index 0 keeps what the reset left there.
    static const TestRecord record = [] {
        TestRecord r;
        ResetToNewTest(r, DefaultMaxData, QDate(2024, 4, 1));
        r.TestMethod = 0;
        r.SectionDepth = {10.0f, 12.0f};
        r.RefPointDepth = 0.5f;
        r.HoleDiameter = 0.066f;
        r.PipeDiameter = 0.04f;
        r.EquivDiameter = 0.04f;
        r.EquilibriumLevel = 2.5f;
        const float times[] = {0, 30, 60, 120, 240, 480};
        const float levels[] = {8.0f, 6.9f, 6.0f, 4.8f, 3.6f, 2.9f};
        for (int i = 0; i < 6; ++i) {
            r.ElapsedTime[i + 1] = times[i];
            r.Level[i + 1][0] = levels[i];
        }
        r.ReadingCount = 6;
        // The differences are computed before the fit, the same order the test-file target uses.
        ComputeDifferences(r);
        FitStraightLine(r);
        return r;
    }();
    return record;
}

void drawWith(const AppSettings &settings)
{
    const PaperGeometry paper;
    // Each of the styles 0 to 2 is laid out and its page 1 printed with the settings read. Any
    // width or mark size read from the input therefore reaches a drawing.
    for (int style = 0; style <= 2; ++style) {
        const SheetLayout layout = LayoutSheet(sampleTest(), style);
        SheetGraphScale scale;
        FiniteTarget target;
        FUZZ_CHECK(DrawSheetPage(target, sampleTest(), settings, layout,
                                 PrintPageState(layout, settings, paper, 1), scale).ok);
    }
}

} // namespace

AQUIVO_FUZZ_TARGET(settings)
{
    const QString folder = scratch().path();
    // The input becomes the folder's settings file, which LoadSettings finds by folder rather than
    // by path.
    writeScratch(QStringLiteral("JFTSET.INI"), data, size);
    const AppSettings settings = LoadSettings(folder);
    FUZZ_CHECK(std::isfinite(settings.WakuWidth1) && std::isfinite(settings.WakuWidth2)
               && std::isfinite(settings.GraphMarkSize));
    drawWith(settings);

    // An input containing a zero byte must have its save refused and the file left as it was. Only
    // inputs without a zero byte go through the round trip below.
    if (keptUnreadable(QStringLiteral("JFTSET.INI"), data, size, [&] { return SaveSettings(settings, folder).ok; }))
        return 0;
    // Every save overwrites the same file. Reading the first save's output and saving it again
    // must give the same bytes.
    FUZZ_CHECK(SaveSettings(settings, folder).ok);
    const QByteArray first = readScratch(QStringLiteral("JFTSET.INI"));
    FUZZ_CHECK(SaveSettings(LoadSettings(folder), folder).ok);
    FUZZ_CHECK(readScratch(QStringLiteral("JFTSET.INI")) == first);
    return 0;
}
