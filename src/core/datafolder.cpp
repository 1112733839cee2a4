#include "datafolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStandardPaths>

namespace aquivo {

namespace {

// Permission bits do not tell whether a folder takes new files (read-only
// media, network shares, ACLs), so try one.
bool acceptsFiles(const QString &folder)
{
    if (folder.isEmpty() || !QDir(folder).exists())
        return false;
    const QString probe = QDir(folder).filePath(
        QStringLiteral(".aquivo-probe-%1").arg(QCoreApplication::applicationPid()));
    QFile file(probe);
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return false;
    file.close();
    file.remove();
    return true;
}

} // namespace

QString ResolveDataFolder(const QString &optionValue, const QString &programFolder)
{
    QString folder = optionValue;
    if (folder.isEmpty())
        folder = qEnvironmentVariable("AQUIVO_DATA_DIR");
    if (folder.isEmpty())
        folder = acceptsFiles(programFolder)
            ? programFolder
            : QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    QDir().mkpath(folder);
    QString path = QDir(folder).absolutePath();
    if (!path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    return path;
}

} // namespace aquivo
