/*
 * Drives the exchange-settings window through Qt's test tools, opening it on a temporary folder
 * and a worked test record, and checks its layout, keyboard walk, field formatting, settings file
 * and XML document. Each test opens the window through the fixture's open(), which waits until the
 * window is active so that key presses reach the focused widget. A FakePrompter stands in for
 * every dialog: tests queue save paths into it and afterwards read what the window said or asked
 * for. The settings file sits at ExchangeSettingsPath of the temporary folder, so each test starts
 * without one unless it writes one first.
 */
#include "fakeprompter.h"

#include "core/analysis.h"
#include "core/cp932.h"
#include "core/testrecord.h"
#include "exchange/exchangesettings.h"
#include "ui/exchange/frmborexchange.h"
#include "ui/main/wldata.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using namespace aquivo;
using aquivo::test::FakePrompter;

namespace {

// Returns an empty array when the file cannot be opened, so a missing file fails an isEmpty check
// or a byte comparison instead of stopping the test.
QByteArray exchangeFileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The worked example of the analysis, ready to be written.
TestRecord workedExample()
{
    TestRecord r;
    ResetToNewTest(r, DefaultMaxData, QDate(2026, 1, 5));
    r.SurveyName = QStringLiteral("地下水調査");
    r.SiteNo = QStringLiteral("No.3（GH=10.00m）");
    r.SectionDepth = {10.0f, 11.0f};
    r.EquivDiameter = 0.04f;
    const float times[] = {0, 30, 60, 120, 180, 240, 300, 420, 600};
    const float levels[] = {9.0f, 7.2f, 6.0f, 4.6f, 3.55f, 2.75f, 2.12f, 1.30f, 0.62f};
    // The nine readings go into slots 1 to 9; slot 0 of ElapsedTime and Level is left as
    // ResetToNewTest set it.
    for (int i = 0; i < 9; ++i) {
        r.ElapsedTime[i + 1] = times[i];
        r.Level[i + 1][0] = levels[i];
    }
    // ComputeDifferences runs only after every time and level is in place; the create test expects
    // the document to carry 2.93E-6 for the straight-line method from these readings.
    ComputeDifferences(r);
    return r;
}

// Each test gets its own temporary folder, prompter and record, and open() passes the worked
// example unless a test changes the record first, as the settings test does with SiteNo.
class FrmBorExchangeTest : public ::testing::Test
{
protected:
    // If the temporary folder could not be made, every path below would point nowhere, so the test
    // stops here.
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }

    QString iniPath() const { return ExchangeSettingsPath(dir.path()); }

    // Opens the window as the main window does, shown and active.
    std::unique_ptr<FrmBorExchange> open()
    {
        // The window takes the record, the folder holding the settings file and the prompter;
        // iniPath() looks in the same folder.
        auto w = std::make_unique<FrmBorExchange>(record, dir.path(), prompter);
        w->show();
        w->activateWindow();
        // Key presses go to QApplication::focusWidget(), which stays null until the window is
        // active; EXPECT is used here because gtest's ASSERT macros only work in functions
        // returning void.
        EXPECT_TRUE(QTest::qWaitForWindowActive(w.get()));
        return w;
    }

    // Sends the key to whichever widget has the focus now, then processes events so the focus move
    // and any focus-out handling finish before the caller checks the result.
    static void press(Qt::Key key)
    {
        QWidget *focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        QTest::keyClick(focus, key);
        QApplication::processEvents();
    }

    QTemporaryDir dir;
    FakePrompter prompter;
    TestRecord record = workedExample();
};

} // namespace

TEST_F(FrmBorExchangeTest, OpensWithDefaultsAndTheSiteOfTheTest)
{
    auto w = open();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("データ交換用XMLファイル作成"));
    // 7170 × 7365 twips; the buttons' row ends inside it.
    EXPECT_EQ(w->size(), QSize(478, 491));
    // The cancel button's right edge must keep at least 8 pixels clear of the window's right edge.
    EXPECT_LE(w->cancelButton()->geometry().right(), w->width() - 8);
    // Every stored text starts empty because no settings file exists yet; the site name is checked
    // on its own because it comes from the record.
    for (int n = 0; n < ExchangeSettings::StoredTexts; ++n)
        EXPECT_TRUE(w->field(n)->text().isEmpty()) << n;
    EXPECT_EQ(w->field(ExSiteName)->text(), record.SiteNo);
    // Without a settings file the three lists start on these default items.
    EXPECT_EQ(w->codeBox(0)->currentText(), QStringLiteral("02 地形図読み取り"));
    EXPECT_EQ(w->codeBox(1)->currentText(), QStringLiteral("1 1/10秒まで"));
    EXPECT_EQ(w->codeBox(2)->currentText(), QStringLiteral("0 旧測地系"));
    for (int c = 0; c < 3; ++c) {
        QStringList items;
        for (int i = 0; i < w->codeBox(c)->count(); ++i)
            items << w->codeBox(c)->itemText(i);
        EXPECT_EQ(items, ExchangeCodeItems(c)) << "list " << c;
        EXPECT_FALSE(w->codeBox(c)->isEditable()) << "the lists allow only their items";
    }
    // Opening puts the focus on the site name, where the Enter walk in the next test starts and
    // ends.
    EXPECT_EQ(QApplication::focusWidget(), w->field(ExSiteName));
    // A missing settings file is no error: nothing is said on opening.
    EXPECT_TRUE(prompter.said.isEmpty());
}

TEST_F(FrmBorExchangeTest, EnterAndArrowsWalkTheFieldOrder)
{
    auto w = open();
    // The Enter order starts at field 15 and puts each list after the field it follows; 19
    // controls in all (7 + 7 + 5).
    const QList<QWidget *> order = {
        w->field(15), w->field(0), w->field(1), w->field(2), w->field(3),   w->field(4),  w->field(5),
        w->field(6),  w->field(7), w->field(8), w->codeBox(0), w->field(9), w->codeBox(1), w->codeBox(2),
        w->field(10), w->field(11), w->field(12), w->field(13), w->field(14)};

    // Enter through every control and back to the site name; the window
    // neither closes nor runs a button.
    for (int i = 1; i <= order.size(); ++i) {
        // With i running from 1 to 19, i % 19 visits order[1] to order[18] and finally order[0],
        // so the last press must wrap back to the start.
        press(Qt::Key_Return);
        EXPECT_EQ(QApplication::focusWidget(), order[i % order.size()]) << "Enter step " << i;
    }
    EXPECT_TRUE(w->isVisible());
    // Enter must not act as a default button: no settings file is written and no save dialog is
    // asked for.
    EXPECT_FALSE(QFile::exists(iniPath()));
    EXPECT_TRUE(prompter.fileRequests.isEmpty());

    // Down from a text field goes on; from a list it chooses the next item.
    w->field(8)->setFocus();
    press(Qt::Key_Down);
    EXPECT_EQ(QApplication::focusWidget(), w->codeBox(0));
    // A second Down on the list keeps the focus there and moves its choice one item on from the
    // default.
    press(Qt::Key_Down);
    EXPECT_EQ(QApplication::focusWidget(), w->codeBox(0));
    EXPECT_EQ(w->codeBox(0)->currentText(), QStringLiteral("03 単独測位GPS"));
    w->field(14)->setFocus();
    // Down from field 14 wraps to field 15, as the Enter order does.
    press(Qt::Key_Down);
    EXPECT_EQ(QApplication::focusWidget(), w->field(15));

    // Up goes back from a text field.
    struct Step
    {
        QWidget *from;
        QWidget *to;
    };
    // Each pair is one step back in the Enter order, including the wrap from field 0 to field 15
    // and steps that land on a list.
    const Step ups[] = {{w->field(0), w->field(15)},
                        {w->field(9), w->codeBox(0)},
                        {w->field(10), w->codeBox(2)},
                        {w->field(15), w->field(14)},
                        {w->field(3), w->field(2)}};
    for (const Step &s : ups) {
        s.from->setFocus();
        press(Qt::Key_Up);
        EXPECT_EQ(QApplication::focusWidget(), s.to) << s.from->objectName().toStdString();
    }
}

TEST_F(FrmBorExchangeTest, FieldsReformatWhenLeftAndSelectWhenEntered)
{
    auto w = open();
    struct Case
    {
        int field;
        QString typed;
        QString shown;
    };
    // The shown text fixes each field's format: latitude seconds get four decimals (12.5 becomes
    // 12.5000), elevation and DL two, local X three (-3 becomes -3.000); empty stays empty, text
    // that is no number stays as typed, and the folder field is never reformatted.
    const Case cases[] = {
        {ExLatitudeSec, QStringLiteral("12.5"), QStringLiteral("12.5000")},
        {ExLongitudeSec, QString(), QString()},
        {ExLatitudeDeg, QStringLiteral("北緯"), QStringLiteral("北緯")},
        {ExElevation, QStringLiteral("25.3"), QStringLiteral("25.30")},
        {ExLocalX, QStringLiteral("-3"), QStringLiteral("-3.000")},
        {ExLocalDL, QStringLiteral("1.5"), QStringLiteral("1.50")},
        {ExFolder, QStringLiteral("12.5"), QStringLiteral("12.5")},
    };
    for (const Case &c : cases) {
        QLineEdit *edit = w->field(c.field);
        edit->setFocus();
        QApplication::processEvents();
        // Clearing first leaves only this case's text in the field, not what an earlier case or
        // the opening put there.
        edit->clear();
        // QTest types only ASCII; other text arrives as from an input method.
        if (c.typed.toLatin1() == c.typed.toUtf8())
            QTest::keyClicks(edit, c.typed);
        else
            edit->insert(c.typed);
        // Enter moves the focus on, so the field is left by a key and reformats as it loses the
        // focus.
        press(Qt::Key_Return);
        EXPECT_EQ(edit->text(), c.shown) << "field " << c.field;
    }

    // Another window or a context menu taking the focus is no leave.
    QLineEdit *seconds = w->field(ExLatitudeSec);
    seconds->setFocus();
    QApplication::processEvents();
    seconds->setText(QStringLiteral("7.25"));
    // Focus-out events with these reasons are sent straight to the field and must leave the text
    // unchanged; only the real leave by Enter afterwards turns 7.25 into 7.2500.
    for (const Qt::FocusReason reason : {Qt::ActiveWindowFocusReason, Qt::PopupFocusReason}) {
        QFocusEvent away(QEvent::FocusOut, reason);
        QApplication::sendEvent(seconds, &away);
        EXPECT_EQ(seconds->text(), QStringLiteral("7.25")) << "reason " << reason;
    }
    press(Qt::Key_Return);
    EXPECT_EQ(seconds->text(), QStringLiteral("7.2500"));

    // Receiving the focus selects the whole text, by key or by mouse.
    w->field(ExCompany)->setText(QStringLiteral("株式会社アクア地質"));
    w->field(ExSiteName)->setFocus();
    // Enter from the site name goes to ExCompany, the next control in the Enter order.
    press(Qt::Key_Return);
    ASSERT_EQ(QApplication::focusWidget(), w->field(ExCompany));
    EXPECT_EQ(w->field(ExCompany)->selectedText(), QStringLiteral("株式会社アクア地質"));
    w->field(ExOrderer)->setText(QStringLiteral("県土木事務所"));
    // Clicking at (5, 5) gives the field the focus by mouse; the whole text must still come out
    // selected, not just a caret placed.
    QTest::mouseClick(w->field(ExOrderer), Qt::LeftButton, {}, QPoint(5, 5));
    QApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), w->field(ExOrderer));
    EXPECT_EQ(w->field(ExOrderer)->selectedText(), QStringLiteral("県土木事務所"));
}

TEST_F(FrmBorExchangeTest, FinishWritesTheSettingsAndTheNextOpeningReadsThem)
{
    const QString note = QStringLiteral("1,000分の1地形図を0.1mm単位で読み取り");
    {
        // The first window lives in its own block, so it is destroyed before the file is read and
        // the second window opened.
        auto w = open();
        w->field(ExPositionNote)->setText(note);
        w->field(ExCompany)->setText(QStringLiteral("株式会社アクア地質"));
        w->field(ExSiteName)->setText(QStringLiteral("手で変えた地点名"));
        // Index 1 of the third list is the item the reopened window must show as "1 新測地系".
        w->codeBox(2)->setCurrentIndex(1);
        QTest::mouseClick(w->okButton(), Qt::LeftButton);
        EXPECT_FALSE(w->isVisible());
        EXPECT_EQ(w->result(), QDialog::Accepted);
    }
    const QByteArray bytes = exchangeFileBytes(iniPath());
    // 18 CRLF line ends make up the file as written; the note is matched as CP932 bytes followed
    // by CRLF, so it must be stored encoded and on a line of its own.
    EXPECT_EQ(bytes.count("\r\n"), 18);
    EXPECT_TRUE(bytes.contains(EncodeCp932(note).bytes + "\r\n"));
    // The edited site name stays out of the file; the reopened window takes its site from the
    // record, changed here to No.4.
    EXPECT_FALSE(bytes.contains(EncodeCp932(u"手で変えた地点名").bytes)) << "the site name is not stored";

    record.SiteNo = QStringLiteral("No.4");
    auto again = open();
    EXPECT_EQ(again->field(ExPositionNote)->text(), note);
    EXPECT_EQ(again->field(ExCompany)->text(), QStringLiteral("株式会社アクア地質"));
    EXPECT_EQ(again->field(ExSiteName)->text(), QStringLiteral("No.4"));
    EXPECT_EQ(again->codeBox(2)->currentText(), QStringLiteral("1 新測地系"));
}

TEST_F(FrmBorExchangeTest, CancelAndClearLeaveTheFileAlone)
{
    // A file written ahead through SaveExchangeSettings gives the window non-default values to
    // load and a byte image to compare with after cancelling.
    ExchangeSettings stored = DefaultExchangeSettings(QString());
    stored.texts[ExCompany] = QStringLiteral("保存済みの会社");
    stored.codes[0] = QStringLiteral("01 測量（GPS測量含む）");
    ASSERT_TRUE(SaveExchangeSettings(stored, dir.path()).ok);
    const QByteArray before = exchangeFileBytes(iniPath());

    auto w = open();
    EXPECT_EQ(w->field(ExCompany)->text(), QStringLiteral("保存済みの会社"));
    w->field(ExSiteName)->setText(QStringLiteral("別の地点"));
    // Clear puts every field and list back to its default and the record's site name back in
    // place, and leaves the window open.
    QTest::mouseClick(w->clearButton(), Qt::LeftButton);
    EXPECT_EQ(w->field(ExCompany)->text(), QString());
    EXPECT_EQ(w->field(ExSiteName)->text(), record.SiteNo);
    EXPECT_EQ(w->codeBox(0)->currentText(), QStringLiteral("02 地形図読み取り"));
    EXPECT_TRUE(w->isVisible());

    QTest::mouseClick(w->cancelButton(), Qt::LeftButton);
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(w->result(), QDialog::Rejected);
    // Cancelling rejects the dialog, and the settings file must still match its bytes from before
    // the window opened.
    EXPECT_EQ(exchangeFileBytes(iniPath()), before);
}

TEST_F(FrmBorExchangeTest, CreateWritesTheDocumentAndStaysOpen)
{
    auto w = open();
    w->field(ExCompany)->setText(QStringLiteral("A&B地質"));
    const QString path = dir.filePath(QStringLiteral("TS001002.XML"));

    // Cancelling the dialog writes nothing.
    QTest::mouseClick(w->createButton(), Qt::LeftButton);
    // No save path is queued, so the fake prompter returns an empty path, which the window takes
    // as a cancelled dialog; the request is still checked for its suggested name and filters.
    ASSERT_EQ(prompter.fileRequests.size(), 1);
    const Prompter::FileRequest &request = prompter.fileRequests.constFirst();
    EXPECT_EQ(request.fileName, QStringLiteral("TSnnnmmm.XML"));
    EXPECT_EQ(request.filters,
              QStringList({QStringLiteral("交換ファイル (*.XML)"), QStringLiteral("すべてのファイル (*.*)")}));
    EXPECT_EQ(request.filterIndex, 0);
    EXPECT_FALSE(QFile::exists(path));

    prompter.savePaths.push_back(path);
    QTest::mouseClick(w->createButton(), Qt::LeftButton);
    const QByteArray xml = exchangeFileBytes(path);
    ASSERT_FALSE(xml.isEmpty());
    // The ampersand is escaped as &amp; and the element ends with CRLF, both matched as CP932
    // bytes.
    EXPECT_TRUE(xml.contains(EncodeCp932(u"<調査業者名>A&amp;B地質</調査業者名>\r\n").bytes));
    EXPECT_TRUE(xml.contains(EncodeCp932(u"<直線勾配法_透水係数>2.93E-6</直線勾配法_透水係数>").bytes));
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(prompter.said.isEmpty()) << "success shows no message";
    // settings() holds the typed company once Create has run, yet only Finish writes the settings
    // file.
    EXPECT_EQ(w->settings().texts[ExCompany], QStringLiteral("A&B地質"));

    // Taken but not finished: gone at the next opening.
    EXPECT_FALSE(QFile::exists(iniPath()));
    // Destroying the window without Finish loses what Create took, so the next opening starts with
    // an empty company.
    w.reset();
    auto again = open();
    EXPECT_EQ(again->field(ExCompany)->text(), QString());
}

TEST_F(FrmBorExchangeTest, FileErrorsAreReportedWithThePath)
{
    // An unreadable JFTEXCH.INI: the defaults, and the reason said.
    {
        // Two NUL bytes after the first line make the file unreadable to the window; the block
        // closes the file before the window reads it.
        QFile file(iniPath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray("a\r\n\0\0", 5));
    }
    auto w = open();
    ASSERT_EQ(prompter.said.size(), 1);
    // Error messages share one shape: the title, a newline, then the path concerned.
    EXPECT_EQ(prompter.said[0].text, prompter.said[0].title + QLatin1Char('\n') + iniPath());
    EXPECT_EQ(w->codeBox(0)->currentText(), QStringLiteral("02 地形図読み取り"));

    // A document that cannot be written.
    const QString bad = dir.filePath(QStringLiteral("none/TS.XML"));
    prompter.savePaths.push_back(bad);
    QTest::mouseClick(w->createButton(), Qt::LeftButton);
    ASSERT_EQ(prompter.said.size(), 2);
    EXPECT_EQ(prompter.said[1].text, prompter.said[1].title + QLatin1Char('\n') + bad);
    EXPECT_FALSE(prompter.said[1].title.isEmpty());

    // Settings that cannot be saved keep the window open.
    FrmBorExchange lost(record, dir.filePath(QStringLiteral("gone")), prompter);
    lost.show();
    lost.field(ExCompany)->setText(QStringLiteral("会社"));
    QTest::mouseClick(lost.okButton(), Qt::LeftButton);
    EXPECT_TRUE(lost.isVisible());
    ASSERT_EQ(prompter.said.size(), 3);
    EXPECT_TRUE(prompter.said[2].text.endsWith(QStringLiteral("JFTEXCH.INI")));
}

TEST_F(FrmBorExchangeTest, MainWindowCommandOpensTheWindowOnItsTest)
{
    WLdata main(dir.path(), &prompter);
    main.openTestFile(QStringLiteral(AQUIVO_TEST_DATA "/exchange/worked_nonsteady.jfe"));
    ASSERT_EQ(main.record().SiteNo, QStringLiteral("No.1（GH=25.30m）"));
    ASSERT_TRUE(main.mnuMkXML->isEnabled());

    QString siteShown;
    bool modal = false;
    // The command runs the window modally, so the checks have to run inside its event loop: a zero
    // timer fires once that loop starts, records what the window shows and cancels it.
    QTimer::singleShot(0, [&] {
        for (QWidget *top : QApplication::topLevelWidgets()) {
            // Only the visible exchange window is used; other top-level widgets are skipped.
            if (auto *w = qobject_cast<FrmBorExchange *>(top); w && w->isVisible()) {
                modal = w->isModal();
                siteShown = w->field(ExSiteName)->text();
                w->cancelButton()->click();
            }
        }
    });
    main.mnuMkXML->trigger();
    // modal and siteShown are read only after trigger() returns, which happens once the timer has
    // cancelled the window.
    EXPECT_TRUE(modal);
    EXPECT_EQ(siteShown, QStringLiteral("No.1（GH=25.30m）"));
}
