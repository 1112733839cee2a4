/*
 * Loads a test file outside the main window: it resets the record for the settings, reads the
 * file, then runs ComputeDifferences, returning a reason or an empty string.
 */
#include "testload.h"

#include "analysis.h"
#include "settings.h"
#include "testfile.h"
#include "testrecord.h"

namespace aquivo {

QString LoadTestForOutput(const QString &path, const AppSettings &settings, TestRecord &record, QString *version)
{
    // Set before the reset, which chooses the pipe diameter from the method.
    record.TestMethod = settings.TestMethod;
    ResetToNewTest(record, settings.MaxData);
    const TestFileResult read = ReadTestFile(record, path);
    if (!read.ok)
        return read.error;
    if (read.version.isEmpty())
        return QStringLiteral("湧水圧試験ファイルではありません。");
    if (version)
        *version = read.version;
    ComputeDifferences(record);
    return QString();
}

} // namespace aquivo
