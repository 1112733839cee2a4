#pragma once

#include "output/drawtarget.h"
#include "output/sheet/sheetgraphscale.h"
#include "output/sheet/sheetlayout.h"
#include "output/sheet/sheetpage.h"

#include "core/settings.h"
#include "core/testrecord.h"

namespace aquivo {

// Everything a page drawer reads, and the graph scale it recomputes.
struct SheetContext
{
    DrawTarget &target;
    const TestRecord &record;
    const AppSettings &settings;
    const SheetLayout &layout;
    const SheetPageState &page;
    SheetGraphScale &scale;

    float X(int i) const { return layout.X[std::size_t(i)]; }
    float Y(int i) const { return layout.Y[std::size_t(i)]; }
    const QString &cell(int column, int row) const { return layout.texts.at(column, row); }

    // Readings the record holds now (never past its table).
    int readingCount() const;
    // Whether the test has readings to print: a new test's table also
    // counts one row, at time 0 and level 0, which is no reading.
    bool hasReadings() const;
    // A range the last fit found; a stale one of an earlier fit does not count.
    bool fittedRangeExists() const { return record.fittedRangeFound(); }
    // A fitted line that can be drawn: a range inside the readings and an
    // analysis that succeeded on it.
    bool fitUsable() const;
    // The fitted range's first and last readings on the fitted line, as
    // the record holds them now; not drawn without a usable fit.
    FitMarks fittedPoints() const;

    // Puts the sheet's corner at the page state's origin, raised by raise
    // mm, and starts in black.
    void placeSheet(double raise = 0) const;

    void font(const QString &name, double points) const;
    // Tries sizes from, from - step, ... down to to and keeps the first at
    // which the text is narrower than width (or, with widthMayEqual, at most
    // width wide); to when none is.
    double autoFit(const QString &name, const QString &text, double from, double to, double step, double width,
                   bool widthMayEqual = false) const;
    // As autoFit; a text still too wide at the smallest size is cut where
    // it reaches the width and ends with "…". Returns the text to print in
    // the font it leaves set.
    QString fitOrCut(const QString &name, const QString &text, double from, double to, double step,
                     double width) const;
    void pen(int width, int style = StyleSolid, int color = 0) const;

    // Placement of a text by its measured extent in the current font.
    void printAt(const QString &text, double left, double top) const;
    void printCentred(const QString &text, double cx, double cy) const;
    void printCentredH(const QString &text, double cx, double top) const;
    void printCentredHBottom(const QString &text, double cx, double bottom) const;
    void printLeftCentredV(const QString &text, double left, double cy) const;
    void printRightCentredV(const QString &text, double right, double cy) const;
    void printLeftBottom(const QString &text, double left, double bottom) const;
    void printRightBottom(const QString &text, double right, double bottom) const;
    // A power of ten: the exponent follows in line at the smaller size with
    // the same top, so it stands raised; the font size is left at points.
    void printExponent(const QString &exponent, double points) const;
    // text centred on (cx, cy) by its own extent, then its exponent.
    void printCentredWithExponent(const QString &text, const QString &exponent, double cx, double cy,
                                  double exponentPoints) const;
};

} // namespace aquivo
