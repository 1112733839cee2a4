// JFTITEM.TXT read in memory: ten slots a column at most, and the text
// reads back to the same bytes.

#include "parsecheck.h"

#include "core/itemlist.h"

using namespace aquivo;
using namespace aquivo::fuzz;

AQUIVO_PARSE_TARGET(itemlist_parse, text)
{
    const ItemList list = ReadItemListText(text);
    for (int column = 0; column < ItemList::Columns; ++column)
        FUZZ_CHECK(list.entries(column).size() <= ItemList::Slots);

    const QString first = ItemListText(list);
    FUZZ_CHECK(savedBytes(ItemListText(ReadItemListText(savedAndRead(first)))) == savedBytes(first));
}
