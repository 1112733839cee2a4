#pragma once

#include <cstdint>

namespace aquivo {

struct TestRecord;

// Axis ranges of the two sheet graphs, in metres and seconds. The values
// it is constructed with are those the data sheet command starts from.
struct SheetGraphScale
{
    std::int16_t lastLogIndex = 1;
    float logTimeMax = 100;
    float logTimeDivisions = 2;
    float sTop = 100;
    float sBottom = 1;
    float levelTimeMax = 100;
    float levelTimeDivisions = 2;
    float levelMin = 0;
    float levelMax = 100;
    float levelDivisions = 2;
};

// The fitted range's end points on the fitted line; single precision, as
// the fit holds them, so t1 and t2 round as everywhere else.
struct FitMarks
{
    bool fitted = false; // a line was fitted over readings the record holds
    float t1 = 0;
    float t2 = 0;
    float logS1 = 0;
    float logS2 = 0;
};

// The results blocks and the graphs' construction lines print them, and
// the s axis makes room for them.
FitMarks FittedRangeMarks(const TestRecord &record);

// Puts the data sheet command's defaults back (lastLogIndex is kept).
void ResetSheetGraphScale(SheetGraphScale &scale);

// Derives both graphs' axes from the readings. With one reading the scale
// is left as it is. An axis whose logarithm would be taken of 0 or less
// (s of 0 at the first or last shown reading, a time of 0) keeps its
// defaults, so the drawers always get finite, positive axis ends.
void ScaleSheetGraphs(const TestRecord &record, SheetGraphScale &scale);

// The "nice" end of a time axis: 2, 2.5, 4, 5, 8 or 10 times a power of
// ten at or above t, with its 4 or 5 labelled intervals.
struct NiceTimeAxis
{
    double max = 0;
    int divisions = 0;
};
NiceTimeAxis NiceTimeMaximum(double t);

} // namespace aquivo
