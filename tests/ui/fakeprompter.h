#pragma once

#include "ui/dialogs/prompter.h"

#include <QList>

#include <deque>

namespace aquivo::test {

// Answers the windows' questions from a script and keeps what they said.
class FakePrompter : public Prompter
{
public:
    struct Said
    {
        QString title;
        QString text;
        Icon icon;
        bool question;
    };

    std::deque<Answer> answers;       // for ask(); No when empty
    std::deque<Answer> okCancelAnswers; // for askOkCancel(); Cancel when empty
    std::deque<Answer> saveAnswers;   // for askSaveChanges(); Cancel when empty
    QStringList buttonsSeen;          // askSaveChanges()'s two captions
    std::deque<QString> openPaths;    // for openFile(); cancel when empty
    std::deque<QString> savePaths;    // for saveFile(); cancel when empty
    std::deque<QString> folderPaths;  // for chooseFolder(); cancel when empty
    QList<Said> said;
    QList<FileRequest> fileRequests;
    // progress(): the work is cancelled when it reports this many steps
    // done (never when negative); every step reported is kept.
    int cancelAtStep = -1;
    struct ProgressSeen
    {
        QString title;
        QString label;
        int total = 0;
        QList<int> steps;
    };
    QList<ProgressSeen> progressSeen;

    void message(QWidget *, const QString &title, const QString &text, Icon icon) override;
    Answer ask(QWidget *, const QString &title, const QString &text, Icon icon) override;
    Answer askOkCancel(QWidget *, const QString &title, const QString &text, Icon icon) override;
    Answer askSaveChanges(QWidget *, const QString &title, const QString &text, const QString &saveCaption,
                          const QString &discardCaption) override;
    QString openFile(QWidget *, const FileRequest &request) override;
    QString saveFile(QWidget *, const FileRequest &request) override;
    QString chooseFolder(QWidget *, const QString &title, const QString &start) override;
    std::unique_ptr<Progress> progress(QWidget *, const QString &title, const QString &label, int total) override;
};

} // namespace aquivo::test
