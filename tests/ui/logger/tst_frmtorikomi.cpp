/*
 * Exercises the logger-import dialog from start to finish. Logger CSV files are built in code,
 * written in code page 932 into a temporary folder, picked through the scripted open dialog, and
 * then previewed. The range is trimmed by clicking the plot or by thinning, and the readings are
 * imported into a LoggerImportResult while the prompter records messages and progress. A second
 * fixture opens the same dialog from the main window's File menu and checks that the import asks
 * before it replaces readings, counts as one undo step, and changes nothing when declined. Choices
 * made in the dialog are stored in the fixture's folder and read back by a later dialog.
 */
#include "ui/logger/frmtorikomi.h"

#include "fakeprompter.h"
#include "japanesetext.h"
#include "main/wldatafixture.h"

#include "core/cp932.h"
#include "core/loggerchoices.h"
#include "core/testfile.h"
#include "ui/logger/loggerplot.h"
#include "ui/main/graphbox.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDateTime>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSet>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTableWidget>
#include <QTimer>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

using namespace aquivo;
using aquivo::test::FakePrompter;
using aquivo::test::WLdataTest;

namespace {

// Start of the log: row i is stamped 10 × i seconds later, so row 50 falls 500 s in.
const QDateTime kStart(QDate(2026, 6, 1), QTime(10, 0, 0));

// A recovery logged every 10 s: level flat at 6 m up to row `flat` (from
// 0), then rising toward 2 m. A title line and a header line come first, so
// row i is on line i + 3.
double levelAt(int row, int flat)
{
    // Flat at 6 before row flat, then 2 + 4·exp(-(row - flat)/30): 6 at row flat, about 3.47
    // thirty rows later, and tending toward 2.
    return row < flat ? 6.0 : 2.0 + 4.0 * std::exp(-(row - flat) / 30.0);
}

QString loggerText(int rows, int flat, const std::function<QString(int, double)> &value)
{
    QString text = QStringLiteral("ロガー No.7\r\n日時,水位(m)\r\n");
    for (int i = 0; i < rows; ++i) {
        // The callback gets the row and its level, so a test can turn the level into a pressure or
        // put a bad entry on one chosen row.
        text += kStart.addSecs(10 * i).toString(QStringLiteral("yyyy/MM/dd HH:mm:ss")) + QLatin1Char(',')
                + value(i, levelAt(i, flat)) + QStringLiteral("\r\n");
    }
    return text;
}

QString levelText(int, double level)
{
    // Three decimals, so a level of 6 shows as 6.000 in the preview.
    return QString::number(level, 'f', 3);
}

QString writeCp932(const QTemporaryDir &dir, const QString &name, const QString &text)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    // The encoded bytes are written unchanged; the dialog is expected to recognise the encoding
    // from them.
    file.write(EncodeCp932(text).bytes);
    return path;
}

class FrmTorikomiTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // Each test starts from a new test record with no readings, so the import has nothing to
        // replace and asks no question.
        ResetToNewTest(record, DefaultMaxData, QDate(2026, 6, 1));
    }

    QString write(const QString &name, const QString &text) { return writeCp932(dir, name, text); }

    // The dialog is given dir.path(), where the choices are stored, so a second open() in the same
    // test sees what an earlier import saved.
    std::unique_ptr<FrmTorikomi> open()
    {
        auto d = std::make_unique<FrmTorikomi>(record, dir.path(), prompter);
        d->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(d.get()));
        return d;
    }

    // 参照 and the file the scripted file dialog answers with.
    void choose(FrmTorikomi &d, const QString &path)
    {
        // The path is queued before the click, so the scripted open dialog answers the browse
        // button with it.
        prompter.openPaths.push_back(path);
        QTest::mouseClick(d.browseButton(), Qt::LeftButton);
    }

    static void clickPlotAt(FrmTorikomi &d, double time)
    {
        // The level 4.0 only places the click inside the plot's height; the time decides which row
        // becomes the start.
        const QPoint at = d.plot()->pointOf(time, 4.0).toPoint();
        QTest::mouseClick(d.plot(), Qt::LeftButton, Qt::NoModifier, at);
    }

    static void typeInto(QLineEdit *box, const QString &text)
    {
        box->setFocus();
        box->selectAll();
        QTest::keyClicks(box, text);
        // Tab leaves the box so its value is committed, as a user's would be.
        QTest::keyClick(box, Qt::Key_Tab);
    }

    QTemporaryDir dir;
    FakePrompter prompter;
    TestRecord record;
};

} // namespace

TEST_F(FrmTorikomiTest, ShowsTheFileAndImportsFromTheRowClickedOnThePlot)
{
    // 200 rows, with the level flat for the first 50.
    const QString path = write(QStringLiteral("logger.csv"), loggerText(200, 50, levelText));
    auto d = open();
    EXPECT_TRUE(d->countLabel()->text().contains(QStringLiteral("ファイルを選んでください")));
    choose(*d, path);

    // The first 20 lines as read, the header lines among them.
    QTableWidget *preview = d->previewTable();
    ASSERT_EQ(preview->rowCount(), 20);
    EXPECT_EQ(preview->verticalHeaderItem(0)->text(), QStringLiteral("1"));
    EXPECT_EQ(preview->item(2, 0)->text(), QStringLiteral("2026/06/01 10:00:00"));
    EXPECT_EQ(preview->item(2, 1)->text(), QStringLiteral("6.000"));
    EXPECT_EQ(preview->horizontalHeaderItem(1)->text(), QStringLiteral("水位(m)"));
    const QString layout = d->layoutLabel()->text();
    EXPECT_TRUE(layout.contains(QStringLiteral("シフトJIS"))) << layout.toStdString();
    EXPECT_TRUE(layout.contains(QStringLiteral("カンマ"))) << layout.toStdString();
    EXPECT_TRUE(layout.contains(QStringLiteral("3 行目"))) << layout.toStdString();
    EXPECT_EQ(d->timeColumnBox()->currentText(), QStringLiteral("1 列目: 日時"));
    EXPECT_EQ(d->valueColumnBox()->currentText(), QStringLiteral("2 列目: 水位(m)"));
    EXPECT_TRUE(d->findChild<QLabel *>(QStringLiteral("LblTimeFound"))->text().contains(QStringLiteral("日時")));
    EXPECT_TRUE(d->countLabel()->text().contains(QStringLiteral("取り込む水位データ: 200 件"))) << d->countLabel()->text().toStdString();
    EXPECT_EQ(d->startBox()->value(), 3);

    // The level starts to move at row 50 (500 s, line 53).
    clickPlotAt(*d, 500);
    EXPECT_EQ(d->startBox()->value(), 53);
    EXPECT_TRUE(d->countLabel()->text().contains(QStringLiteral("取り込む水位データ: 150 件"))) << d->countLabel()->text().toStdString();
    EXPECT_TRUE(d->countLabel()->text().contains(QStringLiteral("2026/06/01 10:08:20"))) << d->countLabel()->text().toStdString();

    // Every tenth row: the count is shown before the import.
    d->thinningBox()->setCurrentIndex(1);
    // Every tenth of the 150 remaining rows gives 15.
    d->thinningCountBox()->setValue(10);
    EXPECT_TRUE(d->countLabel()->text().contains(QStringLiteral("取り込む水位データ: 15 件"))) << d->countLabel()->text().toStdString();

    // A new test holds no readings: nothing to confirm.
    QTest::mouseClick(d->importButton(), Qt::LeftButton);
    EXPECT_EQ(d->result(), QDialog::Accepted);
    EXPECT_TRUE(prompter.said.isEmpty());
    const LoggerImportResult &imported = d->imported();
    ASSERT_EQ(imported.times.size(), 15u);
    // Times count from the chosen start: row 50 becomes 0 and the fifteenth kept row, row 190,
    // becomes 1400 s; the second kept level is row 60's.
    EXPECT_EQ(imported.times[0], 0.0f);
    EXPECT_EQ(imported.times[14], 1400.0f);
    EXPECT_FLOAT_EQ(imported.levels[0], 6.0f);
    EXPECT_NEAR(imported.levels[1], levelAt(60, 50), 5e-4);

    // The choices are there the next time.
    const LoggerChoices kept = LoadLoggerChoices(dir.path());
    // The thinning choice and the file's folder were stored by the import, and a new dialog starts
    // with them.
    EXPECT_EQ(LoggerThinningKey(kept.options.thinning), QStringLiteral("every:10"));
    EXPECT_EQ(kept.lastFolder, QFileInfo(path).absolutePath());
    auto again = open();
    EXPECT_EQ(again->thinningBox()->currentIndex(), 1);
    EXPECT_EQ(again->thinningCountBox()->value(), 10);
}

TEST_F(FrmTorikomiTest, PressureBecomesLevelsBelowTheTestsOwnGauge)
{
    // A groundwater-pressure test names its gauge 10 m below the reference
    // point; the logger gives absolute pressure.
    record.TestMethod = MethodJft;
    // Gauge 12.5 minus reference point 2.5 gives the 10.00 that the sensor-depth box shows.
    record.RefPointDepth = 2.5f;
    record.GaugeDepth = 12.5f;
    const auto kpa = [](double baro) {
        // Builds absolute pressure for a sensor 10 m down: (10 - level) × 9.80665 kPa per metre of
        // water, plus the barometric pressure. Converting back must return levelAt to within 1e-4.
        return [baro](int, double level) { return QString::number((10.0 - level) * 9.80665 + baro, 'f', 4); };
    };
    const QString path = write(QStringLiteral("pressure.csv"), loggerText(40, 5, kpa(101.3)));
    QString baro = QStringLiteral("日時,気圧(kPa)\r\n");
    // The barometric file runs from 10 s before the first reading to 10 s after the last (rows -1
    // to 41), so every reading time lies inside it.
    for (int i = -1; i < 42; ++i)
        baro += kStart.addSecs(10 * i).toString(QStringLiteral("yyyy/MM/dd HH:mm:ss")) + QStringLiteral(",101.3\r\n");
    const QString baroPath = write(QStringLiteral("baro.csv"), baro);

    auto d = open();
    EXPECT_EQ(d->sensorDepthBox()->text(), QStringLiteral("10.00"));
    // Before a pressure kind is chosen, the sensor depth box and barometric option 1 are disabled.
    EXPECT_FALSE(d->sensorDepthBox()->isEnabled());
    EXPECT_FALSE(d->baroOption(1)->isEnabled());
    choose(*d, path);
    d->valueKindBox()->setCurrentIndex(d->valueKindBox()->findText(QStringLiteral("圧力（kPa）")));
    EXPECT_TRUE(d->sensorDepthBox()->isEnabled());
    ASSERT_TRUE(d->baroOption(1)->isEnabled());

    // A constant typed in kPa.
    d->baroOption(1)->click();
    typeInto(d->baroKpaBox(), QStringLiteral("101.3"));
    EXPECT_TRUE(d->countLabel()->text().contains(QStringLiteral("40 件"))) << d->countLabel()->text().toStdString();
    // A barometric file instead, chosen with its own 参照.
    d->baroOption(2)->click();
    // Choosing the barometric file disables the box for the constant.
    EXPECT_FALSE(d->baroKpaBox()->isEnabled());
    prompter.openPaths.push_back(baroPath);
    QTest::mouseClick(d->baroBrowseButton(), Qt::LeftButton);
    EXPECT_TRUE(d->countLabel()->text().contains(QStringLiteral("40 件"))) << d->countLabel()->text().toStdString();

    QTest::mouseClick(d->importButton(), Qt::LeftButton);
    ASSERT_EQ(d->result(), QDialog::Accepted);
    const LoggerImportResult &imported = d->imported();
    ASSERT_EQ(imported.levels.size(), 40u);
    for (std::size_t i = 0; i < imported.levels.size(); ++i)
        EXPECT_NEAR(imported.levels[i], levelAt(int(i), 5), 1e-4) << "reading " << i + 1;
}

TEST_F(FrmTorikomiTest, ARefusedFileShowsItsLineAndImportsNothing)
{
    const QString path = write(QStringLiteral("bad.csv"), loggerText(30, 5, [](int row, double level) {
                                   return row == 4 ? QStringLiteral("欠測") : levelText(row, level);
                               }));
    auto d = open();
    choose(*d, path);
    EXPECT_TRUE(d->countLabel()->text().contains(QStringLiteral("7 行目"))) << d->countLabel()->text().toStdString();
    QTest::mouseClick(d->importButton(), Qt::LeftButton);
    ASSERT_EQ(prompter.said.size(), 1);
    EXPECT_EQ(prompter.said.first().title, QStringLiteral("測定データの取り込み"));
    EXPECT_TRUE(prompter.said.first().text.contains(QStringLiteral("7 行目")));
    EXPECT_TRUE(d->isVisible());
    EXPECT_NE(d->result(), QDialog::Accepted);
    // A refused import stores no choices file.
    EXPECT_FALSE(QFileInfo::exists(LoggerChoicesPath(dir.path())));
}

TEST_F(FrmTorikomiTest, AReadingCancelledInItsProgressDialogImportsNothing)
{
    const QString path = write(QStringLiteral("logger.csv"), loggerText(50, 5, levelText));
    // Cancelling at the first progress step abandons the read; the count label reports the stop,
    // and Import then does nothing and shows no message.
    prompter.cancelAtStep = 0;
    auto d = open();
    choose(*d, path);
    ASSERT_FALSE(prompter.progressSeen.isEmpty());
    EXPECT_EQ(prompter.progressSeen.first().title, QStringLiteral("測定データの取り込み"));
    EXPECT_TRUE(HasJapanese(prompter.progressSeen.first().label));
    EXPECT_TRUE(d->countLabel()->text().contains(QStringLiteral("中止"))) << d->countLabel()->text().toStdString();
    QTest::mouseClick(d->importButton(), Qt::LeftButton);
    EXPECT_TRUE(prompter.said.isEmpty());
    EXPECT_NE(d->result(), QDialog::Accepted);

    // Let through, the same file reads in full.
    prompter.cancelAtStep = -1;
    QTest::mouseClick(d->importButton(), Qt::LeftButton);
    EXPECT_EQ(d->result(), QDialog::Accepted);
    EXPECT_EQ(d->imported().times.size(), 50u);
    EXPECT_EQ(d->previewTable()->rowCount(), 20);
    EXPECT_EQ(d->timeColumnBox()->count(), 2);
    EXPECT_EQ(prompter.progressSeen.last().steps.last(), 1000);
}

TEST_F(FrmTorikomiTest, AccessKeysAreUniqueAndEveryTextIsJapanese)
{
    auto d = open();
    QSet<QChar> keys;
    QStringList texts;
    // Collects each non-empty text; the character after the first & is taken as the access key,
    // compared in upper case so that a and A clash.
    const auto take = [&](const QString &text) {
        if (text.isEmpty())
            return;
        texts << text;
        const qsizetype amp = text.indexOf(QLatin1Char('&'));
        if (amp >= 0 && amp + 1 < text.size()) {
            const QChar key = text.at(amp + 1).toUpper();
            EXPECT_FALSE(keys.contains(key)) << "access key " << QString(key).toStdString() << " twice";
            keys.insert(key);
        }
    };
    for (const QLabel *l : d->findChildren<QLabel *>())
        take(l->text());
    for (const QAbstractButton *b : d->findChildren<QAbstractButton *>())
        take(b->text());
    for (const QGroupBox *g : d->findChildren<QGroupBox *>())
        take(g->title());
    for (const QComboBox *c : {d->timeKindBox(), d->valueKindBox(), d->thinningBox()}) {
        for (int i = 0; i < c->count(); ++i)
            take(c->itemText(i));
    }
    take(d->windowTitle());
    // At least 12 distinct keys must be found, and kPa is the only text allowed without Japanese.
    EXPECT_GE(keys.size(), 12);
    for (const QString &text : texts) {
        if (text != QStringLiteral("kPa")) {
            EXPECT_TRUE(HasJapanese(text)) << text.toStdString();
        }
    }
}

namespace {

class LoggerImportCommandTest : public WLdataTest
{
protected:
    QString write(const QString &name, const QString &text) { return writeCp932(dir, name, text); }

    // Runs the dialog the menu opens: chooses the file, imports, answers the
    // confirmation, and cancels the dialog when the answer was No.
    void importThroughTheMenu(WLdata &w, const QString &path, Prompter::Answer answer)
    {
        // Queued for the replacement question that the import asks.
        prompter.answers.push_back(answer);
        bool ran = false;
        QTimer poll;
        poll.setInterval(10);
        // The dialog opened from the menu is modal and runs inside the key press below. A timer
        // polling every 10 ms finds it as the active modal widget and drives it, and ran keeps it
        // from acting twice.
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto *d = qobject_cast<FrmTorikomi *>(QApplication::activeModalWidget());
            if (!d || ran)
                return;
            ran = true;
            prompter.openPaths.push_back(path);
            QTest::mouseClick(d->browseButton(), Qt::LeftButton);
            QTest::mouseClick(d->importButton(), Qt::LeftButton);
            // If the import was declined the dialog is still open, so it is cancelled and the
            // modal run returns.
            if (d->isVisible())
                QTest::mouseClick(d->cancelButton(), Qt::LeftButton);
        });
        poll.start();
        // ファイル, then 測定データの取り込み by their access keys.
        QTest::keyClick(w.windowHandle(), Qt::Key_F, Qt::AltModifier);
        QApplication::processEvents();
        QWidget *menu = QApplication::activePopupWidget();
        ASSERT_NE(menu, nullptr);
        QTest::keyClick(menu, Qt::Key_I);
        QApplication::processEvents();
        EXPECT_TRUE(ran);
    }
};

} // namespace

TEST_F(LoggerImportCommandTest, ImportReplacesTheReadingsAndKeepsTheHeader)
{
    // With flat at 0, the level falls from the very first of the 120 rows.
    const QString path = write(QStringLiteral("logger.csv"), loggerText(120, 0, levelText));
    auto w = openWorked();
    ASSERT_EQ(w->record().ReadingCount, 9);
    QSignalSpy analysed(w.get(), &WLdata::analysed);
    importThroughTheMenu(*w, path, Prompter::Answer::Yes);

    // The replacement asked, then why the recommended range (on by default)
    // could not set the points: this recovery never nears the test's h0.
    ASSERT_EQ(prompter.said.size(), 2);
    // The first message is the question, and it names the 9 readings to be replaced.
    EXPECT_TRUE(prompter.said.first().question);
    EXPECT_TRUE(prompter.said.first().text.contains(QStringLiteral("9 件"))) << prompter.said.first().text.toStdString();
    EXPECT_TRUE(prompter.said.last().text.contains(QStringLiteral("回復が推奨範囲に達していません")))
        << prompter.said.last().text.toStdString();
    EXPECT_EQ(w->record().AutoCalc, 1);
    EXPECT_EQ(w->record().ReadingCount, 120);
    // Reading 120 sits at index 120 and is stamped 119 × 10 = 1190 s, so readings are indexed from
    // 1.
    EXPECT_EQ(w->record().ElapsedTime[120], 1190.0f);
    EXPECT_EQ(w->record().SurveyName, QStringLiteral("試験ダム調査"));
    EXPECT_EQ(w->record().ChangeFlag, 1);
    EXPECT_EQ(w->timeBox(1)->text(), QStringLiteral("10.00"));
    EXPECT_EQ(w->levelBox(0)->text(), QStringLiteral("6.000"));
    // The table goes back to the first reading, and 120 readings enable the scroll bar.
    EXPECT_EQ(w->readingWindow().top, 0);
    EXPECT_TRUE(w->scrollBar()->isEnabled());
    EXPECT_EQ(w->graphBox()->graph().readings.size(), 120u);
    EXPECT_GE(analysed.count(), 1);
}

// The import is one step: Ctrl+Z brings back every reading from before
// and the saved state, Ctrl+Y puts the imported ones back.
TEST_F(LoggerImportCommandTest, ImportIsOneUndoStep)
{
    const QString path = write(QStringLiteral("logger.csv"), loggerText(120, 0, levelText));
    auto w = openWorked();
    const TestRecord before = w->record();
    ASSERT_EQ(before.ReadingCount, 9);
    importThroughTheMenu(*w, path, Prompter::Answer::Yes);
    ASSERT_EQ(w->record().ReadingCount, 120);
    const TestRecord imported = w->record();

    // From a box with nothing of its own to undo, as the user would.
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    const auto key = [&](Qt::Key k, Qt::KeyboardModifiers m) {
        focus(w->fieldWidget(EntryField::PWL8));
        press(k, m);
    };
    key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(w->record().ReadingCount, 9);
    // Indices 0 to 9 cover the nine restored readings and index 0, and all must match the state
    // before the import.
    for (int i = 0; i <= 9; ++i) {
        EXPECT_EQ(w->record().ElapsedTime[i], before.ElapsedTime[i]) << i;
        EXPECT_EQ(w->record().Level[i], before.Level[i]) << i;
    }
    EXPECT_EQ(w->record().ChangeFlag, 0) << "back at the opened state";
    EXPECT_EQ(w->graphBox()->graph().readings.size(), 9u);

    key(Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(w->record().ReadingCount, 120);
    EXPECT_EQ(w->record().ElapsedTime[120], imported.ElapsedTime[120]);
    EXPECT_EQ(w->record().ChangeFlag, 1);
    EXPECT_EQ(w->graphBox()->graph().readings.size(), 120u);
}

TEST_F(LoggerImportCommandTest, NoToTheConfirmationChangesNothing)
{
    const QString path = write(QStringLiteral("logger.csv"), loggerText(120, 0, levelText));
    auto w = openWorked();
    // Copied before the import so the comparison sees any change.
    const std::vector<float> times = w->record().ElapsedTime;
    const QString k = w->kBox()->text();
    importThroughTheMenu(*w, path, Prompter::Answer::No);
    // Only the question was shown: declining leaves the dialog to be cancelled, and the record,
    // the flag and k stay as they were.
    EXPECT_EQ(prompter.said.size(), 1);
    EXPECT_EQ(w->record().ElapsedTime, times);
    EXPECT_EQ(w->record().ReadingCount, 9);
    EXPECT_EQ(w->record().ChangeFlag, 0);
    EXPECT_EQ(w->kBox()->text(), k);
}
