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
    // Takes every free byte; false when the disk still has room after it.
    bool fill();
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
