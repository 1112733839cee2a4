#pragma once

#include "core/testrecord.h"

#include <QObject>
#include <QUndoStack>

namespace aquivo {

// The test being edited: the one record and its undo history. "Modified"
// is the history away from where the test was last saved or opened, and
// the record's ChangeFlag follows it.
class TestDocument : public QObject
{
    Q_OBJECT

public:
    explicit TestDocument(QObject *parent = nullptr);

    TestRecord &record() { return m_record; }
    const TestRecord &record() const { return m_record; }
    QUndoStack &undoStack() { return m_stack; }
    bool isModified() const { return !m_stack.isClean(); }

    // Records the edit that turned `before` into the record as it now is;
    // nothing when the inputs did not change. Edits of one mergeKey (not 0)
    // in a row become one step.
    void pushEdit(const TestRecord &before, const QString &text, int mergeKey = 0);
    // New and open: a history of its own, unmodified.
    void startFresh();
    // A save succeeded: this is the unmodified state.
    void markSaved();

    // Sets the calculation points to the recommended range and fits, as one
    // step. False, nothing changed, with the reason when the recovery
    // never reaches the range.
    bool useRecommendedRange(QString *reason);

    // For the commands: puts saved inputs back and analyses.
    void restoreInputs(const TestRecord &inputs);

Q_SIGNALS:
    // Undo or redo changed the record: its views refill.
    void changed();
    void modifiedChanged(bool modified);

private:
    void followClean();

    TestRecord m_record;
    QUndoStack m_stack;
};

} // namespace aquivo
