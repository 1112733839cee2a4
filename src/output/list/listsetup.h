#pragma once

#include <QString>

#include <array>
#include <optional>

namespace aquivo {

constexpr int ListGroupCount = 5;

// One group of numbered test files: folder + stem + 00..99 + ".JFE", and
// the strata file that names the ground of its borehole.
struct ListGroup
{
    QString folder;
    QString stem;
    QString strataFile;
};

// What the result list gathers, kept in JFTLIST.DAT between runs.
struct ListSetup
{
    QString ListTitle;
    std::array<ListGroup, ListGroupCount> groups;

    void clearGroups(); // the title stays
};

// "表　　現場透水試験結果一覧"
QString DefaultListTitle();

struct ListSetupResult
{
    bool ok = true;
    QString error;      // Japanese reason, empty when ok
    QString unmappable; // characters saved as "?"
};

QString ListSetupFilePath(const QString &dataFolder);

// Reads JFTLIST.DAT when it exists; a missing or unreadable file leaves
// the setup as it is (unreadable is not ok). A short or damaged file gives
// what its lines hold and leaves the rest empty. An empty title becomes
// the default title.
ListSetupResult LoadListSetup(ListSetup &setup, const QString &dataFolder);
// Writes JFTLIST.DAT; a failed write keeps the previous file whole.
ListSetupResult SaveListSetup(const ListSetup &setup, const QString &dataFolder);
// The same from and to the file's text; an empty title stays empty here.
ListSetup ReadListSetupText(const QString &text);
QString ListSetupText(const ListSetup &setup);

// A chosen test file as folder (up to and including its last separator)
// and stem (the file name less its number and extension, six characters);
// nullopt when the name is too short to hold them.
struct GroupChoice
{
    QString folder;
    QString stem;
};
std::optional<GroupChoice> GroupFromTestFile(const QString &path);

// The folder with a closing separator; an empty folder (the current
// directory) stays empty.
QString FolderWithSeparator(const QString &folder);

// The test file of number n (0..99) of a group.
QString GroupTestFilePath(const ListGroup &group, int n);

} // namespace aquivo
