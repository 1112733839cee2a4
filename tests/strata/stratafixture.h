#pragma once

#include "strata/stratatable.h"

#include <QByteArray>
#include <QString>

#include <ostream>
#include <vector>

namespace aquivo {
// Readable failures: "12.35 砂質土" instead of bytes.
void PrintTo(const StrataEntry &entry, std::ostream *os);
}

namespace aquivo::test {

QString testData(const QString &relative);
QByteArray fileBytes(const QString &path);
void writeBytes(const QString &path, const QByteArray &bytes);

// The named entries a table holds, in order, up to the first cleared one;
// the rest of the table must be cleared as well.
std::vector<StrataEntry> filledEntries(const StrataTable &table);
bool restIsCleared(const StrataTable &table, std::size_t from);

// A table whose every entry holds something, to show what a reader clears.
StrataTable scribbledTable();

inline StrataEntry entry(float depth, const char *name)
{
    return {depth, QString::fromUtf8(name)};
}

} // namespace aquivo::test
