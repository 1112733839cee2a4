/*
 * Reads and writes test files, which hold a version tag, then header items in a fixed order, then
 * pairs of time and level up to the end. ReadTestText chooses the header reader by the tag: JFT003
 * takes values as stored, while JFT001 and JFT002 turn negative depths positive and centimetres
 * into metres. FieldReader wraps the shared ItemReader, so the first failing item ends the &&
 * chain and leaves its message behind. TestFileText always writes JFT003, in the same item order
 * that readHeader003 reads. WriteTestFile encodes that text and clears the change flag only when
 * the write succeeds.
 */
#include "testfile.h"

#include "items.h"
#include "testrecord.h"
#include "textfile.h"

namespace aquivo {

namespace {

// Version tags: the first item of a file must be one of them, and writing always uses kJft003.
const QString kJft001 = QStringLiteral("JFT001");
const QString kJft002 = QStringLiteral("JFT002");
const QString kJft003 = QStringLiteral("JFT003");

// Reads items into the record and remembers the first failure with its line.
// The line is counted only on failure: counting costs a pass over the text.
class FieldReader
{
public:
    // Holds a reference, so reads advance the caller's ItemReader, which readReadings also uses
    // directly after the header.
    explicit FieldReader(ItemReader &items) : m_items(items) {}

    bool text(QString &field)
    {
        // A copy taken before the read gives the line where the item began, not the line where the
        // failed read stopped.
        const ItemReader before = m_items;
        if (!m_items.readText(&field))
            return fail(truncated(before.line()));
        return true;
    }
    bool number(double &value)
    {
        // The end of input is checked first, so a file cut off before a number reads as truncated
        // rather than as a bad number.
        if (m_items.atEnd())
            return fail(truncated(m_items.line()));
        const ItemReader before = m_items;
        if (!m_items.readFiniteFloat(&value))
            return fail(notNumber(before.line()));
        return true;
    }
    bool real(float &field)
    {
        double value = 0;
        if (!number(value))
            return false;
        // Narrowed only after the double read succeeds, so on failure the field keeps its earlier
        // value.
        field = float(value);
        return true;
    }
    bool int16(std::int16_t &field)
    {
        if (m_items.atEnd())
            return fail(truncated(m_items.line()));
        const ItemReader before = m_items;
        if (!m_items.readInt16(&field))
            return fail(notNumber(before.line()));
        return true;
    }

    // The test method: 0 or 1; any other value would give a sheet of one
    // method and a document of the other, so it is a bad item.
    bool method(std::int16_t &field)
    {
        // Copied before int16 so the error names the line of the rejected value; a value other
        // than 0 or 1 leaves the field unchanged.
        const ItemReader before = m_items;
        std::int16_t value = 0;
        if (!int16(value))
            return false;
        if (value != MethodJft && value != MethodNonSteady)
            return fail(QStringLiteral("試験法の値が正しくありません（%1行目）。").arg(before.line()));
        field = value;
        return true;
    }

    const QString &error() const { return m_error; }

private:
    static QString truncated(int line)
    {
        return QStringLiteral("ファイルの途中で終わっています（%1行目）。").arg(line);
    }
    static QString notNumber(int line)
    {
        return QStringLiteral("数値として読めない項目があります（%1行目）。").arg(line);
    }
    // Keeps only the latest message, but the && chains stop at the first false, so this is always
    // the first failure.
    bool fail(const QString &error)
    {
        m_error = error;
        return false;
    }

    ItemReader &m_items;
    QString m_error;
};

// Items in file order; the chain stops at the first failure, and fields read before it stay in the
// record.
bool readHeader003(FieldReader &in, TestRecord &r)
{
    return in.text(r.SurveyName)
        && in.text(r.SiteNo) && in.text(r.TestDate) && in.text(r.TestTime) && in.text(r.Tester)
        && in.method(r.TestMethod)
        && in.real(r.SectionDepth[0]) && in.real(r.SectionDepth[1])
        && in.real(r.PackerDepth[0]) && in.real(r.PackerDepth[1])
        && in.real(r.PackerDepth[2]) && in.real(r.PackerDepth[3])
        && in.int16(r.PackerType) && in.real(r.RefPointDepth) && in.real(r.HoleDiameter)
        && in.real(r.PipeDiameter)
        && in.real(r.EquilibriumLevel) && in.text(r.Weather) && in.int16(r.AquiferCase)
        && in.int16(r.RegressionPoints) && in.int16(r.AutoCalc)
        && in.int16(r.CalcPoint[0]) && in.int16(r.CalcPoint[1])
        && in.text(r.Remarks)
        && in.text(r.BoundaryDistance[0]) && in.text(r.BoundaryDistance[1])
        && in.real(r.BoreholeLevel) && in.int16(r.EquilibriumTiming)
        && in.real(r.EquivDiameter) && in.real(r.GaugeDepth) && in.text(r.Geology);
}

// The older versions store depths as negative numbers and some lengths in
// centimetres. The numbers are taken as read (double) and converted before
// they are held in single precision, so 6.6 cm becomes exactly 0.066f.
bool readHeaderOld(FieldReader &in, TestRecord &r, bool withBoundary)
{
    // Locals keep the double values so the sign change and the division by 100 happen before
    // narrowing to float.
    double section0 = 0, section1 = 0, packer0 = 0, packer1 = 0;
    double refPoint = 0, hole = 0, pipe = 0, equilibrium = 0;
    const bool ok = in.text(r.SurveyName) && in.text(r.SiteNo) && in.text(r.TestDate)
        && in.text(r.TestTime) && in.text(r.Tester) && in.method(r.TestMethod)
        && in.number(section0) && in.number(section1) && in.number(packer0) && in.number(packer1)
        && in.int16(r.PackerType) && in.number(refPoint) && in.number(hole) && in.number(pipe)
        && in.number(equilibrium) && in.text(r.Weather) && in.int16(r.AquiferCase)
        && in.int16(r.RegressionPoints) && in.int16(r.AutoCalc)
        && in.int16(r.CalcPoint[0]) && in.int16(r.CalcPoint[1])
        && in.text(r.Remarks)
        && (!withBoundary || (in.text(r.BoundaryDistance[0]) && in.text(r.BoundaryDistance[1])));
    if (!ok)
        return false;
    // Example: a stored -12.5 becomes a depth of 12.5. Only the first two packer depths exist in
    // these versions, so the other two keep their values.
    r.SectionDepth[0] = float(-section0);
    r.SectionDepth[1] = float(-section1);
    r.PackerDepth[0] = float(-packer0);
    r.PackerDepth[1] = float(-packer1);
    r.RefPointDepth = float(-refPoint);
    r.HoleDiameter = float(hole / 100);
    r.PipeDiameter = float(pipe / 100);
    // These versions have no equivalent diameter item, so it is set to the pipe diameter.
    r.EquivDiameter = r.PipeDiameter;
    r.EquilibriumLevel = float(equilibrium / 100);
    return true;
}

// Pairs of time and level up to the end of the input; levelDivisor converts
// the older files' centimetres.
bool readReadings(ItemReader &items, FieldReader &in, TestRecord &r, double levelDivisor, QString *error)
{
    // Rows run 1..capacity with row 0 unused, so the count is raised before storing and the first
    // pair lands in row 1.
    const int capacity = r.maxData();
    int count = 0;
    bool ok = true;
    while (!items.atEnd()) {
        // Checked before reading, so exactly capacity pairs succeed and only a further pair fails:
        // with capacity 500, the 501st pair gives the error.
        if (count >= capacity) {
            *error = QStringLiteral("水位データが最大数（%1）を超えています。").arg(capacity);
            ok = false;
            break;
        }
        double time = 0, level = 0;
        // A time without a level fails here with the truncated message from number.
        if (!in.number(time) || !in.number(level)) {
            *error = in.error();
            ok = false;
            break;
        }
        ++count;
        r.ElapsedTime[count] = float(time);
        // Only column 0, the typed level, is filled. Example: an older file's 250 with divisor 100
        // gives 2.5.
        r.Level[count][0] = float(level / levelDivisor);
    }
    // Set on failure too, to the number of pairs stored so far, so the record keeps what was read.
    r.ReadingCount = std::int16_t(count);
    return ok;
}

} // namespace

TestFileResult ReadTestFile(TestRecord &record, const QString &path)
{
    const TextReadResult file = ReadCp932File(path);
    if (!file.ok) {
        TestFileResult result;
        result.error = file.error;
        return result;
    }
    return ReadTestText(record, file.text);
}

TestFileResult ReadTestText(TestRecord &record, const QString &text)
{
    TestFileResult result;
    ItemReader items(text);
    QString version;
    // An unknown tag, or no first item at all, returns ok with an empty version, which callers
    // tell apart from a read test.
    if (!items.readText(&version)
        || (version != kJft001 && version != kJft002 && version != kJft003)) {
        // Not a test file of a known version: nothing is read.
        result.ok = true;
        return result;
    }
    result.version = version;

    FieldReader in(items);
    // JFT002 carries the two boundary distances after the remarks; JFT001 does not.
    const bool header = version == kJft003 ? readHeader003(in, record)
                                           : readHeaderOld(in, record, version == kJft002);
    if (!header) {
        result.error = in.error();
        return result;
    }
    // The older versions store levels in centimetres; JFT003 stores metres.
    const double levelDivisor = version == kJft003 ? 1.0 : 100.0;
    if (!readReadings(items, in, record, levelDivisor, &result.error))
        return result;
    // JFT001 has no boundary items, so any left in the record are emptied; this runs only when the
    // whole file was read.
    if (version == kJft001) {
        record.BoundaryDistance[0].clear();
        record.BoundaryDistance[1].clear();
    }
    result.ok = true;
    return result;
}

QString TestFileText(const TestRecord &r)
{
    LineWriter out;
    out.add(ItemLine({TextItem(kJft003), TextItem(r.SurveyName)}));
    out.add(ItemLine({TextItem(r.SiteNo), TextItem(r.TestDate), TextItem(r.TestTime),
                      TextItem(r.Tester), IntItem(r.TestMethod)}));
    out.add(ItemLine({FloatItem(r.SectionDepth[0]), FloatItem(r.SectionDepth[1]),
                      FloatItem(r.PackerDepth[0]), FloatItem(r.PackerDepth[1]),
                      FloatItem(r.PackerDepth[2]), FloatItem(r.PackerDepth[3])}));
    out.add(ItemLine({IntItem(r.PackerType), FloatItem(r.RefPointDepth),
                      FloatItem(r.HoleDiameter), FloatItem(r.PipeDiameter)}));
    out.add(ItemLine({FloatItem(r.EquilibriumLevel), TextItem(r.Weather), IntItem(r.AquiferCase)}));
    out.add(ItemLine({IntItem(r.RegressionPoints), IntItem(r.AutoCalc),
                      IntItem(r.CalcPoint[0]), IntItem(r.CalcPoint[1])}));
    out.add(TextItem(r.Remarks));
    out.add(ItemLine({TextItem(r.BoundaryDistance[0]), TextItem(r.BoundaryDistance[1])}));
    out.add(ItemLine({FloatItem(r.BoreholeLevel), IntItem(r.EquilibriumTiming),
                      FloatItem(r.EquivDiameter), FloatItem(r.GaugeDepth), TextItem(r.Geology)}));
    // readingRows keeps ReadingCount within the table, so a count larger than the table writes
    // only the rows that exist.
    const int count = r.readingRows();
    for (int i = 1; i <= count; ++i)
        out.add(ItemLine({FloatItem(r.ElapsedTime[i]), FloatItem(r.Level[i][0])}));
    return out.text();
}

TestFileResult WriteTestFile(TestRecord &r, const QString &path)
{
    TestFileResult result;
    const TextWriteResult written = WriteCp932File(path, TestFileText(r));
    // Copied before the success check, so characters written as "?" are reported even when the
    // write fails.
    result.unmappable = written.unmappable;
    if (!written.ok) {
        result.error = written.error;
        return result;
    }
    result.version = kJft003;
    result.ok = true;
    // Cleared only after a successful write, so a failed save leaves the record marked as changed.
    r.ChangeFlag = 0;
    return result;
}

} // namespace aquivo
