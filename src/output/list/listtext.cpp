#include "listtext.h"

#include "output/list/resulttable.h"

namespace aquivo {

namespace {

QString blanks(qsizetype n)
{
    return n > 0 ? QString(n, QLatin1Char(' ')) : QString();
}

} // namespace

LineWriter ResultListLines(const ResultTable &table, const QString &firstCaption, const QString &secondCaption)
{
    // The captions come from the settings file: cleaned as the cells are,
    // so no control character can split or garble a line.
    const QString caption1 = OneLineText(firstCaption);
    const QString caption2 = OneLineText(secondCaption);
    const int w = table.boreholeWidth;
    LineWriter out;
    out.add(OneLineText(table.title));
    // The captions are taken as full-width: two columns a character.
    out.add(QStringLiteral("孔番") + blanks(w - 4) + QStringLiteral("       試験深度      帯水層区分   透水係数")
            + blanks(12 - 2 * caption1.size()) + caption1 + blanks(11 - 2 * caption2.size()) + caption2
            + QStringLiteral("   地層区分"));
    out.add(blanks(w) + QStringLiteral("        (GL m)                    k(ｍ/sec)    (GL m)     (GL m)"));
    for (const ResultRow &row : table.rows) {
        const QString &borehole = row[ResultRow::Borehole];
        out.add(borehole + blanks(w - borehole.size()) + QStringLiteral("  ") + row[ResultRow::Top]
                + row[ResultRow::Bottom] + QStringLiteral("  ") + row[ResultRow::Aquifer] + QStringLiteral("    ")
                + row[ResultRow::KMantissa] + row[ResultRow::KExponent] + QStringLiteral("   ")
                + row[ResultRow::FirstLevel] + QStringLiteral("   ") + row[ResultRow::LastLevel]
                + QStringLiteral("    ") + row[ResultRow::Strata]);
    }
    return out;
}

} // namespace aquivo
