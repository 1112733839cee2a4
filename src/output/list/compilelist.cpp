#include "compilelist.h"

#include "core/analysis.h"
#include "core/settings.h"
#include "core/testfile.h"
#include "core/testrecord.h"
#include "core/textfile.h"
#include "strata/stratafile.h"
#include "strata/stratatable.h"

#include <QDir>
#include <QFileInfo>

namespace aquivo {

namespace {

// Loads a group's strata file into the shared table. A boring log that
// breaks off part-way still gives the strata read before the break, as the
// strata editor shows them; the file and its reason are reported all the
// same. A file that gave nothing leaves the group without classes.
bool loadStrata(const QString &path, StrataTable &strata, QString *reason)
{
    StrataTable loaded;
    loaded.clear();
    loaded.currentFile = path;
    const StrataFileResult read = ReadStrataFile(loaded);
    if (!read.ok)
        *reason = read.error.isEmpty() ? QStringLiteral("地層区分ファイルとして読めません。") : read.error;
    StrataTable empty;
    empty.clear();
    if (!read.ok && loaded.entries == empty.entries)
        return false;
    strata = loaded;
    return true;
}

} // namespace

QString ListIdleStatus()
{
    return QStringLiteral(" 印刷待機中");
}

CompileResult CompileResultList(const ListSetup &setup, const AppSettings &settings, ListOutput output,
                                StrataTable &strata, const CompileProgress &progress)
{
    CompileResult result;
    result.table.title = OneLineText(setup.ListTitle);
    const bool eNotation = output == ListOutput::TextFile && settings.KExponent == 1;

    for (const ListGroup &group : setup.groups) {
        if (group.stem.isEmpty())
            continue;
        // A folder that has gone is named, as an unreadable file is, rather
        // than leaving the group out unnoticed.
        if (!group.folder.isEmpty() && !QFileInfo(group.folder).isDir()) {
            result.testFiles.append({group.folder, QStringLiteral("フォルダーが見つかりません。")});
            continue;
        }
        const bool withStrata = !group.strataFile.isEmpty();
        bool strataLoaded = false;
        if (withStrata) {
            QString reason;
            strataLoaded = loadStrata(group.strataFile, strata, &reason);
            if (!reason.isEmpty())
                result.strataFiles.append({group.strataFile, reason});
        }

        for (int n = 0; n < 100; ++n) {
            const QString path = GroupTestFilePath(group, n);
            if (!QFileInfo::exists(path))
                continue;
            if (progress)
                progress(QFileInfo(path).fileName() + QStringLiteral(" の計算中"));

            // A record of its own for every file: nothing of the previous
            // test can reach this row.
            TestRecord record;
            record.TestMethod = settings.TestMethod;
            ResetToNewTest(record, settings.MaxData);
            const TestFileResult read = ReadTestFile(record, path);
            if (!read.ok || read.version.isEmpty()) {
                result.testFiles.append(
                    {path, read.ok ? QStringLiteral("湧水圧試験ファイルではありません。") : read.error});
                continue;
            }
            ComputeDifferences(record);
            const bool fitted = FitStraightLine(record);
            const QString strataClass = strataLoaded
                ? StrataClassOf(strata, record.SectionDepth[0], record.SectionDepth[1])
                : QString();
            result.table.append(MakeResultRow(record, fitted, eNotation, strataClass));
        }
        if (progress)
            progress(ListIdleStatus());
    }
    return result;
}

QString ListProblemsText(const CompileResult &result, int maxLines)
{
    QStringList lines;
    int rest = 0;
    for (const QList<ListFileProblem> *list : {&result.testFiles, &result.strataFiles}) {
        for (const ListFileProblem &p : *list) {
            if (lines.size() < maxLines)
                lines << QDir::toNativeSeparators(p.path) + QStringLiteral(": ") + p.reason;
            else
                ++rest;
        }
    }
    if (rest > 0)
        lines << QStringLiteral("ほか %1 件").arg(rest);
    return lines.join(QLatin1Char('\n'));
}

} // namespace aquivo
