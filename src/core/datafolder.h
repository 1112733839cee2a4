#pragma once

#include <QString>

namespace aquivo {

struct DataFolderResult
{
    QString folder; // ends with "/"
    QString error;  // Japanese reason, the folder named in it; empty when usable
};

// Where the settings files live: the --data-dir option, then AQUIVO_DATA_DIR,
// then the program folder when it already holds JFTSET.INI (a portable
// copy), else the user's application data folder, so that a clean build
// does not take the settings with it.
//
// A folder named by the option or the variable must exist, be a folder and
// be readable: a mistyped name is refused rather than made. Only the
// default folder is created when missing, and only when create is set.
DataFolderResult ResolveDataFolder(const QString &optionValue, const QString &programFolder, bool create = true);

} // namespace aquivo
