#include "cli.h"

#include "core/analysis.h"
#include "core/settings.h"
#include "core/testfile.h"
#include "core/testrecord.h"
#include "output/sheet/sheetgraphscale.h"
#include "output/sheet/sheetlayout.h"
#include "output/sheet/sheetpage.h"
#include "render/sheetoutput.h"

#include <QFileInfo>

namespace aquivo::cli {

namespace {

const char16_t kSheetUsage[] = u"使い方: aquivo sheet [--data-dir DIR] [--style jgs2003] FILE.JFE -o OUT.pdf";

// The style names the option takes; -1 for an unknown one.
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

int usageError(const QString &text)
{
    printErr(QStringLiteral("aquivo sheet: ") + text);
    printErr(QString::fromUtf16(kSheetUsage));
    return ExitUsage;
}

} // namespace

int runSheet(QStringList args)
{
    bool ok = true;
    const QString dataFolder = takeDataFolder(args, &ok);
    if (!ok)
        return ExitUsage;

    QString input;
    QString output;
    QString styleName;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &a = args.at(i);
        if (a == QLatin1String("-o") || a == QLatin1String("--output") || a == QLatin1String("--style")) {
            if (i + 1 >= args.size())
                return usageError(QStringLiteral("%1 に値が指定されていません。").arg(a));
            (a == QLatin1String("--style") ? styleName : output) = args.at(++i);
        } else if (a.startsWith(QLatin1String("--style="))) {
            styleName = a.mid(8);
        } else if (a.startsWith(QLatin1Char('-')) && a.size() > 1) {
            return usageError(QStringLiteral("不明なオプションです: %1").arg(a));
        } else if (input.isEmpty()) {
            input = a;
        } else {
            return usageError(QStringLiteral("試験ファイルは一つだけ指定してください。"));
        }
    }
    if (input.isEmpty())
        return usageError(QStringLiteral("試験ファイルが指定されていません。"));
    if (output.isEmpty())
        return usageError(QStringLiteral("出力するPDFファイルを -o で指定してください。"));

    const AppSettings settings = LoadSettings(dataFolder);
    int style = settings.DataSheet;
    if (!styleName.isEmpty()) {
        style = styleFromName(styleName);
        if (style < 0)
            return usageError(QStringLiteral("不明な様式です: %1 (jgs2003 を指定してください)").arg(styleName));
    }
    if (!SheetStyleAvailable(style))
        return usageError(SheetStyleUnavailableText(style));

    TestRecord record;
    record.TestMethod = settings.TestMethod;
    ResetToNewTest(record, settings.MaxData);
    const TestFileResult read = ReadTestFile(record, input);
    if (!read.ok || read.version.isEmpty()) {
        const QString reason = read.ok ? QStringLiteral("湧水圧試験ファイルではありません。") : read.error;
        printErr(QStringLiteral("%1: %2").arg(input, reason));
        return ExitFileError;
    }
    ComputeDifferences(record);
    FitStraightLine(record);

    const SheetLayout layout = LayoutSheet(record, style);
    SheetGraphScale scale;
    const SheetDrawResult written = WriteSheetPdf(output, record, settings, layout, scale);
    if (!written.ok) {
        printErr(QStringLiteral("%1: %2").arg(output, written.reason));
        return ExitFileError;
    }
    printOut(QStringLiteral("データシートを作成しました: %1 (%2ページ)")
                 .arg(QFileInfo(output).absoluteFilePath())
                 .arg(layout.pageCount));
    return ExitOk;
}

} // namespace aquivo::cli
