#pragma once

#include "core/testrecord.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace aquivo::test {

// The folder of the exchange fixtures (JFTEXCH.INI, test files, documents).
QString exchangeData();
QString exchangeData(const QString &name);
QByteArray readBytes(const QString &path);

// The worked example of the analysis, with remarks and the conditions of
// the given method, as tests/data/exchange/worked_*.jfe hold it.
TestRecord workedExample(int testMethod);

// The text of every element that holds a value, by its path below the root
// ("標題情報/位置情報/地点名"), in document order; parsed with a real parser.
struct XmlLeaf
{
    QString path;
    QString text;
};
struct ParsedXml
{
    bool ok = false;
    QString error;
    QString root;
    QList<XmlLeaf> leaves;
    QStringList values(const QString &path) const;
    QString value(const QString &path) const; // first match, or "<missing>"
    qsizetype count(const QString &path) const { return values(path).size(); }
};
ParsedXml parseXml(const QByteArray &bytes);

} // namespace aquivo::test
