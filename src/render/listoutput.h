#pragma once

#include "output/sheet/sheetpage.h"
#include "render/sheetoutput.h"

#include <QString>

namespace aquivo {

struct ResultTable;

// Writes every page of the result list into one A4 portrait PDF, laid out
// as on a printer whose printable area is the whole page; levelCaption1/2
// head the two water-level columns.
SheetDrawResult WriteListPdf(const QString &path, const ResultTable &table, const QString &levelCaption1,
                             const QString &levelCaption2, const PageProgress &progress = {});

} // namespace aquivo
