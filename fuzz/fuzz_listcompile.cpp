// The result list of a small group: the input, cut at its NUL bytes, gives
// the group's test files 00 and 01 and its strata file (a boring log when
// it starts as one; no strata file without a third part). Every file present is a row or a named problem, and
// every row, like the list text made of it, is one line.

#include "fuzzcheck.h"

#include "core/settings.h"
#include "core/textfile.h"
#include "output/list/compilelist.h"
#include "output/list/listtext.h"
#include "strata/stratatable.h"

#include <QDir>
#include <QFile>

#include <algorithm>

using namespace aquivo;
using namespace aquivo::fuzz;

namespace {

// Each part into its file, or no file when the input has no such part, so
// nothing of the previous input is read.
void putPart(const QDir &folder, const QString &name, const QByteArray *part)
{
    const QString path = folder.filePath(name);
    QFile::remove(path);
    if (!part)
        return;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(*part) != part->size())
        fail("a part of the input can be put in the group's folder", __FILE__, __LINE__);
}

bool isOneLine(const QString &text)
{
    return OneLineText(text) == text;
}

} // namespace

AQUIVO_FUZZ_TARGET(listcompile)
{
    static const QDir folder = [] {
        FUZZ_CHECK(scratch().mkpath(QStringLiteral("group")));
        return QDir(scratch().filePath(QStringLiteral("group")));
    }();
    const QList<QByteArray> parts =
        QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size)).split('\0');
    const auto part = [&parts](int i) { return i < parts.size() ? &parts[i] : nullptr; };
    putPart(folder, QStringLiteral("BH00.JFE"), part(0));
    putPart(folder, QStringLiteral("BH01.JFE"), part(1));
    const bool boringLog = parts.size() > 2 && (parts[2].startsWith("TPJ") || parts[2].startsWith("GTJ"));
    const QString strataName = boringLog ? QStringLiteral("BH.BOR") : QStringLiteral("BH.CLM");
    putPart(folder, QStringLiteral("BH.BOR"), boringLog ? part(2) : nullptr);
    putPart(folder, QStringLiteral("BH.CLM"), boringLog ? nullptr : part(2));
    const int testFiles = std::min<int>(int(parts.size()), 2);

    ListSetup setup;
    setup.ListTitle = DefaultListTitle();
    const bool withStrata = parts.size() > 2;
    setup.groups[0] = {folder.path(), QStringLiteral("BH"), withStrata ? folder.filePath(strataName) : QString()};
    const AppSettings settings;
    StrataTable strata;
    strata.clear();
    const CompileResult result = CompileResultList(setup, settings, ListOutput::TextFile, strata);

    FUZZ_CHECK(result.table.rowCount() + result.testFiles.size() == testFiles);
    FUZZ_CHECK(result.strataFiles.size() <= (withStrata ? 1 : 0));
    for (const QList<ListFileProblem> *problems : {&result.testFiles, &result.strataFiles}) {
        for (const ListFileProblem &problem : *problems)
            FUZZ_CHECK(!problem.path.isEmpty() && !problem.reason.isEmpty());
    }
    for (const ResultRow &row : result.table.rows) {
        FUZZ_CHECK(row[ResultRow::Borehole].size() <= result.table.boreholeWidth);
        for (const QString &cell : row.cells)
            FUZZ_CHECK(isOneLine(cell));
    }
    const QString text = ResultListLines(result.table, settings.IchiranText1, settings.IchiranText2).text();
    FUZZ_CHECK(text.count(QLatin1String("\r\n")) == 3 + result.table.rowCount());
    FUZZ_CHECK(isOneLine(QString(text).remove(QLatin1String("\r\n"))));
    return 0;
}
