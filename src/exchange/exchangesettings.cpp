/*
 * Keeps the exchange window's settings: the items of its three code lists and their defaults, the
 * number patterns of its fields, and JFTEXCH.INI in the data folder. The file holds one value per
 * line, texts 0-14 and then the three codes. Loading starts from the defaults and lets each
 * readable line replace its value, and saving goes through the settings-file writer. The site name
 * is never stored; it always comes from siteNo.
 */
#include "exchangesettings.h"

#include "core/numberformat.h"
#include "core/textfile.h"

#include <QDir>
#include <QFileInfo>

namespace aquivo {

namespace {

const std::array<QStringList, ExchangeSettings::CodeCount> &codeLists()
{
    static const std::array<QStringList, ExchangeSettings::CodeCount> lists = {
        QStringList{QStringLiteral("01 測量（GPS測量含む）"), QStringLiteral("02 地形図読み取り"),
                    QStringLiteral("03 単独測位GPS"), QStringLiteral("09 その他の方法・不明")},
        QStringList{QStringLiteral("0 整数部まで"), QStringLiteral("1 1/10秒まで"),
                    QStringLiteral("2 1/100秒まで"), QStringLiteral("3 1/1,000秒まで"),
                    QStringLiteral("4 1/10,000秒まで")},
        QStringList{QStringLiteral("0 旧測地系"), QStringLiteral("1 新測地系")},
    };
    return lists;
}

// Index of each list's default item: "02 地形図読み取り", "1 1/10秒まで" and "0 旧測地系".
constexpr int kDefaultItem[ExchangeSettings::CodeCount] = {1, 1, 0};

// One line a value: a line break inside a text would shift every later value.
QString oneLine(const QString &text)
{
    // CR LF is replaced first so that it becomes one blank, not two: "a\r\nb" gives "a b".
    QString s = text;
    s.replace(QLatin1String("\r\n"), QLatin1String(" "));
    s.replace(QLatin1Char('\r'), QLatin1Char(' '));
    s.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return s;
}

} // namespace

const QStringList &ExchangeCodeItems(int code)
{
    static const QStringList none;
    // A list number out of range gets an empty list rather than an out-of-bounds access.
    if (code < 0 || code >= ExchangeSettings::CodeCount)
        return none;
    return codeLists()[code];
}

QString DefaultExchangeCode(int code)
{
    if (code < 0 || code >= ExchangeSettings::CodeCount)
        return QString();
    return codeLists()[code].at(kDefaultItem[code]);
}

ExchangeSettings DefaultExchangeSettings(const QString &siteNo)
{
    ExchangeSettings s;
    s.texts[ExSiteName] = siteNo;
    for (int c = 0; c < ExchangeSettings::CodeCount; ++c)
        s.codes[c] = DefaultExchangeCode(c);
    return s;
}

QString ExchangeFieldPattern(int field)
{
    switch (field) {
    case ExLatitudeDeg:
    case ExLatitudeMin:
    case ExLongitudeDeg:
    case ExLongitudeMin:
        return QStringLiteral("0");
    case ExLatitudeSec:
    case ExLongitudeSec:
        return QStringLiteral("0.0000");
    case ExElevation:
    case ExLocalDL:
        return QStringLiteral("0.00");
    case ExLocalX:
    case ExLocalY:
        return QStringLiteral("0.000");
    default:
        return QString();
    }
}

QString FormatExchangeField(int field, const QString &text)
{
    const QString pattern = ExchangeFieldPattern(field);
    // Only a whole number is rewritten; blanks and words stay as typed.
    if (pattern.isEmpty() || text.trimmed().isEmpty())
        return text;
    return FormatText(text, pattern);
}

QString ExchangeSettingsPath(const QString &dataFolder)
{
    return QDir(dataFolder).filePath(QStringLiteral("JFTEXCH.INI"));
}

ExchangeSettings LoadExchangeSettings(const QString &dataFolder, const QString &siteNo,
                                      ExchangeSettingsResult *result)
{
    ExchangeSettings s = DefaultExchangeSettings(siteNo);
    ExchangeSettingsResult r;
    r.ok = true;
    const QString path = ExchangeSettingsPath(dataFolder);
    // A missing file is no error: the defaults stand and ok stays true.
    if (QFileInfo::exists(path)) {
        const TextReadResult read = ReadSettingsFile(path);
        if (!read.ok) {
            r.ok = false;
            r.error = read.error;
        } else {
            // ReadExchangeSettingsText starts again from the defaults, so values the file lacks
            // keep them.
            s = ReadExchangeSettingsText(read.text, siteNo);
        }
    }
    if (result)
        *result = r;
    return s;
}

ExchangeSettings ReadExchangeSettingsText(const QString &fileText, const QString &siteNo)
{
    ExchangeSettings s = DefaultExchangeSettings(siteNo);
    QString text = fileText;
    // Lone CRs are left in place here; oneLine later turns them into blanks within their line.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    QStringList lines = text.split(QLatin1Char('\n'));
    // The last line ends with CR LF too; what follows it is no line.
    if (!lines.isEmpty() && lines.constLast().isEmpty())
        lines.removeLast();
    const int stored = ExchangeSettings::StoredTexts;
    for (int i = 0; i < stored && i < lines.size(); ++i) {
        // A lone CR reads as the blank a save writes for it, so a value
        // reads alike before and after a save. A number field holding a
        // number no double can hold (1e400) is unreadable and keeps its
        // default.
        const QString line = oneLine(lines.at(i));
        if (!ExchangeFieldPattern(i).isEmpty() && IsWholeNumber(line) && !ReadDouble(line))
            continue;
        s.texts[i] = line;
    }
    for (int c = 0; c < ExchangeSettings::CodeCount && stored + c < lines.size(); ++c) {
        // The line is trimmed before matching, but only a whole item of the list is taken; a bare
        // "1" for the precision list keeps the default.
        const QString line = lines.at(stored + c).trimmed();
        if (codeLists()[c].contains(line))
            s.codes[c] = line;
    }
    return s;
}

ExchangeSettingsResult SaveExchangeSettings(const ExchangeSettings &settings, const QString &dataFolder)
{
    return WriteSettingsFile(ExchangeSettingsPath(dataFolder), ExchangeSettingsText(settings));
}

QString ExchangeSettingsText(const ExchangeSettings &settings)
{
    LineWriter out;
    // This always gives exactly 18 lines, since a line break inside a value becomes a blank, so
    // the reader's line positions stay fixed.
    for (int i = 0; i < ExchangeSettings::StoredTexts; ++i)
        out.add(oneLine(settings.texts[i]));
    for (int c = 0; c < ExchangeSettings::CodeCount; ++c)
        out.add(oneLine(settings.codes[c]));
    return out.text();
}

} // namespace aquivo
