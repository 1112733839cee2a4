#pragma once

#include "output/sheet/graphmerge.h"
#include "output/sheet/sheetgraphscale.h"
#include "output/sheet/sheetlayout.h"

#include <QString>

#include <cstdint>

namespace aquivo {

class DrawTarget;
struct AppSettings;
struct TestRecord;

// The paper the sheet goes on, in millimetres; the printable area is
// taken as centred on the paper.
struct PaperGeometry
{
    double paperWidth = 210;
    double paperHeight = 297;
    double printableWidth = 210;
    double printableHeight = 297;

    // The sheet's right edge lies 5 mm inside the printable area.
    double printXOrigin() const { return printableWidth - 180 - 5; }
    double marginX() const { return (paperWidth - printableWidth) / 2; }
    double marginY() const { return (paperHeight - printableHeight) / 2; }
};

// What changes between drawing a page on the preview and on paper.
struct SheetPageState
{
    float fontScale = 1;
    float originX = 0;
    float originY = 0;
    std::int16_t thinFrame = 1;
    std::int16_t thickFrame = 2;
    std::int16_t graphLineWidth = 1;
    std::int16_t fittedLineWidth = 1;
    std::int16_t currentPage = 1;
    QString pageLabel;
    // Graph marks and line vertices closer than this (mm) draw as one: the
    // smallest distance a printer resolves. 0 draws every reading.
    double resolution = PrintResolutionMm;
};

// A pen width setting as whole device pixels: nearest, halves to even,
// and at least 1 so a zero or negative setting still draws.
std::int16_t PenWidthFromSetting(double value);

// The preview draws the whole paper, so the sheet moves by the unprintable
// margins; the surface maps points to paper millimetres itself, so the
// font scale stays 1.
SheetPageState PreviewPageState(const SheetLayout &layout, const PaperGeometry &paper, int page);
// Paper: frame and line widths from the settings.
SheetPageState PrintPageState(const SheetLayout &layout, const AppSettings &settings,
                              const PaperGeometry &paper, int page);

struct SheetDrawResult
{
    bool ok = true;
    QString reason; // Japanese, for the user
    bool cancelled = false; // the user stopped the work; nothing to report
};

// Draws the page named in the page state with the drawer of the layout's
// style. The record and settings are read as they are now; the style, grid,
// page split and texts are those of the layout.
SheetDrawResult DrawSheetPage(DrawTarget &target, const TestRecord &record, const AppSettings &settings,
                              const SheetLayout &layout, const SheetPageState &page, SheetGraphScale &scale);

} // namespace aquivo
