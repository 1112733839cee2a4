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
using aquivo::test::WorkedLevels;
using aquivo::test::WorkedTimes;

namespace {

FitDiagnostics diagnose(const std::vector<float> &times, const std::vector<float> &levels, int first = 0, int last = 0)
{
    return DiagnoseFit(aquivo::test::RecoveryRecord(times, levels, first, last));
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
        // A rise above s0: the decade above is shown.
        {{0, 50, 100, 150}, {2.0f, 3.0f, 2.5f, 1.2f}, 2, 4, -1, 1, 150},
    };
    for (const Case &c : cases) {
        const FitDiagnostics d = diagnose(c.t, c.level, c.first, c.last);
        const HeadPlotFrame f(d, FigureBox{0, 0, FigureWidthMm, HeadPlotHeightMm});
        EXPECT_EQ(f.decadeLow(), c.decadeLow);
        EXPECT_EQ(f.decadeHigh(), c.decadeHigh);
        EXPECT_DOUBLE_EQ(f.timeMax(), c.timeMax);
        for (double t : {0.0, 123.0, c.timeMax})
            EXPECT_NEAR(f.timeOfX(f.xOfTime(t)), t, 1e-9);
    }
}

TEST(DiagnosticsFigure, PlotMarksTheRangeAndShadesTheBand)
{
    const FitDiagnostics d = diagnose(WorkedTimes, WorkedLevels);
    const HeadPlotFrame f(d, FigureBox{0, 0, FigureWidthMm, HeadPlotHeightMm});
    RecordingTarget target;
    DrawHeadPlot(target, d, f);
    EXPECT_EQ(target.findAll(QStringLiteral("●")).size(), 4);
    EXPECT_EQ(target.findAll(QStringLiteral("○")).size(), 5);
    // Every shading line lies between s/s0 = 0.25 and 0.15, across the plot.
    const double yTop = f.yOfLog(std::log10(0.25));
    const double yBottom = f.yOfLog(std::log10(0.15));
    int shading = 0;
    for (const auto &line : target.lines) {
        if (line.pen.color != 7)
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
    const auto *mark = target.findAll(QStringLiteral("●")).constFirst();
    EXPECT_NEAR(mark->centreX(), f.xOfTime(120), 1e-6);
    EXPECT_NEAR(mark->centreY(), f.yOfLog(std::log10(4.6 / 9.0)), 1e-3);
}

TEST(DiagnosticsFigure, PageShowsStatisticsWarningsAndTable)
{
    // Readings 1-4: a warning; six windows in the table, one chosen.
    const FitDiagnostics d = diagnose(WorkedTimes, WorkedLevels, 1, 4);
    ASSERT_FALSE(d.kLow.isEmpty());
    RecordingTarget target;
    DrawDiagnosticsPage(target, d, QStringLiteral("/data/BH-1.JFE"));
    ASSERT_NE(target.find(QStringLiteral("解析の詳細")), nullptr);
    ASSERT_NE(target.find(QStringLiteral("/data/BH-1.JFE")), nullptr);
    bool interval = false, warning = false;
    for (const auto &t : target.texts) {
        interval = interval || t.text.contains(QStringLiteral("95%信頼区間 %1～%2").arg(d.kLow, d.kHigh));
        warning = warning || t.text.contains(QStringLiteral("最初の測定値から始まっています"));
        // Nothing leaves the A4 page.
        EXPECT_GE(t.left, 0);
        EXPECT_LE(t.right(), 210);
        EXPECT_LE(t.bottom(), 297);
    }
    EXPECT_TRUE(interval);
    EXPECT_TRUE(warning);
    EXPECT_NE(target.find(QStringLiteral("6～9")), nullptr);
    EXPECT_EQ(target.findAll(QStringLiteral("◎")).size(), 1);
}

TEST(DiagnosticsFigure, LongTableKeepsTheChosenRowOnThePage)
{
    std::vector<float> t, level;
    for (int i = 0; i < 300; ++i) {
        t.push_back(float(i * 10));
        level.push_back(float(9.0 * std::exp(-0.01 * i) * (1 + 0.01 * ((i * 7) % 5))));
    }
    const FitDiagnostics d = diagnose(t, level, 150, 153);
    RecordingTarget target;
    DrawDiagnosticsPage(target, d, QStringLiteral("long.JFE"));
    EXPECT_NE(target.find(QStringLiteral("150～153")), nullptr);
    EXPECT_EQ(target.findAll(QStringLiteral("◎")).size(), 1);
    for (const auto &x : target.texts)
        EXPECT_LE(x.bottom(), 297) << x.text.toStdString();
}

} // namespace
