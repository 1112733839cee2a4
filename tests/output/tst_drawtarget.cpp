/*
 * Checks the recording draw target and the font-fitting helpers built on it. It covers origin
 * offsets, pens and the last point, print positions, font size limits and the palette. It also
 * compares FitFontSize and SheetContext::fitOrCut against plain step-down references: steppedFit
 * walks sizes one step at a time and steppedCut drops characters one at a time. Both must give the
 * same size and text. CountingTarget records how many measurements the faster search makes and how
 * many characters they cover.
 */
#include "recordingtarget.h"

#include "core/settings.h"
#include "core/testrecord.h"
#include "output/sheet/sheetcontext.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace aquivo;
using namespace aquivo::test;

TEST(DrawTarget, OriginPenAndLastPoint)
{
    RecordingTarget t;
    // With scale left -25 and top -7, point (0, 0) is recorded at (25, 7): each recorded
    // coordinate is the given one minus the scale origin.
    t.setScaleLeft(-25);
    t.setScaleTop(-7);
    t.setDrawWidth(0); // never thinner than one pixel
    t.setDrawStyle(StyleDotted);
    t.setForeColor(4);
    // lineTo starts from this line's end (10, 5), so it is recorded from (35, 12) to (45, 12).
    t.line(0, 0, 10, 5);
    t.lineTo(20, 5);
    t.line(0, 1, 1, 1, 9);
    ASSERT_EQ(t.lines.size(), 3u);
    EXPECT_DOUBLE_EQ(t.lines[0].x1, 25);
    EXPECT_DOUBLE_EQ(t.lines[0].y1, 7);
    // The width set to 0 shows up as width 1 in the pen.
    EXPECT_EQ(t.lines[0].pen, (DrawPen{1, StyleDotted, 4}));
    EXPECT_DOUBLE_EQ(t.lines[1].x1, 35);
    EXPECT_DOUBLE_EQ(t.lines[1].y1, 12);
    EXPECT_DOUBLE_EQ(t.lines[1].x2, 45);
    EXPECT_EQ(t.lines[2].pen.color, 9);
    EXPECT_EQ(t.foreColor(), 4) << "a line's own colour leaves the fore colour";
}

TEST(DrawTarget, PrintStayingOnTheLineMovesToTheTextEnd)
{
    RecordingTarget t;
    t.setFontName(fonts::pGothic());
    t.setFontSize(10);
    t.setCurrentX(50);
    t.setCurrentY(20);
    // Printing with true keeps the line, so the exponent starts at the end of the mantissa and
    // currentX moves there. A plain print then moves currentY down one em of the current 7 pt
    // size.
    t.print(QStringLiteral("2.93×10"), true);
    t.setFontSize(7);
    t.print(QStringLiteral("-6"), true);
    ASSERT_EQ(t.texts.size(), 2u);
    EXPECT_DOUBLE_EQ(t.texts[1].left, t.texts[0].right());
    EXPECT_DOUBLE_EQ(t.texts[1].top, 20);
    EXPECT_DOUBLE_EQ(t.currentX(), t.texts[1].right());
    t.print(QStringLiteral("次"));
    EXPECT_DOUBLE_EQ(t.currentY(), 20 + RecordingTarget::emMm(7));
}

TEST(DrawTarget, FontSizesStayWithinWhatAPageShows)
{
    test::RecordingTarget t;
    // Zero, negative, infinite and NaN sizes are all held at MinFontPoints; only a finite oversize
    // is held at MaxFontPoints.
    const struct { double set; double held; } cases[] = {
        {9.5, 9.5}, {0, MinFontPoints}, {-4, MinFontPoints}, {1e17, MaxFontPoints},
        {std::numeric_limits<double>::infinity(), MinFontPoints}, {std::numeric_limits<double>::quiet_NaN(), MinFontPoints},
    };
    for (const auto &c : cases) {
        t.setFontSize(c.set);
        EXPECT_EQ(t.fontSize(), c.held) << c.set;
    }
}

TEST(DrawTarget, Palette)
{
    EXPECT_EQ(PaletteColor(0), (PaletteRgb{0, 0, 0}));
    EXPECT_EQ(PaletteColor(7), (PaletteRgb{192, 192, 192}));
    EXPECT_EQ(PaletteColor(9), (PaletteRgb{0, 0, 255}));
    EXPECT_EQ(PaletteColor(12), (PaletteRgb{255, 0, 0}));
    EXPECT_EQ(PaletteColor(15), (PaletteRgb{255, 255, 255}));
    // Indices outside 0..15, such as 16 and -1, give black.
    EXPECT_EQ(PaletteColor(16), (PaletteRgb{0, 0, 0}));
    EXPECT_EQ(PaletteColor(-1), (PaletteRgb{0, 0, 0}));
}

namespace {

// Counts the measurements a fitting makes and how many characters they took.
class CountingTarget : public RecordingTarget
{
public:
    // These counters are mutable because measureWidth is const.
    mutable int measured = 0;
    mutable qint64 characters = 0;

protected:
    double measureWidth(const QString &text, const DrawFont &font) const override
    {
        ++measured;
        characters += text.size();
        return RecordingTarget::measureWidth(text, font);
    }
};

// The fitting as it steps down one size at a time, for comparison.
double steppedFit(DrawTarget &t, const QString &text, double from, double to, double step, double width,
                  bool mayEqual, double scale)
{
    for (int k = 0;; ++k) {
        const double size = from - k * step;
        // The 1e-9 slack lets the last size be reached despite rounding: from 9 by 0.5, 9 - 6 ×
        // 0.5 = 6 is tried, but 5.5 is below 6.05 and stops the loop.
        if (size < to - 1e-9)
            break;
        // The size set is scaled, but the size returned is not.
        t.setFontSize(size * scale);
        const double w = t.textWidth(text);
        if (w < width || (mayEqual && w == width))
            return size;
    }
    // When no size fits, the smallest size is left set and returned.
    t.setFontSize(to * scale);
    return to;
}

QString steppedCut(DrawTarget &t, const QString &text, double width)
{
    if (t.textWidth(text) < width)
        return text;
    for (qsizetype n = text.size() - 1; n > 0; --n) {
        // A cut after a high surrogate would split a pair such as 𠀋, so that length is skipped.
        if (text.at(n - 1).isHighSurrogate())
            continue;
        const QString cut = text.left(n) + QStringLiteral("…");
        if (t.textWidth(cut) < width)
            return cut;
    }
    // When no prefix fits, the ellipsis alone is the result, even if it is wider than the width.
    return QStringLiteral("…");
}

QStringList sampleTexts()
{
    QStringList texts{QString(), QStringLiteral("a"), QStringLiteral("地下水調査"), QStringLiteral("No.12 砂礫層"),
                      QStringLiteral("ＢＨ－１２　地盤高 ＋12.50m"), QString::fromUtf16(u"𠀋𠀋a𠀋b𠀋")};
    // A 120-character text of kanji, surrogate pairs and letters, long enough to need many cut
    // lengths.
    QString mixed;
    for (int i = 0; i < 120; ++i)
        mixed += (i % 3 == 0) ? QStringLiteral("試") : (i % 7 == 0 ? QString::fromUtf16(u"𠀋") : QStringLiteral("x"));
    texts << mixed;
    return texts;
}

} // namespace

TEST(FitFontSize, SearchGivesTheSizeOfSteppingDown)
{
    RecordingTarget searched, stepped;
    searched.setFontName(fonts::mincho());
    stepped.setFontName(fonts::mincho());
    const struct { double from, to, step; bool mayEqual; double scale; } ranges[] = {
        {20, 6, 0.1, false, 1}, {10, 6, 0.5, true, 1}, {12, 12, 0.1, false, 1}, {9, 6.05, 0.5, false, 0.98},
        {16, 4, 0.25, true, 1.02},
    };
    int compared = 0;
    for (const auto &r : ranges) {
        for (const QString &text : sampleTexts()) {
            for (double width = 0; width <= 120; width += 0.37) {
                const double a = FitFontSize(searched, text, r.from, r.to, r.step, width, r.mayEqual, r.scale);
                const double b = steppedFit(stepped, text, r.from, r.to, r.step, width, r.mayEqual, r.scale);
                ASSERT_EQ(a, b) << text.toStdString() << " width " << width << " from " << r.from;
                ASSERT_EQ(searched.fontSize(), stepped.fontSize());
                ++compared;
            }
            // Exactly as wide as a step's size: equal counts only when asked.
            stepped.setFontSize(r.to + r.step);
            const double exact = stepped.textWidth(text);
            EXPECT_EQ(FitFontSize(searched, text, r.from, r.to, r.step, exact, r.mayEqual, 1),
                      steppedFit(stepped, text, r.from, r.to, r.step, exact, r.mayEqual, 1));
        }
    }
    // About 325 widths × 7 texts × 5 ranges, over 11000 comparisons in all.
    EXPECT_GT(compared, 5000);
}

TEST(FitOrCut, SameSizeAndCutAsSteppingWithFewMeasurements)
{
    SheetLayout layout;
    const SheetPageState page;
    SheetGraphScale scale;
    const TestRecord record;
    const AppSettings settings;
    for (const QString &text : sampleTexts()) {
        for (double width = 0; width <= 80; width += 1.3) {
            CountingTarget t;
            const SheetContext c{t, record, settings, layout, page, scale};
            // The reference fits from 10 down to 6 and then cuts at whatever size the fit left
            // set, so both size and text must match.
            const QString fitted = c.fitOrCut(fonts::mincho(), text, 10, 6, 0.1, width);

            RecordingTarget ref;
            ref.setFontName(fonts::mincho());
            steppedFit(ref, text, 10, 6, 0.1, width, false, 1);
            ASSERT_EQ(fitted, steppedCut(ref, text, width)) << text.toStdString() << " width " << width;
            ASSERT_EQ(t.fontSize(), ref.fontSize());
        }
    }
}

// A cut costs a few measurements a doubling of the text, and each of them
// takes about the part that is printed, not the whole text.
TEST(FitOrCut, LongTextsAreMeasuredLogarithmicallyOften)
{
    SheetLayout layout;
    const SheetPageState page;
    SheetGraphScale scale;
    const TestRecord record;
    const AppSettings settings;
    for (const qsizetype n : {100, 1000, 32000, 200000}) {
        SCOPED_TRACE(n);
        // One repeated CJK character, so every prefix has a predictable width.
        const QString name = QString(n, QChar(0x8abf)); // 調
        CountingTarget t;
        const SheetContext c{t, record, settings, layout, page, scale};
        const QString fitted = c.fitOrCut(fonts::mincho(), name, 12, 6, 0.1, 60);
        EXPECT_TRUE(fitted.endsWith(QStringLiteral("…")));
        EXPECT_LT(t.textWidth(fitted), 60);
        // Adding one more character before the ellipsis reaches 60, so the cut kept the longest
        // prefix that fits.
        EXPECT_GE(t.textWidth(fitted.left(fitted.size() - 1) + QStringLiteral("調…")), 60);
        const double logN = std::log2(double(n));
        // For n = 200000, log2 n ≈ 17.6, which allows at most 39 measurements.
        EXPECT_LE(t.measured, 2 * logN + 4) << "measurements";
        EXPECT_LE(t.characters, 8 * fitted.size() * (logN + 1)) << "characters measured";
    }
}
