#pragma once

#include <span>
#include <vector>

namespace aquivo {

// A point of a graph in page millimetres.
struct GraphPoint
{
    double x = 0;
    double y = 0;
    friend bool operator==(const GraphPoint &, const GraphPoint &) = default;
};

// Points closer than this print as one: below what a printer resolves.
constexpr double PrintResolutionMm = 0.05;

// The marks of a graph as the paper can show them: a point closer than
// distance to the last mark kept is drawn by that mark. The first and the
// last point are always kept; distance 0 keeps every point. Points that are
// not finite are left out.
std::vector<GraphPoint> MergeMarks(std::span<const GraphPoint> points, double distance);

// The vertices of a line through the points as the paper can show it: a
// vertex closer than distance to the last one kept is passed by, so the
// line moves by less than distance. The first and the last vertex are
// always kept. A point that is not finite is kept as a break: no segment
// reaches it, and the line starts again after it.
std::vector<GraphPoint> MergeLineVertices(std::span<const GraphPoint> points, double distance);

} // namespace aquivo
