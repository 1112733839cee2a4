// JFTITEM.TXT: read, saved, read and saved again to the same bytes.

#include "fuzzcheck.h"

#include "core/itemlist.h"

using namespace aquivo;
using namespace aquivo::fuzz;

AQUIVO_FUZZ_TARGET(itemlist)
{
    const QString folder = scratch().path();
    writeScratch(QStringLiteral("JFTITEM.TXT"), data, size);
    const ItemList list = LoadItemList(folder);
    for (int column = 0; column < ItemList::Columns; ++column)
        FUZZ_CHECK(list.entries(column).size() <= ItemList::Slots);

    // When keptUnreadable returns true for this input, the round-trip comparison below is skipped.
    if (keptUnreadable(QStringLiteral("JFTITEM.TXT"), data, size, [&] { return SaveItemList(list, folder).ok; }))
        return 0;
    FUZZ_CHECK(SaveItemList(list, folder).ok);
    // The first save is the reference. Reading it back and saving again must give identical bytes,
    // so a saved list stays stable.
    const QByteArray first = readScratch(QStringLiteral("JFTITEM.TXT"));
    const ItemList again = LoadItemList(folder);
    FUZZ_CHECK(SaveItemList(again, folder).ok);
    FUZZ_CHECK(readScratch(QStringLiteral("JFTITEM.TXT")) == first);
    return 0;
}
