// JFTLIST.DAT: read into a setup that held something else, saved, read and
// saved again to the same bytes; the title is never empty.

#include "fuzzcheck.h"

#include "output/list/listsetup.h"

using namespace aquivo;
using namespace aquivo::fuzz;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QString folder = scratch().path();
    writeScratch(QStringLiteral("JFTLIST.DAT"), data, size);
    ListSetup setup;
    setup.groups[4].stem = QStringLiteral("held");
    if (!LoadListSetup(setup, folder).ok)
        return 0; // refused whole (a binary file): reported, nothing taken
    FUZZ_CHECK(!setup.ListTitle.isEmpty());
    FUZZ_CHECK(setup.groups[4].stem != QStringLiteral("held"));

    FUZZ_CHECK(SaveListSetup(setup, folder).ok);
    const QByteArray first = readScratch(QStringLiteral("JFTLIST.DAT"));
    FUZZ_CHECK(first.count("\r\n") == 6);
    ListSetup again;
    FUZZ_CHECK(LoadListSetup(again, folder).ok);
    FUZZ_CHECK(again.ListTitle == setup.ListTitle);
    FUZZ_CHECK(SaveListSetup(again, folder).ok);
    FUZZ_CHECK(readScratch(QStringLiteral("JFTLIST.DAT")) == first);
    return 0;
}
