#include "cli.h"

#include <QApplication>
#include <QCoreApplication>
#include <QMainWindow>

#include <memory>

using namespace aquivo;

namespace {

const char *const kUsage =
    "使い方: aquivo [--data-dir DIR] [FILE.JFE]\n"
    "       aquivo analyse [--data-dir DIR] [--json] FILE...\n"
    "       aquivo --help | --version\n";

bool isHeadless(int argc, char **argv)
{
    if (argc < 2)
        return false;
    const QByteArray first = argv[1];
    return first == "analyse" || first == "--help" || first == "-h" || first == "--version";
}

int runHeadless(QStringList args)
{
    const QString command = args.takeFirst();
    if (command == QLatin1String("--help") || command == QLatin1String("-h")) {
        cli::printOut(QString::fromUtf8(kUsage).trimmed());
        return cli::ExitOk;
    }
    if (command == QLatin1String("--version")) {
        cli::printOut(QStringLiteral("aquivo " AQUIVO_VERSION));
        return cli::ExitOk;
    }
    if (command == QLatin1String("analyse"))
        return cli::runAnalyse(args);
    return cli::ExitUsage;
}

} // namespace

int main(int argc, char **argv)
{
    if (isHeadless(argc, argv)) {
        QCoreApplication app(argc, argv);
        QStringList args = QCoreApplication::arguments();
        args.removeFirst();
        return runHeadless(args);
    }
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("湧水圧試験解析"));
    window.show();
    return app.exec();
}
