/*
 * Implements the scripted prompter: every message or question is appended to said, each file
 * request to fileRequests, and answers and paths come off the front of their queues, with a fixed
 * fallback once a queue is empty. Progress objects write each reported step back into their own
 * progressSeen entry by index and ask for cancelling once cancelAtStep is reached.
 */
#include "fakeprompter.h"

namespace aquivo::test {

namespace {
// Copies the front out before popping it; an empty queue gives the fallback, so an unscripted
// question gets No or Cancel and an unscripted file dialog an empty path.
template <typename T>
T takeFront(std::deque<T> &queue, T fallback)
{
    if (queue.empty())
        return fallback;
    T value = queue.front();
    queue.pop_front();
    return value;
}
} // namespace

void FakePrompter::message(QWidget *, const QString &title, const QString &text, Icon icon)
{
    said.append({title, text, icon, false});
}

Prompter::Answer FakePrompter::ask(QWidget *, const QString &title, const QString &text, Icon icon)
{
    said.append({title, text, icon, true});
    return takeFront(answers, Answer::No);
}

Prompter::Answer FakePrompter::askOkCancel(QWidget *, const QString &title, const QString &text, Icon icon)
{
    said.append({title, text, icon, true});
    return takeFront(okCancelAnswers, Answer::Cancel);
}

Prompter::Answer FakePrompter::askSaveChanges(QWidget *, const QString &title, const QString &text,
                                              const QString &saveCaption, const QString &discardCaption)
{
    said.append({title, text, Icon::Warning, true});
    buttonsSeen << saveCaption << discardCaption;
    return takeFront(saveAnswers, Answer::Cancel);
}

QString FakePrompter::openFile(QWidget *, const FileRequest &request)
{
    fileRequests.append(request);
    return takeFront(openPaths, QString());
}

QString FakePrompter::saveFile(QWidget *, const FileRequest &request)
{
    fileRequests.append(request);
    return takeFront(savePaths, QString());
}

// Folder choices are answered but not recorded.
QString FakePrompter::chooseFolder(QWidget *, const QString &, const QString &)
{
    return takeFront(folderPaths, QString());
}

namespace {
class ScriptedProgress : public Prompter::Progress
{
public:
    // Keeps an index rather than a reference into progressSeen, because later progress() calls
    // append to that list and may move its elements.
    ScriptedProgress(FakePrompter &owner, qsizetype index)
        : m_owner(owner)
        , m_index(index)
    {
    }
    bool step(int done) override
    {
        m_owner.progressSeen[m_index].steps.append(done);
        // Returning false cancels: with cancelAtStep 3, steps 1 and 2 go on and step 3 stops; a
        // negative value never stops.
        return m_owner.cancelAtStep < 0 || done < m_owner.cancelAtStep;
    }

private:
    FakePrompter &m_owner;
    qsizetype m_index;
};
} // namespace

std::unique_ptr<Prompter::Progress> FakePrompter::progress(QWidget *, const QString &title, const QString &label,
                                                           int total)
{
    progressSeen.append({title, label, total, {}});
    return std::make_unique<ScriptedProgress>(*this, progressSeen.size() - 1);
}

} // namespace aquivo::test
