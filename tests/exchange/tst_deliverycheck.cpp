/*
 * Tests the delivery character check. Single characters placed in a field are classified by kind.
 * The forbidden set is compared with every BMP character the XML writer turns into a numeric
 * reference. Findings come once per character, in text order. The fields checked depend on the
 * method and the sheet style. The last tests cover the text of a finding, a record with no
 * findings, and the delivery names and document type files.
 */
#include "exchangefixture.h"

#include "exchange/deliverycheck.h"
#include "exchange/exchangesettings.h"
#include "exchange/xmltext.h"

#include <gtest/gtest.h>

#include <array>

using namespace aquivo;
using aquivo::test::workedExample;

namespace {

// Not QString::fromUcs4, which drops a leading U+FEFF.
QString charOf(char32_t c)
{
    // A character above the BMP is built from its surrogate pair, so the check sees one whole
    // character. Any other character is a single UTF-16 unit, which also keeps a leading U+FEFF.
    if (QChar::requiresSurrogates(c))
        return QString(std::array<QChar, 2>{QChar(QChar::highSurrogate(c)), QChar(QChar::lowSurrogate(c))}.data(), 2);
    return QString(QChar(char16_t(c)));
}

// kind is only compared when forbidden is true.
struct CharCase
{
    char32_t c;
    bool forbidden;
    ForbiddenKind kind;
};

class DeliveryCharacter : public ::testing::TestWithParam<CharCase>
{
};

} // namespace

TEST_P(DeliveryCharacter, IsFoundWithItsKind)
{
    const CharCase k = GetParam();
    // The character sits between plain words, so a forbidden one must give exactly one finding and
    // an allowed one none.
    const QList<DeliveryFinding> found =
        CheckDeliveryText(QStringLiteral("調査件名"), QStringLiteral("地下水") + charOf(k.c) + QStringLiteral("調査"));
    if (!k.forbidden) {
        EXPECT_TRUE(found.isEmpty()) << quint32(k.c);
        return;
    }
    ASSERT_EQ(found.size(), 1) << quint32(k.c);
    EXPECT_EQ(found[0].character, k.c);
    EXPECT_EQ(found[0].kind, k.kind);
    EXPECT_EQ(found[0].field, QStringLiteral("調査件名"));
}

INSTANTIATE_TEST_SUITE_P(
    Characters, DeliveryCharacter,
    ::testing::Values(CharCase{U'①', true, ForbiddenKind::MachineDependent},
                      CharCase{U'㈱', true, ForbiddenKind::MachineDependent},
                      CharCase{U'Ⅰ', true, ForbiddenKind::MachineDependent},
                      CharCase{U'髙', true, ForbiddenKind::MachineDependent},
                      CharCase{U'ｱ', true, ForbiddenKind::HalfWidthKatakana},
                      CharCase{U'｡', true, ForbiddenKind::HalfWidthKatakana},
                      CharCase{0xE000, true, ForbiddenKind::UserDefined}, // the first user-defined character
                      CharCase{0xE757, true, ForbiddenKind::UserDefined}, // the last one Windows maps
                      CharCase{0xF8F0, true, ForbiddenKind::StrayByte},   // byte A0 kept from a file
                      CharCase{0x1F600, true, ForbiddenKind::NotShiftJis},
                      CharCase{U'ア', false, ForbiddenKind::NotShiftJis},
                      CharCase{U'高', false, ForbiddenKind::NotShiftJis},
                      CharCase{U'～', false, ForbiddenKind::NotShiftJis},
                      CharCase{0x301C, false, ForbiddenKind::NotShiftJis}, // wave dash: written as ～
                      CharCase{U'A', false, ForbiddenKind::NotShiftJis},
                      CharCase{U'\t', false, ForbiddenKind::NotShiftJis}));

// The check and the document agree on every character: what the writer
// turns into a reference is a finding, and a finding is such a character
// or a half-width katakana.
TEST(DeliveryCheck, SameSetAsTheDocumentsReferences)
{
    int references = 0;
    // Every code point from 1 through 0xFFFF is tried except the surrogate range, since a lone
    // surrogate is no character.
    for (char32_t c = 1; c <= 0xFFFF; ++c) {
        if (c >= 0xD800 && c <= 0xDFFF)
            continue;
        // A character counts as a reference when XmlValue's output for it starts with a hex
        // character reference.
        const bool reference = XmlValue(charOf(c)).startsWith(QLatin1String("&#x"));
        references += reference;
        // Half-width katakana is forbidden for delivery although the writer keeps it as it is, so
        // it joins the references in the expected set.
        ASSERT_EQ(IsDeliveryForbidden(c), reference || IsHalfWidthKatakana(c)) << std::hex << quint32(c);
    }
    EXPECT_GT(references, 1000); // the check above was not vacuous
}

TEST(DeliveryCheck, EachCharacterOnceInOrderAndSurrogatePairsWhole)
{
    // Five forbidden occurrences give three findings. The second ① and the second ｱ repeat earlier
    // characters and are not reported again, and the pair for 0x20B9F counts as one code point.
    const QString text = QStringLiteral("①ｱ①") + charOf(0x20B9F) + QStringLiteral("ｱ");
    const QList<DeliveryFinding> found = CheckDeliveryText(QStringLiteral("特記事項"), text);
    ASSERT_EQ(found.size(), 3);
    EXPECT_EQ(found[0].character, U'①');
    EXPECT_EQ(found[1].character, U'ｱ');
    EXPECT_EQ(found[2].character, char32_t(0x20B9F));
}

TEST(DeliveryCheck, FindingText)
{
    // The text is the field, a colon, the character, then its U+ code point and a kind label in
    // parentheses.
    EXPECT_EQ(DeliveryFindingText({QStringLiteral("調査件名"), U'①', ForbiddenKind::MachineDependent}),
              QStringLiteral("調査件名: ① (U+2460 機種依存文字)"));
    EXPECT_EQ(DeliveryFindingText({QStringLiteral("天候"), U'ｱ', ForbiddenKind::HalfWidthKatakana}),
              QStringLiteral("天候: ｱ (U+FF71 半角カタカナ)"));
}

namespace {

// One forbidden character in every text a delivery could take.
struct Marked
{
    TestRecord record;
    ExchangeSettings settings;
};

// Every record text and every settings text gets one ①. Each field a style reads then yields
// exactly one finding, and the list of findings shows the order in which the check reads the
// fields.
Marked markEveryText(int method)
{
    Marked m{workedExample(method), DefaultExchangeSettings(QString())};
    TestRecord &r = m.record;
    for (QString *t : {&r.SurveyName, &r.SiteNo, &r.TestDate, &r.TestTime, &r.Tester, &r.Weather, &r.Geology,
                       &r.BoundaryDistance[0], &r.BoundaryDistance[1], &r.Remarks})
        *t += QStringLiteral("①");
    for (QString &t : m.settings.texts)
        t += QStringLiteral("①");
    return m;
}

QStringList fields(const QList<DeliveryFinding> &found)
{
    QStringList names;
    for (const DeliveryFinding &f : found)
        names << f.field;
    return names;
}

} // namespace

// Only the texts an output of the test holds are checked: the time only on
// the older non-steady sheets, the geology only for the groundwater-pressure
// test, the boundary distances and the sketch only for the non-steady
// method, the site number only on the sheet (the document has the site name).
TEST(DeliveryCheck, TheTextsEachOutputTakes)
{
    // Every case expects all of these settings texts, in this order, after the test's own fields.
    const QStringList settings = {QStringLiteral("地点名"), QStringLiteral("調査業者名"), QStringLiteral("発注機関名"),
                                  QStringLiteral("フォルダ名"), QStringLiteral("緯度（度）"), QStringLiteral("緯度（分）"),
                                  QStringLiteral("緯度（秒）"), QStringLiteral("経度（度）"), QStringLiteral("経度（分）"),
                                  QStringLiteral("経度（秒）"), QStringLiteral("緯度経度の取得方法の説明"),
                                  QStringLiteral("標高"), QStringLiteral("ローカル座標 Ｘ"),
                                  QStringLiteral("ローカル座標 Ｙ"), QStringLiteral("ローカル座標 ＤＬ")};
    const QString l1 = QStringLiteral("試験区間端と帯水層境界の距離 上方L1'");
    const QString l2 = QStringLiteral("試験区間端と帯水層境界の距離 下方L2'");
    struct Case
    {
        int method;
        int style;
        QStringList test;
        bool sketch;
    } cases[] = {
        {MethodNonSteady, StyleBasic,
         {"調査件名", "地点番号（地盤高）", "試験年月日", "時刻", "試験者", "天候", l1, l2, "特記事項"}, true},
        {MethodNonSteady, StyleJgs2003,
         {"調査件名", "地点番号（地盤高）", "試験年月日", "試験者", "天候", l1, l2, "特記事項"}, true},
        {MethodNonSteady, NoSheet, {"調査件名", "試験年月日", "試験者", "天候", l1, l2, "特記事項"}, true},
        {MethodJft, StyleJgs1995,
         {"調査件名", "地点番号（地盤高）", "試験年月日", "試験者", "天候", "試験区間の地質", "特記事項"}, false},
        {MethodJft, NoSheet, {"調査件名", "試験年月日", "試験者", "天候", "試験区間の地質", "特記事項"}, false},
    };
    for (const Case &c : cases) {
        const Marked m = markEveryText(c.method);
        // Expected order: the record's fields, then the settings texts, then the sketch file for
        // the non-steady method only.
        QStringList want = c.test + settings;
        if (c.sketch)
            want << QStringLiteral("試験方法スケッチファイル");
        EXPECT_EQ(fields(CheckDeliveryTexts(m.record, m.settings, c.style)), want)
            << "method " << c.method << " style " << c.style;
    }
}

TEST(DeliveryCheck, CleanTestHasNoFindings)
{
    const TestRecord r = workedExample(MethodNonSteady);
    // The defaults carry the site number as the site name. The worked example's texts and this
    // company name must give no findings.
    ExchangeSettings s = DefaultExchangeSettings(r.SiteNo);
    s.texts[ExCompany] = QStringLiteral("株式会社　地下水調査");
    EXPECT_TRUE(CheckDeliveryTexts(r, s, StyleJgs2003).isEmpty());
}

TEST(DeliveryCheck, Names)
{
    // The name is TS plus the number padded to six digits with zeros, so 42 gives TS000042.
    EXPECT_EQ(DeliveryName(1), QStringLiteral("TS000001"));
    EXPECT_EQ(DeliveryName(42), QStringLiteral("TS000042"));
    EXPECT_EQ(DeliveryName(999), QStringLiteral("TS000999"));
    // Each method has its own document type file.
    EXPECT_EQ(DeliveryDtd(MethodNonSteady), QStringLiteral("B1314_02.DTD"));
    EXPECT_EQ(DeliveryDtd(MethodJft), QStringLiteral("B1321_02.DTD"));
}
