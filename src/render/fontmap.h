#pragma once

#include <QFont>
#include <QString>

namespace aquivo {

struct DrawFont;

// The fonts that stand in for the sheets' three Japanese font names:
// "ＭＳ 明朝" IPAMincho, "ＭＳ ゴシック" IPAGothic, "ＭＳ Ｐゴシック" IPAPGothic.
// Any other name falls back to IPAPGothic.
QString MapFontFamily(const QString &sheetFontName);

// A font whose em is points × 25.4 / 72 millimetres on a device with
// pxPerMm device pixels a millimetre and the given logical resolution.
QFont SheetQFont(const DrawFont &font, double pxPerMm, int logicalDpi);

} // namespace aquivo
