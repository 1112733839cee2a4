#pragma once

#include <QStringList>

namespace aquivo::cli {

// Exit codes of the headless subcommands.
enum ExitCode { ExitOk = 0, ExitFileError = 1, ExitUsage = 2 };

// The data folder from --data-dir (removed from args), AQUIVO_DATA_DIR or
// the default; empty and an error printed when the option lacks a value.
QString takeDataFolder(QStringList &args, bool *ok);

// Writes a line to stdout / stderr in UTF-8.
void printOut(const QString &line);
void printErr(const QString &line);

int runAnalyse(QStringList args);
int runXml(QStringList args);
int runSheet(QStringList args);

} // namespace aquivo::cli
