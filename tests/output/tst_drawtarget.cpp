#include "recordingtarget.h"

#include <gtest/gtest.h>

#include <limits>

using namespace aquivo;
using namespace aquivo::test;

TEST(DrawTarget, OriginPenAndLastPoint)
{
    RecordingTarget t;
    t.setScaleLeft(-25);
    t.setScaleTop(-7);
    t.setDrawWidth(0); // never thinner than one pixel
    t.setDrawStyle(StyleDotted);
    t.setForeColor(4);
    t.line(0, 0, 10, 5);
    t.lineTo(20, 5);
    t.line(0, 1, 1, 1, 9);
    ASSERT_EQ(t.lines.size(), 3u);
    EXPECT_DOUBLE_EQ(t.lines[0].x1, 25);
    EXPECT_DOUBLE_EQ(t.lines[0].y1, 7);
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
    EXPECT_EQ(PaletteColor(16), (PaletteRgb{0, 0, 0}));
    EXPECT_EQ(PaletteColor(-1), (PaletteRgb{0, 0, 0}));
}
