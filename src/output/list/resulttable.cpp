/*
 * Turns an analysed test record into one row of text cells for the result list, and finds the
 * strata class of a test section. Numbers are right-aligned to fixed widths so the columns of the
 * text file line up. ResultTable::append cleans every cell and tracks the widest borehole number,
 * which the text list uses for padding. StrataClassOf looks up the stratum at the section's top
 * and at its bottom.
 */
#include "resulttable.h"

#include "core/numberformat.h"
#include "core/testrecord.h"
#include "core/textfile.h"
#include "strata/stratatable.h"

#include <cmath>

namespace aquivo {

namespace {

const QString kWithoutK = QStringLiteral("    －  ");
const QString kWithoutExponent = QStringLiteral("  ");

QString aquiferCase(int c)
{
    // Any case other than 0 or 1 gives empty text, which the caller pads to nine blanks.
    return c == 0 ? QStringLiteral("L'/D＜4") : c == 1 ? QStringLiteral("L'/D≧4") : QString();
}

// The first named entry whose boundary D passes the test, else the last
// named entry; empty when none has a name.
template<typename Test>
QString stratumOf(const StrataTable &table, Test passes)
{
    QString candidate;
    // Entries are scanned in index order. The depth's sign is dropped, so a boundary stored as
    // negative compares the same.
    for (int e = 0; e < StrataEntryCount; ++e) {
        const StrataEntry &entry = table.entries[std::size_t(e)];
        if (entry.name.isEmpty())
            continue;
        candidate = entry.name;
        if (passes(std::fabs(entry.depth)))
            break;
    }
    return candidate;
}

} // namespace

void ResultTable::append(ResultRow row)
{
    for (QString &cell : row.cells)
        cell = OneLineText(cell);
    // The width counts the UTF-16 units of the cleaned borehole number.
    boreholeWidth = std::max(boreholeWidth, int(row[ResultRow::Borehole].size()));
    rows.push_back(std::move(row));
}

QString RightAligned(const QString &text, int n)
{
    const qsizetype blanks = n - text.size();
    return blanks > 0 ? QString(blanks, QLatin1Char(' ')) + text : text;
}

QString BoreholeNumber(const QString &siteNo)
{
    // A missing space gives -1, and left(-1) keeps the whole string. The number therefore ends at
    // the first ASCII or ideographic space: "BH-1 north" gives "BH-1".
    QString number = siteNo.left(siteNo.indexOf(QLatin1Char(' ')));
    return number.left(number.indexOf(QChar(0x3000)));
}

ResultRow MakeResultRow(const TestRecord &r, bool withResult, bool eNotation, const QString &strataClass)
{
    ResultRow row;
    auto &c = row.cells;
    c[ResultRow::Borehole] = BoreholeNumber(r.SiteNo);
    c[ResultRow::Top] = RightAligned(FormatValue(r.SectionDepth[0], u"0.00"), 7) + QStringLiteral("～");
    c[ResultRow::Bottom] = RightAligned(FormatValue(r.SectionDepth[1], u"0.00"), 7);
    c[ResultRow::Aquifer] = RightAligned(aquiferCase(r.AquiferCase), 9) + QLatin1Char(' ');
    // A zero in CalcPoint[0] shows no k even when the line was fitted.
    if (withResult && r.CalcPoint[0] != 0) {
        c[ResultRow::KMantissa] = r.KMantissa + (eNotation ? QStringLiteral("E") : QStringLiteral("×10"));
        c[ResultRow::KExponent] = r.KExponent;
    } else {
        c[ResultRow::KMantissa] = kWithoutK;
        c[ResultRow::KExponent] = kWithoutExponent;
    }
    // Levels as the record holds them: single precision, GL metres.
    const int last = r.readingRows();
    const float first = r.RefPointDepth + r.Level[r.Level.size() > 1 ? 1 : 0][0];
    const float final = r.RefPointDepth + r.Level[std::size_t(last)][0];
    c[ResultRow::FirstLevel] = RightAligned(FormatValue(first, u"0.000"), 8);
    c[ResultRow::LastLevel] = RightAligned(FormatValue(final, u"0.000"), 8);
    c[ResultRow::Strata] = strataClass;
    return row;
}

QString StrataClassOf(const StrataTable &table, float top, float bottom)
{
    // Take boundaries 2.0 "sand" and 5.0 "clay". The top compares strictly and the bottom
    // inclusively, so section 2.0–5.0 gives "clay" at both ends. Section 1.0–5.5 gives "sand" on
    // top and falls back to the last named entry below, giving "sand～clay".
    const QString upper = stratumOf(table, [top](float d) { return top < d; });
    const QString lower = stratumOf(table, [bottom](float d) { return bottom <= d; });
    return upper == lower ? upper : upper + QStringLiteral("～") + lower;
}

} // namespace aquivo
