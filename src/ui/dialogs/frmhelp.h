#pragma once

#include <QDialog>
#include <QStringList>

class QPlainTextEdit;
class QPushButton;

namespace aquivo {

// The folders where the usage text is looked for, in order: the data
// folder (a user's own copy wins), the program's folder, and the shared
// data folder of an installed program.
QStringList UsageTextFolders(const QString &dataFolder, const QString &programFolder);

// The usage text as the viewer shows it: every line of the first
// JFTreadme.txt found, each followed by CR LF; or, when there is none, the
// two lines saying so.
QString LoadUsageText(const QStringList &folders);

// The usage text viewer: a small fixed window with the text and a close
// button. Modeless; the text is never written back.
class FrmHelp : public QDialog
{
    Q_OBJECT

public:
    FrmHelp(const QStringList &folders, QWidget *parent = nullptr);

    // The text shown, with CR LF line ends.
    const QString &text() const { return m_text; }

    QPlainTextEdit *TxbHelpStr = nullptr;
    QPushButton *Command1 = nullptr;

private:
    QString m_text;
};

} // namespace aquivo
