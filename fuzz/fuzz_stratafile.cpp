// *.CLM: read, written, read and written again to the same text.

#include "fuzzcheck.h"

#include "strata/stratafile.h"

using namespace aquivo;
using namespace aquivo::fuzz;

AQUIVO_FUZZ_TARGET(stratafile)
{
    StrataTable table;
    table.entries[StrataEntryCount].name = QStringLiteral("spare");
    table.currentFile = writeScratch(QStringLiteral("F.CLM"), data, size);
    const StrataFileResult read = ReadStrataFile(table);
    FUZZ_CHECK(read.ok == read.error.isEmpty());
    if (!read.ok && table.entries[StrataEntryCount].name == QLatin1String("spare"))
        return 0; // refused before reading: binary or unreadable
    FUZZ_CHECK(table.entries[StrataEntryCount] == StrataEntry{});

    const QString first = StrataFileText(table);
    FUZZ_CHECK(first.count(QLatin1String("\r\n")) >= StrataEntryCount);
    StrataTable again;
    FUZZ_CHECK(ReadStrataText(first, again).ok);
    FUZZ_CHECK(StrataFileText(again) == first);
    return 0;
}
