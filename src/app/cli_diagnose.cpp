/*
 * Implements the diagnose subcommand: it reads one test file, fits a straight line to it, computes
 * the fit diagnostics and draws them as a single PDF or PNG page. Options are checked first. Then
 * refuseOwnInput is asked whether the output names one of the files read, which are the test file
 * and the settings file. FitStraightLine must run before DiagnoseFit, which works on the fitted
 * record.
 */
#include "cli.h"

#include "core/analysis.h"
#include "core/diagnostics.h"
#include "core/savefile.h"
#include "core/settings.h"
#include "core/testrecord.h"
#include "output/diagnostics/diagnosticsfigure.h"
#include "render/diagnosticsoutput.h"

#include <QFileInfo>

namespace aquivo::cli {

namespace {

const char16_t kDiagnoseUsage[] = u"使い方: aquivo diagnose [--data-dir DIR] [--format pdf|png] FILE.JFE -o OUT.pdf|OUT.png|-";

int diagnoseUsageError(const QString &reason)
{
    return cli::usageError(QStringLiteral("diagnose"), reason, QString::fromUtf16(kDiagnoseUsage));
}

} // namespace

// Takes exactly one test file; usage problems end with the usage text, while read or write
// failures end with ExitFileError.
int runDiagnose(QStringList args)
{
    if (helpAsked(args))
        return printUsage(QString::fromUtf16(kDiagnoseUsage));
    const Arguments parsed =
        parseArguments(args, {{QStringLiteral("-o"), QStringLiteral("--output")}, {QStringLiteral("--format")}});
    if (!parsed.error.isEmpty())
        return diagnoseUsageError(parsed.error);
    if (parsed.files.isEmpty())
        return diagnoseUsageError(QStringLiteral("試験ファイルが指定されていません。"));
    if (parsed.files.size() > 1)
        return diagnoseUsageError(QStringLiteral("試験ファイルは一つだけ指定してください。"));
    const QString output = parsed.value(QStringLiteral("-o"));
    // The form: --format, else the name's suffix; standard output takes PDF.
    QString format = parsed.value(QStringLiteral("--format")).toLower();
    if (format.isEmpty())
        format = SaveFile::isStandardOutput(output) ? QStringLiteral("pdf") : QFileInfo(output).suffix().toLower();
    // This check follows the format guess but comes before the format check, so a missing -o
    // reports the missing output rather than an unknown format.
    if (output.isEmpty())
        return diagnoseUsageError(QStringLiteral("出力ファイル (.pdf または .png) を -o で指定してください。"));
    if (format != QLatin1String("pdf") && format != QLatin1String("png"))
        return diagnoseUsageError(QStringLiteral("出力の形式は pdf か png です (ファイル名の拡張子、または --format)。"));
    const QString dataFolder = dataFolderOf(parsed);
    if (dataFolder.isEmpty())
        return ExitFileError;
    // An output that would replace one of the inputs is refused as a usage error, since the fault
    // lies in the arguments.
    if (refuseOwnInput(QStringLiteral("diagnose"), QString::fromUtf16(kDiagnoseUsage), output,
                       {parsed.files.constFirst(), SettingsFilePath(dataFolder)}))
        return ExitUsage;

    const AppSettings settings = loadSettings(dataFolder);
    const QString input = parsed.files.constFirst();
    TestRecord record;
    if (!loadTest(input, settings, record))
        return ExitFileError;
    // The fit changes the record in place, and DiagnoseFit then reads the fitted record.
    FitStraightLine(record);
    const FitDiagnostics diagnostics = DiagnoseFit(record);
    // The heading gets the absolute input path, so the page names the file the same way wherever
    // the command was run from.
    const SheetDrawResult written =
        WriteDiagnosticsPage(output, format == QLatin1String("png") ? FigureFormat::Png : FigureFormat::Pdf, diagnostics,
                             HeadingOf(record, QFileInfo(input).absoluteFilePath()));
    if (!written.ok) {
        printErr(QStringLiteral("%1: %2").arg(output, written.reason));
        return ExitFileError;
    }
    // Standard output is reported as given, since an absolute path made from '-' would name a file
    // that was never written.
    printResult(output, QStringLiteral("解析の詳細を作成しました: %1")
                            .arg(SaveFile::isStandardOutput(output) ? output : QFileInfo(output).absoluteFilePath()));
    return ExitOk;
}

} // namespace aquivo::cli
