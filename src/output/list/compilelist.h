#pragma once

#include "output/list/listsetup.h"
#include "output/list/resulttable.h"

#include <QList>
#include <QString>

#include <functional>

namespace aquivo {

struct AppSettings;
struct StrataTable;

// Where a compilation goes: the preview and printer, or the text file,
// whose k may be written with "E" (the k-Exponent setting).
enum class ListOutput { Preview = 0, TextFile = 1 };

// A file the compilation could not use, with the reason.
struct ListFileProblem
{
    QString path;
    QString reason;
};

struct CompileResult
{
    ResultTable table;
    QList<ListFileProblem> testFiles;   // unreadable: no row
    QList<ListFileProblem> strataFiles; // unreadable: the group's rows have no class

    bool complete() const { return testFiles.isEmpty() && strataFiles.isEmpty(); }
};

// Called with the file about to be read ("BH07.JFE の計算中"), then with
// the idle text.
using CompileProgress = std::function<void(const QString &status)>;

// Gathers the groups' test files stem + 00 .. 99 + ".JFE" into rows, in
// group and number order. Each test is read into a record of its own and
// analysed. A group with an empty stem takes no part. A group's strata
// file is loaded into strata (left there for the strata editor, as the
// last loaded table); one that cannot be loaded leaves strata as it was
// and gives that group's rows an empty class.
CompileResult CompileResultList(const ListSetup &setup, const AppSettings &settings, ListOutput output,
                                StrataTable &strata, const CompileProgress &progress = {});

// " 印刷待機中"
QString ListIdleStatus();

// The problems of a compilation as lines "path: reason", at most maxLines
// of them and a closing count of the rest; empty when there were none.
QString ListProblemsText(const CompileResult &result, int maxLines = 20);

} // namespace aquivo
