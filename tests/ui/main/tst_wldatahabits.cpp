// The habits of a desktop program in the main window: undo, keys, access
// keys, recent files, dropping a file.
#include "wldatafixture.h"

#include "core/desktopsettings.h"
#include "core/settings.h"
#include "ui/diagnostics/frmdiagnostics.h"
#include "ui/dialogs/frmabout.h"
#include "ui/dialogs/frmgroption.h"
#include "ui/dialogs/frmhelp.h"
#include "ui/dialogs/frmpdialog.h"
#include "ui/list/resultlist.h"
#include "ui/exchange/frmborexchange.h"
#include "ui/exchange/frmdenshinouhin.h"
#include "ui/list/ichiranhyo.h"
#include "ui/logger/frmtorikomi.h"
#include "ui/sheet/datasheet.h"
#include "ui/strata/frmclm.h"

#include <QAbstractButton>
#include <QAction>
#include <QClipboard>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPointer>
#include <QRadioButton>
#include <QTabWidget>
#include <QUrl>

#include <algorithm>
#include <map>

using namespace aquivo;
using aquivo::test::testData;
using aquivo::test::WLdataTest;
using F = EntryField;

namespace {

// One printer, so the printer settings show every control.
class OnePrinter : public PrinterSystem
{
public:
    QList<InstalledPrinter> printers() const override
    {
        return {{QStringLiteral("Laser_Office"), QStringLiteral("Laser LX-400"), QStringLiteral("1F"), 9, 7, 1, 1}};
    }
    QString defaultDevice() const override { return QStringLiteral("Laser_Office"); }
};

// The letter after a single "&" ("&&" is a plain ampersand); 0 when none.
QChar accessKey(const QString &text)
{
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text.at(i) != QLatin1Char('&'))
            continue;
        if (text.at(i + 1) == QLatin1Char('&')) {
            ++i;
            continue;
        }
        return text.at(i + 1).toUpper();
    }
    return QChar();
}

// Every access key a window answers to, with what carries it: its visible
// buttons, labels, frames and tabs, and its menu bar's menus.
std::multimap<QChar, QString> accessKeys(QWidget *window)
{
    std::multimap<QChar, QString> keys;
    const auto add = [&](const QString &text) {
        if (const QChar k = accessKey(text); !k.isNull())
            keys.emplace(k, text);
    };
    for (QWidget *w : window->findChildren<QWidget *>()) {
        if (!w->isVisibleTo(window) || w->window() != window)
            continue;
        if (auto *b = qobject_cast<QAbstractButton *>(w))
            add(b->text());
        else if (auto *l = qobject_cast<QLabel *>(w); l && l->buddy())
            add(l->text());
        else if (auto *g = qobject_cast<QGroupBox *>(w))
            add(g->title());
        else if (auto *t = qobject_cast<QTabWidget *>(w)) {
            for (int i = 0; i < t->count(); ++i)
                add(t->tabText(i));
        }
    }
    if (auto *main = qobject_cast<QMainWindow *>(window)) {
        for (QAction *menu : main->menuBar()->actions())
            add(menu->text());
    }
    return keys;
}

// The keys held twice, as "X: a / b" lines; empty when none clash.
QStringList clashes(QWidget *window)
{
    const auto keys = accessKeys(window);
    QStringList out;
    for (auto it = keys.begin(); it != keys.end(); it = keys.upper_bound(it->first)) {
        if (keys.count(it->first) < 2)
            continue;
        QStringList holders;
        for (auto [a, b] = keys.equal_range(it->first); a != b; ++a)
            holders << a->second;
        out << QString(it->first) + QStringLiteral(": ") + holders.join(QStringLiteral(" / "));
    }
    return out;
}

} // namespace

// Typing, a reading, an option and a row insert are each one step; undo
// walks back to the opened test and clears the flag, redo walks forward,
// and the analysis follows each step.
TEST_F(WLdataTest, UndoAndRedoWalkEveryEditWithTheKeys)
{
    auto w = openWorked();
    const QString k = w->kBox()->text();
    auto *weather = static_cast<QLineEdit *>(w->fieldWidget(F::PWL5));
    const QString opened = w->record().Weather;
    enter(weather, QStringLiteral("雨のち晴れ"));
    enter(w->levelBox(3), QStringLiteral("5"));
    const QString kAfterLevel = w->kBox()->text();
    ASSERT_NE(kAfterLevel, k);
    QTest::mouseClick(w->timingOption(1), Qt::LeftButton);
    focus(w->levelBox(6));
    QTest::mouseClick(w->insertButton(), Qt::LeftButton);
    EXPECT_EQ(w->record().ReadingCount, 10);
    EXPECT_TRUE(w->windowTitle().endsWith(QLatin1Char('*')));

    // Ctrl+Z from a box with nothing of its own to undo.
    focus(w->fieldWidget(F::PWL8));
    press(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(w->record().ReadingCount, 9);
    press(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(w->record().EquilibriumTiming, 0);
    EXPECT_TRUE(w->timingOption(0)->isChecked());
    press(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_FLOAT_EQ(w->record().Level[4][0], 4.6f);
    EXPECT_EQ(w->levelBox(3)->text(), QStringLiteral("4.600"));
    EXPECT_EQ(w->kBox()->text(), k);
    press(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(w->record().Weather, opened);
    EXPECT_EQ(weather->text(), opened);
    // Back at the opened test: unmodified, nothing more to undo.
    EXPECT_EQ(w->record().ChangeFlag, 0);
    EXPECT_FALSE(w->windowTitle().endsWith(QLatin1Char('*')));
    EXPECT_FALSE(w->mnuUndo->isEnabled());

    press(Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(w->record().Weather, QStringLiteral("雨のち晴れ"));
    press(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_FLOAT_EQ(w->record().Level[4][0], 5.0f);
    EXPECT_EQ(w->kBox()->text(), kAfterLevel);
    EXPECT_EQ(w->record().ChangeFlag, 1);
}

// Ctrl+Z in a box with typing of its own undoes that first; once used up,
// the window's last edit.
TEST_F(WLdataTest, CtrlZUndoesTheBoxFirstThenTheWindow)
{
    auto w = openWorked();
    const QString geology = w->record().Geology;
    enter(w->fieldWidget(F::PWL8), QStringLiteral("花崗岩"));
    auto *weather = static_cast<QLineEdit *>(w->fieldWidget(F::PWL5));
    const QString opened = w->record().Weather;
    focus(weather);
    type(QStringLiteral("雨"));
    ASSERT_EQ(w->record().Weather, QStringLiteral("雨"));
    press(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(weather->text(), opened);
    EXPECT_EQ(w->record().Weather, opened);
    EXPECT_EQ(w->record().Geology, QStringLiteral("花崗岩"));
    // The box has nothing left: the geology goes.
    press(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(w->record().Geology, geology);
    EXPECT_EQ(w->record().ChangeFlag, 0);
}

// Paste and import are one step each; New starts a fresh history.
TEST_F(WLdataTest, PasteIsOneStepAndNewForgetsTheHistory)
{
    auto w = openWorked();
    QGuiApplication::clipboard()->setText(QStringLiteral("10\t1.0\n20\t0.9\n30\t0.8\n"));
    focus(w->timeBox(0));
    press(Qt::Key_V, Qt::ControlModifier);
    ASSERT_FLOAT_EQ(w->record().ElapsedTime[3], 30);
    w->mnuUndo->trigger();
    EXPECT_FLOAT_EQ(w->record().ElapsedTime[1], 0);
    EXPECT_FLOAT_EQ(w->record().ElapsedTime[3], 60);
    EXPECT_EQ(w->record().ChangeFlag, 0);
    w->mnuRedo->trigger();
    EXPECT_FLOAT_EQ(w->record().ElapsedTime[3], 30);

    prompter.saveAnswers.push_back(Prompter::Answer::Discard);
    w->NewTest();
    EXPECT_FALSE(w->mnuUndo->isEnabled());
    EXPECT_FALSE(w->mnuRedo->isEnabled());
}

TEST_F(WLdataTest, MenusShowTheirShortcuts)
{
    auto w = open();
    const struct
    {
        QAction *action;
        QKeySequence key;
    } cases[] = {
        {w->mnuNew, QKeySequence(Qt::CTRL | Qt::Key_N)},
        {w->mnuOpen, QKeySequence(Qt::CTRL | Qt::Key_O)},
        {w->mnuSave, QKeySequence(Qt::CTRL | Qt::Key_S)},
        {w->mnuSaveAs, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S)},
        {w->mnuDSheet, QKeySequence(Qt::CTRL | Qt::Key_P)},
        {w->mnuEnd, QKeySequence(Qt::CTRL | Qt::Key_Q)},
        {w->mnuReadme, QKeySequence(Qt::Key_F1)},
        {w->mnuUndo, QKeySequence(Qt::CTRL | Qt::Key_Z)},
        {w->mnuRedo, QKeySequence(Qt::CTRL | Qt::Key_Y)},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.action->shortcut(), c.key) << c.action->text().toStdString();
    EXPECT_TRUE(w->mnuRedo->shortcuts().contains(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)));

    // Ctrl+S on a new test asks for a name, as save-as does.
    focus(w->fieldWidget(F::PWL8));
    press(Qt::Key_S, Qt::ControlModifier);
    ASSERT_EQ(prompter.fileRequests.size(), 1);
    EXPECT_EQ(prompter.fileRequests[0].title, QStringLiteral("名前を付けて保存"));
    press(Qt::Key_O, Qt::ControlModifier);
    EXPECT_EQ(prompter.fileRequests.size(), 2);
    EXPECT_EQ(prompter.fileRequests[1].title, QStringLiteral("ファイルを開く"));
}

// No two controls of a window, nor a control and a menu, share an access
// key: the main window under both methods, both previews and every dialog.
TEST_F(WLdataTest, NoWindowHasTwoControlsOnOneAccessKey)
{
    auto w = openWorked();
    for (int method : {MethodJft, MethodNonSteady}) {
        w->setTestMethod(method);
        EXPECT_TRUE(clashes(w.get()).isEmpty()) << clashes(w.get()).join(QLatin1Char('\n')).toStdString();
    }
    // The two letters the issue names: h0 keeps G, the packer takes V.
    w->setTestMethod(MethodJft);
    const auto keys = accessKeys(w.get());
    EXPECT_EQ(keys.count(QLatin1Char('G')), 1u);
    EXPECT_EQ(keys.count(QLatin1Char('V')), 1u);
    EXPECT_EQ(keys.count(QLatin1Char('A')), 1u);

    // Owned by the main window; a preview deletes itself when closed.
    std::vector<QPointer<QWidget>> windows;
    windows.emplace_back(new FrmGrOption(w->settings(), w->record(), prompter, w.get()));
    windows.emplace_back(new FrmAbout(w.get()));
    windows.emplace_back(new FrmBorExchange(w->record(), folder(), prompter, w.get()));
    windows.emplace_back(new FrmDenshiNouhin(w->settings(), folder(), prompter, w.get()));
    windows.emplace_back(new IchiranHyo(w->listSetup(), w->strataTable(), w->settings(), folder(), prompter, w.get()));
    windows.emplace_back(new FrmTorikomi(w->record(), folder(), prompter, w.get()));
    windows.emplace_back(new FrmClm(w->strataTable(), folder(), prompter, w.get()));
    windows.emplace_back(new FrmDiagnostics(w.get()));
    windows.emplace_back(new DataSheet(w->record(), w->settings(), prompter, {}, w.get()));
    // The walk sees what it should: the preview's buttons.
    EXPECT_EQ(accessKeys(windows.back()).count(QLatin1Char('P')), 1u);
    EXPECT_EQ(accessKeys(windows.back()).count(QLatin1Char('F')), 1u) << "the fit buttons are walked";
    const ResultTable noRows;
    windows.emplace_back(new ResultList(noRows, w->settings(), prompter, {}, w.get()));
    const OnePrinter printers;
    PrinterChoice choice;
    windows.emplace_back(new FrmPDialog(choice, printers, w.get()));
    windows.emplace_back(new FrmHelp({folder()}, w.get()));
    for (const QPointer<QWidget> &window : windows) {
        ASSERT_FALSE(window.isNull());
        window->show();
        QApplication::processEvents();
        const QStringList found = clashes(window);
        EXPECT_TRUE(found.isEmpty()) << window->objectName().toStdString() << ": "
                                     << found.join(QLatin1Char('\n')).toStdString();
        window->close();
    }
}

// Alt with a menu's letter opens that menu, as a user presses it.
TEST_F(WLdataTest, EachMenuOpensOnItsAccessKey)
{
    auto w = open();
    for (QAction *item : w->menuBar()->actions()) {
        const QChar key = accessKey(item->text());
        ASSERT_FALSE(key.isNull()) << item->text().toStdString();
        focus(w->fieldWidget(F::PWL8));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key.unicode()), Qt::AltModifier);
        QApplication::processEvents();
        QMenu *menu = item->menu();
        EXPECT_TRUE(menu->isVisible()) << item->text().toStdString();
        menu->close();
        QApplication::processEvents();
    }
}

TEST_F(WLdataTest, RecentFilesListTheLastEightAndDropWhatIsGone)
{
    auto w = open();
    QStringList paths;
    for (int i = 0; i < 9; ++i) {
        const QString path = dir.filePath(QStringLiteral("T%1.JFE").arg(i));
        ASSERT_TRUE(QFile::copy(testData("worked.JFE"), path));
        paths << path;
        prompter.saveAnswers.push_back(Prompter::Answer::Discard);
        prompter.openPaths.push_back(path);
        w->OpenTest();
    }
    ASSERT_EQ(w->recentFiles().size(), 8);
    EXPECT_EQ(w->mnuRecent[0]->text(), QStringLiteral("&1 T8.JFE"));
    EXPECT_EQ(w->mnuRecent[7]->text(), QStringLiteral("&8 T1.JFE"));
    EXPECT_EQ(w->mnuRecent[0]->statusTip(), QDir::toNativeSeparators(paths[8]));
    // Kept in the program's own settings file; JFTSET.INI is not touched.
    EXPECT_EQ(LoadDesktopSettings(folder()).recentFiles.first(), paths[8]);

    // The sixth is gone: named, and dropped from the list.
    QFile::remove(paths[3]);
    w->mnuRecent[5]->trigger();
    ASSERT_EQ(prompter.said.size(), 1);
    EXPECT_TRUE(prompter.said[0].text.contains(QDir::toNativeSeparators(paths[3])));
    EXPECT_EQ(w->recentFiles().size(), 7);
    EXPECT_FALSE(w->recentFiles().contains(paths[3]));

    // Another opens and goes to the top.
    w->mnuRecent[2]->trigger();
    EXPECT_EQ(w->record().SavePath, paths[6]);
    EXPECT_EQ(w->recentFiles().first(), paths[6]);
}

// The desktop settings that cannot be written are said, by their path,
// once a run rather than after every file.
TEST_F(WLdataTest, AFailedWriteOfTheDesktopSettingsIsSaidOnce)
{
    auto w = open();
    // A folder where the file should be: it can be neither read nor written.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QFileInfo(DesktopSettingsPath(folder())).fileName()));
    const QString named = QDir::toNativeSeparators(DesktopSettingsPath(folder()));
    const auto saidOfIt = [&] {
        return std::count_if(prompter.said.begin(), prompter.said.end(),
                             [&](const auto &s) { return s.text.contains(named); });
    };
    for (int i = 0; i < 2; ++i) {
        prompter.saveAnswers.push_back(Prompter::Answer::Discard);
        prompter.openPaths.push_back(testData("worked.JFE"));
        w->OpenTest();
    }
    EXPECT_EQ(saidOfIt(), 1);
}

TEST_F(WLdataTest, ADroppedTestFileOpensAndAnyOtherIsRefused)
{
    auto w = open();
    enter(w->fieldWidget(F::PWL5), QStringLiteral("雨"));
    const auto drop = [&](const QString &path) {
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(path)});
        QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(w.get(), &enter);
        EXPECT_TRUE(enter.isAccepted());
        QDropEvent dropped(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(w.get(), &dropped);
        QApplication::processEvents();
    };
    drop(testData("worked.JFE"));
    // The same question as open, here answered to stay.
    ASSERT_EQ(prompter.said.size(), 1);
    EXPECT_EQ(prompter.said[0].title, QStringLiteral("ファイルを開く"));
    EXPECT_EQ(w->record().Weather, QStringLiteral("雨"));

    prompter.saveAnswers.push_back(Prompter::Answer::Discard);
    drop(testData("worked.JFE"));
    EXPECT_EQ(w->record().ReadingCount, 9);
    EXPECT_EQ(w->record().SavePath, testData("worked.JFE"));

    drop(testData("binary.jfe").replace(QStringLiteral(".jfe"), QStringLiteral(".txt")));
    ASSERT_EQ(prompter.said.size(), 3);
    EXPECT_TRUE(prompter.said[2].text.contains(QStringLiteral("*.JFE")));
    EXPECT_EQ(w->record().SavePath, testData("worked.JFE"));
}

// The window reopens where it was closed, on a screen that still shows it.
TEST(DesktopPlaces, AStoredPlaceIsUsedOnlyOnAScreenThatShowsIt)
{
    const QList<QRect> screens{QRect(0, 0, 1366, 768)};
    EXPECT_EQ(VisiblePlace(QRect(100, 50, 740, 584), screens), QRect(100, 50, 740, 584));
    // Partly off the right edge, title strip still in reach.
    EXPECT_TRUE(VisiblePlace(QRect(1200, 50, 740, 584), screens).has_value());
    // On a second screen that is no longer there.
    EXPECT_FALSE(VisiblePlace(QRect(1500, 50, 740, 584), screens).has_value());
    EXPECT_FALSE(VisiblePlace(QRect(100, -300, 740, 584), screens).has_value());
}
