#include "datafolder.h"

#include "settings.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace aquivo {

QString ResolveDataFolder(const QString &optionValue, const QString &programFolder)
{
    QString folder = optionValue;
    if (folder.isEmpty())
        folder = qEnvironmentVariable("AQUIVO_DATA_DIR");
    if (folder.isEmpty())
        folder = QFileInfo::exists(SettingsFilePath(programFolder))
            ? programFolder
            : QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    QDir().mkpath(folder);
    QString path = QDir(folder).absolutePath();
    if (!path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    return path;
}

} // namespace aquivo
