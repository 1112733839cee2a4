/*
 * Holds the test record and its undo stack. Edits made in the record are pushed as RecordCommands
 * afterwards, and undo and redo come back through restoreInputs. followClean keeps the record's
 * ChangeFlag and the modifiedChanged signal in step with the stack's clean state.
 */
#include "testdocument.h"

#include "recordcommand.h"

#include "core/analysis.h"
#include "core/calcrange.h"

namespace aquivo {

TestDocument::TestDocument(QObject *parent) : QObject(parent)
{
    connect(&m_stack, &QUndoStack::cleanChanged, this, [this] { followClean(); });
}

void TestDocument::pushEdit(const TestRecord &before, const QString &text, int mergeKey)
{
    if (SameInputs(before, m_record))
        return;
    m_stack.push(new RecordCommand(*this, before, m_record, text, mergeKey));
    // followClean returns at once when the flag already matches. Calling it here as well as from
    // cleanChanged therefore emits modifiedChanged at most once per change.
    followClean();
}

bool TestDocument::useRecommendedRange(QString *reason)
{
    const TestRecord before = m_record;
    if (!ApplyCalcPoints(m_record, CalcPointsChoice::Recommended, reason)) {
        // The differences were brought up to date; the inputs are as they were.
        return false;
    }
    pushEdit(before, QStringLiteral("推奨範囲で計算"));
    Q_EMIT changed();
    return true;
}

void TestDocument::startFresh()
{
    m_stack.clear();
    m_stack.setClean();
    followClean();
}

void TestDocument::markSaved()
{
    m_stack.setClean();
    followClean();
}

void TestDocument::restoreInputs(const TestRecord &inputs)
{
    // The table keeps the capacity the options give it now.
    const int capacity = m_record.maxData();
    CopyInputs(m_record, inputs);
    if (m_record.maxData() != capacity)
        m_record.resizeReadingTable(capacity);
    ComputeDifferences(m_record);
    FitStraightLine(m_record);
    Q_EMIT changed();
}

void TestDocument::followClean()
{
    // ChangeFlag holds 0 for clean and 1 for modified.
    const std::int16_t flag = m_stack.isClean() ? 0 : 1;
    if (m_record.ChangeFlag == flag)
        return;
    m_record.ChangeFlag = flag;
    Q_EMIT modifiedChanged(flag == 1);
}

} // namespace aquivo

#include "moc_testdocument.cpp"
