#pragma once

#include "settings.h"

#include <QString>
#include <QStringList>

#include <array>

namespace aquivo {

// Recently used header texts: column 0 survey names, 1 site numbers,
// 2 testers; ten slots each, slot 0 the most recent, filled slots first.
struct ItemList
{
    static constexpr int Columns = 3;
    static constexpr int Slots = 10;
    std::array<std::array<QString, Slots>, Columns> slots;

    QStringList entries(int column) const; // the non-empty slots in order
    bool isEmpty() const;
};

// Moves text to slot 0 of its column. Returns false when nothing changed
// (empty text, or already first).
bool UpdateItemList(ItemList &list, int column, const QString &text);

ItemList LoadItemList(const QString &dataFolder);
SettingsResult SaveItemList(const ItemList &list, const QString &dataFolder);
// The same from and to the file's text.
ItemList ReadItemListText(const QString &text);
QString ItemListText(const ItemList &list);
QString ItemListFilePath(const QString &dataFolder);

} // namespace aquivo
