#pragma once

#include "core/settings.h"
#include "core/testrecord.h"
#include "output/sheet/sheetgraphscale.h"
#include "output/sheet/sheetlayout.h"
#include "output/sheet/sheetpage.h"

#include <QString>

namespace aquivo::test {

// A test file of tests/data/sheet read and analysed as the main window would.
TestRecord LoadAnalysed(const QString &name);

// A record with readings (t, level) typed in and analysed, over the manual
// range from .. to when from is not 0.
TestRecord Typed(int method, const std::vector<std::pair<float, float>> &readings, std::int16_t from = 0,
                 std::int16_t to = 0);

// Page state that puts the sheet's corner at the surface's origin, so
// recorded positions are sheet millimetres.
SheetPageState AtOrigin(const SheetLayout &layout, int page, std::int16_t thin = 2, std::int16_t thick = 4);

// The pages of a PDF file; -1 when it cannot be read.
int PdfPageCount(const QString &path);

} // namespace aquivo::test
