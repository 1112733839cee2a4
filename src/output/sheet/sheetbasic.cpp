#include "olderstyles.h"

#include "sheetgraphs.h"

#include "core/numberformat.h"

#include <algorithm>
#include <cmath>

namespace aquivo {

namespace {

constexpr int GroupRows = 10;
constexpr double GroupWidth = 60;

void basicFrame(const SheetContext &c)
{
    DrawTarget &t = c.target;
    const double x0 = c.X(0), x10 = c.X(10);
    const double p = c.layout.rowPitch;
    const double tableBottom = c.Y(5) + GroupRows * p;

    c.pen(c.page.thickFrame);
    for (int i : {0, 1, 3, 10, 11})
        t.line(x0, c.Y(i), x10, c.Y(i));
    t.line(x0, c.Y(0), x0, c.Y(11));
    t.line(x10, c.Y(0), x10, c.Y(11));

    c.pen(c.page.thinFrame);
    for (double y : {double(c.Y(4)), double(c.Y(5)), tableBottom})
        t.line(x0, y, x10, y);
    t.line(c.X(3), c.Y(4), c.X(3), c.Y(10));
    for (int x = 20; x <= 160; x += 20)
        t.line(x, c.Y(4), x, tableBottom);
    for (int i : {2, 4, 6, 7, 9})
        t.line(c.X(i), c.Y(3), c.X(i), c.Y(4));

    c.pen(1);
    t.line(x0, c.Y(2), x10, c.Y(2));
    for (int k = 1; k <= 3; ++k)
        t.line(x0, c.Y(3) + k * p, x10, c.Y(3) + k * p);
    for (double x : {c.X(1) - 2.0, double(c.X(7)), c.X(7) + 22.0})
        t.line(x, c.Y(1), x, c.Y(3));

    c.pen(1, StyleDotted);
    for (int j = 1; j < GroupRows; ++j)
        t.line(x0, c.Y(5) + j * p, x10, c.Y(5) + j * p);
    t.setDrawStyle(StyleSolid);
}

void basicHeader(const SheetContext &c)
{
    const double x1 = c.X(1), x7 = c.X(7);
    const double y1 = c.Y(1) + 5, y2 = c.Y(2) + 5;
    c.font(fonts::mincho(), 10);
    c.printCentred(c.cell(1, 0), (c.X(0) + c.X(2)) / 2, c.Y(0) + 5);
    c.font(fonts::mincho(), 13);
    c.printCentred(c.cell(2, 0), (c.X(2) + c.X(8)) / 2, c.Y(0) + 5);
    c.font(fonts::mincho(), 10);
    c.printCentred(c.cell(1, 1), (c.X(0) + x1 - 2) / 2, y1);
    c.printCentred(c.cell(3, 1), x7 + 11, y1);
    c.printCentred(c.cell(1, 2), (c.X(0) + x1 - 2) / 2, y2);
    c.printCentred(c.cell(3, 2), x7 + 11, y2);
    c.font(fonts::pGothic(), 10);
    c.printCentred(c.page.pageLabel, (c.X(8) + c.X(10)) / 2, c.Y(0) + 5);

    // Typed texts shrink to their cell, and one still too wide at 5 pt is
    // cut at its edge: nothing runs over a label or off the sheet.
    const double valueLeft = x7 + 22;
    const double valueWidth = c.X(10) - valueLeft - 2;
    const QString survey = c.fitOrCut(fonts::pGothic(), c.cell(2, 1), 12, 5, 1, x7 - 2 - x1);
    c.printCentred(survey, (x1 + x7 - 2) / 2, y1);
    const QString date = c.fitOrCut(fonts::pGothic(), c.cell(4, 1), 12, 5, 1, valueWidth);
    c.printCentred(date, (valueLeft + c.X(10)) / 2, y1);
    const QString site = c.fitOrCut(fonts::pGothic(), c.cell(2, 2), 12, 5, 0.5, x7 - 2 - x1 - 2);
    c.printCentred(site, (x1 - 2 + x7 - 2) / 2, y2);
    const QString tester = c.fitOrCut(fonts::pGothic(), c.cell(4, 2), 12, 5, 1, valueWidth);
    c.printCentred(tester, (valueLeft + c.X(10)) / 2, y2);
}

// The test's own numbers put into m = log(s1/s2) / (t2 - t1) and
// k = 0.66 de^2 log(B L / D) / L m, in cm and cm/s. Without a usable fit
// the lines and symbols stand with blanks for the figures.
void workedCalculation(const SheetContext &c)
{
    const TestRecord &r = c.record;
    DrawTarget &t = c.target;
    const double y8 = c.Y(8);
    const double cx = c.X(11) - 141;
    const double cx2 = c.X(11) - 146;
    const QString blank = QStringLiteral("    ");

    c.font(fonts::mincho(), 8);
    c.printCentredHBottom(QStringLiteral("log(s1/s2)"), cx, y8 + 2.5);
    c.printCentredH(QStringLiteral("t2-t1"), cx, y8 + 3.5);
    c.printLeftCentredV(QStringLiteral("m="), cx - 15, y8 + 3);
    c.pen(c.page.thinFrame);
    t.line(cx - 10, y8 + 3, cx + 10, y8 + 3);

    // The operands take the decimals that make them give the printed
    // gradient, and print as the graph's labels print them.
    const GradientOperands operands = PrintedOperands(c, BasicGraphStyle());
    const bool fitted = !operands.t1.isEmpty();
    auto figure = [&](auto v, const char16_t *pattern) {
        return fitted ? FormatValue(v, QStringView(pattern)) : blank;
    };
    auto operand = [&](const QString &text) { return fitted ? text : blank; };
    const QString numerator = QStringLiteral("log(") + operand(operands.s1) + QStringLiteral("/")
        + operand(operands.s2) + QStringLiteral(")");
    const QString denominator = operand(operands.t2) + QStringLiteral("-") + operand(operands.t1);
    // The numerator sets the size; a denominator wider than it (a long
    // time) sets it smaller, so neither runs out of the column.
    const double size = std::min(c.autoFit(fonts::gothic(), numerator, 8, 2, 0.1, 30),
                                 c.autoFit(fonts::gothic(), denominator, 8, 2, 0.1, 30));
    c.font(fonts::gothic(), size);
    const double w = t.textWidth(numerator);
    c.printLeftBottom(numerator, cx2 - 10, y8 + 16.5);
    c.printCentredH(denominator, cx2 - 10 + w / 2, y8 + 17.5);
    c.font(fonts::gothic(), 8);
    c.printLeftCentredV(QStringLiteral("m="), cx2 - 15, y8 + 17);
    c.pen(c.page.thinFrame);
    t.line(cx2 - 10, y8 + 17, cx2 - 10 + w, y8 + 17);

    const PowerText gradient = GradientPower(c);
    const PowerText k = KPowerCmPerS(c);
    const float length = std::fabs(r.SectionDepth[1] - r.SectionDepth[0]);
    const QString lengthCm = figure(length * 100, u"0.0");
    // A line at 8 pt from x = 4, its top set from its bottom or middle,
    // and the exponent in line at 6 pt. Long figures shrink the line to the
    // column left of the graphs, never cut.
    const double room = c.X(3) - 4 - 1;
    auto line = [&](const QString &text, const PowerText &power, double y, bool centred) {
        const QString whole = text + power.mantissa;
        c.font(fonts::gothic(), 6);
        const double exponentWidth = t.textWidth(power.exponent);
        const double size = c.autoFit(fonts::gothic(), whole, 8, 2, 0.1, room - exponentWidth);
        const double h = t.textHeight(whole);
        t.setCurrentX(4);
        t.setCurrentY(centred ? y - h / 2 : y - h);
        t.print(whole, true);
        c.printExponent(power.exponent, size * 0.75);
    };
    line(QStringLiteral(" =  "), gradient, y8 + 24, true);
    line(QStringLiteral("k= 0.66×") + figure(r.EquivDiameter * 100, u"0.00"), {QString(), QStringLiteral(" 2")},
         y8 + 34.5, false);
    line(QStringLiteral("  ×log(") + figure(r.AquiferCase == 0 ? 4 : 2, u"0") + QStringLiteral("･") + lengthCm
             + QStringLiteral("/") + figure(r.HoleDiameter * 100, u"0.0") + QStringLiteral(")"),
         {}, y8 + 38.5, false);
    line(QStringLiteral("  ÷") + lengthCm + QStringLiteral("×"), gradient.empty() ? PowerText{blank, QString()} : gradient,
         y8 + 42.5, false);
    // Where k cannot be given the setting's text stands, with no exponent.
    line(QStringLiteral(" =  "), k.empty() ? PowerText{c.settings.KaisekiFuno, QString()} : k, y8 + 48, true);

    PrintRoundingNote(c, operands, c.X(0) + 2, c.Y(10) - 1, c.X(3) - c.X(0) - 3);
}

} // namespace

void DrawSheetBasic(const SheetContext &c)
{
    c.placeSheet();

    basicFrame(c);
    basicHeader(c);
    DrawConditionsBlock(c);
    for (int g = 0; g < 3; ++g)
        DrawReadingHeadings(c, GroupWidth * g, 0.5);
    // Ten rows down the first group, then the second, then the third.
    DrawPageReadings(c, GroupRows);

    c.font(fonts::mincho(), 9);
    c.printAt(QStringLiteral("特記事項"), c.X(0) + 1, c.Y(10) + 0.5);

    DrawSheetGraphs(c, BasicGraphStyle());
    workedCalculation(c);
    DrawFormulaAndRemarks(c, {c.X(0) + 40, c.Y(6) + 3, c.X(6) + 40, c.Y(10)});
}

} // namespace aquivo
