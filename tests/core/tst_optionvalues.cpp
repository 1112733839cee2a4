/*
 * Tests the option values. FactoryOptionValues gives the defaults, and StoreOptionValues and
 * OptionValuesOf copy the twelve values into and out of AppSettings without touching its other
 * fields. OptionValueProblem names any option outside its limits and states those limits.
 * ReadOptionInteger and ReadOptionReal read typed text, including colour names.
 */
#include "core/optionvalues.h"
#include "core/settings.h"

#include <gtest/gtest.h>

#include <limits>

using namespace aquivo;

TEST(OptionValues, TheFactorySetAndTheSettingsRoundTrip)
{
    const OptionValues factory = FactoryOptionValues();
    EXPECT_EQ(factory.MaxData, 500);
    EXPECT_EQ(factory.KaisekiFuno, QStringLiteral("解析不能"));
    EXPECT_EQ(factory.IchiranText1, QStringLiteral("開始水位"));
    EXPECT_EQ(factory.IchiranText2, QStringLiteral("終了水位"));
    EXPECT_EQ(factory.WakuWidth1, 2);
    EXPECT_EQ(factory.WakuWidth2, 4);
    EXPECT_EQ(factory.GraphLineWid, 4);
    EXPECT_EQ(factory.KaikiLineWid, 2);
    EXPECT_EQ(factory.GraphMarkSize, 4.0f);
    EXPECT_EQ(factory.GraphColor, 9);
    EXPECT_EQ(factory.GraphLineCol, 12);
    EXPECT_EQ(factory.KaikiLineCol, 0);

    AppSettings s;
    s.TestMethod = 0;
    s.DataSheet = 1;
    s.KExponent = 0;
    OptionValues v{32767, QStringLiteral("－"), QStringLiteral("a"), QStringLiteral("b"), 1, 9, 3, 7, 0.5f, 15, 1, 6};
    StoreOptionValues(s, v);
    // The check compares whole structs, so a member lost on the way in or out fails it.
    EXPECT_EQ(OptionValuesOf(s), v);
    EXPECT_EQ(s.TestMethod, 0) << "only the twelve option values change";
    EXPECT_EQ(s.DataSheet, 1);
    EXPECT_EQ(s.KExponent, 0);

    // Frame widths are kept as reals but edited as whole pixels.
    s.WakuWidth1 = 2.5f;
    s.WakuWidth2 = 3.5f;
    // 2.5 comes back as 2 and 3.5 as 4, so the stored real is rounded half to even.
    EXPECT_EQ(OptionValuesOf(s).WakuWidth1, 2);
    EXPECT_EQ(OptionValuesOf(s).WakuWidth2, 4);
}

TEST(OptionValues, UnusableValuesAreNamed)
{
    struct Case
    {
        void (*edit)(OptionValues &);
        const char16_t *named; // nullptr: usable
    };
    // The limits shown are these: MaxData from 2 to 32767, widths of 0 or less refused, and a mark
    // size that must be above 0, with 0.1 passing. An empty KaisekiFuno is allowed and an infinite
    // mark size is refused.
    const Case cases[] = {
        {[](OptionValues &) {}, nullptr},
        {[](OptionValues &v) { v.MaxData = 2; }, nullptr},
        {[](OptionValues &v) { v.MaxData = 32767; }, nullptr},
        {[](OptionValues &v) { v.MaxData = 1; }, u"水位データの最大数"},
        {[](OptionValues &v) { v.MaxData = 32768; }, u"水位データの最大数"},
        {[](OptionValues &v) { v.WakuWidth1 = 0; }, u"枠の細線の太さ"},
        {[](OptionValues &v) { v.WakuWidth2 = -1; }, u"枠の太線の太さ"},
        {[](OptionValues &v) { v.GraphLineWid = 0; }, u"ｈ,logｓ～ｔ曲線の太さ"},
        {[](OptionValues &v) { v.KaikiLineWid = 40000; }, u"回帰直線の太さ"},
        {[](OptionValues &v) { v.GraphMarkSize = 0; }, u"マーク●の大きさ"},
        {[](OptionValues &v) { v.GraphMarkSize = 0.1f; }, nullptr},
        {[](OptionValues &v) { v.KaisekiFuno.clear(); }, nullptr},
        // Upper limits at which the printed page stays readable.
        {[](OptionValues &v) { v.WakuWidth2 = MaxPenWidth; }, nullptr},
        {[](OptionValues &v) { v.WakuWidth2 = MaxPenWidth + 1; }, u"枠の太線の太さ"},
        {[](OptionValues &v) { v.WakuWidth1 = 32767; }, u"枠の細線の太さ"},
        {[](OptionValues &v) { v.GraphLineWid = 32767; }, u"ｈ,logｓ～ｔ曲線の太さ"},
        {[](OptionValues &v) { v.GraphMarkSize = MaxMarkSize; }, nullptr},
        {[](OptionValues &v) { v.GraphMarkSize = MaxMarkSize + 0.1f; }, u"マーク●の大きさ"},
        {[](OptionValues &v) { v.GraphMarkSize = 99999; }, u"マーク●の大きさ"},
        {[](OptionValues &v) { v.GraphMarkSize = std::numeric_limits<float>::infinity(); }, u"マーク●の大きさ"},
    };
    for (const Case &c : cases) {
        OptionValues v = FactoryOptionValues();
        c.edit(v);
        const QString problem = OptionValueProblem(v);
        // A usable case must give an empty message, while a refused one only has to name its
        // option somewhere in the text.
        if (!c.named) {
            EXPECT_TRUE(problem.isEmpty()) << problem.toStdString();
            continue;
        }
        EXPECT_TRUE(problem.contains(QString::fromUtf16(c.named))) << problem.toStdString();
    }
    // The refusal states the limits.
    OptionValues wide = FactoryOptionValues();
    wide.KaikiLineWid = 99;
    // The message quotes the limits: the 1 to 20 range of KaikiLineWid, and the upper bound of the
    // mark size written with one decimal.
    EXPECT_TRUE(OptionValueProblem(wide).contains(QStringLiteral("1 以上 20 以下"))) << OptionValueProblem(wide).toStdString();
    OptionValues big = FactoryOptionValues();
    big.GraphMarkSize = 99999;
    EXPECT_TRUE(OptionValueProblem(big).contains(QStringLiteral("12.0 以下"))) << OptionValueProblem(big).toStdString();
}

TEST(OptionValues, TypedTextsAndColourNames)
{
    // Reading drops the fraction instead of rounding, clamps to the int range, and takes the
    // leading number of text that goes on with words.
    EXPECT_EQ(ReadOptionInteger(QStringLiteral("12.9")), 12);
    EXPECT_EQ(ReadOptionInteger(QStringLiteral("abc")), 0);
    EXPECT_EQ(ReadOptionInteger(QStringLiteral("99999999999")), std::numeric_limits<int>::max());
    EXPECT_EQ(ReadOptionInteger(QStringLiteral("10 明るい緑")), 10);
    EXPECT_FLOAT_EQ(ReadOptionReal(QStringLiteral("3.8")), 3.8f);
    const QStringList names = ColourNames();
    ASSERT_EQ(names.size(), 16);
    // Each of the sixteen colour names reads back as its own index.
    for (int i = 0; i < names.size(); ++i)
        EXPECT_EQ(ReadOptionInteger(names[i]), i) << names[i].toStdString();
}
