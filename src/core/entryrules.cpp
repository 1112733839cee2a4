/*
 * Turns what the user types into test-record values and keeps the regression choices consistent.
 * Dates, in Western or era years, and numbers are read into entry structs that hold either a value
 * or a Japanese reason. The setters write points, the automatic-calculation flag and the packer
 * depth into the TestRecord. SetRegressionPoints and SetAnalysisImpossible pass through
 * SetAutoCalc, so turning automatic calculation on resets the first point to reading 1.
 * SetCalcRange and StoreCalcPoint share one range test.
 */
#include "entryrules.h"

#include "numberformat.h"
#include "testrecord.h"

#include <QDate>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace aquivo {

namespace {

struct Era
{
    const char16_t *name;
    char16_t letter;
    int firstYear; // the Western year of the era's first year
    QDate start;
    QDate end;     // invalid for the era that has not ended
};

// Matches either the full era name or its single letter in either case, since a one-character name
// is upper-cased first: "r" finds 令和.
const Era *findEra(const QString &name)
{
    static const Era eras[] = {
        {u"昭和", u'S', 1926, QDate(1926, 12, 25), QDate(1989, 1, 7)},
        {u"平成", u'H', 1989, QDate(1989, 1, 8), QDate(2019, 4, 30)},
        {u"令和", u'R', 2019, QDate(2019, 5, 1), QDate()},
    };
    for (const Era &era : eras) {
        if (name == QStringView(era.name) || (name.size() == 1 && name.at(0).toUpper() == QChar(era.letter)))
            return &era;
    }
    return nullptr;
}

QString eraDateText(const Era &era, const QDate &d)
{
    // Era years count from 1: 2019/5/1 in 令和 gives 2019 − 2019 + 1 = 1, which is written 元.
    const int year = d.year() - era.firstYear + 1;
    const QString y = year == 1 ? QStringLiteral("元") : QString::number(year);
    return QStringLiteral("%1年%2月%3日").arg(y).arg(d.month()).arg(d.day());
}

} // namespace

DateEntry ReadTestDate(const QString &text)
{
    // Full-width digits, letters and "／" become their plain forms.
    QString s = text.normalized(QString::NormalizationForm_KC);
    // All whitespace goes, so "R 6 / 10 / 15" reads like "R6/10/15".
    s.remove(QRegularExpression(QStringLiteral("\\s")));
    // Each separator is '/', '-', '.' or the matching kanji, and they may be mixed, so 2024年10/15
    // matches. The closing 日 is optional.
    static const QRegularExpression form(QStringLiteral(
        "^(昭和|平成|令和|[SHRshr])?(\\d{1,4}|元)(?:[/\\-.]|年)(\\d{1,2})(?:[/\\-.]|月)(\\d{1,2})日?$"));
    const QRegularExpressionMatch m = form.match(s);
    DateEntry out;
    if (!m.hasMatch()) {
        // Only input that is empty after normalising asks for a date. Any other failure quotes the
        // text as typed.
        out.error = s.isEmpty() ? QStringLiteral("試験年月日を入力してください。")
                                : QStringLiteral("「%1」は日付として読めません。\n"
                                                 "2024/10/15、2024年10月15日、令和6年10月15日、R6/10/15 のように入力してください。")
                                      .arg(text);
        return out;
    }
    const Era *era = m.captured(1).isEmpty() ? nullptr : findEra(m.captured(1));
    const QString yearText = m.captured(2);
    if (yearText == QStringLiteral("元") && !era) {
        out.error = QStringLiteral("「元年」には元号を付けてください（令和元年5月1日など）。");
        return out;
    }
    const int month = m.captured(3).toInt();
    const int day = m.captured(4).toInt();
    int year = yearText == QStringLiteral("元") ? 1 : yearText.toInt();
    if (era) {
        // An era with year 0, such as R0/1/1, is refused here.
        if (year < 1) {
            out.error = QString::fromUtf16(era->name) + QStringLiteral("0年はありません。");
            return out;
        }
        // R6 gives 6 + 2019 − 1 = 2024.
        year += era->firstYear - 1;
    } else if (yearText.size() <= 2) {
        // Two-digit years as the calendar control reads them.
        year += year < 30 ? 2000 : 1900;
    }
    // By now 24 has become 2024 and 95 has become 1995, while three or four digits stand as
    // written. A day such as 2月30日 makes the date invalid.
    const QDate date(year, month, day);
    if (!date.isValid()) {
        out.error = QStringLiteral("%1年%2月%3日という日はありません。").arg(year).arg(month).arg(day);
        return out;
    }
    // The era bounds are checked after the calendar. H31/5/1 exists, but 平成 ended on 2019/4/30, so
    // it is refused and that day is named 平成31年4月30日.
    if (era && date < era->start) {
        out.error = QStringLiteral("%1は%2（%3）からです。")
                        .arg(QStringView(era->name), eraDateText(*era, era->start), era->start.toString(u"yyyy/M/d"));
        return out;
    }
    if (era && era->end.isValid() && date > era->end) {
        out.error = QStringLiteral("%1は%2（%3）までです。")
                        .arg(QStringView(era->name), eraDateText(*era, era->end), era->end.toString(u"yyyy/M/d"));
        return out;
    }
    out.ok = true;
    // The date is stored without leading zeros, e.g. 2024/1/5.
    out.date = date.toString(u"yyyy/M/d");
    return out;
}

NumberEntry ReadNumberEntry(QStringView text)
{
    NumberEntry out;
    // Blank input is accepted with value 0.
    if (text.trimmed().isEmpty()) {
        out.ok = true;
        return out;
    }
    // The ASCII comma, the full-width comma and 、 are each checked on the raw, unnormalised text.
    if (text.contains(u',') || text.contains(u'，') || text.contains(u'、')) {
        out.error = QStringLiteral("「%1」には「,」があります。小数点は「.」で入力してください。").arg(text);
        return out;
    }
    if (!IsWholeNumber(text)) {
        out.error = QStringLiteral("「%1」は数値として読めません。数字だけで入力してください。").arg(text);
        return out;
    }
    out.ok = true;
    out.value = ReadNumber(text);
    return out;
}

std::optional<std::int16_t> AcceptRegressionPoints(const QString &text)
{
    const double value = ReadNumber(text);
    // The negated test also refuses NaN.
    if (!(value >= 3))
        return std::nullopt;
    return ReadInt16(text); // held at 32767 above
}

void SetAutoCalc(TestRecord &rec, bool on)
{
    rec.AutoCalc = on ? 1 : 0;
    // Only the first point is reset; the second keeps its value.
    if (on)
        rec.CalcPoint[0] = 1;
}

void SetAnalysisImpossible(TestRecord &rec, bool on)
{
    if (!on) {
        SetAutoCalc(rec, true);
        return;
    }
    rec.CalcPoint = {0, 0};
    rec.AutoCalc = 0;
}

bool SetRegressionPoints(TestRecord &rec, const QString &text)
{
    const auto points = AcceptRegressionPoints(text);
    if (!points)
        return false;
    rec.RegressionPoints = *points;
    SetAutoCalc(rec, true);
    return true;
}

bool FollowSectionTop(TestRecord &rec)
{
    // Returns false when the depths already match, so the caller can tell whether anything moved.
    if (rec.TestMethod != MethodJft || rec.PackerDepth[1] == rec.SectionDepth[0])
        return false;
    rec.PackerDepth[1] = rec.SectionDepth[0];
    return true;
}

bool SetCalcRange(TestRecord &rec, int first, int last)
{
    rec.AutoCalc = 0;
    // Values are clamped before narrowing, so -5 stores 0 and 40000 stores 32767. The range is
    // stored even when the test below fails. For example, 3 and 10 with 12 readings gives true.
    rec.CalcPoint = {std::int16_t(std::clamp(first, 0, 32767)), std::int16_t(std::clamp(last, 0, 32767))};
    return rec.CalcPoint[0] < rec.CalcPoint[1] && rec.CalcPoint[0] > 0 && rec.CalcPoint[1] <= rec.ReadingCount;
}

bool StoreCalcPoint(TestRecord &rec, int box, const QString &text)
{
    if (box < 0 || box > 1 || text.isEmpty())
        return false;
    const double value = ReadNumber(text);
    // 32767.4 passes and 32767.5 is refused; NaN fails the negated test.
    if (!(value > -32768.5 && value < 32767.5))
        return false;
    // The value is stored before the pair is checked, so the box keeps it while the pair is not
    // yet a range.
    rec.CalcPoint[std::size_t(box)] = ReadInt16(text);
    return rec.CalcPoint[0] < rec.CalcPoint[1] && rec.CalcPoint[0] > 0 && rec.CalcPoint[1] <= rec.ReadingCount;
}

bool CalcPointUnusable(const TestRecord &rec, int reading)
{
    if (reading < 1 || reading > rec.readingRows())
        return true;
    // A value that is not above 0, which covers 0, negative values and NaN, makes the reading
    // unusable.
    return !(rec.Level[reading][1] > 0);
}

std::optional<std::int16_t> ChooseAquiferCase(const TestRecord &rec)
{
    const float d = rec.HoleDiameter;
    if (d == 0 || rec.BoundaryDistance[0].isEmpty() || rec.BoundaryDistance[1].isEmpty())
        return std::nullopt;
    const double l1 = ReadNumber(rec.BoundaryDistance[0]);
    const double l2 = ReadNumber(rec.BoundaryDistance[1]);
    // With D 0.1 and distances 0.3 and -0.35, the ratios are 3 and 3.5, both below 4, so the case
    // is 0. Either ratio at 4 or more gives 1.
    const bool shallow = std::fabs(l1 / d) < 4 && std::fabs(l2 / d) < 4;
    return std::int16_t(shallow ? 0 : 1);
}

} // namespace aquivo
