/*
 * Draws the lower figure area of a JGS2003 sheet: the k formula near the right edge under row 10,
 * the test-section sketch for the non-steady method only, and the remarks. The remarks start 50 mm
 * right of the sheet's left edge when the sketch is drawn and 5 mm otherwise. Each helper sets its
 * own font, and DrawJgs2003Figure leaves pGothic 10 pt set afterwards.
 */
#include "jgs2003.h"

#include "sheetblocks.h"

#include "core/numberformat.h"

#include <cmath>

namespace aquivo {

namespace {

void kFormula(const SheetContext &c)
{
    const double xf = c.X(10) - 13;
    const double yf = c.Y(10) + 3.5;
    const double mid = yf + 14.5;
    c.font(fonts::mincho(), 9);
    c.printLeftCentredV(QStringLiteral("ｋ＝"), xf - 36, mid);
    const QString factor = QStringLiteral("(2.3de)");
    c.target.setCurrentX(xf - 28.5);
    c.target.setCurrentY(yf + 14 - c.target.textHeight(factor));
    c.target.print(factor, true);
    // The "2" follows "(2.3de)" as its exponent at 6 pt times the page's font scale, and the next
    // line restores 9 pt for the rest of the formula.
    c.target.setFontSize(6 * c.page.fontScale);
    c.target.print(QStringLiteral("2"), true);
    c.font(fonts::mincho(), 9);
    c.printAt(QStringLiteral("8L"), xf - 24, yf + 15);
    c.printLeftCentredV(QStringLiteral("log"), xf - 15, mid);
    c.printLeftBottom(c.record.AquiferCase == 1 ? QStringLiteral("2L") : QStringLiteral("4L"), xf - 7, yf + 14);
    c.printAt(QStringLiteral("D"), xf - 6, yf + 15);
    c.printLeftCentredV(QStringLiteral("ａ"), xf - 1, mid);
    c.pen(c.page.thinFrame);
    c.target.line(xf - 29, mid, xf - 17, mid);
    c.target.line(xf - 9, mid, xf - 2, mid);
}

void sectionFigure(const SheetContext &c, double x0, double y0)
{
    const TestRecord &r = c.record;
    c.font(fonts::mincho(), 8);
    c.printAt(QStringLiteral("難透水層"), x0 - 12, y0 + 7);
    c.printAt(QStringLiteral("難透水層"), x0 - 12, y0 + 29);
    c.printAt(QStringLiteral("帯水層"), x0 - 8, y0 + 18);

    // An empty distance prints as four blanks, so the label keeps room for a value.
    auto boundary = [](const QString &prefix, const QString &value) {
        return HoleLabel{prefix, value.isEmpty() ? QStringLiteral("    ") : value, QStringLiteral("m")};
    };
    DrawTestHole(c, x0, y0, boundary(QStringLiteral("L1'="), r.BoundaryDistance[0]),
                 HoleLabel{QStringLiteral("L  ="),
                           FormatValue(std::fabs(r.SectionDepth[1] - r.SectionDepth[0]), u"0.00"),
                           QStringLiteral("m"), false},
                 boundary(QStringLiteral("L2'="), r.BoundaryDistance[1]));
}

} // namespace

void DrawJgs2003Figure(const SheetContext &c, double x0, double y0)
{
    c.target.setForeColor(0);
    kFormula(c);
    if (c.layout.method == MethodNonSteady)
        sectionFigure(c, x0, y0);
    DrawRemarks(c, c.X(0) + (c.layout.method == MethodNonSteady ? 50 : 5), c.Y(11) + 5, c.X(10) - 5, c.Y(12));
    c.font(fonts::pGothic(), 10);
}

} // namespace aquivo
