#pragma once

// A drawing surface for the fuzz targets: it measures text as the test
// surface does, keeps nothing, and stops the run on a coordinate or font size
// that no real surface could draw (a PDF would be written corrupt).

#include "fuzzcheck.h"
#include "recordingtarget.h"

#include <cmath>

namespace aquivo::fuzz {

class FiniteTarget : public test::RecordingTarget
{
public:
    int segments = 0;
    int textsDrawn = 0;

protected:
    void drawSegment(double x1, double y1, double x2, double y2, const DrawPen &pen) override
    {
        FUZZ_CHECK(std::isfinite(x1) && std::isfinite(y1) && std::isfinite(x2) && std::isfinite(y2));
        FUZZ_CHECK(pen.width >= 1 && pen.width <= 100);
        ++segments;
    }
    void drawText(double left, double top, const QString &text, const DrawFont &font, int) override
    {
        FUZZ_CHECK(std::isfinite(left) && std::isfinite(top));
        FUZZ_CHECK(std::isfinite(font.points) && font.points > 0 && font.points <= 100);
        FUZZ_CHECK(!text.isEmpty());
        ++textsDrawn;
    }
};

} // namespace aquivo::fuzz
