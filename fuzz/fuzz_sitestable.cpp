// The delivery's sites table: whatever it holds reads as rows with their
// site numbers unique and their folder names valid, and the table writes
// and reads back to the same text.

#include "fuzzcheck.h"

#include "core/cp932.h"
#include "exchange/sitestable.h"

#include <QSet>

using namespace aquivo;

AQUIVO_FUZZ_TARGET(sitestable)
{
    const QString text = DecodeCp932(QByteArrayView(reinterpret_cast<const char *>(data), qsizetype(size)));
    SitesTable table;
    const SitesTableResult read = ReadSitesTableText(text, table);
    FUZZ_CHECK(read.ok);
    QSet<QString> sites;
    for (const SiteRow &row : table.rows) {
        FUZZ_CHECK(!row.siteNo.isEmpty() && !sites.contains(row.siteNo));
        sites.insert(row.siteNo);
        FUZZ_CHECK(row.folder.isEmpty() || IsDeliveryFolderName(row.folder));
    }
    const QString written = SitesTableText(table);
    SitesTable again;
    FUZZ_CHECK(ReadSitesTableText(written, again).ok);
    SitesTable third;
    FUZZ_CHECK(ReadSitesTableText(SitesTableText(again), third).ok);
    FUZZ_CHECK(third.rows == again.rows);
    return 0;
}
