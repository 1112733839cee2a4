#include "cli.h"

#include "core/analysis.h"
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
    return QString::fromUtf8(a.mid(1, a.size() - 2));
}

// The correlation as both outputs show it: unsigned, six decimals; empty
// when the fit stopped before computing one.
QString correlationText(const TestRecord &r)
{
    return r.HasCorrelation ? FormatValue(std::fabs(r.Correlation), u"0.000000") : QString();
}

struct Outcome
{
    QString version;
    bool analysable = false;
    FitDiagnostics diagnostics;
    bool windows = false; // --windows: the window table too
};

QString jsonNumber(double v)
{
    return std::isfinite(v) ? QString::number(v, 'g', 15) : QStringLiteral("null");
}

// A value held in single precision, in the fewest digits that give it back.
QString jsonFloat(float v)
{
    if (!std::isfinite(v))
        return QStringLiteral("null");
    char buffer[32];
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

// The fit statistics, the 95 % interval of k, the head ratios and the
// warnings; null, "" or [] for a test that is not analysable.
void appendDiagnostics(QStringList &f, const Outcome &o)
{
    const FitDiagnostics &d = o.diagnostics;
    const bool stats = o.analysable && d.hasRange();
    f << QStringLiteral("\"n\":") + (stats ? QString::number(d.n) : QStringLiteral("null"))
      << QStringLiteral("\"r2\":") + (stats ? jsonNumber(d.r2) : QStringLiteral("null"))
      << QStringLiteral("\"gradientStdErr\":") + (stats && d.n >= 3 ? jsonNumber(d.gradientStdErr) : QStringLiteral("null"))
      << QStringLiteral("\"kLow\":") + jsonString(stats ? d.kLow : QString())
      << QStringLiteral("\"kHigh\":") + jsonString(stats ? d.kHigh : QString())
      << QStringLiteral("\"headRatio1\":") + (stats ? jsonOptional(d.headRatio1) : QStringLiteral("null"))
      << QStringLiteral("\"headRatio2\":") + (stats ? jsonOptional(d.headRatio2) : QStringLiteral("null"));
    QStringList warnings;
    if (stats) {
        for (const FitWarning &w : d.warnings)
            warnings << QStringLiteral("{\"code\":%1,\"text\":%2}").arg(jsonString(w.code), jsonString(w.text));
    }
    f << QStringLiteral("\"warnings\":[") + warnings.join(QLatin1Char(',')) + QLatin1Char(']');
    if (!o.windows)
        return;
    QStringList rows;
    for (const WindowRow &w : d.windows)
        rows << QStringLiteral("{\"first\":%1,\"last\":%2,\"r\":%3,\"k\":%4,\"scanned\":%5,\"chosen\":%6}")
                    .arg(w.first)
                    .arg(w.last)
                    .arg(jsonFloat(float(w.absR)), jsonString(w.k), jsonBool(w.scanned), jsonBool(w.chosen));
    f << QStringLiteral("\"windows\":[") + rows.join(QLatin1Char(',')) + QLatin1Char(']');
}

// The interval and the warning codes after k on the readable line.
QString readableDiagnostics(const FitDiagnostics &d)
{
    QString text;
    if (!d.kHigh.isEmpty())
        text += QStringLiteral(" (95%: %1～%2)").arg(d.kLow.isEmpty() ? QStringLiteral("-") : d.kLow, d.kHigh);
    return text;
}

QString warningCodes(const FitDiagnostics &d)
{
    QStringList codes;
    for (const FitWarning &w : d.warnings)
        codes << w.code;
    return codes.isEmpty() ? QString() : QStringLiteral("  [%1]").arg(codes.join(QStringLiteral(", ")));
}

QString jsonLine(const QString &path, const TestRecord &r, const Outcome &o)
{
    QStringList f;
    f << QStringLiteral("\"file\":") + jsonString(path)
      << QStringLiteral("\"version\":") + jsonString(o.version)
      << QStringLiteral("\"method\":%1").arg(r.TestMethod)
      << QStringLiteral("\"readings\":%1").arg(r.ReadingCount)
      << QStringLiteral("\"calcPoints\":[%1,%2]").arg(r.CalcPoint[0]).arg(r.CalcPoint[1])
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
    if (!o.analysable)
        return QStringLiteral("%1  解析不能  (%2, %3 readings)").arg(path, o.version).arg(r.ReadingCount);
    // One arg() call, so a "%1" in a path is never taken for a placeholder.
    return QStringLiteral("%1  k = %2 m/s%3  r = %4  points %5–%6%7")
        .arg(path, r.KText, readableDiagnostics(o.diagnostics), correlationText(r), QString::number(r.CalcPoint[0]),
             QString::number(r.CalcPoint[1]), warningCodes(o.diagnostics));
}

} // namespace

int runAnalyse(QStringList args)
{
    const Arguments parsed = parseArguments(args, {}, {QStringLiteral("--json"), QStringLiteral("--windows")});
    const QString usage = QStringLiteral("使い方: aquivo analyse [--data-dir DIR] [--json [--windows]] FILE...");
    if (!parsed.error.isEmpty() || parsed.files.isEmpty())
        return usageError(QStringLiteral("analyse"), parsed.error, usage);
    const QString dataFolder = dataFolderOf(parsed);
    if (dataFolder.isEmpty())
        return ExitFileError;
    const bool json = parsed.flags.contains(QStringLiteral("--json"));
    const bool windows = parsed.flags.contains(QStringLiteral("--windows"));
    if (windows && !json)
        return usageError(QStringLiteral("analyse"), QStringLiteral("--windows は --json と一緒に指定してください。"), usage);

    const AppSettings settings = loadSettings(dataFolder);
    int failures = 0;
    for (const QString &path : parsed.files) {
        TestRecord record;
        Outcome outcome;
        if (!loadTest(path, settings, record, &outcome.version)) {
            ++failures;
            continue;
        }
        outcome.analysable = FitStraightLine(record) && record.CalcPoint[0] != 0;
        outcome.diagnostics = DiagnoseFit(record);
        outcome.windows = windows;
        printOut(json ? jsonLine(path, record, outcome) : readableLine(path, record, outcome));
    }
    return failures == 0 ? ExitOk : ExitFileError;
}

} // namespace aquivo::cli
