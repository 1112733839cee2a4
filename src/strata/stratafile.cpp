/*
 * Loads and saves the 20-entry strata table as CP932 text and derives the file names used for it.
 * ReadStrataFile chooses by extension: a CLM path is read as item lines of depth and name, and
 * anything else goes to the boring-log import. WriteStrataFile always writes the CLM text. Both
 * work on table.currentFile and fail at once when it is empty, and the path helpers look only at
 * the part after the last "/".
 */
#include "stratafile.h"

#include "boringlog.h"
#include "core/items.h"
#include "core/textfile.h"

#include <QFileInfo>

#include <charconv>
#include <cmath>

namespace aquivo {

namespace {

// Strata files are a few hundred bytes; boring logs hold far more than the
// strata, but nothing near this.
constexpr qint64 MaxStrataFileBytes = 16 * 1024 * 1024;

// The shortest plain decimal that reads back as the same float: the editor
// keeps two decimals, so "12.35" is written, never "12.3500004".
QString depthItem(float depth)
{
    if (depth == 0.0f || !std::isfinite(depth))
        return QStringLiteral("0");
    char buf[128];
    // Fixed format without a precision gives the shortest digits that read back to the same float,
    // so 12.35f gives "12.35".
    const auto res = std::to_chars(buf, buf + sizeof buf, depth, std::chars_format::fixed);
    if (res.ec != std::errc())
        return QStringLiteral("0");
    return QString::fromLatin1(buf, res.ptr - buf);
}

qsizetype fileNameStart(const QString &path)
{
    // Index just past the last "/", or 0 when the path has none.
    return path.lastIndexOf(QLatin1Char('/')) + 1;
}

} // namespace

QString StrataFileText(const StrataTable &table)
{
    LineWriter out;
    for (int e = 0; e < StrataEntryCount; ++e) {
        const StrataEntry &entry = table.entries[std::size_t(e)];
        // Every one of the 20 entries is written, empty ones included.
        out.add(ItemLine({depthItem(entry.depth), TextItem(entry.name)}));
    }
    return out.text();
}

StrataFileResult ReadStrataText(const QString &text, StrataTable &table)
{
    StrataFileResult result;
    table.clearEntries();
    ItemReader items(text);
    for (int e = 0; e < StrataEntryCount && !items.atEnd(); ++e) {
        StrataEntry &entry = table.entries[std::size_t(e)];
        // The line is taken before reading, so the error names the line where the bad depth
        // stands.
        const int line = items.line();
        float depth = 0.0f;
        if (!items.readFloat(&depth)) {
            result.error = QStringLiteral("%1 行目の深度が数値ではありません。").arg(line);
            return result;
        }
        // Infinite or NaN depths become 0, as in the boring-log import.
        entry.depth = std::isfinite(depth) ? depth : 0.0f;
        if (!items.readText(&entry.name)) {
            // A failure returns at once with ok false, keeping the entries read before it.
            result.error = QStringLiteral("%1 行目に地層名がありません。").arg(line);
            return result;
        }
    }
    result.ok = true;
    return result;
}

StrataFileResult ReadStrataFile(StrataTable &table)
{
    StrataFileResult result;
    if (table.currentFile.isEmpty()) {
        result.error = QStringLiteral("地層区分ファイルが指定されていません。");
        return result;
    }
    // The size limit goes to the reader; a failed read returns before the table's entries are
    // touched.
    const TextReadResult file = ReadCp932File(table.currentFile, MaxStrataFileBytes);
    if (!file.ok) {
        result.error = file.error;
        return result;
    }
    if (IsClmPath(table.currentFile))
        return ReadStrataText(file.text, table);
    return ImportBoringLog(file.text, table);
}

StrataFileResult WriteStrataFile(const StrataTable &table)
{
    StrataFileResult result;
    if (table.currentFile.isEmpty()) {
        result.error = QStringLiteral("地層区分ファイルが指定されていません。");
        return result;
    }
    const TextWriteResult written = WriteCp932File(table.currentFile, StrataFileText(table));
    result.ok = written.ok;
    result.error = written.error;
    result.unmappable = written.unmappable;
    return result;
}

QString StrataFileExtension(const QString &path)
{
    const qsizetype start = fileNameStart(path);
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    // Example: in "/dir.v2/log" the last "." comes before the file name, so there is no extension;
    // "bh1.clmx" gives "CLM".
    if (dot < start)
        return QString();
    return path.mid(dot + 1, 3).toUpper();
}

bool IsClmPath(const QString &path)
{
    return StrataFileExtension(path) == QLatin1String("CLM");
}

QString ClmPathForImport(const QString &path)
{
    const qsizetype start = fileNameStart(path);
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    // Example: "/a/.log" gives "/a/.log.CLM", and "bh1.bor" gives "bh1.CLM".
    if (dot <= start) // no extension, or a name such as ".log"
        return path + QStringLiteral(".CLM");
    return path.left(dot + 1) + QStringLiteral("CLM");
}

QString ClmPathForSave(const QString &chosen)
{
    const qsizetype start = fileNameStart(chosen);
    const QString name = chosen.mid(start);
    const qsizetype last = name.lastIndexOf(QLatin1Char('.'));
    // Any letter case: on a case-sensitive disk "bh1.clm" must stay the
    // file the user picked.
    if (last >= 0 && name.mid(last + 1).compare(QLatin1String("CLM"), Qt::CaseInsensitive) == 0)
        return chosen;
    // Example: "dir/bh1.tar.gz" keeps "dir/", takes "bh1" and gives "dir/bh1.CLM".
    const qsizetype first = name.indexOf(QLatin1Char('.'));
    // A name that starts with "." keeps it rather than becoming ".CLM".
    const QString stem = first > 0 ? name.left(first) : name;
    return chosen.left(start) + stem + QStringLiteral(".CLM");
}

} // namespace aquivo
