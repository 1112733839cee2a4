#include "stratatable.h"

namespace aquivo {

void StrataTable::clear()
{
    clearEntries();
    currentFile.clear();
}

void StrataTable::clearEntries()
{
    entries.fill(StrataEntry{});
}

void InsertStrataEntry(StrataTable &table, int row)
{
    if (row < 0 || row >= StrataEntryCount)
        return;
    // The row keeps its values, so it stands twice until the user edits one.
    for (int e = StrataEntryCount; e > row; --e)
        table.entries[std::size_t(e)] = table.entries[std::size_t(e - 1)];
}

void DeleteStrataEntry(StrataTable &table, int row)
{
    if (row < 0 || row >= StrataEntryCount)
        return;
    for (int e = row; e < StrataEntryCount; ++e)
        table.entries[std::size_t(e)] = table.entries[std::size_t(e + 1)];
    table.entries[StrataEntryCount] = StrataEntry{};
}

} // namespace aquivo
