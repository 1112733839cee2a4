#pragma once

#include "loggerfile.h"
#include "textfile.h"

#include <QString>

namespace aquivo {

// The import dialog's last choices, kept in a file of the program's own in
// the data folder (key=value lines, CP932, CR LF), so JFTSET.INI keeps its
// layout.
struct LoggerChoices
{
    // The dialog sets the calculation points by the recommended range unless
    // told otherwise.
    LoggerChoices() { options.points = CalcPointsChoice::Recommended; }

    LoggerImportOptions options;     // startLine, startTime and baroFile are not kept
    QString lastFolder;              // where the last logger file was chosen
};

QString LoggerChoicesPath(const QString &dataFolder);
// Defaults when the file is missing; an unknown key or value keeps its
// default. A file that exists but cannot be read gives the reason.
LoggerChoices LoadLoggerChoices(const QString &dataFolder, QString *error = nullptr);
TextWriteResult SaveLoggerChoices(const LoggerChoices &choices, const QString &dataFolder);
// The file's text, and reading it back.
QString LoggerChoicesText(const LoggerChoices &choices);
LoggerChoices ReadLoggerChoicesText(const QString &text);

} // namespace aquivo
