#include "cli.h"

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
                              u"[--progress] [GROUP [--strata FILE]]... -o OUT.txt|OUT.pdf";

int listUsageError(const QString &reason)
{
    return cli::usageError(QStringLiteral("list"), reason, QString::fromUtf16(kListUsage));
}

struct ListArguments
{
    QList<ListGroup> groups;
    QString title;
    bool hasTitle = false;
    bool progress = false;
    QString notation;
    QString output;
    QString error;
};

// A group is a folder and a stem written as one path: "site/BH" stands for
// site/BH00.JFE .. site/BH99.JFE. A --strata right after it is its strata
// file, so the words are read in order rather than as a set of options.
ListArguments parseListArguments(const QStringList &args)
{
    ListArguments parsed;
    for (qsizetype i = 0; i < args.size() && parsed.error.isEmpty(); ++i) {
        const QString &a = args.at(i);
        const qsizetype eq = a.startsWith(QLatin1String("--")) ? a.indexOf(QLatin1Char('=')) : -1;
        const QString name = eq > 0 ? a.left(eq) : a;
        const bool valued = name == QLatin1String("-o") || name == QLatin1String("--output")
            || name == QLatin1String("--title") || name == QLatin1String("--k-notation")
            || name == QLatin1String("--strata");
        if (!valued) {
            if (a == QLatin1String("--progress")) {
                parsed.progress = true;
            } else if (a.startsWith(QLatin1Char('-')) && a.size() > 1) {
                parsed.error = QStringLiteral("不明なオプションです: %1").arg(a);
            } else if (parsed.groups.size() >= ListGroupCount) {
                parsed.error = QStringLiteral("グループは%1つまでです: %2").arg(ListGroupCount).arg(a);
            } else {
                const qsizetype cut = a.lastIndexOf(QLatin1Char('/'));
                ListGroup group{a.left(cut + 1), a.mid(cut + 1), QString()};
                if (group.stem.isEmpty())
                    parsed.error = QStringLiteral("グループにファイル名がありません: %1").arg(a);
                parsed.groups.append(group);
            }
            continue;
        }
        QString value;
        if (eq > 0)
            value = a.mid(eq + 1);
        else if (i + 1 < args.size())
            value = args.at(++i);
        else {
            parsed.error = QStringLiteral("%1 に値が指定されていません。").arg(a);
            break;
        }
        if (name == QLatin1String("--strata")) {
            if (parsed.groups.isEmpty() || !parsed.groups.last().strataFile.isEmpty())
                parsed.error = QStringLiteral("--strata はグループの直後に一つだけ指定してください。");
            else if (value.isEmpty())
                parsed.error = QStringLiteral("--strata にファイルが指定されていません。");
            else
                parsed.groups.last().strataFile = value;
        } else if (name == QLatin1String("--title")) {
            parsed.title = value;
            parsed.hasTitle = true;
        } else if (name == QLatin1String("--k-notation")) {
            parsed.notation = value;
        } else {
            parsed.output = value;
        }
    }
    return parsed;
}

} // namespace

int runList(QStringList args)
{
    bool ok = true;
    const QString dataFolder = takeDataFolder(args, &ok);
    if (!ok)
        return ExitUsage;

    const ListArguments parsed = parseListArguments(args);
    if (!parsed.error.isEmpty())
        return listUsageError(parsed.error);
    if (parsed.output.isEmpty())
        return listUsageError(QStringLiteral("出力するファイルを -o で指定してください。"));
    const QString suffix = QFileInfo(parsed.output).suffix().toLower();
    if (suffix != QLatin1String("txt") && suffix != QLatin1String("pdf"))
        return listUsageError(QStringLiteral("出力ファイルの拡張子は .txt か .pdf にしてください: %1").arg(parsed.output));
    const bool text = suffix == QLatin1String("txt");

    AppSettings settings = LoadSettings(dataFolder);
    if (parsed.notation == QLatin1String("times"))
        settings.KExponent = 0;
    else if (parsed.notation == QLatin1String("e"))
        settings.KExponent = 1;
    else if (!parsed.notation.isEmpty())
        return listUsageError(QStringLiteral("--k-notation は times か e です: %1").arg(parsed.notation));

    int exitCode = ExitOk;
    ListSetup setup;
    if (parsed.groups.isEmpty()) {
        const ListSetupResult loaded = LoadListSetup(setup, dataFolder);
        if (!loaded.ok) {
            printErr(QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(ListSetupFilePath(dataFolder)), loaded.error));
            exitCode = ExitFileError;
        }
    } else {
        setup.ListTitle = DefaultListTitle();
        for (qsizetype g = 0; g < parsed.groups.size(); ++g)
            setup.groups[std::size_t(g)] = parsed.groups.at(g);
    }
    if (parsed.hasTitle)
        setup.ListTitle = parsed.title;

    StrataTable strata;
    const CompileResult compiled =
        CompileResultList(setup, settings, text ? ListOutput::TextFile : ListOutput::Preview, strata);
    for (const QList<ListFileProblem> *problems : {&compiled.testFiles, &compiled.strataFiles}) {
        for (const ListFileProblem &p : *problems)
            printErr(QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(p.path), p.reason));
    }
    if (!compiled.complete())
        exitCode = ExitFileError;

    QString error;
    if (text) {
        const TextWriteResult written =
            ResultListLines(compiled.table, settings.IchiranText1, settings.IchiranText2).save(parsed.output);
        error = written.error;
        if (written.ok && !written.unmappable.isEmpty())
            printErr(QStringLiteral("%1: Shift_JIS にない文字を ? として書き込みました: %2")
                         .arg(parsed.output, written.unmappable));
    } else {
        error = WriteListPdf(parsed.output, compiled.table, settings.IchiranText1, settings.IchiranText2,
                             pageProgress(parsed.progress))
                    .reason;
    }
    if (!error.isEmpty()) {
        printErr(QStringLiteral("%1: %2").arg(parsed.output, error));
        return ExitFileError;
    }
    printOut(QStringLiteral("一覧表を作成しました: %1 (%2件)")
                 .arg(QFileInfo(parsed.output).absoluteFilePath())
                 .arg(compiled.table.rowCount()));
    return exitCode;
}

bool listDraws(const QStringList &args)
{
    // Only the PDF needs fonts; the text file runs on the core alone.
    for (const QString &a : args) {
        if (a.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive))
            return true;
    }
    return false;
}

} // namespace aquivo::cli
