/*
 * Renders one paper page of a preview into an offscreen image at the current zoom and scroll
 * offset, and paints that image in the viewport. drawPage keeps the paper size and the draw
 * callback. Every change of paper, fit, zoom, size or scroll runs applyFit, updateBars and render
 * in that order, since the fit sets the zoom, the bar ranges follow the zoom and the drawing
 * follows the bar values. The free functions around the canvas compute fit zooms and the opening
 * place, keep the window's place and zoom in the desktop settings, add the fit buttons and
 * shortcuts, print pages one job at a time and follow PDF saving.
 */
#include "pagecanvas.h"

#include "core/desktopsettings.h"
#include "render/painterdrawtarget.h"
#include "render/sheetoutput.h"
#include "ui/dialogs/prompter.h"
#include "ui/twips.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QWheelEvent>
#include <QScreen>
#include <QShortcut>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace aquivo {

// The shortcuts are parented to the window, not the canvas, so they fire whichever widget of the
// window has the focus, and they are deleted with the window.
PageCanvas::PageCanvas(QWidget *window, QColor background, int top)
    : QAbstractScrollArea(window)
    , m_background(background)
    , m_top(top)
{
    setObjectName(QStringLiteral("PageCanvas"));
    setFrameShape(QFrame::NoFrame);
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    // The buttons keep the keyboard; the page only scrolls and zooms.
    setFocusPolicy(Qt::NoFocus);
    // Ctrl++ is Ctrl+Shift+; on a Japanese keyboard and Ctrl+Shift+= on
    // others; each sequence once, as a doubled one would fire neither.
    const QKeySequence inKeys[] = {QKeySequence(Qt::CTRL | Qt::Key_Plus), QKeySequence(Qt::CTRL | Qt::Key_Equal),
                                   QKeySequence(Qt::CTRL | Qt::Key_Semicolon)};
    for (const QKeySequence &key : inKeys)
        connect(new QShortcut(key, window), &QShortcut::activated, this, [this] { zoomIn(); });
    connect(new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Minus), window), &QShortcut::activated, this,
            [this] { zoomOut(); });
}

void PageCanvas::fitWindow()
{
    const QRect area = parentWidget()->rect();
    // Takes the parent's whole rectangle minus the top m_top pixels; with a parent of 800×600 and
    // m_top 30, the canvas sits at (0,30) and is 800×570.
    setGeometry(area.adjusted(0, m_top, 0, 0));
    lower();
}

double PageCanvas::pixelsPerMm() const
{
    return m_zoom * logicalDpiX() / 25.4;
}

// A Width fit divides the viewport width by the paper width in pixels; a Page fit also takes the
// height ratio and keeps the smaller. A4 (210×297 mm) in 800×600 at 96 dpi gives a width ratio of
// 800 / 793.7 ≈ 1.01 and a height ratio of 600 / 1122.5 ≈ 0.53, so Width gives 1.01 and Page 0.53,
// each then clamped to the DesktopSettings zoom range.
double FitZoom(const PaperGeometry &paper, QSizeF viewport, PageCanvas::Fit fit, double logicalDpi)
{
    const double perMm = logicalDpi / 25.4;
    const double width = viewport.width() / (paper.paperWidth * perMm);
    const double zoom = fit == PageCanvas::Fit::Width ? width : std::min(width, viewport.height() / (paper.paperHeight * perMm));
    return std::clamp(zoom, DesktopSettings::MinZoom, DesktopSettings::MaxZoom);
}

void PageCanvas::applyFit()
{
    if (m_fit == Fit::None)
        return;
    // This is the area with no bars shown, so the fit does not depend on whether a bar happens to
    // be visible now.
    QSizeF room = maximumViewportSize();
    // A page fit to width is taller than the window: the vertical bar
    // takes its share first.
    if (m_fit == Fit::Width)
        room.rwidth() -= style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    m_zoom = FitZoom(m_paper, room, m_fit, logicalDpiX());
}

void PageCanvas::setFit(Fit fit)
{
    m_fit = fit;
    applyFit();
    updateBars();
    render();
}

void PageCanvas::setZoom(double zoom, std::optional<QPointF> anchor)
{
    zoom = std::clamp(zoom, DesktopSettings::MinZoom, DesktopSettings::MaxZoom);
    const QPointF at = anchor.value_or(QRectF(viewport()->rect()).center());
    // The paper point under the anchor, in millimetres, before the step.
    const double before = pixelsPerMm();
    const QPointF paperAt((at.x() + horizontalScrollBar()->value()) / before,
                          (at.y() + verticalScrollBar()->value()) / before);
    // Any explicit zoom ends the fit mode, so a later resize keeps it. The ranges for the new zoom
    // are set before the values; otherwise setValue would clamp to the old range.
    m_fit = Fit::None;
    m_zoom = zoom;
    updateBars();
    const double after = pixelsPerMm();
    // Scrolls so the paper point lands back under the anchor. From zoom 1 to 1.25 at 96 dpi, with
    // the anchor at x 100 and the bar at 0, the point is 100 / 3.78 ≈ 26.5 mm, and the new value
    // is 26.5 × 4.72 − 100 ≈ 25.
    horizontalScrollBar()->setValue(int(std::lround(paperAt.x() * after - at.x())));
    verticalScrollBar()->setValue(int(std::lround(paperAt.y() * after - at.y())));
    render();
}

void PageCanvas::updateBars()
{
    const double perMm = pixelsPerMm();
    const QSize page(int(std::ceil(m_paper.paperWidth * perMm)), int(std::ceil(m_paper.paperHeight * perMm)));
    const QSize room = viewport()->size();
    // A bar value is the pixel offset of the viewport's corner into the page; a page no larger
    // than the viewport gives a range of 0 and no scrolling.
    horizontalScrollBar()->setRange(0, std::max(0, page.width() - room.width()));
    horizontalScrollBar()->setPageStep(room.width());
    horizontalScrollBar()->setSingleStep(20);
    verticalScrollBar()->setRange(0, std::max(0, page.height() - room.height()));
    verticalScrollBar()->setPageStep(room.height());
    verticalScrollBar()->setSingleStep(20);
}

void PageCanvas::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    applyFit();
    updateBars();
    render();
}

void PageCanvas::scrollContentsBy(int, int)
{
    // The shift is ignored: render reads the offsets from the bar values and draws the whole view
    // again, rather than moving pixels.
    render();
}

void PageCanvas::wheelEvent(QWheelEvent *event)
{
    if (!(event->modifiers() & Qt::ControlModifier)) {
        QAbstractScrollArea::wheelEvent(event);
        return;
    }
    // A notch is 120; finer wheels add up to one.
    m_wheelAngle += event->angleDelta().y();
    // Integer division truncates toward zero, so the remainder keeps its sign. Three turns of 40
    // make one step up, and −120 makes one step down (the zoom divided by 1.25).
    const int steps = m_wheelAngle / 120;
    m_wheelAngle -= steps * 120;
    if (steps != 0)
        setZoom(m_zoom * std::pow(ZoomStep, steps), event->position());
    event->accept();
}

void PageCanvas::drawPage(const PaperGeometry &paper, const std::function<SheetDrawResult(DrawTarget &)> &draw)
{
    m_paper = paper;
    m_draw = draw;
    applyFit();
    updateBars();
    render();
}

void PageCanvas::render()
{
    const QSize room = viewport()->size();
    // Before the first drawPage, or while the viewport is empty, the previous image is left as it
    // was.
    if (room.isEmpty() || !m_draw)
        return;
    const qreal ratio = devicePixelRatioF();
    // The image is in device pixels with the screen's ratio set. At ratio 1.5, a viewport of
    // 800×600 gives a 1200×900 image that still paints at 800×600 logical pixels.
    m_image = QImage((QSizeF(room) * ratio).toSize(), QImage::Format_RGB32);
    m_image.setDevicePixelRatio(ratio);
    m_image.fill(m_background);

    const double pxPerMm = pixelsPerMm() * ratio;
    const QSizeF page(m_paper.paperWidth * pxPerMm, m_paper.paperHeight * pxPerMm);
    // A page narrower than the window stands in its middle.
    const double left = page.width() < m_image.width() ? (m_image.width() - page.width()) / 2
                                                        : -horizontalScrollBar()->value() * ratio;
    const double top = -verticalScrollBar()->value() * ratio;
    QPainter painter(&m_image);
    painter.setRenderHint(QPainter::TextAntialiasing);
    // The drawing sets its own world transform; the shift lies beneath it.
    painter.setWindow(0, 0, m_image.width(), m_image.height());
    painter.setViewport(int(std::lround(left)), int(std::lround(top)), m_image.width(), m_image.height());
    painter.fillRect(QRectF(QPointF(0, 0), page), Qt::white);
    // The target hands the painter back in its own state for the reason.
    const SheetDrawResult drawn = [&] {
        // The target gets the device-pixel scale and its inverse; the lambda ends the target's
        // life before the painter is used again below.
        PainterDrawTarget target(painter, pxPerMm, 1 / pxPerMm);
        return m_draw(target);
    }();
    if (!drawn.ok) {
        painter.setPen(Qt::black);
        painter.drawText(QRectF(0, px(330) * ratio, page.width(), 40 * ratio), Qt::AlignCenter, drawn.reason);
    }
    painter.end();
    viewport()->update();
}

void PageCanvas::paintEvent(QPaintEvent *)
{
    QPainter p(viewport());
    p.fillRect(viewport()->rect(), m_background);
    p.drawImage(QPointF(0, 0), m_image);
}

void AddPreviewShortcuts(QWidget *window, const std::function<void()> &printAll)
{
    auto *print = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_P), window);
    QObject::connect(print, &QShortcut::activated, window, printAll);
    for (const QKeySequence &key : {QKeySequence(Qt::CTRL | Qt::Key_W), QKeySequence(Qt::Key_Escape)}) {
        auto *close = new QShortcut(key, window);
        QObject::connect(close, &QShortcut::activated, window, &QWidget::close);
    }
}

int AddZoomControls(QWidget *window, PageCanvas *canvas, int left, int height)
{
    struct Spec
    {
        const char16_t *name;
        const char16_t *caption;
        PageCanvas::Fit fit;
    };
    // F and W are free in every preview.
    const Spec specs[] = {{u"CmdFitPage", u"ページ全体(&F)", PageCanvas::Fit::Page},
                          {u"CmdFitWidth", u"幅に合わせる(&W)", PageCanvas::Fit::Width}};
    for (const Spec &s : specs) {
        auto *b = new QPushButton(QString::fromUtf16(s.caption), window);
        b->setObjectName(QString::fromUtf16(s.name));
        // The button takes focus by Tab only, so clicking a fit button leaves the keyboard where
        // it was.
        b->setFocusPolicy(Qt::TabFocus);
        b->setAutoDefault(false);
        const int width = std::max(px(1350), b->sizeHint().width());
        b->setGeometry(left, 0, width, height);
        left += width;
        QObject::connect(b, &QPushButton::clicked, canvas, [canvas, fit = s.fit] { canvas->setFit(fit); });
    }
    return left;
}

QRect PreviewOpening(const PaperGeometry &paper, const QRect &available, double logicalDpi, int chrome)
{
    // The height is 90% of the free height, never under 300 pixels; the width is the paper at true
    // size plus chrome, capped at 95% of the free width. For A4 at 96 dpi, with chrome 20, in a
    // 1920×1040 area: height 936, width 794 + 20 = 814, centred in the area.
    const int height = std::max(300, int(available.height() * 0.9));
    const int trueWidth = int(std::ceil(paper.paperWidth * logicalDpi / 25.4)) + chrome;
    const int width = std::min(trueWidth, int(available.width() * 0.95));
    QRect frame(0, 0, width, height);
    frame.moveCenter(available.center());
    return frame;
}

namespace {

QList<QRect> screenAreas()
{
    QList<QRect> screens;
    for (const QScreen *s : QGuiApplication::screens())
        screens.append(s->availableGeometry());
    return screens;
}

} // namespace

void PlacePreviewWindow(QWidget *window, PageCanvas *canvas, const PaperGeometry &paper, const QString &dataFolder)
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    const QRect avail = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    const int chrome = window->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, canvas) + 4;
    QRect place = PreviewOpening(paper, avail, window->logicalDpiX(), chrome);
    const DesktopSettings desk = dataFolder.isEmpty() ? DesktopSettings() : LoadDesktopSettings(dataFolder);
    const QString name = window->objectName();
    if (desk.places.contains(name)) {
        const QRect kept = desk.places.value(name);
        // When VisiblePlace finds the kept place on a screen, its result is used. Otherwise the
        // opening place stays centred on the primary screen and takes the kept size, cut down to
        // the free area.
        if (const auto shown = VisiblePlace(kept, screenAreas()))
            place = *shown;
        else
            place.setSize(kept.size().boundedTo(avail.size()));
    }
    window->resize(place.size());
    window->move(place.topLeft());
    if (desk.zooms.contains(name))
        canvas->setZoom(desk.zooms.value(name), QPointF(0, 0));
}

TextWriteResult KeepPreviewPlace(QWidget *window, const PageCanvas *canvas, const QString &dataFolder,
                                 Prompter &prompter)
{
    if (dataFolder.isEmpty())
        return {true, {}, {}};
    // Read again first: the main window keeps its own entries in the file.
    DesktopSettings desk = LoadDesktopSettings(dataFolder);
    desk.places.insert(window->objectName(), QRect(window->pos(), window->size()));
    desk.zooms.insert(window->objectName(), canvas->zoom());
    const TextWriteResult written = SaveDesktopSettings(desk, dataFolder);
    if (!written.ok)
        prompter.fileError(window, DesktopSettingsPath(dataFolder), written.error, Prompter::Icon::Information);
    return written;
}

int PrintPageJobs(PageJobSink &sink, int count, const std::function<SheetDrawResult(DrawTarget &, int)> &draw,
                  Prompter &prompter, QWidget *parent, const QString &title, int firstPage)
{
    if (!sink.ready()) {
        prompter.message(parent, title, sink.reason(), Prompter::Icon::Warning);
        return 0;
    }
    const std::unique_ptr<Prompter::Progress> progress =
        prompter.progress(parent, title, QStringLiteral("印刷しています…"), count);
    int sent = 0;
    for (int i = 0; i < count; ++i) {
        // step(i) runs before page i is sent; false means the user stopped, and the message counts
        // the pages sent so far.
        if (!progress->step(i)) {
            prompter.message(parent, title,
                             QStringLiteral("印刷を中止しました。%1 ページのうち %2 ページを送りました。").arg(count).arg(sent),
                             Prompter::Icon::Information);
            return sent;
        }
        const SheetDrawResult printed = sink.printPage([&](DrawTarget &target) { return draw(target, i); });
        if (printed.ok) {
            ++sent;
            continue;
        }
        // Which page did not print, and whether the rest still should.
        const int page = firstPage + i;
        const QString failed = QStringLiteral("%1 ページ目を印刷できませんでした。\n%2").arg(page).arg(printed.reason);
        if (i == count - 1) {
            prompter.message(parent, title, failed, Prompter::Icon::Warning);
            return sent;
        }
        const QString question = failed + QStringLiteral("\n\n続けて %1 ページ目から印刷しますか？").arg(page + 1);
        if (prompter.askOkCancel(parent, title, question, Prompter::Icon::Warning) != Prompter::Answer::Ok)
            return sent;
    }
    progress->step(count);
    // Once, after the jobs: a paused queue holding them, or jobs only
    // handed to the system.
    if (const QString notice = sink.notice(); !notice.isEmpty())
        prompter.message(parent, title, notice, Prompter::Icon::Information);
    return sent;
}

std::function<bool(int, int)> SavingProgress(Prompter &prompter, QWidget *parent, const QString &title)
{
    // The dialog opens with the writer's first page, when its count is known.
    auto progress = std::make_shared<std::unique_ptr<Prompter::Progress>>();
    // prompter is held by reference, so it must outlive the returned function.
    return [progress, &prompter, parent, title](int done, int total) {
        if (!*progress)
            *progress = prompter.progress(parent, title, QStringLiteral("PDFファイルを保存しています…"), total);
        return (*progress)->step(done);
    };
}

} // namespace aquivo
