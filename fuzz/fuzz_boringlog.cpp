// *.BOR and *.GAN: a text of no known kind leaves the table alone; an import
// takes at most 20 strata, and the table it gives is saved and read back.

#include "fuzzcheck.h"

#include "strata/boringlog.h"
#include "strata/stratafile.h"

#include <cmath>

using namespace aquivo;
using namespace aquivo::fuzz;

AQUIVO_FUZZ_TARGET(boringlog)
{
    StrataTable table;
    for (StrataEntry &entry : table.entries)
        entry = {1.5f, QStringLiteral("before")};
    const StrataTable before = table;
    table.currentFile = writeScratch(QStringLiteral("F.BOR"), data, size);
    const StrataFileResult read = ReadStrataFile(table);
    FUZZ_CHECK(read.ok == read.error.isEmpty());
    FUZZ_CHECK(table.currentFile == scratch().filePath(QStringLiteral("F.BOR")));
    if (table.entries == before.entries) {
        FUZZ_CHECK(!read.ok);
        return 0;
    }
    FUZZ_CHECK(table.entries[StrataEntryCount] == StrataEntry{});
    for (const StrataEntry &entry : table.entries) {
        FUZZ_CHECK(std::isfinite(entry.depth));
        FUZZ_CHECK(!entry.name.contains(QLatin1Char(' ')) && !entry.name.contains(QLatin1Char('\n')));
    }

    table.currentFile = scratch().filePath(QStringLiteral("F.CLM"));
    FUZZ_CHECK(WriteStrataFile(table).ok);
    StrataTable back;
    back.currentFile = table.currentFile;
    FUZZ_CHECK(ReadStrataFile(back).ok);
    // Quotes become full-width in the file; nothing else changes.
    for (int e = 0; e < StrataEntryCount; ++e) {
        FUZZ_CHECK(back.entries[std::size_t(e)].depth == table.entries[std::size_t(e)].depth);
        FUZZ_CHECK(back.entries[std::size_t(e)].name.size() == table.entries[std::size_t(e)].name.size());
    }
    return 0;
}
