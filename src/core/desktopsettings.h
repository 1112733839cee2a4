#pragma once

#include "textfile.h"

#include <QHash>
#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>

#include <optional>

namespace aquivo {

// What the desktop keeps between runs, in a file of the program's own in
// the data folder, so JFTSET.INI keeps its layout: the files used last and
// where the windows were.
struct DesktopSettings
{
    static constexpr int MaxRecent = 8;
    static constexpr double MinZoom = 0.25;
    static constexpr double MaxZoom = 8.0;

    QStringList recentFiles;     // newest first
    QHash<QString, QRect> places; // window name: frame place and size
    QHash<QString, double> zooms; // preview name: zoom
};

QString DesktopSettingsPath(const QString &dataFolder);
// Lines of key=value; what is not understood is passed over.
DesktopSettings ReadDesktopSettingsText(const QString &text);
QString DesktopSettingsText(const DesktopSettings &settings);
// A missing or unreadable file gives the defaults; *error says why it
// could not be read.
DesktopSettings LoadDesktopSettings(const QString &dataFolder, QString *error = nullptr);
TextWriteResult SaveDesktopSettings(const DesktopSettings &settings, const QString &dataFolder);

// Opened or saved: to the top of the list, once, at most MaxRecent kept.
void AddRecentFile(DesktopSettings &settings, const QString &path);
void RemoveRecentFile(DesktopSettings &settings, const QString &path);

// The stored place when enough of the window's title strip lies on one of
// the screens to take hold of it; otherwise nullopt (the screen is gone).
std::optional<QRect> VisiblePlace(const QRect &stored, const QList<QRect> &screens);

} // namespace aquivo
