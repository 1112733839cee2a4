/*
 * Checks that a sites table survives a round trip through text and a file. It checks that reading
 * repairs or drops rows it cannot take and names each one by its file line. It also checks which
 * folder names pass as delivery folders, and how one row's position and folder are laid over a
 * document's stored exchange settings.
 */
#include "exchange/sitestable.h"

#include "core/cp932.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace aquivo;

namespace {

// Every row gets the same full position, including a note with a comma and quotes, so the round
// trip passes only if those cells come back intact.
SiteRow row(const QString &site, const QString &folder)
{
    SiteRow r;
    r.siteNo = site;
    r.folder = folder;
    r.latitude[0] = QStringLiteral("35");
    r.latitude[1] = QStringLiteral("41");
    r.latitude[2] = QStringLiteral("22.5");
    r.longitude[0] = QStringLiteral("139");
    r.positionCode = QStringLiteral("01");
    r.positionNote = QStringLiteral("測量, GNSS \"RTK\"");
    r.datumCode = QStringLiteral("1");
    r.elevation = QStringLiteral("25.30");
    return r;
}

} // namespace

TEST(SitesTable, WritesAndReadsBackWithTheHeading)
{
    SitesTable table;
    table.rows << row(QStringLiteral("No.1（GH=25.30m）"), QStringLiteral("BRG0001"))
               << row(QStringLiteral("BH-2"), QString());
    const QString text = SitesTableText(table);
    EXPECT_TRUE(text.startsWith(SitesTableColumns().join(QLatin1Char(',')) + QStringLiteral("\r\n")));
    SitesTable back;
    ASSERT_TRUE(ReadSitesTableText(text, back).ok);
    EXPECT_EQ(back.rows, table.rows);
    // find trims the number it is given, so the padded query still finds BH-2.
    ASSERT_NE(back.find(QStringLiteral("  BH-2 ")), nullptr);
    EXPECT_EQ(back.find(QStringLiteral("BH-3")), nullptr);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("AQUIVOSITES.CSV"));
    ASSERT_TRUE(WriteSitesTable(path, table).ok);
    SitesTable fromFile;
    ASSERT_TRUE(ReadSitesTable(path, fromFile).ok);
    EXPECT_EQ(fromFile.rows, table.rows);
}

TEST(SitesTable, RowsItCannotTakeAreNamedWithTheirLine)
{
    const QString text = QStringLiteral(
        "地点番号,フォルダ名,緯度_度,緯度_分,緯度_秒,経度_度,経度_分,経度_秒,経緯度取得方法_コード,経緯度取得方法_説明,経緯度読取精度,測地系,標高,X,Y,D.L.\r\n"
        "BH-1,brg0003,35,,,139,,,02,,3,1,,,,\r\n"
        ",BRG0004\r\n"
        "BH-2,BORING1,,,,,,,07,,9,2\r\n"
        "BH-1,BRG0005\r\n"
        "BH-3,,35,1e,22.5,139,,,,,,,+-1.5,,,10\r\n");
    SitesTable table;
    const SitesTableResult r = ReadSitesTableText(text, table);
    ASSERT_TRUE(r.ok);
    ASSERT_EQ(table.rows.size(), 3);
    EXPECT_EQ(table.rows[0].folder, QStringLiteral("BRG0003")); // half-width upper case, as the media take it
    EXPECT_EQ(table.rows[0].positionCode, QStringLiteral("02"));
    EXPECT_TRUE(table.rows[1].folder.isEmpty());
    EXPECT_TRUE(table.rows[1].positionCode.isEmpty());
    EXPECT_TRUE(table.rows[1].precisionCode.isEmpty());
    EXPECT_TRUE(table.rows[1].datumCode.isEmpty());
    EXPECT_TRUE(r.warnings[0].startsWith(QStringLiteral("3 行目: 地点番号が空")));
    EXPECT_TRUE(r.warnings[1].startsWith(QStringLiteral("4 行目: フォルダ名「BORING1」")));
    EXPECT_TRUE(r.warnings[5].startsWith(QStringLiteral("5 行目: 地点番号 BH-1 は前の行と重なる")));
    // Malformed numbers are emptied and named, never read as other numbers.
    ASSERT_EQ(r.warnings.size(), 8);
    EXPECT_EQ(r.warnings[6], QStringLiteral("6 行目: 緯度_分「1e」は数値ではないため空にしました。"));
    EXPECT_EQ(r.warnings[7], QStringLiteral("6 行目: 標高「+-1.5」は数値ではないため空にしました。"));
    EXPECT_TRUE(table.rows[2].latitude[1].isEmpty());
    EXPECT_TRUE(table.rows[2].elevation.isEmpty());
    EXPECT_EQ(table.rows[2].latitude[2], QStringLiteral("22.5"));
    EXPECT_EQ(table.rows[2].localDL, QStringLiteral("10"));
}

TEST(SitesTable, FolderNames)
{
    // BRG or SIT followed by four ASCII digits passes, BRG0000 does not, and only BRG takes a
    // trailing A. This check wants upper case, although reading a table upper-cases folders before
    // it is applied.
    for (const char *good : {"BRG0001", "BRG9999", "BRG0012A", "SIT0001"})
        EXPECT_TRUE(IsDeliveryFolderName(QString::fromLatin1(good))) << good;
    for (const char *bad : {"BRG0000", "BRG001", "BRG00001", "SIT0001A", "brg0001", "BORING", "BRG０００１"})
        EXPECT_FALSE(IsDeliveryFolderName(QString::fromUtf8(bad))) << bad;
}

TEST(SitesTable, TheRowsPositionAndFolderGoIntoTheDocumentsSettings)
{
    ExchangeSettings stored = DefaultExchangeSettings(QStringLiteral("x"));
    stored.texts[ExCompany] = QStringLiteral("会社");
    stored.texts[ExLatitudeDeg] = QStringLiteral("1");
    SiteRow r = row(QStringLiteral("BH-1"), QStringLiteral("BRG0002"));
    r.precisionCode.clear();
    // Position and folder come from the row, while other texts such as the company stay. Position
    // code 01 picks item 0 of list 0 and datum code 1 picks item 1 of list 2; the cleared
    // precision code keeps the stored code.
    const ExchangeSettings s = SiteExchangeSettings(stored, r, QStringLiteral("BRG0002"));
    EXPECT_EQ(s.texts[ExCompany], QStringLiteral("会社"));
    EXPECT_EQ(s.texts[ExFolder], QStringLiteral("BRG0002"));
    EXPECT_EQ(s.texts[ExLatitudeDeg], QStringLiteral("35"));
    EXPECT_EQ(s.texts[ExElevation], QStringLiteral("25.30"));
    EXPECT_EQ(s.codes[0], ExchangeCodeItems(0).at(0));
    EXPECT_EQ(s.codes[1], stored.codes[1]); // left empty: the settings' own
    EXPECT_EQ(s.codes[2], ExchangeCodeItems(2).at(1));
}
