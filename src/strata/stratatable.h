#pragma once

#include <QString>

#include <array>

namespace aquivo {

constexpr int StrataEntryCount = 20;

// One stratum: the depth of its lower boundary (GL m) and its name. An entry
// without a name takes no part in looking up a depth.
struct StrataEntry
{
    float depth = 0.0f;
    QString name;

    bool operator==(const StrataEntry &) const = default;
};

struct StrataTable
{
    std::array<StrataEntry, StrataEntryCount + 1> entries; // the last is the spare used while rows shift
    QString currentFile;   // path last opened, saved, loaded or typed

    void clear();          // every entry depth 0, empty name; currentFile emptied
    void clearEntries();   // as clear(), but currentFile stays
};

// Inserts a copy of entry row before it: rows row.. move down one, the last
// real entry into the spare. row is 0..StrataEntryCount-1.
void InsertStrataEntry(StrataTable &table, int row);
// Removes entry row: the rows below move up one and the spare is cleared.
void DeleteStrataEntry(StrataTable &table, int row);

} // namespace aquivo
