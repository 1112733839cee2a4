#pragma once

#include <QIODevice>
#include <QString>

#include <memory>

class QFile;

namespace aquivo {

// The one way a file is saved. Writers write into this device; the bytes go
// to a temporary file beside the target, and only a file that received
// every byte it was given, down to the disk, is renamed into place. So a
// failed or cancelled save leaves the previous file whole. Where the system
// can, the temporary file has no name until it is on the disk, and is then
// linked as ".NAME.aquivo-XXXXXX" for the rename: a save killed midway
// leaves nothing. Elsewhere it has that name from the start.
// QFileDevice reports a write cut short by a full disk as a short count with
// no error, and a writer that ignores the count would otherwise replace the
// old file with a truncated one.
//
// A target that is a symbolic link is written through to the file it names;
// a link that loops or names nothing is refused.
// A target that exists but is no regular file (a device, a pipe, a socket)
// is refused: replacing /dev/null by a file is no save. The path "-" is
// standard output, for the command line.
class SaveFile : public QIODevice
{
public:
    // Whether a file already at the target may be replaced. Refused, a name
    // taken between the check and the rename is refused as well.
    enum class Existing { Replace, Refuse };

    static bool isStandardOutput(const QString &path) { return path == QLatin1String("-"); }

    explicit SaveFile(const QString &path, Existing existing = Existing::Replace);
    ~SaveFile() override;

    // Opens the temporary file. On failure the Japanese reason goes to
    // *error: a missing folder, a folder or other non-file of that name, a
    // write-protected file or folder, or the system's reason. Temporary
    // files of earlier saves left in that folder for over a day (by a crash)
    // are removed first.
    bool begin(QString *error);
    // finish() and place() in one.
    bool commit(QString *error);
    // Checks that the bytes written, and the file's size, are all that was
    // asked and puts them on the disk; the temporary file stays. On failure
    // the save is cancelled and the Japanese reason goes to *error.
    bool finish(QString *error);
    // Renames the finished temporary file into place. Files that belong
    // together are finished each before any is placed.
    bool place(QString *error);
    // Drops what was written; the previous file stays.
    void cancel();

    // The file the bytes finally go to (symbolic links followed).
    const QString &targetPath() const { return m_target; }
    const QString &temporaryPath() const { return m_temporary; }

    bool isSequential() const override { return true; }

protected:
    qint64 readData(char *, qint64) override { return -1; }
    qint64 writeData(const char *data, qint64 len) override;

private:
    bool fail(QString *error, const QString &reason);
    // Gives the finished nameless file its temporary name; 0 or errno.
    int linkAnonymous();

    QString m_path;
    QString m_target;
    Existing m_existing;
    std::unique_ptr<QFile> m_file;
    QString m_temporary;
    bool m_finished = false;
    bool m_anonymous = false; // no name until finished (O_TMPFILE)
    qint64 m_asked = 0;
    qint64 m_written = 0;
    int m_errno = 0;       // of the first failed write
};

// Temporary files of the shared save are named ".NAME.aquivo-XXXXXX".
bool IsSaveTemporaryName(const QString &fileName);

// Whether two paths name one file: the same device and inode, so a hard
// link or a link by another name counts. False when either is missing.
bool IsSameFile(const QString &a, const QString &b);

// Renames a file. Without replace an existing name is refused (EEXIST) up
// to the rename itself. 0, or the system's error code.
int RenameFile(const QString &from, const QString &to, bool replace);

} // namespace aquivo
