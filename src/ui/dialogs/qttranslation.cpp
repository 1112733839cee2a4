/*
 * Makes Japanese the default locale and installs Qt's own Japanese qtbase translation on the
 * application, whatever the system locale says.
 */
#include "qttranslation.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace aquivo {

QTranslator *InstallJapaneseQtTexts(QCoreApplication &app)
{
    const QLocale japanese(QLocale::Japanese, QLocale::Japan);
    QLocale::setDefault(japanese);
    auto *translator = new QTranslator(&app);
    if (!translator->load(japanese, QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))
        || !QCoreApplication::installTranslator(translator)) {
        // The translator is parented to app, so without this delete a failed one would stay alive,
        // unused, until the application ends.
        delete translator;
        return nullptr;
    }
    return translator;
}

} // namespace aquivo
