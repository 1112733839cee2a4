/*
 * Mounts a tmpfs of a set size over a QTemporaryDir so tests can make writes fail for lack of
 * space. The constructor mounts it or records why it could not. A test places its files, fills the
 * remaining space, runs the save, then may release the filler. The destructor unmounts before the
 * temporary folder is removed. Free space and page size both come from statvfs on the mount point.
 */
#include "fulldisk.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstring>
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace aquivo::test {

namespace {
const QString kFiller = QStringLiteral(".filler");
} // namespace

FullDisk::FullDisk(int kibibytes)
{
    // Mounting needs an effective user id of 0. Otherwise only the skip reason is set, and ready()
    // stays false.
    if (geteuid() != 0) {
        m_skipReason = QStringLiteral("needs root to mount a small tmpfs and fill it (CI runs the tests as root)");
        return;
    }
    if (!m_dir.isValid()) {
        m_skipReason = QStringLiteral("no temporary folder for the mount point");
        return;
    }
    // For example 64 gives "size=64k,mode=0755".
    const QByteArray options = "size=" + QByteArray::number(kibibytes) + "k,mode=0755";
    if (::mount("aquivo-fulldisk", QFile::encodeName(m_dir.path()).constData(), "tmpfs", 0, options.constData())
        != 0) {
        m_skipReason = QStringLiteral("cannot mount a tmpfs here: %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
        return;
    }
    m_mounted = true;
}

FullDisk::~FullDisk()
{
    // MNT_DETACH unmounts even if a file is still open. The member QTemporaryDir is destroyed
    // after this body runs, so the folder is removed only once unmounted.
    if (m_mounted)
        ::umount2(QFile::encodeName(m_dir.path()).constData(), MNT_DETACH);
}

QString FullDisk::filePath(const QString &name) const
{
    return QDir(m_dir.path()).filePath(name);
}

bool FullDisk::place(const QString &name, const QByteArray &bytes)
{
    QFile file(filePath(name));
    // Unbuffered, so a short write shows up here rather than at close. Success needs every byte
    // written and flushed.
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered)
        && file.write(bytes) == bytes.size() && file.flush();
}

bool FullDisk::fill(qint64 leaveFree)
{
    QFile filler(filePath(kFiller));
    if (!filler.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered))
        return false;
    // Byte by byte at the end, so not even the last page keeps room.
    const QByteArray block(4096, 'x');
    // Large blocks until one falls short, then single bytes to take the last partial page.
    while (filler.write(block) == block.size()) {
    }
    while (filler.write("x", 1) == 1) {
    }
    filler.close();
    QFile probe(filePath(QStringLiteral(".probe")));
    // The disk counts as full only if a new file opens but cannot take one byte. A failed open
    // also returns false.
    const bool full = probe.open(QIODevice::WriteOnly | QIODevice::Unbuffered) && probe.write("x", 1) != 1;
    probe.remove();
    if (!full)
        return false;
    // Give back whole pages from the filler's end.
    const qint64 unit = blockSize();
    // Rounded down to whole pages: with 4096-byte pages, 1024 gives 0 pages, and 9000 gives 2.
    const qint64 pages = leaveFree / unit;
    if (pages > 0) {
        QFile shrink(filePath(kFiller));
        // The filler's pages, rounded up: 10000 bytes makes 3 pages, and resizing to (3 - 2) *
        // 4096 gives 2 pages back.
        const qint64 used = (shrink.size() + unit - 1) / unit;
        if (used < pages || !shrink.resize((used - pages) * unit))
            return false;
    }
    // Exact match required. A disk left with any other amount free fails, as the header promises.
    return freeBytes() == pages * unit;
}

qint64 FullDisk::freeBytes() const
{
    struct statvfs s {};
    if (::statvfs(QFile::encodeName(m_dir.path()).constData(), &s) != 0)
        return -1;
    // f_bavail counts blocks available to non-root writers, in units of f_frsize.
    return qint64(s.f_bavail) * qint64(s.f_frsize);
}

qint64 FullDisk::blockSize() const
{
    struct statvfs s {};
    if (::statvfs(QFile::encodeName(m_dir.path()).constData(), &s) != 0)
        return 4096;
    return qint64(s.f_frsize);
}

void FullDisk::release()
{
    QFile::remove(filePath(kFiller));
}

QStringList FullDisk::entries() const
{
    QStringList names = QDir(m_dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    // Tests see only their own files, not the filler.
    names.removeAll(kFiller);
    return names;
}

QByteArray FullDisk::bytesOf(const QString &name) const
{
    QFile file(filePath(name));
    // Returns an empty array for a missing or unreadable file.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace aquivo::test
