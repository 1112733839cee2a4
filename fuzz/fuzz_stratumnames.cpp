// VeldrinITEM.TXT: read, saved, read and saved again to the same bytes.

#include "fuzzcheck.h"

#include "strata/stratumnames.h"

using namespace aquivo;
using namespace aquivo::fuzz;

AQUIVO_FUZZ_TARGET(stratumnames)
{
    const QString folder = scratch().path();
    writeScratch(QStringLiteral("VeldrinITEM.TXT"), data, size);
    const StratumNamesResult names = LoadStratumNames(folder);
    FUZZ_CHECK(names.ok == names.error.isEmpty());
    // Whatever the input, there are at most StratumNameCount names and none is empty.
    FUZZ_CHECK(names.names.size() <= StratumNameCount);
    FUZZ_CHECK(!names.names.contains(QString()));

    // An input with a zero byte must survive a refused save unchanged; only other inputs take the
    // round trip.
    if (keptUnreadable(QStringLiteral("VeldrinITEM.TXT"), data, size,
                       [&] { return SaveStratumNames(names.names, folder).ok; }))
        return 0;
    FUZZ_CHECK(SaveStratumNames(names.names, folder).ok);
    const QByteArray first = readScratch(QStringLiteral("VeldrinITEM.TXT"));
    // This load reads the file the first save wrote, and it must succeed.
    const StratumNamesResult again = LoadStratumNames(folder);
    FUZZ_CHECK(again.ok);
    FUZZ_CHECK(SaveStratumNames(again.names, folder).ok);
    FUZZ_CHECK(readScratch(QStringLiteral("VeldrinITEM.TXT")) == first);
    return 0;
}
