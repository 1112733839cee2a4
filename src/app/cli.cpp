#include "cli.h"

#include "core/datafolder.h"

#include <QCoreApplication>

#include <cstdio>

namespace aquivo::cli {

QString takeDataFolder(QStringList &args, bool *ok)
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
    return ResolveDataFolder(option, QCoreApplication::applicationDirPath());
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

} // namespace aquivo::cli
