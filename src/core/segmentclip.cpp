/*
 * Clips a segment to an axis-aligned box by narrowing its parameter range [u0, u1] against each of
 * the four edges in turn.
 */
#include "segmentclip.h"

#include <algorithm>
#include <cmath>

namespace aquivo {

std::optional<Segment> ClipSegment(const Segment &s, double left, double top, double right, double bottom)
{
    if (!std::isfinite(s.x1) || !std::isfinite(s.y1) || !std::isfinite(s.x2) || !std::isfinite(s.y2))
        return std::nullopt;
    const double dx = s.x2 - s.x1;
    const double dy = s.y2 - s.y1;
    double u0 = 0, u1 = 1;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {s.x1 - left, right - s.x1, s.y1 - top, bottom - s.y1};
    for (int i = 0; i < 4; ++i) {
        // Parallel to this edge: the segment lies wholly outside when its start is beyond the edge
        // by more than a small tolerance.
        if (p[i] == 0) {
            if (q[i] < -1e-9)
                return std::nullopt;
            continue;
        }
        const double u = q[i] / p[i];
        if (p[i] < 0)
            u0 = std::max(u0, u);
        else
            u1 = std::min(u1, u);
    }
    // For example, x from -5 to -1 with left 0 gives u0 = -5 / -4 = 1.25 > u1 = 1, so the segment
    // misses.
    if (u0 > u1)
        return std::nullopt;
    return Segment{s.x1 + u0 * dx, s.y1 + u0 * dy, s.x1 + u1 * dx, s.y1 + u1 * dy};
}

} // namespace aquivo
