/*
 * Sizes and resets the record's reading table, lists the user inputs once for both comparing and
 * copying records, and holds the fixed label texts. Rows are indexed from 1 with row 0 unused, so
 * each table this code sizes has maxData + 1 rows, and readingRows keeps the count within them.
 * The label functions look up their text by a small index and return an empty string for any index
 * outside their list.
 */
#include "testrecord.h"

#include <QStringList>

#include <algorithm>
#include <tuple>

namespace aquivo {

void TestRecord::createReadingTable(int capacity)
{
    // A settings file may hold any number; the table always has one row.
    capacity = std::clamp(capacity, 1, 32767);
    // One row more than the capacity because row 0 is unused; the clamp keeps the row count within
    // what the 16-bit ReadingCount can hold.
    ElapsedTime.assign(std::size_t(capacity) + 1, 0.0f);
    Level.assign(std::size_t(capacity) + 1, {0.0f, 0.0f});
    ReadingCount = 1;
}

int TestRecord::lastRowInUse() const
{
    // Scans from the bottom for the first row with a typed time or level. Example: with rows 1 to
    // 3 typed, ReadingCount 5 gives 5, while ReadingCount 2 gives 3.
    for (int r = maxData(); r >= 1; --r) {
        if (ElapsedTime[std::size_t(r)] != 0 || Level[std::size_t(r)][0] != 0)
            return std::max(r, readingRows());
    }
    return readingRows();
}

void TestRecord::resizeReadingTable(int capacity)
{
    capacity = std::clamp(capacity, 1, 32767);
    // resize keeps the existing rows up to the new size and fills any added rows with zero.
    ElapsedTime.resize(std::size_t(capacity) + 1, 0.0f);
    Level.resize(std::size_t(capacity) + 1, {0.0f, 0.0f});
    if (ReadingCount > capacity)
        ReadingCount = std::int16_t(capacity);
}

void TestRecord::clearResults()
{
    Intercept = Slope = Correlation = 0;
    HasCorrelation = HasFittedRange = false;
    FitStopped = FitStop::NotRun;
    FitLogS1 = FitLogS2 = FitT1 = FitT2 = 0;
    KMantissa.clear();
    KExponent.clear();
    KText.clear();
    GradientText.clear();
    GradientMantissa.clear();
    GradientExponent.clear();
}

namespace {

// One list of the inputs serves both the comparison and the copy.
template <typename Record>
auto inputFields(Record &r)
{
    // std::tie gives a tuple of references, so != compares every listed field and assignment
    // copies every one. Level is left out because only its column 0 is an input.
    return std::tie(r.SurveyName, r.SiteNo, r.TestDate, r.TestTime, r.Tester, r.SectionDepth, r.PackerDepth,
                    r.PackerType, r.RefPointDepth, r.HoleDiameter, r.PipeDiameter, r.EquilibriumLevel, r.Weather,
                    r.AquiferCase, r.RegressionPoints, r.AutoCalc, r.Remarks, r.CalcPoint, r.EquivDiameter,
                    r.Geology, r.BoreholeLevel, r.GaugeDepth, r.EquilibriumTiming, r.BoundaryDistance,
                    r.ReadingCount, r.ElapsedTime);
}

} // namespace

bool SameInputs(const TestRecord &a, const TestRecord &b)
{
    // The sizes are compared first so that the loop can index both tables.
    if (inputFields(a) != inputFields(b) || a.Level.size() != b.Level.size())
        return false;
    // The level as typed; s beside it is the analysis's.
    for (std::size_t i = 0; i < a.Level.size(); ++i) {
        if (a.Level[i][0] != b.Level[i][0])
            return false;
    }
    return true;
}

void CopyInputs(TestRecord &into, const TestRecord &from)
{
    inputFields(into) = inputFields(from);
    // Copies both columns of Level, including the analysis's s, not just the typed level.
    into.Level = from.Level;
}

void ResetToNewTest(TestRecord &r, int maxData, const QDate &today)
{
    // Raises the analysis lock for the whole reset and restores the earlier value on return.
    const AnalysisLockGuard lock(r);
    r.createReadingTable(maxData);
    r.DocumentTitle = QStringLiteral("新規データ");
    r.SavePath.clear();
    r.OpenPath.clear();

    // Month and day are not zero-padded.
    r.TestDate = QStringLiteral("%1/%2/%3").arg(today.year()).arg(today.month()).arg(today.day());
    r.TestTime.clear();
    r.Tester.clear();

    r.SectionDepth = {0, 0};
    r.PackerDepth = {0, 0, 0, 0};
    r.RefPointDepth = 0;
    r.HoleDiameter = 0.066f;
    // The pipe diameter, and with it the equivalent diameter, depends on the method already in the
    // record: 0.080 m for the non-steady method, 0.040 m otherwise.
    const float pipe = r.TestMethod == MethodNonSteady ? 0.080f : 0.040f;
    r.PipeDiameter = pipe;
    r.EquivDiameter = pipe;
    r.EquilibriumLevel = 0;
    r.BoreholeLevel = 0;
    r.GaugeDepth = 0;
    r.Weather.clear();
    r.Geology.clear();
    r.BoundaryDistance = {QString(), QString()};
    r.Remarks.clear();
    r.SectionLength = 0;

    r.RegressionPoints = 4;
    r.AutoCalc = 1;
    // Example: with 4 regression points the range covers rows 1 to 5.
    r.CalcPoint = {1, std::int16_t(r.RegressionPoints + 1)};
    r.clearResults();
    r.AquiferCase = 1;

    // Set last, so the new state counts as unchanged.
    r.ChangeFlag = 0;
}

namespace texts {

static QString pick(const QStringList &list, int index)
{
    // Any index outside the list, including a negative one, gives an empty string.
    return index >= 0 && index < list.size() ? list.at(index) : QString();
}

QString methodName(int m)
{
    static const QStringList t{QStringLiteral("湧水圧試験（ＪＦＴ）"), QStringLiteral("透水試験（非定常法）")};
    return pick(t, m);
}

QString sheetTitle(int m, int style)
{
    static const QStringList t{
        QStringLiteral("湧水圧による岩盤の透水試験"),
        QStringLiteral("湧水圧による岩盤の透水試験"),
        QStringLiteral("孔内水位回復法による岩盤の透水試験(直線勾配法)"),
        QStringLiteral("ボーリング孔を利用した透水試験(非定常法)"),
        QStringLiteral("ボーリング孔を利用した透水試験(非定常法)"),
        QStringLiteral("単孔を利用した透水試験(非定常法／直線勾配法)"),
    };
    // Three entries per method in style order: method 1 with style 2 is index 5, the last title.
    return pick(t, m * 3 + style);
}

QString aquiferWord(int c)
{
    static const QStringList t{QStringLiteral("被　圧"), QStringLiteral("不　圧")};
    return pick(t, c);
}

QString aquiferCaseName(int c)
{
    static const QStringList t{QStringLiteral("L'/D＜4"), QStringLiteral("L'/D≧4")};
    return pick(t, c);
}

QString packerWord(int v)
{
    static const QStringList t{QStringLiteral("シングル"), QStringLiteral("ダブル")};
    return pick(t, v);
}

QString wayWord(int v)
{
    static const QStringList t{QStringLiteral("揚水法"), QStringLiteral("注水法")};
    return pick(t, v);
}

QString testWayWord(int v)
{
    static const QStringList t{QStringLiteral("汲上げ(回復)"), QStringLiteral("投入")};
    return pick(t, v);
}

QString timingWord(int v)
{
    static const QStringList t{QStringLiteral("試験前"), QStringLiteral("試験後")};
    return pick(t, v);
}

QString standardName(int m, int style)
{
    // Only the basic style uses the half-width name with 準拠; any method value other than MethodJft
    // gets the 1314 name.
    if (style == StyleBasic)
        return m == MethodJft ? QStringLiteral("JGS1321準拠") : QStringLiteral("JGS1314準拠");
    return m == MethodJft ? QStringLiteral("ＪＧＳ　１３２１") : QStringLiteral("ＪＧＳ　１３１４");
}

} // namespace texts
} // namespace aquivo
