/*
 * Runs the "sheet" subcommand, which draws one test's data sheet as a PDF. Argument mistakes are
 * checked first and end in usage errors. After that the data folder is resolved, an output that
 * would overwrite the test or settings file is refused, and the settings are loaded. The style
 * comes from the settings unless --style overrides it. Only then is the test loaded and passed,
 * with the settings and style, to the PDF writer.
 */
#include "cli.h"

#include "core/savefile.h"
#include "core/settings.h"
#include "core/testrecord.h"
#include "render/sheetoutput.h"

#include <QFileInfo>

namespace aquivo::cli {

namespace {

const char16_t kSheetUsage[] =
    u"使い方: aquivo sheet [--data-dir DIR] [--style basic|jgs1995|jgs2003] [--progress] FILE.JFE -o OUT.pdf";

int sheetUsageError(const QString &reason)
{
    return cli::usageError(QStringLiteral("sheet"), reason, QString::fromUtf16(kSheetUsage));
}

} // namespace

// Matching ignores case, and "original" is accepted as another name for basic; an unknown name
// gives -1, which runSheet reports as a usage error.
int styleFromName(const QString &name)
{
    const QString n = name.toLower();
    if (n == QLatin1String("jgs2003"))
        return StyleJgs2003;
    if (n == QLatin1String("jgs1995"))
        return StyleJgs1995;
    if (n == QLatin1String("basic") || n == QLatin1String("original"))
        return StyleBasic;
    return -1;
}

int runSheet(QStringList args)
{
    if (helpAsked(args))
        return printUsage(QString::fromUtf16(kSheetUsage));
    // -o and --output are given together, and the value is read back only under "-o".
    const Arguments parsed = parseArguments(
        args, {{QStringLiteral("-o"), QStringLiteral("--output")}, {QStringLiteral("--style")}},
        {QStringLiteral("--progress")});
    if (!parsed.error.isEmpty())
        return sheetUsageError(parsed.error);
    if (parsed.files.isEmpty())
        return sheetUsageError(QStringLiteral("試験ファイルが指定されていません。"));
    if (parsed.files.size() > 1)
        return sheetUsageError(QStringLiteral("試験ファイルは一つだけ指定してください。"));
    const QString input = parsed.files.constFirst();
    const QString output = parsed.value(QStringLiteral("-o"));
    if (output.isEmpty())
        return sheetUsageError(QStringLiteral("出力するPDFファイルを -o で指定してください。"));

    const QString dataFolder = dataFolderOf(parsed);
    if (dataFolder.isEmpty())
        return ExitFileError;
    // The output may not name the test file or the data folder's settings file, so writing the
    // sheet cannot destroy what it reads.
    if (refuseOwnInput(QStringLiteral("sheet"), QString::fromUtf16(kSheetUsage), output, {input, SettingsFilePath(dataFolder)}))
        return ExitUsage;
    const AppSettings settings = loadSettings(dataFolder);
    // The style last chosen in the settings is used unless a non-empty --style is given.
    int style = settings.DataSheet;
    if (const QString styleName = parsed.value(QStringLiteral("--style")); !styleName.isEmpty()) {
        style = styleFromName(styleName);
        if (style < 0)
            return sheetUsageError(
                QStringLiteral("不明な様式です: %1 (basic, jgs1995, jgs2003 のいずれかを指定してください)").arg(styleName));
    }

    TestRecord record;
    if (!loadTest(input, settings, record))
        return ExitFileError;
    // WriteTestSheetPdf fills in the page count through the pointer, and the success message
    // reports it.
    int pages = 0;
    const SheetDrawResult written = WriteTestSheetPdf(output, record, settings, style, &pages,
                                                      pageProgress(parsed.flags.contains(QStringLiteral("--progress"))));
    if (!written.ok) {
        printErr(QStringLiteral("%1: %2").arg(output, written.reason));
        return ExitFileError;
    }
    // Standard output is named as given, while a file is shown by its absolute path.
    printResult(output, QStringLiteral("データシートを作成しました: %1 (%2ページ)")
                            .arg(SaveFile::isStandardOutput(output) ? output : QFileInfo(output).absoluteFilePath())
                            .arg(pages));
    return ExitOk;
}

} // namespace aquivo::cli
