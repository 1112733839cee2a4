#pragma once

#include <QFont>
#include <QString>

namespace aquivo {

// The fonts that stand in for the sheets' three Japanese font names:
// "ＭＳ 明朝" IPAMincho, "ＭＳ ゴシック" IPAGothic, "ＭＳ Ｐゴシック" IPAPGothic.
// Any other name falls back to IPAPGothic.
QString MapFontFamily(const QString &sheetFontName);

// The stand-in font at a whole number of device pixels to the em; the
// surface scales it to the exact size, since Qt rounds pixel sizes.
QFont SheetQFont(const QString &sheetFontName, int pixelSize);

} // namespace aquivo
