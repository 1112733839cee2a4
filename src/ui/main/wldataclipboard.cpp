// The reading rows and a spreadsheet: a block pasted from the focused row
// down, and rows chosen on the No. column copied out.
#include "wldata.h"

#include "ui/dialogs/prompter.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>

#include <memory>

namespace aquivo {

bool WLdata::onRowClipboardKey(int row, bool level, QKeyEvent *key)
{
    if (key->matches(QKeySequence::Paste)) {
        pasteIntoRows(row, level);
        return true;
    }
    if (key->matches(QKeySequence::Copy)) {
        // Without chosen rows the box copies its own text.
        if (m_selection.isEmpty())
            return false;
        onRowLeft(row, level);
        QGuiApplication::clipboard()->setText(ReadingsCopyText(m_record, m_selection));
        return true;
    }
    const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
    if (modifiers == Qt::ShiftModifier && (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down)) {
        extendRowSelection(row, level, key->key() == Qt::Key_Down);
        return true;
    }
    // Typing or moving on ends the choice; a modifier pressed alone does not.
    switch (key->key()) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_Meta:
        return false;
    default:
        break;
    }
    if (!m_selection.isEmpty() && !(modifiers & Qt::ControlModifier)) {
        m_selection.clear();
        showRowSelection();
    }
    return false;
}

void WLdata::pasteIntoRows(int row, bool level)
{
    const QString text = QGuiApplication::clipboard()->text();
    const PasteBlock block = ReadPasteBlock(text);
    if (block.kind == PasteBlock::Kind::Single) {
        // As the box's own paste, without the line end a spreadsheet adds.
        (level ? R0 : T0)[std::size_t(row)]->insert(text.trimmed());
        return;
    }
    const QString title = QStringLiteral("貼り付け");
    if (block.kind == PasteBlock::Kind::Refused) {
        m_prompter->message(this, title, block.error, Prompter::Icon::Warning);
        return;
    }
    // One step: what was typed into the box, which counts before the block
    // writes over it, and the block.
    const EditScope edit(this, QStringLiteral("貼り付け"));
    onRowLeft(row, level);
    const PasteResult result =
        PasteReadings(m_record, m_rows.reading(row), level ? ReadingColumn::Level : ReadingColumn::Time, block);
    if (!result.ok) {
        m_prompter->message(this, title, result.error, Prompter::Icon::Warning);
        return;
    }
    m_selection.clear();
    // The whole block is analysed and drawn once.
    RefreshRows();
    DrawGraph();
    focusRow(row, level);
}

void WLdata::onRowMenu(int row, bool level, const QPoint &globalPos)
{
    QLineEdit *box = level ? R0[std::size_t(row)] : T0[std::size_t(row)];
    const std::unique_ptr<QMenu> menu(box->createStandardContextMenu());
    // The box's own paste item, known by Qt's own (translated) caption.
    const QString pasteCaption = QLineEdit::tr("&Paste");
    for (QAction *item : menu->actions()) {
        if (item->text().section(QLatin1Char('\t'), 0, 0) != pasteCaption)
            continue;
        disconnect(item, &QAction::triggered, nullptr, nullptr);
        item->setText(QStringLiteral("貼り付け(&P)\t") + QKeySequence(QKeySequence::Paste).toString(QKeySequence::NativeText));
        connect(item, &QAction::triggered, this, [this, row, level] { pasteIntoRows(row, level); });
    }
    menu->exec(globalPos);
}

void WLdata::onRowNumberClicked(int row, bool extend)
{
    const int reading = m_rows.reading(row);
    if (reading > m_record.maxData())
        return;
    const int from = m_rows.currentReading();
    // The row's time box takes the focus, so Shift+arrows and Ctrl+C
    // go on from there.
    m_extendingSelection = true;
    focusRow(row, false);
    m_extendingSelection = false;
    if (extend)
        m_selection.extend(from, reading);
    else
        m_selection.select(reading);
    showRowSelection();
}

void WLdata::extendRowSelection(int row, bool level, bool down)
{
    const int from = m_rows.reading(row);
    const int last = ReadingWindow::Rows - 1;
    m_extendingSelection = true;
    if (down && row < last)
        focusRow(row + 1, level);
    else if (!down && row > 0)
        focusRow(row - 1, level);
    else
        scrollRowsBy(row, level, down);
    m_extendingSelection = false;
    m_selection.extend(from, m_rows.currentReading());
    showRowSelection();
}

void WLdata::showRowSelection()
{
    for (int i = 0; i < ReadingWindow::Rows; ++i) {
        QLineEdit *number = Dno[std::size_t(i)];
        const bool chosen = m_selection.contains(m_rows.reading(i));
        QPalette p = number->palette();
        p.setColor(QPalette::Base, chosen ? palette().color(QPalette::Highlight) : QColor(0xC0, 0xC0, 0xC0));
        p.setColor(QPalette::Text, palette().color(chosen ? QPalette::HighlightedText : QPalette::Text));
        number->setPalette(p);
    }
}

} // namespace aquivo
