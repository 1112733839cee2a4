#include "datasheet.h"

#include "core/settings.h"
#include "core/testrecord.h"
#include "render/painterdrawtarget.h"
#include "render/sheetoutput.h"
#include "ui/dialogs/prompter.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QResizeEvent>
#include <QScreen>

namespace aquivo {

namespace {

const QString kPrintTitle = QStringLiteral("データシート印刷メッセージ");
const QString kPdfTitle = QStringLiteral("PDF保存");

// The one preview of the program, as the data sheet command brings an
// open one to the front rather than opening a second.
QPointer<DataSheet> &openSheet()
{
    static QPointer<DataSheet> sheet;
    return sheet;
}

std::unique_ptr<PageJobSink> printerSink(const AppSettings &settings)
{
    return std::make_unique<PrinterJobSink>(settings.printer);
}

// Twips of the original layout as pixels of a standard screen.
constexpr int px(int twips)
{
    return twips / 15;
}

} // namespace

// Shows the last drawn page; the page is drawn only when asked, so a
// covered window keeps what it showed.
class DataSheet::Canvas : public QWidget
{
public:
    explicit Canvas(DataSheet *sheet)
        : QWidget(sheet)
        , m_sheet(sheet)
    {
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(rect(), palette().color(QPalette::Window));
        p.drawImage(QPointF(0, 0), m_sheet->m_image);
    }

private:
    DataSheet *m_sheet;
};

DataSheet::DataSheet(TestRecord &record, const AppSettings &settings, Prompter &prompter, PageJobSinkFactory sinks,
                     QWidget *parent)
    : QWidget(parent, Qt::Window)
    , m_record(record)
    , m_settings(settings)
    , m_prompter(prompter)
    , m_sinks(sinks ? std::move(sinks) : PageJobSinkFactory(printerSink))
{
    setObjectName(QStringLiteral("DataSheet"));
    setWindowTitle(QStringLiteral("プレビュー (データシート)"));
    setAttribute(Qt::WA_DeleteOnClose);

    // The paper of the printer the sheet would go to; A4 when there is none.
    m_paper = m_sinks(m_settings)->paper();
    m_layout = LayoutSheet(m_record, m_settings.DataSheet);

    m_canvas = new Canvas(this);
    struct Spec
    {
        Button index;
        const char16_t *caption;
        int left, width; // twips
    };
    const Spec specs[] = {
        {Close, u"閉じる(&C)", 0, 1020},
        {Previous, u"前ページ(&B)", 1020, 1155},
        {Next, u"次ページ(&N)", 2175, 1155},
        {PrintShown, u"表示頁印刷(&P)", 3330, 1350},
        {PrintAll, u"全頁印刷(&A)", 4680, 1155},
        {SavePdf, u"PDF保存(&S)", 5835, 1350},
    };
    for (const Spec &s : specs) {
        auto *b = new QPushButton(QString::fromUtf16(s.caption), this);
        b->setObjectName(QStringLiteral("Command1_%1").arg(int(s.index)));
        b->setGeometry(px(s.left), 0, px(s.width), px(330));
        b->setFocusPolicy(Qt::TabFocus);
        connect(b, &QPushButton::clicked, this, [this, i = int(s.index)] { onCommand(i); });
        Command1[std::size_t(s.index)] = b;
    }

    // Nine tenths of the screen high, as wide as the paper's proportions.
    const QScreen *screen = QGuiApplication::primaryScreen();
    const QRect avail = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    const int height = std::max(300, int(avail.height() * 0.9));
    const int width = int(height * m_paper.paperWidth / m_paper.paperHeight);
    resize(width, height);
    move(avail.center() - QPoint(width / 2, height / 2));
}

DataSheet::~DataSheet() = default;

void DataSheet::onCommand(int index)
{
    switch (index) {
    case Previous: previousPage(); break;
    case Next: nextPage(); break;
    case PrintShown: printShownPage(); break;
    case PrintAll: printAllPages(); break;
    case Close: close(); break;
    case SavePdf: savePdf(); break;
    default: break;
    }
}

void DataSheet::previousPage()
{
    if (m_page < 2)
        return;
    --m_page;
    redraw();
}

void DataSheet::nextPage()
{
    if (m_page >= m_layout.pageCount)
        return;
    ++m_page;
    redraw();
}

void DataSheet::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_canvas->setGeometry(rect());
    m_canvas->lower();
    redraw();
}

void DataSheet::redraw()
{
    const QSize size = m_canvas->size();
    if (size.isEmpty())
        return;
    const qreal ratio = devicePixelRatioF();
    m_image = QImage((QSizeF(size) * ratio).toSize(), QImage::Format_RGB32);
    m_image.setDevicePixelRatio(ratio);
    m_image.fill(palette().color(QPalette::Window));

    // The whole paper, scaled to fit the window.
    const double pxPerMm = std::min(m_image.width() / m_paper.paperWidth, m_image.height() / m_paper.paperHeight);
    QPainter painter(&m_image);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setWindow(0, 0, m_image.width(), m_image.height());
    painter.setViewport(0, 0, m_image.width(), m_image.height());
    painter.fillRect(QRectF(0, 0, m_paper.paperWidth * pxPerMm, m_paper.paperHeight * pxPerMm), Qt::white);
    PainterDrawTarget target(painter, pxPerMm, 1 / pxPerMm);
    const SheetDrawResult drawn = DrawSheetPage(target, m_record, m_settings, m_layout,
                                                PreviewPageState(m_layout, m_paper, m_page), m_scale);
    if (!drawn.ok) {
        painter.setPen(Qt::black);
        painter.drawText(QRectF(0, px(330) * ratio, m_paper.paperWidth * pxPerMm, 40 * ratio), Qt::AlignCenter,
                         drawn.reason);
    }
    painter.end();
    m_canvas->update();
}

void DataSheet::printPages(int first, int last)
{
    std::unique_ptr<PageJobSink> sink = m_sinks(m_settings);
    if (!sink->ready()) {
        m_prompter.message(this, kPrintTitle, sink->reason(), Prompter::Icon::Warning);
        return;
    }
    const PaperGeometry paper = sink->paper();
    for (int p = first; p <= last; ++p) {
        const SheetPageState state = PrintPageState(m_layout, m_settings, paper, p);
        const SheetDrawResult printed = sink->printPage([&](DrawTarget &target) {
            return DrawSheetPage(target, m_record, m_settings, m_layout, state, m_scale);
        });
        if (!printed.ok) {
            m_prompter.message(this, kPrintTitle, printed.reason, Prompter::Icon::Warning);
            return;
        }
    }
}

void DataSheet::printShownPage()
{
    printPages(m_page, m_page);
}

void DataSheet::printAllPages()
{
    // Each page is a job of its own; the preview keeps the page it shows.
    printPages(1, m_layout.pageCount);
}

void DataSheet::savePdf()
{
    Prompter::FileRequest request;
    request.title = kPdfTitle;
    const QFileInfo source(m_record.SavePath.isEmpty() ? m_record.OpenPath : m_record.SavePath);
    request.directory = source.fileName().isEmpty() ? QString() : source.absolutePath();
    request.fileName = (source.fileName().isEmpty() ? QStringLiteral("データシート") : source.completeBaseName())
        + QStringLiteral(".pdf");
    request.filters = {QStringLiteral("PDFファイル (*.pdf)")};
    request.defaultSuffix = QStringLiteral("pdf");
    const QString path = m_prompter.saveFile(this, request);
    if (path.isEmpty())
        return;
    const SheetDrawResult written = WriteSheetPdf(path, m_record, m_settings, m_layout, m_scale);
    if (!written.ok)
        m_prompter.message(this, kPdfTitle, written.reason, Prompter::Icon::Warning);
}

DataSheet *OpenDataSheet(TestRecord &record, const AppSettings &settings, Prompter &prompter, QWidget *parent,
                         PageJobSinkFactory sinks)
{
    // A fitted range needs readings to fit; a test marked as not
    // analysable prints as a form at any count. This holds for an open
    // preview too: it is not brought forward then.
    if (record.ReadingCount < 3 && record.CalcPoint[0] != 0)
        return nullptr;

    DataSheet *sheet = openSheet();
    if (sheet) {
        // Neither laid out nor drawn again.
        sheet->showNormal();
        sheet->raise();
        sheet->activateWindow();
    } else {
        sheet = new DataSheet(record, settings, prompter, std::move(sinks), parent);
        openSheet() = sheet;
        sheet->show();
    }
    if (settings.printer.paperSize != 9 || settings.printer.orientation != 1)
        prompter.message(sheet, kPrintTitle, QStringLiteral("用紙設定をしてください(Ａ４縦)。"),
                         Prompter::Icon::Information);
    return sheet;
}

} // namespace aquivo
