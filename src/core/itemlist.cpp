/*
 * Keeps three columns of recently used texts, ten slots each, and stores them as thirty quoted
 * items in a file in the data folder, column 0's ten slots first. UpdateItemList is the one place
 * that reorders a column; the load and save pairs only copy slots to and from text, so what is
 * saved is exactly the slot order at that moment.
 */
#include "itemlist.h"

#include "items.h"
#include "textfile.h"

#include <QDir>
#include <QFileInfo>

namespace aquivo {

QString ItemListFilePath(const QString &dataFolder)
{
    return QDir(dataFolder).filePath(QStringLiteral("JFTITEM.TXT"));
}

QStringList ItemList::entries(int column) const
{
    QStringList out;
    if (column < 0 || column >= Columns)
        return out;
    for (const QString &text : slots[column]) {
        if (!text.isEmpty())
            out.append(text);
    }
    return out;
}

bool ItemList::isEmpty() const
{
    for (const auto &column : slots) {
        for (const QString &text : column) {
            if (!text.isEmpty())
                return false;
        }
    }
    return true;
}

bool UpdateItemList(ItemList &list, int column, const QString &text)
{
    if (column < 0 || column >= ItemList::Columns)
        return false;
    auto &slots = list.slots[column];
    if (text.isEmpty() || text == slots[0])
        return false;
    const auto former = slots;
    slots.fill(QString());
    slots[0] = text;
    int next = 1;
    // Rebuilds the rest from the old order: with A, B, C listed and C entered, the column becomes
    // C, A, B; with all ten filled and a new text, the old tenth is dropped. Copying stops at the
    // first empty slot, so filled slots stay ahead of empty ones.
    for (const QString &entry : former) {
        if (entry.isEmpty() || next >= ItemList::Slots)
            break;
        if (entry == text)
            continue; // listed once, now at the top
        slots[next++] = entry;
    }
    return true;
}

ItemList LoadItemList(const QString &dataFolder)
{
    ItemList list;
    const QString path = ItemListFilePath(dataFolder);
    // A missing or unreadable file gives an empty list, with no error reported.
    if (!QFileInfo::exists(path))
        return list;
    const TextReadResult file = ReadSettingsFile(path);
    if (!file.ok)
        return list;
    return ReadItemListText(file.text);
}

ItemList ReadItemListText(const QString &text)
{
    ItemList list;
    // A shorter file fills the slots it has; the others stay empty.
    ItemReader items(text);
    // Items go column by column: item 13 lands in column 1, slot 3.
    for (int i = 0; i < ItemList::Columns * ItemList::Slots; ++i) {
        QString text;
        if (!items.readText(&text))
            break;
        list.slots[i / ItemList::Slots][i % ItemList::Slots] = text;
    }
    return list;
}

SettingsResult SaveItemList(const ItemList &list, const QString &dataFolder)
{
    return WriteSettingsFile(ItemListFilePath(dataFolder), ItemListText(list));
}

QString ItemListText(const ItemList &list)
{
    LineWriter out;
    for (const auto &column : list.slots) {
        for (const QString &text : column)
            out.add(TextItem(text));
    }
    return out.text();
}

} // namespace aquivo
