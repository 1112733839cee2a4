// JFTLIST.DAT read in memory: its text is six lines and reads back to the
// same bytes; the title comes back as read unless code page 932 lacks one
// of its characters.

#include "parsecheck.h"

#include "output/list/listsetup.h"

using namespace aquivo;
using namespace aquivo::fuzz;

AQUIVO_PARSE_TARGET(listsetup_parse, text)
{
    const ListSetup setup = ReadListSetupText(text);

    const QString first = ListSetupText(setup);
    FUZZ_CHECK(first.count(QLatin1String("\r\n")) == 1 + ListGroupCount);
    const ListSetup again = ReadListSetupText(savedAndRead(first));
    // A double quote in the title comes back as the full-width one the
    // writer puts.
    FUZZ_CHECK(!EncodeCp932(first).unmappable.isEmpty()
               || again.ListTitle == QString(setup.ListTitle).replace(QLatin1Char('"'), QChar(0xFF02)));
    FUZZ_CHECK(savedBytes(ListSetupText(again)) == savedBytes(first));
}
