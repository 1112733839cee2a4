/*
 * Turns the paper, the settings and a page number into the per-page drawing state, then sends the
 * page to the drawer of the layout's style. The preview and print states differ only in the origin
 * and the pen widths. DrawSheetPage builds the SheetContext that all drawers share from the
 * target, record, settings, layout, page state and graph scale.
 */
#include "sheetpage.h"

#include "jgs2003.h"
#include "olderstyles.h"
#include "sheetcontext.h"

#include <cmath>

namespace aquivo {

// Under the default rounding mode, 2.5 gives 2 and 3.5 gives 4. A value of 0.4, a negative value
// or a NaN gives 1, and 500 is capped at 100.
std::int16_t PenWidthFromSetting(double value)
{
    if (!std::isfinite(value) || value < 1)
        return 1;
    // Widths beyond this are a typing slip; they would blot out the sheet.
    const double rounded = std::nearbyint(std::min(value, 100.0));
    return std::int16_t(std::max(1.0, rounded));
}

SheetPageState PreviewPageState(const SheetLayout &layout, const PaperGeometry &paper, int page)
{
    SheetPageState s;
    s.fontScale = 1;
    s.originX = float(paper.printXOrigin() + paper.marginX());
    // The preview draws the whole paper, so both origins add the unprintable margins. The sheet's
    // top stays 13 mm below the printable area's top.
    s.originY = float(13 + paper.marginY());
    s.thinFrame = 1;
    s.thickFrame = 2;
    s.graphLineWidth = 1;
    s.fittedLineWidth = 1;
    s.currentPage = std::int16_t(page);
    s.pageLabel = PageLabel(page, layout.pageCount);
    return s;
}

SheetPageState PrintPageState(const SheetLayout &layout, const AppSettings &settings, const PaperGeometry &paper,
                              int page)
{
    SheetPageState s;
    s.fontScale = 1;
    s.originX = float(paper.printXOrigin());
    s.originY = 13;
    s.thinFrame = PenWidthFromSetting(settings.WakuWidth1);
    s.thickFrame = PenWidthFromSetting(settings.WakuWidth2);
    s.graphLineWidth = PenWidthFromSetting(settings.GraphLineWid);
    s.fittedLineWidth = PenWidthFromSetting(settings.KaikiLineWid);
    s.currentPage = std::int16_t(page);
    s.pageLabel = PageLabel(page, layout.pageCount);
    return s;
}

SheetDrawResult DrawSheetPage(DrawTarget &target, const TestRecord &record, const AppSettings &settings,
                              const SheetLayout &layout, const SheetPageState &page, SheetGraphScale &scale)
{
    // A page outside 1..pageCount is refused before any drawer runs.
    if (page.currentPage < 1 || page.currentPage > layout.pageCount)
        return {false, QStringLiteral("ページ番号が範囲外です。")};
    const SheetContext ctx{target, record, settings, layout, page, scale};
    switch (layout.drawStyle) {
    case StyleJgs2003: DrawSheetJgs2003(ctx); break;
    case StyleJgs1995: DrawSheetJgs1995(ctx); break;
    default: DrawSheetBasic(ctx); break;
    }
    return {};
}

} // namespace aquivo
