#include "cli.h"

#include "core/datafolder.h"
#include "ui/dialogs/qttranslation.h"
#include "ui/main/wldata.h"

#include <QApplication>
#include <QCoreApplication>
#include <QLibraryInfo>

#include <algorithm>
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
    bool (*drawsFor)(const QStringList &args) = nullptr; // when it depends on the arguments
};

const Command kCommands[] = {
    {"analyse", false, cli::runAnalyse},
    {"xml", false, cli::runXml},
    {"sheet", true, cli::runSheet},
    {"list", false, cli::runList, cli::listDraws},
};

const char *const kUsage =
    "使い方: aquivo [--data-dir DIR] [FILE.JFE]\n"
    "       aquivo analyse [--data-dir DIR] [--json] FILE...\n"
    "       aquivo xml [--data-dir DIR] FILE.JFE [-o OUT.XML]\n"
    "       aquivo sheet [--data-dir DIR] [--style jgs2003] [--progress] FILE.JFE -o OUT.pdf\n"
    "       aquivo list [--data-dir DIR] [--title TEXT] [--k-notation times|e] [--progress]\n"
    "                   [GROUP [--strata FILE]]... -o OUT.txt|OUT.pdf\n"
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

// The words from argv[first] on, taken before an application object
// exists: QGuiApplication takes words such as "--style X" for itself.
QStringList wordsFrom(int argc, char **argv, int first)
{
    QStringList words;
    for (int i = first; i < argc; ++i)
        words << QString::fromLocal8Bit(argv[i]);
    return words;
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
            const QStringList args = wordsFrom(argc, argv, 2);
            if (command->draws || (command->drawsFor && command->drawsFor(args))) {
                qputenv("QT_QPA_PLATFORM", "offscreen");
                QGuiApplication app(argc, argv);
                return command->run(args);
            }
            QCoreApplication app(argc, argv);
            return command->run(args);
        }
    }

    // The arguments are checked before the window system is asked for, so
    // a mistyped command line is reported even without a display.
    QStringList args = wordsFrom(argc, argv, 1);
    bool ok = true;
    const QString dataDir = cli::takeDataDirOption(args, &ok);
    if (!ok)
        return cli::ExitUsage;
    const bool option = std::any_of(args.cbegin(), args.cend(),
                                    [](const QString &a) { return a.startsWith(QLatin1Char('-')); });
    if (option || args.size() > 1) {
        cli::printErr(QString::fromUtf8(kUsage).trimmed());
        return cli::ExitUsage;
    }

    QApplication app(argc, argv);
    if (!InstallJapaneseQtTexts(app))
        cli::printErr(QStringLiteral("Qt の日本語訳が見つかりません (%1)。Qt の標準の文字は英語で表示されます。")
                          .arg(QLibraryInfo::path(QLibraryInfo::TranslationsPath)));
    const QString dataFolder = ResolveDataFolder(dataDir, QCoreApplication::applicationDirPath());

    // The program ends with its main window, whatever else is still open.
    app.setQuitOnLastWindowClosed(false);
    WLdata window(dataFolder);
    QObject::connect(&window, &WLdata::closed, &app, &QCoreApplication::quit, Qt::QueuedConnection);
    window.showCentred();
    if (!args.isEmpty())
        window.openTestFile(args.constFirst());
    return app.exec();
}
