#pragma once

#include "savefile.h"

#include <QByteArrayView>
#include <QString>
#include <QStringList>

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
// What ReadCp932File makes of a file's bytes once they are read: the same
// refusals of a binary file and of one larger than maxBytes, then the text.
TextReadResult DecodeCp932File(QByteArrayView bytes, qint64 maxBytes = 64 * 1024 * 1024);

struct TextWriteResult
{
    bool ok = false;
    QString error;       // Japanese reason, empty when ok
    QString unmappable;  // characters written as "?"
};

// Writes text (with its line ends already CR LF) through SaveFile, so a
// failed write leaves the previous file whole.
TextWriteResult WriteCp932File(const QString &path, const QString &text);

// Settings files of the data folder. One that exists but cannot be read
// (binary, too large, not a regular file, not permitted) is never written
// over: the user's file is kept, and the program says so instead.
// Their readers take at most MaxSettingsFileBytes: none is larger in use.
constexpr qint64 MaxSettingsFileBytes = 1024 * 1024;
TextWriteResult WriteSettingsFile(const QString &path, const QString &text);
// Reads a settings file with the limit above.
TextReadResult ReadSettingsFile(const QString &path);
// "path: reason" for each of these files that exists but cannot be read.
QStringList UnreadableFiles(const QStringList &paths);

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
