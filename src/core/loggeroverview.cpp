/*
 * Fits a logger overview into a drawing frame and maps between box points, times and file lines.
 * FrameOverview takes the spans of the overview's times and finite levels, and place and timeAt
 * map through that frame. The two searches need lines and times of equal length, both rising, and
 * give 0 or none when the lengths differ.
 */
#include "loggeroverview.h"

#include <algorithm>
#include <cmath>

namespace aquivo {

QPointF OverviewFrame::place(double time, double level, const QSizeF &box) const
{
    // Time 50 in a frame of 0 to 100 lands at x 100 in a box 200 wide; a larger level gets a
    // larger y.
    return {(time - timeMin) / (timeMax - timeMin) * box.width(),
            (level - levelMin) / (levelMax - levelMin) * box.height()};
}

double OverviewFrame::timeAt(double x, double width) const
{
    // A box with no width gives timeMin instead of dividing by zero.
    return width > 0 ? timeMin + x / width * (timeMax - timeMin) : timeMin;
}

OverviewFrame FrameOverview(const LoggerOverview &overview)
{
    OverviewFrame frame;
    if (!overview.times.empty()) {
        const auto [tMin, tMax] = std::minmax_element(overview.times.begin(), overview.times.end());
        frame.timeMin = *tMin;
        frame.timeMax = *tMax;
    }
    for (const double level : overview.levels) {
        if (!std::isfinite(level))
            continue;
        // NaN levels never count; when there are none, the default 0 to 1 gets the margin below.
        if (!frame.hasLevels) {
            frame.levelMin = frame.levelMax = level;
            frame.hasLevels = true;
        }
        frame.levelMin = std::min(frame.levelMin, level);
        frame.levelMax = std::max(frame.levelMax, level);
    }
    // A flat record, or a single row, still gets a box to sit in.
    if (frame.timeMax <= frame.timeMin)
        frame.timeMax = frame.timeMin + 1;
    // Levels all at 2.0 give 1.5 to 2.5; levels from 2 to 4 get 5% more on each side, 1.9 to 4.1.
    if (frame.levelMax <= frame.levelMin) {
        frame.levelMin -= 0.5;
        frame.levelMax += 0.5;
    } else {
        const double margin = (frame.levelMax - frame.levelMin) * 0.05;
        frame.levelMin -= margin;
        frame.levelMax += margin;
    }
    return frame;
}

int NearestOverviewLine(const LoggerOverview &overview, double time)
{
    const std::vector<double> &times = overview.times;
    if (times.empty() || overview.lines.size() != times.size())
        return 0;
    // Times rise through the record.
    const auto after = std::lower_bound(times.begin(), times.end(), time);
    std::size_t i = std::size_t(after - times.begin());
    // A time past the end takes the last row, else the nearer neighbour, the earlier on a tie:
    // times 0 and 10 with time 5 give the row at 0.
    if (i == times.size())
        i = times.size() - 1;
    else if (i > 0 && time - times[i - 1] <= times[i] - time)
        i = i - 1;
    return overview.lines[i];
}

std::optional<double> OverviewTimeOfLine(const LoggerOverview &overview, int line)
{
    const std::vector<int> &lines = overview.lines;
    const auto after = std::upper_bound(lines.begin(), lines.end(), line);
    if (after == lines.begin() || overview.times.size() != lines.size())
        return std::nullopt;
    return overview.times[std::size_t(after - lines.begin()) - 1];
}

} // namespace aquivo
