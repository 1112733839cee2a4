// A test file read in memory: whatever is read is finite and within the
// table, and its text reads back to the same bytes.

#include "parsecheck.h"

#include "core/testfile.h"
#include "core/testrecord.h"

#include <cmath>

using namespace aquivo;
using namespace aquivo::fuzz;

namespace {

// Only the header values listed here are checked; a single non-finite one fails the target.
bool headerFinite(const TestRecord &r)
{
    const float values[] = {r.SectionDepth[0], r.SectionDepth[1], r.PackerDepth[0], r.PackerDepth[1],
                            r.PackerDepth[2], r.PackerDepth[3], r.RefPointDepth, r.HoleDiameter,
                            r.PipeDiameter, r.EquilibriumLevel, r.BoreholeLevel, r.EquivDiameter,
                            r.GaugeDepth};
    for (float v : values) {
        if (!std::isfinite(v))
            return false;
    }
    return true;
}

TestRecord freshRecord()
{
    TestRecord record;
    ResetToNewTest(record, DefaultMaxData, QDate(2024, 4, 1));
    return record;
}

} // namespace

AQUIVO_PARSE_TARGET(testfile_parse, text)
{
    TestRecord record = freshRecord();
    const TestFileResult read = ReadTestText(record, text);
    FUZZ_CHECK(read.ok == read.error.isEmpty());
    // These checks hold even when the read fails: a refused text must still leave the record in
    // range, with a known method and finite values.
    FUZZ_CHECK(record.ReadingCount >= 0 && record.ReadingCount <= record.maxData());
    FUZZ_CHECK(record.TestMethod == MethodJft || record.TestMethod == MethodNonSteady);
    FUZZ_CHECK(headerFinite(record));
    // Readings are indexed from 1 to ReadingCount; index 0 is not checked.
    for (int i = 1; i <= record.ReadingCount; ++i)
        FUZZ_CHECK(std::isfinite(record.ElapsedTime[i]) && std::isfinite(record.Level[i][0]));
    if (!read.ok || read.version.isEmpty())
        return;

    const QString first = TestFileText(record);
    TestRecord again = freshRecord();
    // The text is encoded to CP932 and decoded back first, as a save followed by a read would do.
    const TestFileResult reread = ReadTestText(again, savedAndRead(first));
    if (!reread.ok)
        std::fprintf(stderr, "written text not read back: %s\n", qPrintable(reread.error));
    FUZZ_CHECK(reread.ok && reread.version == QLatin1String("JFT003"));
    FUZZ_CHECK(again.ReadingCount == record.ReadingCount);
    // The texts are compared as the bytes a save would write, not as strings.
    FUZZ_CHECK(savedBytes(TestFileText(again)) == savedBytes(first));
}
