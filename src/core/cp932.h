#pragma once

#include <QByteArray>
#include <QString>

namespace aquivo {

// Code page 932 (Shift_JIS as Windows writes it). Every file of the program
// goes through these, so text typed on any system reaches Windows users
// with the characters they expect.

QString DecodeCp932(QByteArrayView bytes);

struct Cp932Encoded
{
    QByteArray bytes;
    QString unmappable; // each character written as "?", once, in order met
};
// Maps the spellings other input methods produce (U+301C, U+2212 ...) to the
// ones code page 932 holds; anything else it lacks becomes "?".
Cp932Encoded EncodeCp932(QStringView text);

// The character after the input-method mapping alone.
char16_t NormalizeForCp932(char16_t ch);
bool IsCp932Encodable(char32_t ch);
// True when code page 932 writes ch with a code of plain Shift_JIS: ASCII,
// the half-width katakana or a JIS X 0208 character. False for what only
// Windows knows: the NEC and IBM extension rows (①, Ⅰ, ㈱, 髙, 﨑),
// user-defined characters and the stray single bytes kept from files.
bool IsShiftJisStandard(char32_t ch);

} // namespace aquivo
