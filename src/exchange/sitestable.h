#pragma once

#include "exchangesettings.h"

#include "core/settings.h"

#include <QList>
#include <QString>

namespace aquivo {

// One borehole (or site) of a delivery: the folder its tests go to and the
// position its exchange documents carry.
struct SiteRow
{
    QString siteNo;     // as the tests write it, trimmed
    QString folder;     // BRGNNNN, BRGNNNNA or SITNNNN; empty: numbered in order
    QString latitude[3];  // degrees, minutes, seconds
    QString longitude[3];
    QString positionCode; // 経緯度取得方法: two digits, 01 02 03 09
    QString positionNote;
    QString precisionCode; // 経緯度読取精度: 0-4
    QString datumCode;     // 測地系: 0 old, 1 new
    QString elevation;
    QString localX;
    QString localY;
    QString localDL;

    bool operator==(const SiteRow &) const = default;
};

// The sites table: a CSV (CP932, CR LF) with a heading line, one borehole
// a row, kept in the data folder or given by path.
struct SitesTable
{
    QList<SiteRow> rows;

    const SiteRow *find(const QString &siteNo) const;
};

struct SitesTableResult
{
    bool ok = false;
    QString error;        // Japanese, naming the line
    QStringList warnings; // rows read with a value left out, each naming its line
};

QString SitesTablePath(const QString &dataFolder);
// The column headings, in file order.
QStringList SitesTableColumns();

// A missing file is an empty table. A row with a bad folder name or a code
// that is no item of its list keeps that value empty and is named among the
// warnings; a file that cannot be read at all is refused.
SitesTableResult ReadSitesTable(const QString &path, SitesTable &table);
SitesTableResult ReadSitesTableText(const QString &text, SitesTable &table);
QString SitesTableText(const SitesTable &table);
TextWriteResult WriteSitesTable(const QString &path, const SitesTable &table);

// BRGNNNN, BRGNNNNA or SITNNNN with NNNN from 0001.
bool IsDeliveryFolderName(const QString &name);

// A row as the file's cells, in the order of SitesTableColumns, and back.
QStringList SiteRowCells(const SiteRow &row);
SiteRow SiteRowFromCells(const QStringList &cells);

// The code list (ExchangeCodeItems) a column chooses from, or -1.
int SitesTableCodeList(int column);
// The item of list whose code is code ("01" -> "01 測量（GPS測量含む）"),
// or empty.
QString SiteCodeItem(int list, const QString &code);

// What keeps a table from being saved as the delivery reads it, one line a
// fault naming its row (from 1): an empty or repeated site number, a folder
// name not of the three forms, one folder named for two sites.
QStringList SitesTableProblems(const SitesTable &table);

// The site numbers of the tests, read as the delivery reads them, trimmed,
// each once in order of first appearance; unreadable tests and empty
// numbers are left out.
QStringList TestSiteNumbers(const QStringList &testFiles, const AppSettings &settings);

// Adds an empty row for each site number the table lacks; returns how many.
int AddMissingSites(SitesTable &table, const QStringList &siteNos);

// The exchange settings a test of this borehole takes: JFTEXCH.INI's,
// with the row's position, codes and folder name.
ExchangeSettings SiteExchangeSettings(const ExchangeSettings &stored, const SiteRow &row, const QString &folder);

} // namespace aquivo
