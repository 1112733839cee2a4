/*
 * Builds analysed records and page state for the sheet tests. A record is either read from a
 * fixture file or typed in from (time, level) pairs. Both paths then call ComputeDifferences and
 * FitStraightLine in that order, as the analysis needs the differences before the fit. AtOrigin
 * places the sheet so recorded positions read directly in sheet millimetres, and PdfPageCount
 * counts page objects in a written PDF.
 */
#include "sheetfixtures.h"

#include "core/analysis.h"
#include "core/testfile.h"

#include <QFile>
#include <QRegularExpression>

namespace aquivo::test {

TestRecord LoadAnalysed(const QString &name)
{
    TestRecord r;
    ResetToNewTest(r, 500);
    const TestFileResult read = ReadTestFile(r, QStringLiteral(AQUIVO_TEST_DATA "/sheet/") + name);
    // A failed read or an empty version ends the whole test run through qFatal rather than
    // returning a half-filled record.
    if (!read.ok || read.version.isEmpty())
        qFatal("fixture %s not read: %s", qPrintable(name), qPrintable(read.error));
    ComputeDifferences(r);
    FitStraightLine(r);
    return r;
}

TestRecord Typed(int method, const std::vector<std::pair<float, float>> &readings, std::int16_t from, std::int16_t to)
{
    TestRecord r;
    r.TestMethod = std::int16_t(method);
    ResetToNewTest(r, 500);
    r.SectionDepth = {10, 11};
    r.EquivDiameter = 0.04f;
    // Readings are written from slot 1 upward, so slot 0 keeps whatever ResetToNewTest put there,
    // and only the first level column is filled.
    int i = 1;
    for (const auto &[t, level] : readings) {
        r.ElapsedTime[i] = t;
        r.Level[i][0] = level;
        ++i;
    }
    // from == 0 leaves AutoCalc as reset set it, so the fit picks its own range.
    if (from != 0) {
        r.AutoCalc = 0;
        r.CalcPoint = {from, to};
    }
    ComputeDifferences(r);
    FitStraightLine(r);
    return r;
}

SheetPageState AtOrigin(const SheetLayout &layout, int page, std::int16_t thin, std::int16_t thick)
{
    SheetPageState s;
    s.originX = 0;
    s.originY = layout.drawStyle == StyleJgs2003 ? 6 : 0; // the JGS2003 sheet stands 6 mm higher
    s.thinFrame = thin;
    s.thickFrame = thick;
    s.graphLineWidth = 3;
    s.fittedLineWidth = 5;
    s.currentPage = std::int16_t(page);
    s.pageLabel = PageLabel(page, layout.pageCount);
    return s;
}

int PdfPageCount(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    const QString pdf = QString::fromLatin1(f.readAll());
    // "[^s]" keeps "/Type /Pages" tree nodes out of the count. A page object written as the file's
    // very last bytes would not match. Latin-1 maps each byte to one character, so binary streams
    // cannot break the decoding.
    return int(pdf.count(QRegularExpression(QStringLiteral("/Type\\s*/Page[^s]"))));
}

} // namespace aquivo::test
