#include "resultlist.h"

#include "core/settings.h"
#include "render/listoutput.h"
#include "render/painterdrawtarget.h"
#include "render/sheetoutput.h"
#include "ui/dialogs/prompter.h"
#include "ui/twips.h"

#include <QGuiApplication>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QResizeEvent>
#include <QScreen>

namespace aquivo {

namespace {

const QString kPrintTitle = QStringLiteral("一覧表印刷メッセージ");
const QString kPdfTitle = QStringLiteral("PDF保存");

std::unique_ptr<PageJobSink> printerSink(const AppSettings &settings)
{
    return std::make_unique<PrinterJobSink>(settings.printer);
}

} // namespace

// Shows the last drawn page; drawing happens only when the page changes
// or the window is resized.
class ResultList::Canvas : public QWidget
{
public:
    explicit Canvas(ResultList *list)
        : QWidget(list)
        , m_list(list)
    {
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(rect(), Qt::white);
        p.drawImage(QPointF(0, 0), m_list->m_image);
    }

private:
    ResultList *m_list;
};

ResultList::ResultList(const ResultTable &table, const AppSettings &settings, Prompter &prompter,
                       PageJobSinkFactory sinks, QWidget *parent)
    : QDialog(parent)
    , m_table(table)
    , m_settings(settings)
    , m_prompter(prompter)
    , m_sinks(sinks ? std::move(sinks) : PageJobSinkFactory(printerSink))
{
    setObjectName(QStringLiteral("ResultList"));
    setWindowTitle(QStringLiteral("プレビュー (データシート)"));
    setModal(true);

    // The paper of the printer the list would go to; A4 when there is none.
    m_paper = m_sinks(m_settings)->paper();
    m_pages = LayoutListPages(m_table.rowCount(), m_paper.printableHeight);

    m_canvas = new Canvas(this);
    struct Spec
    {
        Button index;
        const char16_t *caption;
        int left, width; // twips
    };
    const Spec specs[] = {
        {Previous, u"前ページ(&B)", 0, 1110},     {Next, u"次ページ(&N)", 1110, 1110},
        {PrintShown, u"表示頁印刷(&P)", 2220, 1170}, {PrintAll, u"全頁印刷(&A)", 3390, 1080},
        {Close, u"閉じる(&C)", 4470, 870},         {SavePdf, u"PDF保存(&S)", 5340, 1350},
    };
    QFont buttonFont(QStringLiteral("ＭＳ Ｐゴシック"));
    buttonFont.setPointSizeF(8.25);
    for (const Spec &s : specs) {
        auto *b = new QPushButton(QString::fromUtf16(s.caption), this);
        b->setObjectName(QStringLiteral("Command1_%1").arg(int(s.index)));
        b->setFont(buttonFont);
        b->setGeometry(px(s.left), 0, px(s.width), px(330));
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, [this, i = int(s.index)] { onCommand(i); });
        Command1[std::size_t(s.index)] = b;
    }
    PText1 = new QLineEdit(this);
    PText1->setObjectName(QStringLiteral("PText1"));
    PText1->setGeometry(twips(0, 330, 720, 270));
    PText1->setAlignment(Qt::AlignCenter);
    PText1->setReadOnly(true);
    PText1->setFocusPolicy(Qt::NoFocus);
    PText1->setText(pageLabel());

    // Nine tenths of the screen high, as wide as the paper's proportions.
    const QScreen *screen = QGuiApplication::primaryScreen();
    const QRect avail = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    const int height = std::max(300, int(avail.height() * 0.9));
    const int width = int(height * m_paper.paperWidth / m_paper.paperHeight);
    resize(width, height);
    move(avail.center() - QPoint(width / 2, height / 2));
}

ResultList::~ResultList() = default;

void ResultList::onCommand(int index)
{
    switch (index) {
    case Previous: previousPage(); break;
    case Next: nextPage(); break;
    case PrintShown: printShownPage(); break;
    case PrintAll: printAllPages(); break;
    case Close: accept(); break;
    case SavePdf: savePdf(); break;
    default: break;
    }
}

void ResultList::previousPage()
{
    if (m_firstRow == 0)
        return;
    m_firstRow = std::max(0, m_firstRow - m_pages.rowsPerPage);
    redraw();
}

void ResultList::nextPage()
{
    if (m_firstRow + m_pages.rowsPerPage >= m_table.rowCount())
        return;
    m_firstRow += m_pages.rowsPerPage;
    redraw();
}

void ResultList::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    m_canvas->setGeometry(rect());
    m_canvas->lower();
    redraw();
}

void ResultList::redraw()
{
    PText1->setText(pageLabel());
    const QSize size = m_canvas->size();
    if (size.isEmpty())
        return;
    const qreal ratio = devicePixelRatioF();
    m_image = QImage((QSizeF(size) * ratio).toSize(), QImage::Format_RGB32);
    m_image.setDevicePixelRatio(ratio);
    m_image.fill(Qt::white);

    // The whole paper, scaled to fit the window.
    const double pxPerMm = std::min(m_image.width() / m_paper.paperWidth, m_image.height() / m_paper.paperHeight);
    QPainter painter(&m_image);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setWindow(0, 0, m_image.width(), m_image.height());
    painter.setViewport(0, 0, m_image.width(), m_image.height());
    PainterDrawTarget target(painter, pxPerMm, 1 / pxPerMm);
    DrawListPage(target, m_table, m_settings.IchiranText1, m_settings.IchiranText2, m_pages,
                 PreviewListPage(m_firstRow));
    painter.end();
    m_canvas->update();
}

void ResultList::printFrom(int firstRow, int lastFirstRow)
{
    std::unique_ptr<PageJobSink> sink = m_sinks(m_settings);
    if (!sink->ready()) {
        m_prompter.message(this, kPrintTitle, sink->reason(), Prompter::Icon::Warning);
        return;
    }
    // The pages keep the split of the preview; only the margin is the paper's.
    const PaperGeometry paper = sink->paper();
    for (int row = firstRow; row <= lastFirstRow; row += m_pages.rowsPerPage) {
        const SheetDrawResult printed = sink->printPage([&](DrawTarget &target) {
            DrawListPage(target, m_table, m_settings.IchiranText1, m_settings.IchiranText2, m_pages,
                         PrintListPage(paper, row));
            return SheetDrawResult{};
        });
        if (!printed.ok) {
            m_prompter.message(this, kPrintTitle, printed.reason, Prompter::Icon::Warning);
            return;
        }
    }
}

void ResultList::printShownPage()
{
    printFrom(m_firstRow, m_firstRow);
}

void ResultList::printAllPages()
{
    // Each page a job of its own; the preview keeps the page it shows.
    printFrom(0, std::max(0, m_table.rowCount() - 1));
}

void ResultList::savePdf()
{
    Prompter::FileRequest request;
    request.title = kPdfTitle;
    request.fileName = QStringLiteral("一覧表.pdf");
    request.filters = {QStringLiteral("PDFファイル (*.pdf)")};
    request.defaultSuffix = QStringLiteral("pdf");
    const QString path = m_prompter.saveFile(this, request);
    if (path.isEmpty())
        return;
    const SheetDrawResult written = WriteListPdf(path, m_table, m_settings.IchiranText1, m_settings.IchiranText2);
    if (!written.ok)
        m_prompter.message(this, kPdfTitle, written.reason, Prompter::Icon::Warning);
}

} // namespace aquivo
