#include "pagecanvas.h"

#include "render/painterdrawtarget.h"
#include "render/sheetoutput.h"
#include "ui/dialogs/prompter.h"
#include "ui/twips.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QShortcut>
#include <QWidget>

namespace aquivo {

PageCanvas::PageCanvas(QWidget *window, QColor background)
    : QWidget(window)
    , m_background(background)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void PageCanvas::fitWindow()
{
    setGeometry(parentWidget()->rect());
    lower();
}

void PageCanvas::drawPage(const PaperGeometry &paper, const std::function<SheetDrawResult(DrawTarget &)> &draw)
{
    if (size().isEmpty())
        return;
    const qreal ratio = devicePixelRatioF();
    m_image = QImage((QSizeF(size()) * ratio).toSize(), QImage::Format_RGB32);
    m_image.setDevicePixelRatio(ratio);
    m_image.fill(m_background);

    const double pxPerMm = std::min(m_image.width() / paper.paperWidth, m_image.height() / paper.paperHeight);
    QPainter painter(&m_image);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setWindow(0, 0, m_image.width(), m_image.height());
    painter.setViewport(0, 0, m_image.width(), m_image.height());
    painter.fillRect(QRectF(0, 0, paper.paperWidth * pxPerMm, paper.paperHeight * pxPerMm), Qt::white);
    // The target hands the painter back in its own state for the reason.
    const SheetDrawResult drawn = [&] {
        PainterDrawTarget target(painter, pxPerMm, 1 / pxPerMm);
        return draw(target);
    }();
    if (!drawn.ok) {
        painter.setPen(Qt::black);
        painter.drawText(QRectF(0, px(330) * ratio, paper.paperWidth * pxPerMm, 40 * ratio), Qt::AlignCenter,
                         drawn.reason);
    }
    painter.end();
    update();
}

void PageCanvas::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), m_background);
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

void PlacePreviewWindow(QWidget *window, const PaperGeometry &paper)
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    const QRect avail = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    const int height = std::max(300, int(avail.height() * 0.9));
    const int width = int(height * paper.paperWidth / paper.paperHeight);
    window->resize(width, height);
    window->move(avail.center() - QPoint(width / 2, height / 2));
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
    return [progress, &prompter, parent, title](int done, int total) {
        if (!*progress)
            *progress = prompter.progress(parent, title, QStringLiteral("PDFファイルを保存しています…"), total);
        return (*progress)->step(done);
    };
}

} // namespace aquivo
