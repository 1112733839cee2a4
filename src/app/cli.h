#pragma once

#include <QHash>
#include <QSet>
#include <QStringList>

#include <functional>

namespace aquivo {
struct AppSettings;
struct TestRecord;
}

namespace aquivo::cli {

// Exit codes of the headless subcommands.
enum ExitCode { ExitOk = 0, ExitFileError = 1, ExitUsage = 2 };

// The arguments of a subcommand. --data-dir is an option of every one.
struct Arguments
{
    // Every word in the order given: an option with its value, or a file
    // (no option), for arguments whose meaning depends on their order.
    struct Word
    {
        QString option; // the first spelling; empty for a file
        QString value;
    };

    QStringList files;
    QHash<QString, QString> values; // by the first spelling of the option
    QSet<QString> flags;
    QList<Word> words;
    QString error; // a usage error, empty when the arguments are fine

    QString value(const QString &option) const { return values.value(option); }
    bool has(const QString &option) const { return values.contains(option) || flags.contains(option); }
};

// Options are given as lists of spellings, such as {"-o", "--output"}.
// A value option also takes the form --name=value.
Arguments parseArguments(const QStringList &args, const QList<QStringList> &valueOptions = {},
                         const QStringList &flagOptions = {});

// The data folder the arguments name (--data-dir, AQUIVO_DATA_DIR or the
// default). Empty when a named folder cannot serve; the reason is printed.
QString dataFolderOf(const Arguments &parsed);
// The settings of the data folder. A settings file that cannot be read is
// named on stderr; its defaults stand.
AppSettings loadSettings(const QString &dataFolder);
// An output that is one of the inputs would destroy it: prints the usage
// error naming both and returns true.
bool refuseOwnInput(const QString &command, const QString &usage, const QString &output, const QStringList &inputs);
// Where the result line goes: stdout, or stderr when the output itself
// goes to stdout (-o -).
void printResult(const QString &output, const QString &line);

// Reads a test file into a record reset for the settings and runs the first
// analysis step. On failure prints "path: reason" and returns false.
bool loadTest(const QString &path, const AppSettings &settings, TestRecord &record,
              QString *version = nullptr);

// Writes a line to stdout / stderr in UTF-8. A failed write to stdout is
// kept for finishStandardOutput.
void printOut(const QString &line);
void printErr(const QString &line);
// Puts /dev/null in place of a closed stdin, stdout or stderr before any
// file is opened (stdout read-only, so writes to it still fail).
void guardStandardStreams();
// Flushes stdout. When any write to it failed, says so on stderr
// ("標準出力に書き込めません: REASON") and turns a success into exit 1.
int finishStandardOutput(int code);

// For --progress: a line "ページ n/N" on stderr as each page is done;
// nothing when not wanted.
std::function<bool(int done, int total)> pageProgress(bool wanted);

// Whether a subcommand's words ask for its usage (--help or -h).
bool helpAsked(const QStringList &args);
// The usage on stdout, for --help; returns ExitOk.
int printUsage(const QString &usage);

// Prints "aquivo <command>: <reason>" (when there is a reason) and the
// command's usage line to stderr; returns ExitUsage.
int usageError(const QString &command, const QString &reason, const QString &usage);

// The sheet style an option names (basic, jgs1995, jgs2003); -1 for an
// unknown name.
int styleFromName(const QString &name);

int runAnalyse(QStringList args);
int runXml(QStringList args);
int runSheet(QStringList args);
int runList(QStringList args);
int runDiagnose(QStringList args);
int runDeliver(QStringList args);
int runImport(QStringList args);
// Whether the list's arguments ask for pages (a PDF), which need fonts.
bool listDraws(const QStringList &args);

} // namespace aquivo::cli
