#pragma once

#include "core/diagnostics.h"

#include <QString>
#include <QStringList>

namespace aquivo {

class DrawTarget;
struct TestRecord;

// The marks of the window table, in the window and on the page alike.
inline QString ScannedMark() { return QStringLiteral("済"); }
inline QString ChosenMark() { return QStringLiteral("◎"); }
inline QString PassedOverMark() { return QStringLiteral("飛"); }
// The scan column's mark of a window.
inline QString ScanMark(const WindowRow &row)
{
    return row.scanned ? ScannedMark() : !row.passedOver.isEmpty() ? PassedOverMark() : QString();
}

// A rectangle on the drawing surface, in millimetres.
struct FigureBox
{
    double left = 0;
    double top = 0;
    double width = 0;
    double height = 0;
    double right() const { return left + width; }
    double bottom() const { return top + height; }
};

// The axes of the s/s0–t plot drawn into a box: the time axis from 0 to
// timeMax, the log axis over whole decades that hold every reading and the
// recommended band, up to s/s0 = 1.2 (a reading above it lies on the
// edge). s0 is the first reading's s above 0; with no reading at all the
// plot shows s itself. A record logged densely at first (half of its
// readings in the first tenth of its time) gets a logarithmic time axis
// over whole decades, a reading at t = 0 lying on its left edge. Above the
// plot a row holds the axis title and the legend.
class HeadPlotFrame
{
public:
    // textScale enlarges the texts and marks (and the margins that hold
    // them) where a millimetre is only a few pixels, as on a screen.
    HeadPlotFrame(const FitDiagnostics &diagnostics, const FigureBox &box, double textScale = 1);

    const FigureBox &box() const { return m_box; }   // the whole area given
    const FigureBox &plot() const { return m_plot; } // inside the axes
    double timeMax() const { return m_timeMax; }
    double timeStep() const { return m_timeStep; }
    int decadeLow() const { return m_decadeLow; }
    int decadeHigh() const { return m_decadeHigh; }
    // log10 of the plotted value at the top: the top decade, or log10 1.2.
    double topLog() const { return m_topLog; }
    bool normalised() const { return m_normalised; }
    bool logTime() const { return m_logTime; }
    // The log time axis's whole decades of seconds.
    int timeDecadeLow() const { return m_timeDecadeLow; }
    int timeDecadeHigh() const { return m_timeDecadeHigh; }
    // Times where the time axis has its labels and grid lines.
    struct TimeTick
    {
        double time;
        bool labelled;
    };
    QList<TimeTick> timeTicks() const;
    double textScale() const { return m_textScale; }

    double xOfTime(double t) const;
    double timeOfX(double x) const;
    // y of log10 of the plotted value (s/s0, or s).
    double yOfLog(double logValue) const;
    // log10 of the plotted value of a point's log10 s.
    double plottedLog(double logS) const;
    // log10 of the plotted value of a reading: s/s0 taken as a ratio, so
    // the reading of s0 lies at 1 exactly.
    double plottedLog(const FitPoint &point) const;
    // Where a reading is drawn, and whether it lies outside the plot and
    // is drawn on its edge instead. A reading within rounding of an edge
    // is on it.
    struct Placement
    {
        double x = 0;
        double y = 0;
        bool clipped = false;
    };
    Placement place(const FitPoint &point) const;

private:
    FigureBox m_box;
    FigureBox m_plot;
    double m_timeMax = 1;
    double m_timeStep = 1;
    int m_decadeLow = -1;
    int m_decadeHigh = 0;
    double m_topLog = 0;
    bool m_logTime = false;
    int m_timeDecadeLow = 0;
    int m_timeDecadeHigh = 1;
    double m_normaliser = 1; // s0, or 1 when s is plotted
    bool m_normalised = false;
    double m_textScale = 1;
};

// The large plot: readings, the fitted line over the range, the range's
// readings marked, the recommended band shaded and the legend of all of
// these. selection, when both ends are given, draws two dashed lines at
// those times (a drag).
void DrawHeadPlot(DrawTarget &target, const FitDiagnostics &diagnostics, const HeadPlotFrame &frame,
                  double selectionT1 = -1, double selectionT2 = -1);

// The residuals of the range against t, on the time axis of frame, in box.
void DrawResidualPlot(DrawTarget &target, const FitDiagnostics &diagnostics, const HeadPlotFrame &frame,
                      const FigureBox &box);

// The statistics as lines of Japanese text, for the window and the page;
// when k is empty, the reason.
QStringList DiagnosticStatLines(const FitDiagnostics &diagnostics);

// What the page names the test by.
struct DiagnosticsHeading
{
    QString survey;
    QString site;
    QString section; // "GL 10.00～11.00 m"
    QString date;
    QString file;
};
DiagnosticsHeading HeadingOf(const TestRecord &record, const QString &fileName);

// The whole figure on one A4 portrait page (210 × 297 mm from the target's
// origin): title, the test's heading, both plots, statistics, warnings and
// the window table (the rows that fit, the best by |r| and the chosen one
// first).
void DrawDiagnosticsPage(DrawTarget &target, const FitDiagnostics &diagnostics, const DiagnosticsHeading &heading);

// The figure's plot area in the window: box sizes in millimetres.
constexpr double FigureWidthMm = 180;
constexpr double HeadPlotHeightMm = 110;
constexpr double ResidualPlotHeightMm = 38;

} // namespace aquivo
