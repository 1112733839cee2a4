#include "jgs2003.h"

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

// The largest size from 8 down to 4 (steps of 0.1) at which the text is at
// most 10 mm wide.
void fitDimension(const SheetContext &c, const QString &text)
{
    c.autoFit(fonts::gothic(), text, 8, 4, 0.1, 10, true);
}

void sectionFigure(const SheetContext &c, double x0, double y0)
{
    const TestRecord &r = c.record;
    DrawTarget &t = c.target;
    const double x1 = x0 + 5, x2 = x0 + 8, x3 = x0 + 25;
    const double y1 = y0 + 4, y2 = y0 + 4.5, y3 = y0 + 13, y4 = y0 + 18, y5 = y0 + 23, y6 = y0 + 28;

    c.font(fonts::mincho(), 8);
    c.printAt(QStringLiteral("難透水層"), x0 - 12, y0 + 7);
    c.printAt(QStringLiteral("難透水層"), x0 - 12, y0 + 29);
    c.printAt(QStringLiteral("帯水層"), x0 - 8, y0 + 18);

    c.pen(c.page.thinFrame + 1);
    t.line(x0, y2, x1, y2);
    t.line(x2, y2, x3, y2);
    t.line(x0, y3, x1, y3);
    t.line(x2, y3, x3, y3);
    t.line(x0, y6, x3, y6);
    t.line(x1, y1, x1, y4);
    t.line(x2, y1, x2, y4);

    c.pen(1, StyleDotted);
    t.line(x1, y4, x1, y5);
    t.lineTo(x2, y5);
    t.lineTo(x2, y4);

    c.pen(1);
    for (double x = x0; x <= x1 - 1 + 1e-9; x += 1)
        t.line(x, y3, x + 1, y3 - 2);
    for (double x = x2; x <= x3 - 1 + 1e-9; x += 1)
        t.line(x, y3, x + 1, y3 - 2);
    for (double x = x0 + 1; x <= x3 + 1e-9; x += 1)
        t.line(x, y6, x - 1, y6 + 2);

    auto boundary = [](const QString &prefix, const QString &value) {
        return prefix + (value.isEmpty() ? QStringLiteral("    ") : value) + QStringLiteral("m");
    };
    const QString upper = boundary(QStringLiteral("L1'="), r.BoundaryDistance[0]);
    const QString lower = boundary(QStringLiteral("L2'="), r.BoundaryDistance[1]);
    const QString length =
        QStringLiteral("L  =") + FormatValue(std::fabs(r.SectionDepth[1] - r.SectionDepth[0]), u"0.00") + QStringLiteral("m");
    fitDimension(c, upper);
    c.printCentred(upper, x2 + 10, (y3 + y4) / 2);
    fitDimension(c, lower);
    c.printCentred(lower, x2 + 10, (y5 + y6) / 2);
    fitDimension(c, length);
    c.printCentred(length, x2 + 10, (y4 + y5) / 2);

    c.font(fonts::mincho(), 5);
    const double spans[3][2] = {{y3, y4}, {y4, y5}, {y5, y6}};
    for (const auto &span : spans) {
        c.printAt(QStringLiteral("↑"), x2 + 3.5, span[0] + 0.1);
        c.printLeftBottom(QStringLiteral("↓"), x2 + 3.5, span[1] - 0.1);
    }

    c.pen(1);
    t.line(x2 + 1, y4, x2 + 8, y4);
    t.line(x2 + 1, y5, x2 + 8, y5);
}

// Remarks one character at a time, wrapped at the right limit and cut at
// the bottom limit.
void remarks(const SheetContext &c)
{
    DrawTarget &t = c.target;
    const double left = c.X(0) + (c.layout.method == MethodNonSteady ? 50 : 5);
    const double rightLimit = c.X(10) - 5;
    const double bottomLimit = c.Y(12) - 3.5;
    double top = c.Y(11) + 5;
    c.font(fonts::pGothic(), 10);
    t.setCurrentX(left);
    t.setCurrentY(top);
    auto newLine = [&] {
        top += 4.5;
        t.setCurrentX(left);
        t.setCurrentY(top);
    };

    const QString &text = c.record.Remarks;
    for (qsizetype i = 0; i < text.size();) {
        const QChar ch = text.at(i);
        // CR LF, a lone LF or a lone CR each break the line.
        if (ch == QLatin1Char('\r') || ch == QLatin1Char('\n')) {
            i += (ch == QLatin1Char('\r') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n')) ? 2 : 1;
            newLine();
            continue;
        }
        const qsizetype len = (ch.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) ? 2 : 1;
        if (t.currentX() > rightLimit)
            newLine();
        if (top > bottomLimit)
            return;
        t.print(text.mid(i, len), true);
        i += len;
    }
}

} // namespace

void DrawJgs2003Figure(const SheetContext &c, double x0, double y0)
{
    c.target.setForeColor(0);
    kFormula(c);
    if (c.layout.method == MethodNonSteady)
        sectionFigure(c, x0, y0);
    remarks(c);
    c.font(fonts::pGothic(), 10);
}

} // namespace aquivo
