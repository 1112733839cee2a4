/*
 * Lays out the result rows into pages sized to A4's printable height, then writes each page into a
 * PDF titled with the list's name.
 */
#include "listoutput.h"

#include "sheetoutput.h"

#include "output/list/listpage.h"
#include "output/list/resulttable.h"

namespace aquivo {

SheetDrawResult WriteListPdf(const QString &path, const ResultTable &table, const QString &caption1,
                             const QString &caption2, const PageProgress &progress)
{
    const PaperGeometry paper = A4WholePage();
    const ListPages pages = LayoutListPages(table.rowCount(), paper.printableHeight);
    return WritePdfPages(path, QStringLiteral("試験結果一覧表"), pages.pageCount, [&](DrawTarget &target, int p) {
        // Page numbers start at 1: with 40 rows a page, page 3 starts at row 80.
        DrawListPage(target, table, caption1, caption2, pages, PrintListPage(paper, (p - 1) * pages.rowsPerPage));
        return SheetDrawResult{};
    }, progress);
}

} // namespace aquivo
