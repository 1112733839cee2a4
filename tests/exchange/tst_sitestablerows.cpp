/*
 * Checks the table's row checks and helpers without a file. It covers problems by row, cells to
 * and from a row, which columns take codes and how a code names its item, adding rows for unlisted
 * sites, and the site numbers gathered from test files.
 */
#include "exchange/sitestable.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace aquivo;

namespace {

// Only the site number and folder are set, which also matches the row AddMissingSites is expected
// to add.
SiteRow site(const char *siteNo, const char *folder = "")
{
    SiteRow row;
    row.siteNo = QString::fromUtf8(siteNo);
    row.folder = QString::fromUtf8(folder);
    return row;
}

} // namespace

TEST(SitesTable, ProblemsNameTheirRows)
{
    // Rows count from 1 here with no heading line. An empty folder passes and may repeat; only a
    // filled folder is checked for its form and for repeats.
    const struct
    {
        QList<SiteRow> rows;
        QStringList problems;
    } cases[] = {
        {{site("No.1", "BRG0001"), site("No.2"), site("No.3", "BRG0001A"), site("No.4", "SIT0002")}, {}},
        {{site("No.1"), site("")}, {QStringLiteral("2 行目: 地点番号が空です。")}},
        {{site("No.1"), site("No.1")}, {QStringLiteral("2 行目: 地点番号 No.1 は前の行と重なります。")}},
        {{site("No.1", "BRG0000")},
         {QStringLiteral("1 行目: フォルダ名「BRG0000」は BRGNNNN、BRGNNNNA、SITNNNN の形ではありません。")}},
        {{site("No.1", "BRG0003"), site("No.2", "BRG0003")},
         {QStringLiteral("2 行目: フォルダ名 BRG0003 は前の行と重なります。")}},
    };
    for (const auto &c : cases) {
        SitesTable table;
        table.rows = c.rows;
        EXPECT_EQ(SitesTableProblems(table), c.problems);
    }
    // Malformed numbers in the number columns; blanks and plain numbers pass.
    SitesTable numbers;
    numbers.rows = {site("No.1"), site("No.2")};
    numbers.rows[0].latitude[2] = QStringLiteral("1..2");
    numbers.rows[0].elevation = QStringLiteral("+-1.5");
    numbers.rows[1].localX = QStringLiteral("-12345.678");
    // A leading sign and blanks around the number pass; a doubled point or a doubled sign does
    // not.
    numbers.rows[1].longitude[0] = QStringLiteral(" 139 ");
    EXPECT_EQ(SitesTableProblems(numbers), (QStringList{QStringLiteral("1 行目: 緯度_秒「1..2」は数値ではありません。"),
                                                        QStringLiteral("1 行目: 標高「+-1.5」は数値ではありません。")}));
}

TEST(SitesTable, CellsAndMissingSites)
{
    SiteRow row = site("No.1", "BRG0002");
    row.latitude[2] = QStringLiteral("2.5");
    row.datumCode = QStringLiteral("1");
    row.localDL = QStringLiteral("10");
    const QStringList cells = SiteRowCells(row);
    ASSERT_EQ(cells.size(), SitesTableColumns().size());
    EXPECT_EQ(cells.at(int(SitesTableColumns().indexOf(QStringLiteral("測地系")))), QStringLiteral("1"));
    EXPECT_EQ(SiteRowFromCells(cells), row);
    // As typed: blanks around, a folder in small letters.
    QStringList typed = cells;
    typed[0] = QStringLiteral(" No.1 ");
    typed[1] = QStringLiteral("brg0002");
    // Reading cells trims the site number and upper-cases the folder.
    EXPECT_EQ(SiteRowFromCells(typed), row);

    for (int c = 0; c < int(SitesTableColumns().size()); ++c) {
        const QString heading = SitesTableColumns().at(c);
        EXPECT_EQ(SitesTableCodeList(c) >= 0,
                  heading == QStringLiteral("経緯度取得方法_コード") || heading == QStringLiteral("経緯度読取精度")
                      || heading == QStringLiteral("測地系"))
            << heading.toStdString();
    }
    EXPECT_EQ(SiteCodeItem(2, QStringLiteral("1")), QStringLiteral("1 新測地系"));
    EXPECT_EQ(SiteCodeItem(0, QStringLiteral("09")), QStringLiteral("09 その他の方法・不明"));
    // Codes match exactly as written, so 9 does not find 09 and gives an empty string.
    EXPECT_EQ(SiteCodeItem(0, QStringLiteral("9")), QString());

    SitesTable table;
    table.rows << row;
    // No.1 is already present and the blank is skipped. No.3 is added once because its padded copy
    // trims to the same number, so 1 is returned.
    EXPECT_EQ(AddMissingSites(table, {QStringLiteral("No.1"), QStringLiteral("No.3"), QString(), QStringLiteral("No.3 ")}), 1);
    ASSERT_EQ(table.rows.size(), 2);
    EXPECT_EQ(table.rows[1], site("No.3"));
}

TEST(SitesTable, SiteNumbersOfTheTestsInOrder)
{
    const QString data = QStringLiteral(AQUIVO_TEST_DATA);
    const QString jft = data + QStringLiteral("/exchange/worked_jft.jfe");
    const QString ns = data + QStringLiteral("/exchange/worked_nonsteady.jfe");
    // The list holds a missing file and a repeated one. The result starts with the first file's
    // site, holds that borehole once and has every number trimmed.
    const QStringList siteNos = TestSiteNumbers({jft, data + QStringLiteral("/none.jfe"), ns, jft, data + QStringLiteral("/jft001.jfe")}, AppSettings{});
    ASSERT_GE(siteNos.size(), 1);
    EXPECT_EQ(siteNos.constFirst(), QStringLiteral("No.1（GH=25.30m）"));
    EXPECT_EQ(siteNos.count(siteNos.constFirst()), 1) << "the same borehole once";
    for (const QString &s : siteNos)
        EXPECT_EQ(s, s.trimmed());
}
