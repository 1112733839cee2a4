#include "entryrules.h"

#include "numberformat.h"
#include "testrecord.h"

#include <QDate>
#include <QRegularExpression>

#include <cmath>

namespace aquivo {

bool IsValidTestDate(const QString &text)
{
    static const QRegularExpression form(
        QStringLiteral("^\\s*(\\d{1,4})\\s*(?:[/\\-.]|年)\\s*(\\d{1,2})\\s*(?:[/\\-.]|月)\\s*(\\d{1,2})\\s*日?\\s*$"));
    const QRegularExpressionMatch m = form.match(text);
    if (!m.hasMatch())
        return false;
    int year = m.captured(1).toInt();
    // Two-digit years as the calendar control reads them.
    if (m.captured(1).size() <= 2)
        year += year < 30 ? 2000 : 1900;
    return QDate(year, m.captured(2).toInt(), m.captured(3).toInt()).isValid();
}

std::optional<std::int16_t> AcceptRegressionPoints(const QString &text)
{
    const double value = ReadNumber(text);
    if (!(value >= 3))
        return std::nullopt;
    return ReadInt16(text); // held at 32767 above
}

bool StoreCalcPoint(TestRecord &rec, int box, const QString &text)
{
    if (box < 0 || box > 1 || text.isEmpty())
        return false;
    const double value = ReadNumber(text);
    if (!(value > -32768.5 && value < 32767.5))
        return false;
    rec.CalcPoint[std::size_t(box)] = ReadInt16(text);
    return rec.CalcPoint[0] < rec.CalcPoint[1] && rec.CalcPoint[0] > 0 && rec.CalcPoint[1] <= rec.ReadingCount;
}

bool CalcPointUnusable(const TestRecord &rec, int reading)
{
    if (reading < 1 || reading > rec.readingRows())
        return true;
    return !(rec.Level[reading][1] > 0);
}

std::optional<std::int16_t> ChooseAquiferCase(const TestRecord &rec)
{
    const float d = rec.HoleDiameter;
    if (d == 0 || rec.BoundaryDistance[0].isEmpty() || rec.BoundaryDistance[1].isEmpty())
        return std::nullopt;
    const double l1 = ReadNumber(rec.BoundaryDistance[0]);
    const double l2 = ReadNumber(rec.BoundaryDistance[1]);
    const bool shallow = std::fabs(l1 / d) < 4 && std::fabs(l2 / d) < 4;
    return std::int16_t(shallow ? 0 : 1);
}

} // namespace aquivo
