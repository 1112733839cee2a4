#include "stratafixture.h"

#include "strata/boringlog.h"
#include "strata/stratafile.h"

#include <gtest/gtest.h>

#include <QStringList>

using namespace aquivo;
using namespace aquivo::test;

namespace {

// A columnar log: the mark, 20 lines passed over, then the given lines from
// line 22 on.
QString columnar(const QStringList &fromLine22)
{
    QStringList lines{QStringLiteral("TPJ Ge201")};
    for (int i = 2; i <= 21; ++i)
        lines << QStringLiteral("-1 header %1").arg(i); // even "-1" is passed over here
    lines += fromLine22;
    // CRLF ends every line, including the last; one case swaps them for LF to show both are read.
    return lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
}

QString rock(const QStringList &afterMark)
{
    return (QStringList{QStringLiteral("GTJ Ge201")} + afterMark).join(QStringLiteral("\r\n"))
        + QStringLiteral("\r\n");
}

QStringList strataLines(int count)
{
    QStringList lines;
    for (int i = 1; i <= count; ++i)
        lines << QStringLiteral("%1.5 S%1").arg(i) << QStringLiteral("-1");
    return lines;
}

std::vector<StrataEntry> strataEntries(int count)
{
    std::vector<StrataEntry> out;
    for (int i = 1; i <= count; ++i)
        out.push_back({float(i) + 0.5f, QStringLiteral("S%1").arg(i)});
    return out;
}

QStringList rockLines(int count)
{
    QStringList lines;
    for (int i = 1; i <= count; ++i)
        lines << QStringLiteral("2000 %1.5 S%1 x").arg(i) << QStringLiteral("3000 record");
    return lines;
}

// Equals scribbledTable's slot 0; a case whose expected list starts with it demands that the whole
// table stay as scribbled.
const StrataEntry Unchanged{0.5f, QStringLiteral("old0")};

} // namespace

TEST(BoringLog, ImportsTheStrataLines)
{
    const auto u = [](const char *s) { return QString::fromUtf8(s); };
    // Each case gives the text to import, whether it should succeed, and the entries expected in
    // order at the front of the table.
    const struct
    {
        const char *name;
        QString text;
        bool ok;
        std::vector<StrataEntry> entries; // the table afterwards; the rest cleared
    } cases[] = {
        {"columnar: single -1 between strata, two -1 at the end",
         columnar({u("2.3 表土"), u("x y z"), u("-1"), u("5.8 粘性土"), u("-1 9 9"), u("9.15 砂礫"), u("-1"),
                   u("-1"), u("30 後ろの記事")}),
         true, {entry(2.3f, "表土"), entry(5.8f, "粘性土"), entry(9.15f, "砂礫")}},
        {"columnar: lines between records are passed over",
         columnar({u("1 A"), u("note"), u("0 0 0"), u("-1"), u("2 B"), u("more"), u("-1"), u("3 C")}),
         true, {entry(1, "A"), entry(2, "B"), entry(3, "C")}},
        {"columnar: 25 strata give the first 20", columnar(strataLines(25)), true, strataEntries(20)},
        {"columnar: only line 22", columnar({u("4.0 砂")}), true, {entry(4.0f, "砂")}},
        {"columnar: the file ends right after a -1", columnar({u("1 A"), u("-1")}), true, {entry(1, "A")}},
        {"columnar: a name is cut at its first blank", columnar({u("3.5 風化 花崗岩")}), true,
         {entry(3.5f, "風化")}},
        {"columnar: two blanks give an empty name", columnar({u("3.5  花崗岩")}), true, {entry(3.5f, "")}},
        {"columnar: depth that is no number reads as 0", columnar({u("GL 砂")}), true, {entry(0, "砂")}},
        {"columnar: ends before line 22", u("TPJ Ge201\r\n1 A\r\n"), false, {}},
        {"columnar: a stratum without a name stops the import",
         columnar({u("1 A"), u("-1"), u("2"), u("-1"), u("3 C")}), false, {entry(1, "A")}},
        {"columnar: LF line ends", columnar({u("1 A"), u("-1"), u("2 B")}).replace(u("\r\n"), u("\n")), true,
         {entry(1, "A"), entry(2, "B")}},
        {"rock: 2000 lines only, part 1 depth, part 2 name",
         rock({u("1000 1.0 表題"), u("2000 1.20 崖錐 褐色"), u(" 2000 3 字下げ"), u("20 4 短い"),
               u("2000 6.75 軟岩")}),
         true, {entry(1.2f, "崖錐"), entry(6.75f, "軟岩")}},
        {"rock: any line whose first four characters are 2000", rock({u("20001 8 硬岩")}), true,
         {entry(8, "硬岩")}},
        {"rock: 25 strata give the first 20", rock(rockLines(25)), true, strataEntries(20)},
        {"rock: no strata", rock({u("1000 表題")}), true, {}},
        {"rock: a record without a name stops the import", rock({u("2000 1 A"), u("2000 2"), u("2000 3 C")}),
         false, {entry(1, "A")}},
        {"strata file given a boring-log name", u("1.5,\"粘性土\"\r\n"), false, {Unchanged}},
        {"mark with a trailing blank", u("TPJ Ge201 \r\n"), false, {Unchanged}},
        {"empty file", u(""), false, {Unchanged}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // A scribbled start shows that the import clears every slot past the strata it reads, even
        // when it fails partway.
        StrataTable table = scribbledTable();
        table.currentFile = QStringLiteral("/site/BH1.BOR");
        const StrataFileResult result = ImportBoringLog(c.text, table);
        EXPECT_EQ(result.ok, c.ok);
        EXPECT_EQ(result.error.isEmpty(), c.ok) << result.error.toStdString();
        EXPECT_EQ(table.currentFile, QStringLiteral("/site/BH1.BOR"));
        // Cases that fail before any stratum is read must leave every slot untouched, so the whole
        // array is compared against a fresh scribbled table.
        if (!c.entries.empty() && c.entries.front() == Unchanged) {
            EXPECT_EQ(table.entries, scribbledTable().entries);
            continue;
        }
        // Slicing by the expected count checks entries by position, so an expected entry with an
        // empty name or depth 0 is still compared.
        const std::vector<StrataEntry> got(table.entries.begin(),
                                           table.entries.begin() + qsizetype(c.entries.size()));
        EXPECT_EQ(got, c.entries);
        EXPECT_TRUE(restIsCleared(table, c.entries.size()));
    }
}

// Real files are code page 932; the reader picks the import by the first line.
TEST(BoringLog, ReadsFixtureFiles)
{
    const struct
    {
        const char *file;
        std::vector<StrataEntry> entries;
    } cases[] = {
        {"strata/columnar.BOR",
         {entry(2.3f, "表土"), entry(5.8f, "粘性土"), entry(9.15f, "砂礫"), entry(14.0f, "軟岩")}},
        {"strata/rock.GAN", {entry(1.2f, "崖錐堆積物"), entry(4.75f, "強風化岩"), entry(12.5f, "中硬岩")}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.file);
        StrataTable table = scribbledTable();
        table.currentFile = testData(QString::fromUtf8(c.file));
        // ReadStrataFile opens currentFile itself and picks the import from the first line; the
        // fixtures are in code page 932.
        const StrataFileResult result = ReadStrataFile(table);
        ASSERT_TRUE(result.ok) << result.error.toStdString();
        // filledEntries is enough here because none of the expected entries equals a cleared one.
        EXPECT_EQ(filledEntries(table), c.entries);
        EXPECT_TRUE(restIsCleared(table, c.entries.size()));
    }
}
