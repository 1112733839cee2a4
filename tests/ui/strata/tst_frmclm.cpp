/*
 * Drives the FrmClm strata window through its widgets with a fake prompter and checks how edits,
 * page switches, row inserts and deletes, the stratum-name list and file opening and saving reach
 * the StrataTable and the disk. Each test fills the fixture's table, opens the window over a
 * temporary directory, then moves focus, presses keys or clicks buttons, and processes events
 * after each step so focus changes and the slots they trigger have run before the checks. The
 * prompter is given paths and answers beforehand and keeps every message and file request, which
 * the tests inspect afterwards. Files are read back as raw bytes so that line ends and CP932 text
 * can be compared exactly.
 */
#include "fakeprompter.h"

#include "core/cp932.h"
#include "strata/stratafile.h"
#include "strata/stratumnames.h"
#include "ui/strata/frmclm.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace aquivo;
using aquivo::test::FakePrompter;

namespace {

// A file that cannot be opened reads as an empty array, so a missing file compares as having no
// line ends and no content.
QByteArray strataFileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The text is encoded with EncodeCp932 so inputs carry the same encoding the window reads; the
// ASSERT in this void helper only returns from the helper, not from the calling test.
void writeText(const QString &path, const QString &text)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(EncodeCp932(text).bytes);
}

// Collects the combo box items in order so they can be compared with a whole name list.
QStringList listItems(const QComboBox *box)
{
    QStringList items;
    for (int i = 0; i < box->count(); ++i)
        items << box->itemText(i);
    return items;
}

// Entry i: depth i + 1.25, name "Li"; count entries filled.
StrataTable filledTable(int count)
{
    StrataTable table;
    for (int i = 0; i < count; ++i)
        table.entries[std::size_t(i)] = {float(i) + 1.25f, QStringLiteral("L%1").arg(i)};
    return table;
}

// Each test gets a fresh directory, prompter and table; edits made in the window are read back
// from this table, so the window must work on this same object.
class FrmClmTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }

    QString path(const QString &name) const { return dir.filePath(name); }

    // The directory is passed as the place for the name list, as StratumNamesPath(dir.path()) in
    // the tests shows; waiting for activation lets focus and key presses reach the window, and
    // EXPECT rather than ASSERT still returns the window.
    std::unique_ptr<FrmClm> open()
    {
        auto w = std::make_unique<FrmClm>(table, dir.path(), prompter);
        w->show();
        w->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(w.get()));
        return w;
    }

    static void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QWidget *focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        // Access keys are shortcuts, which only the window's event path runs;
        // a button shows itself pressed for a moment before it clicks.
        if (modifiers & Qt::AltModifier) {
            QTest::keyClick(focus->window()->windowHandle(), key, modifiers);
            QTest::qWait(250);
        } else {
            QTest::keyClick(focus, key, modifiers);
        }
        // Processing events lets focus moves and the handlers a key triggers finish before the
        // caller checks anything.
        QApplication::processEvents();
    }

    static void focus(QWidget *w)
    {
        w->setFocus(Qt::MouseFocusReason);
        // Moving focus also makes the previously focused field lose it, which the tests rely on to
        // have the window take a field's text when it is left.
        QApplication::processEvents();
    }

    // Types into a name field as an input method would.
    static void typeName(QComboBox *box, const QString &text)
    {
        focus(box);
        // Selecting everything first makes the insert replace the field's whole text in one edit.
        box->lineEdit()->selectAll();
        box->lineEdit()->insert(text);
    }

    // Fields are joined with spaces, so an empty row reads, for example, "(&2)  " with two spaces.
    static QStringList shownRows(const FrmClm &w)
    {
        QStringList rows;
        for (int i = 0; i < FrmClm::Rows; ++i)
            rows << w.rowLabel(i)->text() + QLatin1Char(' ') + w.depthField(i)->text() + QLatin1Char(' ')
                        + w.nameField(i)->currentText();
        return rows;
    }

    QTemporaryDir dir;
    FakePrompter prompter;
    StrataTable table;
};

} // namespace

TEST_F(FrmClmTest, FirstOpeningCreatesTheNameListAndShowsTheTable)
{
    table = filledTable(3);
    table.entries[1].depth = 0.0f; // a row of depth 0 is shown empty
    table.currentFile = path(QStringLiteral("BH1.CLM"));
    const StrataTable before = table;
    auto w = open();

    EXPECT_EQ(w->windowTitle(), QStringLiteral("地層区分"));
    EXPECT_EQ(w->size(), QSize(339, 382)); // 5085 × 5730 twips
    EXPECT_LE(w->closeButton()->geometry().right(), w->width());
    // The first opening writes the name list to disk; the check counts its line ends, which is 10.
    EXPECT_EQ(strataFileBytes(StratumNamesPath(dir.path())).count("\r\n"), 10);
    for (int i = 0; i < FrmClm::Rows; ++i)
        EXPECT_EQ(listItems(w->nameField(i)), DefaultStratumNames()) << "row " << i;
    // Row 2 is empty because its depth is 0, and row 4 is empty because only three entries were
    // filled.
    EXPECT_EQ(shownRows(*w).mid(0, 4),
              (QStringList{QStringLiteral("(&1) 1.25 L0"), QStringLiteral("(&2)  "), QStringLiteral("(&3) 3.25 L2"),
                           QStringLiteral("(&4)  ")}));
    // The tenth row's label puts the access-key marker before the 0, giving "(1&0)".
    EXPECT_EQ(w->rowLabel(9)->text(), QStringLiteral("(1&0)"));
    EXPECT_EQ(w->fileField()->text(), table.currentFile);
    EXPECT_TRUE(w->pageOption(0)->isChecked());
    EXPECT_EQ(QApplication::focusWidget(), w->depthField(0));
    // Showing changes nothing: the hidden name stays in the table.
    EXPECT_EQ(table.entries, before.entries);
    EXPECT_TRUE(prompter.said.isEmpty());
}

TEST_F(FrmClmTest, EnterAndArrowsWalkTheRows)
{
    auto w = open();
    struct Step
    {
        QWidget *from;
        Qt::Key key;
        QWidget *to;
    };
    // Return moves from a depth field to its name field and then to the next row's depth field;
    // the last row wraps to row 1, Up and Down wrap between rows 1 and 10, and from the file field
    // Up goes to the first page option.
    const Step steps[] = {
        {w->depthField(0), Qt::Key_Return, w->nameField(0)},
        {w->nameField(0), Qt::Key_Return, w->depthField(1)},
        {w->nameField(9), Qt::Key_Enter, w->depthField(0)},
        {w->depthField(4), Qt::Key_Down, w->depthField(5)},
        {w->depthField(9), Qt::Key_Down, w->depthField(0)},
        {w->depthField(0), Qt::Key_Up, w->depthField(9)},
        {w->fileField(), Qt::Key_Return, w->depthField(0)},
        {w->fileField(), Qt::Key_Down, w->depthField(0)},
        {w->fileField(), Qt::Key_Up, w->pageOption(0)},
    };
    for (const Step &s : steps) {
        focus(s.from);
        press(s.key);
        EXPECT_EQ(QApplication::focusWidget(), s.to)
            << s.from->objectName().toStdString() << " key " << s.key;
    }
    // Enter on the last row neither closes the window nor opens a file dialog.
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(prompter.fileRequests.isEmpty());
}

TEST_F(FrmClmTest, DepthIsReadAsTypedAndShownWithTwoDecimalsWhenLeft)
{
    auto w = open();
    const struct
    {
        const char *typed;
        float depth;
        const char *shown;
    } cases[] = {
        {"12.3", 12.3f, "12.30"}, {"7.456", 7.46f, "7.46"}, {"-3", -3.0f, "-3.00"},
        {"5m", 5.0f, "5m"},       {"abc", 0.0f, "abc"},     {"", 0.0f, ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        QLineEdit *depth = w->depthField(2);
        focus(depth);
        // Each case starts from an empty field, so typed texts do not run together.
        depth->clear();
        QTest::keyClicks(depth, QString::fromUtf8(c.typed));
        press(Qt::Key_Return);
        EXPECT_EQ(depth->text(), QString::fromUtf8(c.shown));
        EXPECT_FLOAT_EQ(table.entries[2].depth, c.depth);
    }
    typeName(w->nameField(2), QStringLiteral("砂礫"));
    EXPECT_EQ(table.entries[2].name, QStringLiteral("砂礫"));
    // Index 1 of the default list is the name the check expects.
    w->nameField(2)->setCurrentIndex(1); // picked from the list
    EXPECT_EQ(table.entries[2].name, QStringLiteral("砂質土"));
}

TEST_F(FrmClmTest, PageSwitchShowsTheSecondTenRowsRounded)
{
    table = filledTable(13);
    // The window shows 12.345 as 12.35, and the table then takes that rounded value back.
    table.entries[11].depth = 12.345f;
    auto w = open();
    QTest::mouseClick(w->pageOption(1), Qt::LeftButton);
    EXPECT_EQ(w->page(), 1);
    // Page 1 labels its rows 11 to 20; row 14 is empty because only 13 entries were filled.
    EXPECT_EQ(shownRows(*w).mid(0, 4),
              (QStringList{QStringLiteral("(1&1) 11.25 L10"), QStringLiteral("(1&2) 12.35 L11"),
                           QStringLiteral("(1&3) 13.25 L12"), QStringLiteral("(1&4)  ")}));
    EXPECT_EQ(w->rowLabel(9)->text(), QStringLiteral("(2&0)"));
    // The shown texts are taken back: the depth keeps two decimals.
    EXPECT_FLOAT_EQ(table.entries[11].depth, 12.35f);

    // An edit on page 1 lands in entry 10 + row.
    QLineEdit *depth = w->depthField(5);
    focus(depth);
    QTest::keyClicks(depth, QStringLiteral("40"));
    EXPECT_FLOAT_EQ(table.entries[15].depth, 40.0f);
    // Entry 5 keeps its value from filledTable: 5 + 1.25 = 6.25.
    EXPECT_EQ(table.entries[5].depth, 6.25f);

    // Alt+T returns to page 0, as the checks after it show.
    press(Qt::Key_T, Qt::AltModifier);
    EXPECT_EQ(w->page(), 0);
    EXPECT_EQ(w->rowLabel(0)->text(), QStringLiteral("(&1)"));
    EXPECT_EQ(w->depthField(0)->text(), QStringLiteral("1.25"));
}

TEST_F(FrmClmTest, InsertAndDeleteShiftTheRowsAtTheCurrentRow)
{
    table = filledTable(20);
    auto w = open();

    // Deleting row 1 brings row 11 into row 10.
    focus(w->nameField(0));
    // The delete acts on the row of the focused field; the entries below move up by one, and the
    // last of the 20 filled entries becomes empty.
    QTest::mouseClick(w->deleteButton(), Qt::LeftButton);
    EXPECT_EQ(table.entries[0].name, QStringLiteral("L1"));
    EXPECT_EQ(w->nameField(9)->currentText(), QStringLiteral("L10"));
    EXPECT_EQ(table.entries[19], StrataEntry{});
    // After a delete, focus goes to the first depth field; after an insert it stays on the current
    // row's depth field.
    EXPECT_EQ(QApplication::focusWidget(), w->depthField(0));

    // Inserting at row 3 shows it twice; row 19 moves to row 20 and the
    // emptied row 20 to the spare.
    focus(w->depthField(2));
    press(Qt::Key_I, Qt::AltModifier);
    EXPECT_EQ(w->nameField(2)->currentText(), QStringLiteral("L3"));
    EXPECT_EQ(w->nameField(3)->currentText(), QStringLiteral("L3"));
    EXPECT_EQ(w->nameField(4)->currentText(), QStringLiteral("L4"));
    // The table holds an entry after the twentieth shown row, so the insert pushes row 19's name
    // there without losing it.
    EXPECT_EQ(table.entries[19].name, QStringLiteral("L19"));
    EXPECT_EQ(table.entries[20], StrataEntry{});
    EXPECT_EQ(QApplication::focusWidget(), w->depthField(2));

    // Inserting at row 20 only duplicates it into the spare.
    QTest::mouseClick(w->pageOption(1), Qt::LeftButton);
    focus(w->depthField(9));
    QTest::mouseClick(w->insertButton(), Qt::LeftButton);
    EXPECT_EQ(table.entries[19].name, QStringLiteral("L19"));
    EXPECT_EQ(table.entries[20].name, QStringLiteral("L19"));
    EXPECT_EQ(table.entries[18].name, QStringLiteral("L18"));
}

TEST_F(FrmClmTest, LeavingANameMakesItTheFirstOfferedAndClosingWritesTheList)
{
    // The names 名0, 名1 and onward are saved before opening, so the window loads this list instead
    // of the defaults.
    QStringList full;
    for (int i = 0; i < StratumNameCount; ++i)
        full << QStringLiteral("名%1").arg(i);
    ASSERT_TRUE(SaveStratumNames(full, dir.path()).ok);
    auto w = open();
    ASSERT_EQ(w->stratumNames(), full);

    typeName(w->nameField(3), QStringLiteral("泥岩"));
    press(Qt::Key_Tab);
    // A new name left behind goes first, and the list keeps its length, so the expected list is
    // the typed name followed by the first 19 of the old list.
    QStringList expected = QStringList{QStringLiteral("泥岩")} + full.mid(0, 19);
    EXPECT_EQ(w->stratumNames(), expected);
    for (int i = 0; i < FrmClm::Rows; ++i)
        EXPECT_EQ(listItems(w->nameField(i)), expected) << "row " << i;
    EXPECT_EQ(w->nameField(3)->currentText(), QStringLiteral("泥岩"));

    // A name further down moves up; an empty field left behind changes nothing.
    typeName(w->nameField(4), QStringLiteral("名5"));
    press(Qt::Key_Return);
    focus(w->nameField(6));
    press(Qt::Key_Tab);
    // After 泥岩 was put in front, 名5 sits at index 6; leaving it moves that name to the front.
    expected.move(6, 0);
    EXPECT_EQ(w->stratumNames(), expected);

    // Closing writes the list; the name typed last counts though Escape
    // leaves the field without a focus change.
    typeName(w->nameField(7), QStringLiteral("礫岩"));
    // Escape closes the window, and the name typed in row 8 still reaches both the saved list and
    // the table.
    press(Qt::Key_Escape);
    EXPECT_FALSE(w->isVisible());
    expected.prepend(QStringLiteral("礫岩"));
    expected.removeLast();
    EXPECT_EQ(LoadStratumNames(dir.path()).names, expected);
    EXPECT_EQ(table.entries[7].name, QStringLiteral("礫岩"));
}

TEST_F(FrmClmTest, ClearEmptiesTheTableAndTheFileButNotTheNameField)
{
    table = filledTable(4);
    table.currentFile = path(QStringLiteral("BH1.CLM"));
    ASSERT_TRUE(WriteStrataFile(table).ok);
    auto w = open();
    focus(w->nameField(3));
    // Clearing acts on the whole table, not only the focused row, and it forgets the current file.
    QTest::mouseClick(w->clearButton(), Qt::LeftButton);
    EXPECT_EQ(table.entries, StrataTable{}.entries);
    EXPECT_TRUE(table.currentFile.isEmpty());
    // The file field keeps showing the old path although the table's current file is now empty.
    EXPECT_EQ(w->fileField()->text(), path(QStringLiteral("BH1.CLM")));
    EXPECT_TRUE(w->depthField(0)->text().isEmpty());
    EXPECT_TRUE(w->nameField(3)->currentText().isEmpty());
    EXPECT_EQ(QApplication::focusWidget(), w->depthField(0));

    // Overwriting now asks for a name, proposing none; cancelling writes nothing.
    QTest::mouseClick(w->overwriteButton(), Qt::LeftButton);
    ASSERT_EQ(prompter.fileRequests.size(), 1);
    EXPECT_TRUE(prompter.fileRequests[0].fileName.isEmpty());
    EXPECT_EQ(prompter.fileRequests[0].filters[0], QStringLiteral("地層区分ファイル (*.CLM)"));
    StrataTable onDisk;
    onDisk.currentFile = path(QStringLiteral("BH1.CLM"));
    // Reading the file back shows that the cancelled overwrite left the earlier contents, such as
    // L3 in entry 3, in place.
    ASSERT_TRUE(ReadStrataFile(onDisk).ok);
    EXPECT_EQ(onDisk.entries[3].name, QStringLiteral("L3"));
}

TEST_F(FrmClmTest, OpeningABoringLogAndSavingItAsAStrataFile)
{
    const QString bor = path(QStringLiteral("BH2.BOR"));
    QStringList lines{QStringLiteral("TPJ Ge201")};
    // The log has a first line and twenty header lines, then depth-and-name lines each followed by
    // -1, ending with a second -1.
    for (int i = 2; i <= 21; ++i)
        lines << QStringLiteral("header");
    lines << QStringLiteral("2.5 表土") << QStringLiteral("-1") << QStringLiteral("0 記事") << QStringLiteral("-1")
          << QStringLiteral("8.125 砂礫") << QStringLiteral("-1") << QStringLiteral("-1");
    writeText(bor, lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
    // These bytes are kept to show later that saving as CLM does not touch the log.
    const QByteArray borBytes = strataFileBytes(bor);

    // Fifteen filled entries and page 1 let the test show that opening resets the page to 0 and
    // empties the later entries, such as entry 10.
    table = filledTable(15);
    auto w = open();
    QTest::mouseClick(w->pageOption(1), Qt::LeftButton);
    prompter.openPaths.push_back(bor);
    QTest::mouseClick(w->openButton(), Qt::LeftButton);
    ASSERT_EQ(prompter.fileRequests.size(), 1);
    EXPECT_EQ(prompter.fileRequests[0].filters,
              (QStringList{QStringLiteral("すべてのファイル (*.*)"), QStringLiteral("地層区分ファイル (*.CLM)"),
                           QStringLiteral("柱状KOLVAファイル (*.BOR)"),
                           QStringLiteral("岩盤柱状KOLVAファイル (*.GAN)")}));
    EXPECT_TRUE(prompter.said.isEmpty());
    EXPECT_EQ(table.currentFile, bor);
    EXPECT_EQ(w->fileField()->text(), bor);
    EXPECT_EQ(w->page(), 0);
    EXPECT_TRUE(w->pageOption(0)->isChecked());
    // A row of depth 0 is shown empty, and so loses its name.
    EXPECT_EQ(shownRows(*w).mid(0, 4),
              (QStringList{QStringLiteral("(&1) 2.50 表土"), QStringLiteral("(&2)  "),
                           QStringLiteral("(&3) 8.13 砂礫"), QStringLiteral("(&4)  ")}));
    EXPECT_EQ(table.entries[1], StrataEntry{});
    // 8.125 is shown as 8.13, and the table takes that rounded value back.
    EXPECT_FLOAT_EQ(table.entries[2].depth, 8.13f);
    EXPECT_EQ(table.entries[10], StrataEntry{});
    EXPECT_EQ(QApplication::focusWidget(), w->depthField(0));

    // Overwriting proposes the CLM name and leaves the boring log alone.
    const QString clm = path(QStringLiteral("BH2.CLM"));
    prompter.savePaths.push_back(clm);
    QTest::mouseClick(w->overwriteButton(), Qt::LeftButton);
    ASSERT_EQ(prompter.fileRequests.size(), 2);
    EXPECT_EQ(prompter.fileRequests[1].fileName, clm);
    EXPECT_EQ(strataFileBytes(bor), borBytes);
    const QByteArray written = strataFileBytes(clm);
    // The written strata file has 20 line ends; depth 2.5 is written without the trailing zero it
    // is shown with, and the emptied row is written as 0 with an empty name.
    EXPECT_EQ(written.count("\r\n"), 20);
    EXPECT_TRUE(written.startsWith(EncodeCp932(QStringLiteral("2.5,\"表土\"\r\n0,\"\"\r\n8.13,\"砂礫\"\r\n")).bytes));
    EXPECT_EQ(table.currentFile, clm);
    EXPECT_EQ(w->fileField()->text(), clm);

    // Now the file is a strata file: overwriting asks nothing.
    typeName(w->nameField(1), QStringLiteral("粘土"));
    QTest::mouseClick(w->overwriteButton(), Qt::LeftButton);
    EXPECT_EQ(prompter.fileRequests.size(), 2);
    EXPECT_TRUE(strataFileBytes(clm).contains(EncodeCp932(QStringLiteral("0,\"粘土\"")).bytes));
}

TEST_F(FrmClmTest, OpeningAFileOfNoKnownKindChangesNothingAndSaysSo)
{
    table = filledTable(2);
    table.currentFile = path(QStringLiteral("BH1.CLM"));
    const StrataTable before = table;
    const QString other = path(QStringLiteral("notes.BOR"));
    // The file has a BOR name but strata-file content, which the open code does not accept.
    writeText(other, QStringLiteral("1.5,\"粘性土\"\r\n"));
    auto w = open();

    prompter.openPaths.push_back(other);
    QTest::mouseClick(w->openButton(), Qt::LeftButton);
    ASSERT_EQ(prompter.said.size(), 1);
    // The message text is its title, a newline, then the path in native separators.
    EXPECT_EQ(prompter.said[0].text, prompter.said[0].title + QLatin1Char('\n') + QDir::toNativeSeparators(other));
    EXPECT_EQ(prompter.said[0].icon, Prompter::Icon::Critical);
    EXPECT_EQ(table.entries, before.entries);
    EXPECT_EQ(table.currentFile, before.currentFile);
    EXPECT_EQ(w->fileField()->text(), before.currentFile);

    // Cancelling the dialog is silent.
    QTest::mouseClick(w->openButton(), Qt::LeftButton);
    EXPECT_EQ(prompter.said.size(), 1);
    EXPECT_EQ(table.entries, before.entries);
}

TEST_F(FrmClmTest, SaveTakesACLMNameAndReportsAFailedWrite)
{
    table = filledTable(3);
    auto w = open();
    // The dot in the folder name checks that only the file's own extension is replaced.
    const QString folder = path(QStringLiteral("site.2024"));
    ASSERT_TRUE(QDir().mkpath(folder));

    // The chosen name's extension becomes CLM; a "." in the folder stays.
    prompter.savePaths.push_back(folder + QStringLiteral("/BH3.txt"));
    QTest::mouseClick(w->saveButton(), Qt::LeftButton);
    const QString saved = folder + QStringLiteral("/BH3.CLM");
    EXPECT_EQ(strataFileBytes(saved).count("\r\n"), 20);
    EXPECT_EQ(table.currentFile, saved);
    EXPECT_EQ(w->fileField()->text(), saved);
    EXPECT_FALSE(QFile::exists(folder + QStringLiteral("/BH3.txt")));

    // "保存" asks again even for an existing strata file; a name that became
    // an existing file is asked about, and No writes nothing.
    table.entries[0].name = QStringLiteral("変更");
    // A name without an extension becomes BH3.CLM, which already exists, so the window asks first,
    // and the queued No stops the write.
    prompter.savePaths.push_back(folder + QStringLiteral("/BH3"));
    prompter.answers.push_back(Prompter::Answer::No);
    QTest::mouseClick(w->saveButton(), Qt::LeftButton);
    // The save dialog proposes the current file as its name.
    EXPECT_EQ(prompter.fileRequests.back().fileName, saved);
    ASSERT_EQ(prompter.said.size(), 1);
    EXPECT_TRUE(prompter.said[0].question);
    EXPECT_FALSE(strataFileBytes(saved).contains(EncodeCp932(QStringLiteral("変更")).bytes));

    // A folder that is gone: the user is told and the table keeps its file.
    prompter.savePaths.push_back(path(QStringLiteral("gone/BH4.CLM")));
    QTest::mouseClick(w->saveButton(), Qt::LeftButton);
    ASSERT_EQ(prompter.said.size(), 2);
    EXPECT_FALSE(prompter.said[1].question);
    EXPECT_EQ(prompter.said[1].text, prompter.said[1].title + QLatin1Char('\n') + QDir::toNativeSeparators(path(QStringLiteral("gone/BH4.CLM"))));
    EXPECT_FALSE(prompter.said[1].title.isEmpty());
    // The failed write leaves the table's current file at the last successful save.
    EXPECT_EQ(table.currentFile, saved);

    // A typed name of a file that does not exist yet asks for the name first.
    w->fileField()->setText(path(QStringLiteral("new.CLM")));
    EXPECT_EQ(table.currentFile, path(QStringLiteral("new.CLM")));
    QTest::mouseClick(w->overwriteButton(), Qt::LeftButton);
    EXPECT_EQ(prompter.fileRequests.back().fileName, path(QStringLiteral("new.CLM")));
    // No save path is queued, so the request is cancelled and nothing is created.
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("new.CLM"))));
}

TEST_F(FrmClmTest, ProblemsWithTheNameListAndUnwritableCharactersAreReported)
{
    // A folder where the name list should be: it can be neither read nor
    // written, and the window still works with the default names.
    ASSERT_TRUE(QDir().mkpath(StratumNamesPath(dir.path())));
    // This name has no CP932 form, so each of its two characters is written as "?".
    table.entries[0] = {2.0f, QStringLiteral("한국")};
    auto w = open();
    // QTRY_COMPARE keeps processing events until the count reaches 1 or times out, so a message
    // shown after opening still counts.
    QTRY_COMPARE(prompter.said.size(), 1);
    EXPECT_EQ(prompter.said[0].text, prompter.said[0].title + QLatin1Char('\n') + QDir::toNativeSeparators(StratumNamesPath(dir.path())));
    EXPECT_EQ(listItems(w->nameField(0)), DefaultStratumNames());

    // A name the file cannot hold is written as "?" and the user told which.
    prompter.savePaths.push_back(path(QStringLiteral("BH5.CLM")));
    QTest::mouseClick(w->saveButton(), Qt::LeftButton);
    // Depth 2.0 is written as "2".
    EXPECT_TRUE(strataFileBytes(path(QStringLiteral("BH5.CLM"))).startsWith("2,\"??\"\r\n"));
    ASSERT_EQ(prompter.said.size(), 2);
    EXPECT_EQ(prompter.said[1].icon, Prompter::Icon::Warning);
    EXPECT_TRUE(prompter.said[1].text.contains(QStringLiteral("한국")));

    // Closing tries to write the name list again; the folder in its place makes that fail, and the
    // failure is reported as a third message.
    QTest::mouseClick(w->closeButton(), Qt::LeftButton);
    EXPECT_FALSE(w->isVisible());
    ASSERT_EQ(prompter.said.size(), 3);
    EXPECT_EQ(prompter.said[2].text, prompter.said[2].title + QLatin1Char('\n') + QDir::toNativeSeparators(StratumNamesPath(dir.path())));
}
