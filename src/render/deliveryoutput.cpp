/*
 * Prepares and runs a delivery of test files as PDF and XML pairs named by DeliveryName. The pairs
 * go either flat in one folder or under BORING/TEST in one folder per borehole. PrepareDelivery
 * does all checks before anything is written: it reads the exchange settings and sites table,
 * loads each test once and assigns folders and numbers. It also gathers de-duplicated notices and
 * refuses when numbers run out, folders cannot be made or names are taken. RunDelivery first mends
 * pairs an interrupted run left. It then writes each pair under hidden names and renames both into
 * place through PairWriter, guarded by a journal file. With overwrite, it also clears other
 * delivery files and places or asks for the DTDs. The functions at the end turn the preparation
 * and the outcome into report lines.
 */
#include "deliveryoutput.h"

#include "sheetoutput.h"

#include "core/analysis.h"
#include "core/filereason.h"
#include "core/savefile.h"
#include "core/testload.h"
#include "core/testrecord.h"
#include "core/textfile.h"
#include "exchange/exchangexml.h"
#include "exchange/sitestable.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMap>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>

namespace aquivo {

namespace {

// Extensions are kept in upper case, and the kept-name sets and lookups below compare names with
// exactly these spellings.
const QString kPdf = QStringLiteral(".PDF");
const QString kXml = QStringLiteral(".XML");

// The tree layout's root, under which each borehole gets its own folder.
QString treeFolder(const QString &root) { return QDir(root).filePath(QStringLiteral("BORING/TEST")); }

// The names a pair stands under while it is written and while an earlier
// pair waits aside, and its journal.
QString newName(const QString &folder, const QString &file) { return QDir(folder).filePath(QLatin1Char('.') + file + QStringLiteral(".aquivo-new")); }
// For a name N.PDF in folder F, the earlier file waits as F/.N.PDF.aquivo-old while the new pair
// is placed.
QString oldName(const QString &folder, const QString &file) { return QDir(folder).filePath(QLatin1Char('.') + file + QStringLiteral(".aquivo-old")); }
// One journal per pair name. Its presence alone tells mendPairs that a pair was left half placed.
QString journalName(const QString &folder, const QString &name) { return QDir(folder).filePath(QLatin1Char('.') + name + QStringLiteral(".aquivo-pair")); }

// Matches TS, six digits and a PDF or XML extension in any letter case; the overwrite clean-up
// removes only such files.
bool isDeliveryFile(const QString &fileName)
{
    static const QRegularExpression pattern(QStringLiteral("^TS\\d{6}\\.(PDF|XML)$"), QRegularExpression::CaseInsensitiveOption);
    return pattern.match(fileName).hasMatch();
}

// 8.3, upper-case half-width letters, digits and "_", as the media take it.
bool isDeliveryFileName(const QString &name)
{
    static const QRegularExpression pattern(QStringLiteral("^[A-Z0-9_]{1,8}\\.[A-Z0-9]{1,3}$"));
    return pattern.match(name).hasMatch();
}

// Names the findings once each and remembers which items they concern.
class Notices
{
public:
    // Returns the index of an equal notice already listed, so the same source and text appear once
    // in the list. Each item still records the index in its own concern list and so counts the
    // notice.
    explicit Notices(QList<DeliveryNotice> &list) : m_list(list) {}
    int add(const QString &source, const QString &text)
    {
        const DeliveryNotice notice{source, text};
        const qsizetype at = m_list.indexOf(notice);
        if (at >= 0)
            return int(at);
        m_list.append(notice);
        return int(m_list.size() - 1);
    }

private:
    QList<DeliveryNotice> &m_list;
};

// The position and the fields a document must not lack, for the borehole's
// settings; source names where each comes from.
void checkSettings(const DeliveryItem &item, const QString &exchangePath, const QString &positionSource,
                   Notices &notices, QList<int> &concern, const QString &testFolder)
{
    const auto &t = item.exchange.texts;
    // Every finding is added to the shared list and its index appended to concern, which the
    // caller passes as the item's notices.
    const auto note = [&](const QString &source, const QString &text) { concern << notices.add(source, text); };
    if (t[ExCompany].trimmed().isEmpty())
        note(exchangePath, QStringLiteral("調査業者名が空です。"));
    if (t[ExOrderer].trimmed().isEmpty())
        note(exchangePath, QStringLiteral("発注機関名称が空です。"));
    // When the position comes from the sites table, each position notice names the site number,
    // because the table holds many sites.
    const QString where = positionSource == exchangePath ? QString() : QStringLiteral("地点番号 %1 の").arg(item.siteNo);
    if (t[ExLatitudeDeg].trimmed().isEmpty())
        note(positionSource, where + QStringLiteral("緯度が空です。"));
    if (t[ExLongitudeDeg].trimmed().isEmpty())
        note(positionSource, where + QStringLiteral("経度が空です。"));
    // A geodetic code starting with '0' is reported as the old datum.
    if (item.exchange.codes[2].startsWith(QLatin1Char('0')))
        note(positionSource, where + QStringLiteral("測地系が旧測地系です（電子納品は新測地系（世界測地系）で位置を記します）。"));
    const QString sketch = t[ExSketchFile].trimmed();
    // The sketch file is checked only for the non-steady method and only when a name is given. It
    // is looked for both in the output folder and in the test file's own folder.
    if (item.record.TestMethod == MethodNonSteady && !sketch.isEmpty()) {
        if (!isDeliveryFileName(sketch))
            note(exchangePath, QStringLiteral("試験方法スケッチファイル名「%1」は半角英大文字・数字の 8.3 形式ではありません。").arg(sketch));
        if (!QFileInfo::exists(QDir(item.folderPath).filePath(sketch)) && !QFileInfo::exists(QDir(testFolder).filePath(sketch)))
            note(exchangePath, QStringLiteral("試験方法スケッチファイル %1 が出力フォルダーにも試験ファイルのフォルダーにもありません。").arg(sketch));
    }
    for (const DeliveryFinding &f : CheckDeliverySettingsTexts(item.exchange, item.record.TestMethod)) {
        // Position, folder-name and datum findings are attributed to the file the position came
        // from, and every other finding to the exchange settings file.
        const bool position = f.field.startsWith(QStringLiteral("緯度")) || f.field.startsWith(QStringLiteral("経度"))
            || f.field.startsWith(QStringLiteral("標高")) || f.field.startsWith(QStringLiteral("ローカル座標"))
            || f.field == QStringLiteral("フォルダ名") || f.field == QStringLiteral("測地系");
        note(position ? positionSource : exchangePath, DeliveryFindingText(f));
    }
}

} // namespace

// The flat layout has no folder part, so callers print the bare name.
QString DeliveryFolderLabel(const DeliveryRequest &request, const QString &folderName)
{
    if (request.layout == DeliveryLayout::Flat)
        return QString();
    return QStringLiteral("BORING/TEST/") + folderName;
}

// Builds everything a run needs and refuses before any file is written. The refuse lambda returns
// a copy of p, so a refusal still carries the items and notices gathered up to that point.
DeliveryPreparation PrepareDelivery(const DeliveryRequest &request)
{
    DeliveryPreparation p;
    const auto refuse = [&p](DeliveryRefusal refusal, const QString &reason) {
        p.refusal = refusal;
        p.reason = reason;
        return p;
    };
    ExchangeSettingsResult loaded;
    const ExchangeSettings stored = LoadExchangeSettings(request.dataFolder, QString(), &loaded);
    const QString exchangePath = ExchangeSettingsPath(request.dataFolder);
    if (!loaded.ok)
        return refuse(DeliveryRefusal::SettingsUnreadable, QStringLiteral("%1: %2").arg(exchangePath, loaded.error));
    const bool tree = request.layout == DeliveryLayout::Tree;
    const QString sitesPath = request.sitesFile.isEmpty() ? SitesTablePath(request.dataFolder) : request.sitesFile;
    SitesTable sites;
    if (tree) {
        // Only an explicitly named sites file must exist. The default path is handed straight to
        // ReadSitesTable.
        if (!request.sitesFile.isEmpty() && !QFileInfo::exists(sitesPath))
            return refuse(DeliveryRefusal::SettingsUnreadable, QStringLiteral("%1: ファイルが見つかりません。").arg(sitesPath));
        const SitesTableResult read = ReadSitesTable(sitesPath, sites);
        if (!read.ok)
            return refuse(DeliveryRefusal::SettingsUnreadable, QStringLiteral("%1: %2").arg(sitesPath, read.error));
        for (const QString &warning : read.warnings)
            p.notices.append({sitesPath, warning});
    }
    // Sites-table warnings were appended directly above, so they are not de-duplicated. Only
    // notices added through Notices are.
    Notices notices(p.notices);

    // The tests, each read once; a file named twice is delivered once.
    QSet<QString> seen;
    QStringList order;              // site numbers in order of first appearance
    QHash<QString, int> perFolder;  // tests so far in each borehole
    for (qsizetype i = 0; i < request.files.size(); ++i) {
        DeliveryItem item;
        item.file = request.files.at(i);
        // canonicalFilePath is empty for a file that does not exist. A missing file named twice is
        // therefore loaded, and fails, twice rather than being marked as a duplicate.
        const QString canonical = QFileInfo(item.file).canonicalFilePath();
        if (!canonical.isEmpty() && seen.contains(canonical)) {
            item.duplicate = true;
            // A duplicate is marked read so the reports show it as a repeat rather than as an
            // unreadable file. It is never loaded, and its number stays 0.
            item.read = true;
            notices.add(item.file, QStringLiteral("同じ試験ファイルが二度以上指定されています。一度だけ納品します。"));
            p.items << item;
            continue;
        }
        seen.insert(canonical);
        item.error = LoadTestForOutput(item.file, request.settings, item.record);
        item.read = item.error.isEmpty();
        // Flat numbers follow the position in the list, and a duplicate leaves a gap. With first =
        // 5 and the second file a duplicate, the three files get 5, 0 and 7.
        if (!tree)
            item.number = int(request.first + i); // an unread test keeps its number
        if (item.read) {
            item.siteNo = item.record.SiteNo.trimmed();
            // The order may include an empty site number; such tests share one numbered folder.
            if (tree && !order.contains(item.siteNo))
                order << item.siteNo;
        }
        p.items << item;
    }

    // The boreholes' folders: the table's names, the others numbered in
    // order of first appearance past the names the table holds.
    QHash<QString, QString> folderOf;
    if (tree) {
        QSet<QString> taken;
        // Every folder the table names for a site in this run is reserved first, so numbered
        // folders never take those names.
        for (const QString &site : order) {
            if (const SiteRow *row = sites.find(site); row && !row->folder.isEmpty())
                taken.insert(row->folder);
        }
        int next = 1;
        for (const QString &site : order) {
            const SiteRow *row = site.isEmpty() ? nullptr : sites.find(site);
            if (row && !row->folder.isEmpty()) {
                folderOf.insert(site, row->folder);
                continue;
            }
            QString name;
            // The numbered folders run BRG0001, BRG0002 and so on, skipping reserved names. If
            // site A maps to BRG0001 in the table and site B is missing, B gets BRG0002.
            do
                name = QStringLiteral("BRG%1").arg(next++, 4, 10, QLatin1Char('0'));
            while (taken.contains(name));
            taken.insert(name);
            folderOf.insert(site, name);
        }
    }

    const QString root = tree ? treeFolder(request.folder) : request.folder;
    for (DeliveryItem &item : p.items) {
        // Unread tests and duplicates get no folder and no settings, so every later loop skips
        // them through their empty folder path or zero number.
        if (!item.read || item.duplicate)
            continue;
        const SiteRow *row = tree ? sites.find(item.siteNo) : nullptr;
        item.folderName = tree ? folderOf.value(item.siteNo) : QString();
        item.folderPath = tree ? QDir(root).filePath(item.folderName) : root;
        // In the tree layout numbering starts again at 1 in each borehole folder.
        if (tree)
            item.number = ++perFolder[item.folderName];
        // The document takes its borehole's position and folder; the site
        // name follows the test, as in the exchange window.
        item.exchange = row ? SiteExchangeSettings(stored, *row, item.folderName) : stored;
        if (tree && !row)
            item.exchange.texts[ExFolder] = item.folderName;
        item.exchange.texts[ExSiteName] = item.record.SiteNo;

        const QString positionSource = row ? sitesPath : exchangePath;
        if (tree && item.siteNo.isEmpty())
            item.notices << notices.add(item.file, QStringLiteral("地点番号が空のため、%1 に分けて納品します。").arg(item.folderName));
        else if (tree && !row)
            item.notices << notices.add(sitesPath, (sites.rows.isEmpty() ? QStringLiteral("地点表がないため、地点番号 %1 （%2）の位置は JFTEXCH.INI の値を使います。")
                                                                         : QStringLiteral("地点番号 %1 が地点表にないため、%2 の位置として JFTEXCH.INI の値を使います。"))
                                                      .arg(item.siteNo, item.folderName));
        checkSettings(item, exchangePath, positionSource, notices, item.notices, QFileInfo(item.file).absolutePath());
        // The line is fitted on a copy, so the record written later is still the record as loaded.
        TestRecord fitted = item.record;
        FitStraightLine(fitted);
        item.kText = fitted.KText;
        item.analysed = fitted.fittedRangeFound();
        if (!item.analysed || item.kText.isEmpty())
            item.notices << notices.add(item.file, QStringLiteral("透水係数 k がありません（解析不能）。"));
        item.findings = CheckDeliveryTestTexts(item.record, item.exchange, request.style);
        for (const DeliveryFinding &f : std::as_const(item.findings))
            item.notices << notices.add(item.file, DeliveryFindingText(f));
        // The first test past the maximum stops the whole preparation; items after it are not
        // checked.
        if (item.number > MaxDeliveryNumber)
            return refuse(DeliveryRefusal::NumberTooLarge,
                          QStringLiteral("試験の番号は001から999までです: %1 の試験が %2 件を超えます。")
                              .arg(tree ? item.folderName : request.folder)
                              .arg(MaxDeliveryNumber));
    }
    if (!tree) {
        // For example, first = 998 with three files ends at 1000, which is refused. A first below
        // 1 is refused too.
        const qsizetype last = request.first + request.files.size() - 1;
        if (request.first < 1 || last > MaxDeliveryNumber)
            return refuse(DeliveryRefusal::NumberTooLarge,
                          QStringLiteral("試験の番号は001から999までです: %1件の試験を%2から番号付けると%3になります。")
                              .arg(request.files.size())
                              .arg(request.first, 3, 10, QLatin1Char('0'))
                              .arg(last, 3, 10, QLatin1Char('0')));
    }

    const QFileInfo folder(request.folder);
    // The output folder is created here, before the name checks below, so a later refusal can
    // leave it existing but empty.
    if (request.folder.isEmpty() || (folder.exists() && !folder.isDir()) || !QDir().mkpath(request.folder))
        return refuse(DeliveryRefusal::FolderNotMade, QStringLiteral("%1: 出力フォルダーを作成できません。").arg(request.folder));

    // A folder or a device under a pair's name can be neither replaced nor
    // moved aside as a file.
    for (const DeliveryItem &item : std::as_const(p.items)) {
        // Unread tests in the flat layout have a number but no folder path, and duplicates have
        // neither, so both are skipped.
        if (item.number == 0 || item.folderPath.isEmpty())
            continue;
        for (const QString &ext : {kPdf, kXml}) {
            const QFileInfo target(QDir(item.folderPath).filePath(DeliveryName(item.number) + ext));
            if (target.exists() && !target.isFile())
                return refuse(DeliveryRefusal::FolderNotMade,
                              QStringLiteral("%1: ファイルでないもの（フォルダーなど）があるため書き込めません。").arg(target.filePath()));
        }
    }

    // Without overwrite any of the names, in any letter case, stops the run.
    if (!request.overwrite) {
        // Each folder is listed once, hidden and system entries included. Entries are keyed by
        // their upper-case name and looked up by the generated pair names.
        QHash<QString, QHash<QString, QString>> present; // folder -> upper-case name -> name
        for (const DeliveryItem &item : std::as_const(p.items)) {
            if (item.number == 0 || item.folderPath.isEmpty())
                continue;
            if (!present.contains(item.folderPath)) {
                QHash<QString, QString> names;
                const QStringList entries = QDir(item.folderPath).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
                for (const QString &entry : entries)
                    names.insert(entry.toUpper(), entry);
                present.insert(item.folderPath, names);
            }
            const QString base = DeliveryName(item.number);
            for (const QString &name : {base + kPdf, base + kXml}) {
                if (const auto it = present[item.folderPath].constFind(name); it != present[item.folderPath].constEnd())
                    p.existing << QDir(item.folderPath).filePath(*it);
            }
        }
        if (!p.existing.isEmpty())
            return refuse(DeliveryRefusal::FilesExist,
                          QStringLiteral("出力先に同じ名前のファイルがあります: %1").arg(p.existing.join(QStringLiteral(", "))));
    }
    return p;
}

namespace {

// One pair put in place, or taken back whole.
class PairWriter
{
public:
    // m_files always holds the PDF at index 0 and the XML at index 1, which pdf() and xml() rely
    // on.
    PairWriter(const QString &folder, const QString &name, bool overwrite)
        : m_folder(folder), m_name(name), m_overwrite(overwrite)
    {
        for (const QString &ext : {kPdf, kXml}) {
            File f;
            f.final = QDir(folder).filePath(name + ext);
            f.fresh = newName(folder, name + ext);
            f.aside = oldName(folder, name + ext);
            m_files << f;
        }
    }
    // The writers write to the hidden fresh names; the final names are only reached through
    // place().
    const QString &pdf() const { return m_files[0].fresh; }
    const QString &xml() const { return m_files[1].fresh; }

    // Renames both written files into place. On failure every step is
    // taken back and the reason returned; a step that cannot be taken back
    // goes to problems.
    QString place(QStringList &problems)
    {
        // The journal records each final name and whether it existed before. It is written before
        // any rename, so a crash at any later step leaves a journal that mendPairs finds.
        QString journal;
        for (const File &f : m_files)
            journal += QStringLiteral("%1\t%2\r\n").arg(QFileInfo(f.final).fileName()).arg(QFileInfo::exists(f.final) ? 1 : 0);
        if (const TextWriteResult j = WriteCp932File(journalName(m_folder, m_name), journal); !j.ok)
            return rollBack(j.error, problems);
        for (File &f : m_files) {
            // Without overwrite an existing final file is not moved aside. The later non-replacing
            // rename then fails with EEXIST, which is reported as a file made while writing.
            if (!m_overwrite || !QFileInfo::exists(f.final))
                continue;
            // Both earlier files are moved aside before either new one is placed, so a rollback
            // can always restore the earlier pair whole.
            if (const int code = RenameFile(f.final, f.aside, true); code != 0)
                return rollBack(WithSystemReason(QStringLiteral("前の %1 を置き換えられません。").arg(QFileInfo(f.final).fileName()), code), problems);
            f.movedAside = true;
        }
        for (File &f : m_files) {
            if (const int code = RenameFile(f.fresh, f.final, false); code != 0) {
                return rollBack(code == EEXIST ? QStringLiteral("%1 が書き込み中に作られたため書き込みません。").arg(QFileInfo(f.final).fileName())
                                               : WithSystemReason(QStringLiteral("%1 を置けません。").arg(QFileInfo(f.final).fileName()), code),
                                problems);
            }
            f.placed = true;
        }
        // The earlier files are deleted only after both new ones are in place. A failed delete is
        // only a problem to report; the pair stays placed.
        for (const File &f : m_files) {
            if (f.movedAside && !QFile::remove(f.aside))
                problems << QStringLiteral("%1: 前のファイルを消せません。").arg(f.aside);
        }
        // Removing the journal last marks the pair as finished.
        QFile::remove(journalName(m_folder, m_name));
        return QString();
    }

    // Both written files go; nothing was placed.
    void discard()
    {
        // Used when a writer failed before placing; a missing fresh file is simply skipped by
        // remove.
        for (const File &f : m_files)
            QFile::remove(f.fresh);
    }

private:
    struct File
    {
        QString final, fresh, aside;
        bool movedAside = false;
        bool placed = false;
    };

    // For each file: a placed new file is deleted, then the earlier file is renamed back, then the
    // fresh file is deleted. Steps that fail are reported, and the journal is removed regardless.
    QString rollBack(const QString &reason, QStringList &problems)
    {
        for (const File &f : m_files) {
            if (f.placed && !QFile::remove(f.final))
                problems << QStringLiteral("%1: 書きかけの組を元に戻せません（このファイルは新しい試験のものです）。").arg(f.final);
            if (f.movedAside) {
                if (const int code = RenameFile(f.aside, f.final, false); code != 0)
                    problems << WithSystemReason(QStringLiteral("%1: 前のファイルを元に戻せません。%2 に残っています。").arg(f.final, f.aside), code);
            }
            QFile::remove(f.fresh);
        }
        QFile::remove(journalName(m_folder, m_name));
        return reason;
    }

    QString m_folder;
    QString m_name;
    bool m_overwrite;
    QList<File> m_files;
};

// Pairs an earlier run left with their journal: both new files placed is
// finished, anything less is put back as it was.
void mendPairs(const QString &folder, QStringList &mended, QStringList &problems)
{
    // Only hidden journals of TS names are looked for, in each folder this run writes to.
    const QStringList journals = QDir(folder).entryList({QStringLiteral(".TS*.aquivo-pair")}, QDir::Files | QDir::Hidden);
    for (const QString &journal : journals) {
        // The leading dot and the journal suffix are stripped, so ".N.aquivo-pair" gives N.
        const QString name = journal.mid(1, journal.size() - 1 - int(QStringLiteral(".aquivo-pair").size()));
        // No fresh file left for either extension means both renames happened, so only the earlier
        // files remain to delete.
        bool allPlaced = true;
        for (const QString &ext : {kPdf, kXml})
            allPlaced = allPlaced && !QFileInfo::exists(newName(folder, name + ext));
        for (const QString &ext : {kPdf, kXml}) {
            const QString final = QDir(folder).filePath(name + ext);
            const QString fresh = newName(folder, name + ext);
            const QString aside = oldName(folder, name + ext);
            if (allPlaced) {
                QFile::remove(aside);
                continue;
            }
            // A file whose fresh copy is gone while both the final and the aside exist was already
            // placed. Its new final file is removed so the earlier one can return.
            if (!QFileInfo::exists(fresh) && QFileInfo::exists(final) && QFileInfo::exists(aside))
                QFile::remove(final); // the new file of a pair not finished
            if (QFileInfo::exists(aside) && RenameFile(aside, final, false) != 0)
                problems << QStringLiteral("%1: 前回中断した組の前のファイルを元に戻せません。%2 に残っています。").arg(final, aside);
            QFile::remove(fresh);
        }
        QFile::remove(QDir(folder).filePath(journal));
        mended << (allPlaced ? QStringLiteral("%1: 前回中断した %2 の組を仕上げました。") : QStringLiteral("%1: 前回中断した %2 の組を元に戻しました。"))
                      .arg(QDir::toNativeSeparators(folder), name);
    }
}

} // namespace

// Test and page are 0-based counts of what is done. Test 1 of 3 with page 2 of 2 reads "2/3" for
// the test and "2/2" for the page, because the page shown is capped at pages.
QString DeliveryProgressText(int test, int tests, int page, int pages)
{
    if (test >= tests)
        return QStringLiteral("%1/%1 件 完了").arg(tests);
    const QString which = QStringLiteral("%1/%2 件目").arg(test + 1).arg(tests);
    if (pages <= 0)
        return which;
    // Told before each page and once all are drawn.
    return which + QStringLiteral(" %1/%2 ページ").arg(std::min(page + 1, pages)).arg(pages);
}

// Test 1 of 4 with page 1 of 2 gives withinTest = 500 and (1000 + 500) / 4 = 375. The result is
// clamped to 0..1000.
int DeliveryProgressPermille(int test, int tests, int page, int pages)
{
    if (tests <= 0)
        return 0;
    const qint64 withinTest = pages > 0 ? qint64(std::clamp(page, 0, pages)) * 1000 / pages : 0;
    return int(std::clamp<qint64>((qint64(test) * 1000 + withinTest) / tests, 0, 1000));
}

DeliveryOutcome RunDelivery(const DeliveryRequest &request, const DeliveryPreparation &prepared,
                            const std::function<void(const DeliveryTestReport &)> &afterTest,
                            const DeliveryProgress &progress)
{
    DeliveryOutcome outcome;
    QStringList folders;
    // Only read, non-duplicate items have a folder path, so these are exactly the folders this run
    // writes to.
    for (const DeliveryItem &item : prepared.items) {
        if (!item.folderPath.isEmpty() && !folders.contains(item.folderPath))
            folders << item.folderPath;
    }
    // Pairs an earlier run left half placed are mended before any new pair is written into the
    // same folder.
    for (const QString &folder : folders)
        mendPairs(folder, outcome.mended, outcome.problems);

    // Names are added before writing, so a pair that fails to write still protects its earlier
    // files from the clean-up below.
    QHash<QString, QSet<QString>> kept; // folder -> names this run wrote or left whole
    QMap<QString, QSet<QString>> dtdsOf; // folder -> document types its documents refer to
    const int tests = int(prepared.items.size());
    for (int i = 0; i < tests; ++i) {
        const DeliveryItem &item = prepared.items.at(i);
        DeliveryTestReport test;
        test.file = item.file;
        test.read = item.read;
        test.duplicate = item.duplicate;
        test.error = item.error;
        test.folderName = item.folderName;
        if (item.number > 0)
            test.name = DeliveryName(item.number); // an unread test keeps its number in the flat layout
        if (item.read && !item.duplicate) {
            test.name = DeliveryName(item.number);
            test.testMethod = item.record.TestMethod;
            test.kText = item.kText;
            test.analysed = item.analysed;
            test.findings = item.findings;
            test.noticeCount = int(item.notices.size());
            // In strict mode any notice, of any kind, withholds the test's pair.
            test.withheld = request.strict && !item.notices.isEmpty();
            if (!test.withheld) {
                kept[item.folderPath] << test.name + kPdf << test.name + kXml;
                PairWriter pair(item.folderPath, test.name, request.overwrite);
                QString error;
                // Tree folders under the root are created only here, when their first pair is
                // written.
                if (!QDir().mkpath(item.folderPath)) {
                    error = QStringLiteral("%1: 出力フォルダーを作成できません。").arg(item.folderPath);
                } else {
                    // Both writers fit copies: each starts from the record as
                    // read, as the single commands do.
                    const SheetDrawResult sheet = WriteTestSheetPdf(pair.pdf(), item.record, request.settings, request.style, nullptr,
                                                                    [&](int done, int pages) {
                                                                        if (progress && !progress(i, tests, done, pages))
                                                                            outcome.cancelled = true;
                                                                        return true;
                                                                    });
                    const QString pdfPath = QDir(item.folderPath).filePath(test.name + kPdf);
                    const QString xmlPath = QDir(item.folderPath).filePath(test.name + kXml);
                    if (!sheet.ok) {
                        error = QStringLiteral("%1: %2").arg(pdfPath, sheet.reason);
                    } else if (const ExchangeXmlResult doc = WriteExchangeXml(item.record, item.exchange, pair.xml()); !doc.ok) {
                        error = QStringLiteral("%1: %2").arg(xmlPath, doc.error);
                    } else if (const QString placed = pair.place(outcome.problems); !placed.isEmpty()) {
                        error = QStringLiteral("%1: %2").arg(QDir(item.folderPath).filePath(test.name), placed);
                    } else {
                        test.written = true;
                        // Only folders holding a written document ask for its DTD.
                        dtdsOf[item.folderPath] << DeliveryDtd(item.record.TestMethod);
                    }
                }
                if (!test.written) {
                    // Discards the fresh files after any failure. After a failed place they are
                    // already gone, and remove then does nothing.
                    pair.discard();
                    test.error = error;
                }
            }
        }
        if (afterTest)
            afterTest(test);
        outcome.tests << test;
        // The progress callback is asked again after each test. A cancel there or during drawing
        // stops the loop, and later items get no report line.
        if (outcome.cancelled || (progress && !progress(i + 1, tests, 0, 0))) {
            outcome.cancelled = true;
            break;
        }
    }

    // With overwrite the folders hold this run's pairs alone: earlier TS
    // files under numbers it did not write, and other letter cases of its
    // names, go. A name whose pair failed keeps its earlier pair.
    if (request.overwrite && !outcome.cancelled) {
        for (const QString &folder : folders) {
            const QSet<QString> names = kept.value(folder);
            const QFileInfoList entries = QDir(folder).entryInfoList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
            for (const QFileInfo &entry : entries) {
                // The comparison is exact, so an earlier pair of a kept name in another letter
                // case is removed too.
                if (!isDeliveryFile(entry.fileName()) || names.contains(entry.fileName()))
                    continue;
                if (QFile::remove(entry.absoluteFilePath()))
                    outcome.removed << entry.absoluteFilePath();
                else
                    outcome.problems << QStringLiteral("%1: 前の納品のファイルを消せません。").arg(entry.absoluteFilePath());
            }
            // A save a crash cut short, too young to be sure it is over.
            for (const QFileInfo &entry : entries) {
                // Leftover temporary save files are only reported, never removed here.
                if (IsSaveTemporaryName(entry.fileName()))
                    outcome.problems << QStringLiteral("%1: 中断した保存の一時ファイルが残っています（1日たつと次の保存で消えます）。").arg(entry.absoluteFilePath());
            }
        }
    }

    // The document types beside the documents.
    QMap<QString, QStringList> missing; // type -> folders lacking it
    // The folders come in QMap key order and the types in sorted order, so the report lines have a
    // stable order.
    for (auto it = dtdsOf.cbegin(); it != dtdsOf.cend(); ++it) {
        QStringList types(it.value().cbegin(), it.value().cend());
        std::sort(types.begin(), types.end());
        for (const QString &dtd : types) {
            const QString target = QDir(it.key()).filePath(dtd);
            // With a DTD folder, each type is copied through SaveFile, replacing any copy already
            // in place. Without one, only a missing type is reported.
            if (!request.dtdFolder.isEmpty()) {
                QFile source(QDir(request.dtdFolder).filePath(dtd));
                QString error;
                if (!OpenRegularFile(source, &error)) {
                    outcome.problems << QStringLiteral("%1: %2").arg(source.fileName(), error);
                    continue;
                }
                SaveFile copy(target);
                if (!copy.begin(&error) || copy.write(source.readAll()) < 0 || !copy.commit(&error))
                    outcome.problems << QStringLiteral("%1: %2").arg(target, error);
                else
                    outcome.dtdLines << QStringLiteral("DTD: %1 を %2 に置きました。").arg(dtd, QDir::toNativeSeparators(it.key()));
            } else if (!QFileInfo::exists(target)) {
                missing[dtd] << QDir::toNativeSeparators(it.key());
            }
        }
    }
    // One line per type lists every folder that lacks it.
    for (auto it = missing.cbegin(); it != missing.cend(); ++it)
        outcome.dtdLines << QStringLiteral("DTD: %1 を次のフォルダーに置いてください: %2").arg(it.key(), it.value().join(QStringLiteral(", ")));
    return outcome;
}

QStringList DeliveryNoticeLines(const DeliveryPreparation &prepared)
{
    QStringList lines;
    for (const DeliveryNotice &n : prepared.notices)
        lines << QStringLiteral("%1: %2").arg(n.source, n.text);
    return lines;
}

// An unread test gives its load error. A duplicate gives nothing, since its notice was reported at
// preparation.
QStringList DeliveryTestMessages(const DeliveryTestReport &test)
{
    QStringList lines;
    if (!test.read) {
        lines << QStringLiteral("%1: %2").arg(test.file, test.error);
        return lines;
    }
    if (test.duplicate)
        return lines;
    if (test.withheld)
        lines << QStringLiteral("%1: 注意事項があるため %2 を作成しませんでした。").arg(test.file, test.name);
    else if (!test.written)
        lines << test.error;
    return lines;
}

// One summary line per test: the file, the folder and name, k or "not analysable", and the notice
// count. Unread and duplicate tests get shorter lines.
QString DeliveryTestLine(const DeliveryRequest &request, const DeliveryTestReport &test)
{
    if (!test.read)
        return test.name.isEmpty() ? QStringLiteral("%1  読み込めません").arg(test.file)
                                   : QStringLiteral("%1  %2  読み込めません").arg(test.file, test.name);
    if (test.duplicate)
        return QStringLiteral("%1  二度目の指定のため納品しません").arg(test.file);
    QString where = DeliveryFolderLabel(request, test.folderName);
    where = where.isEmpty() ? test.name : where + QLatin1Char('/') + test.name;
    const QString k = test.analysed && !test.kText.isEmpty() ? QStringLiteral("k=%1").arg(test.kText)
                                                             : QStringLiteral("k=解析不能");
    QString line = QStringLiteral("%1  %2  %3  注意 %4件").arg(test.file, where, k).arg(test.noticeCount);
    if (test.withheld)
        line += QStringLiteral("  作成しません");
    else if (!test.written)
        line += QStringLiteral("  書き込めません");
    return line;
}

// The lines printed after all the tests: mended pairs, removed files, a cancel and the DTD lines,
// in that order.
QStringList DeliveryClosingLines(const DeliveryOutcome &outcome)
{
    QStringList lines;
    for (const QString &m : outcome.mended)
        lines << m;
    for (const QString &r : outcome.removed)
        lines << QStringLiteral("削除しました: %1").arg(QDir::toNativeSeparators(r));
    if (outcome.cancelled)
        lines << QStringLiteral("中止しました。書き終えた組はそのまま残っています。");
    lines << outcome.dtdLines;
    return lines;
}

// The delivery counts as complete only when it was not cancelled, reported no problems, and every
// test was written or was a duplicate. An unread or withheld test makes it incomplete.
bool DeliveryComplete(const DeliveryOutcome &outcome)
{
    if (outcome.cancelled || !outcome.problems.isEmpty())
        return false;
    return std::all_of(outcome.tests.cbegin(), outcome.tests.cend(),
                       [](const DeliveryTestReport &t) { return t.duplicate || t.written; });
}

} // namespace aquivo
