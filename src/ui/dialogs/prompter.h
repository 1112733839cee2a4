#pragma once

#include <QString>
#include <QStringList>

#include <memory>

class QWidget;

namespace aquivo {

// Every message box and file dialog of the windows goes through here, so
// tests can answer them without a screen.
class Prompter
{
public:
    enum class Icon { Information, Question, Warning, Critical };
    enum class Answer { Yes, No, Ok, Cancel, Save, Discard };

    struct FileRequest
    {
        QString title;
        QString directory;
        QString fileName;       // preset name
        QStringList filters;    // e.g. "湧水圧試験ファイル (*.JFE)"
        int filterIndex = 0;
        QString defaultSuffix;
        bool confirmOverwrite = true; // false: the caller asks itself
    };

    // Work that may take a while: the user sees how far it got and may
    // stop it.
    class Progress
    {
    public:
        virtual ~Progress() = default;
        // done of the total steps are finished; false once the user
        // cancelled.
        virtual bool step(int done) = 0;
    };

    virtual ~Prompter() = default;

    virtual void message(QWidget *parent, const QString &title, const QString &text, Icon icon) = 0;
    // Yes / No question; returns Yes or No.
    virtual Answer ask(QWidget *parent, const QString &title, const QString &text, Icon icon) = 0;
    virtual Answer askOkCancel(QWidget *parent, const QString &title, const QString &text, Icon icon) = 0; // returns Ok or Cancel
    // Unsaved edits: save first, go on without saving, or stay. Returns
    // Save, Discard or Cancel; the buttons carry the two captions and
    // キャンセル.
    virtual Answer askSaveChanges(QWidget *parent, const QString &title, const QString &text,
                                  const QString &saveCaption, const QString &discardCaption) = 0;
    // An empty path means the user cancelled.
    virtual QString openFile(QWidget *parent, const FileRequest &request) = 0;
    virtual QString saveFile(QWidget *parent, const FileRequest &request) = 0;
    // Several files at once; empty when cancelled. One file unless overridden.
    virtual QStringList openFiles(QWidget *parent, const FileRequest &request);
    // An existing folder; empty when cancelled (always, unless overridden).
    virtual QString chooseFolder(QWidget *parent, const QString &title, const QString &start);
    // A progress dialog with a cancel button for total steps; it appears
    // only when the work looks like taking more than about a second.
    virtual std::unique_ptr<Progress> progress(QWidget *parent, const QString &title, const QString &label,
                                               int total);

    // A file that could not be read or written: the reason as the title,
    // and, since a title bar cuts a long one off, the whole reason again in
    // the text above the path.
    void fileError(QWidget *parent, const QString &path, const QString &reason, Icon icon = Icon::Critical);
    // Tells which file had which characters saved as "?" since Shift_JIS
    // lacks them; nothing when there are none.
    void unmappable(QWidget *parent, const QString &title, const QString &path, const QString &characters);
};

// The real dialogs.
class DialogPrompter : public Prompter
{
public:
    void message(QWidget *parent, const QString &title, const QString &text, Icon icon) override;
    Answer ask(QWidget *parent, const QString &title, const QString &text, Icon icon) override;
    Answer askOkCancel(QWidget *parent, const QString &title, const QString &text, Icon icon) override;
    Answer askSaveChanges(QWidget *parent, const QString &title, const QString &text, const QString &saveCaption,
                          const QString &discardCaption) override;
    QString openFile(QWidget *parent, const FileRequest &request) override;
    QString saveFile(QWidget *parent, const FileRequest &request) override;
    QStringList openFiles(QWidget *parent, const FileRequest &request) override;
    QString chooseFolder(QWidget *parent, const QString &title, const QString &start) override;
};

} // namespace aquivo
