#pragma once

#include <optional>

namespace aquivo {

struct Segment
{
    double x1, y1, x2, y2;
};

// The part of a segment inside the box [left, right] × [top, bottom]; none
// when it misses the box or is not finite. Graphs cut their lines with it
// so a reading off the axes never draws across the rest of the page.
std::optional<Segment> ClipSegment(const Segment &s, double left, double top, double right, double bottom);

} // namespace aquivo
