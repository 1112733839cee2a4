/*
 * Builds the list of folders searched for the usage text, loads the first readable copy as CP932
 * text with uniform CR LF line ends, and shows it read-only in a fixed-size viewer.
 * UsageTextFolders feeds LoadUsageText, and the FrmHelp constructor calls LoadUsageText once. The
 * constructor keeps the CR LF form in m_text and turns it back into LF lines for the text box.
 * When no copy is found, the message names the first folder of the list.
 */
#include "frmhelp.h"

#include "core/textfile.h"

#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace aquivo {

namespace {

const QString kFileName = QStringLiteral("JFTreadme.txt");

} // namespace

// A program folder adds two entries, itself and the share/aquivo folder beside it, so "/usr/bin"
// also gives "/usr/share/aquivo"; empty folder strings are removed, so they are never searched.
QStringList UsageTextFolders(const QString &dataFolder, const QString &programFolder)
{
    QStringList folders{dataFolder, programFolder};
    if (!programFolder.isEmpty())
        folders << QDir::cleanPath(QDir(programFolder).filePath(QStringLiteral("../share/aquivo")));
    folders.removeAll(QString());
    return folders;
}

QString LoadUsageText(const QStringList &folders)
{
    // Folders are tried in list order; a missing file or a failed read moves on to the next
    // folder, so the first readable copy wins.
    for (const QString &folder : folders) {
        const QString path = QDir(folder).filePath(kFileName);
        if (!QFileInfo(path).isFile())
            continue;
        const TextReadResult file = ReadCp932File(path);
        if (!file.ok)
            continue;
        QString text = file.text;
        // CR LF is replaced before a lone CR, so "a\r\nb\rc" becomes "a\nb\nc" without doubled
        // breaks.
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
        QString shown;
        if (!text.isEmpty()) {
            // Every line, the last too, ends with CR LF.
            if (text.endsWith(QLatin1Char('\n')))
                text.chop(1);
            for (const QString &line : text.split(QLatin1Char('\n')))
                shown += line + QStringLiteral("\r\n");
        }
        return shown;
    }
    // folders.value(0) is an empty string when the list is empty.
    return QStringLiteral("JFTreadme.txtファイルがありません。\r\n"
                          "aquivoと同じフォルダ、またはデータフォルダ（%1）にJFTreadme.txtファイルをコピーしてください。")
        .arg(QDir::toNativeSeparators(folders.value(0)));
}

FrmHelp::FrmHelp(const QStringList &folders, QWidget *parent)
    : QDialog(parent)
    , m_text(LoadUsageText(folders))
{
    setObjectName(QStringLiteral("FrmHelp"));
    setWindowTitle(QStringLiteral("Aquivoの使用方法"));
    // A small fixed window: no minimise or maximise button.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    // The dialog deletes itself when closed, so it has to be created with new and must not be used
    // after closing.
    setAttribute(Qt::WA_DeleteOnClose);

    TxbHelpStr = new QPlainTextEdit;
    TxbHelpStr->setObjectName(QStringLiteral("TxbHelpStr"));
    TxbHelpStr->setReadOnly(true);
    TxbHelpStr->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    TxbHelpStr->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    // Fixed-pitch Japanese keeps the text's aligned columns.
    QFont font(QStringLiteral("IPAGothic"));
    font.setStyleHint(QFont::Monospace);
    TxbHelpStr->setFont(font);
    // Reverses the CR LF form and drops the final line end, so the box does not end on an empty
    // line.
    QString shown = m_text;
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    if (shown.endsWith(QLatin1Char('\n')))
        shown.chop(1);
    TxbHelpStr->setPlainText(shown);

    Command1 = new QPushButton(QStringLiteral("閉じる(&Q)"));
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setDefault(true);
    connect(Command1, &QPushButton::clicked, this, &QDialog::close);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Command1);
    auto *root = new QVBoxLayout(this);
    root->addWidget(TxbHelpStr);
    root->addLayout(buttons);

    // The size follows the font: the width of the full-width character U+3042 times 42 plus 48,
    // and 32 line spacings plus 60; a 16 px advance gives 16*42+48 = 720 px.
    const int charWidth = TxbHelpStr->fontMetrics().horizontalAdvance(QChar(0x3042));
    setFixedSize(charWidth * 42 + 48, TxbHelpStr->fontMetrics().lineSpacing() * 32 + 60);
}

} // namespace aquivo

#include "moc_frmhelp.cpp"
