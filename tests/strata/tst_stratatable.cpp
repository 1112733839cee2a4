/*
 * Checks how the fixed-size strata table shifts its entries when a row is inserted or deleted, and
 * what its two clear calls keep. numberedTable gives every entry a distinct name and depth.
 * namesOf flattens the table into one string of names, so each case compares the whole array,
 * spare entry included, in a single assertion.
 */
#include "stratafixture.h"

#include <gtest/gtest.h>

#include <QStringList>

using namespace aquivo;
using namespace aquivo::test;

namespace {

// Entry i holds depth i + 1 and name "Ri".
StrataTable numberedTable()
{
    StrataTable table;
    // Only the first StrataEntryCount entries are filled. The cases show one more entry, index 20,
    // left empty as a spare.
    for (int i = 0; i < StrataEntryCount; ++i)
        table.entries[std::size_t(i)] = {float(i + 1), QStringLiteral("R%1").arg(i)};
    return table;
}

QString namesOf(const StrataTable &table)
{
    QStringList names;
    for (const StrataEntry &e : table.entries)
        names << e.name;
    // Empty names still get a separator. So cleared entries show as trailing spaces: after
    // deleting row 0 the string ends "R19  " for entries 19 and 20.
    return names.join(QLatin1Char(' '));
}

} // namespace

TEST(StrataTable, InsertAndDeleteShiftRows)
{
    const struct
    {
        const char *name;
        bool insert;
        int row;
        // Names of all 21 entries, the spare last, joined as namesOf joins them.
        const char *names; // entries 0..20
    } cases[] = {
        {"insert at the top", true, 0,
         "R0 R0 R1 R2 R3 R4 R5 R6 R7 R8 R9 R10 R11 R12 R13 R14 R15 R16 R17 R18 R19"},
        {"insert in the second page", true, 12,
         "R0 R1 R2 R3 R4 R5 R6 R7 R8 R9 R10 R11 R12 R12 R13 R14 R15 R16 R17 R18 R19"},
        {"insert at row 20 only fills the spare", true, 19,
         "R0 R1 R2 R3 R4 R5 R6 R7 R8 R9 R10 R11 R12 R13 R14 R15 R16 R17 R18 R19 R19"},
        {"delete row 1 brings row 11 onto the first page", false, 0,
         "R1 R2 R3 R4 R5 R6 R7 R8 R9 R10 R11 R12 R13 R14 R15 R16 R17 R18 R19  "},
        {"delete the last row", false, 19,
         "R0 R1 R2 R3 R4 R5 R6 R7 R8 R9 R10 R11 R12 R13 R14 R15 R16 R17 R18  "},
        {"a row outside the table changes nothing", true, 20,
         "R0 R1 R2 R3 R4 R5 R6 R7 R8 R9 R10 R11 R12 R13 R14 R15 R16 R17 R18 R19 "},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        StrataTable table = numberedTable();
        // Insert copies the entry at row one place down and leaves row as it was, hence "R0 R0".
        // At row 19 only the spare changes. At row 20, outside the table, nothing changes.
        if (c.insert)
            InsertStrataEntry(table, c.row);
        else
            DeleteStrataEntry(table, c.row);
        EXPECT_EQ(namesOf(table), QString::fromUtf8(c.names));
    }
}

TEST(StrataTable, InsertThenDeleteGivesTheTableBack)
{
    // The spare carries entry 19 across the insert, so nothing is lost.
    StrataTable table = numberedTable();
    InsertStrataEntry(table, 4);
    // Entry 19 was numbered with depth 19 + 1 = 20, so its pair is moved whole into the spare.
    EXPECT_EQ(table.entries[20], (StrataEntry{20.0f, QStringLiteral("R19")}));
    DeleteStrataEntry(table, 4);
    // The delete shifts everything back up and clears the spare, so the array matches a fresh
    // numbered table.
    EXPECT_EQ(table.entries, numberedTable().entries);
}

TEST(StrataTable, ClearKeepsOrDropsTheFileName)
{
    StrataTable table = scribbledTable();
    table.currentFile = QStringLiteral("/site/BH1.CLM");
    table.clearEntries();
    EXPECT_TRUE(restIsCleared(table, 0));
    EXPECT_EQ(table.currentFile, QStringLiteral("/site/BH1.CLM"));
    table = scribbledTable();
    table.currentFile = QStringLiteral("/site/BH1.CLM");
    // Unlike clearEntries, clear also empties currentFile.
    table.clear();
    EXPECT_TRUE(restIsCleared(table, 0));
    EXPECT_TRUE(table.currentFile.isEmpty());
}
