#pragma once

#include "core/textfile.h"
#include "output/sheet/sheetpage.h"

#include <QColor>
#include <QImage>
#include <QString>
#include <QAbstractScrollArea>
#include <QWidget>

#include <functional>
#include <optional>

namespace aquivo {

class DrawTarget;
class PageJobSink;
class Prompter;

// The page of a preview window: the paper at a zoom, scrolled when it is
// larger than the window, drawn only when asked or moved, so a covered
// window keeps what it showed. It fills the window it is made in below
// top, beneath the window's buttons.
//
// A zoom of 1 shows the paper at its true size on a screen of the logical
// resolution; Ctrl+wheel, Ctrl++ and Ctrl+- step it, and the fit modes
// follow the window's size until the zoom is stepped again.
class PageCanvas : public QAbstractScrollArea
{
public:
    enum class Fit { None, Page, Width };
    static constexpr double ZoomStep = 1.25;

    PageCanvas(QWidget *window, QColor background, int top = 0);

    // Draws the paper anew, and again whenever the view moves; a drawing
    // that fails shows its reason below the buttons instead. The drawing
    // is kept until the next call.
    void drawPage(const PaperGeometry &paper, const std::function<SheetDrawResult(DrawTarget &)> &draw);
    // What the window shows of the page now.
    const QImage &image() const { return m_image; }
    // Follows the window's size; call from its resize handling.
    void fitWindow();

    double zoom() const { return m_zoom; }
    Fit fit() const { return m_fit; }
    // Device-independent pixels a millimetre of paper takes now.
    double pixelsPerMm() const;
    // Clamped to the zoom range; leaves the fit modes. The paper point
    // under anchor (a viewport point) stays there.
    void setZoom(double zoom, std::optional<QPointF> anchor = std::nullopt);
    void zoomIn() { setZoom(m_zoom * ZoomStep); }
    void zoomOut() { setZoom(m_zoom / ZoomStep); }
    void setFit(Fit fit);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    void applyFit();
    void updateBars();
    void render();

    QColor m_background;
    QImage m_image;
    int m_top = 0;
    PaperGeometry m_paper;
    std::function<SheetDrawResult(DrawTarget &)> m_draw;
    double m_zoom = 1;
    Fit m_fit = Fit::Width;
    int m_wheelAngle = 0; // what the wheel turned short of a step
};

// The zoom at which the paper fits the given viewport.
double FitZoom(const PaperGeometry &paper, QSizeF viewport, PageCanvas::Fit fit, double logicalDpi);

// Where a preview first opens on a screen with the given free area: as
// high as the screen lets it, and wide enough to show the paper's width at
// true size (so 9-point text is 12 pixels high at 96 dpi) when the screen
// is that wide; the zoom is then fit to width.
QRect PreviewOpening(const PaperGeometry &paper, const QRect &available, double logicalDpi, int chrome);

// Where the preview was closed, with its size and zoom, when a screen
// still shows it; otherwise PreviewOpening on the primary screen (with the
// kept size when there is one). Nothing is read when dataFolder is empty.
void PlacePreviewWindow(QWidget *window, PageCanvas *canvas, const PaperGeometry &paper, const QString &dataFolder);
// Writes the window's place and the canvas's zoom into the desktop
// settings of dataFolder (none when empty), leaving the rest as it is; a
// failed write is said, as the main window says one of its settings.
TextWriteResult KeepPreviewPlace(QWidget *window, const PageCanvas *canvas, const QString &dataFolder,
                                 Prompter &prompter);

// The two fit buttons every preview shows, from left at y 0; returns the
// x after them.
int AddZoomControls(QWidget *window, PageCanvas *canvas, int left, int height);

// The keys every preview answers: Ctrl+P prints every page, Ctrl+W and Esc
// close the window.
void AddPreviewShortcuts(QWidget *window, const std::function<void()> &printAll);

// Prints count pages, one job each, page i (0-based) drawn by draw. A page
// that fails is said under title by its number (firstPage + i), and the
// user chooses whether the pages after it still print. Long printing shows
// its progress; when the user stops it no further page is sent, and a
// message says how many were. Returns the number of pages sent.
int PrintPageJobs(PageJobSink &sink, int count, const std::function<SheetDrawResult(DrawTarget &, int)> &draw,
                  Prompter &prompter, QWidget *parent, const QString &title, int firstPage = 1);

// The progress of saving a PDF, shown under title when it takes long; the
// returned function follows the writer's pages and says whether to go on.
std::function<bool(int done, int total)> SavingProgress(Prompter &prompter, QWidget *parent, const QString &title);

} // namespace aquivo
