#pragma once

#include "core/textfile.h"

#include <QString>
#include <QStringView>

namespace aquivo {

// The text of an element value in a Shift_JIS document that any parser
// accepts: "&" and "<" as entities, ">" as "&gt;" where it would close
// "]]>", characters XML 1.0 forbids (most controls, lone surrogates,
// U+FFFE, U+FFFF) left out, and a character outside plain Shift_JIS (the
// Windows extension rows, user-defined characters, stray bytes, anything
// code page 932 cannot hold) as a numeric character reference, so that a
// strict parser reads the document and nothing typed is lost.
QString XmlValue(QStringView text);

// Calls f with each character of text: a surrogate pair as one, a lone
// surrogate as itself.
template <typename F>
void ForEachCodePoint(QStringView text, F f)
{
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t unit = text[i].unicode();
        char32_t c = unit;
        if (QChar::isHighSurrogate(unit) && i + 1 < n && text[i + 1].isLowSurrogate()) {
            c = QChar::surrogateToUcs4(unit, text[i + 1].unicode());
            ++i;
        }
        f(c);
    }
}

// True for a character XmlValue writes as a numeric character reference:
// one XML allows but plain Shift_JIS lacks. The delivery character check
// takes the same set, so the two never disagree.
bool XmlWritesAsReference(char32_t c);

// Collects the document's lines: two blanks of indentation per level,
// values on one line between their tags.
class XmlLines
{
public:
    void line(const QString &text) { m_lines.add(text); }
    void open(int depth, const QString &name, const QString &attributes = QString());
    void close(int depth, const QString &name);
    // The value is escaped here.
    void value(int depth, const QString &name, const QString &text);
    const QString &text() const { return m_lines.text(); }

private:
    LineWriter m_lines;
};

} // namespace aquivo
