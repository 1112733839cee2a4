#pragma once

#include "textfile.h"

#include <QString>

#include <cstdint>

namespace aquivo {

// The printer the program uses (device, paper, bin, copies, orientation).
struct PrinterChoice
{
    QString device;
    std::int16_t paperSize = 9; // A4
    std::int16_t paperBin = 15;
    std::int16_t orientation = 1; // 1 portrait, 2 landscape
    std::int16_t copies = 1;
};

// Limits of the pen widths (printer pixels of 1/300 inch) and of the mark
// size (points) at which a printed page stays readable: a 20-pixel line is
// 1.7 mm, a 12-point mark 4.2 mm. Wider lines black out the frames, larger
// marks cover the graphs.
constexpr int MaxPenWidth = 20;
constexpr float MaxMarkSize = 12.0f;

// Option values kept in JFTSET.INI; the names are its keys.
struct AppSettings
{
    std::int16_t TestMethod = 1;
    std::int16_t MaxData = 500;
    float WakuWidth1 = 2;
    float WakuWidth2 = 4;
    std::int16_t GraphColor = 9;
    std::int16_t GraphLineWid = 4;
    std::int16_t GraphLineCol = 12;
    float GraphMarkSize = 4;
    std::int16_t KaikiLineWid = 2;
    std::int16_t KaikiLineCol = 0;
    QString KaisekiFuno = QStringLiteral("解析不能");
    QString IchiranText1 = QStringLiteral("開始水位");
    QString IchiranText2 = QStringLiteral("終了水位");
    std::int16_t KExponent = 1; // key "k-Exponent"
    std::int16_t DataSheet = 2;
    PrinterChoice printer;
    bool UseOwnPrinterDialog = true;

    // Restores the values the options dialog calls its initial values.
    void restoreFactorySet();
};

// Saving a settings file reports what a text file write reports.
using SettingsResult = TextWriteResult;

// Defaults, then JFTSET.INI from the data folder when it exists. A file
// that exists but cannot be read leaves the defaults, and its reason goes
// to *error.
AppSettings LoadSettings(const QString &dataFolder, const PrinterChoice &systemPrinter = {}, QString *error = nullptr);
SettingsResult SaveSettings(const AppSettings &settings, const QString &dataFolder);
// The same from the file's text, and the text SaveSettings writes.
AppSettings ReadSettingsText(const QString &text, const PrinterChoice &systemPrinter = {});
QString SettingsText(const AppSettings &settings);

QString SettingsFilePath(const QString &dataFolder);

} // namespace aquivo
