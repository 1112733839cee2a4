#include "edit/testdocument.h"

#include "recoveryrecord.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <functional>

using namespace aquivo;
using aquivo::test::RecoveryRecord;
using aquivo::test::WorkedLevels;
using aquivo::test::WorkedTimes;

namespace {

// A document holding the worked example, freshly opened.
struct Opened
{
    TestDocument doc;
    Opened()
    {
        doc.record() = RecoveryRecord(WorkedTimes, WorkedLevels);
        doc.startFresh();
    }
    // An edit as the window makes one: change the record, then push.
    void edit(const std::function<void(TestRecord &)> &change, int mergeKey = 0)
    {
        const TestRecord before = doc.record();
        change(doc.record());
        doc.pushEdit(before, QStringLiteral("編集"), mergeKey);
    }
};

} // namespace

TEST(TestDocument, UndoAndRedoPutInputsBackAndAnalyseAgain)
{
    Opened o;
    const QString k = o.doc.record().KText;
    ASSERT_FALSE(k.isEmpty());
    o.edit([](TestRecord &r) { r.HoleDiameter = 0.1f; });
    o.edit([](TestRecord &r) { r.Level[3][0] = 5.0f; });
    EXPECT_EQ(o.doc.record().ChangeFlag, 1);
    EXPECT_EQ(o.doc.undoStack().count(), 2);

    QSignalSpy changed(&o.doc, &TestDocument::changed);
    o.doc.undoStack().undo();
    EXPECT_FLOAT_EQ(o.doc.record().Level[3][0], 6.0f);
    EXPECT_FLOAT_EQ(o.doc.record().HoleDiameter, 0.1f);
    o.doc.undoStack().undo();
    EXPECT_FLOAT_EQ(o.doc.record().HoleDiameter, 0.066f);
    // Back where it was opened: unmodified, and the results are the opened
    // test's again.
    EXPECT_EQ(o.doc.record().ChangeFlag, 0);
    EXPECT_EQ(o.doc.record().KText, k);
    EXPECT_EQ(changed.count(), 2);

    o.doc.undoStack().redo();
    EXPECT_FLOAT_EQ(o.doc.record().HoleDiameter, 0.1f);
    EXPECT_NE(o.doc.record().KText, k);
    EXPECT_EQ(o.doc.record().ChangeFlag, 1);
}

TEST(TestDocument, OneVisitToAFieldIsOneStepAndTypingBackLeavesNone)
{
    Opened o;
    for (const char *typed : {"R", "Ri", "Riv"})
        o.edit([typed](TestRecord &r) { r.Geology = QString::fromLatin1(typed); }, 7);
    EXPECT_EQ(o.doc.undoStack().count(), 1);
    // Another visit to the same field is a step of its own.
    o.edit([](TestRecord &r) { r.Geology = QStringLiteral("Rock"); }, 8);
    EXPECT_EQ(o.doc.undoStack().count(), 2);
    o.doc.undoStack().undo();
    EXPECT_EQ(o.doc.record().Geology, QStringLiteral("Riv"));
    o.doc.undoStack().undo();
    EXPECT_TRUE(o.doc.record().Geology.isEmpty());

    // Typed and typed away within one visit: no step at all.
    Opened p;
    p.edit([](TestRecord &r) { r.Weather = QStringLiteral("晴"); }, 3);
    p.edit([](TestRecord &r) { r.Weather.clear(); }, 3);
    EXPECT_EQ(p.doc.undoStack().count(), 0);
    EXPECT_EQ(p.doc.record().ChangeFlag, 0);
}

TEST(TestDocument, WhatIsNotAnInputIsNeitherAStepNorUndone)
{
    Opened o;
    // s and the results are the analysis's; a push that changes only them
    // records nothing.
    o.edit([](TestRecord &r) {
        r.Level[2][1] = 99;
        r.KText = QStringLiteral("x");
    });
    EXPECT_EQ(o.doc.undoStack().count(), 0);

    o.edit([](TestRecord &r) { r.Tester = QStringLiteral("山田"); });
    // The method and the file's name change outside the history and stay
    // when an edit is undone.
    o.doc.record().TestMethod = MethodJft;
    o.doc.record().SavePath = QStringLiteral("/x/a.JFE");
    o.doc.undoStack().undo();
    EXPECT_TRUE(o.doc.record().Tester.isEmpty());
    EXPECT_EQ(o.doc.record().TestMethod, MethodJft);
    EXPECT_EQ(o.doc.record().SavePath, QStringLiteral("/x/a.JFE"));
}

TEST(TestDocument, SavingMovesTheUnmodifiedStateAndStartingFreshForgets)
{
    Opened o;
    QSignalSpy modified(&o.doc, &TestDocument::modifiedChanged);
    o.edit([](TestRecord &r) { r.SectionDepth[0] = 9; });
    o.doc.markSaved();
    EXPECT_EQ(o.doc.record().ChangeFlag, 0);
    o.edit([](TestRecord &r) { r.SectionDepth[0] = 12; });
    o.doc.undoStack().undo();
    EXPECT_EQ(o.doc.record().ChangeFlag, 0);
    // Undoing past the save is a change again.
    o.doc.undoStack().undo();
    EXPECT_EQ(o.doc.record().ChangeFlag, 1);
    EXPECT_EQ(modified.count(), 5);

    o.doc.startFresh();
    EXPECT_EQ(o.doc.record().ChangeFlag, 0);
    EXPECT_FALSE(o.doc.undoStack().canUndo());
    EXPECT_FALSE(o.doc.undoStack().canRedo());
}

TEST(TestDocument, AnUndoneReadingTableKeepsTheCurrentCapacity)
{
    Opened o;
    o.edit([](TestRecord &r) { r.ElapsedTime[10] = 700; r.Level[10][0] = 0.3f; r.ReadingCount = 10; });
    // The options shrank the table since.
    o.doc.record().resizeReadingTable(100);
    o.doc.undoStack().undo();
    EXPECT_EQ(o.doc.record().maxData(), 100);
    EXPECT_EQ(o.doc.record().ReadingCount, 9);
    o.doc.undoStack().redo();
    EXPECT_EQ(o.doc.record().maxData(), 100);
    EXPECT_FLOAT_EQ(o.doc.record().ElapsedTime[10], 700);
}
