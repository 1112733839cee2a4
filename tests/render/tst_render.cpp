#include "sheetfixtures.h"

#include "render/fontmap.h"
#include "render/painterdrawtarget.h"
#include "render/sheetoutput.h"

#include "core/analysis.h"
#include "core/settings.h"
#include "core/testrecord.h"
#include "output/sheet/sheetlayout.h"

#include <QFile>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QFileInfo>
#include <QStandardPaths>
#include <QPen>
#include <QProcess>
#include <QTemporaryDir>
#include <QTransform>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace aquivo;
using aquivo::test::LoadAnalysed;
using aquivo::test::PdfPageCount;

namespace {

// An image of paper at 300 dpi, white, with the surface drawing on it.
struct Paper
{
    QImage image;
    QPainter painter;
    std::unique_ptr<PainterDrawTarget> target;

    explicit Paper(double widthMm = 60, double heightMm = 30)
        : image(int(widthMm * 300 / 25.4), int(heightMm * 300 / 25.4), QImage::Format_RGB32)
    {
        image.setDotsPerMeterX(11811);
        image.setDotsPerMeterY(11811);
        image.fill(Qt::white);
        painter.begin(&image);
        target = std::make_unique<PainterDrawTarget>(painter, 300 / 25.4, PaperPenPixelMm);
    }
    QImage done()
    {
        painter.end();
        return image;
    }
};

// A preview 800 pixels wide, paper at 300 dpi and a PDF at 1200 dpi, each
// with its painter.
struct ThreeDevices
{
    QImage screen{800, 600, QImage::Format_RGB32};
    QPainter onScreen{&screen};
    QImage paper{2480, 600, QImage::Format_RGB32};
    QPainter onPaper{&paper};
    QTemporaryDir dir;
    QPdfWriter pdf{dir.filePath(QStringLiteral("devices.pdf"))};
    QPainter onPdf;
    ThreeDevices()
    {
        pdf.setResolution(1200);
        onPdf.begin(&pdf);
    }
};

} // namespace

TEST(FontMap, TheThreeNamesAndTheirStandIns)
{
    EXPECT_EQ(MapFontFamily(fonts::mincho()), QStringLiteral("IPAMincho"));
    EXPECT_EQ(MapFontFamily(fonts::gothic()), QStringLiteral("IPAGothic"));
    EXPECT_EQ(MapFontFamily(fonts::pGothic()), QStringLiteral("IPAPGothic"));
    for (const QString &name : {fonts::mincho(), fonts::gothic(), fonts::pGothic()}) {
        const QFont f = SheetQFont(name, 42);
        EXPECT_EQ(QFontInfo(f).family(), MapFontFamily(name)) << "font installed: " << qPrintable(name);
    }
}

TEST(PainterDrawTarget, PointsAreTheSameMillimetresOnEveryDevice)
{
    // 10 pt is 3.528 mm whatever the device's resolution.
    const QString text = QStringLiteral("試験年月日");
    Paper paper;
    paper.target->setFontName(fonts::mincho());
    paper.target->setFontSize(10);
    EXPECT_NEAR(paper.target->textHeight(text), 10 * 25.4 / 72, 0.05);
    EXPECT_NEAR(paper.target->textWidth(text), 5 * 10 * 25.4 / 72, 0.05);
    paper.target->setFontSize(9);
    EXPECT_NEAR(paper.target->textWidth(QStringLiteral("(2.3de)")), 3.5 * 9 * 25.4 / 72, 0.05)
        << "half-width characters are half an em";
    paper.done();

    QImage screen(800, 1131, QImage::Format_RGB32); // a preview 800 px wide
    QPainter p(&screen);
    PainterDrawTarget preview(p, 800 / 210.0, 210 / 800.0);
    preview.setFontName(fonts::mincho());
    preview.setFontSize(10);
    EXPECT_NEAR(preview.textWidth(text), 5 * 10 * 25.4 / 72, 0.1);

    QTemporaryDir dir;
    QPdfWriter pdf(dir.filePath(QStringLiteral("m.pdf")));
    pdf.setResolution(1200);
    QPainter pp(&pdf);
    PainterDrawTarget onPdf(pp, 1200 / 25.4, PaperPenPixelMm);
    onPdf.setFontName(fonts::pGothic());
    onPdf.setFontSize(12);
    EXPECT_NEAR(onPdf.textHeight(text), 12 * 25.4 / 72, 0.05);
    pp.end();
}

TEST(PainterDrawTarget, PensWidthsStylesAndColours)
{
    Paper paper;
    DrawTarget &t = *paper.target;
    t.setScaleLeft(-5); // the sheet's 0 lies 5 mm into the image
    t.setDrawWidth(4);  // 4 pixels of 1/300 inch
    t.line(0, 5, 40, 5, 9);
    t.setDrawWidth(1);
    t.setDrawStyle(StyleDotted);
    t.line(0, 15, 40, 15, 0);
    t.setDrawStyle(StyleDashed);
    t.line(0, 25, 40, 25, 0);
    const QImage img = paper.done();
    const double px = 300 / 25.4;

    // The thick blue line: 4 pixels across, in palette blue, starting at 5 mm.
    const int x = int(25 * px);
    int painted = 0;
    for (int y = int(3 * px); y < int(7 * px); ++y)
        painted += img.pixelColor(x, y) != QColor(Qt::white) ? 1 : 0;
    EXPECT_GE(painted, 4);
    EXPECT_LE(painted, 6);
    EXPECT_EQ(img.pixelColor(x, int(5 * px)), QColor(0, 0, 255));
    EXPECT_EQ(img.pixelColor(int(4 * px), int(5 * px)), QColor(Qt::white)) << "origin moved by ScaleLeft";

    // Dotted and dashed lines have gaps, dashes longer than dots.
    auto runs = [&](double yMm) {
        std::vector<int> on;
        int run = 0;
        const int y = int(yMm * px);
        for (int xx = int(6 * px); xx < int(44 * px); ++xx) {
            bool ink = false;
            for (int dy = -1; dy <= 1; ++dy)
                ink = ink || img.pixelColor(xx, y + dy) != QColor(Qt::white);
            if (ink) {
                ++run;
            } else if (run) {
                on.push_back(run);
                run = 0;
            }
        }
        return on;
    };
    const auto dots = runs(15);
    const auto dashes = runs(25);
    ASSERT_GT(dots.size(), 20u);
    ASSERT_GT(dashes.size(), 8u);
    EXPECT_GT(dashes[2], 2 * dots[2]);
}

// Texts and lines in turn, in fonts, sizes, colours and pens that change
// and repeat: one target keeps the painter's state between them, so each
// must come out as it does drawn by a target of its own; and the painter,
// moved and with its own pen and font, gets them back when the target goes.
TEST(PainterDrawTarget, StateKeptBetweenCallsDrawsAsEachCallAlone)
{
    struct Step
    {
        bool text;
        QString font;
        double points;
        int width, style, color;
        double x, y;
    };
    const QString mincho = fonts::mincho(), gothic = fonts::gothic();
    const std::vector<Step> steps{
        {true, mincho, 10, 1, StyleSolid, 0, 2, 2},   {true, mincho, 10, 1, StyleSolid, 0, 12, 2},
        {false, {}, 0, 4, StyleSolid, 9, 2, 8},        {true, mincho, 10, 1, StyleSolid, 12, 22, 2},
        {true, gothic, 7.3, 1, StyleSolid, 12, 2, 10}, {false, {}, 0, 1, StyleDotted, 0, 2, 16},
        {false, {}, 0, 1, StyleDotted, 0, 2, 18},      {true, gothic, 7.3, 1, StyleSolid, 2, 30, 10},
        {true, mincho, 12, 1, StyleSolid, 0, 30, 16},  {false, {}, 0, 4, StyleSolid, 9, 2, 24},
    };
    const auto draw = [&](DrawTarget &t, const Step &s) {
        t.setForeColor(s.color);
        if (s.text) {
            t.setFontName(s.font);
            t.setFontSize(s.points);
            t.setCurrentX(s.x);
            t.setCurrentY(s.y);
            t.print(QStringLiteral("透水ABC○"));
        } else {
            t.setDrawWidth(s.width);
            t.setDrawStyle(s.style);
            t.line(s.x, s.y, s.x + 50, s.y + 3);
        }
    };
    const QPen ownPen(Qt::green, 3);
    const QFont ownFont(QStringLiteral("IPAGothic"), 21);
    const auto paint = [&](bool targetPerStep) {
        Paper paper(70, 30);
        paper.painter.setPen(ownPen);
        paper.painter.setFont(ownFont);
        paper.painter.translate(20, 10);
        if (targetPerStep) {
            for (const Step &s : steps) {
                PainterDrawTarget alone(paper.painter, 300 / 25.4, PaperPenPixelMm);
                alone.setScaleLeft(-1);
                draw(alone, s);
            }
        } else {
            PainterDrawTarget shared(paper.painter, 300 / 25.4, PaperPenPixelMm);
            shared.setScaleLeft(-1);
            for (const Step &s : steps)
                draw(shared, s);
        }
        EXPECT_EQ(paper.painter.pen(), ownPen);
        EXPECT_EQ(paper.painter.font(), ownFont);
        EXPECT_EQ(paper.painter.worldTransform(), QTransform::fromTranslate(20, 10));
        paper.target.reset();
        return paper.done();
    };
    const QImage shared = paint(false);
    const QImage alone = paint(true);
    int inked = 0;
    for (int y = 0; y < shared.height(); ++y)
        for (int x = 0; x < shared.width(); ++x)
            inked += shared.pixel(x, y) != qRgb(255, 255, 255);
    EXPECT_GT(inked, 5000);
    EXPECT_TRUE(shared == alone) << "a text or line drawn in the state another left";
}

// On a PDF the target draws a text from glyphs it shaped once and kept.
// Texts of mixed scripts, one with a character the face lacks, twice each,
// must print as the painter's own drawText prints them at the same place
// in the same face.
TEST(PainterDrawTarget, PdfTextPrintsAsThePainterDrawsIt)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty())
        GTEST_SKIP() << "pdftoppm (poppler-utils) is not installed";
    const QStringList texts{QStringLiteral("透水係数 k = 1.23×10"), QStringLiteral("-5"), QStringLiteral("○●△▲□■"),
                            QStringLiteral("GL-12.50m（砂礫）"), QStringLiteral("ʘ水ʘ")};
    const double pxPerMm = 1200 / 25.4, points = 9.7;
    QTemporaryDir dir;
    const auto write = [&](const QString &name, bool throughTarget) {
        const QString path = dir.filePath(name);
        QPdfWriter pdf(path);
        pdf.setResolution(1200);
        QPainter painter(&pdf);
        PainterDrawTarget target(painter, pxPerMm, PaperPenPixelMm);
        for (int i = 0; i < 2 * texts.size(); ++i) {
            const QString &text = texts[i % texts.size()];
            const double x = 10 + 70 * (i / texts.size()), y = 10 + 9 * (i % texts.size());
            for (const QString &font : {fonts::mincho(), fonts::pGothic()}) {
                const double dy = font == fonts::mincho() ? 0 : 4.5;
                if (throughTarget) {
                    target.setFontName(font);
                    target.setFontSize(points);
                    target.setCurrentX(x);
                    target.setCurrentY(y + dy);
                    target.print(text);
                    continue;
                }
                // On a PDF the target draws from the face it measures in.
                const double em = points * 25.4 / 72 * pxPerMm;
                const QFont f = SheetQFont(font, MeasuringPixels);
                painter.save();
                painter.setFont(f);
                painter.setPen(Qt::black);
                const double scale = em / MeasuringPixels;
                painter.translate(x * pxPerMm, (y + dy) * pxPerMm + QFontMetricsF(f).ascent() * scale);
                painter.scale(scale, scale);
                painter.drawText(QPointF(0, 0), text);
                painter.restore();
            }
        }
        painter.end();
        QProcess raster;
        raster.start(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("300"), QStringLiteral("-gray"),
                                                  QStringLiteral("-singlefile"), path, path});
        raster.waitForFinished(60000);
        return QImage(path + QStringLiteral(".pgm"));
    };
    const QImage kept = write(QStringLiteral("kept.pdf"), true);
    const QImage painted = write(QStringLiteral("painted.pdf"), false);
    ASSERT_FALSE(kept.isNull());
    ASSERT_EQ(kept.size(), painted.size());
    int inked = 0, differing = 0;
    for (int y = 0; y < kept.height(); ++y) {
        const uchar *a = kept.constScanLine(y);
        const uchar *b = painted.constScanLine(y);
        for (int x = 0; x < kept.width(); ++x) {
            inked += a[x] < 128;
            differing += a[x] != b[x];
        }
    }
    EXPECT_GT(inked, 3000);
    EXPECT_EQ(differing, 0);
}

// A text's width is the face's own shaping of the whole text, scaled from
// the size widths are measured at: the same on a preview, on paper and on
// a PDF, and the same whether the text is put together from characters
// the face draws alone or shaped with a stand-in face for one it lacks.
TEST(PainterDrawTarget, AWidthIsTheFacesOwnOnEveryDevice)
{
    const QStringList texts{QStringLiteral("1.234E-05"), QStringLiteral("  ab  "), QStringLiteral("fi ffl AV To"),
                            QStringLiteral("ＢＨ－１２　地盤高 ＋12.50m"), QStringLiteral("ﾃｽﾄ ｶﾅ"),
                            QStringLiteral("透水係数 k = 1.23×10⁻⁵"), QStringLiteral("○●△▲□■◎"),
                            QStringLiteral("가ʘ水"), QStringLiteral("㎥／ｓ"), QStringLiteral("か\u3099")};
    ThreeDevices d;
    PainterDrawTarget preview(d.onScreen, 800 / 210.0, 210 / 800.0);
    PainterDrawTarget printed(d.onPaper, 300 / 25.4, PaperPenPixelMm);
    PainterDrawTarget kept(d.onPdf, 1200 / 25.4, PaperPenPixelMm);
    for (const QString &font : {fonts::mincho(), fonts::gothic(), fonts::pGothic()}) {
        const QFontMetricsF face(SheetQFont(font, MeasuringPixels));
        for (const double points : {5.0, 9.7, 12.0}) {
            for (const QString &text : texts) {
                SCOPED_TRACE(qPrintable(font + QStringLiteral(" ") + text));
                const double expected = face.horizontalAdvance(text) / MeasuringPixels * points * 25.4 / 72;
                for (DrawTarget *target : std::initializer_list<DrawTarget *>{&preview, &printed, &kept}) {
                    target->setFontName(font);
                    target->setFontSize(points);
                    // Twice: the second is the width kept from the first.
                    EXPECT_DOUBLE_EQ(target->textWidth(text), expected);
                    EXPECT_DOUBLE_EQ(target->textWidth(text), expected);
                }
            }
        }
    }
}

TEST(SheetPdf, EveryPageInOneFileAndAFailedWriteKeepsTheOldOne)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("sheet.pdf"));
    const TestRecord r = LoadAnalysed(QStringLiteral("ns60.jfe"));
    const AppSettings settings;
    const SheetLayout layout = LayoutSheet(r, StyleJgs2003);
    SheetGraphScale scale;
    const SheetDrawResult ok = WriteSheetPdf(path, r, settings, layout, scale);
    ASSERT_TRUE(ok.ok) << qPrintable(ok.reason);
    EXPECT_EQ(PdfPageCount(path), 3);

    // Writing again replaces the file whole: the basic sheet of the same
    // test holds 30 readings a page.
    const SheetLayout basic = LayoutSheet(r, StyleBasic);
    const SheetDrawResult again = WriteSheetPdf(path, r, settings, basic, scale);
    ASSERT_TRUE(again.ok) << qPrintable(again.reason);
    EXPECT_EQ(PdfPageCount(path), 2);

    const SheetDrawResult nowhere =
        WriteSheetPdf(dir.filePath(QStringLiteral("no/such/folder/x.pdf")), r, settings, layout, scale);
    EXPECT_FALSE(nowhere.ok);
    // The reason only: whoever reports it names the path, once.
    EXPECT_EQ(nowhere.reason, QStringLiteral("PDFファイルを作成できません。保存先のフォルダーが見つかりません。"));
}

namespace {

// A logger's recovery: count readings a second apart, with the fitted
// range found as the main window finds it.
TestRecord DenseRecovery(int count)
{
    TestRecord r = LoadAnalysed(QStringLiteral("jft500.jfe"));
    r.resizeReadingTable(count);
    for (int i = 1; i <= count; ++i) {
        const float t = float(i - 1);
        r.ElapsedTime[std::size_t(i)] = t;
        r.Level[std::size_t(i)][0] = -18.2f * (1 - std::exp(-t / (count / 5.0f)));
    }
    r.ReadingCount = std::int16_t(count);
    ComputeDifferences(r);
    FitStraightLine(r);
    return r;
}

// Page 1 of the sheet as a PDF, its graph area rasterised at 600 dpi the
// way a printer puts it down: each pixel ink or paper, no shading.
QImage PrintedGraphs(const TestRecord &r, const SheetLayout &layout, double resolution, const QString &pdf)
{
    const AppSettings settings;
    const PaperGeometry paper = A4WholePage();
    SheetGraphScale scale;
    const SheetDrawResult written = WritePdfPages(pdf, QStringLiteral("t"), 1, [&](DrawTarget &target, int p) {
        SheetPageState page = PrintPageState(layout, settings, paper, p);
        page.resolution = resolution;
        return DrawSheetPage(target, r, settings, layout, page, scale);
    });
    EXPECT_TRUE(written.ok);
    constexpr double pxPerMm = 600 / 25.4;
    const auto px = [](double mm) { return QString::number(int(mm * pxPerMm)); };
    QProcess raster;
    raster.start(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("600"), QStringLiteral("-gray"),
                                              QStringLiteral("-aa"), QStringLiteral("no"), QStringLiteral("-aaVector"),
                                              QStringLiteral("no"), QStringLiteral("-x"), px(50), QStringLiteral("-y"),
                                              px(55), QStringLiteral("-W"), px(145), QStringLiteral("-H"), px(185),
                                              QStringLiteral("-singlefile"), pdf, pdf});
    raster.waitForFinished(120000);
    return QImage(pdf + QStringLiteral(".pgm"));
}

// Whether the pixel at (x, y) of a is ink or paper there or on one of its
// neighbours in b: an edge that moved by less than a pixel.
bool WithinAPixel(const QImage &a, const QImage &b, int x, int y)
{
    const bool ink = qGray(a.pixel(x, y)) < 128;
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
            const int qx = std::clamp(x + dx, 0, b.width() - 1), qy = std::clamp(y + dy, 0, b.height() - 1);
            if ((qGray(b.pixel(qx, qy)) < 128) == ink)
                return true;
        }
    }
    return false;
}

// How often an operator stands alone on a line of a PDF's compressed
// streams: BT for a text object, S for a stroked path.
int PdfOperatorLines(const QString &path, const QByteArray &op)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray pdf = file.readAll();
    int count = 0;
    for (qsizetype at = pdf.indexOf("stream\n"); at >= 0; at = pdf.indexOf("stream\n", at + 1)) {
        const qsizetype begin = at + 7, end = pdf.indexOf("endstream", begin);
        if (end < 0)
            break;
        // qUncompress takes zlib data after its expected size.
        QByteArray data("\x00\x10\x00\x00", 4);
        data += pdf.mid(begin, end - begin);
        for (const QByteArray &line : qUncompress(data).split('\n'))
            count += line == op;
        at = end;
    }
    return count;
}

} // namespace

// Texts of one face, size and colour one after another go out on a PDF as
// one text object, and lines of one pen as one path; a text between
// lines, a line between texts, another colour, size or pen starts another.
// Solid lines going on from each other join round, dashed ones start their
// dashes again at each line, as drawn alone. At a printer's 600 dpi the
// page prints as the page of texts and lines drawn alone: a pixel that is
// ink in one and paper in the other lies on an edge that moved by less
// than a pixel.
TEST(PainterDrawTarget, HeldTextsAndLinesPrintAsDrawnAlone)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty())
        GTEST_SKIP() << "pdftoppm (poppler-utils) is not installed";
    QTemporaryDir dir;
    struct Written
    {
        QImage image;
        int texts, strokes;
    };
    const auto write = [&](const QString &name, bool hold) {
        const QString path = dir.filePath(name);
        {
            QPdfWriter pdf(path);
            pdf.setResolution(1200);
            QPainter painter(&pdf);
            PainterDrawTarget target(painter, 1200 / 25.4, PaperPenPixelMm);
            if (hold)
                target.hold();
            target.setFontName(fonts::gothic());
            const auto at = [](int i) { return QPointF(10 + 0.4373 * i, 30 + 20 * std::sin(i * 0.0517)); };
            for (int i = 0; i < 400; ++i) {
                // Marks and numbers at places no pixel grid shares.
                target.setForeColor(i % 97 < 90 ? 12 : 9);
                target.setFontSize(i % 50 < 45 ? 7 : 6.3);
                target.setCurrentX(at(i).x());
                target.setCurrentY(at(i).y());
                target.print(i % 3 ? QStringLiteral("●") : QString::number(i * 0.731, 'f', 2));
                if (i % 40 == 0) {
                    target.setDrawWidth(4);
                    target.setDrawStyle(StyleSolid);
                    target.line(at(i).x() - 2, at(i).y() + 1, at(i).x() + 8, at(i).y() + 1, 0);
                }
            }
            // The curve through them, solid then dashed, and a dotted grid.
            for (const int style : {StyleSolid, StyleDashed}) {
                target.setDrawWidth(style == StyleSolid ? 3 : 2);
                target.setDrawStyle(style);
                for (int i = 1; i < 400; ++i) {
                    const QPointF a = at(i - 1), b = at(i) + QPointF(0, style == StyleSolid ? 0 : 6);
                    target.line(a.x(), a.y() + (style == StyleSolid ? 0 : 6), b.x(), b.y(), 4);
                }
            }
            target.setDrawWidth(1);
            target.setDrawStyle(StyleDotted);
            for (int k = 0; k < 20; ++k)
                target.line(10, 12 + 2.3 * k, 190, 12 + 2.3 * k, 8);
            target.flush();
            painter.end();
        }
        QProcess raster;
        raster.start(QStringLiteral("pdftoppm"),
                     {QStringLiteral("-r"), QStringLiteral("600"), QStringLiteral("-gray"), QStringLiteral("-aa"),
                      QStringLiteral("no"), QStringLiteral("-aaVector"), QStringLiteral("no"), QStringLiteral("-W"),
                      QStringLiteral("4960"), QStringLiteral("-H"), QStringLiteral("1400"),
                      QStringLiteral("-singlefile"), path, path});
        raster.waitForFinished(60000);
        return Written{QImage(path + QStringLiteral(".pgm")), PdfOperatorLines(path, "BT"),
                       PdfOperatorLines(path, "S")};
    };
    const Written held = write(QStringLiteral("held.pdf"), true);
    const Written alone = write(QStringLiteral("alone.pdf"), false);
    EXPECT_EQ(alone.texts, 400);
    EXPECT_EQ(alone.strokes, 10 + 2 * 399 + 20);
    // Runs break at the 41 colour or size changes and the 10 lines.
    EXPECT_LE(held.texts, 60);
    EXPECT_GE(held.texts, 20);
    EXPECT_LE(held.strokes, 10 + 3);
    ASSERT_FALSE(held.image.isNull());
    ASSERT_EQ(held.image.size(), alone.image.size());
    qint64 differing = 0, inked = 0, beyondAPixel = 0;
    for (int y = 0; y < held.image.height(); ++y) {
        const uchar *a = held.image.constScanLine(y);
        const uchar *b = alone.image.constScanLine(y);
        for (int x = 0; x < held.image.width(); ++x) {
            inked += b[x] < 128;
            if ((a[x] < 128) == (b[x] < 128))
                continue;
            ++differing;
            if (!WithinAPixel(held.image, alone.image, x, y) || !WithinAPixel(alone.image, held.image, x, y))
                ++beyondAPixel;
        }
    }
    EXPECT_GT(inked, 50000);
    EXPECT_EQ(beyondAPixel, 0) << differing << " pixels differ";
    EXPECT_LT(differing * 1000, inked);
}

// Four thousand readings put several marks on every step the paper
// resolves. Merged, the page prints at 600 dpi as the page of every
// reading: a pixel that is ink in one and paper in the other lies on an
// edge of the band of marks that moved by less than a pixel, and such
// pixels are under a hundredth of the ink.
TEST(SheetGraphs, MergedReadingsPrintAsEveryReadingAt600Dpi)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty())
        GTEST_SKIP() << "pdftoppm (poppler-utils) is not installed";
    QTemporaryDir dir;
    const TestRecord r = DenseRecovery(4000);
    ASSERT_EQ(r.ReadingCount, 4000);
    for (const int style : {StyleBasic, StyleJgs1995, StyleJgs2003}) {
        SCOPED_TRACE(style);
        const SheetLayout layout = LayoutSheet(r, style);
        const QImage merged = PrintedGraphs(r, layout, PrintResolutionMm, dir.filePath(QStringLiteral("merged")));
        const QImage every = PrintedGraphs(r, layout, 0, dir.filePath(QStringLiteral("every")));
        ASSERT_FALSE(merged.isNull());
        ASSERT_EQ(merged.size(), every.size());
        qint64 differing = 0, inked = 0, beyondAPixel = 0;
        for (int y = 0; y < merged.height(); ++y) {
            const uchar *a = merged.constScanLine(y);
            const uchar *b = every.constScanLine(y);
            for (int x = 0; x < merged.width(); ++x) {
                inked += b[x] < 128;
                if ((a[x] < 128) == (b[x] < 128))
                    continue;
                ++differing;
                if (!WithinAPixel(merged, every, x, y) || !WithinAPixel(every, merged, x, y))
                    ++beyondAPixel;
            }
        }
        EXPECT_GT(inked, 100000);
        EXPECT_EQ(beyondAPixel, 0) << differing << " pixels differ";
        EXPECT_LT(differing * 100, inked);
    }
}

TEST(PrinterJobSink, NoPrinterIsReportedNotCrashedOn)
{
    PrinterJobSink sink(PrinterChoice{});
    if (sink.ready())
        GTEST_SKIP() << "a printer is installed here";
    EXPECT_FALSE(sink.reason().isEmpty());
    const PaperGeometry paper = sink.paper();
    EXPECT_EQ(paper.paperWidth, 210);
    bool drew = false;
    const SheetDrawResult r = sink.printPage([&](DrawTarget &) {
        drew = true;
        return SheetDrawResult{};
    });
    EXPECT_FALSE(r.ok);
    EXPECT_FALSE(drew);
}

TEST(PrinterJobSink, APageThroughThePrintPath)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("job.pdf"));
    PrinterChoice choice;
    PrinterJobSink sink(choice, path);
    ASSERT_TRUE(sink.ready());
    const PaperGeometry paper = sink.paper();
    EXPECT_NEAR(paper.paperWidth, 210, 0.5);
    EXPECT_NEAR(paper.paperHeight, 297, 0.5);
    EXPECT_LE(paper.printableWidth, paper.paperWidth);

    const TestRecord r = LoadAnalysed(QStringLiteral("jft30.jfe"));
    const AppSettings settings;
    const SheetLayout layout = LayoutSheet(r, StyleJgs2003);
    SheetGraphScale scale;
    const SheetDrawResult printed = sink.printPage([&](DrawTarget &t) {
        return DrawSheetPage(t, r, settings, layout, PrintPageState(layout, settings, paper, 2), scale);
    });
    ASSERT_TRUE(printed.ok) << qPrintable(printed.reason);
    EXPECT_EQ(PdfPageCount(path), 1) << "one job, one page";

    // A landscape choice turns the paper.
    choice.orientation = 2;
    EXPECT_GT(PrinterJobSink(choice, path).paper().paperWidth, 290);
}

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

// The search for a fitting size against stepping down 0.1 pt at a time,
// with real fonts on a preview, on paper and on a PDF: the unhinted widths
// shrink with every step, so both stop at the same size.
TEST(PainterDrawTarget, FittedSizeIsTheSizeSteppingDownGives)
{
    const QStringList texts{QStringLiteral("地下水調査"), QStringLiteral("No.12 砂礫層 (GL-3.5m)"),
                            QStringLiteral("ＢＨ－１２　地盤高 ＋12.50m"), QStringLiteral("iiiiiiiiWWWWWW"),
                            QStringLiteral("試験者：山田　太郎"), QString(40, QChar(0x8abf))};
    ThreeDevices three;
    const struct
    {
        QPainter *painter;
        double pxPerMm;
    } devices[] = {{&three.onScreen, 800 / 210.0}, {&three.onPaper, 300 / 25.4}, {&three.onPdf, 1200 / 25.4}};
    int compared = 0;
    for (const auto &d : devices) {
        PainterDrawTarget searched(*d.painter, d.pxPerMm, PaperPenPixelMm);
        PainterDrawTarget stepped(*d.painter, d.pxPerMm, PaperPenPixelMm);
        for (const QString &font : {fonts::mincho(), fonts::gothic(), fonts::pGothic()}) {
            searched.setFontName(font);
            stepped.setFontName(font);
            for (const QString &text : texts) {
                for (double width = 5; width < 130; width += 0.9) {
                    const double a = FitFontSize(searched, text, 16, 6, 0.1, width, false);
                    double b = 6;
                    for (int k = 0; k <= 100; ++k) {
                        stepped.setFontSize(16 - k * 0.1);
                        if (stepped.textWidth(text) < width) {
                            b = 16 - k * 0.1;
                            break;
                        }
                    }
                    ASSERT_EQ(a, b) << text.toStdString() << " width " << width << " px/mm " << d.pxPerMm;
                    ++compared;
                }
            }
        }
    }
    EXPECT_GT(compared, 5000);
}
