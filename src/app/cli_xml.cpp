#include "cli.h"

#include "core/analysis.h"
#include "core/settings.h"
#include "core/testfile.h"
#include "core/testrecord.h"
#include "exchange/exchangesettings.h"
#include "exchange/exchangexml.h"

#include <QDir>
#include <QFileInfo>

namespace aquivo::cli {

namespace {

const char16_t kXmlUsage[] = u"使い方: aquivo xml [--data-dir DIR] FILE.JFE [-o OUT.XML]";

} // namespace

int runXml(QStringList args)
{
    bool ok = true;
    const QString dataFolder = takeDataFolder(args, &ok);
    if (!ok)
        return ExitUsage;

    QString input;
    QString output;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &a = args.at(i);
        if (a == QLatin1String("-o") || a == QLatin1String("--output")) {
            if (i + 1 >= args.size()) {
                printErr(QStringLiteral("aquivo xml: %1 に出力ファイルが指定されていません。").arg(a));
                return ExitUsage;
            }
            output = args.at(++i);
        } else if (a.startsWith(QLatin1Char('-')) && a.size() > 1) {
            printErr(QStringLiteral("aquivo xml: 不明なオプションです: %1").arg(a));
            return ExitUsage;
        } else if (input.isEmpty()) {
            input = a;
        } else {
            printErr(QStringLiteral("aquivo xml: 試験ファイルは一つだけ指定してください。"));
            return ExitUsage;
        }
    }
    if (input.isEmpty()) {
        printErr(QString::fromUtf16(kXmlUsage));
        return ExitUsage;
    }
    // The name the exchange window proposes for a document of site 000, test 001.
    if (output.isEmpty())
        output = QDir::current().filePath(QStringLiteral("TS000001.XML"));

    const AppSettings settings = LoadSettings(dataFolder);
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

    ExchangeSettingsResult loaded;
    const ExchangeSettings exchange = LoadExchangeSettings(dataFolder, record.SiteNo, &loaded);
    if (!loaded.ok) {
        printErr(QStringLiteral("%1: %2").arg(ExchangeSettingsPath(dataFolder), loaded.error));
        return ExitFileError;
    }

    const ExchangeXmlResult written = WriteExchangeXml(record, exchange, output);
    if (!written.ok) {
        printErr(QStringLiteral("%1: %2").arg(output, written.error));
        return ExitFileError;
    }
    printOut(QStringLiteral("XMLファイルを作成しました: %1").arg(QFileInfo(output).absoluteFilePath()));
    return ExitOk;
}

} // namespace aquivo::cli
