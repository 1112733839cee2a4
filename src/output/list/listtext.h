#pragma once

#include "core/textfile.h"

#include <QString>

namespace aquivo {

struct ResultTable;

// The result list as text: the title, two heading lines and one line per
// row, columns padded with blanks; captions are the two level headings of
// the settings (IchiranText1, IchiranText2).
LineWriter ResultListLines(const ResultTable &table, const QString &levelCaption1, const QString &levelCaption2);

} // namespace aquivo
