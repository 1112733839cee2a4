// The import dialog's choices file: whatever it holds reads as choices
// that write and read back to the same text.

#include "fuzzcheck.h"

#include "core/cp932.h"
#include "core/loggerchoices.h"

using namespace aquivo;

AQUIVO_FUZZ_TARGET(loggerchoices)
{
    const QString text = DecodeCp932(QByteArrayView(reinterpret_cast<const char *>(data), qsizetype(size)));
    const LoggerChoices read = ReadLoggerChoicesText(text);
    const LoggerImportOptions &o = read.options;
    FUZZ_CHECK(o.timeColumn >= 1 && o.clockColumn >= 0 && o.valueColumn >= 0);
    FUZZ_CHECK(o.clockColumn != o.timeColumn);
    FUZZ_CHECK(o.valueColumn == 0 || (o.valueColumn != o.timeColumn && o.valueColumn != o.clockColumn));
    FUZZ_CHECK(o.thinning.n >= 1);
    const QString written = LoggerChoicesText(read);
    FUZZ_CHECK(LoggerChoicesText(ReadLoggerChoicesText(written)) == written);
    return 0;
}
