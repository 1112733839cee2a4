#include "jgs2003.h"

namespace aquivo {

namespace {

// One half of a conditions row: label, unit and value in cells column ..
// column + 2, the value between unitRight and right. A free-text value
// (weather, geology) may be longer than its cell; it is set smaller rather
// than run over the frame, and cut at the frame when even 5 pt is too
// wide. Values need readings, except a printed choice, which is set like
// the labels.
void conditionHalf(const SheetContext &c, int row, int column, double left, double unitRight, double right,
                   bool choice, double yc)
{
    c.autoFit(fonts::mincho(), c.cell(column, row), 9, 3, 0.5, unitRight - 15 - left - 2);
    c.printCentred(c.cell(column, row), (left + unitRight - 15) / 2, yc);
    c.font(fonts::mincho(), 9);
    c.printRightCentredV(c.cell(column + 1, row), unitRight - 1, yc);

    if (!c.hasReadings() && !choice)
        return;
    const QString &value = c.cell(column + 2, row);
    const QString shown = choice ? c.fitOrCut(fonts::mincho(), value, 9, 5, 0.5, right - unitRight - 1)
                                 : c.fitOrCut(fonts::pGothic(), value, 10, 5, 0.5, right - unitRight - 1);
    c.printCentred(shown, (unitRight + right) / 2, yc);
}

void conditions(const SheetContext &c)
{
    const bool jft = c.layout.method == MethodJft;
    const double q = c.layout.secondRowPitch;
    const double x1 = c.X(1), x6 = c.X(6), x7 = c.X(7), x9 = c.X(9), x10 = c.X(10);

    c.font(fonts::mincho(), 9);
    c.printCentred(QStringLiteral("試験条件"), (c.X(0) + x1) / 2, (c.Y(3) + c.Y(4)) / 2);

    for (int row = 3; row <= 9; ++row) {
        const double yc = c.Y(3) + (row - 3 + 0.5) * q;
        conditionHalf(c, row, 1, x1, x6, x7, !jft && (row == 3 || row == 6), yc);
        conditionHalf(c, row, 4, x7, x9, x10, jft && row == 5, yc);
    }
}

// Two lines through the printed alternative that was not chosen.
void strikeThrough(const SheetContext &c)
{
    const TestRecord &r = c.record;
    const double q = c.layout.secondRowPitch;
    auto strike = [&](int row, double from, double to) {
        const double yc = c.Y(3) + (row - 3 + 0.5) * q;
        c.pen(c.page.thickFrame, StyleSolid, 0);
        c.target.line(from, yc - 0.5, to, yc - 0.5);
        c.target.line(from, yc + 0.5, to, yc + 0.5);
    };
    const double x6 = c.X(6), x9 = c.X(9);
    if (c.layout.method == MethodNonSteady) {
        if (r.PackerType == 1)
            strike(3, x6 + 2.5, x6 + 21.5);
        else
            strike(3, x6 + 25, x6 + 31.5);
        if (r.EquilibriumTiming == 1)
            strike(6, x6 + 5.5, x6 + 15.5);
        else
            strike(6, x6 + 18.5, x6 + 28.5);
    } else {
        if (r.PackerType == 1)
            strike(5, x9 + 4, x9 + 17);
        else
            strike(5, x9 + 20, x9 + 30);
    }
}

// Mantissa and "×10" centred on cx, then the exponent in line.
void powerOfTen(const SheetContext &c, const QString &mantissa, const QString &exponent, double cx, double cy)
{
    c.font(fonts::pGothic(), 10);
    c.printCentredWithExponent(mantissa, exponent, cx, cy, 7);
}

void tableResults(const SheetContext &c)
{
    const TestRecord &r = c.record;
    const double p = c.layout.rowPitch;
    const double y10 = c.Y(10);

    c.font(fonts::mincho(), 9);
    c.printCentred(QStringLiteral("試　　　験　　　記　　　録"), (c.X(0) + c.X(10)) / 2,
                   c.Y(4) + 0.5 * c.layout.secondRowPitch);
    c.printCentred(QStringLiteral("試　　　験　　　結　　　果"), (c.X(0) + c.X(10)) / 2, y10 + 0.5 * p);

    for (int j = 0; j <= 3; ++j) {
        const double yr = y10 + (1.5 + j) * p;
        c.autoFit(fonts::mincho(), c.cell(1, 13 + j), 9, 3, 0.5, c.X(3) - 13 - c.X(0) - 2);
        c.printCentred(c.cell(1, 13 + j), (c.X(0) + c.X(3) - 13) / 2, yr);
        c.font(fonts::mincho(), 9);
        c.printRightCentredV(c.cell(2, 13 + j), c.X(3) - 1, yr);
    }

    const double yg = y10 + 1.5 * p;
    const double x4 = c.X(4), x11 = c.X(11), x12 = c.X(12), x13 = c.X(13), x10 = c.X(10);
    c.autoFit(fonts::mincho(), c.cell(3, 13), 9, 3, 0.5, x11 - 10 - x4 - 2);
    c.printCentred(c.cell(3, 13), (x4 + x11 - 10) / 2, yg);
    c.font(fonts::mincho(), 9);
    c.printRightCentredV(c.cell(4, 13), x11 - 1, yg);
    // A fitted range whose analysis failed (too few points, no section
    // length) leaves the result texts empty: print no bare "×10" then, and
    // say k could not be worked out.
    const bool fitted = c.fittedRangeExists();
    const bool gradient = fitted && !r.GradientMantissa.isEmpty();
    const bool k = fitted && !r.KMantissa.isEmpty();
    const QString times10 = QStringLiteral("×10");
    powerOfTen(c, gradient ? r.GradientMantissa + times10 : QString(), gradient ? r.GradientExponent : QString(),
               (x11 + x12) / 2 - 1, yg);

    c.autoFit(fonts::mincho(), c.cell(5, 13), 9, 3, 0.5, x13 - 10 - x12 - 2);
    c.printCentred(c.cell(5, 13), (x12 + x13 - 10) / 2, yg);
    c.font(fonts::mincho(), 9);
    c.printRightCentredV(c.cell(6, 13), x13 - 1, yg);
    powerOfTen(c, k ? r.KMantissa + times10 : c.settings.KaisekiFuno, k ? r.KExponent : QString(),
               (x13 + x10) / 2 - 1, yg);
}

} // namespace

void DrawJgs2003Table(const SheetContext &c)
{
    conditions(c);
    strikeThrough(c);
    tableResults(c);
}

} // namespace aquivo
