/*
 * Keeps the stratum names the editor offers in a settings file in the data folder, one quoted item
 * per line. Loading falls back to ten built-in names, and UpdateStratumNames keeps the list
 * most-recent-first before SaveStratumNames writes it.
 */
#include "stratumnames.h"

#include "core/items.h"
#include "core/textfile.h"

#include <QDir>
#include <QFileInfo>

namespace aquivo {

QString StratumNamesPath(const QString &dataFolder)
{
    return QDir(dataFolder).filePath(QStringLiteral("VeldrinITEM.TXT"));
}

QStringList DefaultStratumNames()
{
    return {QStringLiteral("粘性土"), QStringLiteral("砂質土"), QStringLiteral("礫混り土"),
            QStringLiteral("軟岩"),   QStringLiteral("中硬岩"), QStringLiteral("硬岩"),
            QStringLiteral("移動層"), QStringLiteral("不動層"), QStringLiteral("移動岩塊"),
            QStringLiteral("基岩")};
}

QStringList ReadStratumNamesText(const QString &text)
{
    QStringList names;
    ItemReader items(text);
    QString name;
    // Empty items are skipped and do not count toward the limit of StratumNameCount names.
    while (names.size() < StratumNameCount && items.readText(&name)) {
        if (!name.isEmpty())
            names.append(name);
    }
    return names;
}

StratumNamesResult LoadStratumNames(const QString &dataFolder)
{
    StratumNamesResult result;
    const QString path = StratumNamesPath(dataFolder);
    // A missing file is created from the defaults; ok then tells only whether that write
    // succeeded.
    if (!QFileInfo::exists(path)) {
        result.names = DefaultStratumNames();
        const TextWriteResult created = SaveStratumNames(result.names, dataFolder);
        result.ok = created.ok;
        result.error = created.error;
        return result;
    }
    const TextReadResult file = ReadSettingsFile(path);
    if (!file.ok) {
        result.names = DefaultStratumNames();
        // The defaults are used for an unreadable file, with ok false and the read's error kept.
        result.error = file.error;
        return result;
    }
    result.names = ReadStratumNamesText(file.text);
    result.ok = true;
    return result;
}

TextWriteResult SaveStratumNames(const QStringList &names, const QString &dataFolder)
{
    return WriteSettingsFile(StratumNamesPath(dataFolder), StratumNamesText(names));
}

QString StratumNamesText(const QStringList &names)
{
    LineWriter out;
    for (const QString &name : names) {
        if (!name.isEmpty())
            out.add(TextItem(name));
    }
    return out.text();
}

bool UpdateStratumNames(QStringList &names, const QString &name)
{
    // An empty field left behind must not push a stored name out.
    if (name.isEmpty() || (!names.isEmpty() && names.first() == name))
        return false;
    // Example: with A, B, C, taking C gives C, A, B; a new name on a full list of 20 pushes the
    // last one out.
    names.removeAll(name);
    names.prepend(name);
    while (names.size() > StratumNameCount)
        names.removeLast();
    return true;
}

} // namespace aquivo
