#include "settings.h"

#include "numberformat.h"
#include "optionvalues.h"
#include "textfile.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <vector>

namespace aquivo {

namespace {

// Only this many lines of the file are looked at.
constexpr int kMaxLines = 51;

// One key of the file and the value it stands for; exactly one pointer set.
struct Binding
{
    QString key;
    std::int16_t *int16 = nullptr;
    float *real = nullptr;
    QString *text = nullptr;
};

// The keys in file order; the printer keys last.
std::vector<Binding> bindings(AppSettings &s, bool withPrinter)
{
    std::vector<Binding> b = {
        {QStringLiteral("TestMethod"), &s.TestMethod},
        {QStringLiteral("MaxData"), &s.MaxData},
        {QStringLiteral("WakuWidth1"), nullptr, &s.WakuWidth1},
        {QStringLiteral("WakuWidth2"), nullptr, &s.WakuWidth2},
        {QStringLiteral("GraphColor"), &s.GraphColor},
        {QStringLiteral("GraphLineWid"), &s.GraphLineWid},
        {QStringLiteral("GraphLineCol"), &s.GraphLineCol},
        {QStringLiteral("GraphMarkSize"), nullptr, &s.GraphMarkSize},
        {QStringLiteral("KaikiLineWid"), &s.KaikiLineWid},
        {QStringLiteral("KaikiLineCol"), &s.KaikiLineCol},
        {QStringLiteral("KaisekiFuno"), nullptr, nullptr, &s.KaisekiFuno},
        {QStringLiteral("IchiranText1"), nullptr, nullptr, &s.IchiranText1},
        {QStringLiteral("IchiranText2"), nullptr, nullptr, &s.IchiranText2},
        {QStringLiteral("k-Exponent"), &s.KExponent},
        {QStringLiteral("DataSheet"), &s.DataSheet},
    };
    if (withPrinter) {
        b.push_back({QStringLiteral("ApliPrinter"), nullptr, nullptr, &s.printer.device});
        b.push_back({QStringLiteral("ApliPSize"), &s.printer.paperSize});
        b.push_back({QStringLiteral("ApliPBin"), &s.printer.paperBin});
        b.push_back({QStringLiteral("ApliPOrient"), &s.printer.orientation});
    }
    return b;
}

QStringList splitLines(QString text)
{
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text.split(QLatin1Char('\n'));
}

// The defaults with the system's printer, one copy.
AppSettings withPrinter(const PrinterChoice &systemPrinter)
{
    AppSettings s;
    s.printer = systemPrinter;
    s.printer.copies = 1;
    return s;
}

} // namespace

void AppSettings::restoreFactorySet()
{
    const AppSettings factory;
    MaxData = factory.MaxData;
    WakuWidth1 = factory.WakuWidth1;
    WakuWidth2 = factory.WakuWidth2;
    GraphColor = factory.GraphColor;
    GraphLineWid = factory.GraphLineWid;
    GraphLineCol = factory.GraphLineCol;
    GraphMarkSize = factory.GraphMarkSize;
    KaikiLineWid = factory.KaikiLineWid;
    KaikiLineCol = factory.KaikiLineCol;
    KaisekiFuno = factory.KaisekiFuno;
    IchiranText1 = factory.IchiranText1;
    IchiranText2 = factory.IchiranText2;
}

QString SettingsFilePath(const QString &dataFolder)
{
    return QDir(dataFolder).filePath(QStringLiteral("JFTSET.INI"));
}

AppSettings LoadSettings(const QString &dataFolder, const PrinterChoice &systemPrinter, QString *error)
{
    const QString path = SettingsFilePath(dataFolder);
    if (!QFileInfo::exists(path))
        return withPrinter(systemPrinter);
    // An unreadable file leaves the defaults; the caller names it, and no
    // save writes over it.
    const TextReadResult file = ReadSettingsFile(path);
    if (!file.ok) {
        if (error)
            *error = file.error;
        return withPrinter(systemPrinter);
    }
    return ReadSettingsText(file.text, systemPrinter);
}

AppSettings ReadSettingsText(const QString &text, const PrinterChoice &systemPrinter)
{
    AppSettings s = withPrinter(systemPrinter);
    // Every key is read; whether the printer values are applied is the
    // caller's choice. A number its field cannot hold (1e39 as a float,
    // 40000 in 16 bits) is unreadable: the field takes its default again.
    AppSettings defaults = s;
    const std::vector<Binding> keys = bindings(s, true);
    const std::vector<Binding> fallback = bindings(defaults, true);
    const QStringList lines = splitLines(text);
    for (int i = 0; i < lines.size() && i < kMaxLines; ++i) {
        const QString &line = lines[i];
        if (line.isEmpty())
            break;
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq < 0)
            continue;
        const QString key = line.left(eq);
        QString value = line.mid(eq + 1);
        const qsizetype eq2 = value.indexOf(QLatin1Char('='));
        if (eq2 >= 0)
            value.truncate(eq2);
        for (std::size_t k = 0; k < keys.size(); ++k) {
            const Binding &b = keys[k];
            if (b.key != key)
                continue;
            if (b.int16)
                *b.int16 = ReadInt16InRange(value).value_or(*fallback[k].int16);
            else if (b.real)
                *b.real = ReadFloat(value).value_or(*fallback[k].real);
            else
                *b.text = value;
            break;
        }
    }
    // A width or mark size that would black out or cover the printed page
    // reads as its default, as an unreadable number does.
    float *widths[] = {&s.WakuWidth1, &s.WakuWidth2};
    for (std::size_t i = 0; i < 2; ++i) {
        if (!PenWidthUsable(std::nearbyint(*widths[i])))
            *widths[i] = i == 0 ? defaults.WakuWidth1 : defaults.WakuWidth2;
    }
    if (!PenWidthUsable(s.GraphLineWid))
        s.GraphLineWid = defaults.GraphLineWid;
    if (!PenWidthUsable(s.KaikiLineWid))
        s.KaikiLineWid = defaults.KaikiLineWid;
    if (!MarkSizeUsable(s.GraphMarkSize))
        s.GraphMarkSize = defaults.GraphMarkSize;
    return s;
}

SettingsResult SaveSettings(const AppSettings &settings, const QString &dataFolder)
{
    return WriteSettingsFile(SettingsFilePath(dataFolder), SettingsText(settings));
}

QString SettingsText(const AppSettings &settings)
{
    AppSettings copy = settings;
    AppSettings defaults;
    const std::vector<Binding> keys = bindings(copy, settings.UseOwnPrinterDialog);
    const std::vector<Binding> fallback = bindings(defaults, settings.UseOwnPrinterDialog);
    LineWriter out;
    for (std::size_t k = 0; k < keys.size(); ++k) {
        const Binding &b = keys[k];
        QString value;
        if (b.int16)
            value = FormatValue(int(*b.int16), u"0");
        else if (b.real)
            // A value no file can hold is stored as its default, never as
            // an empty value the next start would read as 0. Whole numbers
            // are stored, so a width or mark size goes in as the nearest
            // one the next start takes: a 0.3-point mark as 1, not as a 0
            // that would read as the default 4.
            value = FormatValue(std::clamp(std::isfinite(*b.real) ? *b.real : *fallback[k].real, 1.0f,
                                           b.real == &copy.GraphMarkSize ? MaxMarkSize : float(MaxPenWidth)),
                                u"0");
        else
            value = *b.text;
        out.add(b.key + QLatin1Char('=') + value);
    }
    return out.text();
}

} // namespace aquivo
