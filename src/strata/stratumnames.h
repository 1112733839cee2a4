#pragma once

#include "core/textfile.h"

#include <QString>
#include <QStringList>

namespace aquivo {

// The stratum names the strata editor offers, most recently used first,
// kept in VeldrinITEM.TXT in the data folder.
constexpr int StratumNameCount = 20;

QString StratumNamesPath(const QString &dataFolder);
QStringList DefaultStratumNames();

struct StratumNamesResult
{
    QStringList names;   // non-empty names, at most StratumNameCount
    bool ok = false;
    QString error;       // Japanese reason, empty when ok
};

// The names of the file's quoted texts, empty ones passed over. A missing
// file is created with the default names; an unreadable one gives the
// default names and is not ok.
StratumNamesResult LoadStratumNames(const QString &dataFolder);
QStringList ReadStratumNamesText(const QString &text);

// Writes the non-empty names anew, one quoted name a line.
TextWriteResult SaveStratumNames(const QStringList &names, const QString &dataFolder);
QString StratumNamesText(const QStringList &names);

// Puts name first: it leaves its old place, or the last name drops out when
// the list is full. An empty name or the name already first changes nothing;
// returns whether the list changed.
bool UpdateStratumNames(QStringList &names, const QString &name);

} // namespace aquivo
