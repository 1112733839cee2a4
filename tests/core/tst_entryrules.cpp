/*
 * Tests the rules that turn typed text into record values: test dates, plain numbers, regression
 * point counts, calculation point ranges and the aquifer case chosen from boundary distances. Each
 * test runs a table of cases through one function and checks the verdict, the stored value or part
 * of the Japanese reason. ReadTestDate and ReadNumberEntry return a result with ok, the value and
 * an error text, while StoreCalcPoint writes straight into a TestRecord. Records start from
 * ResetToNewTest, and each calculation point case edits its own copy of a shared base.
 */
#include "core/analysis.h"
#include "core/entryrules.h"
#include "core/testrecord.h"

#include <gtest/gtest.h>

using namespace aquivo;

// Only the verdict is checked here: 2024/2/29 passes as a leap day and 2023/2/29 fails, a
// two-digit year such as 10/6/1 is accepted, and any text left after the date refuses the whole
// entry.
TEST(EntryRules, TestDate)
{
    struct Case
    {
        const char16_t *text;
        bool valid;
    } cases[] = {
        {u"2010/6/1", true},    {u"2026/01/05", true}, {u"2024/2/29", true}, {u"2023/2/29", false},
        {u"2010/13/1", false},  {u"2010-6-1", true},   {u"2010年6月1日", true}, {u"", false},
        {u"明日", false},        {u"2010/6", false},    {u"10/6/1", true},     {u"2010/6/1 x", false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(IsValidTestDate(QString::fromUtf16(c.text)), c.valid) << QString::fromUtf16(c.text).toStdString();
}

// Dates as engineers write them come back in the record's yyyy/m/d form.
TEST(EntryRules, TestDateInEraAndWesternForms)
{
    struct Case
    {
        const char16_t *text;
        const char16_t *stored;
    } cases[] = {
        {u"令和6年10月15日", u"2024/10/15"}, {u"R6/10/15", u"2024/10/15"},  {u"R6.10.15", u"2024/10/15"},
        {u"r6-10-15", u"2024/10/15"},        {u"H30/1/5", u"2018/1/5"},     {u"平成30年1月5日", u"2018/1/5"},
        {u"S64/1/7", u"1989/1/7"},           {u"昭和50年3月1日", u"1975/3/1"}, {u"令和元年5月1日", u"2019/5/1"},
        {u"H31/4/30", u"2019/4/30"},         {u"2024年10月15日", u"2024/10/15"}, {u"２０２４／１０／１５", u"2024/10/15"},
        {u"Ｒ６．１０．１５", u"2024/10/15"}, {u"2026/01/05", u"2026/1/5"}, {u" 令和 6年 10月 15日 ", u"2024/10/15"},
    };
    for (const Case &c : cases) {
        // The error is printed so that a refused form shows its reason in the failure message.
        const DateEntry d = ReadTestDate(QString::fromUtf16(c.text));
        EXPECT_TRUE(d.ok) << QString::fromUtf16(c.text).toStdString() << " " << d.error.toStdString();
        EXPECT_EQ(d.date, QString::fromUtf16(c.stored)) << QString::fromUtf16(c.text).toStdString();
    }
}

// An impossible date is refused with a reason that names what is wrong.
TEST(EntryRules, ImpossibleDatesNameTheirReason)
{
    struct Case
    {
        const char16_t *text;
        // A fragment rather than the whole message, because the test only needs the part that
        // names the fault, such as the real calendar date or the era's limits.
        const char16_t *reasonHas;
    } cases[] = {
        {u"R6/2/30", u"2024年2月30日"},   {u"H32/1/1", u"平成は31年4月30日"}, {u"S64/1/8", u"昭和は64年1月7日"},
        {u"R1/4/30", u"令和は元年5月1日"}, {u"H0/1/1", u"平成0年"},          {u"元年5月1日", u"元号"},
        {u"X6/1/1", u"日付として読めません"}, {u"", u"入力してください"},    {u"2010/6", u"日付として読めません"},
    };
    for (const Case &c : cases) {
        const DateEntry d = ReadTestDate(QString::fromUtf16(c.text));
        EXPECT_FALSE(d.ok) << QString::fromUtf16(c.text).toStdString();
        // contains() lets the message carry wording around the fragment.
        EXPECT_TRUE(d.error.contains(QString::fromUtf16(c.reasonHas)))
            << QString::fromUtf16(c.text).toStdString() << ": " << d.error.toStdString();
    }
}

// A typed number is wholly a number or refused; it is never read by its
// leading digits.
TEST(EntryRules, NumberEntriesAreWholeNumbersOrRefused)
{
    struct Case
    {
        const char16_t *text;
        bool ok;
        double value;
        const char16_t *reasonHas;
    } cases[] = {
        {u"10.5", true, 10.5, u""},  {u"１０．５", true, 10.5, u""}, {u"", true, 0, u""},  {u"  ", true, 0, u""},
        {u"-2", true, -2, u""},      {u" 7.5 ", true, 7.5, u""},    {u"1e3", true, 1000, u""},
        {u"1O.5", false, 0, u"数値として読めません"}, {u"abc", false, 0, u"数値として読めません"},
        {u"12,345", false, 0, u"小数点は「.」"},      {u"7,5", false, 0, u"小数点は「.」"},
        {u"7，5", false, 0, u"小数点は「.」"},        {u"1.2.3", false, 0, u"数値として読めません"},
        {u"+-1.5", false, 0, u"数値として読めません"}, {u"--1", false, 0, u"数値として読めません"},
        {u"1e", false, 0, u"数値として読めません"},    {u".", false, 0, u"数値として読めません"},
        {u"1..2", false, 0, u"数値として読めません"},  {u"2.5m", false, 0, u"数値として読めません"},
    };
    for (const Case &c : cases) {
        const NumberEntry n = ReadNumberEntry(QString::fromUtf16(c.text));
        EXPECT_EQ(n.ok, c.ok) << QString::fromUtf16(c.text).toStdString();
        // The value is compared only for accepted entries and the reason only for refused ones.
        // Empty or blank input is accepted as 0, and a comma in any width is refused with the
        // decimal point reason instead of being read as a separator.
        if (c.ok)
            EXPECT_DOUBLE_EQ(n.value, c.value) << QString::fromUtf16(c.text).toStdString();
        else
            EXPECT_TRUE(n.error.contains(QString::fromUtf16(c.reasonHas))) << n.error.toStdString();
    }
}

TEST(EntryRules, RegressionPointsFromThreeUp)
{
    struct Case
    {
        const char *text;
        // 0 can mark refusal because any accepted count is at least 3.
        int accepted; // 0: ignored
    } cases[] = {{"2", 0}, {"1", 0}, {"", 0}, {"x", 0}, {"3", 3}, {"12", 12}, {"4.5", 4}, {"5.5", 6}, {"99999", 32767}};
    for (const Case &c : cases) {
        const auto points = AcceptRegressionPoints(QString::fromLatin1(c.text));
        EXPECT_EQ(points.has_value(), c.accepted != 0) << c.text;
        if (points) {
            EXPECT_EQ(*points, c.accepted) << c.text;
        }
    }
}

TEST(EntryRules, CalcPointsAreStoredAsTypedAndUsableOnlyAsARange)
{
    TestRecord base;
    ResetToNewTest(base, DefaultMaxData);
    base.ReadingCount = 9;
    // With 9 readings and a range of 2 to 5, each case changes one end against a valid pair.
    base.CalcPoint = {2, 5};
    struct Case
    {
        int box;
        const char *text;
        int first;
        int last;
        // usable needs first below last and last within the 9 readings. For example, "5" in box 0
        // stores {5,5} but is not a range, and "10" in box 1 is stored although it passes reading
        // 9. Empty text and "99999" leave the old value of 2 in place.
        bool usable;
    } cases[] = {{0, "3", 3, 5, true},      {0, "5", 5, 5, false},  {0, "6", 6, 5, false},
                 {0, "0", 0, 5, false},     {0, "", 2, 5, false},   {0, "99999", 2, 5, false},
                 {1, "9", 2, 9, true},      {1, "10", 2, 10, false}, {1, "2", 2, 2, false},
                 {1, "6.5", 2, 6, true}};
    for (const Case &c : cases) {
        // A fresh copy for each case, so every case starts from {2,5}.
        TestRecord r = base;
        EXPECT_EQ(StoreCalcPoint(r, c.box, QString::fromLatin1(c.text)), c.usable) << c.box << " " << c.text;
        EXPECT_EQ(r.CalcPoint[0], c.first) << c.box << " " << c.text;
        EXPECT_EQ(r.CalcPoint[1], c.last) << c.box << " " << c.text;
    }

    // Moving the range past its old end: the first box is typed while the
    // pair is not yet a range, and is not lost when the second completes it.
    TestRecord r = base;
    // 6 against the old end of 5 is not a range, so the call returns false, but 6 is kept. The
    // second call then makes {6,9} usable.
    EXPECT_FALSE(StoreCalcPoint(r, 0, QStringLiteral("6")));
    EXPECT_TRUE(StoreCalcPoint(r, 1, QStringLiteral("9")));
    EXPECT_EQ(r.CalcPoint[0], 6);
    EXPECT_EQ(r.CalcPoint[1], 9);
}

TEST(EntryRules, UnusableCalcPointIsOneWithoutDifferenceOrOutsideTheReadings)
{
    TestRecord r;
    ResetToNewTest(r, DefaultMaxData);
    r.EquilibriumLevel = 2.0f;
    // With an equilibrium level of 2, reading 2 has no difference. Readings are 1-based, so
    // indices 0 and 4 fall outside readings 1 to 3.
    const float levels[] = {5.0f, 2.0f, 1.0f};
    for (int i = 0; i < 3; ++i) {
        r.ElapsedTime[std::size_t(i + 1)] = float(i * 30);
        r.Level[std::size_t(i + 1)][0] = levels[i];
    }
    ComputeDifferences(r);
    EXPECT_FALSE(CalcPointUnusable(r, 1));
    EXPECT_TRUE(CalcPointUnusable(r, 2)); // level equals h0: s = 0
    EXPECT_FALSE(CalcPointUnusable(r, 3));
    EXPECT_TRUE(CalcPointUnusable(r, 0));
    EXPECT_TRUE(CalcPointUnusable(r, 4)); // beyond the last reading
}

TEST(EntryRules, AquiferCaseFromBoundaryDistances)
{
    struct Case
    {
        const char *l1;
        const char *l2;
        float d;
        // A blank distance or a zero hole diameter leaves no case to choose.
        int expected; // -1: no choice
    } cases[] = {
        {"0.50", "0.50", 0.066f, 1}, {"0.20", "0.20", 0.066f, 0}, {"0.20", "0.50", 0.066f, 1},
        {"-0.20", "0.20", 0.066f, 0}, {"", "0.20", 0.066f, -1},  {"0.20", "0.20", 0, -1},
    };
    for (const Case &c : cases) {
        TestRecord r;
        r.HoleDiameter = c.d;
        r.BoundaryDistance = {QString::fromLatin1(c.l1), QString::fromLatin1(c.l2)};
        const auto aquifer = ChooseAquiferCase(r);
        // The optional case is turned into an int, with -1 standing for no choice.
        EXPECT_EQ(aquifer ? int(*aquifer) : -1, c.expected) << c.l1 << " " << c.l2;
    }
}
