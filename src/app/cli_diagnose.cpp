#include "cli.h"

#include "core/analysis.h"
#include "core/diagnostics.h"
#include "core/settings.h"
#include "core/testrecord.h"
#include "output/diagnostics/diagnosticsfigure.h"
#include "render/diagnosticsoutput.h"

#include <QFileInfo>

namespace aquivo::cli {

namespace {

const char16_t kDiagnoseUsage[] = u"使い方: aquivo diagnose [--data-dir DIR] FILE.JFE -o OUT.pdf|OUT.png";

int diagnoseUsageError(const QString &reason)
{
    return cli::usageError(QStringLiteral("diagnose"), reason, QString::fromUtf16(kDiagnoseUsage));
}

} // namespace

int runDiagnose(QStringList args)
{
    bool ok = true;
    const QString dataFolder = takeDataFolder(args, &ok);
    if (!ok)
        return ExitUsage;
    const Arguments parsed = parseArguments(args, {{QStringLiteral("-o"), QStringLiteral("--output")}});
    if (!parsed.error.isEmpty())
        return diagnoseUsageError(parsed.error);
    if (parsed.files.isEmpty())
        return diagnoseUsageError(QStringLiteral("試験ファイルが指定されていません。"));
    if (parsed.files.size() > 1)
        return diagnoseUsageError(QStringLiteral("試験ファイルは一つだけ指定してください。"));
    const QString output = parsed.value(QStringLiteral("-o"));
    const QString suffix = QFileInfo(output).suffix().toLower();
    if (output.isEmpty() || (suffix != QLatin1String("pdf") && suffix != QLatin1String("png")))
        return diagnoseUsageError(QStringLiteral("出力ファイル (.pdf または .png) を -o で指定してください。"));

    const AppSettings settings = LoadSettings(dataFolder);
    const QString input = parsed.files.constFirst();
    TestRecord record;
    if (!loadTest(input, settings, record))
        return ExitFileError;
    FitStraightLine(record);
    const FitDiagnostics diagnostics = DiagnoseFit(record);
    const SheetDrawResult written = WriteDiagnosticsPage(output, diagnostics, HeadingOf(record, QFileInfo(input).absoluteFilePath()));
    if (!written.ok) {
        printErr(QStringLiteral("%1: %2").arg(output, written.reason));
        return ExitFileError;
    }
    printOut(QStringLiteral("解析の詳細を作成しました: %1").arg(QFileInfo(output).absoluteFilePath()));
    return ExitOk;
}

} // namespace aquivo::cli
