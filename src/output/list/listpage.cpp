#include "listpage.h"

#include "output/drawtarget.h"
#include "output/list/resulttable.h"
#include "output/sheet/sheetpage.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace aquivo {

namespace {

constexpr double kTopMargin = 30;
constexpr double kRowHeight = 6;
constexpr double kHeaderHeight = 10;
constexpr std::array<double, 8> X{0, 20, 50, 70, 92, 108, 124, 170};

void printAt(DrawTarget &t, const QString &text, double left, double top, bool stay = false)
{
    t.setCurrentX(left);
    t.setCurrentY(top);
    t.print(text, stay);
}

void printRight(DrawTarget &t, const QString &text, double right, double top)
{
    printAt(t, text, right - t.textWidth(text), top);
}

void printCentred(DrawTarget &t, const QString &text, double left, double right, double top)
{
    printAt(t, text, (left + right - t.textWidth(text)) / 2, top);
}

// The longest head of text that, with "…" after it, is at most width wide
// in the current font; text itself when it already is.
QString cutToWidth(const DrawTarget &t, const QString &text, double width)
{
    if (t.textWidth(text) <= width)
        return text;
    const QString ellipsis = QStringLiteral("…");
    qsizetype lo = 0, hi = text.size() - 1; // lo always fits
    while (lo < hi) {
        const qsizetype mid = (lo + hi + 1) / 2;
        if (t.textWidth(text.left(mid) + ellipsis) <= width)
            lo = mid;
        else
            hi = mid - 1;
    }
    // Never between the halves of a surrogate pair.
    if (lo > 0 && text.at(lo - 1).isHighSurrogate())
        --lo;
    return text.left(lo) + ellipsis;
}

} // namespace

ListPages LayoutListPages(int rowCount, double printableHeightMm)
{
    ListPages pages;
    // A printer too short for one row still gets one a page.
    pages.rowsPerPage = std::max(1, int(std::floor((printableHeightMm - kTopMargin - 25) / kRowHeight)));
    // Without rows the list is still one page of headings.
    pages.pageCount = rowCount > 0 ? (rowCount - 1) / pages.rowsPerPage + 1 : 1;
    pages.rowsOnPage = std::min(std::max(rowCount, 0), pages.rowsPerPage);
    return pages;
}

ListPageState PreviewListPage(int firstRow)
{
    return ListPageState{1, 25, 2, firstRow};
}

ListPageState PrintListPage(const PaperGeometry &paper, int firstRow)
{
    return ListPageState{1, 25 - std::floor(paper.marginX()), 3, firstRow};
}

QString ListPageLabel(const ListPages &pages, int firstRow)
{
    return QStringLiteral("(%1/%2)").arg(firstRow / pages.rowsPerPage + 1).arg(pages.pageCount);
}

void DrawListPage(DrawTarget &t, const ResultTable &table, const QString &caption1, const QString &caption2,
                  const ListPages &pages, const ListPageState &state)
{
    const double fs = state.fontScale;
    const double bottom = kHeaderHeight + kRowHeight * pages.rowsOnPage;
    t.setScaleTop(-kTopMargin);
    t.setScaleLeft(-state.leftMargin);
    t.setFontName(fonts::gothic());
    t.setFontSize(10 * fs);
    t.setForeColor(0);
    t.setDrawStyle(StyleSolid);

    // Printers cannot print at the very edge of the paper: the label stands
    // in from the corner like every other text.
    printAt(t, ListPageLabel(pages, state.firstRow), ListPageLabelInset - state.leftMargin,
            ListPageLabelInset - kTopMargin);
    // A title longer than the table shrinks, and is cut at the table's
    // width at 6 pt, so it never reaches the paper's edge.
    FitFontSize(t, table.title, 10, 6, 0.5, X[7], true, fs);
    const QString title = cutToWidth(t, table.title, X[7]);
    printAt(t, title, 85 - t.textWidth(title) / 2, -5);
    t.setFontSize(10 * fs);

    t.setDrawWidth(state.frameWidth);
    t.line(X[0], 0, X[7], 0);
    t.line(X[7], 0, X[7], bottom);
    t.line(X[7], bottom, X[0], bottom);
    t.line(X[0], bottom, X[0], 0);
    t.line(X[0], kHeaderHeight, X[7], kHeaderHeight);

    t.setDrawWidth(1);
    const QString headings[2][7] = {
        {QStringLiteral("孔　番"), QStringLiteral("試験深度"), QStringLiteral("帯水層区分"),
         QStringLiteral("透水係数"), caption1, caption2, QStringLiteral("地層区分")},
        {QString(), QStringLiteral("(GL m)"), QString(), QStringLiteral("k(ｍ/sec)"), QStringLiteral("(GL m)"),
         QStringLiteral("(GL m)"), QString()},
    };
    const double halfHeading = t.textHeight(QStringLiteral("Ａ")) / 2;
    for (int line = 0; line < 2; ++line) {
        for (int c = 0; c < 7; ++c) {
            // The level captions are the user's: a longer one shrinks to
            // stay inside its column rather than run over the lines, is cut
            // there when it is still too long at 6 pt, and stays centred on
            // its line at the size it takes.
            const bool caption = line == 0 && (c == 4 || c == 5);
            QString text = headings[line][c];
            double half = halfHeading;
            if (caption) {
                const double width = X[std::size_t(c) + 1] - X[std::size_t(c)] - 1;
                FitFontSize(t, text, 10, 6, 0.5, width, true, fs);
                text = cutToWidth(t, text, width);
                half = t.textHeight(QStringLiteral("Ａ")) / 2;
            }
            printCentred(t, text, X[std::size_t(c)], X[std::size_t(c) + 1], 3 + 4 * line - half);
            t.setFontSize(10 * fs);
        }
    }

    const double rowInset = (kRowHeight - t.textHeight(QStringLiteral("A"))) / 2;
    for (int s = 1; s <= pages.rowsOnPage; ++s) {
        const int r = state.firstRow + s - 1;
        if (r < 0 || r >= table.rowCount())
            continue;
        const ResultRow &row = table.rows[std::size_t(r)];
        const double slotTop = kHeaderHeight + kRowHeight * (s - 1);
        const double top = slotTop + rowInset;
        // A cell too long for its column shrinks, down to 6 pt, centred in
        // its row at the size it takes; a text still too long is cut there,
        // a number stays whole.
        auto fitted = [&](const QString &text, double width, bool mayCut) {
            FitFontSize(t, text, 10, 6, 0.5, width, true, fs);
            return mayCut ? cutToWidth(t, text, width) : text;
        };
        auto cellTop = [&] { return slotTop + (kRowHeight - t.textHeight(QStringLiteral("A"))) / 2; };
        const QString borehole = fitted(row[ResultRow::Borehole], X[1] - X[0] - 1, true);
        printCentred(t, borehole, X[0], X[1], cellTop());
        const QString depth = fitted(row[ResultRow::Top] + row[ResultRow::Bottom], 49 - X[1] - 1, false);
        printRight(t, depth, 49, cellTop());
        const QString aquifer = fitted(row[ResultRow::Aquifer], 69 - X[2] - 1, true);
        printRight(t, aquifer, 69, cellTop());
        t.setFontSize(10 * fs);
        // The exponent follows "×10" raised, in the small font.
        const QString &mantissa = row[ResultRow::KMantissa];
        printAt(t, mantissa, (X[3] + X[4] - t.textWidth(mantissa + QLatin1Char('+'))) / 2, top, true);
        t.setFontSize(6 * fs);
        t.print(row[ResultRow::KExponent], true);
        t.setFontSize(10 * fs);
        const QString first = fitted(row[ResultRow::FirstLevel], 107 - X[4] - 1, false);
        printRight(t, first, 107, cellTop());
        const QString last = fitted(row[ResultRow::LastLevel], 123 - X[5] - 1, false);
        printRight(t, last, 123, cellTop());
        // A shrunk class is centred in its row like the others, not hung
        // from the top of the larger text.
        // One too long even at 6 pt is cut at the same width rather than
        // run on towards the paper's edge.
        FitFontSize(t, row[ResultRow::Strata], 10, 6, 0.5, 45, true, fs);
        const QString strata = cutToWidth(t, row[ResultRow::Strata], 45);
        printAt(t, strata, 126, cellTop());
        t.setFontSize(10 * fs);
    }

    t.setDrawWidth(1);
    for (int s = 1; s < pages.rowsOnPage; ++s)
        t.line(X[0], kHeaderHeight + kRowHeight * s, X[7], kHeaderHeight + kRowHeight * s);
    for (int c = 1; c <= 6; ++c)
        t.line(X[std::size_t(c)], 0, X[std::size_t(c)], bottom);
    t.setFontName(fonts::gothic());
    t.setFontSize(10 * fs);
}

} // namespace aquivo
