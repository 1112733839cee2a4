/*
 * Implements the list subcommand: it compiles a result table from groups of numbered test files
 * and writes it as a Shift_JIS text file or a PDF. The groups come from the command line, read
 * word by word in readListArguments, or from the saved list setup when none are given. runList
 * checks the output form and options and builds the setup. It then refuses an output that is one
 * of listInputs, and finally compiles and writes the table. File problems met while compiling are
 * printed and turn the exit code into a file error without stopping the output, and listDraws
 * tells from the raw words whether a PDF is asked for.
 */
#include "cli.h"

#include "core/savefile.h"
#include "core/settings.h"
#include "output/list/compilelist.h"
#include "output/list/listsetup.h"
#include "output/list/listtext.h"
#include "render/listoutput.h"
#include "strata/stratatable.h"

#include <QDir>
#include <QFileInfo>

namespace aquivo::cli {

namespace {

const char16_t kListUsage[] = u"使い方: aquivo list [--data-dir DIR] [--title TEXT] [--k-notation times|e] "
                              u"[--progress] [--format txt|pdf] [GROUP [--strata FILE]]... -o OUT.txt|OUT.pdf|-";

int listUsageError(const QString &reason)
{
    return cli::usageError(QStringLiteral("list"), reason, QString::fromUtf16(kListUsage));
}

// Holds the parsed words, the groups read from them in order, and the first usage error met.
struct ListArguments
{
    Arguments parsed;
    QList<ListGroup> groups;
    QString error;
};

// Every file the list reads: the settings, its setup, each group's test
// files and strata file.
QStringList listInputs(const ListSetup &setup, const QString &dataFolder)
{
    // For each group with a stem, all 100 possible names from 00 to 99 are added whether or not
    // the files exist, so none of them can be chosen as the output.
    QStringList inputs{SettingsFilePath(dataFolder), ListSetupFilePath(dataFolder)};
    for (const ListGroup &group : setup.groups) {
        // Groups without a stem contribute no files.
        if (group.stem.isEmpty())
            continue;
        for (int n = 0; n < 100; ++n)
            inputs << GroupTestFilePath(group, n);
        if (!group.strataFile.isEmpty())
            inputs << group.strataFile;
    }
    return inputs;
}

// A group is a folder and a stem written as one path: "site/BH" stands for
// site/BH00.JFE .. site/BH99.JFE. A --strata right after it is its strata
// file, so the words are read in order rather than as a set of options.
ListArguments readListArguments(const QStringList &args)
{
    ListArguments list;
    list.parsed = parseArguments(args,
                                 {{QStringLiteral("-o"), QStringLiteral("--output")},
                                  {QStringLiteral("--title")},
                                  {QStringLiteral("--k-notation")},
                                  {QStringLiteral("--strata")},
                                  {QStringLiteral("--format")}},
                                 {QStringLiteral("--progress")});
    // A parse error stops the loop before its first word.
    list.error = list.parsed.error;
    for (const Arguments::Word &w : list.parsed.words) {
        if (!list.error.isEmpty())
            break;
        if (w.option.isEmpty()) {
            // The first group beyond ListGroupCount is refused, and the message names that word.
            if (list.groups.size() >= ListGroupCount) {
                list.error = QStringLiteral("グループは%1つまでです: %2").arg(ListGroupCount).arg(w.value);
                break;
            }
            // The path is split at the last slash. "site/BH" gives folder "site/" and stem "BH",
            // "BH" gives cut -1, an empty folder and stem "BH", and "site/" gives an empty stem,
            // which is refused.
            const qsizetype cut = w.value.lastIndexOf(QLatin1Char('/'));
            const ListGroup group{w.value.left(cut + 1), w.value.mid(cut + 1), QString()};
            if (group.stem.isEmpty())
                list.error = QStringLiteral("グループにファイル名がありません: %1").arg(w.value);
            // The group is added even when refused, because the error ends the loop at the next
            // word and the groups are then not used.
            list.groups.append(group);
        } else if (w.option == QLatin1String("--strata")) {
            // A --strata before any group, or a second --strata for the same group, is refused.
            if (list.groups.isEmpty() || !list.groups.last().strataFile.isEmpty())
                list.error = QStringLiteral("--strata はグループの直後に一つだけ指定してください。");
            else if (w.value.isEmpty())
                list.error = QStringLiteral("--strata にファイルが指定されていません。");
            else
                list.groups.last().strataFile = w.value;
        }
    }
    return list;
}

} // namespace

int runList(QStringList args)
{
    if (helpAsked(args))
        return printUsage(QString::fromUtf16(kListUsage));
    const ListArguments list = readListArguments(args);
    const Arguments &parsed = list.parsed;
    if (!list.error.isEmpty())
        return listUsageError(list.error);
    const QString output = parsed.value(QStringLiteral("-o"));
    if (output.isEmpty())
        return listUsageError(QStringLiteral("出力するファイルを -o で指定してください。"));
    // The form: --format, else the name's suffix; standard output takes
    // the text file.
    QString format = parsed.value(QStringLiteral("--format")).toLower();
    if (format.isEmpty())
        format = SaveFile::isStandardOutput(output) ? QStringLiteral("txt") : QFileInfo(output).suffix().toLower();
    // "text" is accepted as another spelling of txt.
    if (format == QLatin1String("text"))
        format = QStringLiteral("txt");
    if (format != QLatin1String("txt") && format != QLatin1String("pdf"))
        return listUsageError(QStringLiteral("出力の形式は .txt か .pdf です (ファイル名の拡張子、または --format txt|pdf): %1").arg(output));
    const bool text = format == QLatin1String("txt");
    const QString notation = parsed.value(QStringLiteral("--k-notation"));
    if (!notation.isEmpty() && notation != QLatin1String("times") && notation != QLatin1String("e"))
        return listUsageError(QStringLiteral("--k-notation は times か e です: %1").arg(notation));
    const QString dataFolder = dataFolderOf(parsed);
    if (dataFolder.isEmpty())
        return ExitFileError;

    int exitCode = ExitOk;
    ListSetup setup;
    // With no groups on the command line the saved setup is used. If it fails to load, the error
    // is printed and the run continues with the setup as it stands, ending with a file error.
    if (list.groups.isEmpty()) {
        const ListSetupResult loaded = LoadListSetup(setup, dataFolder);
        if (!loaded.ok) {
            printErr(QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(ListSetupFilePath(dataFolder)), loaded.error));
            exitCode = ExitFileError;
        }
    } else {
        // Command-line groups fill the setup's slots from the first one; readListArguments caps
        // them at ListGroupCount, which keeps the index in range.
        setup.ListTitle = DefaultListTitle();
        for (qsizetype g = 0; g < list.groups.size(); ++g)
            setup.groups[std::size_t(g)] = list.groups.at(g);
    }
    // --title applies to both the saved and the command-line setup, even when the title is empty.
    if (parsed.has(QStringLiteral("--title")))
        setup.ListTitle = parsed.value(QStringLiteral("--title"));
    // Checked only after the setup is final, so the files of saved groups are covered too.
    if (refuseOwnInput(QStringLiteral("list"), QString::fromUtf16(kListUsage), output, listInputs(setup, dataFolder)))
        return ExitUsage;

    AppSettings settings = loadSettings(dataFolder);
    // --k-notation overrides the saved notation for this run only; nothing here saves the
    // settings.
    if (notation == QLatin1String("times"))
        settings.KExponent = 0;
    else if (notation == QLatin1String("e"))
        settings.KExponent = 1;

    StrataTable strata;
    // The text file is compiled for ListOutput::TextFile and the PDF for ListOutput::Preview.
    const CompileResult compiled =
        CompileResultList(setup, settings, text ? ListOutput::TextFile : ListOutput::Preview, strata);
    for (const QList<ListFileProblem> *problems : {&compiled.testFiles, &compiled.strataFiles}) {
        for (const ListFileProblem &p : *problems)
            printErr(QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(p.path), p.reason));
    }
    // Missing or broken files do not stop the output; the table is still written and the run ends
    // with ExitFileError.
    if (!compiled.complete())
        exitCode = ExitFileError;

    QString error;
    if (text) {
        const TextWriteResult written =
            ResultListLines(compiled.table, settings.IchiranText1, settings.IchiranText2).save(output);
        error = written.error;
        // Characters that Shift_JIS cannot hold are written as '?', which is reported but not
        // treated as a failure.
        if (written.ok && !written.unmappable.isEmpty())
            printErr(QStringLiteral("%1: Shift_JIS にない文字を ? として書き込みました: %2")
                         .arg(output, written.unmappable));
    } else {
        // --progress affects only the PDF, through pageProgress.
        error = WriteListPdf(output, compiled.table, settings.IchiranText1, settings.IchiranText2,
                             pageProgress(parsed.has(QStringLiteral("--progress"))))
                    .reason;
    }
    if (!error.isEmpty()) {
        printErr(QStringLiteral("%1: %2").arg(output, error));
        return ExitFileError;
    }
    printResult(output, QStringLiteral("一覧表を作成しました: %1 (%2件)")
                            .arg(SaveFile::isStandardOutput(output) ? output : QFileInfo(output).absoluteFilePath())
                            .arg(compiled.table.rowCount()));
    // This can still be ExitFileError from the setup or compile steps even though the file was
    // written.
    return exitCode;
}

// Scans the raw words before any parsing: any word ending in .pdf, --format=pdf, or --format
// followed by pdf counts, in any case. So --title report.pdf also returns true.
bool listDraws(const QStringList &args)
{
    // Only the PDF needs fonts; the text file runs on the core alone.
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &a = args.at(i);
        if (a.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive) || a.compare(QLatin1String("--format=pdf"), Qt::CaseInsensitive) == 0
            || (a == QLatin1String("--format") && i + 1 < args.size() && args.at(i + 1).compare(QLatin1String("pdf"), Qt::CaseInsensitive) == 0))
            return true;
    }
    return false;
}

} // namespace aquivo::cli
