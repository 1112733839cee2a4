/*
 * Helpers shared by the strata tests: find files under the build-defined test data folder, read
 * and write whole files, and split a table into its leading entries and a tail that must equal
 * StrataEntry{}.
 */
#include "stratafixture.h"

#include <QFile>

namespace aquivo {

void PrintTo(const StrataEntry &entry, std::ostream *os)
{
    *os << entry.depth << " \"" << entry.name.toStdString() << '"';
}

} // namespace aquivo

namespace aquivo::test {

QString testData(const QString &relative)
{
    return QStringLiteral(AQUIVO_TEST_DATA "/") + relative;
}

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
}

std::vector<StrataEntry> filledEntries(const StrataTable &table)
{
    std::vector<StrataEntry> out;
    for (const StrataEntry &e : table.entries) {
        // Stops at the first cleared slot, so a named entry after a gap is not returned;
        // restIsCleared covers that tail.
        if (e == StrataEntry{})
            break;
        out.push_back(e);
    }
    return out;
}

bool restIsCleared(const StrataTable &table, std::size_t from)
{
    for (std::size_t i = from; i < table.entries.size(); ++i) {
        if (!(table.entries[i] == StrataEntry{}))
            return false;
    }
    return true;
}

StrataTable scribbledTable()
{
    StrataTable table;
    for (std::size_t i = 0; i < table.entries.size(); ++i)
        table.entries[i] = {float(i) + 0.5f, QStringLiteral("old%1").arg(i)};
    return table;
}

} // namespace aquivo::test
