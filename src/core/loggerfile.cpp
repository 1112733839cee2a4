/*
 * Imports a water-level logger's text file. Feeder subclasses hand out raw byte chunks from a file
 * or from memory, and LoggerStream works out the encoding from the first chunk. From a sample of
 * early rows it finds the delimiter, the time kind and the first data row, then yields rows whose
 * times must rise strictly. runImport turns each value into a level, optionally subtracting
 * barometric pressure that readBaro reads from a second file and BaroCursor interpolates; it then
 * picks the start row, thins rows with Thinner and feeds an OverviewSampler. Kept readings are
 * stored as single-precision elapsed seconds and levels, and the first problem refuses the whole
 * import with a message naming the line. The rest gives display names and stable text keys for the
 * option enums and writes accepted readings into a TestRecord.
 */
#include "loggerfile.h"

#include "cp932.h"
#include "textfile.h"

#include <QFile>
#include <QLocale>
#include <QStringDecoder>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <string_view>

namespace aquivo {

namespace {

// Each read asks the feeder for at most this many bytes (1 MiB); the stream erases its consumed
// prefix before appending more.
constexpr qint64 kChunkBytes = 1 << 20;
// The first rows the layout is found from.
constexpr int kSampleLines = 200;
// open() stops reading ahead for layout detection once the buffer holds this many bytes or
// kSampleLines line feeds, or the file ends.
constexpr qsizetype kSampleBytes = 1 << 20;
// A quoted field left open would swallow the file: a record longer than
// this is refused.
constexpr qsizetype kMaxRecordBytes = 1 << 20;
// The overview keeps at most this many points; one more makes OverviewSampler halve all its arrays
// and double its stride.
constexpr std::size_t kOverviewPoints = 4096;
// Standard gravity over the density of fresh water: kPa per metre of head.
constexpr double kKpaPerMetre = 9.80665;

// ---------------------------------------------------------------- sources

// Raw bytes of the file or of memory, chunk by chunk.
class Feeder
{
public:
    // Subclasses append to the string they are given rather than replace it, so an unfinished
    // record already in the buffer stays in front of the new bytes.
    virtual ~Feeder() = default;
    // Appends the next chunk; false at the end or on a read error.
    virtual bool next(std::string &out) = 0;
    // Total bytes expected and bytes handed out so far; readChunk passes both to the progress
    // callback before each read.
    virtual qint64 total() const = 0;
    virtual qint64 done() const = 0;
    // Set only when a read fails; an empty error after next() returned false means a normal end of
    // data.
    QString error;
};

// Reads straight into the tail of the caller's string through a QFile that must stay open and
// alive for the feeder's lifetime.
class FileFeeder : public Feeder
{
public:
    // The size is taken once here, so progress is measured against the length the file had when
    // the import began.
    explicit FileFeeder(QFile *file) : m_file(file), m_total(file->size()) {}
    bool next(std::string &out) override
    {
        // Grows the string by a full chunk and reads into that space; the string is then cut back
        // to what was actually read.
        const std::size_t at = out.size();
        out.resize(at + std::size_t(kChunkBytes));
        const qint64 got = m_file->read(out.data() + at, kChunkBytes);
        // On a read error the grown space is removed again, leaving the earlier contents as they
        // were.
        if (got < 0) {
            out.resize(at);
            error = QStringLiteral("ファイルを読み込めません。");
            return false;
        }
        out.resize(at + std::size_t(got));
        m_done += got;
        // A read of zero bytes is the end of the file: false with no error.
        return got > 0;
    }
    qint64 total() const override { return m_total; }
    qint64 done() const override { return m_done; }

private:
    QFile *m_file;
    qint64 m_total;
    qint64 m_done = 0;
};

class MemoryFeeder : public Feeder
{
public:
    // Serves the viewed bytes in 1 MiB pieces; they must outlive the feeder, as they do for the
    // span of an ImportLoggerBytes call.
    explicit MemoryFeeder(QByteArrayView bytes) : m_bytes(bytes) {}
    bool next(std::string &out) override
    {
        // n drops to 0 once m_done reaches the size, so an empty view ends on the first call.
        const qsizetype n = std::min<qsizetype>(kChunkBytes, m_bytes.size() - m_done);
        if (n <= 0)
            return false;
        out.append(m_bytes.data() + m_done, std::size_t(n));
        m_done += n;
        return true;
    }
    qint64 total() const override { return m_bytes.size(); }
    qint64 done() const override { return m_done; }

private:
    QByteArrayView m_bytes;
    qsizetype m_done = 0;
};

// ---------------------------------------------------------------- texts

bool isBlank(char c) { return c == ' ' || c == '\t'; }

// Only spaces and tabs are stripped; CR and LF are left for the record splitter.
std::string_view trimmed(std::string_view s)
{
    while (!s.empty() && isBlank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && isBlank(s.back()))
        s.remove_suffix(1);
    return s;
}

// Valid UTF-8 throughout, a sequence cut at the end allowed.
bool looksUtf8(std::string_view s, bool *hasHighBytes)
{
    *hasHighBytes = false;
    // Lead bytes C2–DF take one continuation byte, E0–EF two, F0–F4 three; any other byte of 0x80
    // or above means the text is not UTF-8.
    std::size_t i = 0;
    while (i < s.size()) {
        const auto c = static_cast<unsigned char>(s[i]);
        if (c < 0x80) {
            ++i;
            continue;
        }
        *hasHighBytes = true;
        int follow = 0;
        if (c >= 0xC2 && c <= 0xDF)
            follow = 1;
        else if (c >= 0xE0 && c <= 0xEF)
            follow = 2;
        else if (c >= 0xF0 && c <= 0xF4)
            follow = 3;
        else
            return false;
        for (int k = 1; k <= follow; ++k) {
            // A sequence cut by the end of the text counts as valid, because the first chunk may
            // end inside a character.
            if (i + std::size_t(k) >= s.size())
                return true;
            if ((static_cast<unsigned char>(s[i + std::size_t(k)]) & 0xC0) != 0x80)
                return false;
        }
        i += std::size_t(follow) + 1;
    }
    return true;
}

// ---------------------------------------------------------------- numbers and times

std::optional<double> parseNumber(std::string_view s, bool decimalComma)
{
    // Trimmed first, so " 12.5 " reads as 12.5.
    s = trimmed(s);
    // One sign at most: "+-1.5" is no number, not -1.5.
    if (!s.empty() && s.front() == '+') {
        // std::from_chars does not accept a leading plus, so one is dropped here; a second sign
        // right after it refuses the text.
        s.remove_prefix(1);
        if (!s.empty() && (s.front() == '+' || s.front() == '-'))
            return std::nullopt;
    }
    // Longer texts are refused before any copying, since the comma-to-point copy uses a 64-byte
    // buffer.
    if (s.empty() || s.size() > 64)
        return std::nullopt;
    char buffer[64];
    // With a decimal comma each comma becomes a point, so "1,5" reads as 1.5; s then views the
    // local buffer instead of the record.
    if (decimalComma) {
        for (std::size_t i = 0; i < s.size(); ++i)
            buffer[i] = s[i] == ',' ? '.' : s[i];
        s = std::string_view(buffer, s.size());
    }
    // Only plain decimal numbers: no "inf", "nan" or hexadecimal.
    for (char c : s) {
        if (!((c >= '0' && c <= '9') || c == '.' || c == '-' || c == 'e' || c == 'E' || c == '+'))
            return std::nullopt;
    }
    double value = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    // The whole text must be consumed, so "1.5x" or "1.5 2" is refused, as is a value out of the
    // double's range.
    if (ec != std::errc() || end != s.data() + s.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// Reads 1 to maxDigits digits.
bool digits(std::string_view s, std::size_t &i, int minDigits, int maxDigits, int &value)
{
    // Reads digits while fewer than maxDigits have been read, leaving i after them even when too
    // few were found; on "123" with maxDigits 2 it reads 12 and stops at the 3.
    int n = 0;
    value = 0;
    while (i < s.size() && n < maxDigits && s[i] >= '0' && s[i] <= '9') {
        value = value * 10 + (s[i] - '0');
        ++i;
        ++n;
    }
    // Succeeds when at least minDigits digits were read.
    return n >= minDigits;
}

// hh:mm:ss[.fff] (also hh:mm) from i: seconds of the day.
std::optional<double> parseClockAt(std::string_view s, std::size_t &i)
{
    // Hours take one or two digits, minutes and seconds exactly two: "7:05" and "07:05:30" read,
    // "7:5" does not.
    int h = 0, m = 0, sec = 0;
    if (!digits(s, i, 1, 2, h) || i >= s.size() || s[i] != ':')
        return std::nullopt;
    ++i;
    if (!digits(s, i, 2, 2, m))
        return std::nullopt;
    double fraction = 0;
    if (i < s.size() && s[i] == ':') {
        ++i;
        if (!digits(s, i, 2, 2, sec))
            return std::nullopt;
        // A fraction may follow the seconds after a point or a comma; "7:05:30.25" gives 7*3600 +
        // 5*60 + 30 + 0.25 = 25530.25.
        if (i < s.size() && (s[i] == '.' || s[i] == ',')) {
            ++i;
            double scale = 0.1;
            const std::size_t from = i;
            while (i < s.size() && s[i] >= '0' && s[i] <= '9') {
                fraction += (s[i] - '0') * scale;
                scale /= 10;
                ++i;
            }
            // A point or comma with no digit after it is refused.
            if (i == from)
                return std::nullopt;
        }
    }
    // Second 60 is allowed, and hour 24 only as exactly 24:00:00, which gives 86400.
    if (h > 24 || m > 59 || sec > 60 || (h == 24 && (m > 0 || sec > 0 || fraction > 0)))
        return std::nullopt;
    return h * 3600.0 + m * 60.0 + sec + fraction;
}

std::optional<double> parseClock(std::string_view s)
{
    // The whole trimmed text must be a clock; parseClockAt alone would stop after the clock and
    // ignore what follows.
    s = trimmed(s);
    std::size_t i = 0;
    const std::optional<double> t = parseClockAt(s, i);
    if (!t || i != s.size())
        return std::nullopt;
    return t;
}

// Days from 1970-01-01 of a civil date.
long long daysFromCivil(int y, int m, int d)
{
    // January and February count as months 10 and 11 of the year before, so the shifted year runs
    // from March and its leap day is its last day.
    y -= m <= 2;
    // Years are grouped in 400-year eras; for a negative year the subtraction makes the division
    // round down instead of toward zero.
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = unsigned(y - era * 400);
    // (153*mp + 2)/5 is the number of days before shifted month mp, months counted from March as
    // 0.
    const unsigned doy = unsigned((153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1);
    // yoe/4 - yoe/100 adds the leap days that fell within the era so far.
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<long long>(doe) - 719468;
}

bool validDate(int y, int m, int d)
{
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // Years before 1900 or after 9999 are refused along with impossible months and days.
    if (y < 1900 || y > 9999 || m < 1 || m > 12 || d < 1)
        return false;
    // Gregorian leap rule: day 29 of February is valid only in leap years.
    const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    return d <= kDays[m - 1] + (m == 2 && leap ? 1 : 0);
}

// yyyy/mm/dd or yyyy-mm-dd from i: days from 1970-01-01.
std::optional<long long> parseDateAt(std::string_view s, std::size_t &i)
{
    int y = 0, m = 0, d = 0;
    // The year takes exactly four digits, and the separator after it must also follow the month,
    // so slashes and dashes cannot be mixed; month and day take one or two digits.
    if (!digits(s, i, 4, 4, y) || i >= s.size() || (s[i] != '/' && s[i] != '-'))
        return std::nullopt;
    const char separator = s[i++];
    if (!digits(s, i, 1, 2, m) || i >= s.size() || s[i] != separator)
        return std::nullopt;
    ++i;
    if (!digits(s, i, 1, 2, d) || !validDate(y, m, d))
        return std::nullopt;
    return daysFromCivil(y, m, d);
}

std::optional<long long> parseDate(std::string_view s)
{
    // The whole trimmed text must be a date, with nothing after it.
    s = trimmed(s);
    std::size_t i = 0;
    const std::optional<long long> days = parseDateAt(s, i);
    if (!days || i != s.size())
        return std::nullopt;
    return days;
}

// A date and a clock in one field: "yyyy/mm/dd hh:mm:ss[.fff]",
// "yyyy-mm-dd hh:mm:ss" or ISO 8601 "yyyy-mm-ddThh:mm:ss[.fff][Z|±hh:mm]".
// Seconds from 1970-01-01 00:00 of the stamp's own clock.
std::optional<double> parseDateTime(std::string_view s)
{
    s = trimmed(s);
    std::size_t i = 0;
    const std::optional<long long> days = parseDateAt(s, i);
    // A date alone, or a date followed by anything but a space or T, is not a date and time.
    if (!days || i >= s.size() || (s[i] != ' ' && s[i] != 'T'))
        return std::nullopt;
    // Any run of spaces and Ts between date and clock is skipped.
    while (i < s.size() && (s[i] == ' ' || s[i] == 'T'))
        ++i;
    std::optional<double> clock = parseClockAt(s, i);
    if (!clock)
        return std::nullopt;
    double offset = 0;
    // A trailing Z adds no offset.
    if (i < s.size() && s[i] == 'Z') {
        ++i;
    } else if (i < s.size() && (s[i] == '+' || s[i] == '-') && s.find('T') != std::string_view::npos) {
        // A signed offset is read only when the text contains a T, so a space-separated stamp with
        // a trailing sign fails the end check below.
        const int sign = s[i] == '-' ? -1 : 1;
        ++i;
        int oh = 0, om = 0;
        if (!digits(s, i, 2, 2, oh))
            return std::nullopt;
        // The colon and the offset minutes are optional: "+09", "+09:00" and "+0900" all read.
        if (i < s.size() && s[i] == ':')
            ++i;
        if (i < s.size() && !digits(s, i, 2, 2, om))
            return std::nullopt;
        // The offset is subtracted below, so "…T09:00:00+09:00" gives the same seconds as
        // "…T00:00:00Z" of the same day.
        offset = sign * (oh * 3600.0 + om * 60.0);
    }
    if (i != s.size())
        return std::nullopt;
    return double(*days) * 86400.0 + *clock - offset;
}

// ---------------------------------------------------------------- records

struct Field
{
    // Views either the record itself or the scratch string; valid only while both stay unchanged.
    std::string_view text;
    // Set when the field began with a quote after its leading spaces.
    bool quoted = false;
};

// Splits one record into fields. Quoted fields as RFC 4180 writes them;
// a field that needs unescaping (a doubled quote, text after the closing
// quote) is written into scratch. Scratch is reserved to the record's
// length first: no field grows when unescaped, so it never reallocates
// and the views into it stay valid.
void splitRecord(std::string_view record, LoggerDelimiter delimiter, std::vector<Field> &fields,
                 std::string &scratch)
{
    // Views from an earlier call into scratch become invalid here.
    fields.clear();
    scratch.clear();
    scratch.reserve(record.size());
    // Blanks mode also maps to a space, but it splits on any run of spaces and tabs instead of on
    // d.
    const char d = delimiter == LoggerDelimiter::Comma ? ','
        : delimiter == LoggerDelimiter::Tab           ? '\t'
        : delimiter == LoggerDelimiter::Semicolon     ? ';'
                                                      : ' ';
    const bool blanks = delimiter == LoggerDelimiter::Blanks;
    std::size_t i = 0;
    // In blanks mode leading blanks are skipped, and a record of nothing but blanks yields no
    // fields at all.
    if (blanks) {
        while (i < record.size() && isBlank(record[i]))
            ++i;
        if (i == record.size())
            return;
    }
    for (;;) {
        // Leading blanks of a field (not a tab when tabs delimit).
        while (i < record.size() && record[i] == ' ' && !blanks)
            ++i;
        Field field;
        // A field counts as quoted only when its first character after leading spaces is a quote;
        // a quote later in the field is plain text.
        if (i < record.size() && record[i] == '"') {
            field.quoted = true;
            ++i;
            const std::size_t from = i;
            bool doubled = false;
            // Scans to the closing quote, stepping over doubled quotes; an unclosed quote runs to
            // the end of the record.
            while (i < record.size()) {
                if (record[i] == '"') {
                    if (i + 1 < record.size() && record[i + 1] == '"') {
                        doubled = true;
                        i += 2;
                        continue;
                    }
                    break;
                }
                ++i;
            }
            std::string_view inner = record.substr(from, i - from);
            if (i < record.size())
                ++i; // the closing quote
            // Whatever follows the closing quote up to the delimiter is kept.
            const std::size_t rest = i;
            // Text after the closing quote is kept as it stands, so "ab"cd in the record gives
            // abcd.
            while (i < record.size() && !(blanks ? isBlank(record[i]) : record[i] == d))
                ++i;
            // Only a field that changes is copied into scratch, "a""b"x giving a"bx; otherwise the
            // view points into the record.
            if (doubled || i > rest) {
                const std::size_t at = scratch.size();
                for (std::size_t k = 0; k < inner.size(); ++k) {
                    scratch.push_back(inner[k]);
                    if (inner[k] == '"' && k + 1 < inner.size() && inner[k + 1] == '"')
                        ++k;
                }
                scratch.append(record.substr(rest, i - rest));
                inner = std::string_view(scratch).substr(at);
            }
            field.text = inner;
        } else {
            const std::size_t from = i;
            while (i < record.size() && !(blanks ? isBlank(record[i]) : record[i] == d))
                ++i;
            // Unquoted fields are trimmed of spaces and tabs.
            field.text = trimmed(record.substr(from, i - from));
        }
        fields.push_back(field);
        // With a single-character delimiter a trailing delimiter leaves one more, empty field:
        // "1,2," gives 1, 2 and an empty field.
        if (i >= record.size())
            return;
        // In blanks mode trailing blanks end the record without adding an empty field.
        if (blanks) {
            while (i < record.size() && isBlank(record[i]))
                ++i;
            if (i == record.size())
                return;
        } else {
            ++i; // the delimiter
        }
    }
}

// Delimiters outside quotes in one line.
int countOutsideQuotes(std::string_view line, char d)
{
    // Each quote toggles the state, so a doubled quote inside a quoted field toggles twice and
    // leaves it quoted.
    int n = 0;
    bool quoted = false;
    for (char c : line) {
        if (c == '"')
            quoted = !quoted;
        else if (c == d && !quoted)
            ++n;
    }
    return n;
}

// ---------------------------------------------------------------- the stream

// One data row: its line, its time in seconds on the file's own axis
// (elapsed, or from 1970 for dates, or from the first midnight for
// clocks) and its value as written.
struct Row
{
    // timeText and clockText view the stream's buffers and stay valid only until the next call to
    // next(); runImport copies them when it needs them later.
    int line = 0;
    double time = 0;
    double value = 0;
    std::string_view timeText;
    std::string_view clockText;
};

struct StreamOptions
{
    // Columns are 1-based; a clock or value column of 0 is chosen from the data.
    int timeColumn = 1;
    int clockColumn = 0;
    LoggerTimeKind timeKind = LoggerTimeKind::Auto;
    int valueColumn = 0;
};

// Reads a logger file row by row: finds its layout from the first rows,
// then hands out the data rows and refuses the first bad one.
class LoggerStream
{
public:
    // The feeder and the progress callback are held by reference and must outlive the stream.
    LoggerStream(Feeder &feeder, const LoggerProgress &progress)
        : m_feeder(feeder), m_progress(progress)
    {
    }

    // Must come before next(): reads enough of the file to find the encoding and layout, returning
    // false with error set on failure.
    bool open(const StreamOptions &options);
    // The next data row; false at the end, on a refusal or when cancelled.
    bool next(Row &row);

    const LoggerLayout &layout() const { return m_layout; }
    // The first failure; once set, next() reads no further. errorLine stays 0 when the failure has
    // no line.
    QString error;
    int errorLine = 0;
    bool cancelled = false;

    // UTF-16 input has already been turned into UTF-8 bytes, so every encoding but CP932 decodes
    // as UTF-8.
    QString decode(std::string_view bytes) const
    {
        return m_layout.encoding == LoggerEncoding::Cp932 ? DecodeCp932(QByteArrayView(bytes.data(), qsizetype(bytes.size())))
                                                          : QString::fromUtf8(bytes.data(), qsizetype(bytes.size()));
    }
    QString timeText(const Row &row) const
    {
        // A date column and a separate clock column are shown joined by a space.
        if (row.clockText.empty())
            return decode(row.timeText);
        return decode(row.timeText) + QLatin1Char(' ') + decode(row.clockText);
    }
    // The first lines as read, split, for the preview.
    void preview(LoggerOverview &overview) const;

private:
    bool readChunk();
    // The next record [begin, end) in m_buffer and its first line; false at
    // the end of the file.
    bool nextRecord(std::string_view &record, int &line);
    bool parseRow(std::string_view record, int line, Row &row);
    bool fail(int line, const QString &reason)
    {
        // The message gets a line prefix only for lines above 0; returning false lets callers
        // write return fail(...).
        errorLine = line;
        error = line > 0 ? QStringLiteral("%1 行目: %2").arg(line).arg(reason) : reason;
        return false;
    }
    // The time of a split row for a kind; clock times on their own axis.
    std::optional<double> timeOf(LoggerTimeKind kind, int clockColumn) const;
    bool findLayout(const StreamOptions &options);

    Feeder &m_feeder;
    const LoggerProgress &m_progress;
    LoggerLayout m_layout;
    std::optional<QStringDecoder> m_utf16;
    // Undecoded bytes of the latest UTF-16 chunk; not used for other encodings.
    std::string m_raw;
    // Text still to be consumed, as UTF-8 for UTF-16 files and as read otherwise.
    std::string m_buffer;
    // Start of the next unread record in m_buffer.
    std::size_t m_pos = 0;
    bool m_end = false;
    // Line number of the record at m_pos, counted across line breaks inside quotes.
    int m_line = 1;
    std::vector<Field> m_fields;
    std::string m_scratch;
    double m_lastTime = 0;
    int m_lastLine = 0;
    bool m_haveLast = false;
    // Seconds added to clock times, 86400 for each midnight passed.
    double m_dayOffset = 0;
    double m_lastClock = 0;
    // The highest column any data row must have, set by findLayout.
    int m_needColumns = 0;
    int m_timeColumn = 1;
};

bool LoggerStream::readChunk()
{
    if (m_end)
        return false;
    // The progress callback is asked before each read; when it returns false the import is
    // cancelled with error and cancelled set.
    if (m_progress && !m_progress(m_feeder.done(), m_feeder.total())) {
        cancelled = true;
        error = QStringLiteral("取り込みを中止しました。");
        return false;
    }
    // Without UTF-16 the bytes go straight onto m_buffer.
    if (!m_utf16) {
        if (!m_feeder.next(m_buffer)) {
            m_end = true;
            if (!m_feeder.error.isEmpty())
                error = m_feeder.error;
        }
        // Returns true even when the feeder has just run out, so nextRecord scans once more and
        // can hand out a last record with no line break.
        return true;
    }
    m_raw.clear();
    if (!m_feeder.next(m_raw)) {
        m_end = true;
        if (!m_feeder.error.isEmpty())
            error = m_feeder.error;
        return true;
    }
    // The stateful decoder holds a code unit or surrogate split between chunks and completes it
    // with the next one; re-encoding lets the rest of the stream work on UTF-8.
    const QString text = (*m_utf16)(QByteArrayView(m_raw.data(), qsizetype(m_raw.size())));
    const QByteArray utf8 = text.toUtf8();
    m_buffer.append(utf8.constData(), std::size_t(utf8.size()));
    return true;
}

bool LoggerStream::nextRecord(std::string_view &record, int &line)
{
    for (;;) {
        // Skip what an earlier record ended with.
        bool quoted = false;
        // Scans from the record start to the first CR or LF outside quotes, rescanning the whole
        // unfinished record after each new chunk.
        std::size_t i = m_pos;
        int newlines = 0;
        for (; i < m_buffer.size(); ++i) {
            const char c = m_buffer[i];
            if (c == '"') {
                quoted = !quoted;
            } else if (c == '\n' || c == '\r') {
                if (!quoted)
                    break;
                // Line breaks inside quotes are counted for line numbers, a CR LF pair as one.
                if (c == '\n' || i + 1 >= m_buffer.size() || m_buffer[i + 1] != '\n')
                    ++newlines;
            }
        }
        // A CR as the very last byte before the end of the file is not yet a terminator, since its
        // LF may come with the next chunk.
        const bool complete = i < m_buffer.size() && !(m_buffer[i] == '\r' && i + 1 >= m_buffer.size() && !m_end);
        // At the end of the file a record still inside quotes is refused.
        if (!complete && m_end && quoted)
            return fail(m_line, QStringLiteral("引用符 \" が閉じていません。"));
        // At the end an unterminated last record is still handed out.
        if (complete || (m_end && m_pos < m_buffer.size())) {
            record = std::string_view(m_buffer).substr(m_pos, i - m_pos);
            line = m_line;
            m_line += 1 + newlines;
            m_pos = i;
            // The terminator is skipped, CR LF as one break, a lone CR or LF as one.
            if (m_pos < m_buffer.size()) {
                if (m_buffer[m_pos] == '\r' && m_pos + 1 < m_buffer.size() && m_buffer[m_pos + 1] == '\n')
                    m_pos += 2;
                else
                    ++m_pos;
            }
            return true;
        }
        if (m_end)
            return false;
        // No complete record within kMaxRecordBytes is refused, naming an open quote when the scan
        // ended inside one.
        if (qsizetype(i - m_pos) > kMaxRecordBytes) {
            fail(m_line, quoted ? QStringLiteral("引用符 \" が閉じていません。")
                                : QStringLiteral("行が長すぎます。"));
            return false;
        }
        // Keep the unfinished record and read on.
        m_buffer.erase(0, m_pos);
        // Erasing the consumed prefix invalidates the views of earlier records and rows; the
        // rescan restarts at 0.
        m_pos = 0;
        // Stops at the end of reading, on cancellation or on a read error reported through error.
        if (!readChunk() || !error.isEmpty())
            return false;
    }
}

// Records of the text read so far, without consuming them: their first
// line and their bytes, blank ones included.
struct SampleRecord
{
    // Line number the record starts at.
    int line;
    std::string_view text;
    bool openQuote = false; // runs to the end of the file inside quotes
};

std::vector<SampleRecord> sampleRecords(std::string_view all, bool complete, int maxRecords)
{
    // Splits the way nextRecord does but leaves the stream unchanged, counting lines from 1 at the
    // start of the text.
    std::vector<SampleRecord> records;
    std::size_t pos = 0;
    int line = 1;
    while (pos < all.size() && int(records.size()) < maxRecords) {
        std::size_t end = pos;
        bool quoted = false;
        int newlines = 0;
        while (end < all.size() && (quoted || (all[end] != '\n' && all[end] != '\r'))) {
            if (all[end] == '"')
                quoted = !quoted;
            else if (all[end] == '\n' || (all[end] == '\r' && (end + 1 >= all.size() || all[end + 1] != '\n')))
                ++newlines;
            ++end;
        }
        // A record that reaches the end of the text is dropped unless the whole file was read,
        // since more bytes may belong to it; when kept, openQuote tells whether it ended inside
        // quotes.
        if (end >= all.size() && !complete)
            break; // cut by the end of what was read
        // Blank records are kept so later line numbers stay right; callers skip them.
        records.push_back({line, all.substr(pos, end - pos), quoted});
        line += 1 + newlines;
        pos = end;
        if (pos < all.size() && all[pos] == '\r' && pos + 1 < all.size() && all[pos + 1] == '\n')
            pos += 2;
        else if (pos < all.size())
            ++pos;
    }
    return records;
}

void LoggerStream::preview(LoggerOverview &overview) const
{
    std::vector<Field> fields;
    std::string scratch;
    for (const SampleRecord &r : sampleRecords(m_buffer, m_end, kSampleLines)) {
        // Stops once LoggerOverview::PreviewRows non-blank rows are collected.
        if (overview.previewRows.size() >= LoggerOverview::PreviewRows)
            break;
        if (trimmed(r.text).empty())
            continue;
        splitRecord(r.text, m_layout.delimiter, fields, scratch);
        QStringList texts;
        for (const Field &f : fields)
            texts << decode(f.text);
        overview.previewRows << texts;
        overview.previewLines << r.line;
    }
}

std::optional<double> LoggerStream::timeOf(LoggerTimeKind kind, int clockColumn) const
{
    // Works on m_fields from the latest splitRecord; callers make sure the time column exists.
    const std::string_view text = m_fields[std::size_t(m_timeColumn - 1)].text;
    switch (kind) {
    case LoggerTimeKind::Seconds:
        return parseNumber(text, m_layout.decimalComma);
    case LoggerTimeKind::Minutes:
        // Minutes become seconds: 1.5 gives 90.
        if (const std::optional<double> minutes = parseNumber(text, m_layout.decimalComma))
            return *minutes * 60.0;
        return std::nullopt;
    case LoggerTimeKind::Clock:
        return parseClock(text);
    case LoggerTimeKind::DateTime:
        // A date in the time column plus a clock in clockColumn: days * 86400 plus the seconds of
        // the day.
        if (clockColumn > 0) {
            if (std::size_t(clockColumn) > m_fields.size())
                return std::nullopt;
            const std::optional<long long> days = parseDate(text);
            const std::optional<double> clock = parseClock(m_fields[std::size_t(clockColumn - 1)].text);
            if (!days || !clock)
                return std::nullopt;
            return double(*days) * 86400.0 + *clock;
        }
        return parseDateTime(text);
    // findLayout resolves Auto before rows are read, so Auto reads no time.
    case LoggerTimeKind::Auto:
        break;
    }
    return std::nullopt;
}

bool LoggerStream::open(const StreamOptions &options)
{
    m_timeColumn = options.timeColumn;
    // The first chunk tells the encoding.
    if (!readChunk())
        return false;
    // A read error in the first chunk is reported without a line.
    if (!error.isEmpty())
        return fail(0, error);
    const auto startsWith = [&](const char *bom, std::size_t n) {
        return m_buffer.size() >= n && std::memcmp(m_buffer.data(), bom, n) == 0;
    };
    // A UTF-8 BOM is dropped and the rest kept as it is.
    if (startsWith("\xEF\xBB\xBF", 3)) {
        m_layout.encoding = LoggerEncoding::Utf8Bom;
        m_buffer.erase(0, 3);
    } else if (startsWith("\xFF\xFE", 2) || startsWith("\xFE\xFF", 2)) {
        // The first chunk, already read raw, is converted here after its BOM; later chunks go
        // through m_utf16 in readChunk.
        const bool little = m_buffer[0] == '\xFF';
        m_layout.encoding = little ? LoggerEncoding::Utf16Le : LoggerEncoding::Utf16Be;
        m_utf16.emplace(little ? QStringConverter::Utf16LE : QStringConverter::Utf16BE);
        const QString text = (*m_utf16)(QByteArrayView(m_buffer.data() + 2, qsizetype(m_buffer.size() - 2)));
        const QByteArray utf8 = text.toUtf8();
        m_buffer.assign(utf8.constData(), std::size_t(utf8.size()));
    } else {
        bool high = false;
        // Without a BOM the text counts as UTF-8 only when it is valid UTF-8 and has a byte of
        // 0x80 or above; pure ASCII is marked CP932, which decodes it the same way.
        m_layout.encoding = looksUtf8(m_buffer, &high) && high ? LoggerEncoding::Utf8 : LoggerEncoding::Cp932;
    }
    // Enough rows to find the layout.
    while (!m_end && qsizetype(m_buffer.size()) < kSampleBytes
           && std::count(m_buffer.begin(), m_buffer.end(), '\n') < kSampleLines) {
        // Reads until 1 MiB, 200 line feeds or the end of the file, enough for findLayout's
        // sample.
        if (!readChunk())
            return false;
    }
    if (!error.isEmpty())
        return fail(0, error);
    // A file of nothing but blanks and line breaks is refused.
    if (trimmed(m_buffer).find_first_not_of("\r\n \t") == std::string_view::npos)
        return fail(0, QStringLiteral("ファイルにデータがありません。"));
    return findLayout(options);
}

bool LoggerStream::findLayout(const StreamOptions &options)
{
    // The sample may stop before the end of the file; sampleRecords drops a record cut by the end
    // of what was read.
    const std::vector<SampleRecord> sample = sampleRecords(m_buffer, m_end, kSampleLines);
    std::vector<std::string_view> lines;
    for (const SampleRecord &r : sample) {
        // A record running to the end of the file inside quotes is refused at its line.
        if (r.openQuote)
            return fail(r.line, QStringLiteral("引用符 \" が閉じていません。"));
        if (!trimmed(r.text).empty())
            lines.push_back(r.text);
    }
    // With no non-blank record sampled, the message blames an over-long first line.
    if (lines.empty())
        return fail(0, QStringLiteral("最初の行が長すぎて読めません。"));

    // The delimiter most of the last rows of the sample agree on: tab,
    // semicolon, comma, else runs of blanks. Counting the last rows keeps a
    // header of another shape, or one short row, out of the vote.
    m_layout.delimiter = LoggerDelimiter::Blanks;
    // Example: 10 voting rows, 6 with two commas and 4 with three, give a best of 6; 2*6 >= 10, so
    // comma wins. Tab is tried first, then semicolon, then comma.
    const std::size_t vote = std::min<std::size_t>(lines.size(), 10);
    const std::pair<char, LoggerDelimiter> candidates[] = {
        {'\t', LoggerDelimiter::Tab}, {';', LoggerDelimiter::Semicolon}, {',', LoggerDelimiter::Comma}};
    for (const auto &[c, delimiter] : candidates) {
        std::vector<int> counts;
        for (std::size_t k = 1; k <= vote; ++k)
            counts.push_back(countOutsideQuotes(lines[lines.size() - k], c));
        std::size_t best = 0;
        for (int n : counts) {
            if (n > 0)
                best = std::max<std::size_t>(best, std::size_t(std::count(counts.begin(), counts.end(), n)));
        }
        // A candidate wins when at least half of the voting rows share the same non-zero count of
        // it.
        if (best > 0 && 2 * best >= vote) {
            m_layout.delimiter = delimiter;
            break;
        }
    }
    // A semicolon delimiter implies a decimal comma in numbers.
    m_layout.decimalComma = m_layout.delimiter == LoggerDelimiter::Semicolon;

    // The first row whose time and value read as such.
    const std::string_view *header = nullptr;
    // The last non-data row before the first data row becomes the header whose fields name the
    // columns.
    for (const SampleRecord &r : sample) {
        if (trimmed(r.text).empty())
            continue;
        splitRecord(r.text, m_layout.delimiter, m_fields, m_scratch);
        // A row too short for the time column is taken as a possible header.
        if (std::size_t(options.timeColumn) > m_fields.size()) {
            header = &r.text;
            continue;
        }
        LoggerTimeKind kind = options.timeKind;
        int clockColumn = options.clockColumn;
        const std::string_view timeText = m_fields[std::size_t(options.timeColumn - 1)].text;
        const bool dateOnly = parseDate(timeText).has_value();
        // Unless a clock column was given, a date-only time column takes its clock from the next
        // column: time in 1 gives clock in 2.
        if (clockColumn == 0 && dateOnly && (kind == LoggerTimeKind::Auto || kind == LoggerTimeKind::DateTime))
            clockColumn = options.timeColumn + 1;
        // Auto tries date and time first, then clock, and falls back to seconds.
        if (kind == LoggerTimeKind::Auto) {
            if (dateOnly || parseDateTime(timeText))
                kind = LoggerTimeKind::DateTime;
            else if (parseClock(timeText))
                kind = LoggerTimeKind::Clock;
            else
                kind = LoggerTimeKind::Seconds;
        }
        if (kind != LoggerTimeKind::DateTime)
            clockColumn = 0;
        // The value column defaults to the one after the later of time and clock: time 1 and clock
        // 2 give value 3.
        const int valueColumn = options.valueColumn > 0 ? options.valueColumn
                                                        : std::max(options.timeColumn, clockColumn) + 1;
        // The row is data when its time reads as the chosen kind and its value column holds a
        // number.
        const bool isData = timeOf(kind, clockColumn).has_value() && std::size_t(valueColumn) <= m_fields.size()
            && parseNumber(m_fields[std::size_t(valueColumn - 1)].text, m_layout.decimalComma).has_value();
        if (!isData) {
            header = &r.text;
            continue;
        }
        m_layout.firstDataLine = r.line;
        m_layout.timeKind = kind;
        m_layout.clockColumn = clockColumn;
        m_layout.valueColumn = valueColumn;
        m_layout.columnCount = int(m_fields.size());
        // Later rows need at least this many columns, checked in parseRow.
        m_needColumns = std::max({options.timeColumn, clockColumn, valueColumn});
        if (header) {
            // Re-splitting the header overwrites m_fields, after columnCount was taken from the
            // data row.
            splitRecord(*header, m_layout.delimiter, m_fields, m_scratch);
            for (const Field &f : m_fields)
                m_layout.columnNames << decode(f.text);
        }
        return true;
    }
    const int valueColumn = options.valueColumn > 0 ? options.valueColumn : options.timeColumn + 1;
    QString reason = QStringLiteral("時刻（%1 列目）と数値（%2 列目）の並ぶデータの行が見つかりません。")
                         .arg(options.timeColumn)
                         .arg(valueColumn);
    // When the file was not read to its end, the message says how many records were examined.
    if (!m_end)
        reason += QStringLiteral("（先頭の %1 行を調べました）").arg(sample.size());
    return fail(0, reason);
}

bool LoggerStream::next(Row &row)
{
    std::string_view record;
    int line = 0;
    while (error.isEmpty() && nextRecord(record, line)) {
        // Rows before the first data row and blank records are skipped; any later row that fails
        // to parse ends the reading.
        if (line < m_layout.firstDataLine || trimmed(record).empty())
            continue;
        return parseRow(record, line, row);
    }
    return false;
}

bool LoggerStream::parseRow(std::string_view record, int line, Row &row)
{
    splitRecord(record, m_layout.delimiter, m_fields, m_scratch);
    if (int(m_fields.size()) < m_needColumns)
        return fail(line, QStringLiteral("列が足りません（%1 列目まで必要ですが、%2 列です）。")
                              .arg(m_needColumns)
                              .arg(m_fields.size()));
    std::optional<double> time = timeOf(m_layout.timeKind, m_layout.clockColumn);
    const std::string_view timeText = m_fields[std::size_t(m_timeColumn - 1)].text;
    if (!time) {
        const QString shown = m_layout.clockColumn > 0
            ? decode(timeText) + QLatin1Char(' ') + decode(m_fields[std::size_t(m_layout.clockColumn - 1)].text)
            : decode(timeText);
        return fail(line, QStringLiteral("時刻「%1」を%2として読めません。").arg(shown, LoggerTimeKindName(m_layout.timeKind)));
    }
    // The table holds single precision: a time past its range would become
    // infinite there and run the readings backwards.
    if (std::fabs(*time) > double(std::numeric_limits<float>::max()))
        return fail(line, QStringLiteral("時刻「%1」は大きすぎます。").arg(decode(timeText)));
    // A clock that goes back: 23:59:50 then 00:00:10 adds 86400, giving 86410 after 86390.
    // m_lastClock keeps the raw clock, so the next comparison stays within the day.
    if (m_layout.timeKind == LoggerTimeKind::Clock) {
        // A clock that goes back has passed midnight.
        if (m_haveLast && *time < m_lastClock)
            m_dayOffset += 86400.0;
        m_lastClock = *time;
        *time += m_dayOffset;
    }
    // Times must rise strictly; a repeated time is refused, naming the line of the earlier row.
    if (m_haveLast && *time <= m_lastTime)
        return fail(line, QStringLiteral("時刻が前の行（%1 行目）より後になっていません。").arg(m_lastLine));
    const Field &valueField = m_fields[std::size_t(m_layout.valueColumn - 1)];
    const std::optional<double> value = parseNumber(valueField.text, m_layout.decimalComma);
    if (!value)
        return fail(line, QStringLiteral("%1 列目「%2」は数値ではありません。").arg(m_layout.valueColumn).arg(decode(valueField.text)));
    // Values beyond float range are refused for the same reason as times.
    if (std::fabs(*value) > double(std::numeric_limits<float>::max()))
        return fail(line, QStringLiteral("%1 列目「%2」は大きすぎます。").arg(m_layout.valueColumn).arg(decode(valueField.text)));
    // The last time is updated only for accepted rows.
    m_haveLast = true;
    m_lastTime = *time;
    m_lastLine = line;
    row.line = line;
    row.time = *time;
    row.value = *value;
    row.timeText = timeText;
    row.clockText = m_layout.clockColumn > 0 ? m_fields[std::size_t(m_layout.clockColumn - 1)].text : std::string_view();
    return true;
}

// A barometric logger's record: times on the file's own axis and kPa.
struct BaroSeries
{
    // Kept with its kind so runImport can refuse a measurement file whose times lie on a different
    // kind of axis.
    LoggerTimeKind kind = LoggerTimeKind::Auto;
    std::vector<double> times;
    std::vector<double> kpa;
    QString firstText;
    QString lastText;
};

bool readBaro(Feeder &feeder, BaroSeries &series, QString *error)
{
    // The baro file has no progress callback and uses default options: time in column 1, kind
    // found from the data, value after it.
    const LoggerProgress none;
    LoggerStream stream(feeder, none);
    Row row;
    if (stream.open({})) {
        while (stream.next(row)) {
            if (series.times.empty())
                series.firstText = stream.timeText(row);
            series.times.push_back(row.time);
            series.kpa.push_back(row.value);
            series.lastText = stream.timeText(row);
        }
    }
    // An error from open() or from any row stops the import.
    if (!stream.error.isEmpty()) {
        *error = QStringLiteral("気圧ファイル: %1").arg(stream.error);
        return false;
    }
    series.kind = stream.layout().timeKind;
    // Only clock or date-time axes can be matched with the measurement's times.
    if (series.kind != LoggerTimeKind::Clock && series.kind != LoggerTimeKind::DateTime) {
        *error = QStringLiteral("気圧ファイル: 時刻の列が時刻（時:分:秒）でも日時でもないため、測定データと時刻を合わせられません。");
        return false;
    }
    return true;
}

// Linear interpolation in time, the cursor moving forward with the rows.
class BaroCursor
{
public:
    // Holds the series by reference; calls must come with non-decreasing times, since the cursor
    // only moves forward.
    explicit BaroCursor(const BaroSeries &series) : m_series(series) {}
    std::optional<double> at(double t)
    {
        const std::vector<double> &ts = m_series.times;
        // Outside the series' first and last times there is no value.
        if (ts.empty() || t < ts.front() || t > ts.back())
            return std::nullopt;
        // Example: times 0, 60, 120 and kPa 100, 101, 103; at t = 90 the cursor moves to 60, f =
        // 30/60 = 0.5, giving 101 + 0.5*2 = 102.
        while (m_i + 1 < ts.size() && ts[m_i + 1] < t)
            ++m_i;
        // An exact hit, or the last point, returns the stored value unchanged.
        if (m_i + 1 >= ts.size() || ts[m_i] == t)
            return m_series.kpa[m_i];
        const double f = (t - ts[m_i]) / (ts[m_i + 1] - ts[m_i]);
        return m_series.kpa[m_i] + f * (m_series.kpa[m_i + 1] - m_series.kpa[m_i]);
    }

private:
    const BaroSeries &m_series;
    std::size_t m_i = 0;
};

// Keeps a few thousand rows spread evenly over a record of any length:
// every row at first, then every second, every fourth ...
class OverviewSampler
{
public:
    // A null overview makes add() do nothing.
    explicit OverviewSampler(LoggerOverview *overview) : m_o(overview) {}
    void add(int line, double time, double level)
    {
        if (!m_o)
            return;
        // Only every m_stride-th call is stored.
        if (m_index++ % m_stride != 0)
            return;
        m_o->lines.push_back(line);
        m_o->times.push_back(time);
        m_o->levels.push_back(level);
        // At 4097 points, halving keeps indices 0, 2, …, 4096, which is 2049 points, and the
        // stride doubles to 2 so new calls keep the same spacing.
        if (m_o->lines.size() > kOverviewPoints) {
            halve(m_o->lines);
            halve(m_o->times);
            halve(m_o->levels);
            m_stride *= 2;
        }
    }

private:
    template<typename T>
    static void halve(std::vector<T> &v)
    {
        // Moves the even-indexed items to the front in order, then cuts the vector to that count.
        std::size_t k = 0;
        for (std::size_t i = 0; i < v.size(); i += 2)
            v[k++] = v[i];
        v.resize(k);
    }
    LoggerOverview *m_o;
    qint64 m_index = 0;
    qint64 m_stride = 1;
};

// Which rows from the start row on are kept.
class Thinner
{
public:
    explicit Thinner(const LoggerThinning &t) : m_t(t) {}
    bool keep(qint64 index, double elapsed)
    {
        switch (m_t.mode) {
        case LoggerThinningMode::All:
            return true;
        case LoggerThinningMode::EveryNth:
            // Every n-th row counted from the start row, the start row included.
            return index % m_t.n == 0;
        case LoggerThinningMode::LogSpaced:
            break;
        }
        // The start row is kept; later rows at zero or negative elapsed time are skipped.
        if (index == 0)
            return true;
        if (elapsed <= 0)
            return false;
        // The first row with positive elapsed time sets t1, the base of the logarithmic targets.
        if (m_t1 <= 0) {
            m_t1 = elapsed;
            m_k = 1;
            return true;
        }
        // The first row at or after t1 * 10^(k/N); a row that passes
        // several targets is kept once.
        if (elapsed < target(m_k))
            return false;
        // Example with n = 3 and t1 = 2 s: targets are about 4.31, 9.28, 20 and 43.1 s. A row at
        // 25 s after one at 5 s passes 9.28 and 20, is kept once, and the next target becomes 43.1
        // s.
        while (elapsed >= target(m_k))
            ++m_k;
        return true;
    }

private:
    double target(long long k) const
    {
        // A little below the exact target, so 10^(3/3) computed as
        // 9.999… still takes the row at 10.
        return m_t1 * std::pow(10.0, double(k) / m_t.n) * (1 - 1e-12);
    }
    LoggerThinning m_t;
    double m_t1 = 0;
    long long m_k = 0;
};

// Formats a count with the Japanese locale's digit grouping.
QString countText(qint64 n) { return QLocale(QLocale::Japanese).toString(n); }

LoggerImportResult runImport(Feeder &feeder, const LoggerImportOptions &options, const LoggerProgress &progress,
                             Feeder *baroFeeder, LoggerOverview *overview)
{
    LoggerImportResult result;
    // Clears the readings so a refused result carries no partial data, and returns a copy; inside
    // keepRow only its changes to result are used.
    const auto refuse = [&](int line, const QString &reason) {
        result.ok = false;
        result.errorLine = line;
        result.error = reason;
        result.times.clear();
        result.levels.clear();
        return result;
    };
    const int n = options.thinning.n;
    // The time column must be at least 1 and the others non-negative, and an explicit value column
    // must differ from the time and clock columns.
    if (options.timeColumn < 1 || options.valueColumn < 0 || options.clockColumn < 0
        || (options.valueColumn > 0 && (options.valueColumn == options.timeColumn || options.valueColumn == options.clockColumn)))
        return refuse(0, QStringLiteral("時刻と値の列の指定が正しくありません。"));
    // Every-nth and log thinning need n of at least 1, since n is a divisor in both.
    if (options.thinning.mode != LoggerThinningMode::All && n < 1)
        return refuse(0, QStringLiteral("間引きの間隔は 1 以上にしてください。"));
    const bool pressure = options.valueKind == LoggerValueKind::PressureKpa;
    const bool fromHead = pressure || options.valueKind == LoggerValueKind::HeadM
        || options.valueKind == LoggerValueKind::HeadCm;
    // A barometric file or a fixed barometric pressure is accepted only for pressure values.
    if (!pressure && (baroFeeder || options.baroKpa != 0))
        return refuse(0, QStringLiteral("気圧の補正は、値が圧力（kPa）のときだけ指定できます。"));
    if (!std::isfinite(options.baroKpa) || (options.sensorDepth && !std::isfinite(*options.sensorDepth)))
        return refuse(0, QStringLiteral("センサーの深さや気圧の値が正しくありません。"));

    LoggerStream stream(feeder, progress);
    StreamOptions streamOptions;
    streamOptions.timeColumn = options.timeColumn;
    streamOptions.clockColumn = options.clockColumn;
    streamOptions.timeKind = options.timeKind;
    streamOptions.valueColumn = options.valueColumn;
    // On failure the layout found so far is still returned with the error, and a cancellation is
    // passed on.
    if (!stream.open(streamOptions)) {
        result.cancelled = stream.cancelled;
        result.layout = stream.layout();
        return refuse(stream.errorLine, stream.error);
    }
    result.layout = stream.layout();
    // The preview is taken right after open(), before any row is consumed.
    if (overview)
        stream.preview(*overview);

    BaroSeries baro;
    if (baroFeeder) {
        QString error;
        if (!readBaro(*baroFeeder, baro, &error)) {
            result.errorPath = options.baroFile;
            return refuse(0, error);
        }
        const LoggerTimeKind kind = result.layout.timeKind;
        // Both files must use the same time kind, so their times lie on comparable axes.
        if (kind != baro.kind)
            return refuse(0, kind == LoggerTimeKind::Clock || kind == LoggerTimeKind::DateTime
                                 ? QStringLiteral("測定データと気圧ファイルの時刻の形式（%1と%2）が違うため、時刻を合わせられません。")
                                       .arg(LoggerTimeKindName(kind), LoggerTimeKindName(baro.kind))
                                 : QStringLiteral("気圧ファイルを使うには、測定データの時刻が時刻（時:分:秒）か日時である必要があります。"));
    }
    BaroCursor baroAt(baro);
    const double depth = options.sensorDepth.value_or(0.0);
    // Levels in cm are divided by 100; head is subtracted from the sensor depth; pressure first
    // loses the barometric pressure and becomes metres of water. Depth 10 m, 149.03325 kPa and 100
    // kPa give 10 - 49.03325/9.80665 = 5 m.
    const auto levelOf = [&](double value, double baroKpa) {
        switch (options.valueKind) {
        case LoggerValueKind::LevelM:
            return value;
        case LoggerValueKind::LevelCm:
            return value / 100.0;
        case LoggerValueKind::HeadM:
            return depth - value;
        case LoggerValueKind::HeadCm:
            return depth - value / 100.0;
        case LoggerValueKind::PressureKpa:
            break;
        }
        return depth - (value - baroKpa) / kKpaPerMetre;
    };

    OverviewSampler sampler(overview);
    Thinner thinner(options.thinning);
    struct Kept
    {
        double elapsed;
        double level;
        int line;
    };
    std::optional<Kept> pendingLast; // the last row, kept at the end when thinning passed it
    // Time text of the last skipped row, copied because row views expire at the next read.
    std::string lastTimeBytes;
    std::string lastKeptTimeBytes;
    bool started = false;
    double firstTime = 0;
    double startTime = 0;
    qint64 index = 0;
    Row row;
    // rowsKept counts every kept row even past maxData, but only the first maxData are stored, so
    // the final check can report the full count.
    const auto keepRow = [&](const Kept &k) -> bool {
        ++result.rowsKept;
        if (result.times.size() >= std::size_t(std::max(options.maxData, 0)))
            return true;
        const float t = float(k.elapsed);
        const float level = float(k.level);
        // Elapsed time is a difference and level a derived value, so either can leave float range
        // even when the row's own numbers did not.
        if (!std::isfinite(t)) {
            refuse(k.line, QStringLiteral("%1 行目: 開始の行からの経過時間が大きすぎます。").arg(k.line));
            return false;
        }
        if (!std::isfinite(level)) {
            refuse(k.line, QStringLiteral("%1 行目: 値が大きすぎて水位にできません。").arg(k.line));
            return false;
        }
        // The table keeps single precision: two times it cannot tell apart
        // would end the readings at the second.
        if (!result.times.empty() && t <= result.times.back()) {
            // At about 100000 s floats are 0.0078125 s apart, so rows 0.001 s apart round to the
            // same time and are refused.
            refuse(k.line, QStringLiteral("%1 行目: 前に取り込む行との時間差が小さすぎて、経過時間（秒）として区別できません。間引きを指定してください。")
                               .arg(k.line));
            return false;
        }
        result.times.push_back(t);
        result.levels.push_back(level);
        return true;
    };
    while (stream.next(row)) {
        // The first row read fixes the origin for startTime and for the overview's times.
        if (result.rowsRead++ == 0)
            firstTime = row.time;
        result.lastDataLine = row.line;
        std::optional<double> baroKpa = options.baroKpa;
        // With a baro file each row gets the pressure interpolated at its time, or none outside
        // the baro range.
        if (baroFeeder)
            baroKpa = baroAt.at(row.time);
        // Every row read goes to the overview, rows before the start included; a row without
        // barometric pressure gets a NaN level.
        sampler.add(row.line, row.time - firstTime,
                    baroKpa ? levelOf(row.value, *baroKpa) : std::numeric_limits<double>::quiet_NaN());
        if (!started) {
            // Start by time compares the elapsed time since the first row against startTime with a
            // 1e-9 s tolerance; otherwise the line number decides. Once started it stays so.
            started = options.startTime ? row.time - firstTime >= *options.startTime - 1e-9
                                        : row.line >= options.startLine;
            if (!started)
                continue;
            startTime = row.time;
            result.startLine = row.line;
            result.firstTimeText = stream.timeText(row);
        }
        // Missing pressure is refused only from the start row on; earlier rows outside the baro
        // range only show as NaN.
        if (!baroKpa) {
            return refuse(row.line, QStringLiteral("%1 行目: 時刻 %2 が気圧ファイルの時刻の範囲（%3 ～ %4）の外です。")
                                        .arg(row.line)
                                        .arg(stream.timeText(row), baro.firstText, baro.lastText));
        }
        // Elapsed time counts from the start row, so the first kept reading is at 0.
        const Kept k{row.time - startTime, levelOf(row.value, *baroKpa), row.line};
        if (thinner.keep(index++, k.elapsed)) {
            if (!keepRow(k))
                return result;
            lastKeptTimeBytes.assign(row.timeText);
            if (!row.clockText.empty())
                lastKeptTimeBytes.append(" ").append(row.clockText);
            // A kept row clears the pending last row; a skipped one replaces it.
            pendingLast.reset();
        } else {
            pendingLast = k;
            lastTimeBytes.assign(row.timeText);
            if (!row.clockText.empty())
                lastTimeBytes.append(" ").append(row.clockText);
        }
    }
    result.cancelled = stream.cancelled;
    if (!stream.error.isEmpty())
        return refuse(stream.errorLine, stream.error);
    if (!started) {
        return refuse(0, options.startTime
                             ? QStringLiteral("開始の時刻（最初のデータから %1 秒）以降にデータがありません。").arg(*options.startTime)
                             : QStringLiteral("開始行 %1 以降にデータがありません。").arg(options.startLine));
    }
    // With log spacing the last row read is added when thinning skipped it, so the kept readings
    // reach the end of the record.
    if (options.thinning.mode == LoggerThinningMode::LogSpaced && pendingLast) {
        if (!keepRow(*pendingLast))
            return result;
        lastKeptTimeBytes = lastTimeBytes;
    }
    // Decoded only now, from the copied bytes.
    result.lastTimeText = stream.decode(lastKeptTimeBytes);
    // Head and pressure need the sensor depth; checked after reading, so counts, layout and texts
    // are already filled in.
    if (fromHead && !options.sensorDepth)
        return refuse(0, QStringLiteral("水頭や圧力から水位を求めるには、基準点からのセンサーの深さを指定してください。"));
    // 5000 kept rows with a maxData of 1000 are refused, the message naming both counts.
    if (result.rowsKept > options.maxData) {
        return refuse(0, QStringLiteral("取り込む測定値が %1 件あり、データ数の上限 %2 件を超えます。"
                                        "間引き（n 行ごと、または対数間隔）を指定して %2 件以下にしてください。")
                             .arg(countText(result.rowsKept), countText(options.maxData)));
    }
    result.ok = true;
    return result;
}

} // namespace

LoggerImportResult ImportLoggerBytes(QByteArrayView bytes, const LoggerImportOptions &options,
                                     QByteArrayView baroBytes, LoggerOverview *overview)
{
    // Both feeders view the caller's bytes; baroBytes are read only when options.baroFile is
    // non-empty, and no progress callback is used.
    MemoryFeeder feeder(bytes);
    MemoryFeeder baro(baroBytes);
    return runImport(feeder, options, {}, options.baroFile.isEmpty() ? nullptr : &baro, overview);
}

LoggerImportResult ImportLoggerFile(const QString &path, const LoggerImportOptions &options,
                                    const LoggerProgress &progress, LoggerOverview *overview)
{
    LoggerImportResult result;
    QFile file(path);
    // On failure OpenRegularFile's message is returned in error.
    if (!OpenRegularFile(file, &result.error))
        return result;
    FileFeeder feeder(&file);
    // The QFile lives in an optional declared before its feeder, so it outlives the feeder that
    // points to it.
    std::optional<QFile> baroFile;
    std::optional<FileFeeder> baro;
    if (!options.baroFile.isEmpty()) {
        baroFile.emplace(options.baroFile);
        QString error;
        if (!OpenRegularFile(*baroFile, &error)) {
            // A baro open failure is prefixed in the message and names the baro path in errorPath.
            result.error = QStringLiteral("気圧ファイル: %1").arg(error);
            result.errorPath = options.baroFile;
            return result;
        }
        baro.emplace(&*baroFile);
    }
    return runImport(feeder, options, progress, baro ? &*baro : nullptr, overview);
}

std::optional<double> DefaultSensorDepth(const TestRecord &record)
{
    // A default exists only for MethodJft records with both depths non-zero: GaugeDepth minus
    // RefPointDepth, so 12 and 2 give 10.
    if (record.TestMethod != MethodJft || record.GaugeDepth == 0 || record.RefPointDepth == 0)
        return std::nullopt;
    return double(record.GaugeDepth) - double(record.RefPointDepth);
}

bool ReplaceReadings(TestRecord &record, const std::vector<float> &times, const std::vector<float> &levels)
{
    // Refuses empty or mismatched arrays and more readings than the record holds, leaving the
    // record untouched.
    if (times.empty() || times.size() != levels.size() || int(times.size()) > record.maxData())
        return false;
    // The table is recreated at full capacity and filled from index 1; the loop does not write
    // index 0.
    record.createReadingTable(record.maxData());
    for (std::size_t i = 0; i < times.size(); ++i) {
        record.ElapsedTime[i + 1] = times[i];
        // Only the first level column is filled.
        record.Level[i + 1][0] = levels[i];
    }
    record.ReadingCount = std::int16_t(times.size());
    return true;
}

QString LoggerEncodingName(LoggerEncoding encoding)
{
    // A value outside the listed cases falls through to an empty string.
    switch (encoding) {
    case LoggerEncoding::Cp932:
        return QStringLiteral("シフトJIS");
    case LoggerEncoding::Utf8:
        return QStringLiteral("UTF-8");
    case LoggerEncoding::Utf8Bom:
        return QStringLiteral("UTF-8（BOM付き）");
    case LoggerEncoding::Utf16Le:
        return QStringLiteral("UTF-16（リトルエンディアン）");
    case LoggerEncoding::Utf16Be:
        return QStringLiteral("UTF-16（ビッグエンディアン）");
    }
    return {};
}

QString LoggerDelimiterName(LoggerDelimiter delimiter)
{
    switch (delimiter) {
    case LoggerDelimiter::Comma:
        return QStringLiteral("カンマ");
    case LoggerDelimiter::Tab:
        return QStringLiteral("タブ");
    case LoggerDelimiter::Semicolon:
        // The name mentions the decimal comma because findLayout always pairs it with a semicolon
        // delimiter.
        return QStringLiteral("セミコロン（小数点はカンマ）");
    case LoggerDelimiter::Blanks:
        return QStringLiteral("空白");
    }
    return {};
}

QString LoggerTimeKindName(LoggerTimeKind kind)
{
    // These names appear inside parseRow's and runImport's time error messages.
    switch (kind) {
    case LoggerTimeKind::Auto:
        return QStringLiteral("自動判定");
    case LoggerTimeKind::Seconds:
        return QStringLiteral("経過時間（秒）");
    case LoggerTimeKind::Minutes:
        return QStringLiteral("経過時間（分）");
    case LoggerTimeKind::Clock:
        return QStringLiteral("時刻（時:分:秒）");
    case LoggerTimeKind::DateTime:
        return QStringLiteral("日時");
    }
    return {};
}

QString LoggerValueKindName(LoggerValueKind kind)
{
    switch (kind) {
    case LoggerValueKind::LevelM:
        return QStringLiteral("基準点からの水位（m）");
    case LoggerValueKind::LevelCm:
        return QStringLiteral("基準点からの水位（cm）");
    case LoggerValueKind::HeadM:
        return QStringLiteral("センサー上の水頭（m）");
    case LoggerValueKind::HeadCm:
        return QStringLiteral("センサー上の水頭（cm）");
    case LoggerValueKind::PressureKpa:
        return QStringLiteral("圧力（kPa）");
    }
    return {};
}

namespace {

// Stable text keys for the time kinds, looked up both ways by keyOf and fromKey.
const std::pair<LoggerTimeKind, const char *> kTimeKeys[] = {
    {LoggerTimeKind::Auto, "auto"},       {LoggerTimeKind::Seconds, "seconds"},
    {LoggerTimeKind::Minutes, "minutes"}, {LoggerTimeKind::Clock, "clock"},
    {LoggerTimeKind::DateTime, "datetime"},
};
const std::pair<LoggerValueKind, const char *> kValueKeys[] = {
    {LoggerValueKind::LevelM, "level-m"}, {LoggerValueKind::LevelCm, "level-cm"},
    {LoggerValueKind::HeadM, "head-m"},   {LoggerValueKind::HeadCm, "head-cm"},
    {LoggerValueKind::PressureKpa, "kpa"},
};

// Linear search; a value missing from the table gives an empty string.
template<typename E, std::size_t N>
QString keyOf(const std::pair<E, const char *> (&keys)[N], E value)
{
    for (const auto &[v, key] : keys) {
        if (v == value)
            return QString::fromLatin1(key);
    }
    return {};
}

// Exact, case-sensitive match; an unknown key gives nothing.
template<typename E, std::size_t N>
std::optional<E> fromKey(const std::pair<E, const char *> (&keys)[N], QStringView key)
{
    for (const auto &[v, k] : keys) {
        if (key == QLatin1String(k))
            return v;
    }
    return std::nullopt;
}

} // namespace

QString LoggerTimeKindKey(LoggerTimeKind kind) { return keyOf(kTimeKeys, kind); }
std::optional<LoggerTimeKind> LoggerTimeKindFromKey(QStringView key) { return fromKey(kTimeKeys, key); }
QString LoggerValueKindKey(LoggerValueKind kind) { return keyOf(kValueKeys, kind); }
std::optional<LoggerValueKind> LoggerValueKindFromKey(QStringView key) { return fromKey(kValueKeys, key); }

// Written as "all", "every:n" or "log:n"; LoggerThinningFromKey reads the same forms.
QString LoggerThinningKey(const LoggerThinning &thinning)
{
    switch (thinning.mode) {
    case LoggerThinningMode::All:
        return QStringLiteral("all");
    case LoggerThinningMode::EveryNth:
        return QStringLiteral("every:%1").arg(thinning.n);
    case LoggerThinningMode::LogSpaced:
        return QStringLiteral("log:%1").arg(thinning.n);
    }
    return {};
}

std::optional<LoggerThinning> LoggerThinningFromKey(QStringView key)
{
    // "all" yields a default-constructed LoggerThinning, with no number read.
    if (key == QLatin1String("all"))
        return LoggerThinning{};
    const qsizetype colon = key.indexOf(QLatin1Char(':'));
    if (colon < 0)
        return std::nullopt;
    const QStringView word = key.left(colon);
    bool ok = false;
    // n must be a whole number from 1 to 1000000: "every:5" reads, "log:0" and "every:x" do not.
    const int n = key.mid(colon + 1).toInt(&ok);
    if (!ok || n < 1 || n > 1000000)
        return std::nullopt;
    if (word == QLatin1String("every"))
        return LoggerThinning{LoggerThinningMode::EveryNth, n};
    if (word == QLatin1String("log"))
        return LoggerThinning{LoggerThinningMode::LogSpaced, n};
    return std::nullopt;
}

} // namespace aquivo
