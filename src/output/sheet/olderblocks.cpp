/*
 * Draws the blocks that the basic and JGS1995 sheets share: the four condition rows, the
 * reading-table headings and values, the two k formulas with the test-hole figure, and the
 * remarks. Each block reads the record, layout and settings from the SheetContext and prints
 * through its target at grid points from X() and Y(). GradientPower and KPowerCmPerS turn the
 * record's stored mantissa and exponent into PowerText, and the conditions block and the basic
 * sheet's worked calculation print that text. Readings are drawn only when the context has them,
 * and only for the current page's range.
 */
#include "olderstyles.h"

#include "fitnumber.h"
#include "sheetblocks.h"

#include "core/numberformat.h"

#include <cmath>

namespace aquivo {

namespace {

// Appended to a mantissa so that the exponent printed after it reads as a power of ten.
const QString kTimes10 = QStringLiteral("×10");

// A condition value fills its cell at 10 pt, smaller when a typed text
// (weather, test time) is wider than the cell, and cut at the cell's edge
// when it is still too wide at 5 pt.
void conditionValue(const SheetContext &c, const QString &value, double left, double right, double yc)
{
    // The fitted width is the cell less 1 mm, centred on the cell: for a cell from 20 to 40 mm the
    // text fits within 19 mm and centres at 30.
    c.printCentred(c.fitOrCut(fonts::pGothic(), value, 10, 5, 0.5, right - left - 1), (left + right) / 2, yc);
}

void label(const SheetContext &c, const QString &text, double left, double right, double yc)
{
    // 11 mm is kept free at the right for the unit, and the centre moves 4.5 mm left: from 0 to 30
    // mm the label fits within 19 mm, centred at 10.5.
    c.printCentred(c.fitOrCut(fonts::mincho(), text, 9, 3, 0.5, right - left - 11), (left + right - 9) / 2, yc);
}

void unit(const SheetContext &c, const QString &text, double right, double yc)
{
    c.font(fonts::mincho(), 9);
    // Right-aligned 1 mm inside the cell's right edge, so it shares the strip that label() leaves
    // free.
    c.printRightCentredV(text, right - 1, yc);
}

// One k formula under its heading; y is its fraction bar.
void formula(const SheetContext &c, double x, double headingY, double y, const QString &heading, const QString &log)
{
    c.font(fonts::mincho(), 8);
    c.printLeftCentredV(heading, x - 34, headingY);
    const QString factor = QStringLiteral("0.66d");
    c.target.setCurrentX(x - 28.5);
    // The factor's bottom sits 0.5 mm above the fraction bar, so the numerator reads above it.
    c.target.setCurrentY(y - 0.5 - c.target.textHeight(factor));
    c.target.print(factor, true);
    c.printExponent(QStringLiteral("2"), 5);
    // Restores 8 pt, scaled like the page's other fonts, so the log term does not print at the
    // exponent's 5 pt.
    c.target.setFontSize(8 * c.page.fontScale);
    c.target.print(log, true);
    c.printLeftCentredV(QStringLiteral("k="), x - 34, y);
    c.printLeftCentredV(QStringLiteral("･m"), x - 7, y);
    c.printAt(QStringLiteral("L"), x - 17, y + 0.5);
    c.pen(c.page.thinFrame);
    // The bar runs between "k=" at x-34 and "･m" at x-7.
    c.target.line(x - 29, y, x - 8, y);
}

void testHoleFigure(const SheetContext &c, double fx, double fy)
{
    const TestRecord &r = c.record;
    c.font(fonts::mincho(), 8);
    c.printAt(QStringLiteral("試験孔の状態"), fx - 4, c.Y(10) + 0.5);

    // An empty value prints as four spaces so the brackets keep their place; typed is false only
    // for the computed section length.
    auto bracketed = [](const QString &value, bool typed = true) {
        return HoleLabel{QStringLiteral("("), value.isEmpty() ? QStringLiteral("    ") : value, QStringLiteral(")m"),
                         typed};
    };
    // The section length is |depth[1] - depth[0]| to two decimals: depths 3.5 and 5.25 give
    // "1.75".
    DrawTestHole(c, fx, fy, bracketed(r.BoundaryDistance[0]),
                 bracketed(FormatValue(std::fabs(r.SectionDepth[1] - r.SectionDepth[0]), u"0.00"), false),
                 bracketed(r.BoundaryDistance[1]));

    c.font(fonts::mincho(), 5);
    // Offsets below fy: two-line captions for the upper and lower boundary distances and one line
    // for the section length.
    const std::pair<const char16_t *, double> captions[] = {
        {u"試験区間上端と帯水層", 14.25}, {u"境 界 面 と の 距 離", 16.75}, {u"試 験 区 間 の 長 さ", 20.5},
        {u"試験区間下端と帯水層", 24.25}, {u"境 界 面 と の 距 離", 26.75}};
    for (const auto &[text, dy] : captions)
        c.printLeftCentredV(QString::fromUtf16(text), fx + 24, fy + dy);
}

} // namespace

PowerText GradientPower(const SheetContext &c)
{
    const TestRecord &r = c.record;
    if (!c.fitUsable() || r.GradientMantissa.isEmpty())
        return {};
    return {r.GradientMantissa + kTimes10, r.GradientExponent};
}

PowerText KPowerCmPerS(const SheetContext &c)
{
    const TestRecord &r = c.record;
    bool ok = false;
    // A non-numeric exponent makes k empty, the same as having no fit.
    const int exponent = r.KExponent.toInt(&ok);
    // e.g. KExponent "-6" (m/s) prints as exponent "-4" (cm/s).
    if (!c.fitUsable() || r.KMantissa.isEmpty() || !ok)
        return {};
    // m/s to cm/s moves the decimal point two places.
    return {r.KMantissa + kTimes10, FormatValue(exponent + 2, u"0")};
}

void DrawConditionsBlock(const SheetContext &c)
{
    const double p = c.layout.rowPitch;
    const double x0 = c.X(0), x2 = c.X(2), x4 = c.X(4), x6 = c.X(6), x7 = c.X(7), x9 = c.X(9), x10 = c.X(10);
    const bool values = c.hasReadings();
    c.target.setForeColor(0);

    // Sheet rows 3 to 6; yc is each row's middle, Y(3) + (i + 0.5) × pitch.
    for (int i = 0; i <= 3; ++i) {
        const int row = 3 + i;
        const double yc = c.Y(3) + (i + 0.5) * p;

        label(c, c.cell(1, row), x0, x2, yc);
        unit(c, c.cell(2, row), x2, yc);
        if (values)
            conditionValue(c, c.cell(3, row), x2, x4, yc);

        if (row < 6) {
            label(c, c.cell(4, row), x4, x6, yc);
        } else {
            // Row 6's middle label has two 7 pt lines, at 0.27 and 0.73 of the row, on the label's
            // shifted centre.
            c.font(fonts::mincho(), 7);
            c.printCentred(c.cell(4, 6), (x4 + x6 - 9) / 2, c.Y(3) + 3.27 * p);
            c.printCentred(c.cell(10, 6), (x4 + x6 - 9) / 2, c.Y(3) + 3.73 * p);
        }
        unit(c, c.cell(5, row), x6, yc);
        if (values) {
            if (row < 6) {
                conditionValue(c, c.cell(6, row), x6, x7, yc);
            } else {
                const PowerText gradient = GradientPower(c);
                c.font(fonts::pGothic(), 10);
                // The exponent prints at 7 pt, and the pair centres 1 mm left of the cell's
                // middle.
                c.printCentredWithExponent(gradient.mantissa, gradient.exponent, (x6 + x7) / 2 - 1, yc, 7);
            }
        }

        label(c, c.cell(7, row), x7, x9, yc);
        unit(c, c.cell(8, row), x9, yc);
        if (values) {
            if (row < 6) {
                conditionValue(c, c.cell(9, row), x9, x10, yc);
            } else {
                // Without a result the setting's text stands where k would.
                const PowerText k = KPowerCmPerS(c);
                c.font(fonts::pGothic(), 10);
                c.printCentredWithExponent(k.empty() ? c.settings.KaisekiFuno : k.mantissa, k.exponent,
                                           (x9 + x10) / 2 - 1, yc, 7);
            }
        }
    }
}

void DrawReadingHeadings(const SheetContext &c, double offset, double step)
{
    const double top = c.Y(4);
    const double h = c.Y(5) - top;
    const double columns[3][2] = {{c.X(0), c.X(1)}, {c.X(1), c.X(3)}, {c.X(3), c.X(4)}};
    for (int col = 1; col <= 3; ++col) {
        const double mid = offset + (columns[col - 1][0] + columns[col - 1][1]) / 2;
        const QString &l1 = c.cell(col, 7);
        const QString &l2 = c.cell(col, 8);
        c.autoFit(fonts::mincho(), l1, 9, 3, step, columns[col - 1][1] - columns[col - 1][0] - 3);
        c.printCentred(l1, mid, top + (l2.isEmpty() ? h / 3 : h / 4));
        c.printCentred(l2, mid, top + h / 2);
        c.printCentred(c.cell(col, 9), mid, top + 3 * h / 4);
    }
}

void DrawPageReadings(const SheetContext &c, int rowsPerGroup)
{
    const TestRecord &r = c.record;
    const int n = c.readingCount();
    if (!c.hasReadings())
        return;
    // First and last are inclusive reading indices of this page.
    const int first = c.layout.firstReading(c.page.currentPage);
    // The split was made at the load; readings removed since are not read.
    const int last = std::min(c.layout.lastReading(c.page.currentPage), n);
    // Each value right-aligned 4 mm inside its column at 10 pt; a long one
    // shrinks rather than cross the column's left edge, and is never cut.
    auto value = [&](const QString &text, double left, double right, double y) {
        PrintNumberRight(c, text, right - 4, y, 10, 5, 0.5, right - 4 - left - 1);
    };
    for (int i = first; i <= last; ++i) {
        const int k = i - first;
        // Every rowsPerGroup readings move 60 mm right: with 10 rows, k = 23 lands in the third
        // group (offset 120), row 3.
        const double offset = 60.0 * (k / rowsPerGroup);
        const double y = c.Y(5) + (k % rowsPerGroup + 0.5) * c.layout.rowPitch;
        value(FormatValue(r.ElapsedTime[i], u"0.00"), offset + c.X(0), offset + c.X(1), y);
        // Levels are stored in m and printed in cm with one decimal.
        value(FormatValue(r.Level[i][0] * 100, u"0.0"), offset + c.X(1), offset + c.X(3), y);
        value(FormatValue(r.Level[i][1] * 100, u"0.0"), offset + c.X(3), offset + c.X(4), y);
    }
}

void DrawFormulaAndRemarks(const SheetContext &c, const FormulaAnchors &a)
{
    c.target.setForeColor(0);
    const double x = a.formulaX, y = a.formulaY;
    c.font(fonts::mincho(), 8);
    c.printLeftCentredV(QStringLiteral("透水係数算定式"), x - 37, y + 3);
    formula(c, x, y + 8, y + 14.5, QStringLiteral("不圧状態にある地盤"), QStringLiteral("log(2L/D)"));
    formula(c, x, y + 21, y + 27, QStringLiteral("被圧状態にある地盤"), QStringLiteral("log(4L/D)"));

    const bool nonSteady = c.layout.method == MethodNonSteady;
    if (nonSteady)
        testHoleFigure(c, a.figureX, a.figureY);

    // The remarks stop 5 mm inside the frame, or 10 mm short of the test-hole figure, or 50 mm
    // short on the JGS1995 sheet.
    double rightLimit = c.X(10) - 5;
    if (nonSteady)
        rightLimit = a.figureX - 10;
    else if (c.layout.drawStyle == StyleJgs1995)
        rightLimit = c.X(10) - 50;
    DrawRemarks(c, c.X(0) + 5, c.Y(10) + 5, rightLimit, c.Y(11));
    // Leaves 10 pt pGothic as the current font after the block.
    c.font(fonts::pGothic(), 10);
}

} // namespace aquivo
