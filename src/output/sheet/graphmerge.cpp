#include "graphmerge.h"

#include <cmath>

namespace aquivo {

namespace {

bool finite(const GraphPoint &p)
{
    return std::isfinite(p.x) && std::isfinite(p.y);
}

bool closer(const GraphPoint &a, const GraphPoint &b, double distance)
{
    const double dx = a.x - b.x, dy = a.y - b.y;
    return dx * dx + dy * dy < distance * distance;
}

// Keeps the points that lie at least distance from the last kept one
// within each finite run, and both ends of every run; a point that is not
// finite ends a run and is kept only when keepBreaks.
std::vector<GraphPoint> merge(std::span<const GraphPoint> points, double distance, bool keepBreaks)
{
    std::vector<GraphPoint> kept;
    kept.reserve(points.size());
    bool runOpen = false;   // the last point kept belongs to the current run
    bool lastMerged = false; // the run's latest point was merged away
    GraphPoint latest;
    for (const GraphPoint &p : points) {
        if (!finite(p)) {
            if (lastMerged)
                kept.push_back(latest);
            if (keepBreaks)
                kept.push_back(p);
            runOpen = lastMerged = false;
            continue;
        }
        if (runOpen && closer(p, kept.back(), distance)) {
            latest = p;
            lastMerged = true;
            continue;
        }
        kept.push_back(p);
        runOpen = true;
        lastMerged = false;
    }
    if (lastMerged)
        kept.push_back(latest);
    return kept;
}

} // namespace

std::vector<GraphPoint> MergeMarks(std::span<const GraphPoint> points, double distance)
{
    return merge(points, distance, false);
}

std::vector<GraphPoint> MergeLineVertices(std::span<const GraphPoint> points, double distance)
{
    return merge(points, distance, true);
}

} // namespace aquivo
