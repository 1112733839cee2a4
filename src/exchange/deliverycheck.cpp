/*
 * Finds the characters an electronic delivery may not hold in the texts that the exchange document
 * and data sheet take from a test and its exchange settings. It classifies each character by why
 * it is refused and formats the finding for the user. The checkers run CheckDeliveryText over each
 * field they use, labelled as in its window, and CheckDeliveryTexts puts the test's findings
 * first. It also builds a test's delivery file name and document type.
 */
#include "deliverycheck.h"

#include "exchangesettings.h"
#include "xmltext.h"

#include "core/cp932.h"
#include "core/testrecord.h"

#include <QSet>

#include <array>

namespace aquivo {

bool IsHalfWidthKatakana(char32_t c)
{
    return c >= 0xFF61 && c <= 0xFF9F;
}

bool IsDeliveryForbidden(char32_t c)
{
    return XmlWritesAsReference(c) || IsHalfWidthKatakana(c);
}

ForbiddenKind ForbiddenKindOf(char32_t c)
{
    // This test comes first because code page 932 holds half-width katakana as single bytes, so
    // they would otherwise fall into the StrayByte case.
    if (IsHalfWidthKatakana(c))
        return ForbiddenKind::HalfWidthKatakana;
    // A character above U+FFFF needs a surrogate pair, so only BMP characters are encoded alone
    // here. One that comes out as a single byte is classed as a stray byte.
    if (c <= 0xFFFF && EncodeCp932(QString(QChar(char16_t(c)))).bytes.size() == 1)
        return ForbiddenKind::StrayByte;
    if (c >= 0xE000 && c <= 0xF8FF)
        return ForbiddenKind::UserDefined;
    // What is left is either encodable in code page 932 though forbidden for delivery, or not
    // encodable at all.
    return IsCp932Encodable(c) ? ForbiddenKind::MachineDependent : ForbiddenKind::NotShiftJis;
}

QList<DeliveryFinding> CheckDeliveryText(const QString &field, QStringView text)
{
    QList<DeliveryFinding> found;
    // seen limits each code point to one finding, so "ⅠⅠ" gives a single finding for Ⅰ, at its
    // first place.
    QSet<char32_t> seen;
    ForEachCodePoint(text, [&](char32_t c) {
        if (!IsDeliveryForbidden(c) || seen.contains(c))
            return;
        seen.insert(c);
        found.append({field, c, ForbiddenKindOf(c)});
    });
    return found;
}

QList<DeliveryFinding> CheckDeliveryTestTexts(const TestRecord &r, const ExchangeSettings &s, int sheetStyle)
{
    // With NoSheet, only the exchange document's fields are checked. The site number and the time,
    // which only a sheet takes, are then skipped.
    const bool sheet = sheetStyle != NoSheet;
    const bool nonSteady = r.TestMethod == MethodNonSteady;
    QList<DeliveryFinding> found;
    const auto check = [&found](const char16_t *field, const QString &text) {
        found += CheckDeliveryText(QString::fromUtf16(field), text);
    };

    // The test: what the sheet prints and the document holds.
    check(u"調査件名", r.SurveyName);
    if (sheet) // the document takes the site name from the settings
        check(u"地点番号（地盤高）", r.SiteNo);
    check(u"試験年月日", r.TestDate);
    if (sheet && nonSteady && sheetStyle != StyleJgs2003)
        check(u"時刻", r.TestTime);
    check(u"試験者", r.Tester);
    check(u"天候", r.Weather);
    // Each method's exchange document writes its own fields: the geology only for the method that
    // is not non-steady, the boundary distances only for the non-steady one.
    if (!nonSteady)
        check(u"試験区間の地質", r.Geology);
    if (nonSteady) {
        check(u"試験区間端と帯水層境界の距離 上方L1'", r.BoundaryDistance[0]);
        check(u"試験区間端と帯水層境界の距離 下方L2'", r.BoundaryDistance[1]);
    }
    check(u"特記事項", r.Remarks);
    // The site name follows the test.
    check(u"地点名", s.texts[ExSiteName]);
    return found;
}

QList<DeliveryFinding> CheckDeliverySettingsTexts(const ExchangeSettings &s, int testMethod)
{
    QList<DeliveryFinding> found;
    const auto check = [&found](const char16_t *field, const QString &text) {
        found += CheckDeliveryText(QString::fromUtf16(field), text);
    };
    const auto &t = s.texts;
    check(u"調査業者名", t[ExCompany]);
    check(u"発注機関名", t[ExOrderer]);
    check(u"フォルダ名", t[ExFolder]);
    check(u"緯度（度）", t[ExLatitudeDeg]);
    check(u"緯度（分）", t[ExLatitudeMin]);
    check(u"緯度（秒）", t[ExLatitudeSec]);
    check(u"経度（度）", t[ExLongitudeDeg]);
    check(u"経度（分）", t[ExLongitudeMin]);
    check(u"経度（秒）", t[ExLongitudeSec]);
    // Of a code the document holds only its leading characters.
    check(u"緯度経度の取得方法コード", s.codes[0].left(2));
    check(u"緯度経度の取得方法の説明", t[ExPositionNote]);
    check(u"緯度経度の読み取り精度", s.codes[1].left(1));
    check(u"測地系", s.codes[2].left(1));
    check(u"標高", t[ExElevation]);
    check(u"ローカル座標 Ｘ", t[ExLocalX]);
    check(u"ローカル座標 Ｙ", t[ExLocalY]);
    check(u"ローカル座標 ＤＬ", t[ExLocalDL]);
    if (testMethod == MethodNonSteady)
        check(u"試験方法スケッチファイル", t[ExSketchFile]);
    return found;
}

QList<DeliveryFinding> CheckDeliveryTexts(const TestRecord &r, const ExchangeSettings &s, int sheetStyle)
{
    return CheckDeliveryTestTexts(r, s, sheetStyle) + CheckDeliverySettingsTexts(s, r.TestMethod);
}

QString DeliveryFindingText(const DeliveryFinding &f)
{
    // Not QString::fromUcs4, which drops a U+FEFF.
    const char32_t c = f.character;
    // A character above U+FFFF is rebuilt from its surrogate pair, so U+1F600 becomes the two
    // QChars D83D and DE00.
    const QString character = QChar::requiresSurrogates(c)
        ? QString(std::array<QChar, 2>{QChar(QChar::highSurrogate(c)), QChar(QChar::lowSurrogate(c))}.data(), 2)
        : QString(QChar(char16_t(c)));
    // These labels are indexed by ForbiddenKind, so they must stay in the enum's order.
    static const char16_t *const kKinds[] = {u"半角カタカナ", u"未定義の1バイト文字", u"外字", u"機種依存文字", u"Shift_JISにない文字"};
    const QString code = QStringLiteral("U+%1").arg(quint32(f.character), 4, 16, QLatin1Char('0')).toUpper();
    return QStringLiteral("%1: %2 (%3 %4)")
        .arg(f.field, character, code, QString::fromUtf16(kKinds[int(f.kind)]));
}

QString DeliveryName(int number)
{
    // The padding gives three digits: 7 gives TS000007 and 42 gives TS000042.
    return QStringLiteral("TS000%1").arg(number, 3, 10, QLatin1Char('0'));
}

QString DeliveryDtd(int testMethod)
{
    return testMethod == MethodNonSteady ? QStringLiteral("B1314_02.DTD") : QStringLiteral("B1321_02.DTD");
}

} // namespace aquivo
