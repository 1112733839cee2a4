// VeldrinITEM.TXT read in memory: at most twenty names, none empty, and the
// text reads back to the same bytes.

#include "parsecheck.h"

#include "strata/stratumnames.h"

using namespace aquivo;
using namespace aquivo::fuzz;

AQUIVO_PARSE_TARGET(stratumnames_parse, text)
{
    const QStringList names = ReadStratumNamesText(text);
    FUZZ_CHECK(names.size() <= StratumNameCount);
    FUZZ_CHECK(!names.contains(QString()));

    const QString first = StratumNamesText(names);
    const QStringList again = ReadStratumNamesText(savedAndRead(first));
    FUZZ_CHECK(again.size() == names.size());
    FUZZ_CHECK(savedBytes(StratumNamesText(again)) == savedBytes(first));
}
