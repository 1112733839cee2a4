#pragma once

// What the parse-only targets share: the input taken as a reader takes a
// file's bytes, and a text sent through the bytes a save would write.

#include "fuzzcheck.h"

#include "core/cp932.h"
#include "core/textfile.h"

namespace aquivo::fuzz {

inline TextReadResult inputText(const std::uint8_t *data, std::size_t size)
{
    return DecodeCp932File(QByteArrayView(reinterpret_cast<const char *>(data), qsizetype(size)));
}

// What the next read finds after the text is saved.
inline QString savedAndRead(const QString &text)
{
    return DecodeCp932(EncodeCp932(text).bytes);
}

inline QByteArray savedBytes(const QString &text)
{
    return EncodeCp932(text).bytes;
}

} // namespace aquivo::fuzz

// AQUIVO_PARSE_TARGET(name, text) { ... } is the entry point of a target
// that takes the input as a reader takes a file's text; an input refused
// whole (binary) ends there, as it would for a file.
#define AQUIVO_PARSE_TARGET(name, text) \
    static void parseTarget_##name(const QString &text); \
    AQUIVO_FUZZ_TARGET(name) \
    { \
        const ::aquivo::TextReadResult input = ::aquivo::fuzz::inputText(data, size); \
        if (input.ok) \
            parseTarget_##name(input.text); \
        return 0; \
    } \
    static void parseTarget_##name(const QString &text)
