#include "deliveryoutput.h"

#include "sheetoutput.h"

#include "core/analysis.h"
#include "core/testload.h"
#include "core/testrecord.h"
#include "exchange/exchangesettings.h"
#include "exchange/exchangexml.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>

#include <algorithm>

namespace aquivo {

namespace {

QString pdfName(int number)
{
    return DeliveryName(number) + QStringLiteral(".PDF");
}

QString xmlName(int number)
{
    return DeliveryName(number) + QStringLiteral(".XML");
}

} // namespace

DeliveryPreparation PrepareDelivery(const DeliveryRequest &request)
{
    DeliveryPreparation p;
    const qsizetype count = request.files.size();
    const qsizetype last = request.first + count - 1;
    if (request.first < 1 || last > MaxDeliveryNumber) {
        p.refusal = DeliveryRefusal::NumberTooLarge;
        p.reason = QStringLiteral("試験の番号は001から999までです: %1件の試験を%2から番号付けると%3になります。")
                       .arg(count)
                       .arg(request.first, 3, 10, QLatin1Char('0'))
                       .arg(last, 3, 10, QLatin1Char('0'));
        return p;
    }
    const QFileInfo folder(request.folder);
    if (request.folder.isEmpty() || (folder.exists() && !folder.isDir()) || !QDir().mkpath(request.folder)) {
        p.refusal = DeliveryRefusal::FolderNotMade;
        p.reason = QStringLiteral("出力フォルダーを作成できません: %1").arg(request.folder);
        return p;
    }
    if (request.overwrite)
        return p;

    QHash<QString, QString> present; // upper-case name -> name as it stands
    const QStringList entries = QDir(request.folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System
                                                               | QDir::NoDotAndDotDot);
    for (const QString &entry : entries)
        present.insert(entry.toUpper(), entry);
    for (qsizetype i = 0; i < count; ++i) {
        const int number = int(request.first + i);
        for (const QString &name : {pdfName(number), xmlName(number)}) {
            if (const auto it = present.constFind(name); it != present.constEnd())
                p.existing << *it;
        }
    }
    if (!p.existing.isEmpty()) {
        p.refusal = DeliveryRefusal::FilesExist;
        p.reason = QStringLiteral("出力フォルダーに同じ名前のファイルがあります: %1").arg(p.existing.join(QStringLiteral(", ")));
    }
    return p;
}

DeliveryOutcome RunDelivery(const DeliveryRequest &request,
                            const std::function<void(const DeliveryTestReport &)> &afterTest)
{
    DeliveryOutcome outcome;
    ExchangeSettingsResult loaded;
    const ExchangeSettings stored = LoadExchangeSettings(request.dataFolder, QString(), &loaded);
    if (!loaded.ok) {
        outcome.settingsError = QStringLiteral("%1: %2").arg(ExchangeSettingsPath(request.dataFolder), loaded.error);
        return outcome;
    }
    const QDir folder(request.folder);

    for (qsizetype i = 0; i < request.files.size(); ++i) {
        const int number = int(request.first + i);
        DeliveryTestReport test;
        test.file = request.files.at(i);
        test.name = DeliveryName(number);

        TestRecord record;
        test.error = LoadTestForOutput(test.file, request.settings, record);
        test.read = test.error.isEmpty();
        if (test.read) {
            test.testMethod = record.TestMethod;
            // The site name of the document follows the test, as in the
            // exchange window.
            ExchangeSettings exchange = stored;
            exchange.texts[ExSiteName] = record.SiteNo;
            test.findings = CheckDeliveryTexts(record, exchange, request.style);
            test.withheld = request.strict && !test.findings.isEmpty();
            TestRecord fitted = record;
            FitStraightLine(fitted);
            test.kText = fitted.KText;
            test.analysed = fitted.fittedRangeFound();

            // Each output starts from the record as read, as the single
            // commands do.
            TestRecord forDocument = record;
            const QString pdf = folder.filePath(pdfName(number));
            const QString xml = folder.filePath(xmlName(number));
            if (!test.withheld) {
                const bool pdfExisted = QFileInfo::exists(pdf);
                const SheetDrawResult sheet = WriteTestSheetPdf(pdf, record, request.settings, request.style);
                if (!sheet.ok) {
                    test.error = QStringLiteral("%1: %2").arg(pdf, sheet.reason);
                } else if (const ExchangeXmlResult doc = WriteExchangeXml(forDocument, exchange, xml); !doc.ok) {
                    test.error = QStringLiteral("%1: %2").arg(xml, doc.error);
                    // A sheet without its document is no delivery.
                    if (!pdfExisted)
                        QFile::remove(pdf);
                } else {
                    test.written = true;
                }
            }
        }
        if (afterTest)
            afterTest(test);
        outcome.tests << test;
    }
    return outcome;
}

QStringList DeliveryTestMessages(const DeliveryTestReport &test)
{
    QStringList lines;
    if (!test.read) {
        lines << QStringLiteral("%1: %2").arg(test.file, test.error);
        return lines;
    }
    for (const DeliveryFinding &f : test.findings)
        lines << QStringLiteral("%1: %2").arg(test.file, DeliveryFindingText(f));
    if (test.withheld)
        lines << QStringLiteral("%1: 電子納品で使用できない文字があるため %2 を作成しませんでした。").arg(test.file, test.name);
    else if (!test.written)
        lines << test.error;
    return lines;
}

QString DeliveryTestLine(const DeliveryTestReport &test)
{
    if (!test.read)
        return QStringLiteral("%1  %2  読み込めません").arg(test.file, test.name);
    const QString k = test.analysed && !test.kText.isEmpty() ? QStringLiteral("k=%1").arg(test.kText)
                                                             : QStringLiteral("k=解析不能");
    QString line = QStringLiteral("%1  %2  %3  使用できない文字 %4件").arg(test.file, test.name, k).arg(test.findings.size());
    if (test.withheld)
        line += QStringLiteral("  作成しません");
    else if (!test.written)
        line += QStringLiteral("  書き込めません");
    return line;
}

QString DeliveryDtdLine(const DeliveryRequest &request, const DeliveryOutcome &outcome)
{
    QStringList dtds;
    for (const DeliveryTestReport &test : outcome.tests) {
        const QString dtd = DeliveryDtd(test.testMethod);
        if (test.written && !dtds.contains(dtd))
            dtds << dtd;
    }
    if (dtds.isEmpty())
        return QString();
    std::sort(dtds.begin(), dtds.end());
    QSet<QString> present;
    for (const QString &entry : QDir(request.folder).entryList(QDir::Files))
        present.insert(entry.toUpper());
    QStringList missing;
    for (const QString &dtd : dtds) {
        if (!present.contains(dtd))
            missing << dtd;
    }
    const QString line = QStringLiteral("DTD: %1").arg(dtds.join(QStringLiteral(", ")));
    if (missing.isEmpty())
        return line + QStringLiteral("  (出力フォルダーにあります)");
    return line + QStringLiteral("  (%1 をXMLファイルと同じフォルダーに置いてください)").arg(missing.join(QStringLiteral(", ")));
}

bool DeliveryComplete(const DeliveryOutcome &outcome)
{
    if (!outcome.settingsError.isEmpty())
        return false;
    return std::all_of(outcome.tests.cbegin(), outcome.tests.cend(),
                       [](const DeliveryTestReport &t) { return t.written; });
}

} // namespace aquivo
