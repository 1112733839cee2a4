#pragma once

#include "recordingtarget.h"
#include "sheetfixtures.h"

#include <memory>

namespace aquivo::test {

// One page drawn on a recording surface with its corner at the origin.
struct DrawnPage
{
    RecordingTarget target;
    SheetLayout layout;
    SheetGraphScale scale;
    SheetDrawResult result;
};

inline std::unique_ptr<DrawnPage> DrawPage(const TestRecord &r, const SheetLayout &layout, int page = 1,
                                           const AppSettings &settings = {})
{
    auto d = std::make_unique<DrawnPage>();
    d->layout = layout;
    d->result = DrawSheetPage(d->target, r, settings, d->layout, AtOrigin(d->layout, page), d->scale);
    return d;
}

} // namespace aquivo::test
