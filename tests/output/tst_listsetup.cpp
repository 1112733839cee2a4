/*
 * Tests saving and loading the list setup and the path rules for a list group. The setup is a
 * title plus groups of folder, stem and strata file, saved as double-quoted, comma-separated CP932
 * lines that each end in CRLF. Loading is lenient: a missing file keeps what is held, and a short
 * or damaged file yields whatever fields it can parse. The remaining tests cover how a chosen
 * test-file path splits into folder and stem, and how a group plus a two-digit number builds a
 * path again.
 */
#include "output/list/listsetup.h"

#include "core/cp932.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace aquivo;

namespace {

// ASSERT_TRUE inside a void helper returns from the helper only, so a failed open skips the write
// and the calling test carries on.
void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// An unreadable file gives an empty array, so a failed save shows up as failed expectations on the
// bytes rather than an exception.
QByteArray setupFileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Fills groups 0, 2 and 4 and leaves 1 and 3 default. The values cover a space and non-ASCII text
// in a folder, a comma inside a folder that quoting must protect, an empty strata file and an
// empty folder.
ListSetup sample()
{
    ListSetup s;
    s.ListTitle = QStringLiteral("表１　透水試験結果");
    s.groups[0] = {QStringLiteral("/data/現場 A/"), QStringLiteral("BH"), QStringLiteral("/data/現場 A/BH.CLM")};
    s.groups[2] = {QStringLiteral("sub,dir/"), QStringLiteral("No"), QString()};
    s.groups[4] = {QString(), QStringLiteral("T"), QStringLiteral("x.BOR")};
    return s;
}

// Checks every group field by field; the title is compared separately by the callers.
bool sameGroups(const ListSetup &a, const ListSetup &b)
{
    for (int g = 0; g < ListGroupCount; ++g) {
        const ListGroup &x = a.groups[std::size_t(g)];
        const ListGroup &y = b.groups[std::size_t(g)];
        if (x.folder != y.folder || x.stem != y.stem || x.strataFile != y.strataFile)
            return false;
    }
    return true;
}

} // namespace

TEST(ListSetupFile, WritesSixQuotedLinesAndReadsThemBack)
{
    QTemporaryDir dir;
    const ListSetup saved = sample();
    ASSERT_TRUE(SaveListSetup(saved, dir.path()).ok);

    const QByteArray bytes = setupFileBytes(ListSetupFilePath(dir.path()));
    // Six line ends: the title line, then group lines through groups[4], which the endsWith check
    // below shows is the last line.
    EXPECT_EQ(bytes.count("\r\n"), 6);
    // The title and group 0's folder and stem, each quoted and comma-separated, are compared after
    // encoding the expected text to CP932.
    EXPECT_TRUE(bytes.startsWith(EncodeCp932(u"\"表１　透水試験結果\"\r\n\"/data/現場 A/\",\"BH\",").bytes));
    // Group 4's empty folder is still written as an empty quoted field, so field positions stay
    // fixed.
    EXPECT_TRUE(bytes.endsWith("\"\",\"T\",\"x.BOR\"\r\n"));

    ListSetup loaded;
    ASSERT_TRUE(LoadListSetup(loaded, dir.path()).ok);
    EXPECT_EQ(loaded.ListTitle, saved.ListTitle);
    EXPECT_TRUE(sameGroups(loaded, saved));
}

TEST(ListSetupFile, MissingFileKeepsWhatIsHeldAndEmptyTitleBecomesDefault)
{
    QTemporaryDir dir;
    ListSetup held = sample();
    held.ListTitle.clear();
    // With no file present, loading reports success, keeps the held groups and replaces only the
    // empty title with the default.
    EXPECT_TRUE(LoadListSetup(held, dir.path()).ok);
    EXPECT_EQ(held.ListTitle, DefaultListTitle());
    EXPECT_EQ(held.groups[0].stem, QStringLiteral("BH"));

    // A title saved empty comes back as the default.
    ASSERT_TRUE(SaveListSetup(held, dir.path()).ok);
    // This starts from sample's non-empty title, so the default title it ends up with must come
    // from the saved file.
    ListSetup again = sample();
    LoadListSetup(again, dir.path());
    EXPECT_EQ(again.ListTitle, QStringLiteral("表　　現場透水試験結果一覧"));
}

TEST(ListSetupFile, ShortOrDamagedFileLoadsWhatItCan)
{
    struct Case
    {
        const char *name;
        QByteArray bytes;
        QString title;
        std::array<QString, 3> group0;
        std::array<QString, 3> group1;
    };
    const QString def = DefaultListTitle();
    // Cases: a folder-only line fills just that group's folder, and the following line still goes
    // to group 1. An unclosed quote runs to the end of its line. Unquoted fields are trimmed, and
    // a bare LF ends a line. An empty file gives the default title.
    const Case cases[] = {
        {"title only", "\"T\"\r\n", QStringLiteral("T"), {}, {}},
        {"two lines, no final line end", "\"T\"\r\n\"a/\",\"BH\",\"s.CLM\"", QStringLiteral("T"),
         {QStringLiteral("a/"), QStringLiteral("BH"), QStringLiteral("s.CLM")}, {}},
        {"group with one item", "\"T\"\r\n\"a/\"\r\n\"b/\",\"C\",\"\"\r\n", QStringLiteral("T"),
         {QStringLiteral("a/"), {}, {}}, {QStringLiteral("b/"), QStringLiteral("C"), {}}},
        // An unclosed quote spoils its own line only.
        {"unclosed quotes", "\"T\r\n\"a/\",\"BH\r\n\"b/\",\"C\",\"\"\r\n", QStringLiteral("T"),
         {QStringLiteral("a/"), QStringLiteral("BH"), {}}, {QStringLiteral("b/"), QStringLiteral("C"), {}}},
        {"bare texts and LF", "T2\n a/ , BH \n", QStringLiteral("T2"), {QStringLiteral("a/"), QStringLiteral("BH"), {}}, {}},
        {"empty file", "", def, {}, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        writeBytes(ListSetupFilePath(dir.path()), c.bytes);
        ListSetup setup = sample(); // what the run held before: all of it is replaced
        EXPECT_TRUE(LoadListSetup(setup, dir.path()).ok);
        EXPECT_EQ(setup.ListTitle, c.title);
        const auto &g0 = setup.groups[0];
        const auto &g1 = setup.groups[1];
        EXPECT_EQ(g0.folder, c.group0[0]);
        EXPECT_EQ(g0.stem, c.group0[1]);
        EXPECT_EQ(g0.strataFile, c.group0[2]);
        EXPECT_EQ(g1.folder, c.group1[0]);
        EXPECT_EQ(g1.stem, c.group1[1]);
        EXPECT_EQ(g1.strataFile, c.group1[2]);
        // Groups from index 2 on, which sample filled, must all be cleared; only their stems are
        // checked.
        for (int g = 2; g < ListGroupCount; ++g)
            EXPECT_TRUE(setup.groups[std::size_t(g)].stem.isEmpty());
    }
}

TEST(ListSetupFile, UnreadableFileIsReportedAndLeavesTheSetup)
{
    QTemporaryDir dir;
    // Opening the setup path fails, so loading reports an error text and leaves the setup
    // unchanged, and saving fails as well.
    QDir(dir.path()).mkdir(QStringLiteral("JFTLIST.DAT")); // a folder in its place
    ListSetup setup = sample();
    const ListSetupResult r = LoadListSetup(setup, dir.path());
    EXPECT_FALSE(r.ok);
    EXPECT_FALSE(r.error.isEmpty());
    EXPECT_EQ(setup.groups[0].stem, QStringLiteral("BH"));
    EXPECT_FALSE(SaveListSetup(setup, dir.path()).ok);
}

TEST(ListGroupPaths, ChosenTestFileGivesFolderAndStem)
{
    struct Case
    {
        QString path;
        bool ok;
        QString folder;
        QString stem;
    };
    // The last two characters before the extension are the number; the stem is what comes before
    // them. "/a.b/No.1-07.jfe" gives folder "/a.b/" and stem "No.1-", which shows that dots and a
    // lower-case extension are accepted. "05.JFE" gives an empty stem, while "5.JFE" is too short
    // and yields no group. Backslash folders are kept as they are.
    const Case cases[] = {
        {QStringLiteral("D:\\work\\T12.JFE"), true, QStringLiteral("D:\\work\\"), QStringLiteral("T")},
        {QStringLiteral("/home/u/site/BH05.JFE"), true, QStringLiteral("/home/u/site/"), QStringLiteral("BH")},
        {QStringLiteral("/a.b/No.1-07.jfe"), true, QStringLiteral("/a.b/"), QStringLiteral("No.1-")},
        {QStringLiteral("BH05.JFE"), true, QString(), QStringLiteral("BH")},
        {QStringLiteral("/x/05.JFE"), true, QStringLiteral("/x/"), QString()},
        {QStringLiteral("/x/5.JFE"), false, {}, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(qPrintable(c.path));
        const auto g = GroupFromTestFile(c.path);
        ASSERT_EQ(g.has_value(), c.ok);
        if (g) {
            EXPECT_EQ(g->folder, c.folder);
            EXPECT_EQ(g->stem, c.stem);
        }
    }
}

TEST(ListGroupPaths, TestFilePathAddsTheSeparatorAndTwoDigits)
{
    // A missing trailing separator is added, the number is padded to two digits (7 becomes "07"),
    // and ".JFE" is appended.
    EXPECT_EQ(GroupTestFilePath({QStringLiteral("/s"), QStringLiteral("BH"), {}}, 7), QStringLiteral("/s/BH07.JFE"));
    EXPECT_EQ(GroupTestFilePath({QStringLiteral("/s/"), QStringLiteral("BH"), {}}, 99), QStringLiteral("/s/BH99.JFE"));
    // An empty folder is the current directory.
    EXPECT_EQ(GroupTestFilePath({QString(), QStringLiteral("K"), {}}, 0), QStringLiteral("K00.JFE"));
}
