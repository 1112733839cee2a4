/*
 * Builds the Shift_JIS exchange XML of one test and writes it in code page 932. The test method
 * picks the document type, root name and test code: non-steady tests get B1314 and their own
 * conditions block, others get B1321 and the recovery-method conditions. Both share the title, one
 * record element per reading row, and the results. Values come from the record and the exchange
 * settings, with numbers in fixed patterns. WriteExchangeXml fits the straight line in a copy
 * before building the text.
 */
#include "exchangexml.h"

#include "xmltext.h"

#include "core/analysis.h"
#include "core/numberformat.h"
#include "core/testrecord.h"

#include <cmath>

namespace aquivo {

namespace {

void writeTitle(XmlLines &x, const TestRecord &r, const ExchangeSettings &s, bool nonSteady)
{
    const auto &t = s.texts;
    x.open(1, QStringLiteral("標題情報"), QStringLiteral("DTD_version=\"02\""));
    x.value(2, QStringLiteral("試験コード"), nonSteady ? QStringLiteral("B1314") : QStringLiteral("B1321"));
    x.value(2, QStringLiteral("試験名称"),
            nonSteady ? QStringLiteral("単孔を利用した透水試験") : QStringLiteral("孔内水位回復法による岩盤の透水試験"));
    // The standard number element is always written, and always empty.
    x.value(2, QStringLiteral("規格番号"), QString());
    x.value(2, QStringLiteral("基準番号"), nonSteady ? QStringLiteral("JGS 1314-2003") : QStringLiteral("JGS 1321-2003"));
    x.value(2, QStringLiteral("調査件名"), r.SurveyName);
    // The start and end dates both take the one test date.
    x.value(2, QStringLiteral("試験開始年月日"), r.TestDate);
    x.value(2, QStringLiteral("試験終了年月日"), r.TestDate);
    x.value(2, QStringLiteral("試験者"), r.Tester);
    x.value(2, QStringLiteral("調査業者名"), t[ExCompany]);
    x.value(2, QStringLiteral("発注機関名称"), t[ExOrderer]);

    x.open(2, QStringLiteral("位置情報"));
    // The site name here is the settings' text 15, not the record's SiteNo.
    x.value(3, QStringLiteral("地点名"), t[ExSiteName]);
    x.value(3, QStringLiteral("フォルダ名"), t[ExFolder]);
    // Longitude comes before latitude here, the reverse of the settings' field numbers.
    x.open(3, QStringLiteral("経度"));
    x.value(4, QStringLiteral("経度_度"), t[ExLongitudeDeg]);
    x.value(4, QStringLiteral("経度_分"), t[ExLongitudeMin]);
    x.value(4, QStringLiteral("経度_秒"), t[ExLongitudeSec]);
    x.close(3, QStringLiteral("経度"));
    x.open(3, QStringLiteral("緯度"));
    x.value(4, QStringLiteral("緯度_度"), t[ExLatitudeDeg]);
    x.value(4, QStringLiteral("緯度_分"), t[ExLatitudeMin]);
    x.value(4, QStringLiteral("緯度_秒"), t[ExLatitudeSec]);
    x.close(3, QStringLiteral("緯度"));
    x.open(3, QStringLiteral("経緯度取得方法"));
    // Only the leading code digits of each list item are written: "01 測量（GPS測量含む）" goes out as
    // "01", "1 1/10秒まで" as "1".
    x.value(4, QStringLiteral("経緯度取得方法_コード"), s.codes[0].left(2));
    x.value(4, QStringLiteral("経緯度取得方法_説明"), t[ExPositionNote]);
    x.close(3, QStringLiteral("経緯度取得方法"));
    x.value(3, QStringLiteral("経緯度読取精度"), s.codes[1].left(1));
    x.value(3, QStringLiteral("測地系"), s.codes[2].left(1));
    x.value(3, QStringLiteral("標高"), t[ExElevation]);

    static const char16_t *const kAxis[] = {u"X", u"Y", u"D.L."};
    // The local coordinate block is written only when at least one axis has a value. Within it,
    // each empty axis is left out, so definition and value pairs stay matched.
    const bool anyLocal = !t[ExLocalX].isEmpty() || !t[ExLocalY].isEmpty() || !t[ExLocalDL].isEmpty();
    if (anyLocal) {
        x.open(3, QStringLiteral("ローカル座標"));
        for (int k = 0; k < 3; ++k) {
            // ExLocalX, ExLocalY and ExLocalDL are consecutive, so ExLocalX + k walks them in
            // kAxis order.
            const QString &value = t[ExLocalX + k];
            if (value.isEmpty())
                continue;
            x.value(4, QStringLiteral("座標定義"), QString::fromUtf16(kAxis[k]));
            x.value(4, QStringLiteral("座標"), value);
        }
        x.close(3, QStringLiteral("ローカル座標"));
    }
    x.value(3, QStringLiteral("上端深度"), FormatValue(r.SectionDepth[0], u"0.00"));
    // The section depths appear here in the title and again in each method's conditions.
    x.value(3, QStringLiteral("下端深度"), FormatValue(r.SectionDepth[1], u"0.00"));
    x.close(2, QStringLiteral("位置情報"));
    x.close(1, QStringLiteral("標題情報"));
}

void writeNonSteadyConditions(XmlLines &x, const TestRecord &r, const ExchangeSettings &s)
{
    x.open(3, QStringLiteral("直線勾配法_試験条件"));
    // PackerType and EquilibriumTiming are written one higher than held, so a held 0 goes out as
    // 1.
    x.value(4, QStringLiteral("直線勾配法_試験方法"), FormatValue(r.PackerType + 1, u"0"));
    x.open(4, QStringLiteral("直線勾配法_試験区間"));
    x.value(5, QStringLiteral("直線勾配法_上端深度"), FormatValue(r.SectionDepth[0], u"0.00"));
    x.value(5, QStringLiteral("直線勾配法_下端深度"), FormatValue(r.SectionDepth[1], u"0.00"));
    x.close(4, QStringLiteral("直線勾配法_試験区間"));
    // The section length is the absolute difference of the depths, so depths 10.50 and 12.00 in
    // either order give 1.50.
    x.value(4, QStringLiteral("直線勾配法_試験区間の長さ"), FormatValue(std::fabs(r.SectionDepth[1] - r.SectionDepth[0]), u"0.00"));
    x.value(4, QStringLiteral("直線勾配法_平衡水位測定"), FormatValue(r.EquilibriumTiming + 1, u"0"));
    x.value(4, QStringLiteral("直線勾配法_平衡水位"), FormatValue(r.EquilibriumLevel, u"0.000"));
    // The starting head difference is the distance between RefPointDepth and the equilibrium
    // level: 3.200 and 1.450 give 1.750.
    x.value(4, QStringLiteral("直線勾配法_試験開始水位差"), FormatValue(std::fabs(r.RefPointDepth - r.EquilibriumLevel), u"0.000"));
    x.value(4, QStringLiteral("直線勾配法_天候"), r.Weather);
    x.value(4, QStringLiteral("直線勾配法_管口の高さ"), FormatValue(r.GaugeDepth, u"0.00"));
    x.value(4, QStringLiteral("直線勾配法_上部離隔長L1"), r.BoundaryDistance[0]);
    // The document type names the lower distance 上部 as well.
    x.value(4, QStringLiteral("直線勾配法_上部離隔長L2"), r.BoundaryDistance[1]);
    x.value(4, QStringLiteral("直線勾配法_試験区間の孔径"), FormatValue(r.HoleDiameter, u"0.000"));
    x.value(4, QStringLiteral("直線勾配法_測定パイプ内径"), FormatValue(r.PipeDiameter, u"0.000"));
    x.value(4, QStringLiteral("直線勾配法_等価内径"), FormatValue(r.EquivDiameter, u"0.000"));
    x.close(3, QStringLiteral("直線勾配法_試験条件"));
    // The sketch element is left out when no file is named.
    if (!s.texts[ExSketchFile].isEmpty())
        x.value(3, QStringLiteral("直線勾配法_試験方法スケッチ"), s.texts[ExSketchFile]);
}

void writeJftConditions(XmlLines &x, const TestRecord &r)
{
    x.open(3, QStringLiteral("直線勾配法_試験条件"));
    x.open(4, QStringLiteral("直線勾配法_試験区間"));
    x.value(5, QStringLiteral("直線勾配法_試験区間_上端深度"), FormatValue(r.SectionDepth[0], u"0.00"));
    x.value(5, QStringLiteral("直線勾配法_試験区間_下端深度"), FormatValue(r.SectionDepth[1], u"0.00"));
    x.close(4, QStringLiteral("直線勾配法_試験区間"));
    x.value(4, QStringLiteral("直線勾配法_試験区間の長さ"), FormatValue(std::fabs(r.SectionDepth[1] - r.SectionDepth[0]), u"0.00"));
    x.value(4, QStringLiteral("直線勾配法_試験区間の地質状況"), r.Geology);
    x.value(4, QStringLiteral("直線勾配法_孔内水位"), FormatValue(r.BoreholeLevel, u"0.00"));
    x.value(4, QStringLiteral("直線勾配法_試験区間内の平衡水位"), FormatValue(r.EquilibriumLevel, u"0.00"));
    x.value(4, QStringLiteral("直線勾配法_水位測定管の有効内径"), FormatValue(r.EquivDiameter, u"0.000"));
    x.value(4, QStringLiteral("直線勾配法_試験開始水位差"), FormatValue(std::fabs(r.RefPointDepth - r.EquilibriumLevel), u"0.000"));
    x.value(4, QStringLiteral("直線勾配法_天候"), r.Weather);
    x.value(4, QStringLiteral("直線勾配法_試験区間の孔径"), FormatValue(r.HoleDiameter, u"0.000"));
    x.value(4, QStringLiteral("直線勾配法_パッカーの種類"), FormatValue(r.PackerType + 1, u"0"));
    x.open(4, QStringLiteral("直線勾配法_上部パッカーの設置"));
    x.value(5, QStringLiteral("直線勾配法_上部パッカーの設置_上端深度"), FormatValue(r.PackerDepth[0], u"0.00"));
    x.value(5, QStringLiteral("直線勾配法_上部パッカーの設置_下端深度"), FormatValue(r.PackerDepth[1], u"0.00"));
    x.close(4, QStringLiteral("直線勾配法_上部パッカーの設置"));
    // Written for a single packer too.
    x.open(4, QStringLiteral("直線勾配法_下部パッカーの設置"));
    // PackerDepth holds four depths: 0 and 1 for the upper packer, 2 and 3 for the lower one.
    x.value(5, QStringLiteral("直線勾配法_下部パッカーの設置_上端深度"), FormatValue(r.PackerDepth[2], u"0.00"));
    x.value(5, QStringLiteral("直線勾配法_下部パッカーの設置_下端深度"), FormatValue(r.PackerDepth[3], u"0.00"));
    x.close(4, QStringLiteral("直線勾配法_下部パッカーの設置"));
    // RefPointDepth serves as the trip valve depth here, and the same field also sets the starting
    // head difference above.
    x.value(4, QStringLiteral("直線勾配法_トリップバルブの設置深さ"), FormatValue(r.RefPointDepth, u"0.00"));
    // A gauge depth of 0 means no gauge was given.
    x.value(4, QStringLiteral("直線勾配法_水圧計の設置深さGLm"),
            r.GaugeDepth == 0 ? QString() : FormatValue(r.GaugeDepth, u"0.00"));
    x.close(3, QStringLiteral("直線勾配法_試験条件"));
}

void writeReadings(XmlLines &x, const TestRecord &r)
{
    // Readings run from index 1 to readingRows(); index 0 is not written.
    const int count = r.readingRows();
    for (int i = 1; i <= count; ++i) {
        x.open(3, QStringLiteral("直線勾配法_試験記録"));
        x.value(4, QStringLiteral("直線勾配法_経過時間"), FormatValue(r.ElapsedTime[i], u"0.00"));
        // The tube level is RefPointDepth plus the reading's first column. The head difference is
        // its second column, unchanged.
        x.value(4, QStringLiteral("直線勾配法_水位測定管内水位"), FormatValue(r.RefPointDepth + r.Level[i][0], u"0.000"));
        x.value(4, QStringLiteral("直線勾配法_水位差"), FormatValue(r.Level[i][1], u"0.000"));
        x.close(3, QStringLiteral("直線勾配法_試験記録"));
    }
}

void writeResults(XmlLines &x, const TestRecord &r, bool nonSteady)
{
    // Without a fitted range (not analysable, or a fit that stopped before
    // finding one) the points are left empty rather than read as data.
    const bool found = r.fittedRangeFound();
    // FittedPoints is taken whether or not a range was found; text() blanks each point when none
    // was.
    const FitPoints p = FittedPoints(r);
    const auto text = [found](auto value, const char16_t *pattern) {
        return found ? FormatValue(value, pattern) : QString();
    };
    x.open(3, QStringLiteral("直線勾配法_試験結果"));
    x.value(4, nonSteady ? QStringLiteral("t1") : QStringLiteral("直線上の点座標t1"), text(p.t1, u"0.0"));
    x.value(4, nonSteady ? QStringLiteral("t2") : QStringLiteral("直線上の点座標t2"), text(p.t2, u"0.0"));
    // s1 and s2 are held as base-10 logarithms, but the document takes the head itself, so a logS1
    // of 0.5 writes 3.162.
    x.value(4, nonSteady ? QStringLiteral("s1") : QStringLiteral("直線上の点座標s1"),
            text(std::pow(10.0, double(p.logS1)), u"0.000"));
    x.value(4, nonSteady ? QStringLiteral("s2") : QStringLiteral("直線上の点座標s2"),
            text(std::pow(10.0, double(p.logS2)), u"0.000"));
    // The gradient and permeability go out as the record's own texts. They are not reformatted,
    // and not blanked when no range was found.
    x.value(4, nonSteady ? QStringLiteral("直線勾配法_直線勾配") : QStringLiteral("直線勾配"), r.GradientText);
    x.value(4, QStringLiteral("直線勾配法_透水係数"), r.KText);
    x.close(3, QStringLiteral("直線勾配法_試験結果"));
}

} // namespace

QString ExchangeXmlText(const TestRecord &r, const ExchangeSettings &s)
{
    const bool nonSteady = r.TestMethod == MethodNonSteady;
    const QString root = nonSteady ? QStringLiteral("単孔を利用した透水試験データシート情報")
                                   : QStringLiteral("孔内水位回復法による岩盤の透水試験データシート情報");
    const QString dtd = nonSteady ? QStringLiteral("B1314_02.DTD") : QStringLiteral("B1321_02.DTD");

    XmlLines x;
    x.line(QStringLiteral("<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>"));
    x.line(QStringLiteral("<!DOCTYPE %1 SYSTEM \"%2\">").arg(root, dtd));
    x.open(0, root, QStringLiteral("DTD_version=\"02\""));
    writeTitle(x, r, s, nonSteady);

    x.open(1, QStringLiteral("試験情報"));
    x.open(2, QStringLiteral("直線勾配法"));
    if (nonSteady)
        writeNonSteadyConditions(x, r, s);
    else
        writeJftConditions(x, r);
    // Readings and then results are written inside the same 直線勾配法 element, after the conditions.
    writeReadings(x, r);
    writeResults(x, r, nonSteady);
    x.close(2, QStringLiteral("直線勾配法"));
    x.close(1, QStringLiteral("試験情報"));

    // The comment element is left out when there are no remarks.
    if (!r.Remarks.isEmpty())
        x.value(1, QStringLiteral("コメント"), r.Remarks);
    x.close(0, root);
    return x.text();
}

ExchangeXmlResult WriteExchangeXml(const TestRecord &record, const ExchangeSettings &settings, const QString &path)
{
    // The caller's record stays as it is: the fit goes into a copy.
    TestRecord fitted = record;
    FitStraightLine(fitted);
    const FitPoints p = FittedPoints(fitted);
    // The fitted points are stored in the copy's Fit fields before the text is built from it.
    fitted.FitT1 = p.t1;
    fitted.FitT2 = p.t2;
    fitted.FitLogS1 = p.logS1;
    fitted.FitLogS2 = p.logS2;

    return WriteCp932File(path, ExchangeXmlText(fitted, settings));
}

} // namespace aquivo
