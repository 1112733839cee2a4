/*
 * Helpers shared by the exchange tests. They find fixture files under the test data folder, read a
 * file's bytes, build the worked example record for a method, and flatten an XML document into
 * leaves keyed by their slash-joined path below the root. workedExample resets a fresh record,
 * then fills its texts, the conditions of one method and nine readings. parseXml fills ParsedXml's
 * leaves in document order, and its lookups search them.
 */
#include "exchangefixture.h"

#include <QDir>
#include <QFile>
#include <QXmlStreamReader>

namespace aquivo::test {

QString exchangeData()
{
    return QStringLiteral(AQUIVO_TEST_DATA "/exchange");
}

QString exchangeData(const QString &name)
{
    return QDir(exchangeData()).filePath(name);
}

// A file that cannot be opened reads as an empty array, not as an error.
QByteArray readBytes(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

TestRecord workedExample(int testMethod)
{
    TestRecord r;
    r.TestMethod = std::int16_t(testMethod);
    ResetToNewTest(r, DefaultMaxData, QDate(2026, 1, 5));
    r.SurveyName = QStringLiteral("国道１号線　地下水調査");
    r.SiteNo = QStringLiteral("No.1（GH=25.30m）");
    r.TestTime = QStringLiteral("10:30");
    r.Tester = QStringLiteral("山田太郎");
    r.SectionDepth = {10.0f, 11.0f};
    r.HoleDiameter = 0.066f;
    r.EquivDiameter = 0.04f;
    r.Weather = QStringLiteral("晴");
    r.Remarks = QStringLiteral("孔壁の崩壊なし。\r\n平衡水位は前日に測定。");
    // Only the non-steady method gets the gauge depth and boundary distances; every other method
    // value takes the packer, borehole level and geology branch.
    if (testMethod == MethodNonSteady) {
        r.PipeDiameter = 0.05f;
        r.GaugeDepth = 0.5f;
        r.BoundaryDistance = {QStringLiteral("2.00"), QString()};
    } else {
        r.PipeDiameter = 0.04f;
        r.PackerDepth = {8.5f, 10.0f, 0.0f, 0.0f};
        r.BoreholeLevel = 3.25f;
        r.Geology = QStringLiteral("砂岩（風化）");
    }
    const float times[] = {0, 30, 60, 120, 180, 240, 300, 420, 600};
    const float levels[] = {9.0f, 7.2f, 6.0f, 4.6f, 3.55f, 2.75f, 2.12f, 1.30f, 0.62f};
    // Readings go to rows 1 through 9, so row 0 keeps what ResetToNewTest left there.
    for (int i = 0; i < 9; ++i) {
        r.ElapsedTime[i + 1] = times[i];
        r.Level[i + 1][0] = levels[i];
    }
    return r;
}

QStringList ParsedXml::values(const QString &path) const
{
    QStringList out;
    for (const XmlLeaf &leaf : leaves) {
        if (leaf.path == path)
            out << leaf.text;
    }
    return out;
}

QString ParsedXml::value(const QString &path) const
{
    const QStringList v = values(path);
    // A fixed marker rather than an empty string, so a missing element fails a comparison with an
    // expected blank value.
    return v.isEmpty() ? QStringLiteral("<missing>") : v.constFirst();
}

ParsedXml parseXml(const QByteArray &bytes)
{
    ParsedXml parsed;
    QXmlStreamReader reader(bytes);
    QStringList stack;
    QString text;
    // Set by every end tag and cleared by every start tag, so an element that closes right after a
    // child's end is not taken as a leaf.
    bool hasChildren = false;
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement:
            if (stack.isEmpty() && parsed.root.isEmpty())
                parsed.root = reader.name().toString();
            stack << reader.name().toString();
            text.clear();
            hasChildren = false;
            break;
        case QXmlStreamReader::Characters:
            text += reader.text();
            break;
        case QXmlStreamReader::EndElement:
            // Example: for <a><b>x</b></a>, closing b records path "b" with text x, since mid(1)
            // drops the root. Closing a is skipped because hasChildren is now true, so the root is
            // never a leaf.
            if (!hasChildren && stack.size() > 1)
                parsed.leaves.append({stack.mid(1).join(QLatin1Char('/')), text});
            stack.removeLast();
            hasChildren = true;
            text.clear();
            break;
        default:
            break;
        }
    }
    parsed.ok = !reader.hasError();
    parsed.error = reader.errorString();
    return parsed;
}

} // namespace aquivo::test
