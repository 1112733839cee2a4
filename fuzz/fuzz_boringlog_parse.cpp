// *.BOR and *.GAN read in memory: a text of no known kind leaves the table
// alone; an import takes at most 20 strata, one-line names and finite
// depths, that read back from a strata file's text.

#include "parsecheck.h"

#include "strata/boringlog.h"
#include "strata/stratafile.h"

#include <cmath>

using namespace aquivo;
using namespace aquivo::fuzz;

AQUIVO_PARSE_TARGET(boringlog_parse, text)
{
    StrataTable table;
    for (StrataEntry &entry : table.entries)
        entry = {1.5f, QStringLiteral("before")};
    const StrataTable before = table;
    const StrataFileResult read = ImportBoringLog(text, table);
    FUZZ_CHECK(read.ok == read.error.isEmpty());
    if (BoringLogKindOf(text) == BoringLogKind::None) {
        FUZZ_CHECK(!read.ok && table.entries == before.entries);
        return;
    }
    FUZZ_CHECK(table.entries[StrataEntryCount] == StrataEntry{});
    for (const StrataEntry &entry : table.entries) {
        FUZZ_CHECK(std::isfinite(entry.depth));
        FUZZ_CHECK(!entry.name.contains(QLatin1Char(' ')) && !entry.name.contains(QLatin1Char('\n')));
    }

    StrataTable back;
    FUZZ_CHECK(ReadStrataText(savedAndRead(StrataFileText(table)), back).ok);
    // Quotes become full-width in the file; nothing else changes.
    for (int e = 0; e < StrataEntryCount; ++e) {
        FUZZ_CHECK(back.entries[std::size_t(e)].depth == table.entries[std::size_t(e)].depth);
        FUZZ_CHECK(back.entries[std::size_t(e)].name.size() == table.entries[std::size_t(e)].name.size());
    }
}
