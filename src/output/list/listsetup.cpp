/*
 * Reads and writes JFTLIST.DAT in the data folder: a title line, then one line per group holding
 * folder, stem and strata file. It also builds and splits the paths of a group's numbered test
 * files. LoadListSetup reads the file through ReadSettingsFile and passes its text to
 * ReadListSetupText, and ListSetupText writes the same layout back. GroupFromTestFile and
 * GroupTestFilePath work on the same six-character "NN.JFE" tail.
 */
#include "listsetup.h"

#include "core/items.h"
#include "core/textfile.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

namespace aquivo {

namespace {

bool endsWithSeparator(const QString &folder)
{
    return folder.endsWith(QLatin1Char('/')) || folder.endsWith(QLatin1Char('\\'));
}

// Reads the texts of one line into the fields, as many as it holds from one line; the rest stay empty. Each line is
// read on its own so that a broken quote spoils only its own line.
void readLine(const QString &line, std::initializer_list<QString *> fields)
{
    ItemReader items(line);
    for (QString *field : fields) {
        // A failed read stops the line; the fields after it keep their empty defaults.
        if (!items.readText(field))
            break;
    }
}

} // namespace

void ListSetup::clearGroups()
{
    for (ListGroup &g : groups)
        g = ListGroup{};
}

QString DefaultListTitle()
{
    return QStringLiteral("表　　現場透水試験結果一覧");
}

QString ListSetupFilePath(const QString &dataFolder)
{
    return QDir(dataFolder).filePath(QStringLiteral("JFTLIST.DAT"));
}

ListSetupResult LoadListSetup(ListSetup &setup, const QString &dataFolder)
{
    ListSetupResult result;
    const QString path = ListSetupFilePath(dataFolder);
    // With no file, the setup is left untouched and the result stays ok.
    if (QFileInfo::exists(path)) {
        const TextReadResult file = ReadSettingsFile(path);
        if (file.ok) {
            // The whole setup is replaced, so groups the file has no line for become empty.
            setup = ReadListSetupText(file.text);
        } else {
            // What the window holds stays; the user is told why.
            result.ok = false;
            result.error = file.error;
        }
    }
    // This runs both after a load and when there was no file.
    if (setup.ListTitle.isEmpty())
        setup.ListTitle = DefaultListTitle();
    return result;
}

ListSetup ReadListSetupText(const QString &fileText)
{
    ListSetup read;
    // Line ends as any editor may leave them.
    QString text = fileText;
    text.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    const QStringList lines = text.split(QLatin1Char('\n'));
    if (!lines.isEmpty())
        readLine(lines.at(0), {&read.ListTitle});
    for (int g = 0; g < ListGroupCount && g + 1 < lines.size(); ++g) {
        ListGroup &group = read.groups[std::size_t(g)];
        readLine(lines.at(g + 1), {&group.folder, &group.stem, &group.strataFile});
    }
    return read;
}

QString ListSetupText(const ListSetup &setup)
{
    LineWriter out;
    // The order here must match ReadListSetupText: title first, then the groups in index order.
    out.add(TextItem(setup.ListTitle));
    for (const ListGroup &g : setup.groups)
        out.add(ItemLine({TextItem(g.folder), TextItem(g.stem), TextItem(g.strataFile)}));
    return out.text();
}

ListSetupResult SaveListSetup(const ListSetup &setup, const QString &dataFolder)
{
    const TextWriteResult written = WriteSettingsFile(ListSetupFilePath(dataFolder), ListSetupText(setup));
    return {written.ok, written.error, written.unmappable};
}

std::optional<GroupChoice> GroupFromTestFile(const QString &path)
{
    // With no separator, lastIndexOf gives -1, so the folder is empty and the name is the whole
    // path. For "C:\data\BH07.JFE" the cut is at index 7, giving folder "C:\data\" and stem "BH".
    const qsizetype cut = std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    const QString name = path.mid(cut + 1);
    // Six characters are two digits plus ".JFE". A name of exactly six characters gives an empty
    // stem.
    if (name.size() < 6)
        return std::nullopt;
    return GroupChoice{path.left(cut + 1), name.left(name.size() - 6)};
}

QString FolderWithSeparator(const QString &folder)
{
    if (folder.isEmpty() || endsWithSeparator(folder))
        return folder;
    return folder + QLatin1Char('/');
}

QString GroupTestFilePath(const ListGroup &group, int n)
{
    // The number is padded to two digits, so n = 7 gives "…07.JFE".
    return FolderWithSeparator(group.folder) + group.stem + QStringLiteral("%1.JFE").arg(n, 2, 10, QLatin1Char('0'));
}

} // namespace aquivo
