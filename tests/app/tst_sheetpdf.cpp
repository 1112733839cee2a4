// The data sheets of the hard tests as aquivo sheet writes them, read back
// glyph by glyph from the PDF: the printed calculation gives its printed
// gradient, no glyph prints over another and none leaves the sheet.

#include "sheetchecks.h"
#include "sheetfixtures.h"

#include "core/settings.h"
#include "output/sheet/sheetlayout.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <cmath>

using namespace aquivo;
using namespace aquivo::test;

namespace {

// Each fixture is rendered in every style. Only the two remarks fixtures are expected to print an
// ellipsis.
const char *const kFixtures[] = {"slow.jfe",      "fast.jfe",      "smallhead.jfe", "close12.jfe",
                                 "auto500.jfe",   "zeromid.jfe",   "zerofirst.jfe", "edge.jfe",
                                 "remarks60.jfe", "remarks6000.jfe", "worked_jft.jfe", "worked_ns.jfe"};

const char *styleName(int style)
{
    // Gives the --style argument; any style other than the basic and JGS1995 ones maps to jgs2003.
    return style == StyleBasic ? "basic" : style == StyleJgs1995 ? "jgs1995" : "jgs2003";
}

QString fixture(const char *file)
{
    return QStringLiteral(AQUIVO_TEST_DATA "/sheet/") + QString::fromLatin1(file);
}

// Runs a program; its standard output, or an empty array when it failed.
QByteArray run(const QString &program, const QStringList &arguments)
{
    QProcess p;
    // Any failure gives an empty result: a timeout after 120 s, a crash or a nonzero exit. The
    // caller sees it as a page with too few glyphs.
    p.start(program, arguments);
    if (!p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return {};
    return p.readAllStandardOutput();
}

// The glyphs of page 1 as mutool lays them out, in sheet millimetres:
// the sheet stands 25 mm from the paper's left edge and 13 mm from its top
// (JGS2003 6 mm higher). A word ends at a blank, at a change of font or
// line, and where the next glyph does not follow on.
PrintedPage readPdf(const QString &pdf, int style)
{
    const QByteArray xml = run(QStringLiteral("mutool"), {QStringLiteral("draw"), QStringLiteral("-F"),
                                                          QStringLiteral("stext"), QStringLiteral("-o"),
                                                          QStringLiteral("-"), pdf, QStringLiteral("1")});
    PrintedPage page;
    // Converts PDF points to millimetres and moves the origin to the sheet's corner. dy is 7 for
    // JGS2003, 6 mm above the usual 13. A glyph at x = 100 pt lands at 35.28 - 25 = 10.28 mm.
    const double mm = 25.4 / 72, dx = 25, dy = style == StyleJgs2003 ? 7 : 13;
    QXmlStreamReader r(xml);
    bool newWord = true;
    double lastRight = 0, lastTop = 0;
    while (!r.atEnd()) {
        r.readNext();
        if (!r.isStartElement())
            continue;
        if (r.name() == QLatin1String("line") || r.name() == QLatin1String("font")) {
            newWord = true;
            continue;
        }
        if (r.name() != QLatin1String("char"))
            continue;
        // The quad holds the four corners as x,y pairs. Left comes from the first and third x,
        // right from the second and fourth, top from the first two y and bottom from the last two.
        const QStringList q = r.attributes().value(QLatin1String("quad")).toString().split(QLatin1Char(' '));
        const QString c = r.attributes().value(QLatin1String("c")).toString();
        // Characters without a full quad or a code point are skipped, so they cannot break a word.
        if (q.size() != 8 || c.isEmpty())
            continue;
        const double left = std::min(q[0].toDouble(), q[4].toDouble()) * mm - dx;
        const double right = std::max(q[2].toDouble(), q[6].toDouble()) * mm - dx;
        const double top = std::min(q[1].toDouble(), q[3].toDouble()) * mm - dy;
        const double bottom = std::max(q[5].toDouble(), q[7].toDouble()) * mm - dy;
        // A glyph follows on when it starts within 0.2 mm of the previous glyph's right edge, at
        // the same top.
        const bool follows = std::fabs(left - lastRight) < 0.2 && std::fabs(top - lastTop) < 0.2;
        page.add({left, top, right, bottom, c.toUcs4().value(0), -1}, newWord || !follows);
        newWord = false;
        lastRight = right;
        lastTop = top;
    }
    return page;
}

void checkStyle(int style)
{
    if (QStandardPaths::findExecutable(QStringLiteral("mutool")).isEmpty())
        GTEST_SKIP() << "mutool (mupdf-tools) is not installed";
    QTemporaryDir dir;
    for (const char *file : kFixtures) {
        SCOPED_TRACE(testing::Message() << file << " " << styleName(style));
        const QString pdf = dir.filePath(QString::fromLatin1(file) + QStringLiteral(".pdf"));
        // The exit status is ignored here. A failed run leaves no PDF, readPdf then returns an
        // empty page, and the glyph count below fails.
        run(QStringLiteral(AQUIVO_EXE), {QStringLiteral("sheet"), QStringLiteral("--data-dir"), dir.path(),
                                         QStringLiteral("--style"), QString::fromLatin1(styleName(style)),
                                         fixture(file), QStringLiteral("-o"), pdf});
        const PrintedPage page = readPdf(pdf, style);
        ASSERT_GT(page.glyphs.size(), 300u);

        // The record is analysed in this process and laid out in the same style, so the printed
        // calculation is read at the positions that layout gives.
        const TestRecord r = LoadAnalysed(QString::fromLatin1(file));
        const SheetLayout layout = LayoutSheet(r, style);
        QStringList problems;
        const ReadCalculation read = ReadPrintedCalculation(page, layout, problems);
        EXPECT_TRUE(problems.isEmpty()) << qPrintable(problems.join(QLatin1Char('\n')));
        // The gradient recomputed from the printed operands must equal the printed mantissa and
        // exponent.
        EXPECT_EQ(GradientFromOperands(read), std::make_pair(read.mantissa, read.exponent))
            << qPrintable(read.s1 + " " + read.s2 + " " + read.t1 + " " + read.t2);

        const QStringList over = Overprinted(page);
        EXPECT_TRUE(over.isEmpty()) << qPrintable(over.join(QLatin1Char('\n')));

        // Column X[10] bounds every glyph on the right. The bottom is row Y[12] for JGS2003 and
        // Y[11] otherwise.
        const double right = layout.X[10];
        const double bottom = style == StyleJgs2003 ? layout.Y[12] : layout.Y[11];
        bool ellipsis = false;
        for (const Glyph &g : page.glyphs) {
            EXPECT_GE(g.left, -0.01) << QString::fromUcs4(&g.c, 1).toStdString();
            EXPECT_LE(g.right, right + 0.01) << QString::fromUcs4(&g.c, 1).toStdString() << " at " << g.top;
            EXPECT_LE(g.bottom, bottom) << QString::fromUcs4(&g.c, 1).toStdString() << " at " << g.left;
            ellipsis = ellipsis || g.c == U'…';
        }
        // An ellipsis must appear exactly for the remarks fixtures and nowhere else.
        EXPECT_EQ(ellipsis, QByteArray(file).startsWith("remarks"));
    }
}

} // namespace

TEST(SheetPdf, BasicSheetsCheckGlyphByGlyph)
{
    checkStyle(StyleBasic);
}

TEST(SheetPdf, Jgs1995SheetsCheckGlyphByGlyph)
{
    checkStyle(StyleJgs1995);
}

TEST(SheetPdf, Jgs2003SheetsCheckGlyphByGlyph)
{
    checkStyle(StyleJgs2003);
}
