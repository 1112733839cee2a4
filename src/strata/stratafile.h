#pragma once

#include "stratatable.h"

#include <QString>

namespace aquivo {

struct StrataFileResult
{
    bool ok = false;
    QString error;       // Japanese reason, empty when ok
    QString unmappable;  // chars written as "?"
};

// Loads table.currentFile: "CLM" by extension, otherwise the first line picks the
// boring-log import; a file of no known kind leaves the table unchanged and is not ok.
// A file that breaks off keeps the entries read up to the break and is not ok.
StrataFileResult ReadStrataFile(StrataTable &table);
// Writes the 20 entries to table.currentFile as a *.CLM file; a failed write
// leaves the previous file whole.
StrataFileResult WriteStrataFile(const StrataTable &table);

// The *.CLM text: 20 lines of depth and quoted name, CR LF.
QString StrataFileText(const StrataTable &table);
// Reads *.CLM text into the entries (cleared first); currentFile stays.
StrataFileResult ReadStrataText(const QString &text, StrataTable &table);

// The first three characters, upper-cased, of the text after the file name's
// last "."; empty when the name has none. A "." in a folder name is no
// extension.
QString StrataFileExtension(const QString &path);
bool IsClmPath(const QString &path);

// The *.CLM name proposed for an imported boring log: the file name's
// extension replaced by CLM.
QString ClmPathForImport(const QString &path);
// The name a save takes from the name chosen in the save dialog: kept when
// its extension is CLM, otherwise the file name up to its first "." with
// ".CLM" after it. The folder part never changes.
QString ClmPathForSave(const QString &chosen);

} // namespace aquivo
