/*
 * Checks how test records survive being written to and read back from CP932 text. FloatItem,
 * TextItem, IntItem and ItemLine build comma-separated items, and ItemReader parses them back,
 * follows quoted CR LF and keeps track of the line it is on. ReadCp932File and LineWriter handle
 * whole text files, and ReadTestFile and WriteTestFile map a TestRecord to and from the versioned
 * test file. Most tests write bytes into a QTemporaryDir or take fixtures from AQUIVO_TEST_DATA,
 * then compare the record or the bytes. A record gets createReadingTable before it is read into,
 * and readings fill indices 1 up to ReadingCount of ElapsedTime and Level. A failed read keeps
 * whatever was read before it, while an unknown version tag reads nothing and still reports ok.
 */
#include "core/cp932.h"
#include "core/items.h"
#include "core/testfile.h"
#include "core/testrecord.h"
#include "core/textfile.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstring>
#include <sys/stat.h>
#include <functional>
#include <vector>

using namespace aquivo;

namespace {

// Builds a fixture path from the data folder the build passes in as AQUIVO_TEST_DATA. The name is
// taken as Latin-1, so it suits plain ASCII fixture names.
QString dataPath(const char *name)
{
    return QStringLiteral(AQUIVO_TEST_DATA "/") + QString::fromLatin1(name);
}

// Returns the whole file, or an empty array when the file cannot be opened. A missing file
// therefore compares equal to an empty one.
QByteArray testFileBytes(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

// Creates or overwrites the file. ASSERT_TRUE inside a void helper only returns from this helper,
// so the calling test carries on even when the open fails.
void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Gives the bytes the writer is expected to put on disk for this text, dropping the rest of the
// encoding result.
QByteArray cp932(const QString &text)
{
    return EncodeCp932(text).bytes;
}

// Gives the raw bit pattern of a float, so tests can demand a bit-identical round trip. memcpy
// avoids the aliasing trouble of a pointer cast, and unlike == it tells 0.0f from -0.0f.
std::uint32_t bitsOf(float f)
{
    std::uint32_t u;
    std::memcpy(&u, &f, sizeof u);
    return u;
}

// ---------------------------------------------------------------- items

struct FloatCase
{
    float value;
    const char *text;
};

// Each value paired with the exact text FloatItem must produce. Values from 0.0001 up to 9999999
// are written as plain decimals without trailing zeros, and anything outside that range uses an E
// form with a sign and a two-digit exponent. For example, 1e7f gives "1E+07" and 0.00001234f gives
// "1.234E-05".
const FloatCase kFloats[] = {
    {0.0f, "0"},
    {12.5f, "12.5"},
    {-2.25f, "-2.25"},
    {0.066f, "0.066"},
    {0.1f, "0.1"},
    {0.5f, "0.5"},
    {100.0f, "100"},
    {123456.7f, "123456.7"},
    {1234567.0f, "1234567"},
    {9999999.0f, "9999999"},
    {0.0001f, "0.0001"},
    {0.00001234f, "1.234E-05"},
    {1e-8f, "1E-08"},
    {-1.5e-8f, "-1.5E-08"},
    {1e7f, "1E+07"},
    {1.5e12f, "1.5E+12"},
    {3.4e38f, "3.4E+38"},
};

// Each value must format to its exact text and parse back through ItemReader to the same bits.
// back starts at -1, so a readFloat that reports success without storing anything fails even the
// 0.0 case.
TEST(FloatItem, WritesShortestTextAndReadsBackBitIdentical)
{
    for (const FloatCase &c : kFloats) {
        SCOPED_TRACE(c.text);
        const QString text = FloatItem(c.value);
        EXPECT_EQ(text, QString::fromLatin1(c.text));
        ItemReader reader(text);
        float back = -1.0f;
        ASSERT_TRUE(reader.readFloat(&back));
        EXPECT_EQ(bitsOf(back), bitsOf(c.value));
    }
}

// Only the round trip is checked here, not the text. Seven significant digits must be enough for
// each of these floats to come back with identical bits.
TEST(FloatItem, RoundTripsTypedValuesOfSevenDigits)
{
    // Values as a user types them, each at most 7 significant digits.
    const float values[] = {0.04f, 0.08f, 6.6f, 2.75f, 10.35f, 0.001234f, 9.999999f,
                            1234.567f, 0.3333333f, 65535.0f, 7.5e-5f, -0.0625f};
    for (float v : values) {
        SCOPED_TRACE(v);
        const QString text = FloatItem(v);
        ItemReader reader(text);
        float back = 0;
        ASSERT_TRUE(reader.readFloat(&back));
        EXPECT_EQ(bitsOf(back), bitsOf(v)) << text.toStdString();
    }
}

TEST(TextItem, QuotesAndReplacesInnerQuotes)
{
    // An empty string still gets its pair of quotes. An ASCII double quote inside the text becomes
    // the full-width quote U+FF02, since the item format has no escape for it. IntItem and
    // ItemLine join plain values with commas and no spaces.
    EXPECT_EQ(TextItem(QString()), QStringLiteral("\"\""));
    EXPECT_EQ(TextItem(QStringLiteral("a\"b")), QStringLiteral("\"a＂b\""));
    EXPECT_EQ(IntItem(-1), QStringLiteral("-1"));
    EXPECT_EQ(ItemLine({QStringLiteral("1"), QStringLiteral("2")}), QStringLiteral("1,2"));
}

TEST(ItemReader, ReadsItemsAcrossLines)
{
    // Three lines of input. The first holds a quoted item with a comma and a CR LF inside it, a
    // spaced number, an empty item and -3. The second holds an empty quoted text, two halves and a
    // number followed by letters.
    ItemReader r(QStringLiteral("\"a,b\r\nc\",  12.5 ,,-3\r\n\"\",2.5,3.5,7abc\r\n"));
    QString text;
    double number = -1;
    std::int16_t i16 = -1;

    EXPECT_EQ(r.line(), 1);
    ASSERT_TRUE(r.readText(&text));
    EXPECT_EQ(text, QStringLiteral("a,b\r\nc")); // comma and CR LF kept inside quotes
    EXPECT_EQ(r.line(), 2);
    ASSERT_TRUE(r.readNumber(&number));
    EXPECT_EQ(number, 12.5); // spaces around the number ignored
    ASSERT_TRUE(r.readNumber(&number));
    EXPECT_EQ(number, 0.0); // empty item
    ASSERT_TRUE(r.readInt16(&i16));
    EXPECT_EQ(i16, -3);
    EXPECT_EQ(r.line(), 3);
    ASSERT_TRUE(r.readText(&text));
    EXPECT_TRUE(text.isEmpty());
    ASSERT_TRUE(r.readInt16(&i16));
    EXPECT_EQ(i16, 2); // halves to even
    // 3.5 rounds up to 4 under the same rule that took 2.5 down to 2, so the conversion is neither
    // truncation nor always rounding down.
    ASSERT_TRUE(r.readInt16(&i16));
    EXPECT_EQ(i16, 4);
    ASSERT_TRUE(r.readNumber(&number));
    EXPECT_EQ(number, 7.0); // leading number of the item
    // The trailing CR LF after the last item counts as end of input. Further reads fail instead of
    // returning empty items.
    EXPECT_TRUE(r.atEnd());
    EXPECT_FALSE(r.readText(&text));
    EXPECT_FALSE(r.readNumber(&number));
}

TEST(ItemReader, NonNumberItemIsAnError)
{
    // None of these items starts with a number. A quoted item is text, and a sign, a point or an
    // exponent without digits does not count as a number. "7abc" passed above only because it
    // starts with digits.
    const char *items[] = {"abc", "\"x\"", "-", ".", "E5"};
    for (const char *item : items) {
        SCOPED_TRACE(item);
        ItemReader r(QString::fromLatin1(item) + QStringLiteral(",1"));
        double number = 0;
        std::int16_t i16 = 0;
        // The copy starts at the same position, so readInt16 sees the same first item rather than
        // the one after a failed readNumber.
        ItemReader r2 = r;
        EXPECT_FALSE(r.readNumber(&number));
        EXPECT_FALSE(r2.readInt16(&i16));
    }
}

TEST(ItemReader, NumbersInAllWrittenForms)
{
    const struct
    {
        const char *text;
        double value;
    } cases[] = {{".066", 0.066}, {"0.066", 0.066}, {"+4", 4}, {"1.5E-08", 1.5e-8},
                 {"1.5E+12", 1.5e12}, {"1.5e3", 1500}, {"-0.5", -0.5}};
    // These include forms FloatItem never writes, such as a leading point, an explicit plus sign
    // and a lower-case exponent, and all of them must still be read.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        ItemReader r(QString::fromLatin1(c.text));
        double number = 0;
        ASSERT_TRUE(r.readNumber(&number));
        EXPECT_DOUBLE_EQ(number, c.value);
    }
}

// ---------------------------------------------------------------- text files

TEST(TextFile, ReadErrorsSayTheReason)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString big = dir.filePath(QStringLiteral("big.txt"));
    writeBytes(big, QByteArray(100, 'x'));

    const struct
    {
        const char *name;
        QString path;
        qint64 limit;
        QString reason;
    } cases[] = {
        {"missing", dir.filePath(QStringLiteral("none.txt")), 1000, QStringLiteral("ファイルが見つかりません")},
        {"binary", dataPath("binary.jfe"), 1000, QStringLiteral("バイナリファイル")},
        {"too large", big, 99, QStringLiteral("大きすぎます")},
        {"folder", dir.path(), 1000, QStringLiteral("フォルダー")},
    };
    // Each case fails for its own reason, and the error must contain that reason. The cases are a
    // missing path, a fixture with binary content, a 100-byte file read under a 99-byte limit, and
    // a folder.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const TextReadResult r = ReadCp932File(c.path, c.limit);
        EXPECT_FALSE(r.ok);
        EXPECT_TRUE(r.error.contains(c.reason)) << r.error.toStdString();
    }
    // A 100-byte file passes with a limit of 100 but fails with 99, so only a size above the limit
    // is refused.
    EXPECT_TRUE(ReadCp932File(big, 100).ok); // the limit itself is allowed
}

// Only a regular file is opened: a pipe or a device would block the read
// or never end. Each is refused with the reason before it is opened; a link
// to a regular file is read.
TEST(TextFile, AnythingButARegularFileIsRefusedUnopened)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString fifo = dir.filePath(QStringLiteral("f.JFE"));
    // mkfifo needs a POSIX system with named pipes. The fifo, the device and the links all get
    // ordinary file names, so the name alone gives no hint of their kind.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0644), 0);
    const QString toZero = dir.filePath(QStringLiteral("zero.JFE"));
    // These links put a device and a fifo behind a symbolic link. The check must therefore look at
    // the link's target, not at the link itself.
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), toZero));
    const QString toFifo = dir.filePath(QStringLiteral("link.JFE"));
    ASSERT_TRUE(QFile::link(fifo, toFifo));
    const QString real = dir.filePath(QStringLiteral("real.txt"));
    writeBytes(real, QByteArray("ok\r\n"));
    const QString toReal = dir.filePath(QStringLiteral("toreal.txt"));
    ASSERT_TRUE(QFile::link(real, toReal));

    const struct
    {
        const char *name;
        QString path;
        bool ok;
    } cases[] = {
        {"fifo", fifo, false},          {"character device", QStringLiteral("/dev/null"), false},
        {"link to a device", toZero, false}, {"link to a fifo", toFifo, false},
        {"link to a regular file", toReal, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // ReadCp932File is called here with its default size limit.
        const TextReadResult r = ReadCp932File(c.path);
        EXPECT_EQ(r.ok, c.ok);
        if (!c.ok) {
            EXPECT_TRUE(r.error.contains(QStringLiteral("通常のファイルではない"))) << r.error.toStdString();
        }
        // The test file reader says the same.
        TestRecord record;
        // The record needs a reading table before ReadTestFile may store rows into it.
        record.createReadingTable(20);
        const TestFileResult t = ReadTestFile(record, c.path);
        // For the link to a regular file, the test-file result is not checked, since "ok\r\n" is
        // not a test file.
        if (!c.ok) {
            EXPECT_FALSE(t.ok);
            EXPECT_TRUE(t.error.contains(QStringLiteral("通常のファイルではない"))) << t.error.toStdString();
        }
    }
}

TEST(TextFile, WriteReplacesWholeFileAndReportsUnmappable)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("out.txt"));
    // The old content is longer than the new one, so any leftover bytes would show if the save
    // only overwrote the file from its start.
    writeBytes(path, QByteArray("old content that is longer than the new one\r\n"));

    LineWriter lines;
    lines.add(QStringLiteral("水位"));
    lines.add(QStringLiteral("é"));
    const TextWriteResult w = lines.save(path);
    ASSERT_TRUE(w.ok) << w.error.toStdString();
    // A character CP932 cannot hold is written as '?' and listed in unmappable, and the save still
    // succeeds.
    EXPECT_EQ(w.unmappable, QStringLiteral("é"));
    // Each added line ends in CR LF, the last one included.
    EXPECT_EQ(testFileBytes(path), cp932(QStringLiteral("水位")) + QByteArray("\r\n?\r\n"));
}

// ---------------------------------------------------------------- test files

// A record holding a value in every field that a JFT003 file stores.
TestRecord filledRecord()
{
    // The texts include a double quote, CR LF and a comma inside Remarks, an empty Tester and an
    // empty second BoundaryDistance. Together they cover every quoting case in the round trip.
    TestRecord r;
    r.createReadingTable(20);
    r.SurveyName = QStringLiteral("○○ダム基礎地盤調査");
    r.SiteNo = QStringLiteral("B-12（GL+105.30）");
    r.TestMethod = MethodJft;
    r.TestDate = QStringLiteral("2010/6/1");
    r.TestTime = QStringLiteral("10:30～11:45");
    r.Tester = QString(); // empty text
    r.SectionDepth = {10.5f, 12.5f};
    r.PackerDepth = {9.5f, 10.25f, 12.75f, 13.5f};
    r.PackerType = 1;
    r.RefPointDepth = 0.55f;
    r.HoleDiameter = 0.066f;
    r.PipeDiameter = 0.04f;
    r.EquilibriumLevel = 2.345f;
    r.Weather = QStringLiteral("晴\"のち\"曇");
    r.AquiferCase = 0;
    r.RegressionPoints = 5;
    r.AutoCalc = 0;
    r.CalcPoint = {2, 6};
    r.Remarks = QStringLiteral("一行目\r\n二行目, 「コンマ」入り\r\n\r\n四行目");
    r.BoundaryDistance = {QStringLiteral("1.25"), QString()};
    r.BoreholeLevel = 1.75f;
    r.EquilibriumTiming = 1;
    r.EquivDiameter = 0.0385f;
    r.GaugeDepth = 14.2f;
    r.Geology = QStringLiteral("花崗岩（CM級）");
    const float times[] = {0, 15, 30, 60, 120, 180, 300, 600};
    const float levels[] = {9.0f, 8.125f, 7.2f, 6.0f, 4.6f, 3.55f, 2.12f, 0.62f};
    // Readings go into indices 1 to 8 and only into column 0 of Level. ReadingCount 8 matches the
    // rows filled.
    for (int i = 0; i < 8; ++i) {
        r.ElapsedTime[i + 1] = times[i];
        r.Level[i + 1][0] = levels[i];
    }
    r.ReadingCount = 8;
    return r;
}

TEST(TestFile, Jft003RoundTripKeepsEveryField)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("T01.JFE"));
    TestRecord in = filledRecord();
    // ChangeFlag, SavePath and DocumentTitle are all set before the write. Of the three, only
    // ChangeFlag is cleared by a successful write.
    in.ChangeFlag = 1;
    in.SavePath = QStringLiteral("before");
    in.DocumentTitle = QStringLiteral("title");

    const TestFileResult w = WriteTestFile(in, path);
    ASSERT_TRUE(w.ok) << w.error.toStdString();
    EXPECT_TRUE(w.unmappable.isEmpty());
    EXPECT_EQ(in.ChangeFlag, 0);
    EXPECT_EQ(in.SavePath, QStringLiteral("before")); // the window's business
    EXPECT_EQ(in.DocumentTitle, QStringLiteral("title"));

    TestRecord out;
    out.createReadingTable(20);
    out.ChangeFlag = 1;
    const TestFileResult r = ReadTestFile(out, path);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    // version reports the tag found as the first item of the file.
    EXPECT_EQ(r.version, QStringLiteral("JFT003"));
    EXPECT_EQ(out.ChangeFlag, 1); // reading leaves the flag alone

    EXPECT_EQ(out.SurveyName, in.SurveyName);
    EXPECT_EQ(out.SiteNo, in.SiteNo);
    EXPECT_EQ(out.TestMethod, in.TestMethod);
    EXPECT_EQ(out.TestDate, in.TestDate);
    EXPECT_EQ(out.TestTime, in.TestTime);
    EXPECT_EQ(out.Tester, in.Tester);
    EXPECT_EQ(out.SectionDepth, in.SectionDepth);
    EXPECT_EQ(out.PackerDepth, in.PackerDepth);
    EXPECT_EQ(out.PackerType, in.PackerType);
    EXPECT_EQ(out.RefPointDepth, in.RefPointDepth);
    EXPECT_EQ(out.HoleDiameter, in.HoleDiameter);
    EXPECT_EQ(out.PipeDiameter, in.PipeDiameter);
    EXPECT_EQ(out.EquilibriumLevel, in.EquilibriumLevel);
    EXPECT_EQ(out.Weather, QStringLiteral("晴＂のち＂曇")); // quotes cannot be stored
    EXPECT_EQ(out.AquiferCase, in.AquiferCase);
    EXPECT_EQ(out.RegressionPoints, in.RegressionPoints);
    EXPECT_EQ(out.AutoCalc, in.AutoCalc);
    EXPECT_EQ(out.CalcPoint, in.CalcPoint);
    EXPECT_EQ(out.Remarks, in.Remarks);
    EXPECT_EQ(out.BoundaryDistance, in.BoundaryDistance);
    EXPECT_EQ(out.BoreholeLevel, in.BoreholeLevel);
    EXPECT_EQ(out.EquilibriumTiming, in.EquilibriumTiming);
    EXPECT_EQ(out.EquivDiameter, in.EquivDiameter);
    EXPECT_EQ(out.GaugeDepth, in.GaugeDepth);
    EXPECT_EQ(out.Geology, in.Geology);
    EXPECT_EQ(out.ReadingCount, in.ReadingCount);
    // Readings are compared from index 1 up to the count, matching where filledRecord put them.
    for (int i = 1; i <= in.ReadingCount; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(out.ElapsedTime[i], in.ElapsedTime[i]);
        EXPECT_EQ(out.Level[i][0], in.Level[i][0]);
    }
}

// The test file is no one-line output: line breaks and form feeds inside
// its fields are kept as they are.
TEST(TestFile, LineBreaksInsideFieldsAreKept)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("T02.JFE"));
    TestRecord in = filledRecord();
    // A CR LF in SiteNo and a form feed in Geology must come back unchanged from their quoted
    // items. Checking ReadingCount shows that the readings after them still line up.
    in.SiteNo = QStringLiteral("BH\r\n1");
    in.Geology = QStringLiteral("砂\f礫");
    ASSERT_TRUE(WriteTestFile(in, path).ok);
    TestRecord out;
    out.createReadingTable(20);
    const TestFileResult r = ReadTestFile(out, path);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_EQ(out.SiteNo, in.SiteNo);
    EXPECT_EQ(out.Geology, in.Geology);
    EXPECT_EQ(out.ReadingCount, in.ReadingCount);
}

TEST(TestFile, WritesExactBytes)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("small.JFE"));
    // The result is compared byte for byte with the small_jft003.jfe fixture. Any change to item
    // order, number text, quoting or line ends in the writer fails here.
    TestRecord r;
    r.createReadingTable(10);
    // The read-back tests expect "調査～件名" from this fixture, so this wave dash comes back from disk
    // as the full-width tilde.
    r.SurveyName = QStringLiteral("調査\u301C件名"); // wave dash as some input methods type it
    r.SiteNo = QStringLiteral("No.1");
    r.TestMethod = MethodNonSteady;
    r.TestDate = QStringLiteral("2010/6/1");
    r.SectionDepth = {10.5f, 12.5f};
    r.RefPointDepth = 0.5f;
    r.HoleDiameter = 0.066f;
    r.PipeDiameter = 0.08f;
    r.EquilibriumLevel = 2.5f;
    r.Weather = QStringLiteral("晴");
    r.Remarks = QStringLiteral("一行目\r\n二行目");
    r.EquivDiameter = 0.08f;
    // 1.5e-8 falls outside the plain range, so the writer has to use its E form, "1.5E-08".
    r.GaugeDepth = 1.5e-8f;
    r.Geology = QStringLiteral("砂岩");
    r.ElapsedTime[1] = 0;
    r.Level[1][0] = 3;
    r.ElapsedTime[2] = 30;
    r.Level[2][0] = 2.75f;
    r.Level[2][1] = 99; // s is not stored
    r.ReadingCount = 2;
    ASSERT_TRUE(WriteTestFile(r, path).ok);
    EXPECT_EQ(testFileBytes(path), testFileBytes(dataPath("small_jft003.jfe")));
}

TEST(TestFile, EmptyFirstReadingIsStillWritten)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("new.JFE"));
    TestRecord r;
    r.createReadingTable(10);
    // A fresh record has ReadingCount 1 with zero values. The file therefore ends with the empty
    // quoted geology and one 0,0 pair rather than with no readings at all.
    ASSERT_TRUE(WriteTestFile(r, path).ok);
    EXPECT_TRUE(testFileBytes(path).endsWith("\"\"\r\n0,0\r\n"));
}

TEST(TestFile, ReadsJft002WithConversions)
{
    TestRecord r;
    r.createReadingTable(10);
    // Fields the older file lacks keep their values.
    r.PackerDepth[2] = 7;
    r.PackerDepth[3] = 8;
    r.BoreholeLevel = 4;
    r.GaugeDepth = 3;
    r.Geology = QStringLiteral("残る");
    r.EquilibriumTiming = 1;

    // The older layout's values must come out in the record's current form, checked field by
    // field. EquivDiameter is expected to equal PipeDiameter.
    const TestFileResult res = ReadTestFile(r, dataPath("jft002.jfe"));
    ASSERT_TRUE(res.ok) << res.error.toStdString();
    EXPECT_EQ(res.version, QStringLiteral("JFT002"));
    EXPECT_EQ(r.SurveyName, QStringLiteral("旧調査"));
    EXPECT_EQ(r.Tester, QStringLiteral("山田"));
    EXPECT_EQ(r.TestMethod, MethodJft);
    EXPECT_EQ(r.SectionDepth[0], 10.5f);
    EXPECT_EQ(r.SectionDepth[1], 12.5f);
    EXPECT_EQ(r.PackerDepth[0], 9.5f);
    EXPECT_EQ(r.PackerDepth[1], 10.0f);
    EXPECT_EQ(r.PackerType, 1);
    EXPECT_EQ(r.RefPointDepth, 0.5f);
    EXPECT_EQ(r.HoleDiameter, 0.066f);
    EXPECT_EQ(r.PipeDiameter, 0.04f);
    EXPECT_EQ(r.EquivDiameter, 0.04f);
    EXPECT_EQ(r.EquilibriumLevel, 2.5f);
    EXPECT_EQ(r.Weather, QStringLiteral("曇"));
    EXPECT_EQ(r.AquiferCase, 0);
    EXPECT_EQ(r.RegressionPoints, 5);
    EXPECT_EQ(r.AutoCalc, 0);
    EXPECT_EQ(r.CalcPoint[0], 2);
    EXPECT_EQ(r.CalcPoint[1], 6);
    EXPECT_EQ(r.Remarks, QStringLiteral("旧形式"));
    EXPECT_EQ(r.BoundaryDistance[0], QStringLiteral("1.00"));
    EXPECT_EQ(r.BoundaryDistance[1], QStringLiteral("2.50"));
    ASSERT_EQ(r.ReadingCount, 3);
    const float times[] = {0, 30, 60};
    const float levels[] = {3.0f, 2.805f, 2.5f};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(r.ElapsedTime[i + 1], times[i]);
        EXPECT_EQ(r.Level[i + 1][0], levels[i]);
    }
    EXPECT_EQ(r.PackerDepth[2], 7.0f);
    EXPECT_EQ(r.PackerDepth[3], 8.0f);
    EXPECT_EQ(r.BoreholeLevel, 4.0f);
    EXPECT_EQ(r.GaugeDepth, 3.0f);
    EXPECT_EQ(r.Geology, QStringLiteral("残る"));
    EXPECT_EQ(r.EquilibriumTiming, 1);
}

TEST(TestFile, Jft001EmptiesBoundaryDistances)
{
    TestRecord r;
    r.createReadingTable(10);
    r.BoundaryDistance = {QStringLiteral("3.00"), QStringLiteral("4.00")};
    // Unlike the fields JFT002 lacks, which keep their values, a JFT001 read empties both boundary
    // distances.
    const TestFileResult res = ReadTestFile(r, dataPath("jft001.jfe"));
    ASSERT_TRUE(res.ok) << res.error.toStdString();
    EXPECT_EQ(res.version, QStringLiteral("JFT001"));
    EXPECT_TRUE(r.BoundaryDistance[0].isEmpty());
    EXPECT_TRUE(r.BoundaryDistance[1].isEmpty());
    EXPECT_EQ(r.SectionDepth[0], 20.0f);
    EXPECT_EQ(r.RefPointDepth, 1.0f);
    EXPECT_EQ(r.HoleDiameter, 0.086f);
    EXPECT_EQ(r.EquivDiameter, 0.05f);
    EXPECT_EQ(r.EquilibriumLevel, 1.0f);
    // The first reading pair follows the remarks directly.
    ASSERT_EQ(r.ReadingCount, 2);
    EXPECT_EQ(r.Level[1][0], 1.5f);
    EXPECT_EQ(r.ElapsedTime[2], 15.0f);
    EXPECT_EQ(r.Level[2][0], 1.2f);
}

TEST(TestFile, UnknownVersionReadsNothing)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const struct
    {
        const char *name;
        QByteArray bytes;
    } cases[] = {
        {"other version", "\"JFT004\",\"x\"\r\n\"y\",\"z\"\r\n"},
        {"lower case", "\"jft003\",\"x\"\r\n"},
        {"plain text", "hello, world\r\n"},
        {"empty", ""},
    };
    // Any first item that is not a known tag in upper case gives ok with an empty version and no
    // error. This includes an empty file. The record stays as it was: SurveyName is unchanged and
    // ReadingCount keeps the 1 from createReadingTable.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Every case reuses the same file name, and writeBytes truncates it each time.
        const QString path = dir.filePath(QStringLiteral("f.JFE"));
        writeBytes(path, c.bytes);
        TestRecord r;
        r.createReadingTable(10);
        r.SurveyName = QStringLiteral("unchanged");
        const TestFileResult res = ReadTestFile(r, path);
        EXPECT_TRUE(res.ok);
        EXPECT_TRUE(res.version.isEmpty());
        EXPECT_TRUE(res.error.isEmpty());
        EXPECT_EQ(r.SurveyName, QStringLiteral("unchanged"));
        EXPECT_EQ(r.ReadingCount, 1);
    }
}

TEST(TestFile, HeaderWithoutReadingsGivesCountZero)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("h.JFE"));
    QByteArray bytes = testFileBytes(dataPath("small_jft003.jfe"));
    // Cutting the fixture just before its first pair "0,3" leaves a complete header. A read that
    // ends there succeeds with ReadingCount 0, not a fresh record's 1.
    bytes.truncate(bytes.indexOf("0,3\r\n30,2.75"));
    writeBytes(path, bytes);
    TestRecord r;
    r.createReadingTable(10);
    const TestFileResult res = ReadTestFile(r, path);
    ASSERT_TRUE(res.ok) << res.error.toStdString();
    EXPECT_EQ(r.ReadingCount, 0);
    EXPECT_EQ(r.Geology, QStringLiteral("砂岩"));
}

TEST(TestFile, ReadErrorsKeepWhatWasRead)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QByteArray small = testFileBytes(dataPath("small_jft003.jfe"));
    // header is the fixture up to its readings, so a case can append its own reading lines or cut
    // the header short.
    const QByteArray header = small.left(small.indexOf("0,3\r\n30,2.75"));

    const struct
    {
        const char *name;
        QByteArray bytes;   // empty: use fixture
        const char *fixture;
        int maxData;
        QString reason;
        int readingCount;   // as left in the record
        QString surveyName; // as left in the record
    } cases[] = {
        {"truncated header", {}, "truncated_header.jfe", 10,
         QStringLiteral("ファイルの途中で終わっています（5行目）"), 1, QStringLiteral("途中まで")},
        {"binary", {}, "binary.jfe", 10, QStringLiteral("バイナリファイル"), 1, QString()},
        {"more readings than the table holds", header + "0,5\r\n1,4\r\n2,3\r\n3,2\r\n4,1\r\n", nullptr, 3,
         QStringLiteral("最大数（3）"), 3, QStringLiteral("調査～件名")},
        {"level missing at end", header + "0,5\r\n1,4\r\n2", nullptr, 10,
         QStringLiteral("ファイルの途中で終わっています（13行目）"), 2, QStringLiteral("調査～件名")},
        {"reading not a number", header + "0,5\r\nabc,4\r\n", nullptr, 10,
         QStringLiteral("数値として読めない項目があります（12行目）"), 1, QStringLiteral("調査～件名")},
        {"header number not a number", "\"JFT003\",\"s\"\r\n\"a\",\"b\",\"c\",\"d\",x\r\n", nullptr, 10,
         QStringLiteral("数値として読めない項目があります（2行目）"), 1, QStringLiteral("s")},
        {"whole number beyond 16 bits", header.left(header.indexOf("4,1,")) + "40000,1,1,5\r\n", nullptr, 10,
         QStringLiteral("数値として読めない項目があります（6行目）"), 1, QStringLiteral("調査～件名")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QString path;
        if (c.fixture) {
            path = dataPath(c.fixture);
        } else {
            path = dir.filePath(QStringLiteral("e.JFE"));
            writeBytes(path, c.bytes);
        }
        TestRecord r;
        r.createReadingTable(c.maxData);
        const TestFileResult res = ReadTestFile(r, path);
        EXPECT_FALSE(res.ok);
        EXPECT_TRUE(res.error.contains(c.reason)) << res.error.toStdString();
        EXPECT_EQ(r.ReadingCount, c.readingCount);
        EXPECT_EQ(r.SurveyName, c.surveyName);
    }
}

// A JFT003 file from its lines, each given as written; lines left out take
// plain values.
QByteArray jft003(const char *line2, const char *line6, const char *line9, const char *readings)
{
    return QByteArray("\"JFT003\",\"s\"\r\n") + line2 + "\r\n10,11,0,0,0,0\r\n0,0,0.066,0.04\r\n0,\"w\",1\r\n"
        + line6 + "\r\n\"r\"\r\n\"\",\"\"\r\n" + line9 + "\r\n" + readings;
}

TEST(TestFile, EmptyItemsReadAsZeroAndABadMethodNamesItsLine)
{
    const char *line2 = "\"No.1\",\"2010/6/1\",\"\",\"\",1";
    const char *line6 = "4,0,2,5";
    const char *line9 = "0,0,0.08,0,\"g\"";
    const struct
    {
        const char *name;
        QByteArray bytes;
        QString error; // empty: read whole
        std::vector<std::pair<float, float>> readings;
        std::function<void(const TestRecord &)> check;
    } cases[] = {
        {"empty levels at line ends", jft003(line2, line6, line9, "0,1\r\n10,\r\n20,\r\n30,0.4\r\n"), {},
         {{0, 1}, {10, 0}, {20, 0}, {30, 0.4f}}, {}},
        {"empty times and a blank line", jft003(line2, line6, line9, ",1\r\n\r\n10,0.5\r\n,\r\n"), {},
         {{0, 1}, {10, 0.5f}, {0, 0}}, {}},
        {"empty level at the end of the input", jft003(line2, line6, line9, "0,1\r\n10,"), {}, {{0, 1}, {10, 0}}, {}},
        {"empty method at the end of line 2", jft003("\"No.1\",\"2010/6/1\",\"\",\"\",", line6, line9, "0,1\r\n"), {},
         {{0, 1}}, [](const TestRecord &r) { EXPECT_EQ(r.TestMethod, MethodJft); }},
        {"empty calculation point at the end of line 6", jft003(line2, "4,0,2,", line9, "0,1\r\n10,0.5\r\n"), {},
         {{0, 1}, {10, 0.5f}},
         [](const TestRecord &r) {
             EXPECT_EQ(r.CalcPoint[0], 2);
             EXPECT_EQ(r.CalcPoint[1], 0);
         }},
        {"unquoted empty geology at the end of line 9", jft003(line2, line6, "0,0,0.08,0,", "0,1\r\n10,0.5\r\n"), {},
         {{0, 1}, {10, 0.5f}},
         [](const TestRecord &r) {
             EXPECT_TRUE(r.Geology.isEmpty());
             EXPECT_FLOAT_EQ(r.EquivDiameter, 0.08f);
         }},
        {"method 2", jft003("\"No.1\",\"2010/6/1\",\"\",\"\",2", line6, line9, "0,1\r\n"),
         QStringLiteral("試験法の値が正しくありません（2行目）"), {}, {}},
        {"method -1", jft003("\"No.1\",\"2010/6/1\",\"\",\"\",-1", line6, line9, "0,1\r\n"),
         QStringLiteral("試験法の値が正しくありません（2行目）"), {}, {}},
        {"method 2 in an older file",
         "\"JFT002\",\"s\"\r\n\"No.1\",\"\",\"\",\"\",2\r\n-10,-11,0,0\r\n0,0,6.6,4\r\n0,\"w\",1\r\n4,1,1,5\r\n\"\"\r\n\"\",\"\"\r\n0,100\r\n",
         QStringLiteral("試験法の値が正しくありません（2行目）"), {}, {}},
    };
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Every case writes the same file name in one temporary folder and reads it into a fresh
    // record with a table of 10 rows.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = dir.filePath(QStringLiteral("e.JFE"));
        writeBytes(path, c.bytes);
        TestRecord r;
        r.createReadingTable(10);
        // TestMethod is captured before the read so an error case can show that a rejected method
        // value is never stored. The values 2 and -1 are refused, in a JFT002 file as well.
        const std::int16_t method = r.TestMethod;
        const TestFileResult res = ReadTestFile(r, path);
        if (!c.error.isEmpty()) {
            EXPECT_FALSE(res.ok);
            EXPECT_TRUE(res.error.contains(c.error)) << res.error.toStdString();
            EXPECT_EQ(r.TestMethod, method); // the bad value is not taken
            continue;
        }
        ASSERT_TRUE(res.ok) << res.error.toStdString();
        // The count must match exactly. In the blank-line case, ",1" gives (0,1), the empty line
        // adds no reading, and "," gives (0,0), which makes three readings.
        ASSERT_EQ(r.ReadingCount, int(c.readings.size()));
        for (std::size_t i = 0; i < c.readings.size(); ++i) {
            EXPECT_FLOAT_EQ(r.ElapsedTime[i + 1], c.readings[i].first) << "reading " << i + 1;
            EXPECT_FLOAT_EQ(r.Level[i + 1][0], c.readings[i].second) << "reading " << i + 1;
        }
        // SurveyName "s" comes from the first line, which shows the header was read in every
        // passing case.
        EXPECT_EQ(r.SurveyName, QStringLiteral("s"));
        if (c.check)
            c.check(r);
    }
}

TEST(TestFile, ReadErrorLeavesPartialHeaderAndStoredReadings)
{
    TestRecord r;
    r.createReadingTable(10);
    ASSERT_FALSE(ReadTestFile(r, dataPath("truncated_header.jfe")).ok);
    // Values read before the file breaks off stay in the record, so a failed read does not leave
    // the record untouched.
    EXPECT_EQ(r.SectionDepth[1], 12.5f);
    EXPECT_EQ(r.EquilibriumLevel, 2.5f);
    EXPECT_EQ(r.Weather, QStringLiteral("晴"));
    EXPECT_EQ(r.AquiferCase, 1); // not reached: the value it had

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QByteArray small = testFileBytes(dataPath("small_jft003.jfe"));
    const QString path = dir.filePath(QStringLiteral("long.JFE"));
    // Two extra pairs after the fixture's two make four readings for a table of three. The third
    // row, 60 and 2.5, is stored before the read fails.
    writeBytes(path, small + "60,2.5\r\n120,2.25\r\n");
    TestRecord full;
    full.createReadingTable(3);
    ASSERT_FALSE(ReadTestFile(full, path).ok);
    EXPECT_EQ(full.ReadingCount, 3);
    EXPECT_EQ(full.ElapsedTime[3], 60.0f);
    EXPECT_EQ(full.Level[3][0], 2.5f);
}

TEST(TestFile, MissingFileIsAnError)
{
    TestRecord r;
    // No reading table is created here. The error must equal this text exactly, with nothing
    // added.
    const TestFileResult res = ReadTestFile(r, dataPath("no-such-file.JFE"));
    EXPECT_FALSE(res.ok);
    EXPECT_EQ(res.error, QStringLiteral("ファイルが見つかりません。"));
}

TEST(TestFile, FailedWriteKeepsChangeFlag)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    TestRecord r = filledRecord();
    r.ChangeFlag = 1;
    // The folder "missing" does not exist, so the write fails, ChangeFlag stays 1 and no file is
    // left at the path.
    const QString path = dir.filePath(QStringLiteral("missing/T01.JFE"));
    const TestFileResult res = WriteTestFile(r, path);
    EXPECT_FALSE(res.ok);
    EXPECT_TRUE(res.error.contains(QStringLiteral("フォルダーが見つかりません"))) << res.error.toStdString();
    EXPECT_EQ(r.ChangeFlag, 1);
    EXPECT_FALSE(QFile::exists(path));
}

TEST(TestFile, FailedWriteLeavesOldFileWhole)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // A name at the length limit leaves no room for the temporary file's
    // suffix, so the save fails after the old file is already there.
    const QString path = dir.filePath(QString(250, QLatin1Char('T')));
    const QByteArray old = testFileBytes(dataPath("small_jft003.jfe"));
    writeBytes(path, old);
    ASSERT_EQ(testFileBytes(path), old);
    TestRecord r = filledRecord();
    r.ChangeFlag = 1;
    const TestFileResult res = WriteTestFile(r, path);
    EXPECT_FALSE(res.ok);
    EXPECT_FALSE(res.error.isEmpty());
    EXPECT_EQ(r.ChangeFlag, 1);
    // The old bytes are unchanged, so the writer did not truncate the target before it failed.
    EXPECT_EQ(testFileBytes(path), old);
}

TEST(TestFile, WriteReportsUnmappableCharacters)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("u.JFE"));
    TestRecord r = filledRecord();
    r.ChangeFlag = 1;
    r.Tester = QStringLiteral("José");
    r.Remarks = QStringLiteral("é") + QString::fromUtf8("\xF0\x9F\x8C\xA7");
    const TestFileResult res = WriteTestFile(r, path);
    ASSERT_TRUE(res.ok);
    // é appears only once although Tester and Remarks both hold it. Each unmappable character is
    // listed once, in the order it is first met.
    EXPECT_EQ(res.unmappable, QStringLiteral("é") + QString::fromUtf8("\xF0\x9F\x8C\xA7"));
    EXPECT_EQ(r.ChangeFlag, 0);

    TestRecord back;
    back.createReadingTable(20);
    ASSERT_TRUE(ReadTestFile(back, path).ok);
    // On disk, each unmappable character is a single '?'. That includes the character built from
    // the four UTF-8 bytes, which becomes one '?' and not two.
    EXPECT_EQ(back.Tester, QStringLiteral("Jos?"));
    EXPECT_EQ(back.Remarks, QStringLiteral("??"));
}

} // namespace
