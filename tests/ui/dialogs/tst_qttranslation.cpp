/*
 * Checks that Qt's own widget texts come out in Japanese even when the default locale is C. After
 * InstallJapaneseQtTexts, the default QLocale reports Japanese, and the button box, the line
 * edit's context menu and Qt's non-native file dialog all show Japanese text.
 */
#include "ui/dialogs/qttranslation.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QPushButton>
#include <QTranslator>

#include "japanesetext.h"

#include <gtest/gtest.h>

#include <memory>

using namespace aquivo;

TEST(QtTranslation, QtsOwnTextsAreJapaneseInTheCLocale)
{
    // As under LANG=C: nothing in the environment asks for Japanese.
    QLocale::setDefault(QLocale::c());
    QTranslator *translator = InstallJapaneseQtTexts(*qApp);
    ASSERT_NE(translator, nullptr) << "Qt's Japanese translation (qt6-translations-l10n) is not installed";
    // Installing the texts also changes the default locale, since it was set to C just above.
    EXPECT_EQ(QLocale().language(), QLocale::Japanese);

    QDialogButtonBox buttons(QDialogButtonBox::Cancel | QDialogButtonBox::Open | QDialogButtonBox::Close); // "OK" stays OK
    for (QAbstractButton *b : buttons.buttons())
        EXPECT_TRUE(HasJapanese(b->text())) << qPrintable(b->text());

    QLineEdit edit;
    // The caller owns the menu that createStandardContextMenu returns, so the unique_ptr deletes
    // it.
    const std::unique_ptr<QMenu> menu(edit.createStandardContextMenu());
    int items = 0;
    for (const QAction *a : menu->actions()) {
        if (a->isSeparator())
            continue;
        ++items;
        EXPECT_TRUE(HasJapanese(a->text())) << qPrintable(a->text());
    }
    EXPECT_GT(items, 3);

    // Qt's own file dialog, as the open and save commands show it.
    QFileDialog dialog;
    // Qt's widget-based dialog, whose QLabel children carry Qt's translated texts.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    int labels = 0;
    for (const QLabel *l : dialog.findChildren<QLabel *>()) {
        if (l->text().isEmpty())
            continue;
        ++labels;
        EXPECT_TRUE(HasJapanese(l->text())) << qPrintable(l->text());
    }
    EXPECT_GT(labels, 0);

    // The caller removes and deletes the translator, and resets the locale so later tests start
    // from C.
    QCoreApplication::removeTranslator(translator);
    delete translator;
    QLocale::setDefault(QLocale::c());
}
