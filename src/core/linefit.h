#pragma once

#include <vector>

namespace aquivo {

struct TestRecord;

// The readings of the straight-line fit and its least squares, shared by
// the fit and its diagnostics so that both compute alike to the last bit.

// A reading as the fit holds it: t and log10 s in single precision.
struct LinePoint
{
    float x;
    float y;
    int reading;
};

// The readings whose s is above 0, in order, with the positions of the two
// calculation points in that list (1-based, 0 before any point).
struct LinePoints
{
    std::vector<LinePoint> points;
    int calcPos[2] = {0, 0};
};
LinePoints CollectLinePoints(const TestRecord &record);

struct LineFit
{
    double slope = 0;
    double intercept = 0;
    float r = 0;
};

// Least squares over points [first, last] (0-based, inclusive). Every
// division and root is checked first: a degenerate range gives false.
bool FitLeastSquares(const std::vector<LinePoint> &points, int first, int last, LineFit *fit);

// k (m/s) of the test section for a gradient of log10 s against t and the
// section length; 0 when the geometry or the result is unusable.
double PermeabilityFromGradient(const TestRecord &record, float sectionLength, float gradient);

} // namespace aquivo
