#pragma once

#include "calcrange.h"
#include "testrecord.h"

#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

namespace aquivo {

// A data logger's record: rows of a time stamp and a pressure or a water
// level, as CSV, tab or blank separated text.

enum class LoggerEncoding { Cp932, Utf8, Utf8Bom, Utf16Le, Utf16Be };
enum class LoggerDelimiter { Comma, Tab, Semicolon, Blanks };
enum class LoggerTimeKind { Auto, Seconds, Minutes, Clock, DateTime };
enum class LoggerValueKind { LevelM, LevelCm, HeadM, HeadCm, PressureKpa };
enum class LoggerThinningMode { All, EveryNth, LogSpaced };

// Names for messages, the dialog and the command line.
QString LoggerEncodingName(LoggerEncoding encoding);
QString LoggerDelimiterName(LoggerDelimiter delimiter);
QString LoggerTimeKindName(LoggerTimeKind kind);
QString LoggerValueKindName(LoggerValueKind kind);

struct LoggerThinning
{
    LoggerThinningMode mode = LoggerThinningMode::All;
    int n = 1; // every n-th row, or rows per decade of elapsed time
};

// The words of the command line and the choices file: auto, seconds,
// minutes, clock, datetime; level-m, level-cm, head-m, head-cm, kpa;
// all, every:N, log:N. Unknown words give nothing.
QString LoggerTimeKindKey(LoggerTimeKind kind);
std::optional<LoggerTimeKind> LoggerTimeKindFromKey(QStringView key);
QString LoggerValueKindKey(LoggerValueKind kind);
std::optional<LoggerValueKind> LoggerValueKindFromKey(QStringView key);
QString LoggerThinningKey(const LoggerThinning &thinning);
std::optional<LoggerThinning> LoggerThinningFromKey(QStringView key);

// What the first rows of a file tell.
struct LoggerLayout
{
    LoggerEncoding encoding = LoggerEncoding::Cp932;
    LoggerDelimiter delimiter = LoggerDelimiter::Comma;
    bool decimalComma = false;       // "1,25" in a file separated by ";"
    int firstDataLine = 0;           // the file's line number of the first data row
    QStringList columnNames;         // from the last header line; may be empty
    int columnCount = 0;             // of the first data row
    LoggerTimeKind timeKind = LoggerTimeKind::Auto; // as found or as chosen
    int clockColumn = 0;             // the clock beside a date-only time column, 0 when none
    int valueColumn = 0;             // the value column in use
};

struct LoggerImportOptions
{
    int timeColumn = 1;              // columns count from 1
    // The clock column when the time column holds the date alone; 0 takes
    // the column after a date-only time column by itself.
    int clockColumn = 0;
    LoggerTimeKind timeKind = LoggerTimeKind::Auto;
    int valueColumn = 0;             // 0: the column after the time
    LoggerValueKind valueKind = LoggerValueKind::LevelM;
    // Depth of the sensor below the reference point, m: heads and pressures
    // become levels as this depth less the head.
    std::optional<double> sensorDepth;
    double baroKpa = 0;              // subtracted from absolute pressures
    QString baroFile;                // a barometric logger's file (time, kPa)
    // The start row, by the file's line number (0: the first data row) or
    // by its time in seconds after the first data row (the first row at or
    // after it).
    int startLine = 0;
    std::optional<double> startTime;
    LoggerThinning thinning;
    int maxData = DefaultMaxData;
    // The calculation points the imported test gets.
    CalcPointsChoice points = CalcPointsChoice::Auto;
};

// The whole record seen at a glance, for choosing the start row: a few
// thousand rows spread over the file.
struct LoggerOverview
{
    static constexpr int PreviewRows = 20;
    QList<QStringList> previewRows;  // the first lines as read, split into fields
    QList<int> previewLines;         // their line numbers
    std::vector<int> lines;          // data rows kept for the plot ...
    std::vector<double> times;       // ... seconds after the first data row
    std::vector<double> levels;      // ... level from the reference point, m (NaN when unknown)
};

struct LoggerImportResult
{
    bool ok = false;
    bool cancelled = false;
    QString error;                   // Japanese, naming the line
    int errorLine = 0;
    QString errorPath;               // the barometric file when the error is about it, else empty
    LoggerLayout layout;
    qint64 rowsRead = 0;             // data rows in the file
    qint64 rowsKept = 0;             // readings after thinning (may pass maxData)
    int startLine = 0;               // line number of the start row
    int lastDataLine = 0;            // line number of the last data row read
    std::vector<float> times;        // elapsed seconds from the start row ...
    std::vector<float> levels;       // ... and levels (m) of the readings kept
    QString firstTimeText;           // the time stamps of the first and last
    QString lastTimeText;            // reading kept, as the file writes them
};

// Bytes read and the file's size; false cancels.
using LoggerProgress = std::function<bool(qint64 done, qint64 total)>;

// Reads and thins a logger file. It streams: what it keeps is the
// readings (at most maxData) and, when asked, the overview. Nothing is
// kept on a refusal (ok false, the reason names the line).
LoggerImportResult ImportLoggerFile(const QString &path, const LoggerImportOptions &options,
                                    const LoggerProgress &progress = {},
                                    LoggerOverview *overview = nullptr);
// The same over bytes in memory; a barometric file is given as bytes too.
LoggerImportResult ImportLoggerBytes(QByteArrayView bytes, const LoggerImportOptions &options,
                                     QByteArrayView baroBytes = {}, LoggerOverview *overview = nullptr);

// The sensor depth below the reference point a groundwater-pressure test
// already gives: the pressure gauge's depth less the reference point's,
// when both are set. None for the non-steady method, whose gauge field
// holds the pipe mouth's height.
std::optional<double> DefaultSensorDepth(const TestRecord &record);

// Puts imported readings in place of the record's readings, keeping the
// header and the conditions. False, and nothing changed, when they do not
// fit the table.
bool ReplaceReadings(TestRecord &record, const std::vector<float> &times, const std::vector<float> &levels);

} // namespace aquivo
