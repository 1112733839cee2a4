/*
 * Checks the two-way mapping between numeric paper size and bin codes and the Qt page sizes and
 * paper sources. It also checks how a printer name resolves against the installed printers, and
 * how a PrinterChoice is put on a QPrinter. Lookup runs against ListedPrinters, whose list and
 * default each test sets by hand. The applying test prints to PDF format.
 */
#include "render/printers.h"

#include <QPageLayout>
#include <QPrinter>

#include <gtest/gtest.h>

using namespace aquivo;

namespace {

// A PrinterSystem whose installed printers and default device are the two public fields, so each
// branch of resolve can be set up directly.
class ListedPrinters : public PrinterSystem
{
public:
    QList<InstalledPrinter> list;
    QString defaultName;
    QList<InstalledPrinter> printers() const override { return list; }
    QString defaultDevice() const override { return defaultName; }
};

// The paper size code defaults to 9, which the table below maps to A4.
InstalledPrinter named(const char *device, std::int16_t size = 9)
{
    InstalledPrinter p;
    p.device = QString::fromLatin1(device);
    p.paperSize = size;
    return p;
}

} // namespace

TEST(PaperCodes, EverySizeCodeMapsToAPageSizeAndBack)
{
    struct Case
    {
        int code;
        QPageSize::PageSizeId size;
        int back; // the code the page size gives back
    };
    // Codes 2 and 10 name the same sizes as 1 and 9, so mapping back gives the lower code. Code 0
    // and codes past 15 give Custom and are not mapped back.
    const Case cases[] = {
        {1, QPageSize::Letter, 1},       {2, QPageSize::Letter, 1},     {3, QPageSize::Tabloid, 3},
        {4, QPageSize::Ledger, 4},       {5, QPageSize::Legal, 5},      {6, QPageSize::Statement, 6},
        {7, QPageSize::Executive, 7},    {8, QPageSize::A3, 8},         {9, QPageSize::A4, 9},
        {10, QPageSize::A4, 9},          {11, QPageSize::A5, 11},       {12, QPageSize::B4, 12},
        {13, QPageSize::JisB5, 13},      {14, QPageSize::FanFoldGermanLegal, 14}, {15, QPageSize::Quarto, 15},
        {0, QPageSize::Custom, 0},       {16, QPageSize::Custom, 0},    {256, QPageSize::Custom, 0},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(PageSizeOfCode(c.code), c.size) << c.code;
        if (c.size != QPageSize::Custom) {
            EXPECT_EQ(PaperSizeCode(QPageSize(c.size)), c.back) << c.code;
        }
    }
    // A printer's own name for a standard paper is known by its measures;
    // a paper with no code is "その他(不明)".
    EXPECT_EQ(PaperSizeCode(QPageSize(QSizeF(210, 297), QPageSize::Millimeter, QStringLiteral("Plain A4"))), 9);
    // A0, an unnamed odd size and an invalid QPageSize have no code, so each gives 0.
    EXPECT_EQ(PaperSizeCode(QPageSize(QPageSize::A0)), 0);
    EXPECT_EQ(PaperSizeCode(QPageSize(QSizeF(100, 120), QPageSize::Millimeter)), 0);
    EXPECT_EQ(PaperSizeCode(QPageSize()), 0);
}

TEST(PaperCodes, BinCodesMapToPaperSourcesAndBack)
{
    for (int code = 0; code <= 16; ++code) {
        const auto source = PaperSourceOfCode(code);
        // Codes 0, 12, 13 and 16 have no source; every other code makes the round trip.
        const bool named = (code >= 1 && code <= 11) || code == 14 || code == 15;
        ASSERT_EQ(source.has_value(), named) << code;
        if (source) {
            EXPECT_EQ(PaperBinCode(*source), code) << code;
        }
    }
    EXPECT_EQ(PaperSourceOfCode(4), QPrinter::Manual);
    EXPECT_EQ(PaperSourceOfCode(7), QPrinter::Auto);
    EXPECT_EQ(PaperBinCode(QPrinter::CustomSource), 0);
}

TEST(PrinterSystem, AChoiceResolvesToItsPrinterTheDefaultOrTheFirst)
{
    ListedPrinters system;
    EXPECT_FALSE(system.resolve(QStringLiteral("Any")).has_value());
    EXPECT_EQ(SystemPrinterChoice(system).device, QString());

    // Without a default device, a name not in the list falls back to the first printer. Once a
    // default is set, an unknown or empty name goes to it instead.
    system.list = {named("first", 8), named("office", 11), named("plotter")};
    EXPECT_EQ(system.resolve(QStringLiteral("plotter"))->device, QStringLiteral("plotter"));
    EXPECT_EQ(system.resolve(QStringLiteral("gone"))->device, QStringLiteral("first"));
    system.defaultName = QStringLiteral("office");
    EXPECT_EQ(system.resolve(QStringLiteral("gone"))->device, QStringLiteral("office"));
    EXPECT_EQ(system.resolve(QString())->device, QStringLiteral("office"));

    // The starting choice takes the default printer's paper code, 11 here, and one copy.
    const PrinterChoice start = SystemPrinterChoice(system);
    EXPECT_EQ(start.device, QStringLiteral("office"));
    EXPECT_EQ(start.paperSize, 11);
    EXPECT_EQ(start.copies, 1);
}

TEST(PrinterSystem, TheChoiceIsPutOnThePrinter)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    PrinterChoice choice;
    // Code 8 is A3 per the table above, and orientation 2 is landscape while 1 is portrait.
    choice.paperSize = 8;
    choice.orientation = 2;
    choice.copies = 3;
    ApplyPrinterChoice(printer, choice);
    EXPECT_EQ(printer.pageLayout().pageSize().id(), QPageSize::A3);
    EXPECT_EQ(printer.pageLayout().orientation(), QPageLayout::Landscape);
    EXPECT_EQ(printer.copyCount(), 3);

    // A code with no paper leaves the paper as it was.
    choice.paperSize = 0;
    choice.orientation = 1;
    ApplyPrinterChoice(printer, choice);
    EXPECT_EQ(printer.pageLayout().pageSize().id(), QPageSize::A3);
    EXPECT_EQ(printer.pageLayout().orientation(), QPageLayout::Portrait);
}
