/*
 * Checks ClipSegment against the box from (0, 0) to (10, 10) with a table of cases. Each case
 * gives a segment, whether any part of it survives, and the expected clipped ends. A segment that
 * misses the box, or has a coordinate that is not finite, must give no value.
 */
#include "core/segmentclip.h"

#include <gtest/gtest.h>

#include <limits>

using namespace aquivo;

namespace {

TEST(ClipSegment, CutsToTheBox)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case
    {
        const char *name;
        Segment in;
        bool kept;
        Segment out;
    } cases[] = {
        {"inside", {1, 1, 9, 9}, true, {1, 1, 9, 9}},
        {"crosses both sides", {-10, 5, 20, 5}, true, {0, 5, 10, 5}},
        {"falls out at the bottom", {0, 0, 20, 20}, true, {0, 0, 10, 10}},
        {"vertical, cut at top", {5, -5, 5, 5}, true, {5, 0, 5, 5}},
        {"misses above", {0, -1, 10, -2}, false, {}},
        {"misses right", {11, 0, 12, 10}, false, {}},
        {"a point inside", {3, 3, 3, 3}, true, {3, 3, 3, 3}},
        {"not finite", {0, nan, 10, 5}, false, {}},
    };
    for (const Case &c : cases) {
        const auto got = ClipSegment(c.in, 0, 0, 10, 10);
        ASSERT_EQ(got.has_value(), c.kept) << c.name;
        // A dropped segment has no ends to compare, so its empty out field is never read.
        if (!got)
            continue;
        EXPECT_DOUBLE_EQ(got->x1, c.out.x1) << c.name;
        EXPECT_DOUBLE_EQ(got->y1, c.out.y1) << c.name;
        EXPECT_DOUBLE_EQ(got->x2, c.out.x2) << c.name;
        EXPECT_DOUBLE_EQ(got->y2, c.out.y2) << c.name;
    }
}

} // namespace
