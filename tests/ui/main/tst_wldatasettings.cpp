// Settings files of the data folder that cannot be read: the window names
// them when it starts and leaves them as they are when it ends.

#include "wldatafixture.h"

#include "core/itemlist.h"
#include "core/settings.h"

#include <QComboBox>
#include <QFile>

using namespace aquivo;
using namespace aquivo::test;

namespace {

QByteArray bytesOf(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

TEST_F(WLdataTest, UnreadableSettingsFilesAreNamedAndKept)
{
    // JFTSET.INI with one NUL byte is binary; JFTITEM.TXT is fine.
    const QByteArray binary("MaxData=400\r\nDataSheet=0\r\n\0", 27);
    {
        QFile ini(SettingsFilePath(folder()));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write(binary);
    }
    auto w = open();
    ASSERT_EQ(prompter.said.size(), 1);
    EXPECT_EQ(prompter.said[0].title, QStringLiteral("設定ファイル"));
    EXPECT_TRUE(prompter.said[0].text.contains(SettingsFilePath(folder()) + QStringLiteral(": バイナリファイル")))
        << prompter.said[0].text.toStdString();
    EXPECT_EQ(w->settings().MaxData, 500); // the defaults stand for the run

    // An option changed in the run, and a name typed: at the end the list
    // is written and the unreadable file is not, without a second word.
    w->settings().DataSheet = StyleJgs1995;
    focus(w->headerCombo(0));
    type(QStringLiteral("調査"));
    press(Qt::Key_Tab);
    prompter.saveAnswers.push_back(Prompter::Answer::Discard); // end without saving the test
    w->close();
    QApplication::processEvents();
    ASSERT_EQ(prompter.said.size(), 2);
    EXPECT_TRUE(prompter.said[1].question);
    EXPECT_FALSE(w->isVisible());
    EXPECT_TRUE(QFile::exists(ItemListFilePath(folder())));
    EXPECT_EQ(bytesOf(SettingsFilePath(folder())), binary);
}
