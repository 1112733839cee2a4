/*
 * Reads and writes the desktop settings file as key=value lines for recent files, window places
 * and preview zooms. Each entry is checked on reading, and anything malformed is dropped rather
 * than failing the load. Writing sorts names so the output is stable. The recent-file helpers and
 * VisiblePlace work on the loaded struct between load and save.
 */
#include "desktopsettings.h"

#include <QFileInfo>

#include <algorithm>
#include <cmath>

namespace aquivo {

namespace {

const QString kRecent = QStringLiteral("Recent");
const QString kPlace = QStringLiteral("Place.");
const QString kZoom = QStringLiteral("Zoom.");
// Larger than any screen: a place beyond it is not a window's.
constexpr int kMaxCoordinate = 100000;

// Needs exactly four integers within ±kMaxCoordinate and a positive width and height: "10, 20,
// 800, 600" gives QRect(10,20,800,600), while "0,0,0,600" gives nullopt.
std::optional<QRect> readRect(const QString &value)
{
    const QStringList parts = value.split(QLatin1Char(','));
    if (parts.size() != 4)
        return std::nullopt;
    int v[4];
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        v[i] = parts[i].trimmed().toInt(&ok);
        if (!ok || std::abs(v[i]) > kMaxCoordinate)
            return std::nullopt;
    }
    if (v[2] <= 0 || v[3] <= 0)
        return std::nullopt;
    return QRect(v[0], v[1], v[2], v[3]);
}

// Only ASCII letters and digits are allowed, so "Place." with an empty or spaced name is passed
// over.
bool validName(const QString &name)
{
    return !name.isEmpty() && std::all_of(name.begin(), name.end(), [](QChar c) {
        return (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) || (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
               || (c >= QLatin1Char('0') && c <= QLatin1Char('9'));
    });
}

} // namespace

QString DesktopSettingsPath(const QString &dataFolder)
{
    return dataFolder + QStringLiteral("AQUIVO.INI");
}

DesktopSettings ReadDesktopSettingsText(const QString &text)
{
    DesktopSettings out;
    // Slots are indexed by number, so lines in any order keep their place: Recent3 then Recent1
    // reads back as 1, 3.
    QString recent[DesktopSettings::MaxRecent];
    for (const QString &rawLine : text.split(QLatin1Char('\n'))) {
        QString line = rawLine;
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        // A line with no '=' or with nothing before it is skipped.
        if (eq <= 0)
            continue;
        const QString key = line.left(eq).trimmed();
        const QString value = line.mid(eq + 1);
        if (key.startsWith(kRecent)) {
            bool ok = false;
            // "Recent9", "Recent0" or a non-number after the prefix fails the range check and is
            // ignored.
            const int n = key.mid(kRecent.size()).toInt(&ok);
            if (ok && n >= 1 && n <= DesktopSettings::MaxRecent)
                recent[n - 1] = OneLineText(value).trimmed();
        } else if (key.startsWith(kPlace) && validName(key.mid(kPlace.size()))) {
            if (const auto rect = readRect(value))
                out.places.insert(key.mid(kPlace.size()), *rect);
        } else if (key.startsWith(kZoom) && validName(key.mid(kZoom.size()))) {
            bool ok = false;
            const double zoom = value.trimmed().toDouble(&ok);
            if (ok && zoom >= DesktopSettings::MinZoom && zoom <= DesktopSettings::MaxZoom)
                out.zooms.insert(key.mid(kZoom.size()), zoom);
        }
    }
    // Kept in their order, each once.
    for (const QString &path : recent) {
        // Empty slots are skipped, and for a repeated path the lowest number wins.
        if (!path.isEmpty() && !out.recentFiles.contains(path))
            out.recentFiles.append(path);
    }
    return out;
}

QString DesktopSettingsText(const DesktopSettings &s)
{
    LineWriter w;
    // Only the first MaxRecent are written, numbered from 1, so reading them back restores the
    // same order.
    for (int i = 0; i < s.recentFiles.size() && i < DesktopSettings::MaxRecent; ++i)
        w.add(kRecent + QString::number(i + 1) + QLatin1Char('=') + OneLineText(s.recentFiles[i]));
    // Sorted, so the same settings always write the same file.
    QStringList names = s.places.keys();
    names.sort();
    for (const QString &name : names) {
        const QRect r = s.places.value(name);
        w.add(QStringLiteral("%1%2=%3,%4,%5,%6").arg(kPlace, name).arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()));
    }
    names = s.zooms.keys();
    names.sort();
    for (const QString &name : names)
        w.add(kZoom + name + QLatin1Char('=') + QString::number(s.zooms.value(name), 'g', 6));
    return w.text();
}

DesktopSettings LoadDesktopSettings(const QString &dataFolder, QString *error)
{
    const QString path = DesktopSettingsPath(dataFolder);
    // A missing file is not an error: the defaults are returned and *error is left untouched.
    if (!QFileInfo::exists(path))
        return {};
    const TextReadResult read = ReadSettingsFile(path);
    if (!read.ok) {
        if (error)
            *error = read.error;
        return {};
    }
    return ReadDesktopSettingsText(read.text);
}

TextWriteResult SaveDesktopSettings(const DesktopSettings &settings, const QString &dataFolder)
{
    return WriteSettingsFile(DesktopSettingsPath(dataFolder), DesktopSettingsText(settings));
}

void AddRecentFile(DesktopSettings &s, const QString &path)
{
    // Removing before prepending moves an existing path to the top: [a,b,c] with b added gives
    // [b,a,c]. The oldest entries fall off the end.
    s.recentFiles.removeAll(path);
    s.recentFiles.prepend(path);
    while (s.recentFiles.size() > DesktopSettings::MaxRecent)
        s.recentFiles.removeLast();
}

void RemoveRecentFile(DesktopSettings &s, const QString &path)
{
    s.recentFiles.removeAll(path);
}

std::optional<QRect> VisiblePlace(const QRect &stored, const QList<QRect> &screens)
{
    // The strip a user drags the window by: 40 pixels of it on one screen
    // are enough to take hold of.
    const QRect strip(stored.x(), stored.y(), stored.width(), 24);
    for (const QRect &screen : screens) {
        const QRect on = strip.intersected(screen);
        if (on.width() >= 40 && on.height() >= 8)
            return stored;
    }
    return std::nullopt;
}

} // namespace aquivo
