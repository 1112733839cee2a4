#pragma once

#include "loggerfile.h"

#include <QPointF>
#include <QSizeF>

#include <optional>

namespace aquivo {

// The overview of a logger record drawn in a box, for choosing the start
// row: time across from the first data row, level down (a deeper water
// level lower), over the ranges the record spans.
struct OverviewFrame
{
    double timeMin = 0;
    double timeMax = 1;
    double levelMin = 0;
    double levelMax = 1;
    bool hasLevels = false; // some level is known

    QPointF place(double time, double level, const QSizeF &box) const;
    // The time under a point x across a box of the given width.
    double timeAt(double x, double width) const;
};

OverviewFrame FrameOverview(const LoggerOverview &overview);

// The file line of the overview row nearest a time; 0 when the overview is
// empty.
int NearestOverviewLine(const LoggerOverview &overview, double time);

// The time of the overview row at a line, or of the last row before it;
// none before the first row.
std::optional<double> OverviewTimeOfLine(const LoggerOverview &overview, int line);

} // namespace aquivo
