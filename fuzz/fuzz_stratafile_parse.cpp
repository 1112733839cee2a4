// *.CLM read in memory: the spare entry stays empty, depths are finite, and
// the text (a line an entry, more where a quoted name holds a line break)
// reads back to the same bytes.

#include "parsecheck.h"

#include "strata/stratafile.h"

#include <cmath>

using namespace aquivo;
using namespace aquivo::fuzz;

AQUIVO_PARSE_TARGET(stratafile_parse, text)
{
    StrataTable table;
    table.entries[StrataEntryCount].name = QStringLiteral("spare");
    const StrataFileResult read = ReadStrataText(text, table);
    FUZZ_CHECK(read.ok == read.error.isEmpty());
    FUZZ_CHECK(table.entries[StrataEntryCount] == StrataEntry{});
    for (const StrataEntry &entry : table.entries)
        FUZZ_CHECK(std::isfinite(entry.depth));

    const QString first = StrataFileText(table);
    FUZZ_CHECK(first.count(QLatin1String("\r\n")) >= StrataEntryCount);
    StrataTable again;
    FUZZ_CHECK(ReadStrataText(savedAndRead(first), again).ok);
    FUZZ_CHECK(savedBytes(StrataFileText(again)) == savedBytes(first));
}
