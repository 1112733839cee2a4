#include "graphscale.h"

#include "analysis.h"
#include "numberformat.h"
#include "segmentclip.h"
#include "testrecord.h"

#include <algorithm>
#include <cmath>

namespace aquivo {

namespace {

// Decade and fractional part of log10 v as the program takes them: the
// decade from the quotient, the fraction held in single precision, so that
// 5 × 10^n compares equal to log10 5.
struct LogParts
{
    double decade;
    float fraction;
};

LogParts logParts(double v)
{
    const double lg = Log10(v);
    const double decade = std::floor(lg);
    return {decade, float(lg - decade)};
}

// Right end of the time axis for the last usable time t: the next of
// 2, 3, 5, 6, 10 times its decade.
float timeAxisEnd(double t)
{
    const double p = std::pow(10.0, std::floor(Log10(t)));
    const int digit = int(t / p);
    double factor = 10;
    if (digit <= 1)
        factor = 2;
    else if (digit == 2)
        factor = 3;
    else if (digit <= 4)
        factor = 5;
    else if (digit == 5)
        factor = 6;
    // 6 to 9, and an exact power of ten, which counts as 10 of the decade
    // below: the axis ends at the reading.
    return float(p * factor);
}

} // namespace

void UpdateGraphScale(GraphScale &scale, const TestRecord &rec)
{
    const int count = rec.readingRows();
    if (count < 2)
        return;

    // The axis holds every reading whether s falls or rises: the top from
    // the largest s, the bottom from the smallest usable one. For a falling
    // record these are the first reading and the last usable one.
    float largest = 0;
    for (int i = 1; i <= count; ++i)
        largest = std::max(largest, rec.Level[i][1]);
    if (largest > 0) {
        const LogParts lp = logParts(largest);
        scale.ScaleYMax = lp.fraction < Log10Of5f() ? float(5 * std::pow(10.0, lp.decade))
                                                    : float(std::pow(10.0, lp.decade + 1));
    }

    // The time axis ends at the last usable reading: searching back from
    // the end, no further than the regression points, past s of 1E-5 or less.
    const float tiny = 1e-5f;
    int h = count;
    const int lowest = std::max<int>(rec.RegressionPoints, 1);
    while (h >= lowest && !(rec.Level[h][1] > tiny))
        --h;
    if (h >= lowest) {
        float smallest = rec.Level[h][1];
        for (int i = 1; i < h; ++i) {
            if (rec.Level[i][1] > tiny)
                smallest = std::min(smallest, rec.Level[i][1]);
        }
        const LogParts lp = logParts(smallest);
        scale.ScaleYMin = lp.fraction > Log10Of5f() ? float(5 * std::pow(10.0, lp.decade))
                                                    : float(std::pow(10.0, lp.decade));
        const float t = rec.ElapsedTime[h];
        if (t > 0)
            scale.ScaleXMax = timeAxisEnd(t);
    } else {
        scale.ScaleXMax = 10;
    }

    if (scale.ScaleYMin == scale.ScaleYMax)
        scale.ScaleYMax = 1.5f * scale.ScaleYMin;
}

ScreenGraph BuildScreenGraph(const GraphScale &scale, TestRecord &rec)
{
    ScreenGraph g;
    g.labelXMax = FormatValue(scale.ScaleXMax, u"0");
    g.labelYMin = FormatValue(scale.ScaleYMin, AxisLabelFormat(scale.ScaleYMin));
    g.labelYMax = FormatValue(scale.ScaleYMax, AxisLabelFormat(scale.ScaleYMax));

    const double logMin = Log10(scale.ScaleYMin);
    const double logSpan = Log10(scale.ScaleYMax) - logMin;
    const bool axisOk = scale.ScaleYMin > 0 && scale.ScaleYMax > 0 && logSpan != 0
        && std::isfinite(logSpan) && scale.ScaleXMax > 0;
    const auto yOf = [&](double logValue) { return float((logValue - logMin) * ScreenGraph::Size / logSpan); };
    const auto xOf = [&](double t) { return float(t * ScreenGraph::Size / scale.ScaleXMax); };

    if (axisOk) {
        // 1..9 × 10^n from the bottom decade up to the first value at the top.
        // Compared in single precision, as the scale holds them: 0.1 as a
        // double lies below 0.1 as a float and would lose the bottom line.
        bool done = false;
        for (double n = std::floor(logMin); !done && n < std::floor(logMin) + 40; ++n) {
            const double decade = std::pow(10.0, n);
            for (int i = 1; i <= 9; ++i) {
                const float v = float(i * decade);
                if (v >= scale.ScaleYMax) {
                    done = true;
                    break;
                }
                if (v >= scale.ScaleYMin)
                    g.gridY.push_back(yOf(Log10(v)));
            }
        }
    }
    g.gridX = {60, 120, 180, 240};

    const int count = rec.readingRows();
    if (count < 2) {
        // Too few readings for a line, but the fit still runs so that no
        // result of an earlier table stays in the record.
        FitStraightLine(rec);
        return g;
    }

    if (axisOk) {
        for (int i = 1; i <= count; ++i) {
            const float s = rec.Level[i][1];
            if (s >= scale.ScaleYMin && s < scale.ScaleYMax)
                g.readings.push_back({xOf(rec.ElapsedTime[i]), yOf(Log10(s))});
        }
    }

    FitStraightLine(rec);

    if (rec.CalcPoint[0] != 0) {
        g.fitted = true;
        if (axisOk && rec.HasFittedRange) {
            const double y0 = yOf(rec.Intercept);
            const double y1 = yOf(double(rec.Intercept) + double(rec.Slope) * scale.ScaleXMax);
            const double size = ScreenGraph::Size;
            if (const auto line = ClipSegment({0, y0, size, y1}, 0, 0, size, size)) {
                g.hasLine = true;
                g.lineFrom = {float(line->x1), float(line->y1)};
                g.lineTo = {float(line->x2), float(line->y2)};
            }
            for (int k = 0; k < 2; ++k) {
                const int r = rec.CalcPoint[k];
                if (r < 1 || r > rec.maxData())
                    break;
                // A point at the equilibrium level has no place on the
                // log axis; the other point still does.
                const float s = rec.Level[r][1];
                if (!(s > 0))
                    continue;
                g.calcPoints.push_back({xOf(rec.ElapsedTime[r]), yOf(Log10(s))});
            }
        }
    }
    return g;
}

} // namespace aquivo
