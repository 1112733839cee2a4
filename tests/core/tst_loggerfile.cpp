/*
 * Checks the import of logger files into test readings. ImportLoggerBytes and ImportLoggerFile
 * detect the encoding, delimiter, header and time format, turn times into seconds from the start
 * row and values into levels in metres, and may thin the rows and correct pressures with a
 * barometric file. Bad input is refused with the line named and no readings kept. The last tests
 * cover the default sensor depth, replacing a record's readings, and saving and reading the import
 * choices as text.
 */
#include "core/cp932.h"
#include "core/loggerchoices.h"
#include "core/loggerfile.h"
#include "core/testrecord.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace aquivo;

namespace {

QByteArray cp932(const QString &text) { return EncodeCp932(text).bytes; }
QByteArray utf8(const QString &text) { return text.toUtf8(); }
// Prepends the UTF-8 byte order mark so that detection can report Utf8Bom rather than Utf8.
QByteArray utf8Bom(const QString &text) { return QByteArray("\xEF\xBB\xBF") + text.toUtf8(); }
// Writes the byte order mark for the chosen order, then each UTF-16 code unit low byte first for
// little-endian or high byte first for big-endian.
QByteArray utf16(const QString &text, bool little)
{
    QByteArray out = little ? QByteArray("\xFF\xFE", 2) : QByteArray("\xFE\xFF", 2);
    for (QChar c : text) {
        const char lo = char(c.unicode() & 0xFF), hi = char(c.unicode() >> 8);
        out.append(little ? lo : hi);
        out.append(little ? hi : lo);
    }
    return out;
}

// Results are held as float, so expected values are narrowed the same way and some tests can
// compare times exactly.
std::vector<float> floats(std::initializer_list<double> values)
{
    std::vector<float> out;
    for (double v : values)
        out.push_back(float(v));
    return out;
}

void expectNear(const std::vector<float> &actual, const std::vector<float> &expected, float tolerance)
{
    // ASSERT rather than EXPECT: if the sizes differed, the loop below would index past the
    // shorter vector.
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < actual.size(); ++i)
        EXPECT_NEAR(actual[i], expected[i], tolerance) << "reading " << i + 1;
}

// One detection case: the bytes and options given, then the layout, times in seconds and levels in
// metres that the import must report.
struct FormatCase
{
    const char *name;
    QByteArray bytes;
    LoggerImportOptions options;
    LoggerEncoding encoding;
    LoggerDelimiter delimiter;
    LoggerTimeKind timeKind;
    QStringList columnNames;
    std::vector<float> times;
    std::vector<float> levels;
};

// Options with a value kind, a sensor depth for heads and pressures, and a fixed atmospheric
// pressure in kPa.
LoggerImportOptions withValue(LoggerValueKind kind, std::optional<double> depth = std::nullopt, double baro = 0)
{
    LoggerImportOptions o;
    o.valueKind = kind;
    o.sensorDepth = depth;
    o.baroKpa = baro;
    return o;
}

std::vector<FormatCase> formatCases()
{
    // Worked values for the cases below: a clock passing midnight adds a day, so 23:59:58,
    // 23:59:59.5 and 00:00:01 give 0, 1.5 and 3 s; with decimal commas, 0,5 and 1,5 minutes give
    // 30 and 90 s; 150 cm gives 1.5 m; and a head is taken off the sensor depth, 12 - 5.0 = 7.0 m,
    // with the year's end crossed in 60 s.
    LoggerImportOptions minutes;
    minutes.timeKind = LoggerTimeKind::Minutes;
    // Further: 19:00:10+09:00 is 10:00:10Z, 10 s after the first row; bytes that are all ASCII are
    // reported as Cp932; and a pressure less the 100 kPa constant, divided by 9.80665 kPa per
    // metre, turns 149.03325 into a 5 m head, so 20 - 5 = 15 m.
    return {
        {"cp932 comma seconds, Japanese header, CR LF",
         cp932(QStringLiteral("試験 No.1\r\n経過時間(秒),水位(m)\r\n0,1.500\r\n10,1.250\r\n20,1.125\r\n")), {},
         LoggerEncoding::Cp932, LoggerDelimiter::Comma, LoggerTimeKind::Seconds,
         {QStringLiteral("経過時間(秒)"), QStringLiteral("水位(m)")}, floats({0, 10, 20}), floats({1.5, 1.25, 1.125})},
        {"utf-8 with BOM, tabs, clock passing midnight, LF",
         utf8Bom(QStringLiteral("時刻\t水位\n23:59:58\t2.0\n23:59:59.5\t1.9\n00:00:01\t1.8\n")), {},
         LoggerEncoding::Utf8Bom, LoggerDelimiter::Tab, LoggerTimeKind::Clock,
         {QStringLiteral("時刻"), QStringLiteral("水位")}, floats({0, 1.5, 3}), floats({2.0, 1.9, 1.8})},
        {"utf-8, semicolons with decimal commas, minutes, CR", utf8(QStringLiteral("Zeit;Pegel ü\r0;1,5\r0,5;1,25\r1,5;1\r")),
         minutes, LoggerEncoding::Utf8, LoggerDelimiter::Semicolon, LoggerTimeKind::Minutes,
         {QStringLiteral("Zeit"), QStringLiteral("Pegel ü")}, floats({0, 30, 90}), floats({1.5, 1.25, 1})},
        {"utf-16 LE, datetime with slashes and milliseconds, level in cm",
         utf16(QStringLiteral("日時,水位cm\r\n2026/12/13 10:00:00.000,150\r\n2026/12/13 10:00:00.250,140\r\n2026/12/13 10:01:00,130\r\n"), true),
         withValue(LoggerValueKind::LevelCm), LoggerEncoding::Utf16Le, LoggerDelimiter::Comma, LoggerTimeKind::DateTime,
         {QStringLiteral("日時"), QStringLiteral("水位cm")}, floats({0, 0.25, 60}), floats({1.5, 1.4, 1.3})},
        {"utf-16 BE, blanks, date and clock in two columns across new year, head in m",
         utf16(QStringLiteral("  date   time   head\n2026/12/31 23:59:30  5.0\n2027/1/1 00:00:30  4.0\n"), false),
         withValue(LoggerValueKind::HeadM, 12.0), LoggerEncoding::Utf16Be, LoggerDelimiter::Blanks, LoggerTimeKind::DateTime,
         {QStringLiteral("date"), QStringLiteral("time"), QStringLiteral("head")}, floats({0, 60}), floats({7.0, 8.0})},
        {"ISO 8601 with T and zones, head in cm, trailing line without end",
         utf8(QStringLiteral("t,h\n2026-12-13T10:00:00Z,250\n2026-12-13T19:00:10+09:00,200\n2026-12-13 10:00:20,100")),
         withValue(LoggerValueKind::HeadCm, 10.0), LoggerEncoding::Cp932, LoggerDelimiter::Comma, LoggerTimeKind::DateTime,
         {QStringLiteral("t"), QStringLiteral("h")}, floats({0, 10, 20}), floats({7.5, 8.0, 9.0})},
        {"quoted fields, doubled quotes and blank lines; pressure less a constant",
         cp932(QStringLiteral("\"経過, 秒\",\"圧力 \"\"kPa\"\"\"\r\n\r\n\"0\",\"149.03325\"\r\n\r\n\"5\",\"139.2266\"\r\n")),
         withValue(LoggerValueKind::PressureKpa, 20.0, 100.0), LoggerEncoding::Cp932, LoggerDelimiter::Comma,
         LoggerTimeKind::Seconds, {QStringLiteral("経過, 秒"), QStringLiteral("圧力 \"kPa\"")}, floats({0, 5}),
         floats({15.0, 16.0})},
    };
}

} // namespace

TEST(LoggerFile, ReadsEveryEncodingDelimiterAndTimeKind)
{
    for (const FormatCase &c : formatCases()) {
        SCOPED_TRACE(c.name);
        const LoggerImportResult r = ImportLoggerBytes(c.bytes, c.options);
        ASSERT_TRUE(r.ok) << r.error.toStdString();
        EXPECT_EQ(r.layout.encoding, c.encoding);
        EXPECT_EQ(r.layout.delimiter, c.delimiter);
        EXPECT_EQ(r.layout.timeKind, c.timeKind);
        EXPECT_EQ(r.layout.columnNames, c.columnNames);
        // rowsRead counts data rows only; the header and blank lines are left out.
        EXPECT_EQ(r.rowsRead, qint64(c.times.size()));
        expectNear(r.times, c.times, 1e-4f);
        expectNear(r.levels, c.levels, 1e-4f);
    }
}

TEST(LoggerFile, NamesTheFirstAndLastTimeAsWrittenAndTheStartLine)
{
    const QByteArray bytes = utf8(QStringLiteral("logger\ndate,clock,kPa\n2026/12/13,09:59:59,1\n2026/12/13,10:00:00,2\n2026/12/13,10:00:05,3\n"));
    LoggerImportOptions o;
    o.startLine = 4;
    const LoggerImportResult r = ImportLoggerBytes(bytes, o);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    // The clock column and the value column are counted from 1.
    EXPECT_EQ(r.layout.clockColumn, 2);
    EXPECT_EQ(r.layout.valueColumn, 3);
    EXPECT_EQ(r.layout.firstDataLine, 3);
    EXPECT_EQ(r.startLine, 4);
    EXPECT_EQ(r.lastDataLine, 5);
    // rowsRead still counts the row before the start line.
    EXPECT_EQ(r.rowsRead, 3);
    // The time texts join the date and clock columns with a space, as written in the start row and
    // the last row.
    EXPECT_EQ(r.firstTimeText, QStringLiteral("2026/12/13 10:00:00"));
    EXPECT_EQ(r.lastTimeText, QStringLiteral("2026/12/13 10:00:05"));
    EXPECT_EQ(r.times, floats({0, 5}));
}

TEST(LoggerFile, BarometricFileIsInterpolatedInTime)
{
    QTemporaryDir dir;
    const QString baroPath = dir.filePath(QStringLiteral("baro.csv"));
    QFile baro(baroPath);
    ASSERT_TRUE(baro.open(QIODevice::WriteOnly));
    baro.write("time,kPa\r\n10:00:00,100.0\r\n10:01:00,101.0\r\n");
    baro.close();
    const QString mainPath = dir.filePath(QStringLiteral("main.csv"));
    QFile main(mainPath);
    ASSERT_TRUE(main.open(QIODevice::WriteOnly));
    // Absolute pressure: 1 m of head at the first row, then 0.5 m, over a
    // rising atmosphere.
    main.write("10:00:00,109.80665\r\n10:00:30,105.403325\r\n10:01:00,101.0\r\n");
    main.close();

    // With a 5 m sensor depth: at 10:00:30 the barometric pressure interpolates to 100.5 kPa, so
    // (105.403325 - 100.5) / 9.80665 = 0.5 m of head and 5 - 0.5 = 4.5 m; the first and last rows
    // give 1 m and 0 m of head, hence 4.0 and 5.0.
    LoggerImportOptions o = withValue(LoggerValueKind::PressureKpa, 5.0);
    o.baroFile = baroPath;
    const LoggerImportResult r = ImportLoggerFile(mainPath, o);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    expectNear(r.levels, floats({4.0, 4.5, 5.0}), 1e-5f);

    // A row past the barometric record is refused, not guessed.
    ASSERT_TRUE(main.open(QIODevice::Append));
    main.write("10:01:01,101.0\r\n");
    main.close();
    const LoggerImportResult late = ImportLoggerFile(mainPath, o);
    EXPECT_FALSE(late.ok);
    EXPECT_EQ(late.errorLine, 4);
    EXPECT_TRUE(late.error.contains(QStringLiteral("気圧ファイルの時刻の範囲"))) << late.error.toStdString();
    EXPECT_TRUE(late.times.empty());
    // errorPath stays empty when the fault lies in the main file.
    EXPECT_TRUE(late.errorPath.isEmpty());

    // What is wrong with the barometric file is said of that file.
    ASSERT_TRUE(baro.open(QIODevice::WriteOnly | QIODevice::Truncate));
    baro.write("time,kPa\r\n10:00:00,100.0\r\n10:01:00,+-101.0\r\n");
    baro.close();
    const LoggerImportResult badBaro = ImportLoggerFile(mainPath, o);
    EXPECT_FALSE(badBaro.ok);
    // A fault in the barometric file sets errorPath to that file, and the message names the file
    // before the line number.
    EXPECT_EQ(badBaro.errorPath, baroPath);
    EXPECT_TRUE(badBaro.error.startsWith(QStringLiteral("気圧ファイル: 3 行目"))) << badBaro.error.toStdString();
    o.baroFile = dir.filePath(QStringLiteral("missing.csv"));
    const LoggerImportResult noBaro = ImportLoggerFile(mainPath, o);
    EXPECT_FALSE(noBaro.ok);
    EXPECT_EQ(noBaro.errorPath, o.baroFile);
}

TEST(LoggerFile, ThinningKeepsTheStartRowTheLogTargetsAndTheLastRow)
{
    const auto secondsFile = [](const std::vector<int> &times) {
        QByteArray bytes;
        for (int t : times)
            bytes += QByteArray::number(t) + ",1.0\n";
        return bytes;
    };
    std::vector<int> everySecond;
    for (int t = 0; t <= 1000; ++t)
        everySecond.push_back(t);
    struct Case
    {
        const char *name;
        std::vector<int> fileTimes;
        LoggerThinning thinning;
        int startLine;
        std::vector<float> kept;
    };
    // The expected rows fit log targets spaced n per decade from the first step after the start
    // row. With steps of 1 s and 2 per decade the targets lie near 1, 3.2, 10, 31.6 and 100 s, met
    // first by rows 1, 4, 10, 32 and 100. With a first step of 2 s and 3 per decade they lie near
    // 2, 4.3, 9.3, 20 and 43 s, so row 45 passes two targets and is kept once.
    const std::vector<Case> cases = {
        {"log 1 per decade", everySecond, {LoggerThinningMode::LogSpaced, 1}, 0, floats({0, 1, 10, 100, 1000})},
        {"log 2 per decade: the first row at or after each target",
         std::vector<int>(everySecond.begin(), everySecond.begin() + 101), {LoggerThinningMode::LogSpaced, 2}, 0,
         floats({0, 1, 4, 10, 32, 100})},
        {"a row past two targets is kept once; the last row always",
         {0, 2, 3, 5, 7, 11, 13, 17, 19, 45}, {LoggerThinningMode::LogSpaced, 3}, 0, floats({0, 2, 5, 11, 45})},
        {"last row kept when no target reaches it", {0, 2, 3, 5, 7, 11, 13, 17, 19}, {LoggerThinningMode::LogSpaced, 1},
         0, floats({0, 2, 19})},
        {"log counts from the start row", {0, 5, 10, 11, 12, 20, 30, 130}, {LoggerThinningMode::LogSpaced, 1}, 3,
         floats({0, 1, 10, 120})},
        {"every 3rd row from the start row", {0, 1, 2, 3, 4, 5, 6, 7}, {LoggerThinningMode::EveryNth, 3}, 2,
         floats({0, 3, 6})},
    };
    // From the start row at 10 s the first step is 1 s, so targets at 1, 10 and 100 s pick rows
    // 11, 20 and 130. With a first step of 2 s and one target per decade, no row reaches 20 s, so
    // only 2 and the last row, 19, follow the start. Every third row from time 1 keeps 1, 4 and 7.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        LoggerImportOptions o;
        o.thinning = c.thinning;
        o.startLine = c.startLine;
        // maxData is set well above the 1001 rows of the largest file.
        o.maxData = 5000;
        const LoggerImportResult r = ImportLoggerBytes(secondsFile(c.fileTimes), o);
        ASSERT_TRUE(r.ok) << r.error.toStdString();
        EXPECT_EQ(r.times, c.kept);
        // rowsKept counts the rows kept, not the rows read.
        EXPECT_EQ(r.rowsKept, qint64(c.kept.size()));
    }
}

TEST(LoggerFile, StartRowByTime)
{
    LoggerImportOptions o;
    o.startTime = 25;
    const LoggerImportResult r = ImportLoggerBytes("100,1\n110,2\n120,3\n130,4\n140,5\n", o);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_EQ(r.startLine, 4);
    EXPECT_EQ(r.times, floats({0, 10}));
    EXPECT_EQ(r.levels, floats({4, 5}));
}

TEST(LoggerFile, RefusesBadInputNamingTheLineAndKeepsNothing)
{
    struct Case
    {
        const char *name;
        QByteArray bytes;
        LoggerImportOptions options;
        int line;
        QString words;
    };
    // An errorLine of 0 marks a refusal of the whole file: no data, too many readings, options
    // that the value kind cannot use, or a start line past the end.
    LoggerImportOptions small;
    small.maxData = 3;
    LoggerImportOptions head = withValue(LoggerValueKind::HeadM);
    LoggerImportOptions levelWithBaro = withValue(LoggerValueKind::LevelM, std::nullopt, 101.3);
    LoggerImportOptions startPastEnd;
    startPastEnd.startLine = 9;
    LoggerImportOptions minutes;
    minutes.timeKind = LoggerTimeKind::Minutes;
    const std::vector<Case> cases = {
        {"equal times", "t,h\n0,1\n5,1\n5,1\n", {}, 4, QStringLiteral("3 行目")},
        {"time going back", "0,1\n5,1\n4,1\n", {}, 3, QStringLiteral("より後になっていません")},
        {"equal clock times", "10:00:00,1\n10:00:00,1\n", {}, 2, QStringLiteral("より後になっていません")},
        {"a value that is not a number", "0,1\n5,1.2.3\n", {}, 2, QStringLiteral("2 列目「1.2.3」は数値ではありません")},
        {"infinity is no number", "0,1\n5,inf\n", {}, 2, QStringLiteral("数値ではありません")},
        {"a time that does not read", "0,1\n5,1\nx,1\n", {}, 3, QStringLiteral("時刻「x」")},
        {"too few columns", "0,1\n5\n", {}, 2, QStringLiteral("列が足りません")},
        {"an empty file", "", {}, 0, QStringLiteral("データがありません")},
        {"blank lines only", "\r\n \r\n", {}, 0, QStringLiteral("データがありません")},
        {"header only", "time,level\r\n", {}, 0, QStringLiteral("データの行が見つかりません")},
        {"more readings than MaxData", "0,1\n1,1\n2,1\n3,1\n4,1\n", small, 0,
         QStringLiteral("5 件あり、データ数の上限 3 件を超えます")},
        {"a head without the sensor depth", "0,1\n1,1\n", head, 0, QStringLiteral("センサーの深さ")},
        {"barometric compensation of a level", "0,1\n1,1\n", levelWithBaro, 0, QStringLiteral("圧力（kPa）")},
        {"a start row past the data", "0,1\n1,1\n", startPastEnd, 0, QStringLiteral("開始行 9")},
        {"a quote left open", "0,1\n\"5,1\n", {}, 2, QStringLiteral("引用符")},
        // Malformed numbers are never read as other numbers.
        {"two signs", "0,1\n5,+-1.5\n", {}, 2, QStringLiteral("2 列目「+-1.5」は数値ではありません")},
        {"two minus signs", "0,1\n5,--1\n", {}, 2, QStringLiteral("数値ではありません")},
        {"an exponent without digits", "0,1\n5,1e\n", {}, 2, QStringLiteral("数値ではありません")},
        {"a lone point", "0,1\n5,.\n", {}, 2, QStringLiteral("数値ではありません")},
        {"two points", "0,1\n5,1..2\n", {}, 2, QStringLiteral("数値ではありません")},
        {"trailing junk", "0,1\n5,1.5m\n", {}, 2, QStringLiteral("数値ではありません")},
        {"a signed time", "0,1\n+-5,1\n", {}, 2, QStringLiteral("時刻「+-5」")},
        // Past single precision, where the table would hold infinity.
        {"a time past single precision", "0,1\n1e39,1\n", {}, 2, QStringLiteral("時刻「1e39」は大きすぎます")},
        {"minutes past single precision", "0,1\n1e37,1\n", minutes, 2, QStringLiteral("時刻「1e37」は大きすぎます")},
        {"a value past single precision", "0,1\n5,1e39\n", {}, 2, QStringLiteral("2 列目「1e39」は大きすぎます")},
        {"an elapsed time past single precision", "-3e38,1\n3e38,1\n", {}, 2, QStringLiteral("経過時間が大きすぎます")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const LoggerImportResult r = ImportLoggerBytes(c.bytes, c.options);
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.errorLine, c.line);
        EXPECT_TRUE(r.error.contains(c.words)) << r.error.toStdString();
        // A message tied to a line must open with that line's number.
        if (c.line > 0) {
            EXPECT_TRUE(r.error.startsWith(QStringLiteral("%1 行目").arg(c.line))) << r.error.toStdString();
        }
        // A refusal leaves no times or levels behind, not even those of the rows read before the
        // bad line.
        EXPECT_TRUE(r.times.empty());
        EXPECT_TRUE(r.levels.empty());
    }
}

// Fields unescaped from quotes, several in one record, long and short: each
// keeps its own text (they once pointed into storage a later field freed).
TEST(LoggerFile, QuotedFieldsKeepTheirTextsSideBySide)
{
    // In the header, doubled quotes become one, text after a closing quote is kept (the x), and
    // six quotes in a row give two quote characters.
    const QByteArray bytes = "\"Time \"\"s\"\"\",\"Level \"\"m\"\"\",\"a much longer \"\"name\"\" than fits inline\"x,\"\"\"\"\"\"\r\n"
                             "0,1.5,1,1\r\n10,1.4,1,1\r\n\"20\"s,\"1\"\".3\",1,1\r\n";
    LoggerOverview overview;
    const LoggerImportResult r = ImportLoggerBytes(bytes, {}, {}, &overview);
    ASSERT_EQ(r.layout.columnNames,
              (QStringList{QStringLiteral("Time \"s\""), QStringLiteral("Level \"m\""),
                           QStringLiteral("a much longer \"name\" than fits inlinex"), QStringLiteral("\"\"")}));
    // The overview's first preview row is the header as split and unescaped.
    ASSERT_EQ(overview.previewRows.first(), r.layout.columnNames);
    // "20"s reads as 20s, no number; "1"".3" as 1".3, no number either.
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.errorLine, 4);
    EXPECT_TRUE(r.error.contains(QStringLiteral("時刻「20s」"))) << r.error.toStdString();
}

TEST(LoggerFile, LinesAreCountedAcrossReadChunks)
{
    // More than one read chunk, in UTF-16 and with CR LF split anywhere:
    // the refusal still names the right line.
    for (bool wide : {false, true}) {
        SCOPED_TRACE(wide ? "utf-16" : "cp932");
        QString text = QStringLiteral("時間,水位\r\n");
        // 90000 rows of a dozen or more bytes each pass the 1 << 20 bytes checked below in either
        // encoding.
        const int rows = 90000;
        for (int i = 0; i < rows; ++i)
            text += QStringLiteral("%1,%2\r\n").arg(i).arg(1.0 + i * 1e-5, 0, 'f', 5);
        text += QStringLiteral("%1,oops\r\n").arg(rows);
        const QByteArray bytes = wide ? utf16(text, true) : cp932(text);
        ASSERT_GT(bytes.size(), 1 << 20);
        LoggerImportOptions o;
        o.thinning = {LoggerThinningMode::LogSpaced, 10};
        const LoggerImportResult r = ImportLoggerBytes(bytes, o);
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.errorLine, rows + 2);
        text.chop(QStringLiteral("%1,oops\r\n").arg(rows).size());
        const LoggerImportResult good = ImportLoggerBytes(wide ? utf16(text, true) : cp932(text), o);
        ASSERT_TRUE(good.ok) << good.error.toStdString();
        EXPECT_EQ(good.rowsRead, rows);
        EXPECT_EQ(good.times.back(), float(rows - 1));
        // Ten per decade over about five decades of time, plus the start and last rows, stays
        // under 60.
        EXPECT_LT(good.times.size(), 60u);
    }
}

TEST(LoggerFile, OverviewSpreadsOverTheWholeRecordAndPreviewsTheFirstRows)
{
    // 20000 rows against at most 4097 overview points, so the overview has to sample across the
    // record rather than keep only its start.
    QByteArray bytes = "elapsed,level\n";
    for (int i = 0; i < 20000; ++i)
        bytes += QByteArray::number(i) + ',' + QByteArray::number(10 - i * 0.0001) + '\n';
    LoggerOverview overview;
    LoggerImportOptions o;
    o.maxData = 50000;
    const LoggerImportResult r = ImportLoggerBytes(bytes, o, {}, &overview);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_EQ(overview.previewRows.size(), LoggerOverview::PreviewRows);
    EXPECT_EQ(overview.previewRows.first(), (QStringList{QStringLiteral("elapsed"), QStringLiteral("level")}));
    EXPECT_EQ(overview.previewLines.first(), 1);
    EXPECT_EQ(overview.previewLines.at(1), 2);
    ASSERT_GE(overview.times.size(), 2000u);
    ASSERT_LE(overview.times.size(), 4097u);
    EXPECT_EQ(overview.lines.front(), 2);
    EXPECT_EQ(overview.times.front(), 0);
    EXPECT_GT(overview.times.back(), 19000);
    // Sampled levels stay paired with their times: level = 10 - t × 0.0001 for the row that was
    // read.
    EXPECT_NEAR(overview.levels.back(), 10 - overview.times.back() * 0.0001, 1e-9);
}

TEST(LoggerFile, RefusesWhatIsNotARegularFile)
{
    QTemporaryDir dir;
    // A missing path and a folder get distinct messages.
    const LoggerImportResult missing = ImportLoggerFile(dir.filePath(QStringLiteral("none.csv")), {});
    EXPECT_FALSE(missing.ok);
    EXPECT_EQ(missing.error, QStringLiteral("ファイルが見つかりません。"));
    const LoggerImportResult folder = ImportLoggerFile(dir.path(), {});
    EXPECT_FALSE(folder.ok);
    EXPECT_TRUE(folder.error.contains(QStringLiteral("フォルダー")));
}

TEST(LoggerFile, SensorDepthDefaultsToTheGaugeBelowTheReferencePoint)
{
    // For the JFT method the default sensor depth is GaugeDepth less RefPointDepth, 25.5 - 0.5 =
    // 25.0 m; a zero RefPointDepth gives none.
    TestRecord r;
    r.TestMethod = MethodJft;
    r.GaugeDepth = 25.5f;
    r.RefPointDepth = 0.5f;
    ASSERT_TRUE(DefaultSensorDepth(r).has_value());
    EXPECT_DOUBLE_EQ(*DefaultSensorDepth(r), 25.0);
    r.RefPointDepth = 0;
    EXPECT_FALSE(DefaultSensorDepth(r).has_value());
    r.RefPointDepth = 0.5f;
    r.TestMethod = MethodNonSteady; // the field is the pipe mouth's height there
    EXPECT_FALSE(DefaultSensorDepth(r).has_value());
}

TEST(LoggerFile, ReplaceReadingsKeepsTheHeaderAndEmptiesTheRest)
{
    TestRecord r;
    ResetToNewTest(r, 10, QDate(2026, 12, 13));
    r.SurveyName = QStringLiteral("調査");
    for (int i = 1; i <= 8; ++i) {
        r.ElapsedTime[std::size_t(i)] = float(i * 10);
        r.Level[std::size_t(i)][0] = 3;
    }
    r.ReadingCount = 8;
    // Eleven readings are refused here, and the record keeps its eight.
    EXPECT_FALSE(ReplaceReadings(r, std::vector<float>(11, 1.0f), std::vector<float>(11, 1.0f)));
    EXPECT_EQ(r.ReadingCount, 8);
    // Readings fill rows from 1, so the second lands in row 2; rows 3 to 8 are zeroed while the
    // survey name is kept.
    ASSERT_TRUE(ReplaceReadings(r, floats({0, 5}), floats({2, 1.5})));
    EXPECT_EQ(r.ReadingCount, 2);
    EXPECT_EQ(r.ElapsedTime[2], 5.0f);
    EXPECT_EQ(r.Level[2][0], 1.5f);
    EXPECT_EQ(r.ElapsedTime[3], 0.0f);
    EXPECT_EQ(r.Level[8][0], 0.0f);
    EXPECT_EQ(r.SurveyName, QStringLiteral("調査"));
}

TEST(LoggerChoices, RoundTripAndRefusedValuesKeepTheirDefaults)
{
    LoggerChoices c;
    // Every value here differs from its default, so each field read back shows that it was
    // written.
    c.options.timeColumn = 2;
    c.options.clockColumn = 3;
    c.options.valueColumn = 5;
    c.options.timeKind = LoggerTimeKind::DateTime;
    c.options.valueKind = LoggerValueKind::PressureKpa;
    c.options.sensorDepth = 12.25;
    c.options.baroKpa = 101.325;
    c.options.thinning = {LoggerThinningMode::LogSpaced, 20};
    c.lastFolder = QStringLiteral("/データ/現場A");
    // The dialog's points default to the recommended range, the command's
    // to the scan; unticked, the choice is kept.
    EXPECT_EQ(c.options.points, CalcPointsChoice::Recommended);
    EXPECT_EQ(LoggerImportOptions().points, CalcPointsChoice::Auto);
    c.options.points = CalcPointsChoice::Auto;
    const QString text = LoggerChoicesText(c);
    EXPECT_TRUE(text.endsWith(QLatin1String("\r\n")));
    const LoggerChoices back = ReadLoggerChoicesText(text);
    EXPECT_EQ(back.options.timeColumn, 2);
    EXPECT_EQ(back.options.clockColumn, 3);
    EXPECT_EQ(back.options.valueColumn, 5);
    EXPECT_EQ(back.options.timeKind, LoggerTimeKind::DateTime);
    EXPECT_EQ(back.options.valueKind, LoggerValueKind::PressureKpa);
    EXPECT_EQ(back.options.sensorDepth, 12.25);
    EXPECT_EQ(back.options.baroKpa, 101.325);
    EXPECT_EQ(back.options.thinning.mode, LoggerThinningMode::LogSpaced);
    EXPECT_EQ(back.options.thinning.n, 20);
    EXPECT_EQ(back.lastFolder, c.lastFolder);
    EXPECT_EQ(back.options.points, CalcPointsChoice::Auto);

    const LoggerChoices bad = ReadLoggerChoicesText(
        QStringLiteral("TimeColumn=0\r\nValueColumn=-3\r\nTimeKind=weekly\r\nThinning=log:0\r\nSensorDepth=\r\n"));
    // Each refused value falls back to its default: TimeColumn 0 gives 1, ValueColumn -3 gives 0,
    // an unknown time kind gives Auto, log thinning with 0 per decade gives no thinning, an empty
    // depth gives none, and a missing or unknown Points gives Recommended.
    EXPECT_EQ(bad.options.timeColumn, 1);
    EXPECT_EQ(bad.options.valueColumn, 0);
    EXPECT_EQ(bad.options.timeKind, LoggerTimeKind::Auto);
    EXPECT_EQ(bad.options.thinning.mode, LoggerThinningMode::All);
    EXPECT_FALSE(bad.options.sensorDepth.has_value());
    EXPECT_EQ(bad.options.points, CalcPointsChoice::Recommended);
    EXPECT_EQ(ReadLoggerChoicesText(QStringLiteral("Points=sometimes\r\n")).options.points, CalcPointsChoice::Recommended);

    QTemporaryDir dir;
    // Saving and loading go through a file in the folder; a load without fault leaves the error
    // text empty.
    ASSERT_TRUE(SaveLoggerChoices(c, dir.path()).ok);
    QString error;
    EXPECT_EQ(LoadLoggerChoices(dir.path(), &error).options.thinning.n, 20);
    EXPECT_TRUE(error.isEmpty());
}
