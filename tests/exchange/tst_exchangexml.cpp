/*
 * Tests the exchange XML writer, against golden documents and by parsing its output back.
 * writeAndParse writes a record and its settings to a temporary file, keeps the bytes and flattens
 * them with parseXml, so each test can compare bytes, check that the XML is well formed and look
 * values up by element path. The cases cover escaping of reserved, control and non-CP932
 * characters, optional elements, conditions and readings taken from the record, calculation points
 * that find no range, and a write whose file cannot be created.
 */
#include "exchangefixture.h"

#include "core/analysis.h"
#include "core/cp932.h"
#include "core/numberformat.h"
#include "core/testfile.h"
#include "exchange/exchangexml.h"
#include "exchange/xmltext.h"

#include <QFile>
#include <QTemporaryDir>

#include <functional>

#include <gtest/gtest.h>

using namespace aquivo;
using namespace aquivo::test;

namespace {

// Prefix of the result elements below the root, in the path form parseXml builds.
const QString kResults = QStringLiteral("試験情報/直線勾配法/直線勾配法_試験結果/");

ExchangeSettings fixtureSettings(const TestRecord &r)
{
    // Reads the fixture settings file; only the site number comes from the record.
    return LoadExchangeSettings(exchangeData(), r.SiteNo);
}

// Writes the record's document the way the window does and parses it back.
struct Written
{
    bool ok = false;
    QByteArray bytes;
    ParsedXml xml;
};

Written writeAndParse(TestRecord &r, const ExchangeSettings &s)
{
    // The temporary folder is removed when this function returns, so the bytes are read back
    // before that.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("TS000001.XML"));
    Written w;
    const ExchangeXmlResult result = WriteExchangeXml(r, s, path);
    w.ok = result.ok;
    w.bytes = readBytes(path);
    w.xml = parseXml(w.bytes);
    return w;
}

// The first line that differs, for a readable failure.
std::string firstDifference(const QByteArray &got, const QByteArray &want)
{
    // Splitting on LF keeps any CR at the end of each piece, so a difference in line ends shows
    // too. Lines are decoded from CP932 for the message.
    const QList<QByteArray> a = got.split('\n');
    const QList<QByteArray> b = want.split('\n');
    for (qsizetype i = 0; i < std::max(a.size(), b.size()); ++i) {
        // A file with fewer lines shows <end> where its lines run out.
        const QByteArray x = i < a.size() ? a[i] : QByteArray("<end>");
        const QByteArray y = i < b.size() ? b[i] : QByteArray("<end>");
        if (x != y) {
            return "line " + std::to_string(i + 1) + ": got \"" + DecodeCp932(x).toStdString() + "\" want \""
                + DecodeCp932(y).toStdString() + "\"";
        }
    }
    return "same lines";
}

} // namespace

TEST(ExchangeXml, GoldenDocumentsOfBothMethods)
{
    struct Case
    {
        int method;
        const char *golden;
    };
    const Case cases[] = {{MethodNonSteady, "worked_nonsteady.xml"}, {MethodJft, "worked_jft.xml"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.golden);
        TestRecord r = workedExample(c.method);
        // Only the differences are computed before the write. The checks after it show that the
        // writer's fit leaves FitT1, FitT2 and KText of this record unset.
        ComputeDifferences(r);
        const Written w = writeAndParse(r, fixtureSettings(r));
        ASSERT_TRUE(w.ok);
        const QByteArray want = readBytes(exchangeData(QString::fromLatin1(c.golden)));
        ASSERT_FALSE(want.isEmpty());
        EXPECT_EQ(w.bytes, want) << firstDifference(w.bytes, want);
        EXPECT_TRUE(w.xml.ok) << w.xml.error.toStdString();
        // The writer fits a copy: the caller's record is as it was given.
        EXPECT_EQ(r.FitT1, 0.0f);
        EXPECT_EQ(r.FitT2, 0.0f);
        EXPECT_TRUE(r.KText.isEmpty());
    }
}

TEST(ExchangeXml, ReservedCharactersParseBackUnchanged)
{
    // Each name mixes markup characters and CDATA delimiters. It must parse back unchanged from
    // the survey name, tester, company and comment elements.
    const QString names[] = {
        QStringLiteral("A&B<C>D ]]> E"),
        QStringLiteral("]]]>]]>>&amp;&lt;"),
        QStringLiteral("<![CDATA[x]]>"),
        QStringLiteral("\"'</調査件名>"),
    };
    for (const QString &name : names) {
        SCOPED_TRACE(name.toStdString());
        TestRecord r = workedExample(MethodNonSteady);
        r.SurveyName = name;
        r.Tester = name;
        r.Remarks = name;
        ComputeDifferences(r);
        ExchangeSettings s = fixtureSettings(r);
        s.texts[ExCompany] = name;
        const Written w = writeAndParse(r, s);
        ASSERT_TRUE(w.xml.ok) << w.xml.error.toStdString();
        EXPECT_EQ(w.xml.value(QStringLiteral("標題情報/調査件名")), name);
        EXPECT_EQ(w.xml.value(QStringLiteral("標題情報/試験者")), name);
        EXPECT_EQ(w.xml.value(QStringLiteral("標題情報/調査業者名")), name);
        EXPECT_EQ(w.xml.value(QStringLiteral("コメント")), name);
        EXPECT_FALSE(w.bytes.contains("]]>")) << "never a CDATA end in text";
    }
}

// "&" and "<" as the document type expects; ">" only where it would end a
// CDATA section; forbidden controls dropped; characters code page 932
// lacks as references.
TEST(ExchangeXml, ValueEscaping)
{
    struct Case
    {
        QString in;
        QString out;
    };
    // In ]]\x01> the control character is dropped first, so the > then closes ]]> and is escaped
    // as ]]&gt;. Lone surrogates, U+FFFE and U+FFFF are dropped rather than referenced. A
    // character above the BMP becomes one reference for its whole pair.
    const Case cases[] = {
        {QStringLiteral("A&B"), QStringLiteral("A&amp;B")},
        {QStringLiteral("a<b>c"), QStringLiteral("a&lt;b>c")},
        {QStringLiteral("]]>"), QStringLiteral("]]&gt;")},
        {QStringLiteral("]>]]]>"), QStringLiteral("]>]]]&gt;")},
        {QStringLiteral("]]\x01>"), QStringLiteral("]]&gt;")},
        {QStringLiteral("a\x01\x08\x0B\x0C\x1F" "b"), QStringLiteral("ab")},
        {QStringLiteral("行1\r\n行2\t終"), QStringLiteral("行1\r\n行2\t終")},
        {QString::fromUtf16(u"\U0001F600絵"), QStringLiteral("&#x1F600;絵")},
        {QString::fromUtf16(u"\U00020BB7野家"), QStringLiteral("&#x20BB7;野家")},
        {QString::fromUtf16(u"Ä é"), QStringLiteral("&#xC4; &#xE9;")},
        {QString::fromUtf16(u"〜−"), QString::fromUtf16(u"〜−")}, // the mapping of the encoder holds them
        // Plain Shift_JIS stays; the Windows extension rows, user-defined
        // characters and stray bytes become references.
        {QString::fromUtf16(u"ｱ漢字〒"), QString::fromUtf16(u"ｱ漢字〒")},
        {QString::fromUtf16(u"①Ⅰ㈱髙﨑"), QStringLiteral("&#x2460;&#x2160;&#x3231;&#x9AD9;&#xFA11;")},
        {QString::fromUtf16(u""), QStringLiteral("&#xE000;&#x80;&#xF8F0;")},
        {QString::fromUtf16(u"≒∵¬"), QString::fromUtf16(u"≒∵¬")}, // held in JIS X 0208 as well
        {QString(QChar(0xD800)) + QStringLiteral("x") + QChar(0xDC00), QStringLiteral("x")},
        {QString(QChar(0xFFFE)) + QChar(0xFFFF), QString()},
    };
    for (const Case &c : cases)
        EXPECT_EQ(XmlValue(c.in), c.out) << c.in.toStdString();
}

TEST(ExchangeXml, UnsafeCharactersNeitherBreakTheDocumentNorGetLost)
{
    TestRecord r = workedExample(MethodJft);
    // The two control characters are dropped, and the emoji and Ä go out as references that parse
    // back as themselves.
    r.SurveyName = QString::fromUtf16(u"調査\u0001\u001B件名 \U0001F600 Ä");
    r.Geology = QString::fromUtf16(u"\U00020BB7岩");
    ComputeDifferences(r);
    const Written w = writeAndParse(r, fixtureSettings(r));
    ASSERT_TRUE(w.xml.ok) << w.xml.error.toStdString();
    EXPECT_EQ(w.xml.value(QStringLiteral("標題情報/調査件名")), QString::fromUtf16(u"調査件名 \U0001F600 Ä"));
    EXPECT_EQ(w.xml.value(QStringLiteral("試験情報/直線勾配法/直線勾配法_試験条件/直線勾配法_試験区間の地質状況")),
              QString::fromUtf16(u"\U00020BB7岩"));
    EXPECT_EQ(w.bytes.count('?'), 2) << "only the declaration's: nothing written as ?";
}

// Golden documents of what must not read as data: a test marked as not
// analysable leaves t1, t2, s1 and s2 empty as the gradient and k are; a
// test file whose texts hold characters of the Windows extension rows,
// user-defined characters and stray bytes gives them as references.
TEST(ExchangeXml, GoldenDocumentsOfEmptyResultsAndExtensionCharacters)
{
    struct Case
    {
        const char *golden;
        std::function<TestRecord()> record;
    };
    const Case cases[] = {
        {"not_analysable_nonsteady.xml",
         [] {
             TestRecord r = workedExample(MethodNonSteady);
             ComputeDifferences(r);
             FitStraightLine(r); // results of an earlier analysis are in the record
             // With automatic calculation off and both points at zero, the values of the earlier
             // fit are still in the record. The golden files show they are not written.
             r.AutoCalc = 0;
             r.CalcPoint = {0, 0};
             return r;
         }},
        {"not_analysable_jft.xml",
         [] {
             TestRecord r = workedExample(MethodJft);
             ComputeDifferences(r);
             FitStraightLine(r);
             r.AutoCalc = 0;
             r.CalcPoint = {0, 0};
             return r;
         }},
        {"extension_chars.xml",
         [] {
             TestRecord r;
             ResetToNewTest(r, DefaultMaxData);
             EXPECT_TRUE(ReadTestFile(r, exchangeData(QStringLiteral("extension_chars.jfe"))).ok);
             ComputeDifferences(r);
             return r;
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.golden);
        TestRecord r = c.record();
        ExchangeSettings s = fixtureSettings(r);
        // Machine-dependent characters in the site name show that settings texts are given as
        // references too.
        s.texts[ExSiteName] = QString::fromUtf16(u"①㈱髙");
        const Written w = writeAndParse(r, s);
        ASSERT_TRUE(w.ok);
        const QByteArray want = readBytes(exchangeData(QString::fromLatin1(c.golden)));
        ASSERT_FALSE(want.isEmpty());
        EXPECT_EQ(w.bytes, want) << firstDifference(w.bytes, want);
        EXPECT_TRUE(w.xml.ok) << w.xml.error.toStdString();
    }
}

// The test file keeps the characters the document gives as references.
TEST(ExchangeXml, TestFilesKeepExtensionCharacters)
{
    TestRecord r;
    ResetToNewTest(r, DefaultMaxData);
    const QString source = exchangeData(QStringLiteral("extension_chars.jfe"));
    ASSERT_TRUE(ReadTestFile(r, source).ok);
    ComputeDifferences(r);
    QTemporaryDir dir;
    const QString copy = dir.filePath(QStringLiteral("copy.JFE"));
    // The copy must equal the source byte for byte, with nothing unmappable. The test file's
    // encoding holds the characters the document writes as references.
    const TestFileResult written = WriteTestFile(r, copy);
    ASSERT_TRUE(written.ok);
    EXPECT_TRUE(written.unmappable.isEmpty()) << written.unmappable.toStdString();
    EXPECT_EQ(readBytes(copy), readBytes(source));
}

// Calculation points outside the table (a damaged file) find no range: the
// points are left empty.
TEST(ExchangeXml, CalculationPointsOutsideTheTable)
{
    TestRecord r = workedExample(MethodNonSteady);
    ComputeDifferences(r);
    r.AutoCalc = 0;
    // One point is negative and the other far past the end of the table.
    r.CalcPoint = {-3, 30000};
    const Written w = writeAndParse(r, fixtureSettings(r));
    ASSERT_TRUE(w.ok);
    EXPECT_EQ(w.xml.value(kResults + QStringLiteral("t1")), QString());
    EXPECT_EQ(w.xml.value(kResults + QStringLiteral("t2")), QString());
    EXPECT_EQ(w.xml.value(kResults + QStringLiteral("直線勾配法_透水係数")), QString());
}

TEST(ExchangeXml, OptionalElements)
{
    const QString local = QStringLiteral("標題情報/位置情報/ローカル座標/");
    const QString sketch = QStringLiteral("試験情報/直線勾配法/直線勾配法_試験方法スケッチ");
    const QString comment = QStringLiteral("コメント");
    struct Case
    {
        const char *name;
        int method;
        std::array<const char *, 3> localXYDL;
        const char *sketch;
        const char *remarks;
        QStringList definitions; // 座標定義 written, in order
        QStringList coordinates;
        int sketches;
        int comments;
    };
    // Coordinate definitions are written in the order X, Y, D.L., and only for coordinates that
    // are not blank. The sketch appears for the non-steady method only, even when one is given.
    // The comment appears only when the remarks are not empty.
    const Case cases[] = {
        {"nothing optional", MethodNonSteady, {"", "", ""}, "", "", {}, {}, 0, 0},
        {"DL only", MethodNonSteady, {"", "", "25.30"}, "S.JPG", "x", {"D.L."}, {"25.30"}, 1, 1},
        {"X and DL", MethodNonSteady, {"1.000", "", "2.00"}, "", "", {"X", "D.L."}, {"1.000", "2.00"}, 0, 0},
        {"all three", MethodJft, {"1.000", "2.000", "3.00"}, "S.JPG", "x", {"X", "Y", "D.L."},
         {"1.000", "2.000", "3.00"}, 0, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TestRecord r = workedExample(c.method);
        r.Remarks = QString::fromUtf8(c.remarks);
        ComputeDifferences(r);
        ExchangeSettings s = fixtureSettings(r);
        for (int k = 0; k < 3; ++k)
            s.texts[ExLocalX + k] = QString::fromUtf8(c.localXYDL[k]);
        s.texts[ExSketchFile] = QString::fromUtf8(c.sketch);
        const Written w = writeAndParse(r, s);
        ASSERT_TRUE(w.xml.ok);
        EXPECT_EQ(w.xml.values(local + QStringLiteral("座標定義")), c.definitions);
        EXPECT_EQ(w.xml.values(local + QStringLiteral("座標")), c.coordinates);
        // The absence of the coordinate container is checked in the raw bytes, since the path
        // lookups above only see its children.
        EXPECT_EQ(w.bytes.contains(EncodeCp932(u"<ローカル座標>").bytes), !c.definitions.isEmpty());
        EXPECT_EQ(w.xml.count(sketch), c.sketches);
        EXPECT_EQ(w.xml.count(comment), c.comments);
    }
}

TEST(ExchangeXml, ConditionsFromTheRecord)
{
    const QString cond = QStringLiteral("試験情報/直線勾配法/直線勾配法_試験条件/");
    const QString rec = QStringLiteral("試験情報/直線勾配法/直線勾配法_試験記録/");

    TestRecord n = workedExample(MethodNonSteady);
    n.RefPointDepth = 1.25f;
    n.EquilibriumLevel = 3.5f;
    // The depths are given as 12.0 then 10.5. The expected length is 1.50 and the expected top
    // depth is 12.00.
    n.SectionDepth = {12.0f, 10.5f};
    n.PackerType = 1;
    n.EquilibriumTiming = 1;
    n.GaugeDepth = 0;
    ComputeDifferences(n);
    Written w = writeAndParse(n, fixtureSettings(n));
    ASSERT_TRUE(w.xml.ok);
    // PackerType 1 and EquilibriumTiming 1 are written as 2.
    EXPECT_EQ(w.xml.value(cond + QStringLiteral("直線勾配法_試験方法")), QStringLiteral("2"));
    EXPECT_EQ(w.xml.value(cond + QStringLiteral("直線勾配法_試験区間の長さ")), QStringLiteral("1.50"));
    EXPECT_EQ(w.xml.value(cond + QStringLiteral("直線勾配法_平衡水位測定")), QStringLiteral("2"));
    EXPECT_EQ(w.xml.value(cond + QStringLiteral("直線勾配法_試験開始水位差")), QStringLiteral("2.250"));
    EXPECT_EQ(w.xml.value(cond + QStringLiteral("直線勾配法_管口の高さ")), QStringLiteral("0.00"));
    EXPECT_EQ(w.xml.value(cond + QStringLiteral("直線勾配法_上部離隔長L2")), QString());
    EXPECT_EQ(w.xml.value(QStringLiteral("標題情報/位置情報/上端深度")), QStringLiteral("12.00"));
    // Level in the pipe is GL m (reference point + reading), s as computed.
    EXPECT_EQ(w.xml.values(rec + QStringLiteral("直線勾配法_水位測定管内水位")).constFirst(), QStringLiteral("10.250"));
    // First reading 9.0 plus the reference point 1.25 gives 10.250 GL m, which is 6.750 above the
    // equilibrium level of 3.5.
    EXPECT_EQ(w.xml.values(rec + QStringLiteral("直線勾配法_水位差")).constFirst(), QStringLiteral("6.750"));

    TestRecord j = workedExample(MethodJft);
    j.RefPointDepth = 9.75f;
    j.EquilibriumLevel = 2.125f;
    j.PackerType = 1;
    j.PackerDepth = {8.0f, 9.0f, 11.0f, 12.5f};
    j.GaugeDepth = 9.8f;
    ComputeDifferences(j);
    w = writeAndParse(j, fixtureSettings(j));
    ASSERT_TRUE(w.xml.ok);
    EXPECT_EQ(w.xml.value(cond + QStringLiteral("直線勾配法_パッカーの種類")), QStringLiteral("2"));
    // The equilibrium level 2.125 is written with two decimals, as 2.13.
    EXPECT_EQ(w.xml.value(cond + QStringLiteral("直線勾配法_試験区間内の平衡水位")), QStringLiteral("2.13"));
    EXPECT_EQ(w.xml.value(cond + QStringLiteral("直線勾配法_試験開始水位差")), QStringLiteral("7.625"));
    EXPECT_EQ(w.xml.value(cond + QStringLiteral("直線勾配法_下部パッカーの設置/直線勾配法_下部パッカーの設置_下端深度")),
              QStringLiteral("12.50"));
    // The trip valve depth written here equals the RefPointDepth of 9.75.
    EXPECT_EQ(w.xml.value(cond + QStringLiteral("直線勾配法_トリップバルブの設置深さ")), QStringLiteral("9.75"));
    EXPECT_EQ(w.xml.value(cond + QStringLiteral("直線勾配法_水圧計の設置深さGLm")), QStringLiteral("9.80"));
    EXPECT_EQ(w.xml.count(QStringLiteral("試験情報/直線勾配法/直線勾配法_試験方法スケッチ")), 0);
}

TEST(ExchangeXml, EveryReadingInOrder)
{
    TestRecord r = workedExample(MethodNonSteady);
    // Twenty readings 15 s apart overwrite the worked example's nine and extend past them.
    // ComputeDifferences must then count all twenty.
    for (int i = 1; i <= 20; ++i) {
        r.ElapsedTime[i] = float(i * 15);
        r.Level[i][0] = 10.0f / float(i);
    }
    ComputeDifferences(r);
    ASSERT_EQ(r.ReadingCount, 20);
    const Written w = writeAndParse(r, fixtureSettings(r));
    const QStringList times =
        w.xml.values(QStringLiteral("試験情報/直線勾配法/直線勾配法_試験記録/直線勾配法_経過時間"));
    ASSERT_EQ(times.size(), 20);
    for (int i = 1; i <= 20; ++i)
        EXPECT_EQ(times[i - 1], FormatValue(float(i * 15), u"0.00"));
}

TEST(ExchangeXml, FailedWriteIsReported)
{
    QTemporaryDir dir;
    TestRecord r = workedExample(MethodJft);
    ComputeDifferences(r);
    const ExchangeXmlResult result =
        WriteExchangeXml(r, fixtureSettings(r), dir.filePath(QStringLiteral("none/TS000001.XML")));
    EXPECT_FALSE(result.ok);
    EXPECT_FALSE(result.error.isEmpty());
}
