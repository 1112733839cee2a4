#pragma once

#include "output/sheet/sheetpage.h"

#include <QColor>
#include <QImage>
#include <QString>
#include <QWidget>

#include <functional>

namespace aquivo {

class DrawTarget;
class PageJobSink;
class Prompter;

// The page of a preview window: the whole paper scaled to fit, drawn only
// when asked, so a covered window keeps what it showed. It fills the
// window it is made in, beneath the window's buttons.
class PageCanvas : public QWidget
{
public:
    PageCanvas(QWidget *window, QColor background);

    // Draws the paper anew; a drawing that fails shows its reason below
    // the buttons instead.
    void drawPage(const PaperGeometry &paper, const std::function<SheetDrawResult(DrawTarget &)> &draw);
    const QImage &image() const { return m_image; }
    // Follows the window's size; call from its resize handling.
    void fitWindow();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_background;
    QImage m_image;
};

// Nine tenths of the screen high, as wide as the paper's proportions, in
// the middle of the screen.
void PlacePreviewWindow(QWidget *window, const PaperGeometry &paper);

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
