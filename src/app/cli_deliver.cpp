#include "cli.h"

#include "core/savefile.h"
#include "core/settings.h"
#include "render/deliveryoutput.h"

namespace aquivo::cli {

namespace {

const char16_t kDeliverUsage[] = u"使い方: aquivo deliver [--data-dir DIR] [--style basic|jgs1995|jgs2003] [--first N] "
                                 u"[--overwrite] [--strict] FILE.JFE... -o FOLDER";

int deliverUsageError(const QString &reason)
{
    return cli::usageError(QStringLiteral("deliver"), reason, QString::fromUtf16(kDeliverUsage));
}

} // namespace

int runDeliver(QStringList args)
{
    const QString overwrite = QStringLiteral("--overwrite");
    const QString strict = QStringLiteral("--strict");
    const Arguments parsed = parseArguments(args,
                                            {{QStringLiteral("-o"), QStringLiteral("--output")},
                                             {QStringLiteral("--style")},
                                             {QStringLiteral("--first")}},
                                            {overwrite, strict});
    if (!parsed.error.isEmpty())
        return deliverUsageError(parsed.error);
    if (parsed.files.isEmpty())
        return deliverUsageError(QStringLiteral("試験ファイルが指定されていません。"));

    DeliveryRequest request;
    request.files = parsed.files;
    request.folder = parsed.value(QStringLiteral("-o"));
    if (request.folder.isEmpty())
        return deliverUsageError(QStringLiteral("出力フォルダーを -o で指定してください。"));
    if (const QString first = parsed.value(QStringLiteral("--first")); !first.isEmpty()) {
        bool number = false;
        request.first = first.toInt(&number);
        if (!number || request.first < 1 || request.first > MaxDeliveryNumber)
            return deliverUsageError(QStringLiteral("--first には 1 から 999 までの番号を指定してください: %1").arg(first));
    }
    if (SaveFile::isStandardOutput(request.folder))
        return deliverUsageError(QStringLiteral("deliver の出力先はフォルダーです。標準出力 (-o -) には書き出せません。"));
    const QString dataFolder = dataFolderOf(parsed);
    if (dataFolder.isEmpty())
        return ExitFileError;
    request.overwrite = parsed.flags.contains(overwrite);
    request.strict = parsed.flags.contains(strict);
    request.dataFolder = dataFolder;
    request.settings = loadSettings(dataFolder);
    // Without --style, the style of `aquivo sheet`: the one last chosen.
    request.style = request.settings.DataSheet;
    if (const QString styleName = parsed.value(QStringLiteral("--style")); !styleName.isEmpty()) {
        request.style = styleFromName(styleName);
        if (request.style < 0)
            return deliverUsageError(
                QStringLiteral("不明な様式です: %1 (basic, jgs1995, jgs2003 のいずれかを指定してください)").arg(styleName));
    }

    const DeliveryPreparation prepared = PrepareDelivery(request);
    if (prepared.refusal == DeliveryRefusal::FilesExist)
        return deliverUsageError(prepared.reason + QStringLiteral(" (上書きするには --overwrite)"));
    if (prepared.refusal != DeliveryRefusal::None)
        return deliverUsageError(prepared.reason);

    const DeliveryOutcome outcome = RunDelivery(request, [](const DeliveryTestReport &test) {
        for (const QString &line : DeliveryTestMessages(test))
            printErr(line);
        printOut(DeliveryTestLine(test));
    });
    if (!outcome.settingsError.isEmpty()) {
        printErr(outcome.settingsError);
        return ExitFileError;
    }
    if (const QString dtd = DeliveryDtdLine(request, outcome); !dtd.isEmpty())
        printOut(dtd);
    return DeliveryComplete(outcome) ? ExitOk : ExitFileError;
}

} // namespace aquivo::cli
