/*
 * Builds the text of exchange XML: XmlValue escapes each element value for a Shift_JIS document,
 * and XmlLines writes indented tag lines that pass their values through XmlValue.
 */
#include "xmltext.h"

#include "core/cp932.h"

namespace aquivo {

namespace {

// The XML 1.0 character set: among the controls only tab, LF and CR pass. Code points above U+FFFF
// pass.
bool allowedInXml(char32_t c)
{
    if (c < 0x20)
        return c == 0x09 || c == 0x0A || c == 0x0D;
    if (c >= 0xD800 && c <= 0xDFFF)
        return false;
    return c != 0xFFFE && c != 0xFFFF;
}

QString indent(int depth)
{
    return QString(depth * 2, QLatin1Char(' '));
}

} // namespace

bool XmlWritesAsReference(char32_t c)
{
    return allowedInXml(c) && !IsShiftJisStandard(c);
}

QString XmlValue(QStringView text)
{
    QString out;
    out.reserve(text.size());
    // A surrogate pair arrives as one code point, so a supplementary character gets a single
    // reference.
    ForEachCodePoint(text, [&out](char32_t c) {
        if (!allowedInXml(c))
            return;
        if (c == u'&') {
            out += QLatin1String("&amp;");
        } else if (c == u'<') {
            out += QLatin1String("&lt;");
        } else if (c == u'>' && out.endsWith(QLatin1String("]]"))) {
            out += QLatin1String("&gt;");
        } else if (XmlWritesAsReference(c)) {
            // Written in upper-case hex; for example, U+1F600 becomes &#x1F600;.
            out += QLatin1String("&#x") + QString::number(quint32(c), 16).toUpper() + QLatin1Char(';');
        } else {
            out += QChar(char16_t(c)); // every encodable character is in the BMP
        }
    });
    return out;
}

void XmlLines::open(int depth, const QString &name, const QString &attributes)
{
    QString s = indent(depth) + QLatin1Char('<') + name;
    if (!attributes.isEmpty())
        s += QLatin1Char(' ') + attributes;
    line(s + QLatin1Char('>'));
}

void XmlLines::close(int depth, const QString &name)
{
    line(indent(depth) + QLatin1String("</") + name + QLatin1Char('>'));
}

void XmlLines::value(int depth, const QString &name, const QString &text)
{
    line(indent(depth) + QLatin1Char('<') + name + QLatin1Char('>') + XmlValue(text) + QLatin1String("</") + name
         + QLatin1Char('>'));
}

} // namespace aquivo
