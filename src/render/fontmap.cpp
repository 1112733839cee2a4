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

QFont SheetQFont(const QString &sheetFontName, int pixelSize)
{
    QFont f(MapFontFamily(sheetFontName));
    // Unhinted outlines keep widths proportional to the size, so a text
    // fitted on the preview fits on the page.
    f.setHintingPreference(QFont::PreferNoHinting);
    f.setKerning(false);
    f.setStyleStrategy(QFont::PreferOutline);
    f.setPixelSize(pixelSize > 0 ? pixelSize : 1);
    return f;
}

} // namespace aquivo
