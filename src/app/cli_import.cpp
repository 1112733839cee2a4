/*
 * Implements the import subcommand: it reads a logger data file, turns its rows into elapsed times
 * and water levels, and saves them as a test file. readImportArguments turns the options into
 * LoggerImportOptions and stops at the first inconsistent one. runImport then starts from a
 * template test or a new test and fills in the sensor depth when the values are heads or
 * pressures. It then calls ImportLoggerFile, ReplaceReadings, ChooseImportedCalcPoints and
 * WriteTestFile in that order. The record's maxData is copied into the options before the import.
 */
#include "cli.h"

#include "core/analysis.h"
#include "core/loggerfile.h"
#include "core/savefile.h"
#include "core/settings.h"
#include "core/testfile.h"
#include "core/testrecord.h"

#include <QFileInfo>
#include <QLocale>

#include <cmath>

namespace aquivo::cli {

namespace {

const char16_t kImportUsage[] =
    u"使い方: aquivo import [--data-dir DIR] [--template TEST.JFE] [--time-col N[,M]] [--value-col N]\n"
    u"                     [--time auto|seconds|minutes|clock|datetime]\n"
    u"                     [--value level-m|level-cm|head-m|head-cm|kpa] [--sensor-depth M]\n"
    u"                     [--baro-kpa X | --baro FILE] [--start ROW] [--thin all|every:N|log:N]\n"
    u"                     [--points auto|recommended] FILE -o OUT.JFE";

int importUsageError(const QString &reason)
{
    return usageError(QStringLiteral("import"), reason, QString::fromUtf16(kImportUsage));
}

// Accepts a whole number of at least 1 and ignores surrounding spaces: " 3 " gives 3, while "0",
// "-2", "2.5" and "" give nullopt.
std::optional<int> positive(const QString &text)
{
    bool ok = false;
    const int n = text.trimmed().toInt(&ok);
    return ok && n >= 1 ? std::optional<int>(n) : std::nullopt;
}

// Rejects NaN and infinities as well as non-numbers, so "inf" or "nan" count as not given.
std::optional<double> finite(const QString &text)
{
    bool ok = false;
    const double x = text.trimmed().toDouble(&ok);
    return ok && std::isfinite(x) ? std::optional<double>(x) : std::nullopt;
}

// The options of the command, or the usage error that stops it.
struct ImportArguments
{
    // Filled one option at a time; any field not named on the command line keeps the
    // LoggerImportOptions default.
    LoggerImportOptions options;
    QString input;
    QString output;
    QString templateFile;
    // Kept so runImport can find the data folder from the same parse.
    Arguments parsed;
    // When this is non-empty the command must stop with this usage error, and the other fields may
    // be only partly filled.
    QString error;
};

// The checks run in a fixed order, because later ones compare against earlier results: --value-col
// against the time columns, --time against the clock column, and the barometer options against the
// value kind.
ImportArguments readImportArguments(const QStringList &args)
{
    ImportArguments a;
    const Arguments &parsed = a.parsed = parseArguments(args,
                                            {{QStringLiteral("-o"), QStringLiteral("--output")},
                                             {QStringLiteral("--template")},
                                             {QStringLiteral("--time-col")},
                                             {QStringLiteral("--value-col")},
                                             {QStringLiteral("--time")},
                                             {QStringLiteral("--value")},
                                             {QStringLiteral("--sensor-depth")},
                                             {QStringLiteral("--baro-kpa")},
                                             {QStringLiteral("--baro")},
                                             {QStringLiteral("--start")},
                                             {QStringLiteral("--thin")},
                                             {QStringLiteral("--points")}});
    // Stores the reason and returns the partly filled arguments, so each failed check ends in one
    // statement.
    const auto refuse = [&a](const QString &reason) {
        a.error = reason;
        return a;
    };
    if (!parsed.error.isEmpty())
        return refuse(parsed.error);
    if (parsed.files.isEmpty())
        return refuse(QStringLiteral("取り込む測定データのファイルが指定されていません。"));
    if (parsed.files.size() > 1)
        return refuse(QStringLiteral("測定データのファイルは一つだけ指定してください。"));
    a.input = parsed.files.constFirst();
    a.output = parsed.value(QStringLiteral("-o"));
    if (a.output.isEmpty())
        return refuse(QStringLiteral("書き出す試験ファイルを -o で指定してください。"));
    a.templateFile = parsed.value(QStringLiteral("--template"));

    LoggerImportOptions &o = a.options;
    // Tests whether the option was given at all, so an option with an unusable value still goes
    // through its own check and is refused there.
    const auto has = [&parsed](const char *name) { return parsed.values.contains(QLatin1String(name)); };
    if (has("--time-col")) {
        const QStringList columns = parsed.value(QStringLiteral("--time-col")).split(QLatin1Char(','));
        // For example, --time-col 3 gives time column 3 and no clock, and --time-col 1,2 gives a
        // date in column 1 and a time in column 2. The values 1,1, 0, 1,2,3 and "1," (empty clock,
        // so clock 0) are all refused.
        const int time = positive(columns.value(0)).value_or(0);
        const int clock = columns.size() == 2 ? positive(columns.value(1)).value_or(0) : 0;
        if (time == 0 || columns.size() > 2 || (columns.size() == 2 && (clock == 0 || clock == time)))
            return refuse(QStringLiteral("--time-col には列の番号 N、または日付と時刻の列 N,M を指定してください。"));
        o.timeColumn = time;
        o.clockColumn = clock;
        // A date column with a separate time column can only be read as date and time, so the kind
        // is fixed here.
        if (clock > 0)
            o.timeKind = LoggerTimeKind::DateTime;
    }
    if (has("--value-col")) {
        const std::optional<int> column = positive(parsed.value(QStringLiteral("--value-col")));
        // With --time-col 1,2, for example, --value-col 2 is refused because it would read the
        // clock column as values.
        if (!column || *column == o.timeColumn || *column == o.clockColumn)
            return refuse(QStringLiteral("--value-col には時刻の列でない列の番号 (1 から) を指定してください。"));
        o.valueColumn = *column;
    }
    if (has("--time")) {
        const std::optional<LoggerTimeKind> kind = LoggerTimeKindFromKey(parsed.value(QStringLiteral("--time")));
        // With a clock column only datetime or auto passes. Neither is stored then, so the
        // DateTime kind set above stays.
        if (!kind || (o.clockColumn > 0 && *kind != LoggerTimeKind::DateTime && *kind != LoggerTimeKind::Auto))
            return refuse(QStringLiteral("--time には auto, seconds, minutes, clock, datetime のいずれかを指定してください"
                                         "（日付と時刻の二つの列には datetime）。"));
        if (o.clockColumn == 0)
            o.timeKind = *kind;
    }
    if (has("--value")) {
        const std::optional<LoggerValueKind> kind = LoggerValueKindFromKey(parsed.value(QStringLiteral("--value")));
        if (!kind)
            return refuse(QStringLiteral("--value には level-m, level-cm, head-m, head-cm, kpa のいずれかを指定してください。"));
        o.valueKind = *kind;
    }
    if (has("--sensor-depth")) {
        o.sensorDepth = finite(parsed.value(QStringLiteral("--sensor-depth")));
        if (!o.sensorDepth)
            return refuse(QStringLiteral("--sensor-depth には基準点からのセンサーの深さ (m) を数値で指定してください。"));
    }
    // The two barometric sources rule each other out.
    if (has("--baro-kpa") && has("--baro"))
        return refuse(QStringLiteral("--baro-kpa と --baro はどちらか一つだけ指定してください。"));
    if (has("--baro-kpa")) {
        const std::optional<double> kpa = finite(parsed.value(QStringLiteral("--baro-kpa")));
        if (!kpa)
            return refuse(QStringLiteral("--baro-kpa には気圧 (kPa) を数値で指定してください。"));
        o.baroKpa = *kpa;
    }
    // Copied even when empty; runImport adds it to the inputs only when it is not empty.
    o.baroFile = parsed.value(QStringLiteral("--baro"));
    // Barometric correction applies only to pressure readings. It is judged against valueKind as
    // set by --value or left at its default.
    if ((has("--baro-kpa") || has("--baro")) && o.valueKind != LoggerValueKind::PressureKpa)
        return refuse(QStringLiteral("気圧の補正 (--baro-kpa, --baro) は --value kpa のときだけ指定できます。"));
    if (has("--start")) {
        const std::optional<int> line = positive(parsed.value(QStringLiteral("--start")));
        if (!line)
            return refuse(QStringLiteral("--start にはファイルの行番号 (1 から) を指定してください。"));
        o.startLine = *line;
    }
    if (has("--thin")) {
        const std::optional<LoggerThinning> thinning = LoggerThinningFromKey(parsed.value(QStringLiteral("--thin")));
        if (!thinning)
            return refuse(QStringLiteral("--thin には all, every:N, log:N のいずれかを指定してください (N は 1 以上)。"));
        o.thinning = *thinning;
    }
    if (has("--points")) {
        const std::optional<CalcPointsChoice> points = CalcPointsChoiceFromKey(parsed.value(QStringLiteral("--points")));
        if (!points)
            return refuse(QStringLiteral("--points には auto か recommended を指定してください。"));
        o.points = *points;
    }
    return a;
}

} // namespace

// Usage errors return before anything is read. After that, the steps run in a row and the first
// failure ends the command with ExitFileError.
int runImport(QStringList args)
{
    if (helpAsked(args))
        return printUsage(QString::fromUtf16(kImportUsage));
    ImportArguments a = readImportArguments(args);
    if (!a.error.isEmpty())
        return importUsageError(a.error);
    const QString dataFolder = dataFolderOf(a.parsed);
    if (dataFolder.isEmpty())
        return ExitFileError;
    // Lists every file the command reads (the data file, the settings, and the template and
    // barometer file when given) so that the output cannot name any of them.
    QStringList inputs{a.input, SettingsFilePath(dataFolder)};
    for (const QString &input : {a.templateFile, a.options.baroFile}) {
        if (!input.isEmpty())
            inputs << input;
    }
    if (refuseOwnInput(QStringLiteral("import"), QString::fromUtf16(kImportUsage), a.output, inputs))
        return ExitUsage;

    const AppSettings settings = loadSettings(dataFolder);
    TestRecord record;
    // A template supplies the rest of the test; without one, a new test with the saved test method
    // and table size is used.
    if (!a.templateFile.isEmpty()) {
        if (!loadTest(a.templateFile, settings, record))
            return ExitFileError;
    } else {
        record.TestMethod = settings.TestMethod;
        ResetToNewTest(record, settings.MaxData);
    }
    LoggerImportOptions &o = a.options;
    // Heads and pressures need a sensor depth before they can be turned into levels; level-m and
    // level-cm do not.
    const bool fromHead = o.valueKind != LoggerValueKind::LevelM && o.valueKind != LoggerValueKind::LevelCm;
    // An explicit --sensor-depth takes priority; otherwise DefaultSensorDepth tries to derive one
    // from the record, and it may return none.
    if (fromHead && !o.sensorDepth)
        o.sensorDepth = DefaultSensorDepth(record);
    if (fromHead && !o.sensorDepth)
        return importUsageError(QStringLiteral("水頭や圧力から水位を求めるには --sensor-depth で基準点からのセンサーの深さ (m) を"
                                               "指定してください (湧水圧試験のひな形に水圧計設置深さと基準点があれば、その差を使います)。"));
    // Taken from the record, which is now either the template or the new test, so it matches the
    // table that ReplaceReadings fills.
    o.maxData = record.maxData();

    const LoggerImportResult imported = ImportLoggerFile(a.input, o);
    if (!imported.ok) {
        // errorPath, when set, names the file at fault instead of the data file.
        printErr(QStringLiteral("%1: %2").arg(imported.errorPath.isEmpty() ? a.input : imported.errorPath, imported.error));
        return ExitFileError;
    }
    // When ReplaceReadings refuses the readings, the command stops with nothing written.
    if (!ReplaceReadings(record, imported.times, imported.levels)) {
        printErr(QStringLiteral("%1: 測定値が試験の表に入りません。").arg(a.input));
        return ExitFileError;
    }
    // A non-empty note is only a warning, and the import goes on.
    if (const QString note = ChooseImportedCalcPoints(record, o.points); !note.isEmpty())
        printErr(QStringLiteral("%1: %2").arg(a.input, note));
    const TestFileResult written = WriteTestFile(record, a.output);
    if (!written.ok) {
        printErr(QStringLiteral("%1: %2").arg(a.output, written.error));
        return ExitFileError;
    }
    const QLocale japanese(QLocale::Japanese);
    // Counts are grouped in the Japanese locale, so 12345 rows print as 12,345. The last elapsed
    // time uses up to 9 significant digits, so 3600.5 prints as 3600.5.
    printResult(a.output, QStringLiteral("%1 行を読み、%2 件を取り込みました (時刻 %3 ～ %4、経過時間 0 ～ %5 秒): %6")
                 .arg(japanese.toString(imported.rowsRead), japanese.toString(imported.rowsKept), imported.firstTimeText,
                      imported.lastTimeText, QString::number(double(imported.times.back()), 'g', 9),
                      SaveFile::isStandardOutput(a.output) ? a.output : QFileInfo(a.output).absoluteFilePath()));
    return ExitOk;
}

} // namespace aquivo::cli
