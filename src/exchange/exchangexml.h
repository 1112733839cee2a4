#pragma once

#include "exchangesettings.h"

#include "core/textfile.h"

#include <QString>

namespace aquivo {

struct TestRecord;

// The points of the fitted line the document reports: t at the two
// calculation points and the fitted log10 s there.
struct ExchangeFitPoints
{
    float t1 = 0;
    float t2 = 0;
    float logS1 = 0;
    float logS2 = 0;
};
// A calculation point outside the reading table counts as row 0 (time 0).
ExchangeFitPoints ExchangeFitPointsOf(const TestRecord &record);

// The whole document, lines ending in CR LF, values escaped, not yet
// encoded. Reads the record as it stands: no analysis is run here.
QString ExchangeXmlText(const TestRecord &record, const ExchangeSettings &settings);

// Unmappable characters never occur: the values carry them as character
// references.
using ExchangeXmlResult = TextWriteResult;

// Runs the straight-line fit, stores the fitted points (FitT1, FitT2,
// FitLogS1, FitLogS2) into the record and writes the document for its
// TestMethod through a save file, so a failed write keeps the old file.
ExchangeXmlResult WriteExchangeXml(TestRecord &record, const ExchangeSettings &settings, const QString &path);

} // namespace aquivo
