#include "cli.h"

#include "ui/main/wldata.h"

#include <QApplication>
#include <QCoreApplication>

#include <cstring>

using namespace aquivo;

namespace {

// Headless subcommands. Those that draw need a GUI application but never a
// display: they run on the offscreen platform.
struct Command
{
    const char *name;
    bool draws;
    int (*run)(QStringList args);
};

const Command kCommands[] = {
    {"analyse", false, cli::runAnalyse},
    {"xml", false, cli::runXml},
    {"sheet", true, cli::runSheet},
};

const char *const kUsage =
    "使い方: aquivo [--data-dir DIR] [FILE.JFE]\n"
    "       aquivo analyse [--data-dir DIR] [--json] FILE...\n"
    "       aquivo xml [--data-dir DIR] FILE.JFE [-o OUT.XML]\n"
    "       aquivo sheet [--data-dir DIR] [--style jgs2003] FILE.JFE -o OUT.pdf\n"
    "       aquivo --help | --version\n"
    "\n"
    "設定ファイルのフォルダーは --data-dir または環境変数 AQUIVO_DATA_DIR で指定できます。\n";

const Command *findCommand(const char *name)
{
    for (const Command &c : kCommands) {
        if (std::strcmp(c.name, name) == 0)
            return &c;
    }
    return nullptr;
}

QStringList argumentsAfterCommand()
{
    QStringList args = QCoreApplication::arguments();
    args.removeFirst();
    args.removeFirst();
    return args;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc >= 2) {
        const QByteArray first = argv[1];
        if (first == "--help" || first == "-h") {
            QCoreApplication app(argc, argv);
            cli::printOut(QString::fromUtf8(kUsage).trimmed());
            return cli::ExitOk;
        }
        if (first == "--version") {
            QCoreApplication app(argc, argv);
            cli::printOut(QStringLiteral("aquivo " AQUIVO_VERSION));
            return cli::ExitOk;
        }
        if (const Command *command = findCommand(argv[1])) {
            if (command->draws) {
                // QGuiApplication takes "--style X" for itself: keep the words as typed.
                QStringList args;
                for (int i = 2; i < argc; ++i)
                    args << QString::fromLocal8Bit(argv[i]);
                qputenv("QT_QPA_PLATFORM", "offscreen");
                QGuiApplication app(argc, argv);
                return command->run(args);
            }
            QCoreApplication app(argc, argv);
            return command->run(argumentsAfterCommand());
        }
    }

    // The arguments are checked before the window system is asked for, so
    // a mistyped command line is reported even without a display.
    int files = 0;
    for (int i = 1; i < argc; ++i) {
        const QByteArray a = argv[i];
        if (a == "--data-dir") {
            if (i + 1 >= argc) {
                cli::printErr(QStringLiteral("aquivo: --data-dir にフォルダーが指定されていません。"));
                return cli::ExitUsage;
            }
            ++i;
        } else if (a.startsWith("--data-dir=")) {
            continue;
        } else if (a.startsWith('-') || ++files > 1) {
            cli::printErr(QString::fromUtf8(kUsage).trimmed());
            return cli::ExitUsage;
        }
    }

    QApplication app(argc, argv);
    QStringList args = QCoreApplication::arguments();
    args.removeFirst();
    bool ok = true;
    const QString dataFolder = cli::takeDataFolder(args, &ok);
    if (!ok)
        return cli::ExitUsage;

    // The program ends with its main window, whatever else is still open.
    app.setQuitOnLastWindowClosed(false);
    WLdata window(dataFolder);
    QObject::connect(&window, &WLdata::closed, &app, &QCoreApplication::quit, Qt::QueuedConnection);
    window.showCentred();
    if (!args.isEmpty())
        window.openTestFile(args.constFirst());
    return app.exec();
}
