#pragma once

#include "core/textfile.h"

#include <QString>
#include <QStringList>

#include <array>

namespace aquivo {

// What an exchange document needs beyond the test file: texts 0-15 as the
// window's fields TxbHyodai(0-15), codes 0-2 as its lists CmbCode(0-2).
struct ExchangeSettings
{
    static constexpr int TextCount = 16;
    static constexpr int CodeCount = 3;
    static constexpr int StoredTexts = 15; // the site name (15) is not stored
    static constexpr int SiteName = 15;

    std::array<QString, TextCount> texts;
    std::array<QString, CodeCount> codes;

    bool operator==(const ExchangeSettings &) const = default;
};

// Meaning of the texts by number.
enum ExchangeText {
    ExCompany = 0,
    ExOrderer = 1,
    ExFolder = 2,
    ExLatitudeDeg = 3,
    ExLatitudeMin = 4,
    ExLatitudeSec = 5,
    ExLongitudeDeg = 6,
    ExLongitudeMin = 7,
    ExLongitudeSec = 8,
    ExPositionNote = 9,
    ExElevation = 10,
    ExLocalX = 11,
    ExLocalY = 12,
    ExLocalDL = 13,
    ExSketchFile = 14,
    ExSiteName = 15,
};

// The items of drop-down list n (0-2), in list order.
const QStringList &ExchangeCodeItems(int code);
// The item list n starts with.
QString DefaultExchangeCode(int code);

// All texts empty but the site name, the codes at their defaults.
ExchangeSettings DefaultExchangeSettings(const QString &siteNo);

// The number pattern field n is rewritten with when it is left; empty when
// the field keeps what was typed.
QString ExchangeFieldPattern(int field);
// The text field n shows after it is left: a text that is wholly a number
// takes the field's pattern, anything else stays as typed.
QString FormatExchangeField(int field, const QString &text);

QString ExchangeSettingsPath(const QString &dataFolder);

// What a text file write reports; a load sets only ok and error.
using ExchangeSettingsResult = TextWriteResult;

// Defaults, then JFTEXCH.INI from the data folder when it exists. A file of
// fewer lines keeps the defaults of the missing values; a code line that is
// no item of its list keeps that code's default. An unreadable file leaves
// the defaults and says why.
ExchangeSettings LoadExchangeSettings(const QString &dataFolder, const QString &siteNo,
                                      ExchangeSettingsResult *result = nullptr);

// Writes the 18 lines of JFTEXCH.INI: texts 0-14, then the three codes.
ExchangeSettingsResult SaveExchangeSettings(const ExchangeSettings &settings, const QString &dataFolder);
// The same from and to the file's text.
ExchangeSettings ReadExchangeSettingsText(const QString &text, const QString &siteNo);
QString ExchangeSettingsText(const ExchangeSettings &settings);

} // namespace aquivo
