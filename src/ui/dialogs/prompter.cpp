/*
 * Provides Prompter's default members and DialogPrompter, which answers each request with a Qt
 * message box, file dialog or progress dialog. The base class's openFiles, chooseFolder and
 * progress are fallbacks a test prompter can keep: openFiles wraps the single-file openFile,
 * chooseFolder reports a cancel, and progress shows a real QProgressDialog. fileError and
 * unmappable build their text here and send it through the virtual message, so it reaches
 * whichever prompter is in use.
 */
#include "prompter.h"

#include "filedialog.h"

#include "core/textfile.h"

#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>

namespace aquivo {

namespace {

// The progress dialog lives inside this object, so it goes away when the owner destroys the
// Progress.
class DialogProgress : public Prompter::Progress
{
public:
    DialogProgress(QWidget *parent, const QString &title, const QString &label, int total)
        : m_dialog(label, QStringLiteral("キャンセル"), 0, total, parent)
    {
        m_dialog.setWindowTitle(title);
        m_dialog.setWindowModality(Qt::WindowModal);
        // Setting 0 starts the clock that the one-second minimum duration is measured against.
        m_dialog.setMinimumDuration(1000);
        // The dialog hides itself once done reaches total.
        m_dialog.setAutoClose(true);
        m_dialog.setValue(0);
    }

    bool step(int done) override
    {
        // A modal dialog takes its events (the cancel button) here.
        m_dialog.setValue(done);
        return !m_dialog.wasCanceled();
    }

private:
    QProgressDialog m_dialog;
};

QMessageBox::Icon toIcon(Prompter::Icon icon)
{
    switch (icon) {
    case Prompter::Icon::Information: return QMessageBox::Information;
    case Prompter::Icon::Question: return QMessageBox::Question;
    case Prompter::Icon::Warning: return QMessageBox::Warning;
    case Prompter::Icon::Critical: return QMessageBox::Critical;
    }
    // Reached only for a value outside the four listed cases.
    return QMessageBox::NoIcon;
}

// Returns an empty string when the dialog is cancelled or returns no selection, and the first
// selected path otherwise.
QString runFileDialog(QWidget *parent, const Prompter::FileRequest &r, QFileDialog::AcceptMode mode)
{
    const std::unique_ptr<QFileDialog> dialog = MakeFileDialog(parent, r, mode);
    if (dialog->exec() != QDialog::Accepted || dialog->selectedFiles().isEmpty())
        return QString();
    return dialog->selectedFiles().constFirst();
}

} // namespace

// One file through openFile, or an empty list when it returns an empty path.
QStringList Prompter::openFiles(QWidget *parent, const FileRequest &request)
{
    const QString path = openFile(parent, request);
    return path.isEmpty() ? QStringList() : QStringList{path};
}

QString Prompter::chooseFolder(QWidget *, const QString &, const QString &)
{
    return QString();
}

void Prompter::fileError(QWidget *parent, const QString &path, const QString &reason, Icon icon)
{
    // The reason is both the title and the first text line, with the path below it in native
    // separators.
    message(parent, reason, reason + QLatin1Char('\n') + QDir::toNativeSeparators(path), icon);
}

void Prompter::unmappable(QWidget *parent, const QString &title, const QString &path, const QString &characters)
{
    if (characters.isEmpty())
        return;
    message(parent, title, UnmappableReport(path, characters), Icon::Warning);
}

void DialogPrompter::message(QWidget *parent, const QString &title, const QString &text, Icon icon)
{
    QMessageBox box(toIcon(icon), title, text, QMessageBox::Ok, parent);
    box.exec();
}

Prompter::Answer DialogPrompter::ask(QWidget *parent, const QString &title, const QString &text, Icon icon)
{
    QMessageBox box(toIcon(icon), title, text, QMessageBox::Yes | QMessageBox::No, parent);
    // Japanese captions replace the platform's labels; &Y and &N give the Alt shortcuts.
    box.button(QMessageBox::Yes)->setText(QStringLiteral("はい(&Y)"));
    box.button(QMessageBox::No)->setText(QStringLiteral("いいえ(&N)"));
    return box.exec() == QMessageBox::Yes ? Answer::Yes : Answer::No;
}

Prompter::Answer DialogPrompter::askOkCancel(QWidget *parent, const QString &title, const QString &text, Icon icon)
{
    QMessageBox box(toIcon(icon), title, text, QMessageBox::Ok | QMessageBox::Cancel, parent);
    box.button(QMessageBox::Ok)->setText(QStringLiteral("OK"));
    box.button(QMessageBox::Cancel)->setText(QStringLiteral("キャンセル"));
    // Enter does not answer for the user: the safe choice is the default.
    box.setDefaultButton(QMessageBox::Cancel);
    return box.exec() == QMessageBox::Ok ? Answer::Ok : Answer::Cancel;
}

Prompter::Answer DialogPrompter::askSaveChanges(QWidget *parent, const QString &title, const QString &text,
                                                const QString &saveCaption, const QString &discardCaption)
{
    // The three buttons carry roles: Enter picks save as the default, and Escape picks cancel.
    QMessageBox box(QMessageBox::Warning, title, text, QMessageBox::NoButton, parent);
    QPushButton *save = box.addButton(saveCaption, QMessageBox::AcceptRole);
    QPushButton *discard = box.addButton(discardCaption, QMessageBox::DestructiveRole);
    QPushButton *cancel = box.addButton(QStringLiteral("キャンセル"), QMessageBox::RejectRole);
    box.setDefaultButton(save);
    box.setEscapeButton(cancel);
    box.exec();
    // Any click that is not save or discard, including the escape button, counts as Cancel.
    if (box.clickedButton() == save)
        return Answer::Save;
    if (box.clickedButton() == discard)
        return Answer::Discard;
    return Answer::Cancel;
}

QString DialogPrompter::openFile(QWidget *parent, const FileRequest &request)
{
    return runFileDialog(parent, request, QFileDialog::AcceptOpen);
}

QString DialogPrompter::saveFile(QWidget *parent, const FileRequest &request)
{
    return runFileDialog(parent, request, QFileDialog::AcceptSave);
}

QStringList DialogPrompter::openFiles(QWidget *parent, const FileRequest &r)
{
    // Only the request's title, directory, filters and filterIndex are used here.
    QFileDialog dialog(parent, r.title, r.directory);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFiles);
    dialog.setNameFilters(r.filters);
    // A filterIndex outside the filter list leaves the dialog's own first filter selected.
    if (r.filterIndex >= 0 && r.filterIndex < r.filters.size())
        dialog.selectNameFilter(r.filters.at(r.filterIndex));
    if (dialog.exec() != QDialog::Accepted)
        return QStringList();
    return dialog.selectedFiles();
}

QString DialogPrompter::chooseFolder(QWidget *parent, const QString &title, const QString &start)
{
    // Returns an empty string when the user cancels.
    return QFileDialog::getExistingDirectory(parent, title, start);
}

std::unique_ptr<Prompter::Progress> Prompter::progress(QWidget *parent, const QString &title, const QString &label,
                                                     int total)
{
    // The caller owns the returned object, and the dialog stays up until that object is destroyed.
    return std::make_unique<DialogProgress>(parent, title, label, total);
}

} // namespace aquivo
