#include "cp932.h"

#include <QSet>

#include <array>
#include <cstdint>

namespace aquivo {

namespace {

#include "cp932table.inc"

constexpr int kTrailFirst = 0x40;
constexpr int kTrailLast = 0xFC;
constexpr char16_t kReplacement = 0xFFFD;
// Marks a character the encoder has no code for (0xFFFF is no valid code:
// 0xFF is never a lead byte).
constexpr std::uint16_t kNoCode = 0xFFFF;

bool isLead(unsigned b)
{
    return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}

int leadRow(unsigned b)
{
    return b <= 0x9F ? int(b - 0x81) : int(b - 0xE0 + 0x1F);
}

unsigned rowLead(int row)
{
    return row < 0x1F ? unsigned(0x81 + row) : unsigned(0xE0 + row - 0x1F);
}

// The single bytes outside ASCII and the half-width katakana that Windows
// still maps, so that no byte of a file is lost on a round trip.
char16_t singleByte(unsigned b)
{
    if (b < 0x80)
        return char16_t(b);
    if (b == 0x80)
        return 0x0080;
    if (b == 0xA0)
        return 0xF8F0;
    if (b >= 0xA1 && b <= 0xDF)
        return char16_t(0xFF61 + (b - 0xA1));
    if (b >= 0xFD)
        return char16_t(0xF8F1 + (b - 0xFD));
    return 0;
}

// The NEC-selected IBM extensions repeat characters found elsewhere; Windows
// never writes them when another code exists.
bool isNecSelectedLead(unsigned lead)
{
    return lead == 0xED || lead == 0xEE;
}

using EncodeTable = std::array<std::uint16_t, 0x10000>;

EncodeTable buildEncodeTable()
{
    EncodeTable table;
    table.fill(kNoCode);
    for (unsigned b = 0; b <= 0xFF; ++b) {
        if (isLead(b))
            continue;
        const char16_t ch = singleByte(b);
        if (ch != 0 || b == 0)
            table[ch] = std::uint16_t(b);
    }
    // Rows and columns run in ascending code order, so the first code met is
    // the lowest; a later one only replaces it to leave the NEC-selected rows.
    for (int row = 0; row < 60; ++row) {
        const unsigned lead = rowLead(row);
        for (int col = 0; col < kTrailLast - kTrailFirst + 1; ++col) {
            const char16_t ch = kDoubleByte[row][col];
            if (ch == 0)
                continue;
            const std::uint16_t code = std::uint16_t((lead << 8) | unsigned(kTrailFirst + col));
            std::uint16_t &slot = table[ch];
            if (slot == kNoCode)
                slot = code;
            else if (slot > 0xFF && isNecSelectedLead(slot >> 8) && !isNecSelectedLead(lead))
                slot = code;
        }
    }
    return table;
}

const EncodeTable &encodeTable()
{
    static const EncodeTable table = buildEncodeTable();
    return table;
}

} // namespace

QString DecodeCp932(QByteArrayView bytes)
{
    QString out;
    out.reserve(bytes.size());
    const qsizetype n = bytes.size();
    for (qsizetype i = 0; i < n; ++i) {
        const unsigned b = static_cast<unsigned char>(bytes[i]);
        if (!isLead(b)) {
            out.append(QChar(singleByte(b)));
            continue;
        }
        if (i + 1 >= n) {
            out.append(QChar(kReplacement));
            continue;
        }
        const unsigned t = static_cast<unsigned char>(bytes[i + 1]);
        if (t < kTrailFirst || t > kTrailLast || t == 0x7F) {
            // Not a trail byte: it starts the next character.
            out.append(QChar(kReplacement));
            continue;
        }
        const char16_t ch = kDoubleByte[leadRow(b)][t - kTrailFirst];
        if (ch != 0) {
            out.append(QChar(ch));
            ++i;
        } else {
            out.append(QChar(kReplacement));
            // An ASCII trail is kept as its own character rather than swallowed.
            if (t >= 0x80)
                ++i;
        }
    }
    return out;
}

char16_t NormalizeForCp932(char16_t ch)
{
    switch (ch) {
    case 0x301C: return 0xFF5E; // WAVE DASH -> FULLWIDTH TILDE
    case 0x2212: return 0xFF0D; // MINUS SIGN -> FULLWIDTH HYPHEN-MINUS
    case 0x2016: return 0x2225; // DOUBLE VERTICAL LINE -> PARALLEL TO
    case 0x00A2: return 0xFFE0; // CENT SIGN
    case 0x00A3: return 0xFFE1; // POUND SIGN
    case 0x00AC: return 0xFFE2; // NOT SIGN
    case 0x2014: return 0x2015; // EM DASH -> HORIZONTAL BAR
    default: return ch;
    }
}

bool IsCp932Encodable(char32_t ch)
{
    if (ch > 0xFFFF)
        return false;
    return encodeTable()[NormalizeForCp932(char16_t(ch))] != kNoCode;
}

bool IsShiftJisStandard(char32_t ch)
{
    if (ch > 0xFFFF)
        return false;
    const std::uint16_t code = encodeTable()[NormalizeForCp932(char16_t(ch))];
    if (code == kNoCode)
        return false;
    if (code <= 0xFF)
        return code < 0x80 || (code >= 0xA1 && code <= 0xDF);
    // JIS X 0208 rows 1-8 and 16-84; row 13 (lead 0x87) and everything
    // from lead 0xED on are Windows additions.
    const unsigned lead = code >> 8;
    return (lead >= 0x81 && lead <= 0x84) || (lead >= 0x88 && lead <= 0x9F) || (lead >= 0xE0 && lead <= 0xEA);
}

Cp932Encoded EncodeCp932(QStringView text)
{
    const EncodeTable &table = encodeTable();
    Cp932Encoded result;
    result.bytes.reserve(text.size() * 2);
    QSet<char32_t> reported;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t unit = text[i].unicode();
        char32_t unmappable = 0;
        qsizetype width = 1;
        if (QChar::isHighSurrogate(unit) && i + 1 < n && text[i + 1].isLowSurrogate()) {
            unmappable = QChar::surrogateToUcs4(unit, text[i + 1].unicode());
            width = 2;
        } else {
            const std::uint16_t code = table[NormalizeForCp932(unit)];
            if (code == kNoCode) {
                unmappable = unit;
            } else {
                if (code > 0xFF)
                    result.bytes.append(char(code >> 8));
                result.bytes.append(char(code & 0xFF));
            }
        }
        if (width == 2 || unmappable != 0) {
            result.bytes.append('?');
            if (!reported.contains(unmappable)) {
                reported.insert(unmappable);
                result.unmappable.append(text.mid(i, width));
            }
        }
        i += width - 1;
    }
    return result;
}

} // namespace aquivo
