/*
 * Checks the per-column lists of recently used names. Updating a column moves a name to its top
 * and drops the oldest past ten, and leaves the list alone on empty text, on a name already first
 * or on a column past the third. Three columns of ten slots are saved to JFTITEM.TXT in a folder
 * as quoted CP932 lines and read back, including short and missing files.
 */
#include "core/cp932.h"
#include "core/itemlist.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

using namespace aquivo;

namespace {

// Distinct sample names, one per index, so the order of a column can be checked by index.
QString name(int i)
{
    return QStringLiteral("調査%1").arg(i);
}

// Column 0 filled with names 0..count-1, most recent first.
ItemList listOf(int count)
{
    ItemList list;
    // slots is indexed by column first, then by position; position 0 holds the most recent name.
    for (int i = 0; i < count; ++i)
        list.slots[0][i] = name(i);
    return list;
}

TEST(ItemList, EntryAlreadyListedMovesToTop)
{
    ItemList list = listOf(10);
    // A name found lower in the column is lifted to slot 0 and the names above it shift down one,
    // so the column still holds ten.
    ASSERT_TRUE(UpdateItemList(list, 0, name(3)));
    const QStringList expected = {name(3), name(0), name(1), name(2), name(4),
                                  name(5), name(6), name(7), name(8), name(9)};
    EXPECT_EQ(list.entries(0), expected);
}

TEST(ItemList, EleventhNameDropsTheOldest)
{
    ItemList list = listOf(10);
    // With all ten slots full, the new name takes slot 0 and name(9), the oldest, falls off the
    // end.
    ASSERT_TRUE(UpdateItemList(list, 0, QStringLiteral("新しい調査")));
    QStringList expected = {QStringLiteral("新しい調査")};
    for (int i = 0; i < 9; ++i)
        expected << name(i);
    EXPECT_EQ(list.entries(0), expected);
}

TEST(ItemList, PartlyFilledListGrows)
{
    ItemList list = listOf(3);
    ASSERT_TRUE(UpdateItemList(list, 0, QStringLiteral("x")));
    EXPECT_EQ(list.entries(0), (QStringList{QStringLiteral("x"), name(0), name(1), name(2)}));
    // Three names plus one give four entries; slot 4 stays empty rather than holding a copy.
    EXPECT_TRUE(list.slots[0][4].isEmpty());
}

TEST(ItemList, NoChangeForEmptyOrFirstText)
{
    const struct
    {
        const char *name;
        int column;
        QString text;
    } cases[] = {
        {"empty text", 0, QString()},
        {"already first", 0, name(0)},
        {"column out of range", 3, QStringLiteral("x")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ItemList list = listOf(5);
        EXPECT_FALSE(UpdateItemList(list, c.column, c.text));
        // The slots must equal those of an untouched five-name list, not just its listed entries.
        EXPECT_EQ(list.slots, listOf(5).slots);
    }
}

TEST(ItemList, ColumnsAreIndependent)
{
    ItemList list = listOf(2);
    ASSERT_TRUE(UpdateItemList(list, 2, name(1)));
    EXPECT_EQ(list.entries(0), (QStringList{name(0), name(1)}));
    EXPECT_TRUE(list.entries(1).isEmpty());
    EXPECT_EQ(list.entries(2), QStringList{name(1)});
    EXPECT_FALSE(list.isEmpty());
    EXPECT_TRUE(ItemList().isEmpty());
}

TEST(ItemList, FileRoundTrip)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ItemList list = listOf(10);
    list.slots[1][0] = QStringLiteral("B-1（GL+12.5）");
    list.slots[2][0] = QStringLiteral("山田\"太郎\"");
    list.slots[2][1] = QStringLiteral("佐藤");
    ASSERT_TRUE(SaveItemList(list, dir.path()).ok);

    QFile f(dir.filePath(QStringLiteral("JFTITEM.TXT")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    // Three columns of ten slots give thirty lines, each ending in CR LF, empty slots included.
    EXPECT_EQ(bytes.count("\r\n"), 30);
    EXPECT_TRUE(bytes.startsWith(EncodeCp932(QStringLiteral("\"調査0\"\r\n")).bytes));

    const ItemList back = LoadItemList(dir.path());
    EXPECT_EQ(back.entries(0), list.entries(0));
    EXPECT_EQ(back.entries(1), list.entries(1));
    // Straight double quotes in a name come back as full-width quotes, so this column does not
    // load as it was set.
    EXPECT_EQ(back.entries(2), (QStringList{QStringLiteral("山田＂太郎＂"), QStringLiteral("佐藤")}));
}

TEST(ItemList, ShortOrMissingFile)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    EXPECT_TRUE(LoadItemList(dir.path()).isEmpty());

    QFile f(dir.filePath(QStringLiteral("JFTITEM.TXT")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Eleven lines: the first ten fill column 0 ("a", "b", then eight empty slots) and the
    // eleventh starts column 1, so a file that stops early leaves the rest empty.
    f.write(EncodeCp932(QStringLiteral("\"a\"\r\n\"b\"\r\n\"\"\r\n\"\"\r\n\"\"\r\n\"\"\r\n\"\"\r\n\"\"\r\n\"\"\r\n\"\"\r\n\"c\"\r\n")).bytes);
    f.close();
    const ItemList list = LoadItemList(dir.path());
    EXPECT_EQ(list.entries(0), (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
    EXPECT_EQ(list.entries(1), QStringList{QStringLiteral("c")});
    EXPECT_TRUE(list.entries(2).isEmpty());
}

} // namespace
