#include "savefile.h"

#include "filereason.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryFile>

#include <cerrno>
#include <cstdio>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace aquivo {

namespace {

const QLatin1String kTemporaryMark(".aquivo-");

// A temporary file younger than this may belong to a save still running.
constexpr qint64 kStaleSeconds = 24 * 60 * 60;

// Temporary files a crash left in the folder, older than a day.
void removeStaleTemporaries(const QDir &folder)
{
    const QDateTime before = QDateTime::currentDateTimeUtc().addSecs(-kStaleSeconds);
    const QFileInfoList entries = folder.entryInfoList({QStringLiteral(".*.aquivo-*")},
                                                       QDir::Files | QDir::Hidden | QDir::NoSymLinks);
    for (const QFileInfo &entry : entries) {
        if (IsSaveTemporaryName(entry.fileName()) && entry.lastModified().toUTC() < before)
            QFile::remove(entry.absoluteFilePath());
    }
}

// The permissions a new file gets: read and write for all, less the
// process's mask, as the system would give a file it creates.
QFileDevice::Permissions newFilePermissions()
{
    QFileDevice::Permissions p = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser
        | QFileDevice::WriteUser | QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ReadOther
        | QFileDevice::WriteOther;
#ifndef Q_OS_WIN
    const mode_t mask = ::umask(0);
    ::umask(mask);
    if (mask & S_IWGRP)
        p &= ~QFileDevice::WriteGroup;
    if (mask & S_IRGRP)
        p &= ~QFileDevice::ReadGroup;
    if (mask & S_IWOTH)
        p &= ~QFileDevice::WriteOther;
    if (mask & S_IROTH)
        p &= ~QFileDevice::ReadOther;
#endif
    return p;
}

// Six letters or digits for a temporary name.
QString randomSuffix()
{
    static const char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QString suffix;
    for (int i = 0; i < 6; ++i)
        suffix += QLatin1Char(letters[QRandomGenerator::global()->bounded(int(sizeof letters - 1))]);
    return suffix;
}

// Renames from over to; 0 or the system's error code.
int renameInto(const QString &from, const QString &to, bool replace)
{
#ifdef Q_OS_WIN
    const DWORD flags = MOVEFILE_WRITE_THROUGH | (replace ? MOVEFILE_REPLACE_EXISTING : 0);
    if (MoveFileExW(reinterpret_cast<LPCWSTR>(from.utf16()), reinterpret_cast<LPCWSTR>(to.utf16()), flags))
        return 0;
    return GetLastError() == ERROR_ALREADY_EXISTS || GetLastError() == ERROR_FILE_EXISTS ? EEXIST : EIO;
#else
    const QByteArray f = QFile::encodeName(from);
    const QByteArray t = QFile::encodeName(to);
    if (replace)
        return ::rename(f.constData(), t.constData()) == 0 ? 0 : errno;
#ifdef RENAME_NOREPLACE
    if (::renameat2(AT_FDCWD, f.constData(), AT_FDCWD, t.constData(), RENAME_NOREPLACE) == 0)
        return 0;
    if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP)
        return errno;
#endif
    // Where the file system cannot rename without replacing: a hard link
    // refuses an existing name as well.
    if (::link(f.constData(), t.constData()) != 0)
        return errno;
    ::unlink(f.constData());
    return 0;
#endif
}

// The file a path finally names: symbolic links followed.
QString followLinks(const QString &path)
{
    QString current = QFileInfo(path).absoluteFilePath();
    for (int hops = 0; hops < 32; ++hops) {
        const QFileInfo info(current);
        if (!info.isSymLink())
            return current;
        const QString next = info.symLinkTarget();
        if (next.isEmpty())
            return current;
        current = QFileInfo(next).absoluteFilePath();
    }
    return current;
}

} // namespace

bool IsSameFile(const QString &a, const QString &b)
{
#ifdef Q_OS_WIN
    const QFileInfo x(a), y(b);
    return x.exists() && y.exists() && x.canonicalFilePath().compare(y.canonicalFilePath(), Qt::CaseInsensitive) == 0;
#else
    struct stat x {}, y {};
    return ::stat(QFile::encodeName(a).constData(), &x) == 0 && ::stat(QFile::encodeName(b).constData(), &y) == 0
        && x.st_dev == y.st_dev && x.st_ino == y.st_ino;
#endif
}

int RenameFile(const QString &from, const QString &to, bool replace)
{
    return renameInto(from, to, replace);
}

bool IsSaveTemporaryName(const QString &fileName)
{
    static const QRegularExpression pattern(QStringLiteral("^\\..+\\.aquivo-[A-Za-z0-9]{6}$"));
    return pattern.match(fileName).hasMatch();
}

SaveFile::SaveFile(const QString &path, Existing existing)
    : m_path(path)
    , m_existing(existing)
{
}

SaveFile::~SaveFile()
{
    // Never placed: the temporary file goes.
    if (!m_temporary.isEmpty())
        cancel();
}

bool SaveFile::fail(QString *error, const QString &reason)
{
    *error = reason;
    cancel();
    return false;
}

bool SaveFile::begin(QString *error)
{
    m_asked = m_written = 0;
    m_errno = 0;
    m_finished = false;
    m_anonymous = false;
    if (isStandardOutput(m_path)) {
        m_target = m_path;
        m_file = std::make_unique<QFile>();
        // Straight to the descriptor, past the stream's buffer: a failure
        // here is this save's own, said once with its name.
        std::fflush(stdout);
        errno = 0;
        if (!m_file->open(fileno(stdout), QIODevice::WriteOnly, QFileDevice::DontCloseHandle)) {
            *error = StandardOutputFailure(errno);
            return false;
        }
        return QIODevice::open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    }

#ifndef Q_OS_WIN
    // A link that leads nowhere names no file to replace: writing through
    // it, or over it, would save where the user did not look.
    struct stat named {};
    const QByteArray encodedPath = QFile::encodeName(m_path);
    if (::stat(encodedPath.constData(), &named) != 0) {
        if (errno == ELOOP) {
            *error = QStringLiteral("シンボリックリンクが循環しているため書き込めません。");
            return false;
        }
        if (errno == ENOENT && ::lstat(encodedPath.constData(), &named) == 0 && S_ISLNK(named.st_mode)) {
            *error = QStringLiteral("シンボリックリンクのリンク先がないため書き込めません。");
            return false;
        }
    }
#endif
    m_target = followLinks(m_path);
    const QFileInfo info(m_target);
    if (!info.absoluteDir().exists()) {
        *error = QStringLiteral("保存先のフォルダーが見つかりません。");
        return false;
    }
    if (info.isDir()) {
        *error = QStringLiteral("同じ名前のフォルダーがあるため書き込めません。");
        return false;
    }
    if (info.exists() && !info.isFile()) {
        *error = QStringLiteral("通常のファイルではないため書き込めません（デバイス、パイプ、ソケットには書き出しません）。");
        return false;
    }
    if (info.exists() && m_existing == Existing::Refuse) {
        *error = QStringLiteral("同じ名前のファイルがあるため書き込みません。");
        return false;
    }
    // The file is replaced, not written into, so its own write permission
    // is checked here: the save would refuse it without a system reason.
    if (info.exists() && !info.isWritable()) {
        *error = QStringLiteral("既存のファイルへの書き込みが許可されていません。");
        return false;
    }
    const QDir folder = info.absoluteDir();
    removeStaleTemporaries(folder);

#ifdef O_TMPFILE
    // A file with no name until every byte is on the disk: a save killed
    // before then leaves nothing behind.
    errno = 0;
    const int fd = ::open(QFile::encodeName(folder.absolutePath()).constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    if (fd >= 0) {
        struct stat old {};
        if (info.exists() && ::stat(QFile::encodeName(m_target).constData(), &old) == 0)
            ::fchmod(fd, old.st_mode & 07777);
        m_file = std::make_unique<QFile>();
        if (!m_file->open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle)) {
            ::close(fd);
            m_file.reset();
            *error = QStringLiteral("ファイルを作成できません。");
            return false;
        }
        m_anonymous = true;
        return QIODevice::open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    }
    // Other errors (no permission, no space) the named file meets as well,
    // and reports in its own words.
#endif
    auto temporary = std::make_unique<QTemporaryFile>(
        folder.filePath(QLatin1Char('.') + info.fileName() + kTemporaryMark + QLatin1String("XXXXXX")));
    temporary->setAutoRemove(false);
    errno = 0;
    if (!temporary->open()) {
        const int code = errno;
        if (code == EACCES || code == EPERM || temporary->error() == QFileDevice::PermissionsError)
            *error = QStringLiteral("保存先のフォルダーへの書き込みが許可されていません。");
        else
            *error = WithSystemReason(QStringLiteral("ファイルを作成できません。"), code);
        return false;
    }
    m_temporary = temporary->fileName();
    // The saved file keeps the permissions of the one it replaces.
    temporary->setPermissions(info.exists() ? info.permissions() : newFilePermissions());
    m_file = std::move(temporary);
    return QIODevice::open(QIODevice::WriteOnly | QIODevice::Unbuffered);
}

// A failed write is kept and reported by finish(), never to the writer:
// an image encoder that sees its device fail gives up without the reason
// (and Qt's PNG encoder leaks its buffers on the way out).
qint64 SaveFile::writeData(const char *data, qint64 len)
{
    m_asked += len;
    if (!m_file)
        return -1;
    if (m_errno != 0)
        return len;
    // A short count is not an error to QFileDevice: write the rest again,
    // so a full disk shows itself as a failed write with its errno.
    qint64 done = 0;
    while (done < len) {
        errno = 0;
        const qint64 n = m_file->write(data + done, len - done);
        if (n <= 0) {
            // Qt marks a full disk as a resource error should errno be gone.
            m_errno = errno != 0 ? errno : m_file->error() == QFileDevice::ResourceError ? ENOSPC : EIO;
            m_written += done;
            return len;
        }
        done += n;
    }
    m_written += done;
    return len;
}

void SaveFile::cancel()
{
    if (m_file)
        m_file->close();
    m_file.reset();
    if (!m_temporary.isEmpty())
        QFile::remove(m_temporary);
    m_temporary.clear();
    QIODevice::close();
}

bool SaveFile::finish(QString *error)
{
    if (!m_file)
        return fail(error, QStringLiteral("ファイルに書き込めません。"));
    const auto failed = [&](int code) {
        return fail(error, isStandardOutput(m_path) ? StandardOutputFailure(code)
                                                    : WriteFailureReason(code, QStringLiteral("ファイルに書き込めません。")));
    };
    if (m_errno != 0 || m_written != m_asked)
        return failed(m_errno != 0 ? m_errno : EIO);
    const auto flushErrno = [&] {
        return errno != 0 ? errno : m_file->error() == QFileDevice::ResourceError ? ENOSPC : EIO;
    };
    errno = 0;
    if (!m_file->flush() || m_file->error() != QFileDevice::NoError)
        return failed(flushErrno());
    if (!isStandardOutput(m_path)) {
        // The size on disk, not the count: what a reader will find.
        if (m_file->size() != m_asked)
            return failed(flushErrno());
#ifndef Q_OS_WIN
        errno = 0;
        if (::fsync(m_file->handle()) != 0)
            return failed(errno);
#endif
        if (m_anonymous) {
            const int code = linkAnonymous();
            if (code != 0)
                return fail(error, WithSystemReason(QStringLiteral("ファイルを保存できません。"), code));
        }
    }
    m_file->close();
    QIODevice::close();
    m_finished = true;
    return true;
}

int SaveFile::linkAnonymous()
{
#ifdef O_TMPFILE
    const QFileInfo info(m_target);
    const QByteArray self = QByteArray("/proc/self/fd/") + QByteArray::number(m_file->handle());
    int code = EEXIST;
    for (int attempt = 0; attempt < 100 && code == EEXIST; ++attempt) {
        const QString name = info.absoluteDir().filePath(QLatin1Char('.') + info.fileName() + kTemporaryMark
                                                         + randomSuffix());
        const QByteArray encoded = QFile::encodeName(name);
        // By the descriptor itself where the process may (it needs the
        // capability to search any folder), else through /proc.
        code = ::linkat(m_file->handle(), "", AT_FDCWD, encoded.constData(), AT_EMPTY_PATH) == 0 ? 0 : errno;
        if (code != 0 && code != EEXIST)
            code = ::linkat(AT_FDCWD, self.constData(), AT_FDCWD, encoded.constData(), AT_SYMLINK_FOLLOW) == 0 ? 0 : errno;
        if (code == 0)
            m_temporary = name;
    }
    return code;
#else
    return ENOTSUP;
#endif
}

bool SaveFile::place(QString *error)
{
    if (!m_finished)
        return fail(error, QStringLiteral("ファイルを保存できません。"));
    if (isStandardOutput(m_path)) {
        m_file.reset();
        return true;
    }
    const int code = renameInto(m_temporary, m_target, m_existing == Existing::Replace);
    if (code != 0) {
        return fail(error, code == EEXIST ? QStringLiteral("同じ名前のファイルがあるため書き込みません。")
                                          : WriteFailureReason(code, QStringLiteral("ファイルを保存できません。")));
    }
    m_temporary.clear();
    m_file.reset();
    return true;
}

bool SaveFile::commit(QString *error)
{
    return finish(error) && place(error);
}

} // namespace aquivo
