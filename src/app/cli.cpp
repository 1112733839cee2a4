/*
 * Shared helpers for the headless subcommands: parsing arguments, finding the data folder and its
 * settings, refusing an output that is one of the inputs, loading a test, and printing. printOut
 * keeps the errno of the first failed stdout write in a file-level variable. finishStandardOutput
 * reads that variable at the end, reports the failure on stderr and turns a success into
 * ExitFileError. guardStandardStreams has to run before any file is opened, so that descriptors 0
 * to 2 are never handed to a new file.
 */
#include "cli.h"

#include "core/datafolder.h"
#include "core/filereason.h"
#include "core/savefile.h"
#include "core/settings.h"
#include "core/testload.h"
#include "core/testrecord.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <unistd.h>
#endif

namespace aquivo::cli {

Arguments parseArguments(const QStringList &args, const QList<QStringList> &valueOptions,
                         const QStringList &flagOptions)
{
    Arguments parsed;
    QList<QStringList> options = valueOptions;
    // --data-dir is added to every caller's value options, so each subcommand accepts it without
    // listing it.
    options << QStringList{QStringLiteral("--data-dir")};
    // Maps any spelling to the first spelling of its list, which is the key values are stored
    // under. With {"-o", "--output"}, both "-o" and "--output" map to "-o". The result is empty
    // when the word is not a value option.
    auto valueOption = [&](const QString &name) -> QString {
        for (const QStringList &spellings : options) {
            if (spellings.contains(name))
                return spellings.constFirst();
        }
        return QString();
    };
    // The loop stops at the first error. A value option with no value left after it breaks out at
    // once.
    for (qsizetype i = 0; i < args.size() && parsed.error.isEmpty(); ++i) {
        const QString &a = args.at(i);
        // Only a word starting with -- is split at '='. For --points=auto, eq is 8, so name is
        // --points and the value is auto.
        const qsizetype eq = a.startsWith(QLatin1String("--")) ? a.indexOf(QLatin1Char('=')) : -1;
        const QString name = eq > 0 ? a.left(eq) : a;
        if (const QString key = valueOption(name); !key.isEmpty()) {
            QString value;
            if (eq > 0) {
                value = a.mid(eq + 1);
            } else if (i + 1 < args.size()) {
                // The next word is taken as the value even when it begins with '-', and the loop
                // then skips it.
                value = args.at(++i);
            } else {
                parsed.error = QStringLiteral("%1 に値が指定されていません。").arg(a);
                break;
            }
            parsed.values.insert(key, value);
            parsed.words.append({key, value});
        } else if (flagOptions.contains(a)) {
            parsed.flags.insert(a);
            parsed.words.append({a, QString()});
        } else if (a.startsWith(QLatin1Char('-')) && a.size() > 1) {
            parsed.error = QStringLiteral("不明なオプションです: %1").arg(a);
        } else {
            parsed.files << a;
            parsed.words.append({QString(), a});
        }
    }
    return parsed;
}

QString dataFolderOf(const Arguments &parsed)
{
    // With no --data-dir the value passed is an empty string. Any relative resolution is done
    // against the executable's folder.
    const DataFolderResult resolved =
        ResolveDataFolder(parsed.value(QStringLiteral("--data-dir")), QCoreApplication::applicationDirPath());
    if (!resolved.error.isEmpty()) {
        printErr(resolved.error);
        return QString();
    }
    return resolved.folder;
}

AppSettings loadSettings(const QString &dataFolder)
{
    QString error;
    // A read error is only reported. The settings returned still stand and the command carries on.
    const AppSettings settings = LoadSettings(dataFolder, {}, &error);
    if (!error.isEmpty())
        printErr(QStringLiteral("%1: %2（既定の設定を使います）").arg(SettingsFilePath(dataFolder), error));
    return settings;
}

bool refuseOwnInput(const QString &command, const QString &usage, const QString &output, const QStringList &inputs)
{
    // Output to stdout cannot overwrite an input, so no comparison is made.
    if (SaveFile::isStandardOutput(output))
        return false;
    for (const QString &input : inputs) {
        if (IsSameFile(input, output)) {
            usageError(command, QStringLiteral("出力先 %1 は入力のファイル %2 と同じです。").arg(output, input), usage);
            return true;
        }
    }
    return false;
}

void printResult(const QString &output, const QString &line)
{
    if (SaveFile::isStandardOutput(output))
        printErr(line);
    else
        printOut(line);
}

bool loadTest(const QString &path, const AppSettings &settings, TestRecord &record, QString *version)
{
    const QString error = LoadTestForOutput(path, settings, record, version);
    if (!error.isEmpty()) {
        printErr(QStringLiteral("%1: %2").arg(path, error));
        return false;
    }
    return true;
}

namespace {
// Stays zero while every stdout write succeeds; only the first failure's errno is kept.
int g_stdoutErrno = 0; // of the first failed write to stdout
}

void printOut(const QString &line)
{
    // errno is cleared first, so a failed write that sets no errno is recorded as EIO rather than
    // a stale value.
    errno = 0;
    if ((std::fputs(line.toUtf8().constData(), stdout) < 0 || std::fputc('\n', stdout) == EOF) && g_stdoutErrno == 0)
        g_stdoutErrno = errno != 0 ? errno : EIO;
}

void guardStandardStreams()
{
#ifdef Q_OS_UNIX
    // A closed stream's number would go to the next file opened, and lines
    // meant for the terminal would land in it. /dev/null read-only in its
    // place makes every write to stdout fail, so the failure is seen.
    for (int fd = 0; fd <= 2; ++fd) {
        // Only a descriptor that fcntl reports as EBADF is replaced. Open descriptors, and any
        // other fcntl error, are left alone.
        if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF)
            continue;
        const int opened = ::open("/dev/null", fd == 2 ? O_WRONLY : O_RDONLY);
        // Slots 0 to 2 are filled in order, so open normally returns fd itself. Otherwise dup2
        // moves the new descriptor into place.
        if (opened >= 0 && opened != fd) {
            ::dup2(opened, fd);
            ::close(opened);
        }
    }
#endif
}

int finishStandardOutput(int code)
{
    errno = 0;
    // errno is cleared so that a flush failure is reported with its own reason.
    const bool flushed = std::fflush(stdout) == 0;
    if (flushed && !std::ferror(stdout) && g_stdoutErrno == 0)
        return code;
    // The first recorded write failure takes priority over the errno from the flush.
    const int reason = g_stdoutErrno != 0 ? g_stdoutErrno : errno;
    printErr(StandardOutputFailure(reason));
    // An existing error code is kept; only ExitOk becomes ExitFileError.
    return code == ExitOk ? ExitFileError : code;
}

void printErr(const QString &line)
{
    // Failed writes to stderr are not recorded, unlike printOut's writes to stdout.
    std::fputs(line.toUtf8().constData(), stderr);
    std::fputc('\n', stderr);
}

bool helpAsked(const QStringList &args)
{
    // --help counts anywhere among the words, but -h counts only as the first word.
    return args.contains(QLatin1String("--help")) || (!args.isEmpty() && args.constFirst() == QLatin1String("-h"));
}

int printUsage(const QString &usage)
{
    printOut(usage);
    return ExitOk;
}

int usageError(const QString &command, const QString &reason, const QString &usage)
{
    if (!reason.isEmpty())
        printErr(QStringLiteral("aquivo %1: %2").arg(command, reason));
    printErr(usage);
    return ExitUsage;
}

std::function<bool(int, int)> pageProgress(bool wanted)
{
    if (!wanted)
        return {};
    // The callback always returns true. A call with done 0 prints nothing, so three pages print
    // ページ 1/3 to ページ 3/3.
    return [](int done, int total) {
        if (done > 0)
            printErr(QStringLiteral("ページ %1/%2").arg(done).arg(total));
        return true;
    };
}

} // namespace aquivo::cli
