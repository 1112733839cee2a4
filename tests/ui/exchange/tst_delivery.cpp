/*
 * Drives the delivery window FrmDenshiNouhin through clicks, keys and its accessors, and checks
 * the PDF/XML pairs, report and messages it produces. Each test gets a fresh temporary folder
 * whose data subfolder holds a copy of the exchange settings, and the sheet style starts at JGS
 * 1995. A FakePrompter records each message the window says and hands out queued paths and
 * answers; a question with no queued answer is answered No. Helpers read files back, list an
 * output tree, strip a PDF's creation date, pull one XML element's text, and write fixture tests
 * with a changed site or many readings. The last test turns to the exchange window FrmBorExchange.
 */
#include "fakeprompter.h"

#include "core/analysis.h"
#include "core/cp932.h"
#include "core/testfile.h"
#include "core/testrecord.h"
#include "exchange/exchangesettings.h"
#include "exchange/sitestable.h"
#include "render/sheetoutput.h"
#include "ui/exchange/frmborexchange.h"
#include "ui/exchange/frmdenshinouhin.h"
#include "ui/sheet/datasheet.h"
#include "ui/main/wldata.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

using namespace aquivo;
using aquivo::test::FakePrompter;

namespace {

// The trailing slash lets fixture names be appended directly.
const QString kExchange = QStringLiteral(AQUIVO_TEST_DATA "/exchange/");

// An unopenable or missing file gives an empty array, so a missing output compares unequal to any
// non-empty fixture.
QByteArray deliveredBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Every file under a folder, by its path from there.
QStringList filesUnder(const QString &folder)
{
    QStringList names;
    // Paths are made relative to the folder with forward slashes, and they are sorted so
    // comparisons do not depend on iteration order.
    QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        names << QDir(folder).relativeFilePath(it.next());
    names.sort();
    return names;
}

// The time a PDF was written is the one thing that may differ.
QByteArray undated(QByteArray pdf)
{
    // Removes the whole /CreationDate entry up to its first closing parenthesis. The Latin-1 round
    // trip maps each byte to one character and back, so binary streams in the PDF survive
    // unchanged.
    static const QRegularExpression date(QStringLiteral("/CreationDate \\(D:[^)]*\\)"));
    return QString::fromLatin1(pdf).remove(date).toLatin1();
}

// Returns the text after the first opening tag, up to the next '<'. For example,
// <フォルダ名>BRG0002</フォルダ名> gives BRG0002. A missing tag gives "(none)", so a failed expectation
// shows that the element was absent. A tag written with attributes does not match.
QString xmlValue(const QByteArray &xml, const char16_t *tag)
{
    // Delivered XML is CP932-encoded, so it is decoded before the tag is searched for.
    const QString text = DecodeCp932(xml);
    const QString open = QLatin1Char('<') + QString::fromUtf16(tag) + QLatin1Char('>');
    const qsizetype from = text.indexOf(open);
    if (from < 0)
        return QStringLiteral("(none)");
    const qsizetype start = from + open.size();
    return text.mid(start, text.indexOf(QLatin1Char('<'), start) - start);
}

// A test of the worked fixture moved to another borehole.
QString testAtSite(const QString &folder, const QString &name, const QString &siteNo)
{
    // EXPECT rather than ASSERT is used here because gtest's ASSERT macros return void and cannot
    // be used in a function that returns a value.
    TestRecord record;
    EXPECT_TRUE(ReadTestFile(record, kExchange + QStringLiteral("worked_jft.jfe")).ok);
    record.SiteNo = siteNo;
    // ComputeDifferences is called after the change and before writing, as longTest also does.
    ComputeDifferences(record);
    const QString path = QDir(folder).filePath(name);
    EXPECT_TRUE(WriteTestFile(record, path).ok);
    return path;
}

// A logger's recovery of count readings a second apart: a sheet of many pages.
QString longTest(const QString &folder, int count)
{
    TestRecord r;
    EXPECT_TRUE(ReadTestFile(r, kExchange + QStringLiteral("worked_jft.jfe")).ok);
    // Readings are written at indices 1 through count.
    r.resizeReadingTable(count);
    for (int i = 1; i <= count; ++i) {
        const float t = float(i - 1);
        r.ElapsedTime[std::size_t(i)] = t;
        // The level approaches -18.2 with a time constant of count/5 seconds. For 3000 readings
        // that is 600 s, so at t = 600 the level is about -18.2 × (1 − e⁻¹) ≈ -11.5.
        r.Level[std::size_t(i)][0] = -18.2f * (1 - std::exp(-t / (float(count) / 5.0f)));
    }
    // 3000, the count used below, fits in the 16-bit field.
    r.ReadingCount = std::int16_t(count);
    ComputeDifferences(r);
    const QString path = QDir(folder).filePath(QStringLiteral("long.jfe"));
    EXPECT_TRUE(WriteTestFile(r, path).ok);
    return path;
}

QStringList itemTexts(const QListWidget *list)
{
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        texts << QDir::fromNativeSeparators(list->item(i)->text());
    return texts;
}

// Each test gets its own QTemporaryDir, which is removed when the fixture is destroyed, so outputs
// never carry over between tests.
class DeliveryDialogTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // QFile::copy does not create folders, so the data folder must exist first.
        ASSERT_TRUE(QDir().mkpath(dataFolder()));
        // The window reads the exchange settings from the data folder. The byte-for-byte XML
        // comparisons below rely on this copy.
        ASSERT_TRUE(QFile::copy(kExchange + QStringLiteral("JFTEXCH.INI"), ExchangeSettingsPath(dataFolder())));
        // The first test expects this style's option to be checked when the window opens.
        settings.DataSheet = StyleJgs1995;
    }

    QString dataFolder() const { return dir.filePath(QStringLiteral("data")); }
    // Returns "out" or "out/name". The folder is not created here: the window makes it when it
    // writes, and a refused run leaves it absent.
    QString out(const QString &name = QString()) const
    {
        return dir.filePath(QStringLiteral("out") + (name.isEmpty() ? QString() : QLatin1Char('/') + name));
    }

    // The window is shown and activated before returning, so key clicks, access keys and focus
    // checks reach it.
    std::unique_ptr<FrmDenshiNouhin> open()
    {
        auto w = std::make_unique<FrmDenshiNouhin>(settings, dataFolder(), prompter);
        w->show();
        w->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(w.get()));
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
    // The first number starts at 1, with 999 as the upper limit.
    EXPECT_EQ(w->firstBox()->value(), 1);
    EXPECT_EQ(w->firstBox()->maximum(), 999);
    // Start stays disabled while the list is empty.
    EXPECT_FALSE(w->startButton()->isEnabled());

    // Each click on add takes one queued path. The files need not exist, since the list only holds
    // paths.
    for (const char *name : {"a.JFE", "b.JFE", "c.JFE"})
        prompter.openPaths.push_back(dir.filePath(QString::fromLatin1(name)));
    for (int i = 0; i < 3; ++i)
        QTest::mouseClick(w->addButton(), Qt::LeftButton);
    const QString a = dir.filePath(QStringLiteral("a.JFE")), b = dir.filePath(QStringLiteral("b.JFE")),
                  c = dir.filePath(QStringLiteral("c.JFE"));
    ASSERT_EQ(itemTexts(w->fileList()), (QStringList{a, b, c}));
    EXPECT_TRUE(w->startButton()->isEnabled());
    EXPECT_FALSE(w->removeButton()->isEnabled()) << "nothing selected";

    // Selecting b (row 1) and moving it up gives b,a,c. Two moves down then carry a to the end:
    // a,c,b.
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
    // Rows 1 and 2 hold c and b. Moving them up together gives c,b,a.
    w->fileList()->item(1)->setSelected(true);
    w->fileList()->item(2)->setSelected(true);
    QTest::mouseClick(w->upButton(), Qt::LeftButton);
    EXPECT_EQ(itemTexts(w->fileList()), (QStringList{c, b, a}));

    // The selection stays on c and b after the move, so removing leaves only a.
    QTest::mouseClick(w->removeButton(), Qt::LeftButton);
    EXPECT_EQ(itemTexts(w->fileList()), (QStringList{a}));

    // The first click takes this queued folder. The second finds the queue empty, which acts as a
    // cancelled dialog.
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
    // The missing none.jfe sits between two readable tests and takes the middle number.
    w->addFiles({kExchange + QStringLiteral("worked_jft.jfe"), dir.filePath(QStringLiteral("none.jfe")),
                 kExchange + QStringLiteral("extension_chars.jfe")});
    w->styleOption(StyleJgs2003)->setChecked(true);
    QTest::mouseClick(w->flatOption(), Qt::LeftButton);
    // The flat layout numbers from 5, so the three tests get 5, 6 and 7.
    w->firstBox()->setValue(5);
    w->folderBox()->setText(out());

    // The bar and its words move while the window refuses input.
    QStringList seen;
    bool lockedWhileWriting = true;
    // valueChanged fires during the write, so this lambda shows that the window processes events
    // while writing. At each step it tries a close and checks that only cancel is usable.
    QObject::connect(w->progressBar(), &QProgressBar::valueChanged, [&](int) {
        seen << w->progressLabel()->text();
        w->reject(); // the window frame's close button: refused while writing
        lockedWhileWriting = lockedWhileWriting && !w->startButton()->isEnabled() && !w->closeButton()->isEnabled()
            && !w->fileList()->isEnabled() && w->cancelButton()->isEnabled();
    });
    QTest::mouseClick(w->startButton(), Qt::LeftButton);
    // The label reads "i/n 件目 p/q ページ": test i of n, page p of q.
    EXPECT_TRUE(seen.contains(QStringLiteral("1/3 件目 1/1 ページ"))) << seen.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(seen.contains(QStringLiteral("3/3 件目 1/1 ページ"))) << seen.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(w->progressLabel()->text(), QStringLiteral("3/3 件 完了"));
    EXPECT_TRUE(lockedWhileWriting);
    EXPECT_TRUE(w->isVisible());
    // After the run the bar is full and the buttons return to their idle state.
    EXPECT_EQ(w->progressBar()->value(), w->progressBar()->maximum());
    EXPECT_TRUE(w->startButton()->isEnabled());
    EXPECT_TRUE(w->closeButton()->isEnabled());
    EXPECT_FALSE(w->cancelButton()->isEnabled());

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
        // A report line is the source path, two spaces, the output name, two spaces, the k value
        // and a judgement.
        return line.startsWith(jft + QStringLiteral("  TS000005  k=2.93E-6  注意 "));
    }));
    // The missing file keeps number 6 in the report, although no pair is written for it.
    EXPECT_TRUE(report.contains(dir.filePath(QStringLiteral("none.jfe")) + QStringLiteral("  TS000006  読み込めません")));
    // Each character outside the permitted set is reported with its field, code point and kind.
    EXPECT_TRUE(report.contains(ext + QStringLiteral(": 調査件名: ① (U+2460 機種依存文字)")));
    EXPECT_TRUE(report.contains(ext + QStringLiteral(": 試験者: 髙 (U+9AD9 機種依存文字)")));
    EXPECT_TRUE(report.constLast().startsWith(QStringLiteral("DTD: B1321_02.DTD")));
    // A successful run, including the refused close, shows no message box.
    EXPECT_TRUE(prompter.said.isEmpty());
}

TEST_F(DeliveryDialogTest, ExistingFilesAreOverwrittenOnlyWhenTheUserSaysSo)
{
    ASSERT_TRUE(QDir().mkpath(out()));
    {
        // A stale XML under the name the first test will get. The inner block closes the file
        // before the window looks at it.
        QFile old(out(QStringLiteral("TS000001.XML")));
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old");
    }
    auto w = open();
    w->addFiles({kExchange + QStringLiteral("worked_nonsteady.jfe")});
    QTest::mouseClick(w->flatOption(), Qt::LeftButton);
    w->folderBox()->setText(out());

    // Nothing is queued, so the overwrite question is answered No. The whole run is then skipped:
    // no PDF, and an empty report.
    QTest::mouseClick(w->startButton(), Qt::LeftButton); // answered No
    ASSERT_EQ(prompter.said.size(), 1);
    EXPECT_TRUE(prompter.said[0].question);
    EXPECT_TRUE(prompter.said[0].text.contains(QStringLiteral("TS000001.XML")));
    EXPECT_EQ(deliveredBytes(out(QStringLiteral("TS000001.XML"))), QByteArray("old"));
    EXPECT_FALSE(QFile::exists(out(QStringLiteral("TS000001.PDF"))));
    EXPECT_TRUE(w->reportBox()->toPlainText().isEmpty());

    prompter.answers.push_back(Prompter::Answer::Yes);
    QTest::mouseClick(w->startButton(), Qt::LeftButton);
    // With Yes the stale file is replaced by the fixture's XML, and the PDF is written too.
    EXPECT_EQ(deliveredBytes(out(QStringLiteral("TS000001.XML"))), deliveredBytes(kExchange + QStringLiteral("worked_nonsteady.xml")));
    EXPECT_TRUE(QFile::exists(out(QStringLiteral("TS000001.PDF"))));
}

TEST_F(DeliveryDialogTest, StrictLeavesOutTestsWithForbiddenCharacters)
{
    auto w = open();
    // With strict on, the first test, which contains forbidden characters, still uses number 1 but
    // writes nothing. The second test gets 2.
    w->addFiles({kExchange + QStringLiteral("extension_chars.jfe"), kExchange + QStringLiteral("worked_jft.jfe")});
    QTest::mouseClick(w->flatOption(), Qt::LeftButton);
    w->folderBox()->setText(out());
    w->strictBox()->setChecked(true);
    QTest::mouseClick(w->startButton(), Qt::LeftButton);
    EXPECT_EQ(QDir(out()).entryList(QDir::Files), (QStringList{QStringLiteral("TS000002.PDF"), QStringLiteral("TS000002.XML")}));
    EXPECT_TRUE(w->reportBox()->toPlainText().contains(QStringLiteral("TS000001 を作成しませんでした")));
}

TEST_F(DeliveryDialogTest, RefusalsAreSaidAndWriteNothing)
{
    auto w = open();
    // The same file twice is accepted, so the only refusals come from the folder and the
    // numbering.
    w->addFiles({kExchange + QStringLiteral("worked_jft.jfe"), kExchange + QStringLiteral("worked_jft.jfe")});
    QTest::mouseClick(w->startButton(), Qt::LeftButton);
    ASSERT_EQ(prompter.said.size(), 1) << "no folder";
    EXPECT_EQ(prompter.said[0].text, QStringLiteral("出力フォルダーを指定してください。"));

    w->folderBox()->setText(out());
    QTest::mouseClick(w->flatOption(), Qt::LeftButton);
    // Starting at 999 with two tests would give the second one 1000, beyond the three-digit range,
    // so the message names 1000.
    w->firstBox()->setValue(999);
    QTest::mouseClick(w->startButton(), Qt::LeftButton);
    ASSERT_EQ(prompter.said.size(), 2) << "past 999";
    EXPECT_TRUE(prompter.said[1].text.contains(QStringLiteral("1000")));
    // A refused run does not even create the output folder.
    EXPECT_FALSE(QFile::exists(out()));
}

TEST_F(DeliveryDialogTest, TheTreeIsTheDefaultWithAFolderPerBorehole)
{
    const QString b1 = testAtSite(dir.path(), QStringLiteral("b1.jfe"), QStringLiteral("No.1"));
    const QString b2 = testAtSite(dir.path(), QStringLiteral("b2.jfe"), QStringLiteral("No.2"));
    // Sites No.1, No.2, No.1: folders are numbered by first appearance, and numbering restarts in
    // each folder. BRG0001 receives b1 then b1again as TS000001 and TS000002, and BRG0002 receives
    // b2 as TS000001.
    const QString b1again = testAtSite(dir.path(), QStringLiteral("b1b.jfe"), QStringLiteral("No.1"));
    auto w = open();
    EXPECT_TRUE(w->treeOption()->isChecked());
    EXPECT_FALSE(w->firstBox()->isEnabled()) << "numbers start at 001 in each folder";
    // The label previews the first name to be written.
    EXPECT_TRUE(w->filesLabel()->text().contains(QStringLiteral("BORING/TEST/BRG0001/TS000001")));
    w->addFiles({b1, b2, b1again});
    w->folderBox()->setText(out());
    QTest::mouseClick(w->startButton(), Qt::LeftButton);

    const QString t = QStringLiteral("BORING/TEST/");
    EXPECT_EQ(filesUnder(out()),
              (QStringList{t + QStringLiteral("BRG0001/TS000001.PDF"), t + QStringLiteral("BRG0001/TS000001.XML"),
                           t + QStringLiteral("BRG0001/TS000002.PDF"), t + QStringLiteral("BRG0001/TS000002.XML"),
                           t + QStringLiteral("BRG0002/TS000001.PDF"), t + QStringLiteral("BRG0002/TS000001.XML")}));
    EXPECT_EQ(xmlValue(deliveredBytes(out(t + QStringLiteral("BRG0002/TS000001.XML"))), u"フォルダ名"), QStringLiteral("BRG0002"));
    // In the tree layout the report gives the path from the output folder rather than a bare name.
    EXPECT_TRUE(w->reportBox()->toPlainText().contains(b1again + QStringLiteral("  BORING/TEST/BRG0001/TS000002  k=")))
        << w->reportBox()->toPlainText().toStdString();
}

TEST_F(DeliveryDialogTest, TheFlatLayoutNumbersFromTheFirstNumberTyped)
{
    auto w = open();
    w->addFiles({kExchange + QStringLiteral("worked_jft.jfe"), kExchange + QStringLiteral("worked_nonsteady.jfe")});
    w->folderBox()->setText(out());
    QTest::mouseClick(w->flatOption(), Qt::LeftButton);
    ASSERT_TRUE(w->firstBox()->isEnabled());
    // The box shows the full name, with the digits padded to six, rather than a prefix followed by
    // a small number.
    EXPECT_EQ(w->firstBox()->text(), QStringLiteral("TS000001")) << "the whole name, not TS000 [1]";

    // Its access key, then the number as typed.
    QTest::keyClick(w.get(), Qt::Key_B, Qt::AltModifier);
    ASSERT_EQ(QApplication::focusWidget(), w->firstBox());
    // End and three backspaces leave "TS000"; typing 010 then gives TS000010, which is value 10.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_End);
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backspace);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("010"));
    EXPECT_EQ(w->firstBox()->value(), 10);
    EXPECT_EQ(w->firstBox()->text(), QStringLiteral("TS000010"));
    EXPECT_TRUE(w->filesLabel()->text().contains(QStringLiteral("TS000010 から"))) << w->filesLabel()->text().toStdString();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
    EXPECT_EQ(w->firstBox()->text(), QStringLiteral("TS000011"));
    EXPECT_TRUE(w->filesLabel()->text().contains(QStringLiteral("TS000011 から")));
    // Up takes the value to 11, and Down returns it to 10, so the run writes 10 and 11.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);

    QTest::mouseClick(w->startButton(), Qt::LeftButton);
    EXPECT_EQ(filesUnder(out()), (QStringList{QStringLiteral("TS000010.PDF"), QStringLiteral("TS000010.XML"),
                                              QStringLiteral("TS000011.PDF"), QStringLiteral("TS000011.XML")}));

    // Back to the tree, the number is not the user's to choose.
    QTest::mouseClick(w->treeOption(), Qt::LeftButton);
    EXPECT_FALSE(w->firstBox()->isEnabled());
    EXPECT_TRUE(w->filesLabel()->text().contains(QStringLiteral("BORING/TEST/BRG0001/TS000001")));
}

TEST_F(DeliveryDialogTest, TheSitesTableIsEditedSavedAndUsed)
{
    // A table already in the data folder, with one site that is not listed.
    SitesTable stored;
    // This site is in no listed test, so it can be removed later without affecting the delivery.
    SiteRow other;
    other.siteNo = QStringLiteral("No.9");
    other.folder = QStringLiteral("SIT0001");
    stored.rows << other;
    ASSERT_TRUE(WriteSitesTable(SitesTablePath(dataFolder()), stored).ok);
    const QString b1 = testAtSite(dir.path(), QStringLiteral("b1.jfe"), QStringLiteral("No.1"));
    const QString b2 = testAtSite(dir.path(), QStringLiteral("b2.jfe"), QStringLiteral("No.2"));
    const QString b1again = testAtSite(dir.path(), QStringLiteral("b1b.jfe"), QStringLiteral("No.1"));

    auto w = open();
    QTableWidget *grid = w->sitesTable();
    ASSERT_EQ(grid->rowCount(), 1);
    EXPECT_EQ(grid->item(0, 1)->text(), QStringLiteral("SIT0001"));
    EXPECT_EQ(grid->horizontalHeaderItem(2)->text(), QStringLiteral("緯度_度"));
    w->addFiles({b1, b2, b1again});

    // Adds a row for each site of the listed tests that is not already in the table. No.1 appears
    // twice among the tests but gets one row.
    QTest::mouseClick(w->testSitesButton(), Qt::LeftButton);
    ASSERT_EQ(grid->rowCount(), 3) << "No.1 and No.2 once each";
    EXPECT_EQ(grid->item(1, 0)->text(), QStringLiteral("No.1"));
    EXPECT_EQ(grid->item(2, 0)->text(), QStringLiteral("No.2"));
    QTest::mouseClick(w->testSitesButton(), Qt::LeftButton);
    EXPECT_EQ(grid->rowCount(), 3) << "nothing more to add";
    // One message over the two clicks, since the second click has nothing to add.
    ASSERT_EQ(prompter.said.size(), 1);

    // Typing into the cells: a folder name that is none of the forms is
    // marked and keeps the table from being saved.
    const auto typeCell = [&](int row, int column, const QString &text) {
        // F2 opens the cell's editor, the typed text goes to whatever widget then has focus, and
        // Return commits it.
        grid->setFocus();
        grid->setCurrentCell(row, column);
        QTest::keyClick(grid, Qt::Key_F2);
        QTest::keyClicks(QApplication::focusWidget(), text);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QApplication::processEvents(); // the view takes the text after the key
    };
    // Lower case is raised to upper case, but BRG7 is not an accepted folder form, so the cell
    // carries a tooltip.
    typeCell(2, 1, QStringLiteral("brg7"));
    EXPECT_EQ(grid->item(2, 1)->text(), QStringLiteral("BRG7"));
    EXPECT_FALSE(grid->item(2, 1)->toolTip().isEmpty());
    QTest::mouseClick(w->saveSitesButton(), Qt::LeftButton);
    ASSERT_EQ(prompter.said.size(), 2);
    // Row index 2 appears as row 3 in the message, counting from 1.
    EXPECT_TRUE(prompter.said[1].text.contains(QStringLiteral("3 行目: フォルダ名「BRG7」")));
    typeCell(2, 1, QStringLiteral("brg0007"));
    EXPECT_EQ(grid->item(2, 1)->text(), QStringLiteral("BRG0007"));
    EXPECT_TRUE(grid->item(2, 1)->toolTip().isEmpty());
    // Column 2 is 緯度_度 and column 12 is the field that reaches the XML as 標高.
    typeCell(2, 2, QStringLiteral("36"));
    typeCell(2, 12, QStringLiteral("31.00"));
    // The datum is a choice of the list.
    grid->setCurrentCell(2, 11);
    QTest::keyClick(grid, Qt::Key_F2);
    auto *datum = qobject_cast<QComboBox *>(QApplication::focusWidget());
    ASSERT_NE(datum, nullptr);
    EXPECT_EQ(datum->count(), 3);
    datum->setCurrentIndex(datum->findText(QStringLiteral("1 新測地系")));
    QTest::keyClick(datum, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(grid->item(2, 11)->text(), QStringLiteral("1 新測地系"));

    // The site that is not delivered goes.
    grid->selectRow(0);
    QTest::mouseClick(w->removeSiteButton(), Qt::LeftButton);
    ASSERT_EQ(grid->rowCount(), 2);

    // 作成 saves the table first and the delivery reads it from there.
    w->folderBox()->setText(out());
    QTest::mouseClick(w->startButton(), Qt::LeftButton);
    SitesTable saved;
    ASSERT_TRUE(ReadSitesTable(SitesTablePath(dataFolder()), saved).ok);
    ASSERT_EQ(saved.rows.size(), 2);
    // After the removal row 0 is No.1 and row 1 is No.2.
    EXPECT_EQ(saved.rows[1].siteNo, QStringLiteral("No.2"));
    EXPECT_EQ(saved.rows[1].folder, QStringLiteral("BRG0007"));
    EXPECT_EQ(saved.rows[1].datumCode, QStringLiteral("1"));
    // The table is saved as CP932 text with CRLF line ends, and the cells are separated by commas.
    EXPECT_TRUE(DecodeCp932(deliveredBytes(SitesTablePath(dataFolder()))).contains(QStringLiteral("\r\nNo.2,BRG0007,36,")));

    // b2 is site No.2, whose row names BRG0007, so its XML carries that row's values.
    const QByteArray xml = deliveredBytes(out(QStringLiteral("BORING/TEST/BRG0007/TS000001.XML")));
    EXPECT_EQ(xmlValue(xml, u"フォルダ名"), QStringLiteral("BRG0007"));
    EXPECT_EQ(xmlValue(xml, u"緯度_度"), QStringLiteral("36"));
    EXPECT_EQ(xmlValue(xml, u"標高"), QStringLiteral("31.00"));
    EXPECT_EQ(xmlValue(xml, u"測地系"), QStringLiteral("1"));
    // No.1's row names no folder: numbered in order.
    EXPECT_TRUE(QFile::exists(out(QStringLiteral("BORING/TEST/BRG0001/TS000002.XML"))));

    // The flat layout has no boreholes.
    QTest::mouseClick(w->flatOption(), Qt::LeftButton);
    // The grid is disabled rather than cleared.
    EXPECT_FALSE(grid->isEnabled());
}

TEST_F(DeliveryDialogTest, CancelStopsOnceThePairBeingWrittenIsInPlace)
{
    // 3000 readings spread the first test's sheet over many pages, so a cancel can arrive partway
    // through it.
    const QString big = longTest(dir.path(), 3000);
    // Set above the test's 3000 readings.
    settings.MaxData = 8000; // a logger's test, as the user sets the table
    auto w = open();
    w->addFiles({big, kExchange + QStringLiteral("worked_jft.jfe"), kExchange + QStringLiteral("worked_nonsteady.jfe")});
    QTest::mouseClick(w->flatOption(), Qt::LeftButton);
    w->folderBox()->setText(out());

    // Page by page within the long test the words move; a timer keeps
    // firing (the window is not frozen), keys and clicks on anything but
    // キャンセル are refused, and キャンセル is clicked on the second page.
    QStringList seen;
    int ticks = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] { ++ticks; });
    // A zero-interval timer ticks on each pass of the event loop. Counting its ticks shows that
    // the loop kept running during the write.
    ticker.start(0);
    bool clicked = false;
    QObject::connect(w->progressBar(), &QProgressBar::valueChanged, [&](int) {
        const QString text = w->progressLabel()->text();
        seen << text;
        // The trigger is the fifth page of the first test. singleShot defers the clicks out of
        // this handler so they arrive as ordinary events while writing goes on.
        if (!clicked && text.startsWith(QStringLiteral("1/3 件目 5/"))) {
            clicked = true;
            QTimer::singleShot(0, [&] {
                QTest::keyClick(w.get(), Qt::Key_Escape); // refused: closing while writing
                QTest::mouseClick(w->reportBox()->viewport(), Qt::LeftButton);
                QTest::mouseClick(w->cancelButton(), Qt::LeftButton);
            });
        }
    });
    QElapsedTimer clock;
    clock.start();
    QTest::mouseClick(w->startButton(), Qt::LeftButton);
    const qint64 ms = clock.elapsed();
    ticker.stop();

    ASSERT_TRUE(clicked) << seen.join(QLatin1Char('|')).toStdString() << w->reportBox()->toPlainText().toStdString();
    EXPECT_TRUE(w->isVisible());
    // More than two ticks shows the event loop ran during the write.
    EXPECT_GT(ticks, 2) << "events ran while writing (" << ms << " ms)";
    QStringList pages;
    for (const QString &text : seen) {
        if (text.startsWith(QStringLiteral("1/3 件目 ")) && !pages.contains(text))
            pages << text;
    }
    EXPECT_GE(pages.size(), 5) << seen.join(QLatin1Char('|')).toStdString();
    // Cancel does not cut the pair short: the pages run on to the last one, 104 of 104.
    EXPECT_TRUE(seen.constLast().startsWith(QStringLiteral("1/3 件目 104/104 ページ")))
        << "the pages go on to the end of the pair after キャンセル: " << seen.constLast().toStdString();
    // The long test's pair is whole; nothing after it was begun.
    EXPECT_EQ(filesUnder(out()), (QStringList{QStringLiteral("TS000001.PDF"), QStringLiteral("TS000001.XML")}));
    // A trailing %%EOF shows the PDF was finished, not truncated.
    EXPECT_TRUE(deliveredBytes(out(QStringLiteral("TS000001.PDF"))).trimmed().endsWith("%%EOF"));
    const QString report = w->reportBox()->toPlainText();
    EXPECT_TRUE(report.contains(QStringLiteral("中止しました"))) << report.toStdString();
    // The report does not mention the next test, which was never begun.
    EXPECT_FALSE(report.contains(QStringLiteral("TS000002")));
    EXPECT_EQ(w->progressLabel()->text(), QStringLiteral("中止しました"));
    EXPECT_TRUE(w->startButton()->isEnabled());
    EXPECT_FALSE(w->cancelButton()->isEnabled());
    // Printed for information; nothing is asserted on these figures.
    std::printf("[ measured ] 3000 readings: %d page texts shown, %d timer events, %lld ms\n", int(pages.size()), ticks, ms);
}

TEST_F(DeliveryDialogTest, AccessKeysAreUnique)
{
    auto w = open();
    QStringList keys;
    const auto keyOf = [&](const QString &text) {
        // The key is the character after the first '&', upper-cased so &a and &A count as the same
        // key.
        const int amp = int(text.indexOf(QLatin1Char('&')));
        if (amp >= 0 && amp + 1 < text.size())
            keys << text.mid(amp + 1, 1).toUpper();
    };
    for (const QAbstractButton *b : w->findChildren<QAbstractButton *>())
        keyOf(b->text());
    for (const QLabel *l : w->findChildren<QLabel *>())
        keyOf(l->text());
    for (const QGroupBox *g : w->findChildren<QGroupBox *>())
        keyOf(g->title());
    // Twenty keys across the window's buttons, labels and group boxes; the next check requires all
    // of them to differ.
    EXPECT_EQ(keys.size(), 20);
    const qsizetype all = keys.size();
    keys.removeDuplicates();
    EXPECT_EQ(keys.size(), all) << keys.join(QLatin1Char(' ')).toStdString();
}

// The window's PDF is the command's, byte for byte but for the time it was
// written, whatever the session drew before.
TEST_F(DeliveryDialogTest, ThePdfIsTheCommandsAfterOtherDrawing)
{
    const QString test = kExchange + QStringLiteral("worked_jft.jfe");
    // The preview of another test, another sheet of other faces and texts,
    // then the main window shown.
    {
        // Reading, previewing, writing another style's PDF and drawing the main window all happen
        // first. They are in their own block so those widgets are gone before the delivery.
        TestRecord other;
        ASSERT_TRUE(ReadTestFile(other, kExchange + QStringLiteral("extension_chars.jfe")).ok);
        DataSheet preview(other, settings, prompter, {});
        preview.show();
        QApplication::processEvents();
        ASSERT_FALSE(preview.pageImage().isNull());
        ASSERT_TRUE(WriteTestSheetPdf(dir.filePath(QStringLiteral("other.pdf")), other, settings, StyleBasic).ok);
        WLdata main(dataFolder(), &prompter);
        main.show();
        main.openTestFile(kExchange + QStringLiteral("worked_nonsteady.jfe"));
        QApplication::processEvents();
        main.grab();
    }
    auto w = open();
    w->addFiles({test});
    w->styleOption(StyleJgs2003)->setChecked(true);
    QTest::mouseClick(w->flatOption(), Qt::LeftButton);
    w->folderBox()->setText(out());
    QTest::mouseClick(w->startButton(), Qt::LeftButton);
    const QByteArray window = deliveredBytes(out(QStringLiteral("TS000001.PDF")));
    ASSERT_TRUE(window.startsWith("%PDF-"));

    QProcess cli;
    // The command-line build writes the same test in the same style to its own file.
    cli.start(QStringLiteral(AQUIVO_EXE), {QStringLiteral("sheet"), QStringLiteral("--data-dir"), dataFolder(),
                                           QStringLiteral("--style"), QStringLiteral("jgs2003"), test, QStringLiteral("-o"),
                                           dir.filePath(QStringLiteral("cli.pdf"))});
    // Allows up to a minute for the separate process to finish.
    ASSERT_TRUE(cli.waitForFinished(60000));
    ASSERT_EQ(cli.exitCode(), 0) << cli.readAllStandardError().toStdString();
    const QByteArray command = deliveredBytes(dir.filePath(QStringLiteral("cli.pdf")));
    // Stripping must shorten the window's PDF, so the next comparison cannot pass merely because
    // neither file has a date.
    EXPECT_LT(undated(window).size(), window.size()) << "the creation time was found";
    EXPECT_EQ(undated(window), undated(command));
}

TEST_F(DeliveryDialogTest, FileMenuOpensTheDialog)
{
    WLdata main(dataFolder(), &prompter);
    bool modal = false;
    bool shown = false;
    // shown can only be true at the check if this timer runs inside trigger(), that is, in an
    // event loop the dialog runs before trigger returns. Clicking close there ends that loop.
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
    // ① is a platform-specific character and ﾊﾚ are half-width katakana. Each should produce its
    // own warning line.
    record.SurveyName = QStringLiteral("①地下水調査");
    record.Weather = QStringLiteral("ﾊﾚ");
    FrmBorExchange w(record, dataFolder(), prompter);
    w.show();
    // ㈱ is typed into a field of the window, to show that edited fields are checked as well as the
    // record.
    w.field(ExCompany)->setText(QStringLiteral("㈱地質"));
    const QString path = dir.filePath(QStringLiteral("TS000001.XML"));
    // Queued for the save dialog, which only opens once the warning is answered Yes.
    prompter.savePaths.push_back(path);

    // With no answer queued the warning is answered No. The window goes back to its fields with no
    // file dialog and nothing written.
    QTest::mouseClick(w.createButton(), Qt::LeftButton); // answered No
    ASSERT_EQ(prompter.said.size(), 1);
    const FakePrompter::Said &warning = prompter.said[0];
    EXPECT_TRUE(warning.question);
    EXPECT_EQ(warning.title, QStringLiteral("データ交換用XMLファイル作成"));
    EXPECT_EQ(warning.icon, Prompter::Icon::Warning);
    // Every character is listed separately, so the two half-width characters of the weather give
    // two lines.
    for (const char16_t *line : {u"調査件名: ① (U+2460 機種依存文字)", u"天候: ﾊ (U+FF8A 半角カタカナ)",
                                 u"天候: ﾚ (U+FF9A 半角カタカナ)", u"調査業者名: ㈱ (U+3231 機種依存文字)"})
        EXPECT_TRUE(warning.text.contains(QString::fromUtf16(line))) << QString::fromUtf16(line).toStdString();
    EXPECT_TRUE(prompter.fileRequests.isEmpty()) << "no file dialog after going back";
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_TRUE(w.isVisible());

    prompter.answers.push_back(Prompter::Answer::Yes);
    QTest::mouseClick(w.createButton(), Qt::LeftButton);
    // No further message follows the Yes; the single file request is the save dialog.
    EXPECT_EQ(prompter.said.size(), 2);
    EXPECT_EQ(prompter.fileRequests.size(), 1);
    // ① cannot be written in CP932, so it goes into the XML as the character reference &#x2460;.
    EXPECT_TRUE(deliveredBytes(path).contains(EncodeCp932(u"<調査件名>&#x2460;地下水調査</調査件名>").bytes));
}
