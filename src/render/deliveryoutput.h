#pragma once

#include "core/settings.h"
#include "core/testrecord.h"
#include "exchange/deliverycheck.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace aquivo {

// One electronic delivery: for each test file, in the order given, its data
// sheet TS000nnn.PDF and its exchange document TS000nnn.XML in one folder.
struct DeliveryRequest
{
    QStringList files;
    QString folder;
    QString dataFolder; // JFTEXCH.INI
    AppSettings settings;
    int style = StyleJgs2003;
    int first = 1;          // the number of the first test
    bool overwrite = false; // false: existing files refuse the whole delivery
    bool strict = false;    // true: a test with forbidden characters gets no files
};

// Why a delivery cannot start; nothing has been written then.
enum class DeliveryRefusal { None, NumberTooLarge, FolderNotMade, FilesExist };

struct DeliveryPreparation
{
    DeliveryRefusal refusal = DeliveryRefusal::None;
    QString reason;       // Japanese, for the user
    QStringList existing; // the names already in the folder (FilesExist)
};

// Checks the numbers, makes the folder and, without overwrite, looks for
// any of the names in it (in any letter case, as the delivery media do not
// tell them apart).
DeliveryPreparation PrepareDelivery(const DeliveryRequest &request);

// What became of one test.
struct DeliveryTestReport
{
    QString file;
    QString name; // TS000nnn
    bool read = false;
    QString error; // why the file could not be read or a file not written
    int testMethod = 0;
    QString kText;
    bool analysed = false; // a fitted range was found
    QList<DeliveryFinding> findings;
    bool withheld = false; // strict and findings: nothing written
    bool written = false;  // both files in place
};

struct DeliveryOutcome
{
    QString settingsError; // JFTEXCH.INI could not be read: no test was made
    QList<DeliveryTestReport> tests;
};

// Makes the pairs of a prepared request. Each file is written through the
// shared save path, so a failure leaves no partial file; when the document
// of a pair fails, a sheet written for it just now is taken back. afterTest
// is called once a test is done.
DeliveryOutcome RunDelivery(const DeliveryRequest &request,
                            const std::function<void(const DeliveryTestReport &)> &afterTest = {});

// The report, as the command line prints it: messages about a test (its
// read or write failure, each finding, a withheld pair), its one summary
// line, and the closing line naming the document types the folder must
// hold beside the documents.
QStringList DeliveryTestMessages(const DeliveryTestReport &test);
QString DeliveryTestLine(const DeliveryTestReport &test);
QString DeliveryDtdLine(const DeliveryRequest &request, const DeliveryOutcome &outcome);

// False when a test was not read, withheld or not written, or the settings
// could not be read.
bool DeliveryComplete(const DeliveryOutcome &outcome);

} // namespace aquivo
