/*
 * Reads, checks and writes the sites table, a CSV with one row per borehole, and turns a row into
 * the exchange settings for that borehole's tests. ReadSitesTableText splits each line with
 * csvFields and skips blank lines and heading lines. It drops rows whose site number is empty or
 * repeated, and blanks any folder, code or number cell that fails its check, adding one warning
 * per fault. SitesTableProblems runs the same checks on a table edited in memory, but reports
 * faults without changing anything. SitesTableText writes the heading and each row through
 * csvField, and SiteExchangeSettings lays a row over the stored settings.
 */
#include "sitestable.h"

#include "core/numberformat.h"
#include "core/testload.h"
#include "core/testrecord.h"
#include "core/textfile.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace aquivo {

namespace {

// A CSV field: quoted when it holds a comma, a quote or blanks at its ends.
QString csvField(const QString &text)
{
    // csvFields reads no line breaks inside a field, so the value goes out as a single line.
    const QString one = OneLineText(text);
    // A plain value such as 35 goes out as it is. Otherwise the value is quoted and each inner
    // quote is doubled, so a"b is written as "a""b".
    if (!one.contains(QLatin1Char(',')) && !one.contains(QLatin1Char('"')) && one.trimmed() == one)
        return one;
    return QLatin1Char('"') + QString(one).replace(QLatin1String("\""), QLatin1String("\"\"")) + QLatin1Char('"');
}

// Splits one line as RFC 4180 writes it (no line breaks inside fields).
QStringList csvFields(const QString &line)
{
    // Makes one pass with a quoted flag. Outside quotes, a comma ends the field, and a quote opens
    // quoting even in the middle of a field.
    QStringList fields;
    QString field;
    bool quoted = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line.at(i);
        if (quoted) {
            if (c == QLatin1Char('"')) {
                // Inside quotes, a doubled quote adds one quote and skips the second one; a single
                // quote ends the quoting.
                if (i + 1 < line.size() && line.at(i + 1) == QLatin1Char('"')) {
                    field += c;
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                field += c;
            }
        } else if (c == QLatin1Char('"')) {
            quoted = true;
        } else if (c == QLatin1Char(',')) {
            fields << field.trimmed();
            field.clear();
        } else {
            field += c;
        }
    }
    // The last field is added after the loop. A line ending in a comma therefore gives a trailing
    // empty field, and an empty line gives one empty field. Every field is trimmed, quoted or not,
    // so a,"b" ,c gives a, b and c.
    fields << field.trimmed();
    return fields;
}

// A cell may hold the bare code or the whole item; the code is the item's text up to its first
// blank. An empty cell counts as valid and leaves *code unchanged. On no match the function
// returns false and *code also stays as it was.
bool codeOf(const QString &value, int list, QString *code)
{
    if (value.isEmpty())
        return true;
    for (const QString &item : ExchangeCodeItems(list)) {
        const QString itemCode = item.section(QLatin1Char(' '), 0, 0);
        if (value == itemCode || value == item) {
            *code = itemCode;
            return true;
        }
    }
    return false;
}

// The columns that hold numbers: latitude and longitude, elevation, X, Y
// and D.L.
constexpr int kNumberColumns[] = {2, 3, 4, 5, 6, 7, 12, 13, 14, 15};

// SiteRow or const SiteRow.
template<typename Row>
auto &cellOf(Row &row, int column)
{
    // Maps a column number of SitesTableColumns to the SiteRow field that holds it; for example, 3
    // gives latitude[1], the minutes. Every column not listed falls to localDL, so only
    // kNumberColumns is passed in.
    switch (column) {
    case 2: case 3: case 4: return row.latitude[column - 2];
    case 5: case 6: case 7: return row.longitude[column - 5];
    case 12: return row.elevation;
    case 13: return row.localX;
    case 14: return row.localY;
    default: return row.localDL;
    }
}

// A malformed number ("+-1.5", "1..2", "12m") is refused, never read as
// another one.
bool isNumberOrBlank(const QString &cell)
{
    return cell.trimmed().isEmpty() || IsWholeNumber(cell);
}

} // namespace

// A linear search on the trimmed key. Stored site numbers are trimmed too, so " 12 " finds row 12.
// The pointer points into rows and can be invalidated by a later append.
const SiteRow *SitesTable::find(const QString &siteNo) const
{
    const QString key = siteNo.trimmed();
    for (const SiteRow &row : rows) {
        if (row.siteNo == key)
            return &row;
    }
    return nullptr;
}

QString SitesTablePath(const QString &dataFolder)
{
    return QDir(dataFolder).filePath(QStringLiteral("AQUIVOSITES.CSV"));
}

QStringList SitesTableColumns()
{
    // This order is the cell order of SiteRowCells, and the column indices of kNumberColumns and
    // SitesTableCodeList refer to it; for example, index 12 is 標高.
    return {QStringLiteral("地点番号"), QStringLiteral("フォルダ名"), QStringLiteral("緯度_度"), QStringLiteral("緯度_分"),
            QStringLiteral("緯度_秒"), QStringLiteral("経度_度"), QStringLiteral("経度_分"), QStringLiteral("経度_秒"),
            QStringLiteral("経緯度取得方法_コード"), QStringLiteral("経緯度取得方法_説明"), QStringLiteral("経緯度読取精度"),
            QStringLiteral("測地系"), QStringLiteral("標高"), QStringLiteral("X"), QStringLiteral("Y"), QStringLiteral("D.L.")};
}

bool IsDeliveryFolderName(const QString &name)
{
    // The lookahead refuses 0000, and only BRG may carry the trailing A. BRG0012A and SIT0001
    // match; BRG0000 and SIT0012A do not. The match is case-sensitive, so callers upper-case
    // first.
    static const QRegularExpression pattern(QStringLiteral("^(BRG(?!0000)\\d{4}A?|SIT(?!0000)\\d{4})$"));
    return pattern.match(name).hasMatch();
}

SitesTableResult ReadSitesTableText(const QString &text, SitesTable &table)
{
    SitesTableResult result;
    // The table is cleared first, so rows from an earlier read never mix with these.
    table.rows.clear();
    // Turning CR LF into LF first means files with either line ending split into the same lines.
    const QStringList lines = QString(text).replace(QLatin1String("\r\n"), QLatin1String("\n")).split(QLatin1Char('\n'));
    for (qsizetype n = 0; n < lines.size(); ++n) {
        const QString &line = lines.at(n);
        // Line numbers in warnings count from 1 and include blank lines, so they match the file as
        // it stands.
        const int lineNo = int(n + 1);
        if (line.trimmed().isEmpty())
            continue;
        const QStringList f = csvFields(line);
        // The heading line, wherever the user's spreadsheet left it.
        if (f.value(0) == SitesTableColumns().constFirst())
            continue;
        SiteRow row;
        // f.value gives an empty string past the end, so a short row reads its missing cells as
        // empty.
        row.siteNo = f.value(0).trimmed();
        if (row.siteNo.isEmpty()) {
            result.warnings << QStringLiteral("%1 行目: 地点番号が空のため読み飛ばしました。").arg(lineNo);
            continue;
        }
        // The first row for a site number wins; a later row with the same number is dropped with a
        // warning.
        if (table.find(row.siteNo)) {
            result.warnings << QStringLiteral("%1 行目: 地点番号 %2 は前の行と重なるため読み飛ばしました。").arg(lineNo).arg(row.siteNo);
            continue;
        }
        // Upper-casing first lets brg0001 pass as BRG0001. The warning quotes the cell as it was
        // typed.
        row.folder = f.value(1).trimmed().toUpper();
        if (!row.folder.isEmpty() && !IsDeliveryFolderName(row.folder)) {
            result.warnings << QStringLiteral("%1 行目: フォルダ名「%2」は BRGNNNN、BRGNNNNA、SITNNNN の形ではないため、番号順の名前にします。")
                                   .arg(lineNo)
                                   .arg(f.value(1));
            row.folder.clear();
        }
        for (int k = 0; k < 3; ++k) {
            row.latitude[k] = f.value(2 + k);
            row.longitude[k] = f.value(5 + k);
        }
        // Pairs each code column with its list index (the same pairing as SitesTableCodeList) and
        // the field it fills.
        const struct
        {
            int column;
            int list;
            QString *code;
            const char16_t *name;
        } codes[] = {{8, 0, &row.positionCode, u"経緯度取得方法_コード"},
                     {10, 1, &row.precisionCode, u"経緯度読取精度"},
                     {11, 2, &row.datumCode, u"測地系"}};
        for (const auto &c : codes) {
            // When nothing matches, the field keeps its default empty value, which is what the
            // warning reports.
            if (!codeOf(f.value(c.column), c.list, c.code))
                result.warnings << QStringLiteral("%1 行目: %2「%3」は選択肢にないため空にしました。")
                                       .arg(lineNo)
                                       .arg(QString::fromUtf16(c.name), f.value(c.column));
        }
        row.positionNote = f.value(9);
        row.elevation = f.value(12);
        row.localX = f.value(13);
        row.localY = f.value(14);
        row.localDL = f.value(15);
        // A cell that is not a number is warned about and cleared in place through cellOf's
        // reference; for example, 標高 "12m" becomes empty.
        for (const int column : kNumberColumns) {
            QString &cell = cellOf(row, column);
            if (!isNumberOrBlank(cell)) {
                result.warnings << QStringLiteral("%1 行目: %2「%3」は数値ではないため空にしました。")
                                       .arg(lineNo)
                                       .arg(SitesTableColumns().at(column), cell);
                cell.clear();
            }
        }
        table.rows << row;
    }
    // ok is true even if every row was dropped; faults only add warnings.
    result.ok = true;
    return result;
}

SitesTableResult ReadSitesTable(const QString &path, SitesTable &table)
{
    table.rows.clear();
    // A path that does not exist and is not a dangling symlink reads as an empty table with ok
    // set. A dangling symlink goes on to ReadSettingsFile instead.
    if (!QFileInfo::exists(path) && !QFileInfo(path).isSymLink())
        return {true, {}, {}};
    const TextReadResult file = ReadSettingsFile(path);
    if (!file.ok)
        return {false, file.error, {}};
    return ReadSitesTableText(file.text, table);
}

QStringList SiteRowCells(const SiteRow &r)
{
    // The cell order must match SitesTableColumns, because SitesTableText writes these cells under
    // that heading.
    return {r.siteNo,       r.folder,       r.latitude[0],   r.latitude[1],  r.latitude[2],   r.longitude[0],
            r.longitude[1], r.longitude[2], r.positionCode,  r.positionNote, r.precisionCode, r.datumCode,
            r.elevation,    r.localX,       r.localY,        r.localDL};
}

SiteRow SiteRowFromCells(const QStringList &f)
{
    // The reverse of SiteRowCells. Every cell is trimmed and the folder is upper-cased, but
    // nothing is checked here; SitesTableProblems does the checking. Cells past the end of f read
    // as empty.
    SiteRow row;
    row.siteNo = f.value(0).trimmed();
    row.folder = f.value(1).trimmed().toUpper();
    for (int k = 0; k < 3; ++k) {
        row.latitude[k] = f.value(2 + k).trimmed();
        row.longitude[k] = f.value(5 + k).trimmed();
    }
    row.positionCode = f.value(8).trimmed();
    row.positionNote = f.value(9).trimmed();
    row.precisionCode = f.value(10).trimmed();
    row.datumCode = f.value(11).trimmed();
    row.elevation = f.value(12).trimmed();
    row.localX = f.value(13).trimmed();
    row.localY = f.value(14).trimmed();
    row.localDL = f.value(15).trimmed();
    return row;
}

int SitesTableCodeList(int column)
{
    // Columns 8, 10 and 11 choose from lists 0, 1 and 2, the same pairing the reader uses.
    switch (column) {
    case 8:
        return 0;
    case 10:
        return 1;
    case 11:
        return 2;
    default:
        return -1;
    }
}

QString SiteCodeItem(int list, const QString &code)
{
    // The code is the item's first blank-separated word. No match gives an empty string, which
    // SiteExchangeSettings treats as unknown.
    for (const QString &item : ExchangeCodeItems(list)) {
        if (item.section(QLatin1Char(' '), 0, 0) == code)
            return item;
    }
    return QString();
}

QStringList SitesTableProblems(const SitesTable &table)
{
    // Unlike reading, nothing is dropped here: every row is checked, and rowNo is the row's
    // position in rows, not a file line.
    QStringList problems;
    QStringList sites, folders;
    for (qsizetype n = 0; n < table.rows.size(); ++n) {
        const SiteRow &row = table.rows.at(n);
        const int rowNo = int(n + 1);
        if (row.siteNo.isEmpty())
            problems << QStringLiteral("%1 行目: 地点番号が空です。").arg(rowNo);
        else if (sites.contains(row.siteNo))
            problems << QStringLiteral("%1 行目: 地点番号 %2 は前の行と重なります。").arg(rowNo).arg(row.siteNo);
        // An empty site number is also recorded. A second empty number is reported as empty, not
        // as a repeat, because the empty check comes first.
        sites << row.siteNo;
        for (const int column : kNumberColumns) {
            if (!isNumberOrBlank(cellOf(row, column)))
                problems << QStringLiteral("%1 行目: %2「%3」は数値ではありません。")
                                .arg(rowNo)
                                .arg(SitesTableColumns().at(column), cellOf(row, column));
        }
        // Rows without a folder skip the folder checks, so several rows with no folder never
        // clash.
        if (row.folder.isEmpty())
            continue;
        if (!IsDeliveryFolderName(row.folder))
            problems << QStringLiteral("%1 行目: フォルダ名「%2」は BRGNNNN、BRGNNNNA、SITNNNN の形ではありません。")
                            .arg(rowNo)
                            .arg(row.folder);
        else if (folders.contains(row.folder))
            problems << QStringLiteral("%1 行目: フォルダ名 %2 は前の行と重なります。").arg(rowNo).arg(row.folder);
        folders << row.folder;
    }
    return problems;
}

QStringList TestSiteNumbers(const QStringList &testFiles, const AppSettings &settings)
{
    QStringList siteNos;
    for (const QString &file : testFiles) {
        TestRecord record;
        // A non-empty return from LoadTestForOutput is taken as failure, and that test is left
        // out.
        if (!LoadTestForOutput(file, settings, record).isEmpty())
            continue;
        const QString siteNo = record.SiteNo.trimmed();
        if (!siteNo.isEmpty() && !siteNos.contains(siteNo))
            siteNos << siteNo;
    }
    return siteNos;
}

int AddMissingSites(SitesTable &table, const QStringList &siteNos)
{
    int added = 0;
    for (const QString &siteNo : siteNos) {
        // find trims, so " 7 " matches a row 7. A number repeated in siteNos is added once,
        // because after the first add find sees it.
        if (siteNo.trimmed().isEmpty() || table.find(siteNo))
            continue;
        SiteRow row;
        row.siteNo = siteNo.trimmed();
        table.rows << row;
        ++added;
    }
    return added;
}

QString SitesTableText(const SitesTable &table)
{
    LineWriter out;
    // The heading line always comes first, so an empty table still writes a file with its heading.
    out.add(SitesTableColumns().join(QLatin1Char(',')));
    for (const SiteRow &r : table.rows) {
        QStringList cells;
        for (const QString &f : SiteRowCells(r))
            cells << csvField(f);
        out.add(cells.join(QLatin1Char(',')));
    }
    return out.text();
}

TextWriteResult WriteSitesTable(const QString &path, const SitesTable &table)
{
    return WriteSettingsFile(path, SitesTableText(table));
}

ExchangeSettings SiteExchangeSettings(const ExchangeSettings &stored, const SiteRow &row, const QString &folder)
{
    // Folder and position texts always come from the row, blanks included, so an empty elevation
    // in the row clears the stored one.
    ExchangeSettings s = stored;
    s.texts[ExFolder] = folder;
    s.texts[ExLatitudeDeg] = row.latitude[0];
    s.texts[ExLatitudeMin] = row.latitude[1];
    s.texts[ExLatitudeSec] = row.latitude[2];
    s.texts[ExLongitudeDeg] = row.longitude[0];
    s.texts[ExLongitudeMin] = row.longitude[1];
    s.texts[ExLongitudeSec] = row.longitude[2];
    s.texts[ExPositionNote] = row.positionNote;
    s.texts[ExElevation] = row.elevation;
    s.texts[ExLocalX] = row.localX;
    s.texts[ExLocalY] = row.localY;
    s.texts[ExLocalDL] = row.localDL;
    const auto item = [](int list, const QString &code) {
        const QString found = SiteCodeItem(list, code);
        return found.isEmpty() ? DefaultExchangeCode(list) : found;
    };
    // Codes behave differently from texts. An empty row code keeps the stored item, while a code
    // not found in its list falls to DefaultExchangeCode rather than the stored item.
    s.codes[0] = row.positionCode.isEmpty() ? stored.codes[0] : item(0, row.positionCode);
    s.codes[1] = row.precisionCode.isEmpty() ? stored.codes[1] : item(1, row.precisionCode);
    s.codes[2] = row.datumCode.isEmpty() ? stored.codes[2] : item(2, row.datumCode);
    return s;
}

} // namespace aquivo
