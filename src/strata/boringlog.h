#pragma once

#include "stratafile.h"
#include "stratatable.h"

#include <QString>

namespace aquivo {

enum class BoringLogKind { None, Columnar, Rock };

// The kind a boring-log text announces on its first line: "TPJ Ge201" a
// columnar log (*.BOR), "GTJ Ge201" a rock columnar log (*.GAN).
BoringLogKind BoringLogKindOf(const QString &text);

// Takes the strata of a boring-log text into the entries (cleared first,
// currentFile stays), at most 20. A text of no known kind leaves the table
// unchanged and is not ok; one that breaks off keeps what was read before
// the break and is not ok.
StrataFileResult ImportBoringLog(const QString &text, StrataTable &table);

} // namespace aquivo
