#include "core/cp932.h"

#include <gtest/gtest.h>

#include <QString>

using namespace aquivo;

namespace {

QByteArray bytesOf(std::initializer_list<int> values)
{
    QByteArray out;
    for (int v : values)
        out.append(char(v));
    return out;
}

QString hex(const QByteArray &bytes)
{
    return QString::fromLatin1(bytes.toHex(' ')).toUpper();
}

// Single bytes outside the double-byte ranges, both ways.
struct SingleByteCase
{
    int byte;
    char16_t ch;
};

const SingleByteCase kSingleBytes[] = {
    {0x00, 0x0000}, {0x41, 0x0041}, {0x5C, 0x005C}, {0x7E, 0x007E}, {0x7F, 0x007F},
    {0x80, 0x0080}, {0xA0, 0xF8F0}, {0xA1, 0xFF61}, {0xB1, 0xFF71}, {0xDF, 0xFF9F},
    {0xFD, 0xF8F1}, {0xFE, 0xF8F2}, {0xFF, 0xF8F3},
};

TEST(Cp932, SingleBytesMapBothWays)
{
    for (const SingleByteCase &c : kSingleBytes) {
        SCOPED_TRACE(c.byte);
        const QByteArray bytes = bytesOf({c.byte});
        EXPECT_EQ(DecodeCp932(bytes), QString(QChar(c.ch)));
        const Cp932Encoded encoded = EncodeCp932(QString(QChar(c.ch)));
        EXPECT_EQ(hex(encoded.bytes), hex(bytes));
        EXPECT_TRUE(encoded.unmappable.isEmpty());
    }
}

// The spellings other input methods produce go to the code that code page
// 932 holds, and come back as the code page's own character.
struct MappingCase
{
    char16_t typed;
    char16_t held;
    const char *bytes;
};

const MappingCase kMappings[] = {
    {0x301C, 0xFF5E, "81 60"}, // wave dash
    {0x2212, 0xFF0D, "81 7C"}, // minus sign
    {0x2016, 0x2225, "81 61"}, // double vertical line
    {0x00A2, 0xFFE0, "81 91"}, // cent
    {0x00A3, 0xFFE1, "81 92"}, // pound
    {0x00AC, 0xFFE2, "81 CA"}, // not sign
    {0x2014, 0x2015, "81 5C"}, // em dash
};

TEST(Cp932, InputMethodSpellingsAreMapped)
{
    for (const MappingCase &c : kMappings) {
        SCOPED_TRACE(int(c.typed));
        EXPECT_EQ(int(NormalizeForCp932(c.typed)), int(c.held));
        EXPECT_TRUE(IsCp932Encodable(c.typed));
        const Cp932Encoded encoded = EncodeCp932(QString(QChar(c.typed)));
        EXPECT_EQ(hex(encoded.bytes), QString::fromLatin1(c.bytes));
        EXPECT_TRUE(encoded.unmappable.isEmpty());
        EXPECT_EQ(DecodeCp932(encoded.bytes), QString(QChar(c.held)));
    }
}

// Characters with several codes take the one Windows writes: the lowest,
// leaving out the NEC-selected IBM rows 0xED/0xEE.
struct DuplicateCase
{
    char16_t ch;
    const char *bytes;
};

const DuplicateCase kDuplicates[] = {
    {0x2170, "FA 40"}, // small roman one: EE EF or FA 40
    {0xFFE2, "81 CA"}, // not sign: 81 CA, EE F9, FA 54
    {0x2252, "81 E0"}, // approximately equal: 81 E0, 87 90
    {0x2235, "81 E6"}, // because: 81 E6, 87 9A, FA 5B
    {0x2160, "87 54"}, // roman one: 87 54, FA 4A
    {0x7E8A, "FA 5C"}, // kanji in ED 40 and FA 5C
    {0x9AD9, "FB FC"}, // kanji in EE E0 and FB FC
};

TEST(Cp932, DuplicateCodesPreferTheWindowsChoice)
{
    for (const DuplicateCase &c : kDuplicates) {
        SCOPED_TRACE(int(c.ch));
        EXPECT_EQ(hex(EncodeCp932(QString(QChar(c.ch))).bytes), QString::fromLatin1(c.bytes));
    }
}

TEST(Cp932, MixedJapaneseTextRoundTrips)
{
    const QString text = QStringLiteral("湧水圧試験（ＪＦＴ）ｶﾀｶﾅ ひらがな ①Ⅰ～－∥￢髙 L'/D≧4\r\n次の行\\~");
    const Cp932Encoded encoded = EncodeCp932(text);
    EXPECT_TRUE(encoded.unmappable.isEmpty());
    EXPECT_FALSE(encoded.bytes.contains('?'));
    EXPECT_EQ(DecodeCp932(encoded.bytes), text);
    // Half-width katakana take one byte each.
    EXPECT_TRUE(encoded.bytes.contains(bytesOf({0xB6, 0xC0, 0xB6, 0xC5})));
}

struct InvalidCase
{
    const char *name;
    QByteArray bytes;
    QString expected;
};

TEST(Cp932, InvalidSequencesDecodeToReplacement)
{
    const QString r(QChar(0xFFFD));
    const InvalidCase cases[] = {
        {"lead byte at end", bytesOf({'a', 0x81}), QStringLiteral("a") + r},
        {"ASCII after lead is kept", bytesOf({0x81, 0x20, 'b'}), r + QStringLiteral(" b")},
        {"DEL is no trail", bytesOf({0x81, 0x7F}), r + QChar(0x7F)},
        {"unassigned, ASCII trail kept", bytesOf({0x85, 0x40}), r + QStringLiteral("@")},
        {"unassigned, high trail eaten", bytesOf({0xEB, 0xA0, 'c'}), r + QStringLiteral("c")},
        {"trail past 0xFC", bytesOf({0x88, 0xFD}), r + QChar(0xF8F1)},
    };
    for (const InvalidCase &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DecodeCp932(c.bytes), c.expected);
    }
}

TEST(Cp932, UnmappableCharactersBecomeQuestionMarksListedOnce)
{
    const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80"); // U+1F600, a surrogate pair
    const QString text = QStringLiteral("a") + emoji + QStringLiteral("bé") + emoji
        + QStringLiteral("é") + QChar(0xD800) + QStringLiteral("水");
    const Cp932Encoded encoded = EncodeCp932(text);
    // One "?" per character, the pair included.
    EXPECT_EQ(encoded.bytes, QByteArray("a?b????") + bytesOf({0x90, 0x85}));
    EXPECT_EQ(encoded.unmappable, emoji + QStringLiteral("é") + QChar(0xD800));

    EXPECT_FALSE(IsCp932Encodable(0x1F600));
    EXPECT_FALSE(IsCp932Encodable(U'é'));
    EXPECT_TRUE(IsCp932Encodable(U'水'));
}

} // namespace
