#pragma once

#include "core/testrecord.h"

#include <QUndoCommand>

namespace aquivo {

class TestDocument;

// One edit of the test: the record's inputs before and after it. Undo and
// redo put one or the other back and let the document analyse again.
class RecordCommand : public QUndoCommand
{
public:
    // The edit has already been made: the first redo does nothing.
    // mergeKey: edits with the same non-zero key (one visit to one field)
    // become one command.
    RecordCommand(TestDocument &document, const TestRecord &before, const TestRecord &after, const QString &text,
                  int mergeKey);

    void undo() override;
    void redo() override;
    int id() const override { return m_mergeKey != 0 ? 1 : -1; }
    bool mergeWith(const QUndoCommand *other) override;

private:
    TestDocument &m_document;
    TestRecord m_before;
    TestRecord m_after;
    int m_mergeKey;
    bool m_done = true;
};

} // namespace aquivo
