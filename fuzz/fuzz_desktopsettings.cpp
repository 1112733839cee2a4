// The desktop settings file: whatever it holds reads as settings within
// their bounds that write and read back to the same text.

#include "fuzzcheck.h"

#include "core/cp932.h"
#include "core/desktopsettings.h"

using namespace aquivo;

AQUIVO_FUZZ_TARGET(desktopsettings)
{
    const QString text = DecodeCp932(QByteArrayView(reinterpret_cast<const char *>(data), qsizetype(size)));
    const DesktopSettings read = ReadDesktopSettingsText(text);
    FUZZ_CHECK(read.recentFiles.size() <= DesktopSettings::MaxRecent);
    for (const QRect &r : read.places)
        FUZZ_CHECK(r.width() > 0 && r.height() > 0);
    for (double z : read.zooms)
        FUZZ_CHECK(z >= DesktopSettings::MinZoom && z <= DesktopSettings::MaxZoom);
    const QString written = DesktopSettingsText(read);
    FUZZ_CHECK(DesktopSettingsText(ReadDesktopSettingsText(written)) == written);
    return 0;
}
