/*
 * Tests the CLM strata file format of depth, quoted name and CRLF. The cases cover a write and
 * read round trip, ReadStrataText parsing, the limit of 20 entries, and how ReadStrataFile chooses
 * a reader. They also cover a failed write and the path helpers StrataFileExtension,
 * ClmPathForImport and ClmPathForSave. Expected file contents are encoded with cp932 so they are
 * compared byte for byte with what WriteStrataFile writes. Read tests start from scribbledTable to
 * show which slots a reader overwrote or cleared.
 */
#include "stratafixture.h"

#include "core/cp932.h"
#include "strata/stratafile.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace aquivo;
using namespace aquivo::test;

namespace {

// Only the encoded bytes are kept from EncodeCp932's result.
QByteArray cp932(const char *utf8)
{
    return EncodeCp932(QString::fromUtf8(utf8)).bytes;
}

} // namespace

TEST(StrataFile, RoundTripWritesTwentyLines)
{
    QTemporaryDir dir;
    StrataTable table;
    table.entries[0] = entry(1.5f, "粘性土");
    table.entries[1] = entry(12.35f, "砂\"礫");    // a quote would end the item
    table.entries[2] = entry(-0.05f, "中硬岩");
    table.entries[StrataEntryCount] = entry(99.0f, "予備"); // the spare is never saved
    table.currentFile = dir.filePath(QStringLiteral("BH1.CLM"));

    const StrataFileResult written = WriteStrataFile(table);
    ASSERT_TRUE(written.ok) << written.error.toStdString();

    // The plain quote in the second name is written as the full-width quote shown here, so the
    // quoted item is not ended early.
    QByteArray expected = cp932("1.5,\"粘性土\"\r\n12.35,\"砂＂礫\"\r\n-0.05,\"中硬岩\"\r\n");
    // Slots 3 to 19 are written as depth 0 with an empty name, which adds 17 lines.
    for (int i = 3; i < StrataEntryCount; ++i)
        expected += "0,\"\"\r\n";
    const QByteArray bytes = fileBytes(table.currentFile);
    EXPECT_EQ(bytes, expected);
    // 3 filled lines plus 17 empty ones make 20, so the spare slot at index StrataEntryCount is
    // not written.
    EXPECT_EQ(bytes.count("\r\n"), 20);

    StrataTable back = scribbledTable();
    back.currentFile = table.currentFile;
    const StrataFileResult read = ReadStrataFile(back);
    ASSERT_TRUE(read.ok) << read.error.toStdString();
    EXPECT_EQ(filledEntries(back),
              (std::vector{entry(1.5f, "粘性土"), entry(12.35f, "砂＂礫"), entry(-0.05f, "中硬岩")}));
    // Checking from slot 3 also covers the spare slot, which the scribbled table had filled and
    // the reader must clear.
    EXPECT_TRUE(restIsCleared(back, 3));
    EXPECT_EQ(back.currentFile, table.currentFile);
}

TEST(StrataFile, ReadsClmText)
{
    // errorHas is a piece of text the error must contain; an empty one puts no demand on the
    // message.
    const struct
    {
        const char *name;
        const char *text;
        bool ok;
        std::vector<StrataEntry> entries;
        const char *errorHas;
    } cases[] = {
        {"blanks, negative depth, no final line end", " 2 , \"砂\"\r\n-3.75,\"粘土\"", true,
         {entry(2.0f, "砂"), entry(-3.75f, "粘土")}, ""},
        {"lone LF line ends", "1,\"a\"\n2,\"b\"\n", true, {entry(1.0f, "a"), entry(2.0f, "b")}, ""},
        {"empty file clears the table", "", true, {}, ""},
        {"an unquoted name is taken trimmed", "4.5, 礫 \r\n", true, {entry(4.5f, "礫")}, ""},
        {"depth that is no number keeps the lines before", "1,\"a\"\r\nabc,\"b\"\r\n3,\"c\"\r\n", false,
         {entry(1.0f, "a")}, "2 行目"},
        {"file ends after a depth", "1,\"a\"\r\n2\r\n", false, {entry(1.0f, "a"), entry(2.0f, "")}, "2 行目"},
        {"a depth beyond float range reads as 0", "1e60,\"a\"\r\n", true, {entry(0.0f, "a")}, ""},
    };
    // The failing cases still expect the lines before the bad one to be kept and everything after
    // them cleared.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        StrataTable table = scribbledTable();
        const StrataFileResult result = ReadStrataText(QString::fromUtf8(c.text), table);
        EXPECT_EQ(result.ok, c.ok);
        EXPECT_TRUE(result.error.contains(QString::fromUtf8(c.errorHas))) << result.error.toStdString();
        // An entry with depth 0 and no name cannot be told from a cleared one.
        std::vector<StrataEntry> got(table.entries.begin(), table.entries.begin() + qsizetype(c.entries.size()));
        EXPECT_EQ(got, c.entries);
        EXPECT_TRUE(restIsCleared(table, c.entries.size()));
    }
}

TEST(StrataFile, ReadsTwentyEntriesAtMost)
{
    QString text;
    // 25 lines give depths 1 to 25 and names L1 to L25.
    for (int i = 1; i <= 25; ++i)
        text += QStringLiteral("%1,\"L%1\"\r\n").arg(i);
    StrataTable table = scribbledTable();
    ASSERT_TRUE(ReadStrataText(text, table).ok);
    EXPECT_EQ(table.entries[19], (StrataEntry{20.0f, QStringLiteral("L20")}));
    EXPECT_EQ(table.entries[20], StrataEntry{});
}

// The extension picks the reader; any other file is a boring log only when
// its first line says so, and otherwise the table stays as it was.
TEST(StrataFile, ReadStrataFileChoosesTheReader)
{
    QTemporaryDir dir;
    const QByteArray clm = cp932("7.5,\"礫\"\r\n");
    const QByteArray rock = cp932("GTJ Ge201\r\n2000 3.25 泥岩\r\n");
    const struct
    {
        const char *name;
        const char *file;
        QByteArray bytes;
        bool ok;
        StrataEntry first;  // the table's entry 0 afterwards
    } cases[] = {
        {"CLM", "a.CLM", clm, true, entry(7.5f, "礫")},
        {"lower-case extension", "b.clm", clm, true, entry(7.5f, "礫")},
        {"longer extension starting with CLM", "c.clmx", clm, true, entry(7.5f, "礫")},
        {"boring log by its first line", "d.GAN", rock, true, entry(3.25f, "泥岩")},
        {"boring log under any extension", "e.txt", rock, true, entry(3.25f, "泥岩")},
        {"CLM text named BOR", "f.BOR", clm, false, entry(0.5f, "old0")},
        {"a dot in the folder is no extension", "g.clm/BH1", clm, false, entry(0.5f, "old0")},
        {"binary file", "h.CLM", QByteArray("1,\"a\0\"", 6), false, entry(0.5f, "old0")},
        {"missing file", "", {}, false, entry(0.5f, "old0")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        StrataTable table = scribbledTable();
        table.currentFile = dir.filePath(QString::fromUtf8(c.file));
        // An empty file name marks the missing-file case: nothing is written and currentFile
        // points at a missing.CLM that does not exist.
        if (*c.file) {
            // Creates the "g.clm" folder so that BH1 can be written inside it, showing that only
            // the final name supplies the extension.
            QDir().mkpath(QFileInfo(table.currentFile).absolutePath());
            writeBytes(table.currentFile, c.bytes);
        } else {
            table.currentFile = dir.filePath(QStringLiteral("missing.CLM"));
        }
        const QString path = table.currentFile;
        const StrataFileResult result = ReadStrataFile(table);
        EXPECT_EQ(result.ok, c.ok);
        EXPECT_EQ(result.error.isEmpty(), c.ok);
        EXPECT_EQ(table.entries[0], c.first);
        // No reader rewrites currentFile, whether it succeeds or fails.
        EXPECT_EQ(table.currentFile, path);
    }
}

TEST(StrataFile, FailedWriteIsReported)
{
    QTemporaryDir dir;
    StrataTable table;
    table.entries[0] = entry(1.0f, "砂");
    // The "gone" folder is never created, so the file cannot be opened for writing.
    table.currentFile = dir.filePath(QStringLiteral("gone/BH1.CLM"));
    const StrataFileResult written = WriteStrataFile(table);
    EXPECT_FALSE(written.ok);
    EXPECT_FALSE(written.error.isEmpty());

    // An empty path must fail as well.
    table.currentFile.clear();
    EXPECT_FALSE(WriteStrataFile(table).ok);
}

TEST(StrataFile, NamesForSaving)
{
    // Per the cases, the extension comes back upper-cased and cut to three letters, so ".hidden"
    // gives "HID". For import, ClmPathForImport replaces only the last suffix with an upper-case
    // CLM. For saving, ClmPathForSave keeps a name already ending in clm as it is and otherwise
    // cuts the name at its first dot, so BH1.v2.GAN saves as BH1.CLM. In every case, a dot in a
    // folder name is ignored.
    const struct
    {
        const char *path;
        const char *extension;
        const char *forImport;
        const char *forSave;
    } cases[] = {
        {"/site/BH1.BOR", "BOR", "/site/BH1.CLM", "/site/BH1.CLM"},
        {"/site/BH1.CLM", "CLM", "/site/BH1.CLM", "/site/BH1.CLM"},
        {"/site/bh1.clm", "CLM", "/site/bh1.CLM", "/site/bh1.clm"},
        {"/site/BH1", "", "/site/BH1.CLM", "/site/BH1.CLM"},
        {"/site/BH1.v2.GAN", "GAN", "/site/BH1.v2.CLM", "/site/BH1.CLM"},
        {"/site.2024/BH1", "", "/site.2024/BH1.CLM", "/site.2024/BH1.CLM"},
        {"/site.2024/BH1.txt", "TXT", "/site.2024/BH1.CLM", "/site.2024/BH1.CLM"},
        {"/site/.hidden", "HID", "/site/.hidden.CLM", "/site/.hidden.CLM"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.path);
        const QString path = QString::fromUtf8(c.path);
        EXPECT_EQ(StrataFileExtension(path), QString::fromUtf8(c.extension));
        EXPECT_EQ(ClmPathForImport(path), QString::fromUtf8(c.forImport));
        EXPECT_EQ(ClmPathForSave(path), QString::fromUtf8(c.forSave));
    }
}
