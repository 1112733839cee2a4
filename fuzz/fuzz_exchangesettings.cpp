// JFTEXCH.INI: read, every field left as in the window, the document built
// from it, saved, read and saved again to the same values and bytes.

#include "fuzzcheck.h"

#include "core/testrecord.h"
#include "exchange/exchangesettings.h"
#include "exchange/exchangexml.h"

#include <QXmlStreamReader>

using namespace aquivo;
using namespace aquivo::fuzz;

AQUIVO_FUZZ_TARGET(exchangesettings)
{
    const QString folder = scratch().path();
    const QString site = QStringLiteral("No.1");
    writeScratch(QStringLiteral("JFTEXCH.INI"), data, size);
    ExchangeSettingsResult loaded;
    const ExchangeSettings settings = LoadExchangeSettings(folder, site, &loaded);
    if (!loaded.ok)
        return 0;

    // Leaving a field never turns a number into nothing.
    for (int field = 0; field < ExchangeSettings::TextCount; ++field) {
        const QString &text = settings.texts[field];
        const QString shown = FormatExchangeField(field, text);
        FUZZ_CHECK(text.trimmed().isEmpty() || !shown.trimmed().isEmpty());
    }

    TestRecord record;
    ResetToNewTest(record, DefaultMaxData, QDate(2024, 4, 1));
    QXmlStreamReader xml(ExchangeXmlText(record, settings));
    while (!xml.atEnd())
        xml.readNext();
    FUZZ_CHECK(!xml.hasError());

    FUZZ_CHECK(SaveExchangeSettings(settings, folder).ok);
    const QByteArray first = readScratch(QStringLiteral("JFTEXCH.INI"));
    const ExchangeSettings again = LoadExchangeSettings(folder, site);
    FUZZ_CHECK(SaveExchangeSettings(again, folder).ok);
    FUZZ_CHECK(readScratch(QStringLiteral("JFTEXCH.INI")) == first);
    return 0;
}
