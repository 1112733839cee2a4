#include "cli.h"

#include "core/datafolder.h"
#include "ui/dialogs/qttranslation.h"
#include "ui/main/wldata.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QHashSeed>
#include <QLibraryInfo>
#include <QMessageBox>

#include <algorithm>
#include <cerrno>
#include <cstring>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#include <unistd.h>
#endif

#ifdef __GLIBC__
#include <malloc.h>
#endif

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
    {"diagnose", true, cli::runDiagnose},
    {"deliver", true, cli::runDeliver},
    {"import", false, cli::runImport},
};

const char *const kUsage =
    "使い方: aquivo [--data-dir DIR] [FILE.JFE]\n"
    "       aquivo analyse [--data-dir DIR] [--json [--windows]] [--points auto|recommended] FILE...\n"
    "       aquivo xml [--data-dir DIR] FILE.JFE [-o OUT.XML]\n"
    "       aquivo sheet [--data-dir DIR] [--style basic|jgs1995|jgs2003] [--progress]\n"
    "                    FILE.JFE -o OUT.pdf\n"
    "       aquivo list [--data-dir DIR] [--title TEXT] [--k-notation times|e] [--progress]\n"
    "                   [GROUP [--strata FILE]]... -o OUT.txt|OUT.pdf\n"
    "       aquivo diagnose [--data-dir DIR] [--format pdf|png] FILE.JFE -o OUT.pdf|OUT.png|-\n"
    "       aquivo deliver [--data-dir DIR] [--style basic|jgs1995|jgs2003] [--sites FILE]\n"
    "                      [--dtd-dir DIR] [--flat [--first N]] [--overwrite] [--strict]\n"
    "                      FILE.JFE... -o FOLDER\n"
    "       aquivo import [--data-dir DIR] [--template TEST.JFE] [--time-col N[,M]] [--value-col N]\n"
    "                     [--time auto|seconds|minutes|clock|datetime]\n"
    "                     [--value level-m|level-cm|head-m|head-cm|kpa] [--sensor-depth M]\n"
    "                     [--baro-kpa X | --baro FILE] [--start ROW] [--thin all|every:N|log:N]\n"
    "                     [--points auto|recommended] FILE -o OUT.JFE\n"
    "       aquivo --help | --version\n"
    "\n"
    "  --style basic|jgs1995|jgs2003\n"
    "        データシートの様式: basic (オリジナル)、jgs1995、jgs2003。省略時は設定ファイル\n"
    "        JFTSET.INI の DataSheet (メインウィンドウで最後に選んだ様式) です。\n"
    "  --data-dir DIR\n"
    "        設定ファイル (JFTSET.INI、JFTITEM.TXT、JFTLIST.DAT、JFTEXCH.INI など) の\n"
    "        データフォルダー。環境変数 AQUIVO_DATA_DIR でも指定できます。\n"
    "        どちらもなければ、JFTSET.INI のあるプログラムのフォルダー、なければ\n"
    "        ~/.local/share/aquivo/ です。\n"
    "  -o, --output FILE   書き出すファイル。xml、list、sheet、diagnose では - で標準出力\n"
    "  --json              analyse の結果を JSON で出力します\n"
    "  --windows           --json に、すべての区間の相関係数と k の一覧を加えます\n"
    "  --title TEXT        一覧表の表題\n"
    "  --k-notation times|e  一覧表の透水係数の書き方 (2.93×10-6 または 2.93E-06)\n"
    "  --strata FILE       直前の GROUP の地層区分ファイル (*.CLM、*.BOR、*.GAN)\n"
    "  --progress          PDF の 1 ページごとに「ページ n/N」を標準エラー出力に出します\n"
    "  --sites FILE        deliver の地点表 (CSV: 地点番号、フォルダ名、緯度・経度、標高など)。\n"
    "                      省略時はデータフォルダーの AQUIVOSITES.CSV\n"
    "  --dtd-dir DIR       deliver で、XML が参照する DTD をこのフォルダーから各フォルダーに写します\n"
    "  --flat              deliver で、BORING/TEST の孔ごとのフォルダーを作らず、FOLDER に通し番号で\n"
    "                      書き出します\n"
    "  --first N           --flat の最初の番号 (TS000001 の 001、999 まで)\n"
    "  --overwrite         deliver で同じ名前のファイルを置き換え、書き出したフォルダーの\n"
    "                      前の納品の TS ファイルを削除します\n"
    "  --strict            deliver で注意事項 (使えない文字、空の必須項目など) のある試験は書きません\n"
    "  --template TEST.JFE import で見出しと試験条件を写す試験ファイル (省略時は新しい試験)\n"
    "  --time-col N[,M]    import の時刻の列 (1 から)。日付と時刻が二つの列なら N,M\n"
    "  --value-col N       import の値の列 (省略時は時刻の次の列)\n"
    "  --time KIND         時刻の形式: auto (自動判定)、seconds (経過秒)、minutes (経過分)、\n"
    "                      clock (時:分:秒、日付をまたいでよい)、datetime (年/月/日 時:分:秒)\n"
    "  --value KIND        値の種類: level-m、level-cm (基準点からの水位)、head-m、head-cm\n"
    "                      (センサー上の水頭)、kpa (圧力、水頭 = kPa / 9.80665)\n"
    "  --sensor-depth M    基準点からのセンサーの深さ (m)。水位 = 深さ - 水頭。湧水圧試験の\n"
    "                      ひな形では水圧計設置深さ - 基準点の位置が既定値です\n"
    "  --baro-kpa X        絶対圧から差し引く気圧 (kPa)\n"
    "  --baro FILE         気圧計のファイル (時刻, kPa)。時刻で直線補間して差し引きます\n"
    "  --start ROW         試験の開始とする行 (ファイルの行番号)。経過時間はこの行から数えます\n"
    "  --thin all|every:N|log:N  間引き: すべて、N 行ごと、経過時間の 1 桁ごとに N 点\n"
    "  --points auto|recommended  計算点: auto (自動計算)、recommended (s/s0 = 0.15～0.25 の\n"
    "                      推奨範囲)。analyse では試験ファイルを変えずにその計算点で解析し、\n"
    "                      import では取り込んだ試験に設定します (import の既定は auto)\n"
    "  --format pdf|png    diagnose の出力の形式 (省略時は出力ファイルの拡張子、標準出力は pdf)\n"
    "  -h, --help          この説明を表示します。サブコマンドの後では、その使い方を表示します\n"
    "  --version           バージョンを表示します\n"
    "\n"
    "例: aquivo deliver --sites sites.csv --dtd-dir dtd BH1-*.JFE BH2-*.JFE -o DELIVERY\n"
    "        → DELIVERY/BORING/TEST/BRG0001/TS000001.PDF, TS000001.XML, ...\n"
    "例: aquivo import --template BH01.JFE --value kpa --sensor-depth 25.0 --baro baro.csv \\\n"
    "        --thin log:20 logger.csv -o BH01.JFE\n"
    "\n"
    "終了コード: 0 成功 (読めない設定ファイルは警告して既定の設定を使います)、\n"
    "            1 ファイル (標準出力を含む) を読み書きできなかった、2 使い方の誤り\n";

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

// A PDF page's content is built in buffers of a few hundred kilobytes,
// freed when the page is written. glibc hands blocks that large back to
// the system at once and maps them afresh for the next page: a sheet of a
// thousand pages then spends more time in page faults than in drawing.
void KeepLargeBlocksForReuse()
{
#ifdef __GLIBC__
    mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 64 * 1024 * 1024);
#endif
}

// The subcommands speak Japanese on stderr, in their own words. Qt's own
// notes (a runtime folder not set under cron or sudo, a font it substitutes)
// are English and say nothing the user can act on: they are dropped.
void DropQtMessages(QtMsgType, const QMessageLogContext &, const QString &) {}

// Without XDG_RUNTIME_DIR (sudo, cron) Qt warns and falls back to a shared
// folder; the window gets a private one of its own instead.
void EnsureRuntimeFolder()
{
#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN)
    if (!qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR"))
        return;
    const QByteArray folder = QByteArray("/tmp/aquivo-runtime-") + QByteArray::number(::getuid());
    struct stat info {};
    if (::mkdir(folder.constData(), 0700) != 0 && errno != EEXIST)
        return;
    if (::lstat(folder.constData(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::getuid()
        || (info.st_mode & 0077) != 0)
        return; // not ours to use: Qt chooses and says so
    qputenv("XDG_RUNTIME_DIR", folder);
#endif
}

} // namespace

int main(int argc, char **argv)
{
    // Qt writes a PDF's font objects in the order of a hash of their faces:
    // a fixed seed, set before any hash is made, makes the window and every
    // subcommand write the same bytes for the same test (all but the
    // creation time).
    QHashSeed::setDeterministicGlobalSeed();
    KeepLargeBlocksForReuse();
    cli::guardStandardStreams();
    if (argc >= 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0
                      || std::strcmp(argv[1], "--version") == 0 || findCommand(argv[1])))
        qInstallMessageHandler(DropQtMessages);
    else
        EnsureRuntimeFolder();
    if (argc >= 2) {
        const QByteArray first = argv[1];
        if (first == "--help" || first == "-h") {
            QCoreApplication app(argc, argv);
            cli::printOut(QString::fromUtf8(kUsage).trimmed());
            // Where the settings are read from on this machine, as the
            // window and the subcommands would find it; nothing is made.
            const cli::Arguments parsed = cli::parseArguments(wordsFrom(argc, argv, 2));
            const DataFolderResult folder = ResolveDataFolder(parsed.value(QStringLiteral("--data-dir")),
                                                              QCoreApplication::applicationDirPath(), false);
            cli::printOut(QStringLiteral("\n現在のデータフォルダー: %1").arg(QDir::toNativeSeparators(folder.folder)));
            if (!folder.error.isEmpty())
                cli::printOut(folder.error);
            return cli::finishStandardOutput(cli::ExitOk);
        }
        if (first == "--version") {
            QCoreApplication app(argc, argv);
            cli::printOut(QStringLiteral("aquivo " AQUIVO_VERSION));
            return cli::finishStandardOutput(cli::ExitOk);
        }
        if (const Command *command = findCommand(argv[1])) {
            const QStringList args = wordsFrom(argc, argv, 2);
            if (command->draws || (command->drawsFor && command->drawsFor(args))) {
                qputenv("QT_QPA_PLATFORM", "offscreen");
                QGuiApplication app(argc, argv);
                return cli::finishStandardOutput(command->run(args));
            }
            QCoreApplication app(argc, argv);
            return cli::finishStandardOutput(command->run(args));
        }
    }

    // The arguments are checked before the window system is asked for, so
    // a mistyped command line is reported even without a display.
    const cli::Arguments parsed = cli::parseArguments(wordsFrom(argc, argv, 1));
    if (!parsed.error.isEmpty() || parsed.files.size() > 1) {
        if (!parsed.error.isEmpty())
            cli::printErr(QStringLiteral("aquivo: %1").arg(parsed.error));
        cli::printErr(QString::fromUtf8(kUsage).trimmed());
        return cli::ExitUsage;
    }
    const QStringList args = parsed.files;

    QApplication app(argc, argv);
    if (!InstallJapaneseQtTexts(app))
        cli::printErr(QStringLiteral("Qt の日本語訳が見つかりません (%1)。Qt の標準の文字は英語で表示されます。")
                          .arg(QLibraryInfo::path(QLibraryInfo::TranslationsPath)));
    const DataFolderResult dataFolder =
        ResolveDataFolder(parsed.value(QStringLiteral("--data-dir")), QCoreApplication::applicationDirPath());
    if (!dataFolder.error.isEmpty()) {
        cli::printErr(dataFolder.error);
        QMessageBox::critical(nullptr, QStringLiteral("データフォルダー"), dataFolder.error);
        return cli::ExitFileError;
    }

    // The program ends with its main window, whatever else is still open.
    app.setQuitOnLastWindowClosed(false);
    WLdata window(dataFolder.folder);
    QObject::connect(&window, &WLdata::closed, &app, &QCoreApplication::quit, Qt::QueuedConnection);
    window.showCentred();
    if (!args.isEmpty())
        window.openTestFile(args.constFirst());
    return app.exec();
}
