/*
 * Tests loading, saving and formatting of the exchange settings, kept in a CP932 text file in a
 * given folder. The file has eighteen lines: texts first, then three codes. A load starts from the
 * defaults for a site number and takes only what the file validly holds; the site name always
 * comes from the caller. The cases cover byte-for-byte round trips, short, long, foreign and
 * unreadable files, numbers a double cannot hold, stray line breaks, and how a field is reshown
 * when left.
 */
#include "exchangefixture.h"

#include "core/cp932.h"
#include "exchange/exchangesettings.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace aquivo;
using namespace aquivo::test;

namespace {

const QString kSite = QStringLiteral("No.7（GH=12.00m）");

// An ASSERT in a void helper only returns from the helper. The test goes on and fails later on
// what it reads.
void writeIni(const QTemporaryDir &dir, const QByteArray &bytes)
{
    QFile file(ExchangeSettingsPath(dir.path()));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

QByteArray cp932Lines(const QStringList &lines)
{
    // Every line, the last included, ends in CR LF, as a save writes them.
    return EncodeCp932(lines.join(QLatin1String("\r\n")) + QLatin1String("\r\n")).bytes;
}

} // namespace

TEST(ExchangeSettings, DefaultsTakeTheSiteNumber)
{
    const ExchangeSettings s = DefaultExchangeSettings(kSite);
    // Every stored text is empty, while the site name holds the given number, so the site name is
    // not among the stored texts.
    for (int i = 0; i < ExchangeSettings::StoredTexts; ++i)
        EXPECT_TRUE(s.texts[i].isEmpty()) << i;
    EXPECT_EQ(s.texts[ExSiteName], kSite);
    EXPECT_EQ(s.codes[0], QStringLiteral("02 地形図読み取り"));
    EXPECT_EQ(s.codes[1], QStringLiteral("1 1/10秒まで"));
    EXPECT_EQ(s.codes[2], QStringLiteral("0 旧測地系"));
}

TEST(ExchangeSettings, MissingFileLeavesTheDefaults)
{
    QTemporaryDir dir;
    ExchangeSettingsResult r;
    // A missing file is no error: ok stays true and the defaults come back.
    EXPECT_EQ(LoadExchangeSettings(dir.path(), kSite, &r), DefaultExchangeSettings(kSite));
    EXPECT_TRUE(r.ok);
}

// The fixture read and written again comes back byte for byte: 18 CP932
// lines ending in CR LF, the comma of the description kept.
TEST(ExchangeSettings, FileRoundTripsByteForByte)
{
    ExchangeSettingsResult r;
    // The fixture folder itself is read. A blank local DL shows that a blank line stays blank.
    const ExchangeSettings s = LoadExchangeSettings(exchangeData(), kSite, &r);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_EQ(s.texts[ExPositionNote], QStringLiteral("1,000分の1地形図を0.1mm単位で読み取り"));
    EXPECT_EQ(s.texts[ExLatitudeSec], QStringLiteral("22.5000"));
    EXPECT_EQ(s.texts[ExLocalDL], QString());
    EXPECT_EQ(s.texts[ExSketchFile], QStringLiteral("SKETCH01.JPG"));
    EXPECT_EQ(s.texts[ExSiteName], kSite) << "the site name is never read from the file";
    EXPECT_EQ(s.codes[1], QStringLiteral("3 1/1,000秒まで"));
    EXPECT_EQ(s.codes[2], QStringLiteral("1 新測地系"));

    QTemporaryDir dir;
    const ExchangeSettingsResult saved = SaveExchangeSettings(s, dir.path());
    ASSERT_TRUE(saved.ok) << saved.error.toStdString();
    EXPECT_TRUE(saved.unmappable.isEmpty());
    // The whole saved file must equal the fixture it was read from.
    EXPECT_EQ(readBytes(ExchangeSettingsPath(dir.path())), readBytes(exchangeData(QStringLiteral("JFTEXCH.INI"))));
}

TEST(ExchangeSettings, DescriptionWithACommaSurvives)
{
    QTemporaryDir dir;
    ExchangeSettings s = DefaultExchangeSettings(kSite);
    s.texts[ExPositionNote] = QStringLiteral("1,000分の1地形図を0.1mm単位で読み取り");
    s.texts[ExCompany] = QStringLiteral("\"株式会社\", 地質");
    ASSERT_TRUE(SaveExchangeSettings(s, dir.path()).ok);
    EXPECT_EQ(LoadExchangeSettings(dir.path(), kSite), s);
}

TEST(ExchangeSettings, ShortOrForeignFilesFallBackToDefaults)
{
    const QStringList full = {QStringLiteral("会社"), QStringLiteral("発注者"), QStringLiteral("F"),
                              QStringLiteral("35"), QStringLiteral("41"), QStringLiteral("22.5000"),
                              QStringLiteral("139"), QStringLiteral("45"), QStringLiteral("30.1000"),
                              QStringLiteral("説明"), QStringLiteral("25.30"), QStringLiteral("1.000"),
                              QStringLiteral("2.000"), QStringLiteral("3.00"), QStringLiteral("S.JPG"),
                              QStringLiteral("01 測量（GPS測量含む）"), QStringLiteral("4 1/10,000秒まで"),
                              QStringLiteral("1 新測地系")};
    struct Case
    {
        const char *name;
        QByteArray bytes;
        int textsRead;                 // texts 0.. taken from the file
        std::array<bool, 3> codesRead; // codes taken from the file
    };
    // Each code falls back on its own when its line is not an item of that code's list. Here codes
    // 0 and 1 are rejected while code 2 is still taken.
    QStringList unknownCodes = full;
    unknownCodes[15] = QStringLiteral("05 推定");
    unknownCodes[16] = QStringLiteral("02 地形図読み取り"); // an item, but of another list
    QStringList extra = full;
    extra << QStringLiteral("余分な行") << QStringLiteral("0 旧測地系");
    QStringList lfOnly = full;
    // Texts are taken line by line as far as the file goes. Each code needs its own line. Extra
    // lines, a missing final line end and LF-only line ends change nothing.
    const Case cases[] = {
        {"empty file", QByteArray(), 0, {false, false, false}},
        {"three lines", cp932Lines(full.mid(0, 3)), 3, {false, false, false}},
        {"texts only", cp932Lines(full.mid(0, 15)), 15, {false, false, false}},
        {"one code short", cp932Lines(full.mid(0, 17)), 15, {true, true, false}},
        {"no line end at the end", cp932Lines(full).chopped(2), 15, {true, true, true}},
        {"unknown codes", cp932Lines(unknownCodes), 15, {false, false, true}},
        {"lines beyond 18", cp932Lines(extra), 15, {true, true, true}},
        {"LF line ends", EncodeCp932(lfOnly.join(QLatin1Char('\n'))).bytes, 15, {true, true, true}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        writeIni(dir, c.bytes);
        ExchangeSettingsResult r;
        const ExchangeSettings s = LoadExchangeSettings(dir.path(), kSite, &r);
        // Even an empty or short file loads with ok true.
        EXPECT_TRUE(r.ok);
        const ExchangeSettings d = DefaultExchangeSettings(kSite);
        for (int i = 0; i < ExchangeSettings::StoredTexts; ++i)
            EXPECT_EQ(s.texts[i], i < c.textsRead ? full[i] : d.texts[i]) << "text " << i;
        EXPECT_EQ(s.texts[ExSiteName], kSite);
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(s.codes[k], c.codesRead[k] ? full[15 + k] : d.codes[k]) << "code " << k;
    }
}

TEST(ExchangeSettings, ANumberNoDoubleHoldsKeepsTheDefault)
{
    QTemporaryDir dir;
    QStringList lines(15, QString());
    lines[ExLatitudeDeg] = QStringLiteral("35");
    lines[ExPositionNote] = QStringLiteral("1e400"); // a text field: taken as written
    // 1e400 and -1e999 are beyond a double, so the elevation and local X keep their blank
    // defaults, while degree 35 parses and is kept.
    lines[ExElevation] = QStringLiteral("1e400");
    lines[ExLocalX] = QStringLiteral("-1e999");
    writeIni(dir, cp932Lines(lines));
    const ExchangeSettings s = LoadExchangeSettings(dir.path(), kSite);
    EXPECT_EQ(s.texts[ExLatitudeDeg], QStringLiteral("35"));
    EXPECT_EQ(s.texts[ExPositionNote], QStringLiteral("1e400"));
    EXPECT_TRUE(s.texts[ExElevation].isEmpty());
    EXPECT_TRUE(s.texts[ExLocalX].isEmpty());
}

// A save writes a lone CR as a blank; read before the save, the values
// are those read after it.
TEST(ExchangeSettings, ALoneCarriageReturnReadsAsTheBlankASaveWrites)
{
    QTemporaryDir dir;
    QStringList lines(15, QString());
    lines[ExLatitudeMin] = QStringLiteral("\r1e400");
    lines[ExPositionNote] = QStringLiteral("a\rb");
    writeIni(dir, cp932Lines(lines));
    const ExchangeSettings first = LoadExchangeSettings(dir.path(), kSite);
    EXPECT_TRUE(first.texts[ExLatitudeMin].isEmpty());
    EXPECT_EQ(first.texts[ExPositionNote], QStringLiteral("a b"));
    // The second load is compared with the first as a whole, so any value the save alters fails
    // here.
    ASSERT_TRUE(SaveExchangeSettings(first, dir.path()).ok);
    EXPECT_EQ(LoadExchangeSettings(dir.path(), kSite), first);
}

TEST(ExchangeSettings, UnreadableFileKeepsDefaultsAndSaysWhy)
{
    QTemporaryDir dir;
    // The literal is split so that \x01 does not swallow the "b".
    static const char bytes[] = "35\r\n\0\0\x01" "binary";
    // sizeof minus one drops the literal's closing NUL but keeps the embedded ones. A QByteArray
    // built from a bare char pointer would stop at the first of them.
    writeIni(dir, QByteArray(bytes, sizeof bytes - 1));
    ExchangeSettingsResult r;
    // Bytes like these count as unreadable: every value stays at its default, ok is false and an
    // error message is given.
    EXPECT_EQ(LoadExchangeSettings(dir.path(), kSite, &r), DefaultExchangeSettings(kSite));
    EXPECT_FALSE(r.ok);
    EXPECT_FALSE(r.error.isEmpty());
}

// A line break pasted into a field must not shift every later value.
TEST(ExchangeSettings, LineBreakInATextKeepsEighteenLines)
{
    QTemporaryDir dir;
    ExchangeSettings s = DefaultExchangeSettings(kSite);
    s.texts[ExCompany] = QStringLiteral("株式会社\r\nアクア\n地質");
    s.texts[ExSketchFile] = QStringLiteral("S.JPG");
    ASSERT_TRUE(SaveExchangeSettings(s, dir.path()).ok);
    // A line break inside a text is saved as a space, so the file keeps exactly eighteen CR LF
    // pairs and later values stay on their lines. Example: the CR LF and the LF in the company
    // name each come back as one space.
    EXPECT_EQ(readBytes(ExchangeSettingsPath(dir.path())).count("\r\n"), 18);
    const ExchangeSettings back = LoadExchangeSettings(dir.path(), kSite);
    EXPECT_EQ(back.texts[ExCompany], QStringLiteral("株式会社 アクア 地質"));
    EXPECT_EQ(back.texts[ExSketchFile], QStringLiteral("S.JPG"));
    EXPECT_EQ(back.codes, s.codes);
}

TEST(ExchangeSettings, SaveIntoAMissingFolderFails)
{
    QTemporaryDir dir;
    // Two levels below a fresh temporary folder do not exist, and the save does not create them.
    const ExchangeSettingsResult r =
        SaveExchangeSettings(DefaultExchangeSettings(kSite), dir.filePath(QStringLiteral("none/deeper")));
    EXPECT_FALSE(r.ok);
    EXPECT_FALSE(r.error.isEmpty());
}

TEST(ExchangeSettings, FieldsReformatWhenLeft)
{
    struct Case
    {
        int field;
        const char *typed;
        const char *shown;
    };
    // The seconds case gets four decimals, the degree and minute cases whole numbers (35.6 gives
    // 36, a full-width 7 gives 7), elevation and DL two decimals, and local X and Y three. Blanks,
    // non-numbers, text fields and numbers too large to hold come back as typed.
    const Case cases[] = {
        {ExLatitudeSec, "12.5", "12.5000"},
        {ExLatitudeSec, "", ""},
        {ExLatitudeSec, " ", " "},
        {ExLongitudeSec, "abc", "abc"},
        {ExLatitudeDeg, "35.6", "36"},
        {ExLongitudeMin, "７", "7"},
        {ExElevation, "25.3", "25.30"},
        {ExLocalX, "-1", "-1.000"},
        {ExLocalY, "12.3456", "12.346"},
        {ExLocalDL, "2", "2.00"},
        {ExCompany, "12.5", "12.5"},
        {ExPositionNote, "1000", "1000"},
        {ExSiteName, "3", "3"},
        {ExElevation, "1e400", "1e400"}, // too large to hold: kept, never 0
    };
    for (const Case &c : cases) {
        EXPECT_EQ(FormatExchangeField(c.field, QString::fromUtf8(c.typed)), QString::fromUtf8(c.shown))
            << "field " << c.field << " typed '" << c.typed << "'";
    }
}
