#pragma once

#include <QString>

class QSaveFile;

namespace aquivo {

struct TextReadResult
{
    bool ok = false;
    QString text;   // decoded, line ends as in the file
    QString error;  // Japanese reason for the user, empty when ok
};

// Reads a whole code-page-932 text file. Refuses a binary file (NUL bytes)
// and one larger than maxBytes, with the reason.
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

// Opens a QSaveFile for writing. On failure the Japanese reason goes to
// *error: a missing folder, a folder of that name, a write-protected file
// or folder, or the system's reason.
bool OpenSaveFile(QSaveFile &file, QString *error);

// Ends a write through QSaveFile. The buffered bytes are flushed and checked
// first: commit() alone would put a file cut short by a full disk in place of
// the old one. On failure the write is cancelled, so the old file stays whole
// and no temporary file is left; the Japanese reason goes to *error.
bool CommitSaveFile(QSaveFile &file, QString *error);

// The warning after a save that wrote characters as "?": which file lost
// which characters. Empty when none were lost.
QString UnmappableReport(const QString &path, const QString &unmappable);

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
