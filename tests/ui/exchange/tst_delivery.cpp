#include "fakeprompter.h"

#include "core/cp932.h"
#include "core/testfile.h"
#include "core/testrecord.h"
#include "exchange/exchangesettings.h"
#include "ui/exchange/frmborexchange.h"
#include "ui/exchange/frmdenshinouhin.h"
#include "ui/main/wldata.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>

#include <memory>

using namespace aquivo;
using aquivo::test::FakePrompter;

namespace {

const QString kExchange = QStringLiteral(AQUIVO_TEST_DATA "/exchange/");

QByteArray deliveredBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QStringList itemTexts(const QListWidget *list)
{
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        texts << QDir::fromNativeSeparators(list->item(i)->text());
    return texts;
}

class DeliveryDialogTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(QDir().mkpath(dataFolder()));
        ASSERT_TRUE(QFile::copy(kExchange + QStringLiteral("JFTEXCH.INI"), ExchangeSettingsPath(dataFolder())));
        settings.DataSheet = StyleJgs1995;
    }

    QString dataFolder() const { return dir.filePath(QStringLiteral("data")); }
    QString out(const QString &name = QString()) const
    {
        return dir.filePath(QStringLiteral("out") + (name.isEmpty() ? QString() : QLatin1Char('/') + name));
    }

    std::unique_ptr<FrmDenshiNouhin> open()
    {
        auto w = std::make_unique<FrmDenshiNouhin>(settings, dataFolder(), prompter);
        w->show();
        return w;
    }

    QTemporaryDir dir;
    AppSettings settings;
    FakePrompter prompter;
};

} // namespace

TEST_F(DeliveryDialogTest, ListIsEditedAndTheChoicesStartFromTheSettings)
{
    auto w = open();
    EXPECT_TRUE(w->styleOption(StyleJgs1995)->isChecked());
    EXPECT_EQ(w->firstBox()->value(), 1);
    EXPECT_EQ(w->firstBox()->maximum(), 999);
    EXPECT_FALSE(w->startButton()->isEnabled());

    for (const char *name : {"a.JFE", "b.JFE", "c.JFE"})
        prompter.openPaths.push_back(dir.filePath(QString::fromLatin1(name)));
    for (int i = 0; i < 3; ++i)
        QTest::mouseClick(w->addButton(), Qt::LeftButton);
    const QString a = dir.filePath(QStringLiteral("a.JFE")), b = dir.filePath(QStringLiteral("b.JFE")),
                  c = dir.filePath(QStringLiteral("c.JFE"));
    ASSERT_EQ(itemTexts(w->fileList()), (QStringList{a, b, c}));
    EXPECT_TRUE(w->startButton()->isEnabled());
    EXPECT_FALSE(w->removeButton()->isEnabled()) << "nothing selected";

    w->fileList()->item(1)->setSelected(true);
    QTest::mouseClick(w->upButton(), Qt::LeftButton);
    EXPECT_EQ(itemTexts(w->fileList()), (QStringList{b, a, c}));
    EXPECT_FALSE(w->upButton()->isEnabled()) << "the first cannot go higher";
    QTest::mouseClick(w->downButton(), Qt::LeftButton);
    QTest::mouseClick(w->downButton(), Qt::LeftButton);
    EXPECT_EQ(itemTexts(w->fileList()), (QStringList{a, c, b}));
    EXPECT_FALSE(w->downButton()->isEnabled()) << "the last cannot go lower";

    // Two selected rows move together and keep their order.
    w->fileList()->clearSelection();
    w->fileList()->item(1)->setSelected(true);
    w->fileList()->item(2)->setSelected(true);
    QTest::mouseClick(w->upButton(), Qt::LeftButton);
    EXPECT_EQ(itemTexts(w->fileList()), (QStringList{c, b, a}));

    QTest::mouseClick(w->removeButton(), Qt::LeftButton);
    EXPECT_EQ(itemTexts(w->fileList()), (QStringList{a}));

    prompter.folderPaths.push_back(out());
    QTest::mouseClick(w->folderButton(), Qt::LeftButton);
    EXPECT_EQ(QDir::fromNativeSeparators(w->folderBox()->text()), out());
    // A cancelled folder dialog keeps the folder.
    QTest::mouseClick(w->folderButton(), Qt::LeftButton);
    EXPECT_EQ(QDir::fromNativeSeparators(w->folderBox()->text()), out());
}

TEST_F(DeliveryDialogTest, WritesThePairsWithProgressAndReport)
{
    auto w = open();
    w->addFiles({kExchange + QStringLiteral("worked_jft.jfe"), dir.filePath(QStringLiteral("none.jfe")),
                 kExchange + QStringLiteral("extension_chars.jfe")});
    w->styleOption(StyleJgs2003)->setChecked(true);
    w->firstBox()->setValue(5);
    w->folderBox()->setText(out());

    // The bar moves test by test while the window refuses input.
    QList<int> steps;
    bool lockedWhileWriting = true;
    QObject::connect(w->progressBar(), &QProgressBar::valueChanged, [&](int value) {
        if (value == 0)
            return;
        steps << value;
        w->reject(); // the window frame's close button: refused while writing
        lockedWhileWriting = lockedWhileWriting && !w->startButton()->isEnabled() && !w->closeButton()->isEnabled()
            && !w->fileList()->isEnabled();
    });
    QTest::mouseClick(w->startButton(), Qt::LeftButton);
    EXPECT_EQ(steps, (QList<int>{1, 2, 3}));
    EXPECT_TRUE(lockedWhileWriting);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->progressBar()->maximum(), 3);
    EXPECT_TRUE(w->startButton()->isEnabled());
    EXPECT_TRUE(w->closeButton()->isEnabled());

    // The unreadable test keeps its number.
    EXPECT_EQ(QDir(out()).entryList(QDir::Files),
              (QStringList{QStringLiteral("TS000005.PDF"), QStringLiteral("TS000005.XML"), QStringLiteral("TS000007.PDF"),
                           QStringLiteral("TS000007.XML")}));
    // The document with the exchange settings of the data folder.
    EXPECT_EQ(deliveredBytes(out(QStringLiteral("TS000005.XML"))), deliveredBytes(kExchange + QStringLiteral("worked_jft.xml")));
    EXPECT_TRUE(deliveredBytes(out(QStringLiteral("TS000005.PDF"))).startsWith("%PDF-"));

    const QStringList report = w->reportBox()->toPlainText().split(QLatin1Char('\n'));
    const QString jft = kExchange + QStringLiteral("worked_jft.jfe");
    const QString ext = kExchange + QStringLiteral("extension_chars.jfe");
    EXPECT_TRUE(std::any_of(report.cbegin(), report.cend(), [&](const QString &line) {
        return line.startsWith(jft + QStringLiteral("  TS000005  k=2.93E-6  注意 "));
    }));
    EXPECT_TRUE(report.contains(dir.filePath(QStringLiteral("none.jfe")) + QStringLiteral("  TS000006  読み込めません")));
    EXPECT_TRUE(report.contains(ext + QStringLiteral(": 調査件名: ① (U+2460 機種依存文字)")));
    EXPECT_TRUE(report.contains(ext + QStringLiteral(": 試験者: 髙 (U+9AD9 機種依存文字)")));
    EXPECT_TRUE(report.constLast().startsWith(QStringLiteral("DTD: B1321_02.DTD")));
    EXPECT_TRUE(prompter.said.isEmpty());
}

TEST_F(DeliveryDialogTest, ExistingFilesAreOverwrittenOnlyWhenTheUserSaysSo)
{
    ASSERT_TRUE(QDir().mkpath(out()));
    {
        QFile old(out(QStringLiteral("TS000001.XML")));
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old");
    }
    auto w = open();
    w->addFiles({kExchange + QStringLiteral("worked_nonsteady.jfe")});
    w->folderBox()->setText(out());

    QTest::mouseClick(w->startButton(), Qt::LeftButton); // answered No
    ASSERT_EQ(prompter.said.size(), 1);
    EXPECT_TRUE(prompter.said[0].question);
    EXPECT_TRUE(prompter.said[0].text.contains(QStringLiteral("TS000001.XML")));
    EXPECT_EQ(deliveredBytes(out(QStringLiteral("TS000001.XML"))), QByteArray("old"));
    EXPECT_FALSE(QFile::exists(out(QStringLiteral("TS000001.PDF"))));
    EXPECT_TRUE(w->reportBox()->toPlainText().isEmpty());

    prompter.answers.push_back(Prompter::Answer::Yes);
    QTest::mouseClick(w->startButton(), Qt::LeftButton);
    EXPECT_EQ(deliveredBytes(out(QStringLiteral("TS000001.XML"))), deliveredBytes(kExchange + QStringLiteral("worked_nonsteady.xml")));
    EXPECT_TRUE(QFile::exists(out(QStringLiteral("TS000001.PDF"))));
}

TEST_F(DeliveryDialogTest, StrictLeavesOutTestsWithForbiddenCharacters)
{
    auto w = open();
    w->addFiles({kExchange + QStringLiteral("extension_chars.jfe"), kExchange + QStringLiteral("worked_jft.jfe")});
    w->folderBox()->setText(out());
    w->strictBox()->setChecked(true);
    QTest::mouseClick(w->startButton(), Qt::LeftButton);
    EXPECT_EQ(QDir(out()).entryList(QDir::Files), (QStringList{QStringLiteral("TS000002.PDF"), QStringLiteral("TS000002.XML")}));
    EXPECT_TRUE(w->reportBox()->toPlainText().contains(QStringLiteral("TS000001 を作成しませんでした")));
}

TEST_F(DeliveryDialogTest, RefusalsAreSaidAndWriteNothing)
{
    auto w = open();
    w->addFiles({kExchange + QStringLiteral("worked_jft.jfe"), kExchange + QStringLiteral("worked_jft.jfe")});
    QTest::mouseClick(w->startButton(), Qt::LeftButton);
    ASSERT_EQ(prompter.said.size(), 1) << "no folder";
    EXPECT_EQ(prompter.said[0].text, QStringLiteral("出力フォルダーを指定してください。"));

    w->folderBox()->setText(out());
    w->firstBox()->setValue(999);
    QTest::mouseClick(w->startButton(), Qt::LeftButton);
    ASSERT_EQ(prompter.said.size(), 2) << "past 999";
    EXPECT_TRUE(prompter.said[1].text.contains(QStringLiteral("1000")));
    EXPECT_FALSE(QFile::exists(out()));
}

TEST_F(DeliveryDialogTest, FileMenuOpensTheDialog)
{
    WLdata main(dataFolder(), &prompter);
    bool modal = false;
    bool shown = false;
    QTimer::singleShot(0, [&] {
        for (QWidget *top : QApplication::topLevelWidgets()) {
            if (auto *w = qobject_cast<FrmDenshiNouhin *>(top); w && w->isVisible()) {
                shown = true;
                modal = w->isModal();
                w->closeButton()->click();
            }
        }
    });
    main.mnuNouhin->trigger();
    EXPECT_TRUE(shown);
    EXPECT_TRUE(modal);
}

// The exchange window checks the texts of the document before it asks for
// a file name, and goes back to the fields when the user says so.
TEST_F(DeliveryDialogTest, ExchangeWindowWarnsBeforeWriting)
{
    TestRecord record;
    ASSERT_TRUE(ReadTestFile(record, kExchange + QStringLiteral("worked_nonsteady.jfe")).ok);
    record.SurveyName = QStringLiteral("①地下水調査");
    record.Weather = QStringLiteral("ﾊﾚ");
    FrmBorExchange w(record, dataFolder(), prompter);
    w.show();
    w.field(ExCompany)->setText(QStringLiteral("㈱地質"));
    const QString path = dir.filePath(QStringLiteral("TS000001.XML"));
    prompter.savePaths.push_back(path);

    QTest::mouseClick(w.createButton(), Qt::LeftButton); // answered No
    ASSERT_EQ(prompter.said.size(), 1);
    const FakePrompter::Said &warning = prompter.said[0];
    EXPECT_TRUE(warning.question);
    EXPECT_EQ(warning.title, QStringLiteral("データ交換用XMLファイル作成"));
    EXPECT_EQ(warning.icon, Prompter::Icon::Warning);
    for (const char16_t *line : {u"調査件名: ① (U+2460 機種依存文字)", u"天候: ﾊ (U+FF8A 半角カタカナ)",
                                 u"天候: ﾚ (U+FF9A 半角カタカナ)", u"調査業者名: ㈱ (U+3231 機種依存文字)"})
        EXPECT_TRUE(warning.text.contains(QString::fromUtf16(line))) << QString::fromUtf16(line).toStdString();
    EXPECT_TRUE(prompter.fileRequests.isEmpty()) << "no file dialog after going back";
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_TRUE(w.isVisible());

    prompter.answers.push_back(Prompter::Answer::Yes);
    QTest::mouseClick(w.createButton(), Qt::LeftButton);
    EXPECT_EQ(prompter.said.size(), 2);
    EXPECT_EQ(prompter.fileRequests.size(), 1);
    EXPECT_TRUE(deliveredBytes(path).contains(EncodeCp932(u"<調査件名>&#x2460;地下水調査</調査件名>").bytes));
}
