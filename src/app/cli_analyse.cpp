#include "cli.h"

#include "core/analysis.h"
#include "core/numberformat.h"
#include "core/settings.h"
#include "core/testrecord.h"

#include <QJsonDocument>
#include <QJsonArray>

#include <cmath>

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
};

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
    return QLatin1Char('{') + f.join(QLatin1Char(',')) + QLatin1Char('}');
}

QString readableLine(const QString &path, const TestRecord &r, const Outcome &o)
{
    if (!o.analysable)
        return QStringLiteral("%1  解析不能  (%2, %3 readings)").arg(path, o.version).arg(r.ReadingCount);
    return QStringLiteral("%1  k = %2 m/s  r = %3  points %4–%5")
        .arg(path, r.KText, correlationText(r))
        .arg(r.CalcPoint[0])
        .arg(r.CalcPoint[1]);
}

} // namespace

int runAnalyse(QStringList args)
{
    bool ok = true;
    const QString dataFolder = takeDataFolder(args, &ok);
    if (!ok)
        return ExitUsage;
    const Arguments parsed = parseArguments(args, {}, {QStringLiteral("--json")});
    if (!parsed.error.isEmpty() || parsed.files.isEmpty())
        return usageError(QStringLiteral("analyse"), parsed.error,
                          QStringLiteral("使い方: aquivo analyse [--data-dir DIR] [--json] FILE..."));
    const bool json = parsed.flags.contains(QStringLiteral("--json"));

    const AppSettings settings = LoadSettings(dataFolder);
    int failures = 0;
    for (const QString &path : parsed.files) {
        TestRecord record;
        Outcome outcome;
        if (!loadTest(path, settings, record, &outcome.version)) {
            ++failures;
            continue;
        }
        outcome.analysable = FitStraightLine(record) && record.CalcPoint[0] != 0;
        printOut(json ? jsonLine(path, record, outcome) : readableLine(path, record, outcome));
    }
    return failures == 0 ? ExitOk : ExitFileError;
}

} // namespace aquivo::cli
