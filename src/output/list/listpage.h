#pragma once

#include <QString>

namespace aquivo {

class DrawTarget;
struct PaperGeometry;
struct ResultTable;

// How the result table falls into pages, fixed when the preview opens:
// R rows a page from the printable height, and every page with as many
// row slots as the first.
struct ListPages
{
    int rowsPerPage = 1;  // R
    int pageCount = 1;
    int rowsOnPage = 0;   // slots drawn on every page
};
ListPages LayoutListPages(int rowCount, double printableHeightMm);

// What changes between the preview and paper, and the page shown.
struct ListPageState
{
    double fontScale = 1;
    double leftMargin = 25; // from the drawable area's left edge to the table, mm
    int frameWidth = 2;     // pen pixels of the outer frame
    int firstRow = 0;       // table row in the first slot: 0, R, 2R ...
};

// The preview draws the whole paper; paper draws its printable area, so
// the table moves left by the whole millimetres of the unprintable margin.
ListPageState PreviewListPage(int firstRow);
ListPageState PrintListPage(const PaperGeometry &paper, int firstRow);

// How far the page label stands in from the drawable area's corner, mm;
// every other text of the page lies further in.
constexpr double ListPageLabelInset = 5;

// "(page/count)" of the page whose first row is firstRow.
QString ListPageLabel(const ListPages &pages, int firstRow);

// Draws one page: label, title, the seven-column table with its headings
// (levelCaption1/2: the settings' two level headings) and the rows from
// state.firstRow; slots past the end of the table stay empty.
void DrawListPage(DrawTarget &target, const ResultTable &table, const QString &levelCaption1,
                  const QString &levelCaption2, const ListPages &pages, const ListPageState &state);

} // namespace aquivo
