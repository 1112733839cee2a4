#pragma once

#include <QIODevice>
#include <QSaveFile>
#include <QString>

class QFile;

namespace aquivo {

// Opens a file for reading after checking that it is a regular file (so a
// pipe cannot block) no larger than maxBytes (-1: any size). On failure the
// Japanese reason goes to *error.
bool OpenRegularFile(QFile &file, QString *error, qint64 maxBytes = -1);

struct TextReadResult
{
    bool ok = false;
    QString text;   // decoded, line ends as in the file
    QString error;  // Japanese reason for the user, empty when ok
};

// Reads a whole code-page-932 text file. Refuses, with the reason, anything
// but a regular file (checked before it is opened, so a pipe cannot block),
// a binary file (NUL bytes) and one larger than maxBytes.
TextReadResult ReadCp932File(const QString &path, qint64 maxBytes = 64 * 1024 * 1024);

struct TextWriteResult
{
    bool ok = false;
    QString error;       // Japanese reason, empty when ok
    QString unmappable;  // characters written as "?"
};

// Writes text (with its line ends already CR LF) through QSaveFile, so a
// failed write leaves the previous file whole.
TextWriteResult WriteCp932File(const QString &path, const QString &text);

// The one way a file is saved: through QSaveFile, so a failed save leaves
// the previous file whole and no temporary file behind. Writers (the PDF
// writer among them) write into this device; every write is carried through
// to the file, and commit() puts the file in place only when every byte it
// was given reached it. QFileDevice reports a write cut short by a full disk
// as a short count with no error, and a writer that ignores the count would
// otherwise replace the old file with a truncated one.
class SaveFile : public QIODevice
{
public:
    explicit SaveFile(const QString &path);
    ~SaveFile() override;

    // Opens the temporary file. On failure the Japanese reason goes to
    // *error: a missing folder, a folder of that name, a write-protected
    // file or folder, or the system's reason.
    bool begin(QString *error);
    // Checks that the bytes written, and the file's size, are all that was
    // asked, then puts the file in place. On failure the write is cancelled
    // and the Japanese reason goes to *error.
    bool commit(QString *error);
    // Drops what was written; the previous file stays.
    void cancel();

    bool isSequential() const override { return true; }

protected:
    qint64 readData(char *, qint64) override { return -1; }
    qint64 writeData(const char *data, qint64 len) override;

private:
    QSaveFile m_file;
    qint64 m_asked = 0;
    qint64 m_written = 0;
    int m_errno = 0;       // of the first failed write
};

// The warning after a save that wrote characters as "?": which file lost
// which characters. Empty when none were lost.
QString UnmappableReport(const QString &path, const QString &unmappable);

// A field printed on one line (a sheet or list cell, a row of the list text
// file): line breaks, form feeds and the other control characters become
// blanks, one for each, so the field cannot split its row.
QString OneLineText(const QString &text);

// Collects lines and joins them with CR LF, the last line included.
class LineWriter
{
public:
    void add(const QString &line) { m_text += line; m_text += QLatin1String("\r\n"); }
    const QString &text() const { return m_text; }
    TextWriteResult save(const QString &path) const { return WriteCp932File(path, m_text); }

private:
    QString m_text;
};

} // namespace aquivo
