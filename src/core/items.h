#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>

namespace aquivo {

// The comma-separated item form of the record files: texts in double quotes,
// numbers bare. The reader goes item by item and ignores line breaks, so a
// quoted text may span lines. A comma always has an item after it: one left
// empty at the end of a line is an empty item, not the next line's first.
class ItemReader
{
public:
    explicit ItemReader(const QString &text);

    // No item remains: only blanks and line ends, and no comma just read
    // that promises one.
    bool atEnd() const;
    // A text item; false when the input ended before an item.
    bool readText(QString *out);
    // A number item, read by its leading number (empty gives 0); false at
    // the end of input or when the item is not a number.
    bool readNumber(double *out);
    // As readNumber for a field held in single precision: also false when
    // the number is not finite as a float (1e39, 1e400).
    bool readFiniteFloat(double *out);
    bool readFloat(float *out);
    bool readInt16(std::int16_t *out);
    // The line number (1-based) of the next item, for error texts.
    int line() const;

private:
    bool nextRaw(QString *out, bool *quoted);
    bool numberText(QString *out);
    QString m_text;
    qsizetype m_pos = 0;
    bool m_afterComma = false; // the last separator read was a comma
    // Line counting resumes where it stopped, since items only move forward.
    mutable qsizetype m_countedTo = 0;
    mutable int m_linesBefore = 1;
};

// A text item: the text in double quotes. A double quote inside becomes the
// full-width "＂" so the item stays readable.
QString TextItem(const QString &text);
// A float item: up to 7 significant digits, trailing zeros dropped.
QString FloatItem(float value);
QString IntItem(int value);
// Joins items with single commas.
inline QString ItemLine(const QStringList &items) { return items.join(QLatin1Char(',')); }

} // namespace aquivo
