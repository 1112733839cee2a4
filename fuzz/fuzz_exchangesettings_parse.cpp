// JFTEXCH.INI read in memory: every field left as in the window, and the
// text reads back to the same values and bytes.

#include "parsecheck.h"

#include "exchange/exchangesettings.h"

using namespace aquivo;
using namespace aquivo::fuzz;

AQUIVO_PARSE_TARGET(exchangesettings_parse, text)
{
    const QString site = QStringLiteral("No.1");
    const ExchangeSettings settings = ReadExchangeSettingsText(text, site);
    FUZZ_CHECK(settings.texts[ExSiteName] == site);
    for (int code = 0; code < ExchangeSettings::CodeCount; ++code)
        FUZZ_CHECK(ExchangeCodeItems(code).contains(settings.codes[code]));
    // Leaving a field never turns a number into nothing.
    for (int field = 0; field < ExchangeSettings::TextCount; ++field) {
        const QString &text = settings.texts[field];
        FUZZ_CHECK(text.trimmed().isEmpty() || !FormatExchangeField(field, text).trimmed().isEmpty());
    }

    const QString first = ExchangeSettingsText(settings);
    FUZZ_CHECK(first.count(QLatin1String("\r\n")) == ExchangeSettings::StoredTexts + ExchangeSettings::CodeCount);
    const ExchangeSettings again = ReadExchangeSettingsText(savedAndRead(first), site);
    FUZZ_CHECK(again.codes == settings.codes);
    FUZZ_CHECK(savedBytes(ExchangeSettingsText(again)) == savedBytes(first));
}
