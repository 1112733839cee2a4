// JFTITEM.TXT read in memory: ten slots a column at most, and the text
// reads back to the same bytes.

#include "parsecheck.h"

#include "core/itemlist.h"

using namespace aquivo;
using namespace aquivo::fuzz;

AQUIVO_FUZZ_TARGET(itemlist_parse)
{
    const TextReadResult input = inputText(data, size);
    if (!input.ok)
        return 0;
    const ItemList list = ReadItemListText(input.text);
    for (int column = 0; column < ItemList::Columns; ++column)
        FUZZ_CHECK(list.entries(column).size() <= ItemList::Slots);

    const QString first = ItemListText(list);
    FUZZ_CHECK(savedBytes(ItemListText(ReadItemListText(savedAndRead(first)))) == savedBytes(first));
    return 0;
}
