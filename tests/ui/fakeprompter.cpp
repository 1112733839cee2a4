#include "fakeprompter.h"

namespace aquivo::test {

namespace {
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

QString FakePrompter::chooseFolder(QWidget *, const QString &, const QString &)
{
    return takeFront(folderPaths, QString());
}

} // namespace aquivo::test
