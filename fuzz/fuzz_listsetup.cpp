// JFTLIST.DAT: read into a setup that held something else, saved, read and
// saved again to the same bytes; the title is never empty and comes back
// as read unless Shift_JIS lacks one of its characters.

#include "fuzzcheck.h"

#include "output/list/listsetup.h"

using namespace aquivo;
using namespace aquivo::fuzz;

AQUIVO_FUZZ_TARGET(listsetup)
{
    const QString folder = scratch().path();
    writeScratch(QStringLiteral("JFTLIST.DAT"), data, size);
    ListSetup setup;
    setup.groups[4].stem = QStringLiteral("held");
    if (!LoadListSetup(setup, folder).ok)
        return 0; // refused whole (a binary file): reported, nothing taken
    FUZZ_CHECK(!setup.ListTitle.isEmpty());
    FUZZ_CHECK(setup.groups[4].stem != QStringLiteral("held"));

    const ListSetupResult saved = SaveListSetup(setup, folder);
    FUZZ_CHECK(saved.ok);
    const QByteArray first = readScratch(QStringLiteral("JFTLIST.DAT"));
    FUZZ_CHECK(first.count("\r\n") == 6);
    ListSetup again;
    FUZZ_CHECK(LoadListSetup(again, folder).ok);
    // Unless a character had to be saved as "?", the title comes back as
    // read, a double quote in it as the full-width one the writer puts.
    FUZZ_CHECK(!saved.unmappable.isEmpty()
               || again.ListTitle == QString(setup.ListTitle).replace(QLatin1Char('"'), QChar(0xFF02)));
    FUZZ_CHECK(SaveListSetup(again, folder).ok);
    FUZZ_CHECK(readScratch(QStringLiteral("JFTLIST.DAT")) == first);
    return 0;
}
