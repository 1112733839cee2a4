/*
 * Undo step for one edit: undo and redo hand the saved before or after inputs to the document,
 * which copies them in and re-analyses. Edits with the same key fold into one.
 */
#include "recordcommand.h"

#include "testdocument.h"

namespace aquivo {

RecordCommand::RecordCommand(TestDocument &document, const TestRecord &before, const TestRecord &after,
                             const QString &text, int mergeKey)
    : QUndoCommand(text), m_document(document), m_before(before), m_after(after), m_mergeKey(mergeKey)
{
}

void RecordCommand::undo()
{
    m_document.restoreInputs(m_before);
}

void RecordCommand::redo()
{
    // QUndoStack::push calls redo once, but the edit is already made, so that first call is
    // skipped.
    if (m_done) {
        m_done = false;
        return;
    }
    m_document.restoreInputs(m_after);
}

bool RecordCommand::mergeWith(const QUndoCommand *other)
{
    const auto *next = static_cast<const RecordCommand *>(other);
    if (next->m_mergeKey != m_mergeKey)
        return false;
    m_after = next->m_after;
    // Typed and typed back: nothing is left to undo.
    setObsolete(SameInputs(m_before, m_after));
    return true;
}

} // namespace aquivo
