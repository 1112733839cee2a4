// JFTSET.INI read in memory: widths and mark size usable on a page, and the
// text reads back to the same bytes.

#include "parsecheck.h"

#include "core/optionvalues.h"
#include "core/settings.h"

#include <cmath>

using namespace aquivo;
using namespace aquivo::fuzz;

AQUIVO_PARSE_TARGET(settings_parse, text)
{
    const AppSettings settings = ReadSettingsText(text);
    FUZZ_CHECK(std::isfinite(settings.WakuWidth1) && std::isfinite(settings.WakuWidth2)
               && std::isfinite(settings.GraphMarkSize));
    FUZZ_CHECK(PenWidthUsable(std::nearbyint(settings.WakuWidth1))
               && PenWidthUsable(std::nearbyint(settings.WakuWidth2)));
    FUZZ_CHECK(PenWidthUsable(settings.GraphLineWid) && PenWidthUsable(settings.KaikiLineWid));
    FUZZ_CHECK(MarkSizeUsable(settings.GraphMarkSize));
    FUZZ_CHECK(settings.printer.copies == 1);

    const QString first = SettingsText(settings);
    FUZZ_CHECK(savedBytes(SettingsText(ReadSettingsText(savedAndRead(first)))) == savedBytes(first));
}
