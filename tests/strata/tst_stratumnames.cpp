/*
 * Tests the stratum-name list kept as a CP932 file in a folder. Loading a missing file writes the
 * defaults and returns them. Loading skips empty entries and stops at twenty names, and saving
 * writes only non-empty names. A file that cannot be decoded gives the defaults with an error
 * text. UpdateStratumNames puts a typed name first and reports whether the list changed.
 */
#include "stratafixture.h"

#include "core/cp932.h"
#include "strata/stratumnames.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

using namespace aquivo;
using namespace aquivo::test;

namespace {

QStringList numbered(int count)
{
    QStringList names;
    for (int i = 0; i < count; ++i)
        names << QStringLiteral("N%1").arg(i);
    return names;
}

} // namespace

TEST(StratumNames, MissingFileIsCreatedWithTheDefaults)
{
    QTemporaryDir dir;
    // A fresh temporary folder has no names file yet.
    const StratumNamesResult loaded = LoadStratumNames(dir.path());
    ASSERT_TRUE(loaded.ok) << loaded.error.toStdString();
    EXPECT_EQ(loaded.names, DefaultStratumNames());
    // Each name is quoted, ended by CRLF and encoded in CP932. The ten defaults appear in list
    // order.
    EXPECT_EQ(fileBytes(StratumNamesPath(dir.path())),
              EncodeCp932(QString::fromUtf8("\"粘性土\"\r\n\"砂質土\"\r\n\"礫混り土\"\r\n\"軟岩\"\r\n\"中硬岩\"\r\n"
                                            "\"硬岩\"\r\n\"移動層\"\r\n\"不動層\"\r\n\"移動岩塊\"\r\n\"基岩\"\r\n"))
                  .bytes);
}

TEST(StratumNames, LoadsAtMostTwentyNamesAndSavesOnlyFilledOnes)
{
    QTemporaryDir dir;
    QString text;
    for (const QString &name : numbered(25))
        text += QLatin1Char('"') + name + QStringLiteral("\"\r\n");
    // The leading empty "" entry is not kept and does not take a slot, so the result is N0 to N19.
    // Latin-1 is enough because these names are ASCII.
    writeBytes(StratumNamesPath(dir.path()), ("\"\"\r\n" + text).toLatin1());
    const StratumNamesResult loaded = LoadStratumNames(dir.path());
    ASSERT_TRUE(loaded.ok);
    EXPECT_EQ(loaded.names, numbered(20));

    // The empty middle name is left out of the saved file.
    ASSERT_TRUE(SaveStratumNames({QStringLiteral("泥岩"), QString(), QStringLiteral("砂")}, dir.path()).ok);
    EXPECT_EQ(fileBytes(StratumNamesPath(dir.path())), EncodeCp932(QString::fromUtf8("\"泥岩\"\r\n\"砂\"\r\n")).bytes);
}

TEST(StratumNames, UnreadableFileGivesTheDefaultsAndSaysWhy)
{
    QTemporaryDir dir;
    // The explicit length 7 keeps the NUL byte and the text after it, and that NUL makes the file
    // unreadable.
    writeBytes(StratumNamesPath(dir.path()), QByteArray("\"a\"\0\"b\"", 7));
    const StratumNamesResult loaded = LoadStratumNames(dir.path());
    EXPECT_FALSE(loaded.ok);
    EXPECT_FALSE(loaded.error.isEmpty());
    // Even on failure the caller gets a usable list.
    EXPECT_EQ(loaded.names, DefaultStratumNames());
}

// Returns false and leaves the list alone for an empty name or one already first. A name already
// listed moves to the front. A new name pushes the rest down, and in a full list of 20 the last
// one is dropped.
TEST(StratumNames, UpdatePutsTheNameFirst)
{
    const struct
    {
        const char *name;
        QStringList before;
        QString typed;
        bool changed;
        QStringList after;
    } cases[] = {
        {"already first", numbered(20), QStringLiteral("N0"), false, numbered(20)},
        {"empty name", numbered(20), QString(), false, numbered(20)},
        {"listed fourth moves up, the others keep their order", numbered(6), QStringLiteral("N3"), true,
         {QStringLiteral("N3"), QStringLiteral("N0"), QStringLiteral("N1"), QStringLiteral("N2"),
          QStringLiteral("N4"), QStringLiteral("N5")}},
        {"new name in a full list drops the twentieth", numbered(20), QStringLiteral("泥岩"), true,
         QStringList{QStringLiteral("泥岩")} + numbered(19)},
        {"new name in a short list", numbered(2), QStringLiteral("泥岩"), true,
         {QStringLiteral("泥岩"), QStringLiteral("N0"), QStringLiteral("N1")}},
        {"first name of an empty list", {}, QStringLiteral("泥岩"), true, {QStringLiteral("泥岩")}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QStringList names = c.before;
        EXPECT_EQ(UpdateStratumNames(names, c.typed), c.changed);
        EXPECT_EQ(names, c.after);
    }
}
