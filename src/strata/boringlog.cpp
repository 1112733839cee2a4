/*
 * Reads the strata out of two boring-log formats, which are told apart by the exact text of the
 * first line. BoringLogKindOf picks the format. ImportBoringLog splits the text into lines and
 * hands them to the matching importer. That importer clears the table's entries and fills them in
 * order until the strata or the 20 entries run out, and takeStratum cuts each stratum line at
 * single blanks into depth and name.
 */
#include "boringlog.h"

#include "core/numberformat.h"

#include <QStringList>

#include <cmath>

namespace aquivo {

namespace {

const QLatin1String ColumnarMark("TPJ Ge201");
const QLatin1String RockMark("GTJ Ge201");
// Lines 2 to 21 of a columnar log come before its first stratum.
constexpr int ColumnarFirstStratumLine = 22;

// Lines end in CR LF, a lone LF or a lone CR; a final line end opens no
// further line.
QStringList splitLines(const QString &text)
{
    QStringList lines;
    qsizetype start = 0;
    const qsizetype n = text.size();
    // Example: "a\r\nb\n\nc" gives "a", "b", "" and "c"; a CR LF pair ends one line, not two.
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        if (c != QLatin1Char('\r') && c != QLatin1Char('\n'))
            continue;
        lines.append(text.mid(start, i - start));
        if (c == QLatin1Char('\r') && i + 1 < n && text[i + 1] == QLatin1Char('\n'))
            ++i;
        start = i + 1;
    }
    if (start < n)
        lines.append(text.mid(start));
    return lines;
}

float depthOf(QStringView part)
{
    const float depth = float(ReadNumber(part));
    // A depth that reads as infinite or NaN is taken as 0.
    return std::isfinite(depth) ? depth : 0.0f;
}

// Parts are cut at every single blank, so a name ends at its first blank.
bool takeStratum(const QString &line, int depthPart, int lineNo, StrataEntry &entry, StrataFileResult &result)
{
    const QStringList parts = line.split(QLatin1Char(' '));
    // Example: "1.5  clay" with two blanks gives the parts "1.5", "" and "clay", so the name is
    // empty.
    if (parts.size() < depthPart + 2) {
        result.error = QStringLiteral("%1 行目に深度と地層名がそろっていません。").arg(lineNo);
        return false;
    }
    entry.depth = depthOf(parts[depthPart]);
    entry.name = parts[depthPart + 1];
    return true;
}

StrataFileResult importColumnar(const QStringList &lines, StrataTable &table)
{
    StrataFileResult result;
    table.clearEntries();
    if (lines.size() < ColumnarFirstStratumLine) {
        result.error = QStringLiteral("柱状図データが %1 行目（最初の地層）より前で終わっています。")
                           .arg(ColumnarFirstStratumLine);
        return result;
    }
    int count = 0;
    qsizetype i = ColumnarFirstStratumLine - 1;
    if (!takeStratum(lines[i], 0, int(i + 1), table.entries[0], result))
        return result;
    ++count;
    ++i;
    // "-1" announces the next stratum on the following line; "-1" twice in
    // a row ends the strata.
    while (i < lines.size() && count < StrataEntryCount) {
        if (!lines[i++].startsWith(QLatin1String("-1")))
            continue;
        // Running out of lines right after a "-1" also ends the strata, and the result is still
        // ok.
        if (i >= lines.size() || lines[i].startsWith(QLatin1String("-1")))
            break;
        // A broken line returns with ok false, keeping the entries already filled on the cleared
        // table.
        if (!takeStratum(lines[i], 0, int(i + 1), table.entries[std::size_t(count)], result))
            return result;
        ++count;
        ++i;
    }
    result.ok = true;
    return result;
}

StrataFileResult importRock(const QStringList &lines, StrataTable &table)
{
    StrataFileResult result;
    table.clearEntries();
    int count = 0;
    // Index 0 is the mark line; every later line starting with "2000" is a stratum, so "2000 4.50
    // clay" gives depth 4.5 and name "clay".
    for (qsizetype i = 1; i < lines.size() && count < StrataEntryCount; ++i) {
        if (!lines[i].startsWith(QLatin1String("2000")))
            continue;
        // Part 0 is the record mark.
        if (!takeStratum(lines[i], 1, int(i + 1), table.entries[std::size_t(count)], result))
            return result;
        ++count;
    }
    result.ok = true;
    return result;
}

} // namespace

BoringLogKind BoringLogKindOf(const QString &text)
{
    qsizetype end = 0;
    // Only the first line counts, and it is compared whole: trailing blanks or an empty text give
    // None.
    while (end < text.size() && text[end] != QLatin1Char('\r') && text[end] != QLatin1Char('\n'))
        ++end;
    const QStringView first = QStringView(text).left(end);
    if (first == ColumnarMark)
        return BoringLogKind::Columnar;
    if (first == RockMark)
        return BoringLogKind::Rock;
    return BoringLogKind::None;
}

StrataFileResult ImportBoringLog(const QString &text, StrataTable &table)
{
    switch (BoringLogKindOf(text)) {
    case BoringLogKind::Columnar:
        return importColumnar(splitLines(text), table);
    case BoringLogKind::Rock:
        return importRock(splitLines(text), table);
    // None leaves the table untouched, unlike the importers, which clear it first.
    case BoringLogKind::None:
        break;
    }
    StrataFileResult result;
    result.error = QStringLiteral("地層区分ファイルでも柱状図ファイル（TPJ Ge201 / GTJ Ge201）でもありません。");
    return result;
}

} // namespace aquivo
