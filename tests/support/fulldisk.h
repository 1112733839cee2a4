#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace aquivo::test {

// A small tmpfs mounted for one test: files are placed in it, then the rest
// of its space is filled, so the next save meets a full disk as a user's
// would. Mounting needs root; skipReason() says why the disk could not be
// made, for GTEST_SKIP.
class FullDisk
{
public:
    explicit FullDisk(int kibibytes = 64);
    ~FullDisk();
    FullDisk(const FullDisk &) = delete;
    FullDisk &operator=(const FullDisk &) = delete;

    bool ready() const { return m_mounted; }
    const QString &skipReason() const { return m_skipReason; }
    QString path() const { return m_dir.path(); }
    QString filePath(const QString &name) const;

    // Writes a file before the disk is filled; false when it did not fit.
    bool place(const QString &name, const QByteArray &bytes);
    // Takes every free byte but leaveFree; false when the disk keeps another
    // amount free. tmpfs hands out whole pages, so leaveFree is rounded down
    // to one: 1 KiB leaves a disk as full as 0 does.
    bool fill(qint64 leaveFree = 0);
    // What a new file can still take.
    qint64 freeBytes() const;
    // The unit the disk hands out.
    qint64 blockSize() const;
    // Frees the space again, as when the user deletes something.
    void release();
    // The names in the folder, the filler left out.
    QStringList entries() const;
    QByteArray bytesOf(const QString &name) const;

private:
    QTemporaryDir m_dir;
    bool m_mounted = false;
    QString m_skipReason;
};

} // namespace aquivo::test
