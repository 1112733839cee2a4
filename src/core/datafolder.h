#pragma once

#include <QString>

namespace aquivo {

// Where the settings files live: the --data-dir option, then AQUIVO_DATA_DIR,
// then the program folder when it already holds JFTSET.INI (a portable
// copy), else the user's application data folder, so that a clean build
// does not take the settings with it. The result ends with "/" and exists
// (created when needed).
QString ResolveDataFolder(const QString &optionValue, const QString &programFolder);

} // namespace aquivo
