/*
 * Implements the deliver subcommand by turning the command line into a DeliveryRequest, checking
 * the options against each other, then passing the request to PrepareDelivery and RunDelivery in
 * that order. Preparation must come first, because its refusal decides whether anything is written
 * and its result is handed back into RunDelivery. During the run, a callback prints each test's
 * messages to standard error and a summary line to standard output. The problems and closing lines
 * follow once the run ends, and the exit code is ExitOk only when DeliveryComplete accepts the
 * outcome.
 */
#include "cli.h"

#include "core/savefile.h"
#include "core/settings.h"
#include "render/deliveryoutput.h"

namespace aquivo::cli {

namespace {

// Shown for --help and appended to every usage error; it is held as a char16_t literal and turned
// into a QString with fromUtf16 where used.
const char16_t kDeliverUsage[] =
    u"使い方: aquivo deliver [--data-dir DIR] [--style basic|jgs1995|jgs2003] [--sites FILE] [--dtd-dir DIR]\n"
    u"                      [--flat [--first N]] [--overwrite] [--strict] FILE.JFE... -o FOLDER";

int deliverUsageError(const QString &reason)
{
    return cli::usageError(QStringLiteral("deliver"), reason, QString::fromUtf16(kDeliverUsage));
}

} // namespace

// Checks run in a fixed order: parse errors, missing files, a missing or standard-output folder,
// --first, --sites, the data folder and then --style. Every usage refusal returns before the
// settings are loaded.
int runDeliver(QStringList args)
{
    if (helpAsked(args))
        return printUsage(QString::fromUtf16(kDeliverUsage));
    const QString overwrite = QStringLiteral("--overwrite");
    const QString strict = QStringLiteral("--strict");
    const QString flat = QStringLiteral("--flat");
    // -o and --output are two names for one valued option; the three flags take no value.
    const Arguments parsed = parseArguments(args,
                                            {{QStringLiteral("-o"), QStringLiteral("--output")},
                                             {QStringLiteral("--style")},
                                             {QStringLiteral("--first")},
                                             {QStringLiteral("--sites")},
                                             {QStringLiteral("--dtd-dir")}},
                                            {overwrite, strict, flat});
    if (!parsed.error.isEmpty())
        return deliverUsageError(parsed.error);
    if (parsed.files.isEmpty())
        return deliverUsageError(QStringLiteral("試験ファイルが指定されていません。"));

    DeliveryRequest request;
    request.files = parsed.files;
    request.folder = parsed.value(QStringLiteral("-o"));
    if (request.folder.isEmpty())
        return deliverUsageError(QStringLiteral("出力フォルダーを -o で指定してください。"));
    // Delivery writes into a folder, so '-' for standard output cannot be a destination.
    if (SaveFile::isStandardOutput(request.folder))
        return deliverUsageError(QStringLiteral("deliver の出力先はフォルダーです。標準出力 (-o -) には書き出せません。"));
    // Tree is the default layout; --flat switches to one numbered sequence, which is why --first
    // is refused without it.
    request.layout = parsed.has(flat) ? DeliveryLayout::Flat : DeliveryLayout::Tree;
    if (parsed.has(QStringLiteral("--first"))) {
        if (request.layout != DeliveryLayout::Flat)
            return deliverUsageError(QStringLiteral("--first は --flat と一緒に指定してください (フォルダー構成では孔ごとに 001 から番号を付けます)。"));
        const QString first = parsed.value(QStringLiteral("--first"));
        bool number = false;
        // toInt fails on text such as "abc" or "1.5" and leaves number false; --first 0 parses but
        // is below 1, so it is refused as well.
        request.first = first.toInt(&number);
        if (!number || request.first < 1 || request.first > MaxDeliveryNumber)
            return deliverUsageError(QStringLiteral("--first には 1 から 999 までの番号を指定してください: %1").arg(first));
    }
    if (parsed.has(QStringLiteral("--sites")) && request.layout == DeliveryLayout::Flat)
        return deliverUsageError(QStringLiteral("--sites はフォルダー構成の納品で使います (--flat とは一緒に指定できません)。"));
    // An empty result stops the command with a file error rather than a usage error.
    const QString dataFolder = dataFolderOf(parsed);
    if (dataFolder.isEmpty())
        return ExitFileError;
    request.sitesFile = parsed.value(QStringLiteral("--sites"));
    request.dtdFolder = parsed.value(QStringLiteral("--dtd-dir"));
    request.overwrite = parsed.has(overwrite);
    request.strict = parsed.has(strict);
    request.dataFolder = dataFolder;
    request.settings = loadSettings(dataFolder);
    // Without --style, the style of `aquivo sheet`: the one last chosen.
    request.style = request.settings.DataSheet;
    // An explicit --style overrides the saved choice; styleFromName gives a negative value for a
    // name it does not know.
    if (const QString styleName = parsed.value(QStringLiteral("--style")); !styleName.isEmpty()) {
        request.style = styleFromName(styleName);
        if (request.style < 0)
            return deliverUsageError(
                QStringLiteral("不明な様式です: %1 (basic, jgs1995, jgs2003 のいずれかを指定してください)").arg(styleName));
    }

    // PrepareDelivery decides before any test is written; each refusal below maps to its own exit
    // code.
    const DeliveryPreparation prepared = PrepareDelivery(request);
    switch (prepared.refusal) {
    case DeliveryRefusal::None:
        break;
    // A number too large counts as misuse of the options, so the usage text is shown with it.
    case DeliveryRefusal::NumberTooLarge:
        return deliverUsageError(prepared.reason);
    case DeliveryRefusal::FilesExist:
        // Not misuse of the command, but nothing may be replaced unasked.
        printErr(QStringLiteral("aquivo deliver: %1 (上書きするには --overwrite)").arg(prepared.reason));
        return ExitUsage;
    // Trouble with the folder or the settings is a file error; the reason is printed as it is,
    // without usage text.
    case DeliveryRefusal::FolderNotMade:
    case DeliveryRefusal::SettingsUnreadable:
        printErr(prepared.reason);
        return ExitFileError;
    }
    for (const QString &line : DeliveryNoticeLines(prepared))
        printErr(line);
    // Each test report the run passes back sends its messages to standard error and its summary
    // line to standard output, so standard output carries only the result lines. The callback
    // captures request by reference, and request outlives the call.
    const DeliveryOutcome outcome = RunDelivery(request, prepared, [&request](const DeliveryTestReport &test) {
        for (const QString &line : DeliveryTestMessages(test))
            printErr(line);
        printOut(DeliveryTestLine(request, test));
    });
    for (const QString &line : outcome.problems)
        printErr(line);
    for (const QString &line : DeliveryClosingLines(outcome))
        printOut(line);
    // Lines printed for a partial delivery stay printed; only the exit code tells whether the
    // delivery was complete.
    return DeliveryComplete(outcome) ? ExitOk : ExitFileError;
}

} // namespace aquivo::cli
