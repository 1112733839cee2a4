#pragma once

#include <QString>

namespace aquivo {

// Where the settings files live: the --data-dir option, then AQUIVO_DATA_DIR,
// then the program folder when writable, else the user's application data
// folder. The result ends with "/" and exists (created when needed).
QString ResolveDataFolder(const QString &optionValue, const QString &programFolder);

} // namespace aquivo
