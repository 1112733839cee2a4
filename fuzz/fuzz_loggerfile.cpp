// Logger files: read and thinned in memory under options taken from the
// input's first byte; whatever comes back keeps the table's rules.

#include "fuzzcheck.h"

#include "core/loggerfile.h"

#include <cmath>

using namespace aquivo;

AQUIVO_FUZZ_TARGET(loggerfile)
{
    // An empty input has no option byte, so it stops here. A one-byte input still runs, with an
    // empty file.
    if (size == 0)
        return 0;
    const std::uint8_t choice = data[0];
    LoggerImportOptions options;
    // One byte feeds every option. For choice 200: time kind 200 % 5 = 0, value kind 40 % 5 = 0,
    // thinning mode 8 % 3 = 2, second thinning value 1 + 3 = 4, and bit 7 is set, so startLine is
    // 3.
    options.timeKind = LoggerTimeKind(choice % 5);
    options.valueKind = LoggerValueKind((choice / 5) % 5);
    options.sensorDepth = 10.0;
    options.thinning = {LoggerThinningMode((choice / 25) % 3), 1 + (choice >> 6)};
    options.maxData = 64;
    if (choice & 0x80)
        options.startLine = 3;
    // The option byte is skipped; the remaining bytes are the file.
    const QByteArrayView bytes(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));
    LoggerOverview overview;
    const LoggerImportResult r = ImportLoggerBytes(bytes, options, {}, &overview);

    FUZZ_CHECK(r.ok == r.error.isEmpty());
    FUZZ_CHECK(r.times.size() == r.levels.size());
    FUZZ_CHECK(r.errorLine >= 0);
    FUZZ_CHECK(overview.previewRows.size() <= LoggerOverview::PreviewRows);
    FUZZ_CHECK(overview.lines.size() == overview.times.size() && overview.times.size() == overview.levels.size());
    // A failed import must hold no times; the checks below apply only to a success.
    if (!r.ok) {
        FUZZ_CHECK(r.times.empty());
        return 0;
    }
    FUZZ_CHECK(!r.times.empty());
    FUZZ_CHECK(r.times.size() <= std::size_t(options.maxData));
    FUZZ_CHECK(r.rowsKept == qint64(r.times.size()));
    FUZZ_CHECK(r.rowsKept <= r.rowsRead);
    // A success starts at time 0 and rises strictly, with every time and level finite.
    FUZZ_CHECK(r.times.front() == 0.0f);
    for (std::size_t i = 0; i < r.times.size(); ++i) {
        FUZZ_CHECK(std::isfinite(r.times[i]) && std::isfinite(r.levels[i]));
        FUZZ_CHECK(i == 0 || r.times[i] > r.times[i - 1]);
    }
    return 0;
}
