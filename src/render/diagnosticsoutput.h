#pragma once

#include "output/sheet/sheetpage.h"

#include <QString>

namespace aquivo {

struct DiagnosticsHeading;
struct FitDiagnostics;

// Writes the diagnostics figure as one A4 portrait page: a PDF when path
// ends in .pdf, otherwise a PNG image at dpi dots per inch. Through
// QSaveFile, so a failed write leaves an earlier file whole.
SheetDrawResult WriteDiagnosticsPage(const QString &path, const FitDiagnostics &diagnostics,
                                     const DiagnosticsHeading &heading, int dpi = 150);

} // namespace aquivo
