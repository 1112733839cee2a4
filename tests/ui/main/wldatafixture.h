#pragma once

#include "ui/main/wldata.h"

#include "fakeprompter.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace aquivo::test {

inline QString testData(const char *name)
{
    return QStringLiteral(AQUIVO_TEST_DATA "/") + QString::fromLatin1(name);
}

// The main window over a data folder of its own, answered by a script.
class WLdataTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }

    QString folder() const { return dir.path() + QLatin1Char('/'); }

    std::unique_ptr<WLdata> open()
    {
        auto w = std::make_unique<WLdata>(folder(), &prompter);
        w->show();
        w->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(w.get()));
        QApplication::processEvents();
        return w;
    }

    // Keys go to the widget with the focus, as on a real keyboard.
    static void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QWidget *focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        QTest::keyClick(focus, key, modifiers);
        QApplication::processEvents();
    }

    // Japanese text arrives as the input method would commit it: as key
    // events carrying the characters.
    static void type(const QString &text)
    {
        QWidget *focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        for (qsizetype i = 0; i < text.size(); ++i) {
            const QChar ch = text.at(i);
            if (ch.unicode() < 0x80) {
                QTest::keyClick(focus, ch.toLatin1());
                continue;
            }
            QString chunk(ch);
            if (ch.isHighSurrogate() && i + 1 < text.size())
                chunk += text.at(++i);
            QTest::sendKeyEvent(QTest::Click, focus, Qt::Key_unknown, chunk, Qt::NoModifier);
        }
        QApplication::processEvents();
    }

    static void focus(QWidget *w)
    {
        w->setFocus(Qt::MouseFocusReason);
        QApplication::processEvents();
    }

    // Types a value into a field and leaves it with Tab.
    static void enter(QWidget *w, const QString &text)
    {
        focus(w);
        type(text);
        press(Qt::Key_Tab);
    }

    std::unique_ptr<WLdata> openWorked()
    {
        auto w = open();
        prompter.openPaths.push_back(testData("worked.JFE"));
        w->OpenTest();
        QApplication::processEvents();
        return w;
    }

    QTemporaryDir dir;
    FakePrompter prompter;
};

} // namespace aquivo::test
