#pragma once

class QCoreApplication;
class QTranslator;

namespace aquivo {

// Qt's own texts (file dialogs, standard buttons, the text boxes' menus)
// in Japanese whatever the system locale, LANG=C included: installs Qt's
// Japanese translation on the application and makes Japanese the default
// locale. Returns the translator, owned by app, or nullptr when the
// translation files are not installed.
QTranslator *InstallJapaneseQtTexts(QCoreApplication &app);

} // namespace aquivo
