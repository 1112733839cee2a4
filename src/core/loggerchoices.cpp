/*
 * Stores the logger import choices as Key=value lines in a file in the data folder and reads them
 * back. The writer puts out every key each time; the reader takes keys in any order, ignores
 * unknown ones and keeps the default for a value it cannot use, then clears the clock and value
 * columns if any two columns clash. Loading a missing file gives the defaults.
 */
#include "loggerchoices.h"

#include "numberformat.h"

#include <QDir>

namespace aquivo {

namespace {

// Within reason for a logger file: a choice outside it keeps its default.
constexpr int kMaxColumn = 1000;

std::optional<int> columnValue(const QString &value, int minimum)
{
    bool ok = false;
    const int n = value.toInt(&ok);
    // Both a parse failure and a value outside minimum to 1000 give nullopt, so "1001" or "3a"
    // keeps the default.
    if (!ok || n < minimum || n > kMaxColumn)
        return std::nullopt;
    return n;
}

} // namespace

QString LoggerChoicesPath(const QString &dataFolder)
{
    return QDir(dataFolder).filePath(QStringLiteral("AQUIVOIMPORT.INI"));
}

QString LoggerChoicesText(const LoggerChoices &choices)
{
    const LoggerImportOptions &o = choices.options;
    LineWriter lines;
    lines.add(QStringLiteral("TimeColumn=%1").arg(o.timeColumn));
    lines.add(QStringLiteral("ClockColumn=%1").arg(o.clockColumn));
    lines.add(QStringLiteral("TimeKind=%1").arg(LoggerTimeKindKey(o.timeKind)));
    lines.add(QStringLiteral("ValueColumn=%1").arg(o.valueColumn));
    lines.add(QStringLiteral("ValueKind=%1").arg(LoggerValueKindKey(o.valueKind)));
    // Doubles are written with 17 significant digits so they read back as the same double; an
    // unset sensor depth is written as an empty value.
    lines.add(QStringLiteral("SensorDepth=%1").arg(o.sensorDepth ? QString::number(*o.sensorDepth, 'g', 17) : QString()));
    lines.add(QStringLiteral("BaroKpa=%1").arg(QString::number(o.baroKpa, 'g', 17)));
    lines.add(QStringLiteral("Thinning=%1").arg(LoggerThinningKey(o.thinning)));
    lines.add(QStringLiteral("Points=%1").arg(o.points == CalcPointsChoice::Recommended ? QStringLiteral("recommended")
                                                                                       : QStringLiteral("auto")));
    lines.add(QStringLiteral("LastFolder=%1").arg(OneLineText(choices.lastFolder)));
    return lines.text();
}

LoggerChoices ReadLoggerChoicesText(const QString &text)
{
    LoggerChoices choices;
    LoggerImportOptions &o = choices.options;
    // Only CRLF is turned into LF before splitting, so a file with lone CR line ends reads as a
    // single line.
    const QStringList lines = QString(text).replace(QLatin1String("\r\n"), QLatin1String("\n")).split(QLatin1Char('\n'));
    for (const QString &line : lines) {
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        // Skips lines with no '=' or with an empty key. Keys are compared untrimmed, and a later
        // duplicate key overrides an earlier one; the value is everything after the first '=', so
        // it may itself hold '='.
        if (eq <= 0)
            continue;
        const QString key = line.left(eq);
        const QString value = line.mid(eq + 1);
        if (key == QLatin1String("TimeColumn")) {
            o.timeColumn = columnValue(value, 1).value_or(o.timeColumn);
        } else if (key == QLatin1String("ClockColumn")) {
            o.clockColumn = columnValue(value, 0).value_or(o.clockColumn);
        } else if (key == QLatin1String("ValueColumn")) {
            o.valueColumn = columnValue(value, 0).value_or(o.valueColumn);
        } else if (key == QLatin1String("TimeKind")) {
            o.timeKind = LoggerTimeKindFromKey(value).value_or(o.timeKind);
        } else if (key == QLatin1String("ValueKind")) {
            o.valueKind = LoggerValueKindFromKey(value).value_or(o.valueKind);
        } else if (key == QLatin1String("SensorDepth")) {
            // Unlike BaroKpa, a non-empty sensor depth is taken from ReadDouble as it comes, with
            // no fallback to the earlier value.
            o.sensorDepth = value.trimmed().isEmpty() ? std::nullopt : ReadDouble(value);
        } else if (key == QLatin1String("BaroKpa")) {
            o.baroKpa = ReadDouble(value).value_or(o.baroKpa);
        } else if (key == QLatin1String("Thinning")) {
            o.thinning = LoggerThinningFromKey(value).value_or(o.thinning);
        } else if (key == QLatin1String("Points")) {
            o.points = CalcPointsChoiceFromKey(value).value_or(o.points);
        } else if (key == QLatin1String("LastFolder")) {
            choices.lastFolder = value;
        }
    }
    // The time, its clock and the value cannot share a column.
    if (o.clockColumn == o.timeColumn || (o.valueColumn > 0 && (o.valueColumn == o.timeColumn || o.valueColumn == o.clockColumn))) {
        // A value column of 0 never clashes. With TimeColumn=2 and ClockColumn=2, both the clock
        // and value columns fall back to 0.
        o.clockColumn = 0;
        o.valueColumn = 0;
    }
    return choices;
}

LoggerChoices LoadLoggerChoices(const QString &dataFolder, QString *error)
{
    const QString path = LoggerChoicesPath(dataFolder);
    if (!QFileInfo::exists(path))
        return {};
    const TextReadResult file = ReadSettingsFile(path);
    // A read failure hands its error text back only when error is given; a missing file leaves
    // error untouched.
    if (!file.ok) {
        if (error)
            *error = file.error;
        return {};
    }
    return ReadLoggerChoicesText(file.text);
}

TextWriteResult SaveLoggerChoices(const LoggerChoices &choices, const QString &dataFolder)
{
    return WriteSettingsFile(LoggerChoicesPath(dataFolder), LoggerChoicesText(choices));
}

} // namespace aquivo
