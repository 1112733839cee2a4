#pragma once

#include "core/settings.h"
#include "core/testrecord.h"
#include "exchange/deliverycheck.h"
#include "exchange/exchangesettings.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace aquivo {

// How the pairs are laid out: the electronic-delivery tree
// ROOT/BORING/TEST/<borehole>/TS000mmm.PDF|XML with one folder per borehole
// and mmm counted within it, or one flat folder numbered from `first`.
enum class DeliveryLayout { Tree, Flat };

struct DeliveryRequest
{
    QStringList files;
    QString folder;     // the root of the tree, or the flat folder
    QString dataFolder; // JFTEXCH.INI and, by default, the sites table
    QString sitesFile;  // the sites table; empty: the data folder's
    QString dtdFolder;  // copy the document types from here; empty: none copied
    AppSettings settings;
    int style = StyleJgs2003;
    DeliveryLayout layout = DeliveryLayout::Tree;
    int first = 1;          // the number of the first test (flat only)
    bool overwrite = false; // false: an existing name refuses the whole delivery
    bool strict = false;    // true: a test with findings gets no files
};

// Why a delivery cannot start; nothing has been written then.
enum class DeliveryRefusal { None, NumberTooLarge, FolderNotMade, FilesExist, SettingsUnreadable };

// A finding about the delivery, said once, naming where it comes from: a
// test file, JFTEXCH.INI or the sites table.
struct DeliveryNotice
{
    QString source;
    QString text;

    bool operator==(const DeliveryNotice &) const = default;
};

// One input as planned: where its pair goes and what its document takes.
struct DeliveryItem
{
    QString file;
    bool read = false;
    QString error;        // why it could not be read
    bool duplicate = false; // named before: delivered once
    TestRecord record;
    QString siteNo;       // trimmed
    QString folderName;   // BRG0001 …; empty in the flat layout
    QString folderPath;
    int number = 0;       // mmm; 0 for a test with no pair (unread in the tree, duplicate)
    ExchangeSettings exchange;
    QString kText;        // of the fit, empty without one
    bool analysed = false; // a fitted range was found
    QList<DeliveryFinding> findings; // forbidden characters of the test's own texts
    QList<int> notices;   // indexes into the preparation's notices that concern it
};

struct DeliveryPreparation
{
    DeliveryRefusal refusal = DeliveryRefusal::None;
    QString reason;       // Japanese, for the user
    QStringList existing; // the names already there (FilesExist)
    QList<DeliveryItem> items;
    QList<DeliveryNotice> notices;
};

// Reads the tests, the settings and the sites table, groups the tests by
// borehole, numbers them, checks the findings, makes the root folder and,
// without overwrite, looks for any of the names (in any letter case, as
// the delivery media do not tell them apart).
DeliveryPreparation PrepareDelivery(const DeliveryRequest &request);

// What became of one test.
struct DeliveryTestReport
{
    QString file;
    QString folderName;
    QString name; // TS000mmm; empty when the test gets no pair
    bool read = false;
    bool duplicate = false;
    QString error; // why the file could not be read or a pair not written
    int testMethod = 0;
    QString kText;
    bool analysed = false; // a fitted range was found
    QList<DeliveryFinding> findings; // forbidden characters of the test's own texts
    int noticeCount = 0;   // findings of every kind that concern it
    bool withheld = false; // strict and findings: nothing written
    bool written = false;  // both files in place
};

struct DeliveryOutcome
{
    QList<DeliveryTestReport> tests;
    QStringList mended;  // pairs an earlier run left half placed, put right
    QStringList removed; // earlier TS files and case variants taken away (overwrite)
    QStringList problems; // what could not be done besides a pair: a rollback, a DTD copy
    QStringList dtdLines; // the document types each folder needs, or that were copied
    bool cancelled = false;
};

// Told before each page of a test's sheet; returns false to stop once the
// pair being written is in place.
using DeliveryProgress = std::function<bool(int test, int tests, int page, int pages)>;

// What a DeliveryProgress call says, as a window shows it: "n/N 件目 p/P
// ページ" for the page being drawn, and the share of the whole delivery
// done, in thousandths.
QString DeliveryProgressText(int test, int tests, int page, int pages);
int DeliveryProgressPermille(int test, int tests, int page, int pages);

// Writes the pairs of a prepared request. Both files of a test are written
// under temporary names in their folder and only then renamed into place,
// an earlier pair moved aside meanwhile and put back should either fail: a
// name never holds a sheet and a document of two different tests. A small
// journal beside them lets the next run mend a pair cut short by a kill.
// afterTest is called once a test is done.
DeliveryOutcome RunDelivery(const DeliveryRequest &request, const DeliveryPreparation &prepared,
                            const std::function<void(const DeliveryTestReport &)> &afterTest = {},
                            const DeliveryProgress &progress = {});

// The folder of a test as the report names it: "BORING/TEST/BRG0001" in the
// tree, "" in the flat layout.
QString DeliveryFolderLabel(const DeliveryRequest &request, const QString &folderName);

// The report, as the command line prints it: the findings ("SOURCE: TEXT"),
// the messages about a test (its read or write failure, its characters, a
// withheld pair), its one summary line, and the closing lines.
QStringList DeliveryNoticeLines(const DeliveryPreparation &prepared);
QStringList DeliveryTestMessages(const DeliveryTestReport &test);
QString DeliveryTestLine(const DeliveryRequest &request, const DeliveryTestReport &test);
QStringList DeliveryClosingLines(const DeliveryOutcome &outcome);

// False when a test was not read, withheld or not written, or anything
// else could not be done.
bool DeliveryComplete(const DeliveryOutcome &outcome);

} // namespace aquivo
