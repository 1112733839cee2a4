/*
 * Runs the analyse subcommand. For each file it loads the test, may replace the calculation
 * points, fits the line and diagnoses the fit, then prints one line: readable Japanese text or a
 * hand-built JSON object. Per-file results travel in Outcome, filled in runAnalyse and read by
 * jsonLine and readableLine. The JSON is a list of "key":value pieces joined with commas. Strings
 * go through jsonString for escaping, numbers are formatted directly, and non-finite numbers
 * become null. A file that fails to load is counted and skipped, and any such failure makes the
 * exit code ExitFileError.
 */
#include "cli.h"

#include "core/analysis.h"
#include "core/calcrange.h"
#include "core/diagnostics.h"
#include "core/numberformat.h"
#include "core/settings.h"
#include "core/testrecord.h"

#include <QJsonDocument>
#include <QJsonArray>

#include <charconv>
#include <cmath>
#include <optional>

namespace aquivo::cli {

namespace {

QString jsonString(const QString &s)
{
    // QJsonDocument escapes a one-element array; strip the brackets.
    const QByteArray a = QJsonDocument(QJsonArray{s}).toJson(QJsonDocument::Compact);
    // For s = ab the compact array is ["ab"]. mid(1, size - 2) drops the brackets and keeps the
    // quoted, escaped string "ab".
    return QString::fromUtf8(a.mid(1, a.size() - 2));
}

// The correlation as both outputs show it: unsigned, six decimals; empty
// when the fit stopped before computing one.
QString correlationText(const TestRecord &r)
{
    // fabs drops the sign, so a correlation of -0.9871234 is shown as 0.987123.
    return r.HasCorrelation ? FormatValue(std::fabs(r.Correlation), u"0.000000") : QString();
}

struct Outcome
{
    QString version;
    // Set when the fit succeeds and the first calculation point is not 0.
    bool analysable = false;
    FitDiagnostics diagnostics;
    bool windows = false; // --windows: the window table too
};

QString jsonNumber(double v)
{
    // Prints 15 significant digits in %g form. NaN and infinity have no JSON number, so they
    // become null.
    return std::isfinite(v) ? QString::number(v, 'g', 15) : QStringLiteral("null");
}

// A value held in single precision, in the fewest digits that give it back.
QString jsonFloat(float v)
{
    if (!std::isfinite(v))
        return QStringLiteral("null");
    char buffer[32];
    // to_chars with no format gives the shortest text that reads back to the same float: 0.1f
    // prints as 0.1, not as its full double expansion.
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, v).ptr;
    return QString::fromLatin1(buffer, end - buffer);
}

QString jsonOptional(const std::optional<double> &v)
{
    return v ? jsonNumber(*v) : QStringLiteral("null");
}

QString jsonBool(bool b)
{
    return b ? QStringLiteral("true") : QStringLiteral("false");
}

QString jsonObject(const QString &code, const QString &text)
{
    return QStringLiteral("{\"code\":%1,\"text\":%2}").arg(jsonString(code), jsonString(text));
}

// The fit statistics, the 95 % interval of k, k of the neighbouring
// windows and of the recommended band, the head ratios and the warnings;
// null, "" or [] for a test that is not analysable, whose reason is given.
void appendDiagnostics(QStringList &f, const Outcome &o)
{
    const FitDiagnostics &d = o.diagnostics;
    // Every statistic needs both an analysable test and a diagnosed range. Without them each field
    // is null or "", but the reason is still written.
    const bool stats = o.analysable && d.hasRange();
    const auto neighbour = [stats](const std::optional<NeighbourWindow> &w) {
        return jsonString(stats && w ? w->k : QString());
    };
    f << QStringLiteral("\"n\":") + (stats ? QString::number(d.n) : QStringLiteral("null"))
      << QStringLiteral("\"r2\":") + (stats ? jsonNumber(d.r2) : QStringLiteral("null"))
      << QStringLiteral("\"gradientStdErr\":") + (stats && d.n >= 3 ? jsonNumber(d.gradientStdErr) : QStringLiteral("null"))
      << QStringLiteral("\"kLow\":") + jsonString(stats ? d.kLow : QString())
      << QStringLiteral("\"kHigh\":") + jsonString(stats ? d.kHigh : QString())
      << QStringLiteral("\"kLowValue\":") + (stats ? jsonOptional(d.kLowValue) : QStringLiteral("null"))
      << QStringLiteral("\"kHighValue\":") + (stats ? jsonOptional(d.kHighValue) : QStringLiteral("null"))
      << QStringLiteral("\"kNeighbours\":[%1,%2]").arg(neighbour(d.earlier), neighbour(d.later))
      << QStringLiteral("\"kRecommendedRange\":") + jsonString(stats ? d.kRecommendedRange : QString())
      << QStringLiteral("\"headRatio1\":") + (stats ? jsonOptional(d.headRatio1) : QStringLiteral("null"))
      << QStringLiteral("\"headRatio2\":") + (stats ? jsonOptional(d.headRatio2) : QStringLiteral("null"))
      << QStringLiteral("\"reason\":") + (d.refusal ? jsonObject(d.refusal->code, d.refusal->text) : QStringLiteral("null"));
    QStringList warnings;
    if (stats) {
        for (const FitWarning &w : d.warnings)
            warnings << QStringLiteral("{\"code\":%1,\"text\":%2,\"effect\":%3}")
                            .arg(jsonString(w.code), jsonString(w.text), jsonString(w.effect));
    }
    f << QStringLiteral("\"warnings\":[") + warnings.join(QLatin1Char(',')) + QLatin1Char(']');
    // The window table is added only under --windows, which runAnalyse accepts only together with
    // --json.
    if (!o.windows)
        return;
    QStringList rows;
    for (const WindowRow &w : d.windows)
        rows << QStringLiteral("{\"first\":%1,\"last\":%2,\"r\":%3,\"k\":%4,\"scanned\":%5,\"chosen\":%6%7}")
                    .arg(w.first)
                    .arg(w.last)
                    .arg(jsonFloat(w.absR), jsonString(w.k), jsonBool(w.scanned), jsonBool(w.chosen),
                         w.passedOver.isEmpty() ? QString() : QStringLiteral(",\"passedOver\":") + jsonString(w.passedOver));
    f << QStringLiteral("\"windows\":[") + rows.join(QLatin1Char(',')) + QLatin1Char(']');
}

// The interval and the warnings, in Japanese with what each does to k,
// after k on the readable line.
QString readableDiagnostics(const FitDiagnostics &d)
{
    QString text;
    // Nothing is shown without kHigh. With kLow empty and kHigh X, the text is " (95%: 下限なし～X)".
    if (!d.kHigh.isEmpty())
        text += QStringLiteral(" (95%: %1～%2)").arg(d.kLow.isEmpty() ? QStringLiteral("下限なし") : d.kLow, d.kHigh);
    return text;
}

QString warningTitles(const FitDiagnostics &d)
{
    QStringList titles;
    for (const FitWarning &w : d.warnings)
        titles << (w.effect.isEmpty() ? w.title : w.title + QLatin1Char(' ') + w.effect);
    return titles.isEmpty() ? QString() : QStringLiteral("  [注意：%1]").arg(titles.join(QStringLiteral("、")));
}

QString jsonLine(const QString &path, const TestRecord &r, const Outcome &o)
{
    QStringList f;
    f << QStringLiteral("\"file\":") + jsonString(path)
      << QStringLiteral("\"version\":") + jsonString(o.version)
      << QStringLiteral("\"method\":%1").arg(r.TestMethod)
      << QStringLiteral("\"readings\":%1").arg(r.ReadingCount)
      // The readings the fit took: a point on a reading whose s is 0
      // stands for the reading beside it that has one.
      << QStringLiteral("\"calcPoints\":[%1,%2]")
             .arg(r.fittedRangeFound() ? FittedReading(r, r.CalcPoint[0]) : r.CalcPoint[0])
             .arg(r.fittedRangeFound() ? FittedReading(r, r.CalcPoint[1]) : r.CalcPoint[1])
      << QStringLiteral("\"correlation\":") + jsonString(correlationText(r))
      << QStringLiteral("\"gradient\":") + jsonString(r.GradientText)
      << QStringLiteral("\"k\":") + jsonString(r.KText)
      << QStringLiteral("\"kMantissa\":") + jsonString(r.KMantissa)
      << QStringLiteral("\"kExponent\":") + jsonString(r.KExponent)
      << QStringLiteral("\"analysable\":") + (o.analysable ? QStringLiteral("true") : QStringLiteral("false"));
    appendDiagnostics(f, o);
    return QLatin1Char('{') + f.join(QLatin1Char(',')) + QLatin1Char('}');
}

QString readableLine(const QString &path, const TestRecord &r, const Outcome &o)
{
    const FitDiagnostics &d = o.diagnostics;
    if (!o.analysable) {
        const QString reason = d.refusal ? QStringLiteral("  理由：") + d.refusal->text : QString();
        return QStringLiteral("%1  解析不能  (%2、測定値 %3 個)%4")
            .arg(path, o.version, QString::number(r.ReadingCount), reason);
    }
    // The readings the fit took, which a calculation point before the
    // first reading does not name.
    const int first = d.hasRange() ? d.points[d.rangeFirst].reading : r.CalcPoint[0];
    const int last = d.hasRange() ? d.points[d.rangeLast].reading : r.CalcPoint[1];
    // One arg() call, so a "%1" in a path is never taken for a placeholder.
    return QStringLiteral("%1  k = %2 m/s%3  r = %4  計算点 No.%5～%6%7")
        .arg(path, r.KText, readableDiagnostics(d), correlationText(r), QString::number(first), QString::number(last),
             warningTitles(d));
}

} // namespace

int runAnalyse(QStringList args)
{
    const QString usage =
        QStringLiteral("使い方: aquivo analyse [--data-dir DIR] [--json [--windows]] [--points auto|recommended] FILE...");
    // Help is checked on the raw words before parsing, so --help works even beside words that
    // parsing would refuse.
    if (helpAsked(args))
        return printUsage(usage);
    const Arguments parsed =
        parseArguments(args, {{QStringLiteral("--points")}}, {QStringLiteral("--json"), QStringLiteral("--windows")});
    // Having no files is a usage error too; the reason is then empty, so only the usage is
    // printed.
    if (!parsed.error.isEmpty() || parsed.files.isEmpty())
        return usageError(QStringLiteral("analyse"), parsed.error, usage);
    std::optional<CalcPointsChoice> points;
    if (parsed.values.contains(QStringLiteral("--points"))) {
        points = CalcPointsChoiceFromKey(parsed.value(QStringLiteral("--points")));
        if (!points)
            return usageError(QStringLiteral("analyse"), QStringLiteral("--points には auto か recommended を指定してください。"), usage);
    }
    const QString dataFolder = dataFolderOf(parsed);
    // dataFolderOf has already printed why the folder cannot be used.
    if (dataFolder.isEmpty())
        return ExitFileError;
    const bool json = parsed.flags.contains(QStringLiteral("--json"));
    const bool windows = parsed.flags.contains(QStringLiteral("--windows"));
    if (windows && !json)
        return usageError(QStringLiteral("analyse"), QStringLiteral("--windows は --json と一緒に指定してください。"), usage);

    const AppSettings settings = loadSettings(dataFolder);
    int failures = 0;
    for (const QString &path : parsed.files) {
        // Each file gets a fresh record and outcome, so nothing carries over from the previous
        // file.
        TestRecord record;
        Outcome outcome;
        if (!loadTest(path, settings, record, &outcome.version)) {
            ++failures;
            continue;
        }
        // Points chosen here are reported as if set; the file is not changed.
        QString refused;
        // A refused choice is printed but not fatal: the file's own calculation points are used
        // instead.
        if (points && !ApplyCalcPoints(record, *points, &refused))
            printErr(QStringLiteral("%1: %2（ファイルの計算点で解析します）").arg(path, refused));
        // A fit that succeeds but leaves the first calculation point at 0 still counts as not
        // analysable.
        outcome.analysable = FitStraightLine(record) && record.CalcPoint[0] != 0;
        // DiagnoseFit runs whatever the fit returned. The printers decide what to show from
        // analysable and hasRange.
        outcome.diagnostics = DiagnoseFit(record);
        outcome.windows = windows;
        printOut(json ? jsonLine(path, record, outcome) : readableLine(path, record, outcome));
    }
    // A file that failed to load does not stop the remaining files, but the exit code becomes
    // ExitFileError.
    return failures == 0 ? ExitOk : ExitFileError;
}

} // namespace aquivo::cli
