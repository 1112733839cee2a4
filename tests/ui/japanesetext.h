#pragma once

#include <QString>

namespace aquivo {

// True when the text holds kana or kanji: a text the user reads in Japanese.
inline bool HasJapanese(const QString &text)
{
    for (const QChar ch : text) {
        const auto s = ch.script();
        if (s == QChar::Script_Han || s == QChar::Script_Hiragana || s == QChar::Script_Katakana)
            return true;
    }
    return false;
}

} // namespace aquivo
