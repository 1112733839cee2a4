#include "cli.h"

#include "core/datafolder.h"
#include "core/settings.h"
#include "core/testload.h"
#include "core/testrecord.h"

#include <QCoreApplication>

#include <cstdio>

namespace aquivo::cli {

QString takeDataDirOption(QStringList &args, bool *ok)
{
    *ok = true;
    QString option;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &a = args.at(i);
        if (a == QLatin1String("--data-dir")) {
            if (i + 1 >= args.size()) {
                printErr(QStringLiteral("aquivo: --data-dir にフォルダーが指定されていません。"));
                *ok = false;
                return {};
            }
            option = args.at(i + 1);
            args.remove(i, 2);
            --i;
        } else if (a.startsWith(QLatin1String("--data-dir="))) {
            option = a.mid(11);
            args.removeAt(i);
            --i;
        }
    }
    return option;
}

QString takeDataFolder(QStringList &args, bool *ok)
{
    const QString option = takeDataDirOption(args, ok);
    return *ok ? ResolveDataFolder(option, QCoreApplication::applicationDirPath()) : QString();
}

Arguments parseArguments(const QStringList &args, const QList<QStringList> &valueOptions,
                         const QStringList &flagOptions)
{
    Arguments parsed;
    auto valueOption = [&](const QString &name) -> QString {
        for (const QStringList &spellings : valueOptions) {
            if (spellings.contains(name))
                return spellings.constFirst();
        }
        return QString();
    };
    for (qsizetype i = 0; i < args.size() && parsed.error.isEmpty(); ++i) {
        const QString &a = args.at(i);
        const qsizetype eq = a.startsWith(QLatin1String("--")) ? a.indexOf(QLatin1Char('=')) : -1;
        const QString name = eq > 0 ? a.left(eq) : a;
        if (const QString key = valueOption(name); !key.isEmpty()) {
            if (eq > 0)
                parsed.values.insert(key, a.mid(eq + 1));
            else if (i + 1 < args.size())
                parsed.values.insert(key, args.at(++i));
            else
                parsed.error = QStringLiteral("%1 に値が指定されていません。").arg(a);
        } else if (flagOptions.contains(a)) {
            parsed.flags.insert(a);
        } else if (a.startsWith(QLatin1Char('-')) && a.size() > 1) {
            parsed.error = QStringLiteral("不明なオプションです: %1").arg(a);
        } else {
            parsed.files << a;
        }
    }
    return parsed;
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

void printOut(const QString &line)
{
    std::fputs(line.toUtf8().constData(), stdout);
    std::fputc('\n', stdout);
}

void printErr(const QString &line)
{
    std::fputs(line.toUtf8().constData(), stderr);
    std::fputc('\n', stderr);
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
    return [](int done, int total) {
        if (done > 0)
            printErr(QStringLiteral("ページ %1/%2").arg(done).arg(total));
        return true;
    };
}

} // namespace aquivo::cli
