#pragma once

#include "output/sheet/sheetpage.h"

#include <QString>

namespace aquivo {

struct DiagnosticsHeading;
struct FitDiagnostics;

enum class FigureFormat { Pdf, Png };

// Writes the diagnostics figure as one A4 portrait page: a PDF, or a PNG
// image at dpi dots per inch. Through the shared save, so a failed write
// leaves an earlier file whole.
SheetDrawResult WriteDiagnosticsPage(const QString &path, FigureFormat format, const FitDiagnostics &diagnostics,
                                     const DiagnosticsHeading &heading, int dpi = 150);

} // namespace aquivo
