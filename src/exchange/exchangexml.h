#pragma once

#include "exchangesettings.h"

#include "core/textfile.h"

#include <QString>

namespace aquivo {

struct TestRecord;

// The whole document, lines ending in CR LF, values escaped, not yet
// encoded. Reads the record as it stands: no analysis is run here.
QString ExchangeXmlText(const TestRecord &record, const ExchangeSettings &settings);

// Unmappable characters never occur: the values carry them as character
// references.
using ExchangeXmlResult = TextWriteResult;

// Writes the document for the record's TestMethod, of the straight-line fit
// and its fitted points (FitT1, FitT2, FitLogS1, FitLogS2) run on a copy of
// the record, through the shared save, so a failed write keeps the old file.
ExchangeXmlResult WriteExchangeXml(const TestRecord &record, const ExchangeSettings &settings, const QString &path);

} // namespace aquivo
