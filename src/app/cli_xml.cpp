/*
 * Runs the "xml" subcommand, which writes the exchange XML of one test. The test must be loaded
 * before the exchange settings, because those settings are read for the record's site number.
 * Argument errors come back as usage errors, and failures to read or write files come back as file
 * errors, each naming the file involved.
 */
#include "cli.h"

#include "core/savefile.h"
#include "core/settings.h"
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
    if (helpAsked(args))
        return printUsage(QString::fromUtf16(kXmlUsage));
    const Arguments parsed = parseArguments(args, {{QStringLiteral("-o"), QStringLiteral("--output")}});
    // Exactly one test file is required; when none is given, the reason passed on is empty and
    // only the usage is shown.
    if (!parsed.error.isEmpty() || parsed.files.size() != 1) {
        const QString reason = !parsed.error.isEmpty() ? parsed.error
            : parsed.files.size() > 1                 ? QStringLiteral("試験ファイルは一つだけ指定してください。")
                                                      : QString();
        return usageError(QStringLiteral("xml"), reason, QString::fromUtf16(kXmlUsage));
    }
    const QString dataFolder = dataFolderOf(parsed);
    if (dataFolder.isEmpty())
        return ExitFileError;
    const QString input = parsed.files.constFirst();
    // The name the exchange window proposes for a document of site 000, test 001.
    QString output = parsed.value(QStringLiteral("-o"));
    if (output.isEmpty())
        output = QDir::current().filePath(QStringLiteral("TS000001.XML"));

    // Besides the test and the settings file, the exchange settings file is also protected from
    // being overwritten by the output.
    if (refuseOwnInput(QStringLiteral("xml"), QString::fromUtf16(kXmlUsage), output,
                       {input, SettingsFilePath(dataFolder), ExchangeSettingsPath(dataFolder)}))
        return ExitUsage;
    const AppSettings settings = loadSettings(dataFolder);
    TestRecord record;
    if (!loadTest(input, settings, record))
        return ExitFileError;

    ExchangeSettingsResult loaded;
    // The exchange settings depend on record.SiteNo, so this step can only run after loadTest; a
    // read failure is reported against the exchange settings path.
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
    // Standard output is named as given, while a file is shown by its absolute path.
    printResult(output, QStringLiteral("XMLファイルを作成しました: %1").arg(SaveFile::isStandardOutput(output) ? output : QFileInfo(output).absoluteFilePath()));
    return ExitOk;
}

} // namespace aquivo::cli
