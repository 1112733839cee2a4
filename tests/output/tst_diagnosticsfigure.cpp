#include "recordingtarget.h"
#include "recoveryrecord.h"

#include "core/analysis.h"
#include "core/diagnostics.h"
#include "core/testrecord.h"
#include "output/diagnostics/diagnosticsfigure.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace aquivo;
using aquivo::test::RecordingTarget;
using aquivo::test::RecoveryRecord;
using aquivo::test::WorkedLevels;
using aquivo::test::WorkedTimes;

namespace {

FitDiagnostics diagnose(const std::vector<float> &times, const std::vector<float> &levels, int first = 0, int last = 0)
{
    return DiagnoseFit(RecoveryRecord(times, levels, first, last));
}

HeadPlotFrame headFrame(const FitDiagnostics &d)
{
    return HeadPlotFrame(d, FigureBox{0, 0, FigureWidthMm, HeadPlotHeightMm});
}

const QString kMarks[] = {QStringLiteral("○"), QStringLiteral("●"), QStringLiteral("△"), QStringLiteral("▲")};

// The reading marks drawn on the plot (on its edges included), not those
// of the legend above it.
QList<const RecordingTarget::Text *> plotMarks(const RecordingTarget &target, const HeadPlotFrame &f,
                                               const QString &mark)
{
    QList<const RecordingTarget::Text *> out;
    for (const RecordingTarget::Text *t : target.findAll(mark)) {
        if (t->centreY() >= f.plot().top - 1e-9)
            out << t;
    }
    return out;
}

int allPlotMarks(const RecordingTarget &target, const HeadPlotFrame &f)
{
    int count = 0;
    for (const QString &mark : kMarks)
        count += plotMarks(target, f, mark).size();
    return count;
}

bool anyTextContains(const RecordingTarget &target, const QString &part)
{
    for (const auto &t : target.texts) {
        if (t.text.contains(part))
            return true;
    }
    return false;
}

TEST(DiagnosticsFigure, AxesHoldTheReadingsAndTheBand)
{
    struct Case
    {
        std::vector<float> t, level;
        int first, last;
        int decadeLow, decadeHigh;
        double timeMax;
    };
    const Case cases[] = {
        // s/s0 from 1 down to 0.069: two decades; 600 s in steps of 200.
        {WorkedTimes, WorkedLevels, 0, 0, -2, 0, 600},
        // Down to 0.13 only: the band's decade, and reading 1 at 1 adds
        // no decade above it.
        {{0, 60, 120, 180, 240, 300, 360, 420, 480, 540},
         {8.0f, 5.0f, 3.4f, 2.5f, 1.95f, 1.6f, 1.38f, 1.22f, 1.11f, 1.04f}, 2, 10, -1, 0, 600},
        // A rise above s0 adds no decade: the axis stops at 1.2.
        {{0, 50, 100, 150}, {2.0f, 3.0f, 2.5f, 1.2f}, 2, 4, -1, 0, 150},
    };
    for (const Case &c : cases) {
        const FitDiagnostics d = diagnose(c.t, c.level, c.first, c.last);
        const HeadPlotFrame f = headFrame(d);
        EXPECT_EQ(f.decadeLow(), c.decadeLow);
        EXPECT_EQ(f.decadeHigh(), c.decadeHigh);
        EXPECT_DOUBLE_EQ(f.topLog(), std::log10(1.2));
        EXPECT_FALSE(f.logTime());
        EXPECT_DOUBLE_EQ(f.timeMax(), c.timeMax);
        for (double t : {0.0, 123.0, c.timeMax})
            EXPECT_NEAR(f.timeOfX(f.xOfTime(t)), t, 1e-9);
    }
}

// s0 whose float logarithm rounds up (5.0, 6.018, 8.0) once put reading 1
// a hair above the plot, where it was left out.
TEST(DiagnosticsFigure, EveryReadingIsDrawn)
{
    struct Range
    {
        int first, last;
    };
    for (const float s0 : {5.0f, 6.018f, 8.0f, 9.0f}) {
        std::vector<float> t, level;
        for (int i = 0; i < 8; ++i) {
            t.push_back(float(i * 60));
            level.push_back(s0 * std::pow(0.75f, float(i)));
        }
        for (const Range range : {Range{0, 0}, Range{1, 4}, Range{3, 6}}) {
            SCOPED_TRACE(testing::Message() << "s0 " << s0 << ", range " << range.first << "-" << range.last);
            const FitDiagnostics d = diagnose(t, level, range.first, range.last);
            ASSERT_TRUE(d.hasRange());
            const HeadPlotFrame f = headFrame(d);
            RecordingTarget target;
            DrawHeadPlot(target, d, f);
            EXPECT_EQ(allPlotMarks(target, f), 8);
            EXPECT_EQ(plotMarks(target, f, QStringLiteral("●")).size(), d.n);
            EXPECT_TRUE(plotMarks(target, f, QStringLiteral("△")).isEmpty());
            EXPECT_TRUE(plotMarks(target, f, QStringLiteral("▲")).isEmpty());
            // Reading 1 sits at s/s0 = 1, just below the top at 1.2.
            const QString first = d.rangeFirst == 0 ? QStringLiteral("●") : QStringLiteral("○");
            const auto marks = plotMarks(target, f, first);
            ASSERT_FALSE(marks.isEmpty());
            EXPECT_NEAR(marks.constFirst()->centreY(), f.yOfLog(0), 1e-9);
            EXPECT_GT(marks.constFirst()->centreY(), f.plot().top + 1);
            EXPECT_NEAR(marks.constFirst()->centreX(), f.plot().left, 1e-9);
        }
    }
}

TEST(DiagnosticsFigure, AReadingBeyondThePlotIsClippedToItsEdge)
{
    // Reading 2 lies eight decades down, beyond the six the plot keeps;
    // reading 1 came before the start.
    const std::vector<float> t{-30, 10, 60, 120, 180, 240, 300};
    const std::vector<float> level{9.0f, 9e-8f, 6.0f, 4.6f, 3.55f, 2.75f, 2.12f};
    const FitDiagnostics d = diagnose(t, level, 3, 7);
    const HeadPlotFrame f = headFrame(d);
    RecordingTarget target;
    DrawHeadPlot(target, d, f);
    EXPECT_EQ(allPlotMarks(target, f), 7);
    const auto clipped = plotMarks(target, f, QStringLiteral("△"));
    ASSERT_EQ(clipped.size(), 2);
    EXPECT_NEAR(clipped[0]->centreX(), f.plot().left, 1e-9); // before 0 s
    EXPECT_NEAR(clipped[1]->centreY(), f.plot().bottom(), 1e-9); // below the lowest decade
    EXPECT_EQ(plotMarks(target, f, QStringLiteral("●")).size(), 5);
    EXPECT_NE(target.find(QStringLiteral("グラフ外の測定値（縁に表示）")), nullptr);
    // Without such a reading the legend does not name it.
    RecordingTarget plain;
    const FitDiagnostics worked = diagnose(WorkedTimes, WorkedLevels);
    DrawHeadPlot(plain, worked, headFrame(worked));
    EXPECT_EQ(plain.find(QStringLiteral("グラフ外の測定値（縁に表示）")), nullptr);
}

// A logger record, dense at first: a log time axis over whole decades,
// labelled so, the fitted line bending on it; a reading at t = 0 and one
// above s/s0 = 1.2 lie on the edges with the edge mark.
TEST(DiagnosticsFigure, LogSpacedRecordsGetALogTimeAxis)
{
    std::vector<float> t{0}, level{1.0f};
    for (int k = 0; k <= 30; ++k) {
        const double time = 0.5 * std::pow(10.0, k / 10.0);
        t.push_back(float(time));
        level.push_back(float(std::exp(-time / 200)));
    }
    level[1] = 1.5f; // a splash at the start
    const FitDiagnostics d = diagnose(t, level, 10, 25);
    ASSERT_TRUE(d.hasRange());
    const HeadPlotFrame f = headFrame(d);
    ASSERT_TRUE(f.logTime());
    EXPECT_EQ(f.timeDecadeLow(), -1);
    EXPECT_EQ(f.timeDecadeHigh(), 3);
    EXPECT_NEAR(f.xOfTime(1), f.plot().left + f.plot().width / 4, 1e-9);
    EXPECT_NEAR(f.timeOfX(f.xOfTime(37.5)), 37.5, 1e-9);
    RecordingTarget target;
    DrawHeadPlot(target, d, f);
    EXPECT_NE(target.find(QStringLiteral("経過時間 t (s)（対数目盛）")), nullptr);
    for (const char *label : {"0.1", "1", "10", "100", "1000"})
        EXPECT_NE(target.find(QString::fromLatin1(label)), nullptr) << label;
    EXPECT_EQ(allPlotMarks(target, f), int(t.size()));
    const auto clipped = plotMarks(target, f, QStringLiteral("△"));
    ASSERT_EQ(clipped.size(), 2);
    EXPECT_NEAR(clipped[0]->centreX(), f.plot().left, 1e-9); // t = 0
    EXPECT_NEAR(clipped[1]->centreY(), f.plot().top, 1e-9);  // s/s0 = 1.5
    // The band's readings lie at its right end here: its label moves left,
    // clear of every mark.
    const RecordingTarget::Text *band = target.find(QStringLiteral("推奨範囲 0.15～0.25"));
    ASSERT_NE(band, nullptr);
    EXPECT_LT(band->left, f.plot().left + 2);
    for (const auto *mark : plotMarks(target, f, QStringLiteral("●")) + plotMarks(target, f, QStringLiteral("○"))) {
        const bool apart = mark->right() <= band->left || mark->left >= band->right() || mark->bottom() <= band->top
            || mark->top >= band->bottom();
        EXPECT_TRUE(apart) << mark->centreX() << ", " << mark->centreY();
    }
    // The same record read every second keeps the linear axis.
    std::vector<float> t2, level2;
    for (int i = 0; i <= 1000; i += 50) {
        t2.push_back(float(i));
        level2.push_back(float(std::exp(-i / 200.0)));
    }
    EXPECT_FALSE(headFrame(diagnose(t2, level2, 2, 10)).logTime());
}

TEST(DiagnosticsFigure, PlotMarksTheRangeShadesTheBandAndHasALegend)
{
    const FitDiagnostics d = diagnose(WorkedTimes, WorkedLevels);
    const HeadPlotFrame f = headFrame(d);
    RecordingTarget target;
    DrawHeadPlot(target, d, f);
    EXPECT_EQ(plotMarks(target, f, QStringLiteral("●")).size(), 4);
    EXPECT_EQ(plotMarks(target, f, QStringLiteral("○")).size(), 5);
    // Every shading line of the plot lies between s/s0 = 0.25 and 0.15,
    // across it.
    const double yTop = f.yOfLog(std::log10(0.25));
    const double yBottom = f.yOfLog(std::log10(0.15));
    int shading = 0;
    for (const auto &line : target.lines) {
        if (line.pen.color != 7 || line.y1 < f.plot().top)
            continue;
        ++shading;
        EXPECT_GE(line.y1, yTop - 1e-9);
        EXPECT_LE(line.y1, yBottom + 1e-9);
        EXPECT_DOUBLE_EQ(line.x1, f.plot().left);
        EXPECT_DOUBLE_EQ(line.x2, f.plot().right());
    }
    EXPECT_GT(shading, int((yBottom - yTop) / 0.5));
    ASSERT_NE(target.find(QStringLiteral("推奨範囲 0.15～0.25")), nullptr);
    // The ● of reading 4 sits on its time and s/s0.
    const auto *mark = plotMarks(target, f, QStringLiteral("●")).constFirst();
    EXPECT_NEAR(mark->centreX(), f.xOfTime(120), 1e-6);
    EXPECT_NEAR(mark->centreY(), f.yOfLog(std::log10(4.6 / 9.0)), 1e-3);
    // The legend, above the plot and within its width, names every mark
    // and line.
    for (const QString &label : {QStringLiteral("測定値"), QStringLiteral("計算範囲の測定値"),
                                 QStringLiteral("当てはめた直線"), QStringLiteral("その延長"),
                                 QStringLiteral("推奨範囲（Butler 1998）")}) {
        const RecordingTarget::Text *text = target.find(label);
        ASSERT_NE(text, nullptr) << label.toStdString();
        EXPECT_LT(text->bottom(), f.plot().top);
        EXPECT_LE(text->right(), f.plot().right() + 1e-9);
    }
    EXPECT_EQ(target.findAll(QStringLiteral("●")).size(), 5); // the legend's own
}

TEST(DiagnosticsFigure, PageShowsTheTestStatisticsWarningsAndTable)
{
    // Readings 1-4: a warning; six windows in the table, one chosen.
    TestRecord r = RecoveryRecord(WorkedTimes, WorkedLevels, 1, 4);
    r.SurveyName = QStringLiteral("河川改修調査");
    r.SiteNo = QStringLiteral("BH-1(GL+120.50)");
    r.TestDate = QStringLiteral("2026/6/1");
    const FitDiagnostics d = DiagnoseFit(r);
    ASSERT_FALSE(d.kLow.isEmpty());
    RecordingTarget target;
    DrawDiagnosticsPage(target, d, HeadingOf(r, QStringLiteral("/data/BH-1.JFE")));
    ASSERT_NE(target.find(QStringLiteral("解析の詳細")), nullptr);
    for (const QString &part : {QStringLiteral("調査件名 河川改修調査"), QStringLiteral("地点番号 BH-1(GL+120.50)"),
                                QStringLiteral("試験区間の深さ GL 10.00～11.00 m"),
                                QStringLiteral("試験年月日 2026/6/1"), QStringLiteral("/data/BH-1.JFE"),
                                QStringLiteral("回帰による95%信頼区間　%1～%2").arg(d.kLow, d.kHigh),
                                QStringLiteral("計算範囲の選び方の影響（同じ点数で1点ずらした範囲のk）"),
                                QStringLiteral("1点後 No.2～5：3.16E-6"),
                                QStringLiteral("最初の測定値（No.1）から始まっています")})
        EXPECT_TRUE(anyTextContains(target, part)) << part.toStdString();
    for (const auto &t : target.texts) {
        // Nothing leaves the A4 page.
        EXPECT_GE(t.left, 0);
        EXPECT_LE(t.right(), 210) << t.text.toStdString();
        EXPECT_LE(t.bottom(), 297);
    }
    EXPECT_NE(target.find(QStringLiteral("6～9")), nullptr);
    EXPECT_EQ(target.findAll(ChosenMark()).size(), 1);
    EXPECT_TRUE(target.findAll(ScannedMark()).isEmpty()); // a manual range: nothing scanned

    // Automatic: every window scanned, with the window's own mark.
    RecordingTarget automatic;
    DrawDiagnosticsPage(automatic, diagnose(WorkedTimes, WorkedLevels), HeadingOf(r, QStringLiteral("a.JFE")));
    EXPECT_EQ(automatic.findAll(ScannedMark()).size(), 6);
}

TEST(DiagnosticsFigure, StatisticsSayWhatTheNumbersAre)
{
    // One r: the fit's float value, 0.993354, where double gives 0.993353.
    const QStringList r = DiagnosticStatLines(
        diagnose({0, 30, 60, 120, 180, 240}, {5.0f, 3.62f, 2.7f, 1.84f, 1.34f, 1.1f}, 2, 5));
    EXPECT_TRUE(r.join(QLatin1Char('\n')).contains(QStringLiteral("r = 0.993354")));
    // A lower bound below 0 is said to be missing, not printed as "－".
    const QStringList wide = DiagnosticStatLines(diagnose({0, 60, 120, 180}, {5.0f, 3.0f, 3.4f, 2.6f}, 2, 4));
    const QString text = wide.join(QLatin1Char('\n'));
    EXPECT_TRUE(text.contains(QStringLiteral("回帰による95%信頼区間　下限なし～"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("－～")));
    // The worked example: both neighbours beside the interval.
    const QString worked = DiagnosticStatLines(diagnose(WorkedTimes, WorkedLevels)).join(QLatin1Char('\n'));
    EXPECT_TRUE(worked.contains(QStringLiteral("計算範囲の選び方の影響（同じ点数で1点ずらした範囲のk）\n　　1点前 No.3～6：2.95E-6　1点後 No.5～8：2.85E-6")))
        << worked.toStdString();
}

TEST(DiagnosticsFigure, ARefusedTestSaysWhy)
{
    TestRecord many = aquivo::test::LongRecovery(501);
    TestRecord flat = RecoveryRecord(WorkedTimes, WorkedLevels);
    flat.HoleDiameter = 5;
    FitStraightLine(flat);
    for (const TestRecord *r : {&many, &flat}) {
        const FitDiagnostics d = DiagnoseFit(*r);
        ASSERT_TRUE(d.refusal.has_value());
        RecordingTarget target;
        DrawDiagnosticsPage(target, d, HeadingOf(*r, QStringLiteral("x.JFE")));
        EXPECT_TRUE(anyTextContains(target, QStringLiteral("理由：") + d.refusal->text.left(10)))
            << d.refusal->text.toStdString();
        // No k, nothing to warn about.
        EXPECT_EQ(target.find(QStringLiteral("注意事項はありません。")), nullptr);
        EXPECT_FALSE(anyTextContains(target, QStringLiteral("！ ")));
    }
}

TEST(DiagnosticsFigure, LongTableKeepsTheChosenRowOnThePage)
{
    std::vector<float> t, level;
    for (int i = 0; i < 300; ++i) {
        t.push_back(float(i * 10));
        level.push_back(float(9.0 * std::exp(-0.01 * i) * (1 + 0.01 * ((i * 7) % 5))));
    }
    const TestRecord r = RecoveryRecord(t, level, 150, 153);
    RecordingTarget target;
    DrawDiagnosticsPage(target, DiagnoseFit(r), HeadingOf(r, QStringLiteral("long.JFE")));
    EXPECT_NE(target.find(QStringLiteral("150～153")), nullptr);
    EXPECT_EQ(target.findAll(ChosenMark()).size(), 1);
    for (const auto &x : target.texts)
        EXPECT_LE(x.bottom(), 297) << x.text.toStdString();
}

} // namespace
