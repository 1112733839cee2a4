/*
 * Checks ResetToNewTest, which turns an existing record into a new test. It keeps the survey name,
 * site, method, packer type and equilibrium timing, and sets TestDate from the given date. It
 * clears the other texts, the readings and the results, and restores the default calculation
 * settings. The diameters follow the method at the moment of the reset. The tests also cover the
 * fixed texts looked up by method and style, and how resizing the reading table treats its rows.
 */
#include "core/testrecord.h"

#include <gtest/gtest.h>

using namespace aquivo;

namespace {

TEST(ResetToNewTest, KeepsSurveyAndClearsTheRest)
{
    TestRecord r;
    r.SurveyName = QStringLiteral("○○ダム調査");
    r.SiteNo = QStringLiteral("BH-1（GL+12.5）");
    r.TestMethod = MethodJft;
    r.PackerType = 1;
    r.EquilibriumTiming = 1;
    r.Tester = QStringLiteral("山田");
    r.TestTime = QStringLiteral("10:00");
    r.Weather = QStringLiteral("晴");
    r.Geology = QStringLiteral("花崗岩");
    r.Remarks = QStringLiteral("a\r\nb");
    r.BoundaryDistance = {QStringLiteral("1.00"), QStringLiteral("2.00")};
    r.SectionDepth = {10, 11};
    r.ElapsedTime[3] = 60;
    r.ReadingCount = 3;
    r.KText = QStringLiteral("2.93E-6");
    r.Correlation = 0.9f;
    r.AquiferCase = 0;
    r.ChangeFlag = 1;
    r.SavePath = QStringLiteral("/tmp/a.JFE");

    // The date is written as year/month/day without leading zeros, so 2026-01-05 becomes
    // "2026/1/5".
    ResetToNewTest(r, 30, QDate(2026, 1, 5));

    EXPECT_EQ(r.SurveyName, QStringLiteral("○○ダム調査"));
    EXPECT_EQ(r.SiteNo, QStringLiteral("BH-1（GL+12.5）"));
    EXPECT_EQ(r.TestMethod, MethodJft);
    EXPECT_EQ(r.PackerType, 1);
    EXPECT_EQ(r.EquilibriumTiming, 1);
    EXPECT_EQ(r.TestDate, QStringLiteral("2026/1/5"));
    EXPECT_TRUE(r.Tester.isEmpty() && r.TestTime.isEmpty() && r.Weather.isEmpty());
    EXPECT_TRUE(r.Geology.isEmpty() && r.Remarks.isEmpty());
    EXPECT_TRUE(r.BoundaryDistance[0].isEmpty() && r.BoundaryDistance[1].isEmpty());
    EXPECT_EQ(r.SectionDepth[1], 0.0f);
    // The reading table is rebuilt with the maxData passed in, and ReadingCount goes back to 1.
    EXPECT_EQ(r.maxData(), 30);
    EXPECT_EQ(r.ElapsedTime[3], 0.0f);
    EXPECT_EQ(r.ReadingCount, 1);
    EXPECT_TRUE(r.KText.isEmpty());
    EXPECT_EQ(r.Correlation, 0.0f);
    EXPECT_EQ(r.AquiferCase, 1);
    EXPECT_EQ(r.RegressionPoints, 4);
    EXPECT_EQ(r.AutoCalc, 1);
    EXPECT_EQ(r.CalcPoint[0], 1);
    EXPECT_EQ(r.CalcPoint[1], 5);
    EXPECT_FLOAT_EQ(r.HoleDiameter, 0.066f);
    EXPECT_EQ(r.ChangeFlag, 0);
    EXPECT_EQ(r.AnalysisLock, 0);
    EXPECT_EQ(r.DocumentTitle, QStringLiteral("新規データ"));
    EXPECT_TRUE(r.SavePath.isEmpty());
}

TEST(ResetToNewTest, DiametersFollowTheMethodAtTheReset)
{
    TestRecord r;
    r.TestMethod = MethodJft;
    // This call has no date argument. The pipe and equivalent diameters become 0.040 for MethodJft
    // and 0.080 for MethodNonSteady.
    ResetToNewTest(r, 10);
    EXPECT_FLOAT_EQ(r.PipeDiameter, 0.040f);
    EXPECT_FLOAT_EQ(r.EquivDiameter, 0.040f);
    r.TestMethod = MethodNonSteady; // a later switch keeps them
    EXPECT_FLOAT_EQ(r.PipeDiameter, 0.040f);
    ResetToNewTest(r, 10);
    EXPECT_FLOAT_EQ(r.PipeDiameter, 0.080f);
    EXPECT_FLOAT_EQ(r.EquivDiameter, 0.080f);
}

TEST(ResetToNewTest, CapacityFromAnyMaxData)
{
    TestRecord r;
    // Any maxData below 1 is raised to one row, so a new test always has its first reading.
    for (const int maxData : {-5, 0, 1}) {
        ResetToNewTest(r, maxData);
        EXPECT_EQ(r.maxData(), 1) << maxData;
        EXPECT_EQ(r.ReadingCount, 1);
    }
}

TEST(FixedTexts, IndexedByMethodAndStyle)
{
    EXPECT_EQ(texts::methodName(MethodJft), QStringLiteral("湧水圧試験（ＪＦＴ）"));
    EXPECT_EQ(texts::sheetTitle(MethodJft, StyleJgs2003), QStringLiteral("孔内水位回復法による岩盤の透水試験(直線勾配法)"));
    EXPECT_EQ(texts::sheetTitle(MethodNonSteady, StyleJgs2003), QStringLiteral("単孔を利用した透水試験(非定常法／直線勾配法)"));
    EXPECT_EQ(texts::sheetTitle(MethodNonSteady, StyleBasic), QStringLiteral("ボーリング孔を利用した透水試験(非定常法)"));
    EXPECT_EQ(texts::standardName(MethodNonSteady, StyleBasic), QStringLiteral("JGS1314準拠"));
    EXPECT_EQ(texts::standardName(MethodJft, StyleJgs1995), QStringLiteral("ＪＧＳ　１３２１"));
    EXPECT_EQ(texts::aquiferCaseName(1), QStringLiteral("L'/D≧4"));
    // An index with no entry, such as 5, gives empty text instead of failing.
    EXPECT_TRUE(texts::methodName(5).isEmpty());
}

} // namespace

TEST(ReadingTable, ResizingKeepsTheRowsThatFit)
{
    TestRecord r;
    ResetToNewTest(r, 10);
    EXPECT_EQ(r.lastRowInUse(), 1) << "a new test has its first row";
    for (int i = 1; i <= 6; ++i) {
        r.ElapsedTime[std::size_t(i)] = float(i * 10);
        r.Level[std::size_t(i)][0] = float(i);
    }
    r.ReadingCount = 6;
    // A time typed past the count still holds data.
    r.ElapsedTime[8] = 90;
    // lastRowInUse looks past ReadingCount. Row 8 holds a time, so the result is 8 although the
    // count is 6.
    EXPECT_EQ(r.lastRowInUse(), 8);

    r.resizeReadingTable(20);
    EXPECT_EQ(r.maxData(), 20);
    EXPECT_EQ(r.ReadingCount, 6);
    EXPECT_EQ(r.ElapsedTime[8], 90);
    EXPECT_EQ(r.ElapsedTime[20], 0);

    // Shrinking to 4 drops rows 5 to 8 and lowers ReadingCount to fit. Index 0 stays in the
    // vector, so its size is maxData + 1.
    r.resizeReadingTable(4);
    EXPECT_EQ(r.maxData(), 4);
    EXPECT_EQ(r.ReadingCount, 4);
    EXPECT_EQ(r.lastRowInUse(), 4);
    EXPECT_EQ(r.Level[4][0], 4);
    EXPECT_EQ(r.ElapsedTime.size(), 5u);
}
