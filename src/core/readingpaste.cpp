/*
 * Moves blocks of readings between clipboard text and a test record. ReadPasteBlock normalises the
 * text, picks one delimiter for the whole text, and splits it into rows of cells. It then checks
 * the shape and every cell, giving a Single, Block or Refused block. PasteReadings writes an
 * accepted Block into the record from a given reading, all or nothing. ReadingSelection holds the
 * rows chosen on the No. column, and ReadingsCopyText turns them back into tab-separated lines
 * built from the table's own display texts.
 */
#include "readingpaste.h"

#include "numberformat.h"
#include "readingtable.h"
#include "testrecord.h"

#include <QRegularExpression>
#include <QStringList>

#include <algorithm>

namespace aquivo {

namespace {

// This is appended to every refusal, so each message also says the readings were left as they
// were.
const QString kNothingChanged = QStringLiteral("\n貼り付けを中止しました。水位データは変更していません。");

PasteBlock refused(const QString &why)
{
    PasteBlock block;
    block.kind = PasteBlock::Kind::Refused;
    block.error = why + kNothingChanged;
    return block;
}

QString cellName(int row, int column)
{
    return QStringLiteral("貼り付ける内容の%1行目%2列目").arg(row).arg(column);
}

enum class Delimiter { Tab, Comma, Blanks };

QStringList splitCells(const QString &line, Delimiter delimiter)
{
    // Only ASCII spaces match here; ideographic spaces were already replaced. Skipping empty parts
    // means leading or doubled blanks add no cells. Tab and comma splits keep empty cells, so
    // "1,,2" yields an empty middle cell that is refused later.
    static const QRegularExpression blanks(QStringLiteral("[ ]+"));
    QStringList cells;
    switch (delimiter) {
    case Delimiter::Tab: cells = line.split(QLatin1Char('\t')); break;
    case Delimiter::Comma: cells = line.split(QLatin1Char(',')); break;
    case Delimiter::Blanks: return line.trimmed().split(blanks, Qt::SkipEmptyParts);
    }
    for (QString &cell : cells)
        cell = cell.trimmed();
    return cells;
}

// The reason a cell is not a reading's number; empty when it is one.
QString cellProblem(const QString &cell, Delimiter delimiter, int row, int column, float *value)
{
    const QString where = cellName(row, column);
    if (cell.isEmpty())
        return where + QStringLiteral("が空欄です。");
    // A thousands separator in a tab-separated sheet would otherwise read
    // as a different number.
    if (delimiter == Delimiter::Tab && cell.contains(QLatin1Char(',')))
        return where + QStringLiteral("「%1」にカンマがあります。タブ区切りの表では、カンマを含む数値は貼り付けられません。").arg(cell);
    if (!IsWholeNumber(cell))
        return where + QStringLiteral("「%1」は数値ではありません。").arg(cell);
    const std::optional<float> number = ReadFloat(cell);
    if (!number)
        return where + QStringLiteral("「%1」は大きすぎて扱えません。").arg(cell);
    *value = *number;
    return QString();
}

// Returns whether the value changed, so pasting a number equal to the stored one does not set
// PasteResult::changed.
bool store(float &stored, float value)
{
    if (stored == value)
        return false;
    stored = value;
    return true;
}

} // namespace

PasteBlock ReadPasteBlock(const QString &text)
{
    QString s = text;
    // The full-width comma and the ideographic space are mapped before the delimiter is chosen, so
    // they act as a comma and a blank.
    s.replace(QChar(0xFF0C), QLatin1Char(','));
    s.replace(QChar(0x3000), QLatin1Char(' '));
    // CRLF is replaced before any lone CR, so a CRLF line end does not become two line ends with
    // an empty line between.
    s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    s.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QStringList lines = s.split(QLatin1Char('\n'));
    // A spreadsheet ends what it copies with a line end.
    while (!lines.isEmpty() && lines.constLast().trimmed().isEmpty())
        lines.removeLast();

    // A single tab anywhere makes every line tab-split, even lines that contain commas instead.
    const Delimiter delimiter = s.contains(QLatin1Char('\t')) ? Delimiter::Tab
                                : s.contains(QLatin1Char(',')) ? Delimiter::Comma
                                                               : Delimiter::Blanks;
    QList<QStringList> table;
    table.reserve(lines.size());
    for (const QString &line : lines)
        table.append(splitCells(line, delimiter));
    // One row of at most one cell returns the default Single block, and the edit box then pastes
    // it as text.
    if (table.isEmpty() || (table.size() == 1 && table.constFirst().size() <= 1))
        return PasteBlock{}; // a single value, or nothing: the box's own paste

    PasteBlock block;
    block.kind = PasteBlock::Kind::Block;
    // The first row fixes the column count, and every later row must have the same count.
    block.columns = int(table.constFirst().size());
    if (block.columns > 2)
        return refused(QStringLiteral("貼り付ける内容の1行目は%1列あります。貼り付けられるのは、経過時間と水位の2列か、どちらか1列です。")
                           .arg(block.columns));
    block.rows.reserve(std::size_t(table.size()));
    for (qsizetype i = 0; i < table.size(); ++i) {
        const QStringList &cells = table.at(i);
        const int row = int(i) + 1;
        if (cells.size() != block.columns) {
            return refused(QStringLiteral("貼り付ける内容の%1行目は%2列で、1行目の%3列と揃っていません。")
                               .arg(row)
                               .arg(cells.size())
                               .arg(block.columns));
        }
        // The values start at zero, so with one column the unused [1] stays 0.
        std::array<float, 2> values{};
        for (int c = 0; c < block.columns; ++c) {
            const QString problem = cellProblem(cells.at(c), delimiter, row, c + 1, &values[std::size_t(c)]);
            if (!problem.isEmpty())
                return refused(problem);
        }
        block.rows.push_back(values);
    }
    return block;
}

PasteResult PasteReadings(TestRecord &record, int reading, ReadingColumn column, const PasteBlock &block)
{
    PasteResult result;
    const int maxData = record.maxData();
    // Anything but a non-empty Block, or a start outside 1..maxData, returns ok false with an
    // empty error.
    if (block.kind != PasteBlock::Kind::Block || block.rows.empty() || reading < 1 || reading > maxData)
        return result;
    const int count = int(block.rows.size());
    // With maxData 500 and reading 498 there is room for 3 rows. A 5-row block gives over 4, and
    // the message names block row 4, which would be reading 501.
    if (count > maxData - reading + 1) {
        // The first row of the block that has no reading to go to.
        const int over = maxData - reading + 2;
        result.error = QStringLiteral("貼り付ける内容の%1行目は水位データの%2行目になり、最大数（%3）を越えます。")
                           .arg(over)
                           .arg(reading + over - 1)
                           .arg(maxData)
                       + kNothingChanged;
        return result;
    }
    for (int i = 0; i < count; ++i) {
        const auto r = std::size_t(reading + i);
        const std::array<float, 2> &values = block.rows[std::size_t(i)];
        // A two-column block always writes time then level and ignores column.
        if (block.columns == 2) {
            result.changed |= store(record.ElapsedTime[r], values[0]);
            result.changed |= store(record.Level[r][0], values[1]);
        } else if (column == ReadingColumn::Time) {
            result.changed |= store(record.ElapsedTime[r], values[0]);
        } else {
            result.changed |= store(record.Level[r][0], values[0]);
        }
    }
    result.ok = true;
    result.firstReading = reading;
    result.lastReading = reading + count - 1;
    return result;
}

// With nothing selected, extend(3, 7) selects 3..7. A following extend(3, 2) keeps anchor 3 and
// gives 2..3.
void ReadingSelection::extend(int from, int to)
{
    if (isEmpty())
        anchor = from;
    end = to;
}

QString ReadingsCopyText(const TestRecord &record, const ReadingSelection &selection)
{
    QString text;
    if (selection.isEmpty())
        return text;
    // The range is clipped to 1..readingRows(), and every line, the last included, ends with a
    // newline.
    const int last = std::min(selection.last(), record.readingRows());
    for (int r = std::max(1, selection.first()); r <= last; ++r)
        text += ReadingTimeText(record, r) + QLatin1Char('\t') + ReadingLevelText(record, r) + QLatin1Char('\n');
    return text;
}

} // namespace aquivo
