#include "output/sheet/graphmerge.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

using namespace aquivo;

namespace {

constexpr double notANumber = std::numeric_limits<double>::quiet_NaN();

// Points along x every step mm.
std::vector<GraphPoint> alongX(int count, double step)
{
    std::vector<GraphPoint> p;
    for (int i = 0; i < count; ++i)
        p.push_back({10 + i * step, 20});
    return p;
}

double distanceToPolyline(const GraphPoint &p, const std::vector<GraphPoint> &line)
{
    double best = std::numeric_limits<double>::infinity();
    for (std::size_t i = 1; i < line.size(); ++i) {
        const GraphPoint a = line[i - 1], b = line[i];
        const double dx = b.x - a.x, dy = b.y - a.y;
        const double len2 = dx * dx + dy * dy;
        const double t = len2 > 0 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / len2, 0.0, 1.0) : 0;
        best = std::min(best, std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy)));
    }
    return best;
}

} // namespace

TEST(GraphMerge, PointsFartherApartThanThePrinterResolvesAreAllKept)
{
    const auto points = alongX(50, 0.06);
    EXPECT_EQ(MergeMarks(points, PrintResolutionMm), points);
    EXPECT_EQ(MergeLineVertices(points, PrintResolutionMm), points);
}

TEST(GraphMerge, DistanceZeroKeepsEveryPointEvenRepeatedOnes)
{
    const std::vector<GraphPoint> points{{1, 1}, {1, 1}, {1, 1}, {2, 2}};
    EXPECT_EQ(MergeMarks(points, 0), points);
    EXPECT_EQ(MergeLineVertices(points, 0), points);
}

// Thousands of readings on 100 mm of paper leave about one mark per
// resolvable step, the first and last always among them, and no reading
// farther than the step from a kept mark.
TEST(GraphMerge, DenseReadingsKeepAboutOneMarkPerResolvableStep)
{
    const auto points = alongX(32767, 100.0 / 32766);
    const auto marks = MergeMarks(points, PrintResolutionMm);
    EXPECT_EQ(marks.front(), points.front());
    EXPECT_EQ(marks.back(), points.back());
    EXPECT_LE(marks.size(), std::size_t(100 / PrintResolutionMm) + 2);
    EXPECT_GE(marks.size(), std::size_t(100 / PrintResolutionMm / 2));
    std::size_t k = 0;
    for (const GraphPoint &p : points) {
        while (k + 1 < marks.size() && std::fabs(marks[k + 1].x - p.x) < std::fabs(marks[k].x - p.x))
            ++k;
        ASSERT_LT(std::fabs(marks[k].x - p.x), PrintResolutionMm) << p.x;
    }
}

// A noisy curve: every reading lies within the resolution of the line
// through the kept vertices, so the line drawn moves by less than that.
TEST(GraphMerge, TheMergedLinePassesWithinTheResolutionOfEveryReading)
{
    std::vector<GraphPoint> points;
    for (int i = 0; i < 20000; ++i) {
        const double t = i / 20000.0;
        points.push_back({65 + 100 * t, 222 - 60 * std::exp(-5 * t) + 0.02 * std::sin(i * 1.7)});
    }
    const auto line = MergeLineVertices(points, PrintResolutionMm);
    EXPECT_LT(line.size(), points.size() / 4);
    EXPECT_EQ(line.front(), points.front());
    EXPECT_EQ(line.back(), points.back());
    for (std::size_t i = 0; i < points.size(); i += 7)
        ASSERT_LT(distanceToPolyline(points[i], line), PrintResolutionMm) << i;
}

// A reading off the graph (not finite on paper) breaks the line: the
// vertices either side are kept, so no segment bridges it, and it is no
// mark.
TEST(GraphMerge, APointThatIsNotFiniteBreaksTheLineAndIsNoMark)
{
    const std::vector<GraphPoint> points{{0, 0}, {0.01, 0}, {0.02, 0}, {notANumber, 5}, {0.03, 0}, {0.04, 0}};
    const auto line = MergeLineVertices(points, PrintResolutionMm);
    ASSERT_EQ(line.size(), 5u);
    EXPECT_EQ(line[0], points[0]);
    EXPECT_EQ(line[1], points[2]);
    EXPECT_TRUE(std::isnan(line[2].x));
    EXPECT_EQ(line[3], points[4]);
    EXPECT_EQ(line[4], points[5]);

    const auto marks = MergeMarks(points, PrintResolutionMm);
    ASSERT_EQ(marks.size(), 4u);
    for (const GraphPoint &m : marks)
        EXPECT_TRUE(std::isfinite(m.x));
}

TEST(GraphMerge, NoPointsAndOnePoint)
{
    EXPECT_TRUE(MergeMarks({}, PrintResolutionMm).empty());
    EXPECT_TRUE(MergeLineVertices({}, PrintResolutionMm).empty());
    const std::vector<GraphPoint> one{{3, 4}};
    EXPECT_EQ(MergeMarks(one, PrintResolutionMm), one);
    EXPECT_EQ(MergeLineVertices(one, PrintResolutionMm), one);
}
