#include "core/savefile.h"
#include "core/textfile.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

using namespace aquivo;

namespace {

QByteArray bytesOf(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void put(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

QStringList hiddenEntries(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

bool makeSocket(const QString &path)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray name = QFile::encodeName(path);
    if (fd < 0 || std::size_t(name.size()) >= sizeof(address.sun_path))
        return false;
    std::memcpy(address.sun_path, name.constData(), std::size_t(name.size()));
    const bool bound = ::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof(address)) == 0;
    ::close(fd);
    return bound;
}

} // namespace

// A device, a pipe or a socket in place of the file, or a link to one, is
// refused: a save never replaces it by a regular file.
TEST(SaveFile, RefusesWhatIsNoRegularFile)
{
    QTemporaryDir dir;
    const QString fifo = dir.filePath(QStringLiteral("pipe"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString socket = dir.filePath(QStringLiteral("sock"));
    ASSERT_TRUE(makeSocket(socket));
    const QString toNull = dir.filePath(QStringLiteral("null-link"));
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/null"), toNull));
    for (const QString &target : {QStringLiteral("/dev/null"), fifo, socket, toNull}) {
        SCOPED_TRACE(target.toStdString());
        const QFileInfo before(target);
        const TextWriteResult r = WriteCp932File(target, QStringLiteral("a\r\n"));
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.error, QStringLiteral("通常のファイルではないため書き込めません（デバイス、パイプ、ソケットには書き出しません）。"));
        EXPECT_FALSE(QFileInfo(QFileInfo(target).canonicalFilePath()).isFile());
    }
    struct stat null {};
    ASSERT_EQ(::stat("/dev/null", &null), 0);
    EXPECT_TRUE(S_ISCHR(null.st_mode));
    EXPECT_EQ(hiddenEntries(dir.path()), (QStringList{QStringLiteral("null-link"), QStringLiteral("pipe"), QStringLiteral("sock")}));
}

// Through a link the file it names is replaced, with its permissions, and
// the link stays a link.
TEST(SaveFile, WritesThroughALinkKeepingThePermissions)
{
    QTemporaryDir dir;
    const QString real = dir.filePath(QStringLiteral("real.txt"));
    put(real, "old");
    ASSERT_TRUE(QFile::setPermissions(real, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup));
    const QString link = dir.filePath(QStringLiteral("link.txt"));
    ASSERT_TRUE(QFile::link(real, link));
    ASSERT_TRUE(WriteCp932File(link, QStringLiteral("new\r\n")).ok);
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(bytesOf(real), QByteArray("new\r\n"));
    EXPECT_EQ(QFileInfo(real).permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteGroup),
              QFileDevice::ReadGroup);
    EXPECT_EQ(hiddenEntries(dir.path()), (QStringList{QStringLiteral("link.txt"), QStringLiteral("real.txt")}));
}

// The temporary file is named after the target and lies beside it until
// the save is placed; a save left unplaced leaves nothing behind.
TEST(SaveFile, TemporaryBesideTheTargetUntilPlaced)
{
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("T.JFE"));
    put(target, "old");
    {
        SaveFile file(target);
        QString error;
        ASSERT_TRUE(file.begin(&error)) << error.toStdString();
        file.write("new");
        ASSERT_TRUE(file.finish(&error)) << error.toStdString();
        const QString temporary = QFileInfo(file.temporaryPath()).fileName();
        EXPECT_TRUE(temporary.startsWith(QLatin1String(".T.JFE.aquivo-"))) << temporary.toStdString();
        EXPECT_TRUE(IsSaveTemporaryName(temporary));
        EXPECT_EQ(bytesOf(target), QByteArray("old"));
    }
    EXPECT_EQ(bytesOf(target), QByteArray("old"));
    EXPECT_EQ(hiddenEntries(dir.path()), QStringList{QStringLiteral("T.JFE")});
}

// Until every byte is on the disk the file has no name: a save killed
// while writing leaves nothing in the folder. (Only where the folder's
// file system makes nameless files.)
TEST(SaveFile, NoNameUntilFinished)
{
    QTemporaryDir dir;
    const int probe = ::open(QFile::encodeName(dir.path()).constData(), O_TMPFILE | O_WRONLY, 0600);
    if (probe < 0)
        GTEST_SKIP() << "no nameless files in " << dir.path().toStdString();
    ::close(probe);
    const QString target = dir.filePath(QStringLiteral("T.JFE"));
    put(target, "old");
    SaveFile file(target);
    QString error;
    ASSERT_TRUE(file.begin(&error)) << error.toStdString();
    file.write(QByteArray(1 << 20, 'x'));
    EXPECT_EQ(hiddenEntries(dir.path()), QStringList{QStringLiteral("T.JFE")});
    ASSERT_TRUE(file.finish(&error)) << error.toStdString();
    EXPECT_EQ(hiddenEntries(dir.path()).size(), 2);
    EXPECT_EQ(QFileInfo(file.temporaryPath()).size(), 1 << 20);
    ASSERT_TRUE(file.place(&error)) << error.toStdString();
    EXPECT_EQ(hiddenEntries(dir.path()), QStringList{QStringLiteral("T.JFE")});
    EXPECT_EQ(QFileInfo(target).size(), 1 << 20);
}

// A link that loops or names nothing is no place to save: refused with the
// reason, the link left as it was and nothing made where it points.
TEST(SaveFile, RefusesLinksThatLoopOrLeadNowhere)
{
    QTemporaryDir dir;
    const QString a = dir.filePath(QStringLiteral("a")), b = dir.filePath(QStringLiteral("b"));
    ASSERT_TRUE(QFile::link(b, a));
    ASSERT_TRUE(QFile::link(a, b));
    const QString dangling = dir.filePath(QStringLiteral("d.txt"));
    ASSERT_TRUE(QFile::link(dir.filePath(QStringLiteral("gone.txt")), dangling));
    const struct
    {
        QString path;
        QString reason;
    } cases[] = {
        {a, QStringLiteral("シンボリックリンクが循環しているため書き込めません。")},
        {a + QStringLiteral("/x.txt"), QStringLiteral("シンボリックリンクが循環しているため書き込めません。")},
        {dangling, QStringLiteral("シンボリックリンクのリンク先がないため書き込めません。")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        const TextWriteResult r = WriteCp932File(c.path, QStringLiteral("a\r\n"));
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.error, c.reason);
    }
    EXPECT_EQ(hiddenEntries(dir.path()), (QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("d.txt")}));
    EXPECT_TRUE(QFileInfo(a).isSymLink() && QFileInfo(dangling).isSymLink());
}

// One file by any name: a hard link and a symbolic link are the same file,
// a copy is not.
TEST(SaveFile, SameFileByDeviceAndInode)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("T.JFE"));
    put(file, "x");
    const QString hard = dir.filePath(QStringLiteral("hard.JFE")), soft = dir.filePath(QStringLiteral("soft.JFE"));
    const QString copy = dir.filePath(QStringLiteral("copy.JFE"));
    ASSERT_EQ(::link(QFile::encodeName(file).constData(), QFile::encodeName(hard).constData()), 0);
    ASSERT_TRUE(QFile::link(file, soft));
    ASSERT_TRUE(QFile::copy(file, copy));
    EXPECT_TRUE(IsSameFile(file, hard));
    EXPECT_TRUE(IsSameFile(soft, hard));
    EXPECT_TRUE(IsSameFile(file, dir.path() + QStringLiteral("/./T.JFE")));
    EXPECT_FALSE(IsSameFile(file, copy));
    EXPECT_FALSE(IsSameFile(file, dir.filePath(QStringLiteral("missing.JFE"))));
    EXPECT_FALSE(IsSameFile(dir.filePath(QStringLiteral("missing.JFE")), dir.filePath(QStringLiteral("missing.JFE"))));
}

// A crash leaves a temporary file; the next save to that folder takes away
// those older than a day, and never a younger one that may be another
// save's at work.
TEST(SaveFile, RemovesOnlyTemporariesOlderThanADay)
{
    QTemporaryDir dir;
    const auto stray = [&](const QString &name, qint64 ageSeconds) {
        const QString path = dir.filePath(name);
        put(path, "half");
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(QDateTime::currentDateTimeUtc().addSecs(-ageSeconds), QFileDevice::FileModificationTime));
    };
    stray(QStringLiteral(".A.PDF.aquivo-Ab12Cd"), 2 * 24 * 3600);
    stray(QStringLiteral(".B.XML.aquivo-Xy34Zw"), 3600);
    stray(QStringLiteral(".notes.aquivo-draft"), 5 * 24 * 3600); // not a name of ours
    ASSERT_TRUE(WriteCp932File(dir.filePath(QStringLiteral("C.TXT")), QStringLiteral("c\r\n")).ok);
    EXPECT_EQ(hiddenEntries(dir.path()), (QStringList{QStringLiteral(".B.XML.aquivo-Xy34Zw"),
                                                      QStringLiteral(".notes.aquivo-draft"), QStringLiteral("C.TXT")}));
}

// Asked not to replace, a name taken between the check and the rename is
// refused at the rename, and what took it stays.
TEST(SaveFile, NoReplaceHoldsUpToTheRename)
{
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("TS000001.PDF"));
    SaveFile file(target, SaveFile::Existing::Refuse);
    QString error;
    ASSERT_TRUE(file.begin(&error));
    file.write("mine");
    put(target, "theirs"); // another run got there first
    EXPECT_FALSE(file.commit(&error));
    EXPECT_EQ(error, QStringLiteral("同じ名前のファイルがあるため書き込みません。"));
    EXPECT_EQ(bytesOf(target), QByteArray("theirs"));
    EXPECT_EQ(hiddenEntries(dir.path()), QStringList{QStringLiteral("TS000001.PDF")});

    SaveFile again(target, SaveFile::Existing::Refuse);
    EXPECT_FALSE(again.begin(&error));
    EXPECT_EQ(error, QStringLiteral("同じ名前のファイルがあるため書き込みません。"));
}

// A settings file that exists but cannot be read is kept as it is.
TEST(SettingsFile, AnUnreadableOneIsNeverWrittenOver)
{
    QTemporaryDir dir;
    const QString binary = dir.filePath(QStringLiteral("JFTSET.INI"));
    put(binary, QByteArray("MaxData=400\r\n\0", 14));
    const QString large = dir.filePath(QStringLiteral("JFTITEM.TXT"));
    put(large, QByteArray(int(MaxSettingsFileBytes) + 1, 'a'));
    const QString fine = dir.filePath(QStringLiteral("JFTLIST.DAT"));
    put(fine, "\"old\"\r\n");
    for (const QString &path : {binary, large}) {
        SCOPED_TRACE(path.toStdString());
        const QByteArray before = bytesOf(path);
        const TextWriteResult r = WriteSettingsFile(path, QStringLiteral("MaxData=500\r\n"));
        EXPECT_FALSE(r.ok);
        EXPECT_TRUE(r.error.startsWith(QStringLiteral("設定ファイルを読めないため、上書きしません"))) << r.error.toStdString();
        EXPECT_EQ(bytesOf(path), before);
    }
    EXPECT_TRUE(WriteSettingsFile(fine, QStringLiteral("\"new\"\r\n")).ok);
    EXPECT_TRUE(WriteSettingsFile(dir.filePath(QStringLiteral("NEW.INI")), QStringLiteral("a\r\n")).ok);
    const QStringList unreadable = UnreadableFiles({binary, large, fine, dir.filePath(QStringLiteral("MISSING.INI"))});
    ASSERT_EQ(unreadable.size(), 2);
    EXPECT_TRUE(unreadable[0].startsWith(binary + QStringLiteral(": バイナリファイル")));
    EXPECT_TRUE(unreadable[1].startsWith(large + QStringLiteral(": ファイルが大きすぎます")));
}
