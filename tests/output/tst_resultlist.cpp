/*
 * Tests how result lists are compiled from groups of numbered test files and turned into text.
 * CompileResultList reads each group's folder, stem and strata file from a ListSetup and returns a
 * CompileResult: a ResultTable of rows plus the test and strata files it could not use, each with
 * a reason. ResultListLines then renders that table as the title, two heading lines and one line
 * per row. The StrataTable passed in is shared with the caller and is left holding the last strata
 * file loaded. Fixtures are written into temporary folders with the helpers below.
 */
#include "output/list/compilelist.h"
#include "output/list/listtext.h"
#include "output/list/resulttable.h"

#include "core/cp932.h"
#include "core/settings.h"
#include "strata/stratafile.h"
#include "core/textfile.h"
#include "strata/stratatable.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include <sys/stat.h>

using namespace aquivo;

namespace {

// Reference folder for the byte-exact tests; its site subfolder and expected_*.txt files are
// compared against freshly written lists.
const QString kData = QStringLiteral(AQUIVO_TEST_DATA "/list");

// A groundwater-pressure test whose fit gives k, with the site number
// given, or marked as analysis impossible.
QByteArray testFile(const QString &siteNo, bool analysable = true, const QString &depths = QStringLiteral("10,11"))
{
    // %1 is the site number, %2 the section depths and %3 follows "4,1,"; the tests below show
    // that "0,0" there gives a row without k, while "1,5" gives a fitted k.
    const QString text = QStringLiteral("\"JFT003\",\"調査\"\r\n\"%1\",\"2010/6/1\",\"10:30\",\"試験者\",0\r\n"
                                        "%2,0,0,0,0\r\n0,0,0.066,0.04\r\n0,\"晴れ\",1\r\n4,1,%3\r\n\"\"\r\n"
                                        "\"\",\"\"\r\n0,0,0.04,0,\"\"\r\n"
                                        "0,9\r\n30,7.2\r\n60,6\r\n120,4.6\r\n180,3.55\r\n240,2.75\r\n")
                             .arg(siteNo, depths, analysable ? QStringLiteral("1,5") : QStringLiteral("0,0"));
    // Encoded as CP932, so the reader is exercised on the same bytes it meets on disk, Japanese
    // fields included.
    return EncodeCp932(text).bytes;
}

void put(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    // A fatal assertion here only returns from put, so the calling test carries on and fails at
    // its later checks.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << qPrintable(path);
    f.write(bytes);
}

QByteArray listFileBytes(const QString &path)
{
    QFile f(path);
    // A file that cannot be opened reads as an empty array rather than failing the test at this
    // point.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Collects one cell from every row, in table order, so a whole column can be compared in a single
// expectation.
QStringList tableColumn(const ResultTable &t, int cell)
{
    QStringList out;
    for (const ResultRow &r : t.rows)
        out << r[cell];
    return out;
}

// Pairs fill entries from index 0 in the order given; clear() sets the rest first, so they play no
// part in classification.
StrataTable strataOf(std::initializer_list<std::pair<float, const char16_t *>> entries)
{
    StrataTable t;
    t.clear();
    int e = 0;
    for (const auto &[depth, name] : entries)
        t.entries[std::size_t(e++)] = StrataEntry{depth, QString::fromUtf16(name)};
    return t;
}

// Writes one "depth,\"name\"" line per pair, then pads with "0,\"\"" lines up to 20 in all. For
// example, two pairs give two entry lines and 18 padding lines.
QString clmText(std::initializer_list<std::pair<const char *, const char16_t *>> entries)
{
    QString text;
    int n = 0;
    for (const auto &[depth, name] : entries) {
        text += QStringLiteral("%1,\"%2\"\r\n").arg(QLatin1String(depth), QString::fromUtf16(name));
        ++n;
    }
    for (; n < 20; ++n)
        text += QStringLiteral("0,\"\"\r\n");
    return text;
}

} // namespace

// The number is cut at the first blank, and a full-width space counts as a blank. A leading blank
// therefore gives an empty number, and so does an empty site.
TEST(ResultRows, BoreholeNumberIsTheSiteNumberUpToItsFirstBlank)
{
    const std::pair<const char16_t *, const char16_t *> cases[] = {
        {u"BH-1　GL+12.50", u"BH-1"},
        {u"No.1 (GL+125.30m)", u"No.1"},
        {u"Ａ　Ｂ C", u"Ａ"},
        {u"BH-2", u"BH-2"},
        {u" BH-3", u""},
        {u"", u""},
    };
    for (const auto &[site, number] : cases)
        EXPECT_EQ(BoreholeNumber(QString::fromUtf16(site)), QString::fromUtf16(number)) << qPrintable(QString::fromUtf16(site));
}

// Each entry's depth is the lower boundary of its stratum, and a section spanning two strata is
// named "upper～lower".
TEST(ResultRows, StrataClassIsTheStratumOfEachSectionEnd)
{
    // Lower boundaries at 3.5, 10.5 and 20; an unnamed entry takes no part.
    const StrataTable positive = strataOf({{3.5f, u"表土"}, {8.0f, u""}, {10.5f, u"砂質土"}, {20.0f, u"軟岩"}});
    // The same boundaries stored as negative depths must classify every section identically, so
    // the sign of a depth does not matter.
    StrataTable negative = positive;
    for (StrataEntry &e : negative.entries)
        e.depth = -e.depth;

    struct Case
    {
        float top, bottom;
        const char16_t *expected;
    };
    const Case cases[] = {
        {1.0f, 3.0f, u"表土"},             // inside the first stratum
        {4.0f, 9.0f, u"砂質土"},           // inside, past an unnamed entry
        {3.5f, 5.0f, u"砂質土"},           // top on a boundary: the stratum below
        {2.0f, 3.5f, u"表土"},             // bottom on a boundary: the stratum above
        {3.5f, 10.5f, u"砂質土"},          // both on boundaries
        {10.0f, 11.0f, u"砂質土～軟岩"},   // across a boundary
        {2.0f, 15.0f, u"表土～軟岩"},
        {15.0f, 25.0f, u"軟岩"},           // bottom below the last boundary
        {21.0f, 30.0f, u"軟岩"},           // wholly below
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.top << "～" << c.bottom);
        EXPECT_EQ(StrataClassOf(positive, c.top, c.bottom), QString::fromUtf16(c.expected));
        EXPECT_EQ(StrataClassOf(negative, c.top, c.bottom), QString::fromUtf16(c.expected));
    }
    // A table without entries gives a null string, not a placeholder name.
    EXPECT_EQ(StrataClassOf(strataOf({}), 1.0f, 2.0f), QString());
}

TEST(CompileResultList, TakesTheNumberedFilesOfEachGroupInOrder)
{
    QTemporaryDir dir;
    for (const char *name : {"BH07", "BH00", "BH100", "BH01", "BHX1", "CC00"})
        put(dir.filePath(QLatin1String(name) + QStringLiteral(".JFE")), testFile(QLatin1String(name)));
    put(dir.filePath(QStringLiteral("BH02.TXT")), testFile(QStringLiteral("BH02")));

    ListSetup setup;
    setup.ListTitle = QStringLiteral("一覧");
    setup.groups[1] = {dir.path(), QStringLiteral("BH"), {}};      // no closing separator
    setup.groups[2] = {dir.path(), QString(), QStringLiteral("x.CLM")}; // no stem: no part
    setup.groups[3] = {dir.path() + QLatin1Char('/'), QStringLiteral("CC"), {}};
    StrataTable strata;
    QStringList statuses;
    // The callback receives each status line in order: one per file as it is calculated, and the
    // waiting message last.
    const CompileResult r = CompileResultList(setup, AppSettings{}, ListOutput::Preview, strata,
                                              [&](const QString &s) { statuses << s; });
    EXPECT_TRUE(r.complete());
    EXPECT_EQ(r.table.title, QStringLiteral("一覧"));
    EXPECT_EQ(tableColumn(r.table, ResultRow::Borehole),
              QStringList({QStringLiteral("BH00"), QStringLiteral("BH01"), QStringLiteral("BH07"), QStringLiteral("CC00")}));
    // The borehole column is as wide as its longest entry; here every number is four characters.
    EXPECT_EQ(r.table.boreholeWidth, 4);
    EXPECT_EQ(statuses.first(), QStringLiteral("BH00.JFE の計算中"));
    EXPECT_EQ(statuses.last(), QStringLiteral(" 印刷待機中"));
}

// T01 breaks off, T02 has the wrong header and T03 holds NUL bytes. Each of these is reported,
// while T04, though it cannot be analysed, still gives a row.
TEST(CompileResultList, UnreadableTestFileGivesNoRowAndIsReported)
{
    QTemporaryDir dir;
    put(dir.filePath(QStringLiteral("T00.JFE")), testFile(QStringLiteral("First")));
    // Breaks off after the site number: read up to there it would look
    // like a test with the previous file's readings.
    put(dir.filePath(QStringLiteral("T01.JFE")), "\"JFT003\",\"x\"\r\n\"Broken\",\"2010/1/1\"");
    put(dir.filePath(QStringLiteral("T02.JFE")), "\"NOTJFT\",\"x\"\r\n");
    put(dir.filePath(QStringLiteral("T03.JFE")), QByteArray("\"JFT003\"\0\0", 10));
    put(dir.filePath(QStringLiteral("T04.JFE")), testFile(QStringLiteral("Last"), false));

    ListSetup setup;
    setup.groups[0] = {dir.path(), QStringLiteral("T"), {}};
    StrataTable strata;
    const CompileResult r = CompileResultList(setup, AppSettings{}, ListOutput::Preview, strata);
    EXPECT_EQ(tableColumn(r.table, ResultRow::Borehole), QStringList({QStringLiteral("First"), QStringLiteral("Last")}));
    // Exactly the three unreadable files are reported, in file order; T00 and T04 make the two
    // rows.
    ASSERT_EQ(r.testFiles.size(), 3);
    EXPECT_TRUE(r.testFiles[0].path.endsWith(QStringLiteral("T01.JFE")));
    EXPECT_TRUE(r.testFiles[1].path.endsWith(QStringLiteral("T02.JFE")));
    EXPECT_TRUE(r.testFiles[2].path.endsWith(QStringLiteral("T03.JFE")));
    for (const ListFileProblem &p : r.testFiles)
        EXPECT_FALSE(p.reason.isEmpty());
    // The last test is marked as analysis impossible: no k.
    EXPECT_EQ(r.table.rows[1][ResultRow::KMantissa], QStringLiteral("    －  "));
    EXPECT_EQ(r.table.rows[1][ResultRow::KExponent], QStringLiteral("  "));
    EXPECT_TRUE(r.table.rows[0][ResultRow::KMantissa].endsWith(QStringLiteral("×10")));
    EXPECT_TRUE(r.table.rows[0][ResultRow::KExponent].startsWith(QLatin1Char('-')));
    // The problem text names files with the platform's native separators.
    EXPECT_TRUE(ListProblemsText(r).contains(QDir::toNativeSeparators(dir.filePath(QStringLiteral("T01.JFE")))));
}

TEST(CompileResultList, GroupWithoutAUsableStrataFileGetsNoClasses)
{
    QTemporaryDir dir;
    // Boundaries 5 and 20: every section 10～11 lies in the second stratum.
    put(dir.filePath(QStringLiteral("A.CLM")), EncodeCp932(clmText({{"5", u"粘性土"}, {"20", u"砂礫"}})).bytes);
    put(dir.filePath(QStringLiteral("C.BOR")), "not a boring log\r\n");
    for (const char *name : {"A00", "B00", "C00", "D00", "E00"})
        put(dir.filePath(QLatin1String(name) + QStringLiteral(".JFE")), testFile(QLatin1String(name)));

    ListSetup setup;
    setup.groups[0] = {dir.path(), QStringLiteral("A"), dir.filePath(QStringLiteral("A.CLM"))};
    setup.groups[1] = {dir.path(), QStringLiteral("B"), dir.filePath(QStringLiteral("missing.CLM"))};
    setup.groups[2] = {dir.path(), QStringLiteral("C"), dir.filePath(QStringLiteral("C.BOR"))};
    setup.groups[3] = {dir.path(), QStringLiteral("D"), QString()};
    setup.groups[4] = {dir.path(), QStringLiteral("E"), dir.path()}; // a folder
    // The table starts out holding an earlier file. A 10～11 section would fall in its 50 m
    // stratum, so the empty classes below show that a group without a usable file never falls back
    // on it.
    StrataTable strata = strataOf({{50.0f, u"前の表"}});
    const CompileResult r = CompileResultList(setup, AppSettings{}, ListOutput::Preview, strata);

    EXPECT_EQ(tableColumn(r.table, ResultRow::Strata),
              QStringList({QStringLiteral("砂礫"), QString(), QString(), QString(), QString()}));
    // Groups B, C and E are reported. Group D has no strata file set, so it gets no class and no
    // report.
    ASSERT_EQ(r.strataFiles.size(), 3);
    EXPECT_TRUE(r.strataFiles[0].path.endsWith(QStringLiteral("missing.CLM")));
    EXPECT_TRUE(r.strataFiles[1].path.endsWith(QStringLiteral("C.BOR")));
    // A folder given as the strata file is reported by its path exactly as given.
    EXPECT_EQ(r.strataFiles[2].path, dir.path());
    // The table loaded last stays for the strata editor.
    EXPECT_EQ(strata.currentFile, dir.filePath(QStringLiteral("A.CLM")));
    EXPECT_EQ(strata.entries[1].name, QStringLiteral("砂礫"));
}

// A boring log that breaks off part-way: the list classes each test by the
// strata read before the break, as the strata editor shows them, and still
// names the file and why.
TEST(CompileResultList, BoringLogBrokenPartWayKeepsTheStrataReadBeforeTheBreak)
{
    // A header line, 20 filler lines, then depth-name entries each followed by -1. The fourth
    // entry, 12, has no name, and the break comes there.
    QString columnar = QStringLiteral("TPJ Ge201\r\n");
    for (int i = 2; i <= 21; ++i)
        columnar += QStringLiteral("x\r\n");
    columnar += QStringLiteral("2 表土\r\n-1\r\n5 粘性土\r\n-1\r\n8 砂\r\n-1\r\n12\r\n-1\r\n-1\r\n");
    // The same three named strata, the same nameless fourth entry at 12, and a bare 2000 line in
    // between, this time in the one-line-per-entry form.
    const QString rock = QStringLiteral("GTJ Ge201\r\n2000 2 表土\r\n2000 5 粘性土\r\n2000 8 砂\r\n2000\r\n2000 12 礫\r\n");
    const std::pair<const char *, QString> cases[] = {{"S.BOR", columnar}, {"S.GAN", rock}};
    for (const auto &[name, text] : cases) {
        SCOPED_TRACE(name);
        QTemporaryDir dir;
        const QString strataPath = dir.filePath(QLatin1String(name));
        put(strataPath, EncodeCp932(text).bytes);
        // Sections in the third stratum (5 to 8 m) and below the last read.
        put(dir.filePath(QStringLiteral("S00.JFE")), testFile(QStringLiteral("S00"), true, QStringLiteral("6,7")));
        put(dir.filePath(QStringLiteral("S01.JFE")), testFile(QStringLiteral("S01"), true, QStringLiteral("1,1.5")));

        ListSetup setup;
        setup.groups[0] = {dir.path(), QStringLiteral("S"), strataPath};
        StrataTable strata;
        const CompileResult r = CompileResultList(setup, AppSettings{}, ListOutput::Preview, strata);
        EXPECT_EQ(tableColumn(r.table, ResultRow::Strata), QStringList({QStringLiteral("砂"), QStringLiteral("表土")}));
        ASSERT_EQ(r.strataFiles.size(), 1);
        EXPECT_EQ(r.strataFiles[0].path, strataPath);
        // The break is reported with a reason, and that single report is enough to make the result
        // incomplete.
        EXPECT_FALSE(r.strataFiles[0].reason.isEmpty());
        EXPECT_FALSE(r.complete());

        // The editor's read of the same file gives the same three strata.
        StrataTable editor;
        editor.clear();
        editor.currentFile = strataPath;
        // The editor's read also reports failure, yet keeps the entries read before the break,
        // exactly as the compiled list does.
        EXPECT_FALSE(ReadStrataFile(editor).ok);
        for (int e = 0; e < StrataEntryCount; ++e) {
            EXPECT_EQ(strata.entries[std::size_t(e)].name, editor.entries[std::size_t(e)].name) << e;
            EXPECT_EQ(strata.entries[std::size_t(e)].depth, editor.entries[std::size_t(e)].depth) << e;
        }
        EXPECT_EQ(editor.entries[2].name, QStringLiteral("砂"));
        EXPECT_EQ(editor.entries[3].name, QString());
    }
}

// Each k notation setting is checked against its own reference file, byte for byte, CRLF line ends
// and encoding included.
TEST(ResultListText, IsByteExactInBothKNotations)
{
    ListSetup setup;
    setup.ListTitle = DefaultListTitle();
    setup.groups[0] = {kData + QStringLiteral("/site"), QStringLiteral("K"), kData + QStringLiteral("/site/K.CLM")};
    const std::pair<int, const char *> notations[] = {{0, "expected_times.txt"}, {1, "expected_e.txt"}};
    for (const auto &[notation, expected] : notations) {
        SCOPED_TRACE(expected);
        AppSettings settings;
        // 0 selects the ×10 notation and 1 the E notation, following the reference file names.
        settings.KExponent = std::int16_t(notation);
        StrataTable strata;
        const CompileResult r = CompileResultList(setup, settings, ListOutput::TextFile, strata);
        ASSERT_TRUE(r.complete()) << qPrintable(ListProblemsText(r));
        QTemporaryDir dir;
        const QString out = dir.filePath(QStringLiteral("list.txt"));
        ASSERT_TRUE(ResultListLines(r.table, settings.IchiranText1, settings.IchiranText2).save(out).ok);
        EXPECT_EQ(listFileBytes(out), listFileBytes(kData + QLatin1Char('/') + QLatin1String(expected)));
    }
}

// Even with KExponent set to 1, the preview keeps the ×10 form, with the exponent in its own cell.
TEST(ResultListText, PreviewAlwaysWritesTimesTen)
{
    ListSetup setup;
    setup.groups[0] = {kData + QStringLiteral("/site"), QStringLiteral("K"), {}};
    AppSettings settings;
    settings.KExponent = 1;
    StrataTable strata;
    const CompileResult r = CompileResultList(setup, settings, ListOutput::Preview, strata);
    ASSERT_EQ(r.table.rowCount(), 2);
    EXPECT_EQ(r.table.rows[0][ResultRow::KMantissa], QStringLiteral("1.62×10"));
    EXPECT_EQ(r.table.rows[0][ResultRow::KExponent], QStringLiteral("-6"));
}

// A group whose folder exists but matches no files is not a problem, so the result is still
// complete.
TEST(ResultListText, NoFilesGiveTheThreeHeadingLines)
{
    QTemporaryDir dir;
    ListSetup setup;
    setup.ListTitle = QStringLiteral("空");
    // A folder holding none of the group's files (one that has gone is named).
    setup.groups[0] = {dir.path(), QStringLiteral("BH"), {}};
    StrataTable strata;
    const CompileResult r = CompileResultList(setup, AppSettings{}, ListOutput::TextFile, strata);
    EXPECT_TRUE(r.complete());
    const QString text = ResultListLines(r.table, QStringLiteral("開始"), QStringLiteral("終了水位")).text();
    const QStringList lines = text.split(QStringLiteral("\r\n"));
    ASSERT_EQ(lines.size(), 4); // three lines and the empty rest after the last line end
    EXPECT_EQ(lines[0], QStringLiteral("空"));
    // Without rows the borehole column is 0 wide; the captions are padded
    // as full-width characters.
    EXPECT_EQ(lines[1], QStringLiteral("孔番       試験深度      帯水層区分   透水係数        開始   終了水位   地層区分"));
    EXPECT_EQ(lines[2], QStringLiteral("        (GL m)                    k(ｍ/sec)    (GL m)     (GL m)"));
    EXPECT_TRUE(lines[3].isEmpty());
}

// The title and the two captions from the settings file: no control
// character splits or garbles a line of the text file.
TEST(ResultListText, ControlCharactersInSettingsTextsBecomeBlanks)
{
    // C0 controls, DEL, the C1 range, and the Unicode line and paragraph separators: every
    // character that could break or garble a line.
    std::vector<char16_t> controls;
    for (char16_t c = 0; c < 0x20; ++c)
        controls.push_back(c);
    for (char16_t c = 0x7F; c <= 0x9F; ++c)
        controls.push_back(c);
    controls.push_back(0x2028);
    controls.push_back(0x2029);
    for (char16_t c : controls) {
        SCOPED_TRACE(int(c));
        const QString bad = QStringLiteral("開") + QChar(c) + QStringLiteral("始");
        ResultTable table;
        table.title = QStringLiteral("表") + QChar(c) + QStringLiteral("題");
        const QString text = ResultListLines(table, bad, bad).text();
        const QStringList lines = text.split(QStringLiteral("\r\n"));
        ASSERT_EQ(lines.size(), 4);
        EXPECT_EQ(lines[0], QStringLiteral("表 題"));
        EXPECT_TRUE(lines[1].contains(QStringLiteral("開 始")));
        // After the title, captions and line ends are written, no character from the list may
        // remain except the CR and LF of the line ends themselves.
        for (QChar ch : text)
            EXPECT_FALSE(ch.unicode() != u'\r' && ch.unicode() != u'\n'
                         && std::find(controls.begin(), controls.end(), ch.unicode()) != controls.end());
    }
}

// What reaches a list from its groups: a folder that has gone, a pipe or a
// device in place of a test file, and line breaks inside one-line fields.
// None may hang the compilation, leave a group out unnoticed or split a row.
TEST(CompileResultList, OddGroupsAndFieldsAreNamedOrKeptOnOneLine)
{
    QTemporaryDir dir;
    const QString site = dir.filePath(QStringLiteral("site/"));
    ASSERT_TRUE(QDir().mkpath(site));
    // Each line-break character becomes one blank, so CRLF turns "BH\r\n1" into "BH  1" and the
    // form feed gives "BH 2".
    put(site + QStringLiteral("BH00.JFE"), testFile(QStringLiteral("BH\r\n1")));
    put(site + QStringLiteral("BH01.JFE"), testFile(QStringLiteral("BH\f2")));
    // A named pipe with no writer would block a plain read, and /dev/zero never ends. Both must be
    // reported by path rather than stall the compilation or add a row.
    ASSERT_EQ(::mkfifo(QFile::encodeName(site + QStringLiteral("BH03.JFE")).constData(), 0644), 0);
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), site + QStringLiteral("BH04.JFE")));
    // The stratum name holds a line break, which must come out as "砂  礫" in every row of the list.
    put(site + QStringLiteral("BH.CLM"), EncodeCp932(clmText({{"20", u"砂\r\n礫"}})).bytes);

    struct Case
    {
        const char *name;
        ListGroup group;
        QStringList boreholes;
        QStringList problems; // paths named, in order
    };
    // A group folder that does not exist is reported under its own path, trailing separator
    // included.
    const QString gone = dir.filePath(QStringLiteral("gone/"));
    const Case cases[] = {
        {"line breaks, a pipe and a device", {site, QStringLiteral("BH"), site + QStringLiteral("BH.CLM")},
         {QStringLiteral("BH  1"), QStringLiteral("BH 2")},
         {site + QStringLiteral("BH03.JFE"), site + QStringLiteral("BH04.JFE")}},
        {"a folder that has gone", {gone, QStringLiteral("BH"), {}}, {}, {gone}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ListSetup setup;
        // The title also loses its line break, becoming "一覧  表" on a single line.
        setup.ListTitle = QStringLiteral("一覧\r\n表");
        setup.groups[0] = c.group;
        StrataTable strata;
        const CompileResult r = CompileResultList(setup, AppSettings{}, ListOutput::TextFile, strata);
        EXPECT_EQ(tableColumn(r.table, ResultRow::Borehole), c.boreholes);
        QStringList named;
        for (const ListFileProblem &p : r.testFiles) {
            named << p.path;
            EXPECT_FALSE(p.reason.isEmpty());
        }
        EXPECT_EQ(named, c.problems);
        EXPECT_EQ(ListProblemsText(r).isEmpty(), c.problems.isEmpty());
        for (const ResultRow &row : r.table.rows)
            EXPECT_EQ(row[ResultRow::Strata], QStringLiteral("砂  礫"));

        // One line of the text file a row, after the title and two headings.
        const QString text = ResultListLines(r.table, QStringLiteral("初期"), QStringLiteral("最終")).text();
        // Three line ends for the title and the two headings, plus exactly one per row, so no
        // field split a row.
        EXPECT_EQ(text.count(QStringLiteral("\r\n")), 3 + r.table.rowCount());
        EXPECT_EQ(text.count(QLatin1Char('\r')), text.count(QLatin1Char('\n')));
        EXPECT_FALSE(text.contains(QLatin1Char('\f')));
        EXPECT_TRUE(text.startsWith(QStringLiteral("一覧  表\r\n")));
    }
}

// OneLineText replaces each control character with one blank. ResultTable::append applies it to
// the borehole and strata cells before the borehole width is measured.
TEST(ResultRows, ControlCharactersOfAFieldBecomeBlanks)
{
    const struct
    {
        QString in, out;
    } cases[] = {
        {QStringLiteral("BH-1"), QStringLiteral("BH-1")},
        {QStringLiteral("A\r\nB"), QStringLiteral("A  B")},
        {QStringLiteral("A\fB\vC\tD"), QStringLiteral("A B C D")},
        {QString(QChar(0x85)) + QChar(0x2028) + QChar(0x2029) + QStringLiteral("砂"), QStringLiteral("   砂")},
        {QStringLiteral("\n"), QStringLiteral(" ")},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(OneLineText(c.in), c.out);
        ResultTable t;
        ResultRow row;
        row.cells[ResultRow::Borehole] = c.in;
        row.cells[ResultRow::Strata] = c.in;
        t.append(row);
        EXPECT_EQ(t.rows[0][ResultRow::Borehole], c.out);
        EXPECT_EQ(t.rows[0][ResultRow::Strata], c.out);
        // The width follows the cleaned text: for example, "A\r\nB" becomes "A  B", which is 4
        // wide.
        EXPECT_EQ(t.boreholeWidth, c.out.size());
    }
}
