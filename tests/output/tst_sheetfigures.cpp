// A client checks a data sheet by reading it: its calculation must give its
// printed result from its printed operands, no label may print over
// another, no reading may be hidden and no text may be cut unmarked.

#include "drawnpage.h"
#include "sheetchecks.h"
#include "sheetfixtures.h"

#include "core/analysis.h"
#include "core/numberformat.h"
#include "output/sheet/sheetgraphs.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

using namespace aquivo;
using namespace aquivo::test;

namespace {

using Text = RecordingTarget::Text;

const int kStyles[] = {StyleBasic, StyleJgs1995, StyleJgs2003};

// A fixture of tests/data/sheet in the method given.
TestRecord loaded(const char *file, int method)
{
    TestRecord r = LoadAnalysed(QString::fromLatin1(file));
    r.TestMethod = std::int16_t(method);
    return r;
}

struct Case
{
    const char *name;
    std::function<TestRecord(int method)> make;
};

// The hard tests: operands that their usual decimals make give
// another gradient, and calculation points close together.
const Case kHardCases[] = {
    // s 0.105 -> 0.103 m over 180 s: log(10.5/10.3)/180 gives +34%.
    {"slow recovery", [](int m) { return loaded("slow.jfe", m); }},
    // t2 = 0.15 s prints as 0.2 in one decimal: -25%.
    {"readings every 0.05 s", [](int m) { return loaded("fast.jfe", m); }},
    // s 0.05 -> 0.025 m over 45 s.
    {"small head", [](int m) { return loaded("smallhead.jfe", m); }},
    // Calculation points at readings 1 and 2, at 0 and 1 s.
    {"points 1 and 2", [](int m) { return loaded("close12.jfe", m); }},
    // The automatic fit on readings 1 to 4 of 500, 1.5 s on an 80 s axis.
    {"automatic fit on 1-4 of 500", [](int m) { return loaded("auto500.jfe", m); }},
    {"worked example", [](int m) { return loaded("worked_jft.jfe", m); }},
    {"a reading at h0", [](int m) { return loaded("zeromid.jfe", m); }},
    {"reading 1 at h0", [](int m) { return loaded("zerofirst.jfe", m); }},
    // Two readings at the graph's right edge, among many.
    {"pair at the edge",
     [](int m) {
         std::vector<std::pair<float, float>> readings;
         for (int i = 0; i < 40; ++i)
             readings.emplace_back(2.5f * i, float(0.2 + 8.8 * std::exp(-0.15 * i)));
         return Typed(m, readings, 38, 40);
     }},
    // Both points high and close on a flat record.
    {"flat and high",
     [](int m) {
         return Typed(m,
                      {{0, 9.6f}, {25, 9.45f}, {50, 9.3f}, {75, 9.2f}, {100, 9.1f}, {125, 8.95f}, {150, 8.85f},
                       {175, 8.7f}, {200, 8.6f}},
                      2, 3);
     }},
};

// Every page of a record in every style and both methods.
void forEachSheet(const Case &c, const std::function<void(const TestRecord &, const DrawnPage &)> &check)
{
    for (int method : {MethodJft, MethodNonSteady}) {
        const TestRecord r = c.make(method);
        for (int style : kStyles) {
            SCOPED_TRACE(testing::Message() << c.name << ", method " << method << ", style " << style);
            check(r, *DrawPage(r, LayoutSheet(r, style)));
        }
    }
}

// The construction labels: 8 pt P Gothic texts inside the log graph's box
// or at its foot.
std::vector<const Text *> constructionLabels(const DrawnPage &d)
{
    std::vector<const Text *> out;
    for (const Text &t : d.target.texts) {
        if (t.points == 8 && t.font == fonts::pGothic() && t.top >= d.layout.Y[8] - 1e-6
            && t.bottom() <= d.layout.Y[9] + 1e-6 && t.left >= d.layout.X[5] - 1e-6)
            out.push_back(&t);
    }
    return out;
}

double logBoxRight(const DrawnPage &d)
{
    // The basic graphs end at X11; the others at the sheet's edge, less
    // half a 4 pt mark.
    return d.layout.drawStyle == StyleBasic ? d.layout.X[11] : d.layout.X[10] - RecordingTarget::emMm(4) / 2;
}

} // namespace

TEST(SheetFigures, PrintedCalculationGivesItsPrintedGradient)
{
    for (const Case &c : kHardCases) {
        forEachSheet(c, [](const TestRecord &r, const DrawnPage &d) {
            ASSERT_FALSE(r.GradientText.isEmpty());
            QStringList problems;
            const ReadCalculation read = ReadPrintedCalculation(RecordedPage(d.target), d.layout, problems);
            EXPECT_TRUE(problems.isEmpty()) << qPrintable(problems.join(QLatin1Char('\n')));
            const auto [mantissa, exponent] = GradientFromOperands(read);
            EXPECT_EQ(mantissa, read.mantissa) << qPrintable(read.s1 + " " + read.s2 + " " + read.t1 + " " + read.t2);
            EXPECT_EQ(exponent, read.exponent);
            EXPECT_EQ(d.target.find(RoundingNote()), nullptr);
            // Never fewer decimals than the form's, and at most 4 more.
            const int sDecimals = d.layout.drawStyle == StyleJgs2003 ? 3 : 1;
            for (const QString &t : {read.t1, read.t2}) {
                const int decimals = int(t.size() - t.indexOf(QLatin1Char('.')) - 1);
                EXPECT_GE(decimals, 1) << qPrintable(t);
                EXPECT_LE(decimals, 1 + MaxExtraDecimals) << qPrintable(t);
            }
            for (const QString &s : {read.s1, read.s2}) {
                const int decimals = int(s.size() - s.indexOf(QLatin1Char('.')) - 1);
                EXPECT_GE(decimals, sDecimals) << qPrintable(s);
                EXPECT_LE(decimals, sDecimals + MaxExtraDecimals) << qPrintable(s);
            }
        });
    }
}

// The three sheets: in the form's own decimals their operands
// gave another gradient; the digits added are those they need.
TEST(SheetFigures, OperandsTakeTheDecimalsTheirGradientNeeds)
{
    struct Expect
    {
        const char *file;
        int style;
        const char *t1, *t2, *s1, *s2;
    };
    const Expect cases[] = {
        {"slow.jfe", StyleBasic, "0.0", "180.0", "10.50206", "10.31554"},
        {"slow.jfe", StyleJgs2003, "0.0", "180.0", "0.1050206", "0.1031554"},
        {"fast.jfe", StyleJgs1995, "0.00", "0.15", "501.2", "344.4"},
        {"smallhead.jfe", StyleBasic, "0.0", "45.0", "5.008", "2.496"},
    };
    for (const Expect &e : cases) {
        SCOPED_TRACE(testing::Message() << e.file << " style " << e.style);
        const TestRecord r = LoadAnalysed(QString::fromLatin1(e.file));
        const auto d = DrawPage(r, LayoutSheet(r, e.style));
        QStringList problems;
        const ReadCalculation read = ReadPrintedCalculation(RecordedPage(d->target), d->layout, problems);
        EXPECT_EQ(read.t1, QString::fromLatin1(e.t1));
        EXPECT_EQ(read.t2, QString::fromLatin1(e.t2));
        EXPECT_EQ(read.s1, QString::fromLatin1(e.s1));
        EXPECT_EQ(read.s2, QString::fromLatin1(e.s2));
        // The form's own decimals give another gradient.
        const int sDecimals = e.style == StyleJgs2003 ? 3 : 1;
        auto usual = [](const QString &v, int decimals) { return FormatValue(v.toDouble(), FormatPattern(decimals)); };
        const ReadCalculation rounded{usual(read.t1, 1), usual(read.t2, 1), usual(read.s1, sDecimals),
                                      usual(read.s2, sDecimals), read.mantissa, read.exponent};
        EXPECT_NE(GradientFromOperands(rounded), std::make_pair(read.mantissa, read.exponent));
    }
}

// Operands that even 4 more decimals cannot make give the printed
// gradient: the calculation as it stands, and one line that says so.
TEST(SheetFigures, NoteWhereNoDecimalsMakeItCheck)
{
    // s 12.0 -> 11.5 micrometres: the finest digit, a tenth of a
    // micrometre, is still about 1% of s.
    const TestRecord r = Typed(MethodJft,
                               {{0, 1.2034e-5f}, {10, 1.1968e-5f}, {20, 1.1921e-5f}, {30, 1.1849e-5f},
                                {40, 1.1812e-5f}, {50, 1.1745e-5f}, {60, 1.1702e-5f}, {70, 1.1641e-5f},
                                {80, 1.1603e-5f}, {90, 1.1548e-5f}, {100, 1.1497e-5f}},
                               1, 11);
    ASSERT_FALSE(r.GradientText.isEmpty());
    for (int style : kStyles) {
        SCOPED_TRACE(style);
        const auto d = DrawPage(r, LayoutSheet(r, style));
        const Text *note = d->target.find(RoundingNote());
        ASSERT_NE(note, nullptr);
        // One line, inside the sheet and clear of every other text.
        EXPECT_LE(note->right(), d->layout.X[10]);
        QStringList problems;
        const ReadCalculation read = ReadPrintedCalculation(RecordedPage(d->target), d->layout, problems);
        EXPECT_TRUE(problems.isEmpty()) << qPrintable(problems.join(QLatin1Char('\n')));
        EXPECT_TRUE(Overprinted(RecordedPage(d->target)).isEmpty());
        // The form's decimals, since none do better.
        EXPECT_EQ(read.t2, QStringLiteral("100.0"));
        const int sDecimals = style == StyleJgs2003 ? 3 : 1;
        EXPECT_EQ(read.s1.size() - read.s1.indexOf(QLatin1Char('.')) - 1, sDecimals);
        // And 4 more would not have done either.
        const double unit = style == StyleJgs2003 ? 1 : 100;
        const FitPoints p = FittedPoints(r);
        const ReadCalculation finest{FormatValue(p.t1, FormatPattern(5)), FormatValue(p.t2, FormatPattern(5)),
                                     FormatValue(std::pow(10.0, p.logS1) * unit, FormatPattern(sDecimals + 4)),
                                     FormatValue(std::pow(10.0, p.logS2) * unit, FormatPattern(sDecimals + 4)),
                                     {}, {}};
        EXPECT_NE(GradientFromOperands(finest), std::make_pair(read.mantissa, read.exponent));
    }
}

TEST(SheetFigures, LabelsNeverPrintOverEachOtherGlyphByGlyph)
{
    for (const Case &c : kHardCases) {
        forEachSheet(c, [](const TestRecord &, const DrawnPage &d) {
            const PrintedPage page = RecordedPage(d.target);
            const QStringList over = Overprinted(page);
            EXPECT_TRUE(over.isEmpty()) << qPrintable(over.join(QLatin1Char('\n')));
            // The construction labels stand inside the graph's frame.
            const std::vector<const Text *> labels = constructionLabels(d);
            ASSERT_GE(labels.size(), 4u);
            for (const Text *t : labels) {
                EXPECT_GE(t->left, d.layout.X[5] - 1e-6) << qPrintable(t->text);
                EXPECT_LE(t->right(), logBoxRight(d) + 1e-6) << qPrintable(t->text);
                EXPECT_GE(t->top, d.layout.Y[8] - 1e-6) << qPrintable(t->text);
                EXPECT_LE(t->bottom(), d.layout.Y[9] + 1e-6) << qPrintable(t->text);
            }
        });
    }
}

// The lower point's label never stands above the upper point's: the
// coordinate pairs, and the short names at the left edge.
TEST(SheetFigures, LowerPointsLabelStandsBelowTheUppers)
{
    for (const Case &c : kHardCases) {
        forEachSheet(c, [](const TestRecord &r, const DrawnPage &d) {
            const FitPoints p = FittedPoints(r);
            const bool firstUpper = p.logS1 >= p.logS2;
            QStringList problems;
            const ReadCalculation read = ReadPrintedCalculation(RecordedPage(d.target), d.layout, problems);
            const Text *pair1 = nullptr, *pair2 = nullptr;
            for (const Text *t : constructionLabels(d)) {
                if (t->text.startsWith(QStringLiteral("(") + read.t1 + QStringLiteral(" ,")))
                    pair1 = t;
                if (t->text.startsWith(QStringLiteral("(") + read.t2 + QStringLiteral(" ,")))
                    pair2 = t;
            }
            if (pair1 && pair2) {
                const Text *upper = firstUpper ? pair1 : pair2;
                const Text *lower = firstUpper ? pair2 : pair1;
                EXPECT_GE(lower->bottom(), upper->bottom() - 1e-6) << qPrintable(upper->text + " " + lower->text);
            }
            const Text *s1 = d.target.find(QStringLiteral("s1"));
            const Text *s2 = d.target.find(QStringLiteral("s2"));
            if (s1 && s2) {
                EXPECT_GE((firstUpper ? s2 : s1)->bottom(), (firstUpper ? s1 : s2)->bottom() - 1e-6);
            }
        });
    }
}

// A reading whose s is 0 has no logarithm: it alone is left off the log
// s ~ t graph, which is scaled from the readings it can draw.
TEST(SheetFigures, ReadingsAtTheEquilibriumLevelArePassedByOneByOne)
{
    struct Zero
    {
        const char *file;
        int zero; // the reading at h0
    };
    for (const Zero z : {Zero{"zeromid.jfe", 3}, Zero{"zerofirst.jfe", 1}}) {
        for (int style : kStyles) {
            SCOPED_TRACE(testing::Message() << z.file << " style " << style);
            const TestRecord r = LoadAnalysed(QString::fromLatin1(z.file));
            ASSERT_EQ(r.Level[z.zero][1], 0.0f);
            const auto d = DrawPage(r, LayoutSheet(r, style));
            // The worked example's scale: s from 9.0 (or 7.2) m down to 0.62.
            EXPECT_EQ(d->scale.sTop, 10.0f);
            EXPECT_FLOAT_EQ(d->scale.sBottom, 0.5f);
            EXPECT_EQ(d->scale.lastLogIndex, 9);
            int logMarks = 0;
            for (const Text &t : d->target.texts) {
                if (t.text == QStringLiteral("●") && t.font == fonts::mincho())
                    ++logMarks;
            }
            EXPECT_EQ(logMarks, 8);
            // The data line breaks at the reading: no segment reaches the
            // graph's foot, where s = 0 would lie below every other reading.
            for (const auto &l : d->target.lines) {
                if (l.pen.width == 3 && l.pen.color == AppSettings{}.GraphLineCol) {
                    EXPECT_LT(std::max(l.y1, l.y2), d->layout.Y[9] - 1) << l.x1 << ", " << l.y1;
                }
            }
        }
    }
}

TEST(SheetFigures, RemarksCutEndInAnEllipsisClearOfTheFrame)
{
    struct Remarks
    {
        const char *file;
        bool cut;
    };
    for (const Remarks rm : {Remarks{"remarks60.jfe", true}, Remarks{"remarks6000.jfe", true},
                             Remarks{"worked_jft.jfe", false}}) {
        for (int method : {MethodJft, MethodNonSteady}) {
            const TestRecord r = loaded(rm.file, method);
            for (int style : kStyles) {
                SCOPED_TRACE(testing::Message() << rm.file << " method " << method << " style " << style);
                const auto d = DrawPage(r, LayoutSheet(r, style));
                const double frame = style == StyleJgs2003 ? d->layout.Y[12] : d->layout.Y[11];
                const double top = style == StyleJgs2003 ? d->layout.Y[11] : d->layout.Y[10];
                std::vector<const Text *> remarks;
                for (const Text &t : d->target.texts) {
                    if (t.font == fonts::pGothic() && t.points == 10 && t.top > top + 3 && t.top < frame)
                        remarks.push_back(&t);
                }
                ASSERT_FALSE(remarks.empty());
                EXPECT_EQ(remarks.back()->text == QStringLiteral("…"), rm.cut);
                EXPECT_EQ(d->target.findAll(QStringLiteral("…")).size(), rm.cut ? 1 : 0);
                for (const Text *t : remarks)
                    EXPECT_LE(t->bottom(), frame - 0.5) << qPrintable(t->text) << " at " << t->top;
                // The ellipsis follows the last character on its line.
                if (rm.cut) {
                    const Text *before = remarks[remarks.size() - 2];
                    EXPECT_NEAR(remarks.back()->left, before->right(), 1e-9);
                    EXPECT_EQ(remarks.back()->top, before->top);
                }
            }
        }
    }
}

// A mark at the end of a time axis that ends at the sheet's edge is drawn
// whole inside the sheet.
TEST(SheetFigures, MarksAtTheRightEndStayOnTheSheet)
{
    for (int method : {MethodJft, MethodNonSteady}) {
        const TestRecord r = loaded("edge.jfe", method);
        for (int style : kStyles) {
            SCOPED_TRACE(testing::Message() << "method " << method << " style " << style);
            const auto d = DrawPage(r, LayoutSheet(r, style));
            ASSERT_EQ(d->scale.levelTimeMax, 200.0f);
            ASSERT_EQ(d->scale.logTimeMax, 200.0f);
            double rightmost = 0;
            for (const Text &t : d->target.texts) {
                if (t.text == QStringLiteral("●"))
                    rightmost = std::max(rightmost, t.right());
            }
            EXPECT_LE(rightmost, d->layout.X[10] + 1e-9);
            // The last reading stands at the graph's right end.
            EXPECT_NEAR(rightmost, logBoxRight(*d) + RecordingTarget::emMm(4) / 2, 1e-9);
        }
    }
}

// The gradient formula inside the JGS1995 graph stands on white: the grid
// and the construction lines pass behind it, the readings and the fitted
// line over it. The captions take a place no line crosses.
TEST(SheetFigures, FormulaOnWhiteAndCaptionsClearOfConstructionLines)
{
    for (const Case &c : kHardCases) {
        forEachSheet(c, [](const TestRecord &, const DrawnPage &d) {
            const auto &lines = d.target.lines;
            const bool formula = d.layout.drawStyle == StyleJgs1995;
            ASSERT_EQ(d.target.fills.size(), formula ? 1u : 0u);
            if (formula) {
                const RecordingTarget::Fill &f = d.target.fills.front();
                EXPECT_EQ(f.color, 15);
                const Text *m = d.target.find(QStringLiteral("m="));
                ASSERT_NE(m, nullptr);
                EXPECT_TRUE(m->left >= f.left && m->right() <= f.right && m->top >= f.top && m->bottom() <= f.bottom);
                for (std::size_t i = 0; i < lines.size(); ++i) {
                    const bool behind = lines[i].pen.style == StyleDashed
                        || lines[i].pen.color == AppSettings{}.GraphColor;
                    const bool data = lines[i].pen.width == 3 || lines[i].pen.width == 5;
                    const bool inLogGraph = lines[i].y1 > d.layout.Y[8] && lines[i].y2 > d.layout.Y[8];
                    if (behind && inLogGraph) {
                        EXPECT_LT(i, f.linesBefore);
                    }
                    if (data && inLogGraph) {
                        EXPECT_GE(i, f.linesBefore);
                    }
                }
            }
            for (const char16_t *caption : {u"ｈ～ｔ曲線", u"logｓ～ｔ曲線"}) {
                const Text *t = d.target.find(QString::fromUtf16(caption));
                ASSERT_NE(t, nullptr);
                for (const auto &l : lines) {
                    if (l.pen.style != StyleDashed)
                        continue;
                    const double left = std::min(l.x1, l.x2), right = std::max(l.x1, l.x2);
                    const double top = std::min(l.y1, l.y2), bottom = std::max(l.y1, l.y2);
                    const bool crosses =
                        right > t->left && left < t->right() && bottom > t->top && top < t->bottom();
                    EXPECT_FALSE(crosses) << "dashed line (" << l.x1 << ", " << l.y1 << ")-(" << l.x2 << ", "
                                          << l.y2 << ")";
                }
            }
        });
    }
}

// An axis whose bottom is 5×10^k (the worked example's s runs down to 0.62:
// 0.5 to 10) has its half decade at the foot: the 0.6-0.9 grid lines and a
// label at 0.5 (50 in the cm styles), besides the decade labels 1 and 10.
TEST(SheetFigures, LogAxisFromAHalfDecadeIsLabelledAtBothEnds)
{
    for (int style : kStyles) {
        SCOPED_TRACE(testing::Message() << "style " << style);
        const TestRecord r = LoadAnalysed(QStringLiteral("worked_ns.jfe"));
        const auto d = DrawPage(r, LayoutSheet(r, style));
        ASSERT_FLOAT_EQ(d->scale.sBottom, 0.5f);
        ASSERT_EQ(d->scale.sTop, 10.0f);
        const double top = d->layout.Y[8], bottom = d->layout.Y[9];
        const double low = std::log10(0.5), high = 1;
        const auto yOf = [&](double v) { return bottom - (std::log10(v) - low) / (high - low) * (bottom - top); };
        for (const double v : {0.6, 0.7, 0.8, 0.9}) {
            const bool grid = std::any_of(d->target.lines.cbegin(), d->target.lines.cend(), [&](const auto &l) {
                return std::fabs(l.y1 - yOf(v)) < 0.05 && std::fabs(l.y2 - yOf(v)) < 0.05 && std::fabs(l.x2 - l.x1) > 1;
            });
            EXPECT_TRUE(grid) << v;
        }
        // The labels left of the log box, from its foot up.
        QStringList labels;
        for (const Text &t : d->target.texts) {
            if (t.right() <= d->layout.X[5] + 1e-6 && t.centreY() >= top - 1 && t.centreY() <= bottom + 1
                && IsWholeNumber(t.text))
                labels << t.text;
        }
        const QStringList expected = style == StyleJgs2003 ? QStringList{QStringLiteral("0.5"), QStringLiteral("1"),
                                                                           QStringLiteral("5"), QStringLiteral("10")}
                                                         : QStringList{QStringLiteral("50"), QStringLiteral("100"),
                                                                       QStringLiteral("500"), QStringLiteral("1000")};
        for (const QString &label : expected)
            EXPECT_TRUE(labels.contains(label)) << qPrintable(label) << " among " << qPrintable(labels.join(u' '));
    }
}

// A test of one reading prints its conditions and its reading in the
// table, only its graphs staying empty; a new test's single row at time 0
// and level 0 is no reading, and its sheet stays blank as before.
TEST(SheetFigures, OneReadingIsPrintedAndAnEmptyTableIsNot)
{
    const auto oneReading = [](float level) {
        TestRecord r = LoadAnalysed(QStringLiteral("worked_ns.jfe"));
        for (int i = 2; i <= r.maxData(); ++i) {
            r.ElapsedTime[std::size_t(i)] = 0;
            r.Level[std::size_t(i)][0] = 0;
        }
        r.Level[1][0] = level;
        ComputeDifferences(r);
        FitStraightLine(r);
        return r;
    };
    const auto texts = [](const DrawnPage &d) {
        QStringList all;
        for (const Text &t : d.target.texts)
            all << t.text;
        return all;
    };
    for (int style : kStyles) {
        SCOPED_TRACE(testing::Message() << "style " << style);
        const TestRecord one = oneReading(7.25f);
        ASSERT_EQ(one.ReadingCount, 1);
        const auto d = DrawPage(one, LayoutSheet(one, style));
        const QStringList printed = texts(*d);
        // The reading's level (m, or cm in the older styles) and s.
        const QString level = style == StyleJgs2003 ? QStringLiteral("7.250") : QStringLiteral("725.0");
        EXPECT_GE(printed.count(level), 2) << qPrintable(printed.join(u' '));
        // A condition's value: the hole diameter.
        const QString hole = style == StyleJgs2003 ? QStringLiteral("0.066") : QStringLiteral("6.6");
        EXPECT_TRUE(printed.contains(hole)) << qPrintable(printed.join(u' '));

        const TestRecord empty = oneReading(0);
        const auto e = DrawPage(empty, LayoutSheet(empty, style));
        EXPECT_FALSE(texts(*e).contains(hole));
    }
}

// Manual points 1-9 where reading 1 lies at h0: the sheet's t1 is reading
// 2's time, the reading the fit took, in every style.
TEST(SheetFigures, ACalculationPointAtAZeroHeadNamesTheReadingUsed)
{
    for (int style : kStyles) {
        SCOPED_TRACE(testing::Message() << "style " << style);
        TestRecord r = LoadAnalysed(QStringLiteral("zerofirst.jfe"));
        ASSERT_EQ(r.Level[1][1], 0.0f);
        r.AutoCalc = 0;
        r.CalcPoint = {1, 9};
        FitStraightLine(r);
        ASSERT_TRUE(r.fittedRangeFound());
        const auto d = DrawPage(r, LayoutSheet(r, style));
        // The coordinate pairs (t1 , s1) and (t2 , s2).
        bool t1 = false;
        for (const Text *t : constructionLabels(*d)) {
            EXPECT_FALSE(t->text.startsWith(QStringLiteral("(0.0 ,"))) << qPrintable(t->text);
            t1 = t1 || t->text.startsWith(QStringLiteral("(30.0 ,"));
        }
        EXPECT_TRUE(t1);
    }
}
