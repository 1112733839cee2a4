#pragma once

#include <vector>

namespace aquivo {

struct TestRecord;

// The readings of the straight-line fit, its least squares, the automatic
// scan and the step from a line to k: one copy serves the fit and its
// diagnostics, so the two compute alike to the last bit.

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

// Why a range has no line: all its times equal (no spread in t), or all its
// log10 s equal (no spread in s; rounding may leave a negative variance).
enum class LineFault { None, EqualTimes, EqualHeads };

// Least squares over points [first, last] (0-based, inclusive). Every
// division and root is checked first: a degenerate range gives false and,
// when fault is given, the reason.
bool FitLeastSquares(const std::vector<LinePoint> &points, int first, int last, LineFit *fit,
                     LineFault *fault = nullptr);

// Every window of n consecutive points, fitted, and the automatic scan over
// them: it goes from the first window on, takes the one of highest |r| (the
// earlier on a tie) and stops at the third fall of |r| in a row. A window
// that cannot be fitted (equal times or equal heads: a logger's flat
// stretch) is passed over: it is not taken, and the next window's |r| is
// compared with the last one fitted. Windows past the stop are fitted all
// the same, for the table, but not marked scanned.
struct ScannedWindow
{
    int first = 0; // position of its first point
    LineFault fault = LineFault::None;
    LineFit fit;   // when fault is None
    bool scanned = false;
    bool passedOver = false; // reached by the scan but not fitted (fault says why)
};
struct WindowScan
{
    std::vector<ScannedWindow> windows;
    int chosen = -1;    // the window taken; -1 when none
    int stoppedAt = -1; // the window of the third fall; -1 when none
    // The first window passed over when no window could be fitted, which
    // refuses the test; -1 otherwise.
    int faultAt = -1;
};
WindowScan ScanWindows(const std::vector<LinePoint> &points, int n);

// What the section's geometry lets k be.
enum class SectionFault { None, ZeroLength, ShapeNotAboveOne, ZeroEquivDiameter };
SectionFault CheckSection(const TestRecord &record, float sectionLength);

// A fitted line held in single precision, taken between the times x1 and
// x2 as the fit takes its range: the line's ends, the gradient and k.
enum class LineKFault { None, EqualTimes, ZeroGradient, Section, OutOfRange };
struct LineK
{
    float logS1 = 0;
    float logS2 = 0;
    float sectionLength = 0;
    float gradient = 0; // 0 when none
    double k = 0;       // 0 when none
    LineKFault fault = LineKFault::None;
    SectionFault section = SectionFault::None;
};
LineK KOfLine(const TestRecord &record, float intercept, float slope, float x1, float x2);

} // namespace aquivo
