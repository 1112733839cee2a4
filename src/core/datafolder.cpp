/*
 * Picks the settings folder in a fixed order (option, environment variable, program folder holding
 * the settings file, application data folder) and returns it absolute with a trailing slash. A
 * named folder is only checked, while the default one may be created.
 */
#include "datafolder.h"

#include "settings.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace aquivo {

DataFolderResult ResolveDataFolder(const QString &optionValue, const QString &programFolder, bool create)
{
    DataFolderResult result;
    QString folder = optionValue;
    if (folder.isEmpty())
        folder = qEnvironmentVariable("AQUIVO_DATA_DIR");
    // Only a folder named by the option or the variable is refused when missing; the fallback
    // choices are created instead.
    const bool named = !folder.isEmpty();
    if (!named)
        folder = QFileInfo::exists(SettingsFilePath(programFolder))
            ? programFolder
            : QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    // The folder is filled in before any check, so a refused result still carries the path.
    result.folder = QDir(folder).absolutePath();
    if (!result.folder.endsWith(QLatin1Char('/')))
        result.folder += QLatin1Char('/');

    const QFileInfo info(folder);
    const auto refuse = [&](const QString &reason) {
        result.error = QStringLiteral("%1: %2").arg(folder, reason);
        return result;
    };
    if (!info.exists()) {
        if (named)
            return refuse(QStringLiteral("データフォルダーが見つかりません。"));
        if (create && !QDir().mkpath(folder))
            return refuse(QStringLiteral("データフォルダーを作成できません。"));
        // With create false, a missing default folder comes back without an error.
        return result;
    }
    if (!info.isDir())
        return refuse(QStringLiteral("データフォルダーではなくファイルです。"));
    if (!info.isReadable() || !info.isExecutable())
        return refuse(QStringLiteral("データフォルダーを読む権限がありません。"));
    return result;
}

} // namespace aquivo
