#pragma once

#include <QString>

#include <vector>

namespace aquivo {

struct TestRecord;

// Axis ranges of the main window's log s–t graph. Not part of the record.
struct GraphScale
{
    float ScaleYMin = 1;   // bottom of the s axis, m
    float ScaleYMax = 100; // top of the s axis, m
    float ScaleXMax = 100; // right end of the time axis, s
};

// Fits the scale to the differences after ComputeDifferences, so that it
// holds every reading whether s falls or rises. Parts whose logarithm would
// be undefined (no reading above 0, time 0 at the chosen reading) keep
// their previous value.
void UpdateGraphScale(GraphScale &scale, const TestRecord &record);

// Colour indexes of the screen graph (the sixteen-colour palette).
enum : int { GraphGridColor = 9, GraphMarkColor = 12, GraphCalcColor = 10, GraphLineColor = 0 };

// What the graph box shows, in its own units: 0..300 left to right and
// 0..300 bottom to top.
struct ScreenGraph
{
    static constexpr float Size = 300;

    struct Point
    {
        float x;
        float y;
    };

    QString labelXMax; // LabelX2
    QString labelYMin; // LabelY1
    QString labelYMax; // LabelY2
    std::vector<float> gridY; // dotted horizontal lines
    std::vector<float> gridX; // dotted vertical lines
    std::vector<Point> readings; // "○" marks
    // Set when CalcPoint[0] is not 0 after the fit.
    bool fitted = false;
    // The fitted line, cut off at the edges of the box. Only drawn when the
    // fit of this run found a line.
    bool hasLine = false;
    Point lineFrom{0, 0};
    Point lineTo{0, 0};
    std::vector<Point> calcPoints; // "●" marks
};

// Builds the graph from the scale and the record. Runs FitStraightLine,
// since the graph shows its result.
ScreenGraph BuildScreenGraph(const GraphScale &scale, TestRecord &record);

} // namespace aquivo
