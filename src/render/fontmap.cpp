#include "fontmap.h"

#include "output/drawtarget.h"

namespace aquivo {

QString MapFontFamily(const QString &name)
{
    if (name == fonts::mincho())
        return QStringLiteral("IPAMincho");
    if (name == fonts::gothic())
        return QStringLiteral("IPAGothic");
    return QStringLiteral("IPAPGothic");
}

QFont SheetQFont(const DrawFont &font, double pxPerMm, int logicalDpi)
{
    QFont f(MapFontFamily(font.name));
    // Unhinted outlines keep widths the same on screen and paper, so a
    // text fitted on the preview fits on the page.
    f.setHintingPreference(QFont::PreferNoHinting);
    f.setKerning(false);
    f.setStyleStrategy(QFont::PreferOutline);
    const double emPixels = font.points * 25.4 / 72.0 * pxPerMm;
    const double points = emPixels * 72.0 / (logicalDpi > 0 ? logicalDpi : 96);
    f.setPointSizeF(points > 0.01 ? points : 0.01);
    return f;
}

} // namespace aquivo
