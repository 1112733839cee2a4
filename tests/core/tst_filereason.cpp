/*
 * Tests that file failures reach the user in Japanese. SystemErrorReason turns an errno code into
 * text, WithSystemReason appends that text in full-width brackets, and WriteCp932File and
 * ReadCp932File report failures without the path.
 */
#include "core/filereason.h"
#include "core/textfile.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>

using namespace aquivo;

TEST(FileReason, TheSystemsReasonsInJapanese)
{
    // The codes behind "Permission denied", "No such file or directory",
    // "Read-only file system", a full disk and the rest.
    const int codes[] = {EACCES, EPERM, ENOENT, ENOTDIR, EISDIR, EEXIST, ENOSPC, EROFS, ENAMETOOLONG, EMFILE,
                         EBUSY, EIO, EFBIG, EINVAL, 9999};
    // A Latin letter in a message would show that an English system text or a path got through.
    const QRegularExpression latin(QStringLiteral("[A-Za-z]"));
    for (const int code : codes) {
        const QString reason = SystemErrorReason(code);
        EXPECT_FALSE(reason.isEmpty()) << code;
        EXPECT_FALSE(reason.contains(latin)) << reason.toStdString();
    }
    // Code 0 gives an empty reason, so WithSystemReason returns the message unchanged.
    EXPECT_EQ(SystemErrorReason(0), QString());
    EXPECT_EQ(WithSystemReason(QStringLiteral("ファイルを作成できません。"), EROFS),
              QStringLiteral("ファイルを作成できません。（読み取り専用の場所です）"));
    EXPECT_EQ(WithSystemReason(QStringLiteral("ファイルを作成できません。"), 0), QStringLiteral("ファイルを作成できません。"));
}

TEST(FileReason, SavesThatCannotStartSayWhyInJapaneseWithoutThePath)
{
    QTemporaryDir dir;
    // A folder with this name makes the write target a directory, which must be refused.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("folder")));
    const QRegularExpression latin(QStringLiteral("[A-Za-z]"));
    const struct
    {
        QString path;
        QString reason;
    } cases[] = {
        {dir.filePath(QStringLiteral("none/x.txt")), QStringLiteral("保存先のフォルダーが見つかりません。")},
        {dir.filePath(QStringLiteral("folder")), QStringLiteral("同じ名前のフォルダーがあるため書き込めません。")},
        // The kernel's own folder takes no new files: the system says why.
        {QStringLiteral("/proc/aquivo-test.txt"), QString()},
    };
    for (const auto &c : cases) {
        const TextWriteResult written = WriteCp932File(c.path, QStringLiteral("a\r\n"));
        EXPECT_FALSE(written.ok) << c.path.toStdString();
        // An empty expected reason leaves only the general checks, since every string starts with
        // the empty one.
        if (!c.reason.isEmpty()) {
            EXPECT_EQ(written.error, c.reason);
        }
        EXPECT_TRUE(written.error.startsWith(c.reason)) << written.error.toStdString();
        EXPECT_FALSE(written.error.isEmpty());
        EXPECT_FALSE(written.error.contains(latin)) << written.error.toStdString();
    }
    // Reading a folder as a file must fail in Japanese too.
    const TextReadResult read = ReadCp932File(dir.filePath(QStringLiteral("folder")));
    EXPECT_FALSE(read.ok);
    EXPECT_FALSE(read.error.contains(latin)) << read.error.toStdString();
}
