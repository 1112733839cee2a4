/*
 * Presents a vector of WindowRow as a flat five-column table of reading range, |r|, k, scan mark
 * and chosen mark. setRows replaces the whole vector inside a model reset; data formats a cell
 * only when the view asks for it, adds a tooltip for rows that were passed over, bold for the
 * chosen row and grey for rows neither scanned nor chosen.
 */
#include "windowtablemodel.h"

#include "core/numberformat.h"
#include "output/diagnostics/diagnosticsfigure.h"

#include <QBrush>
#include <QColor>
#include <QFont>

namespace aquivo {

void WindowTableModel::setRows(const QVector<WindowRow> &rows)
{
    beginResetModel();
    m_rows = rows;
    endResetModel();
}

int WindowTableModel::chosenRow() const
{
    // Linear scan for the first row marked chosen; -1 for an empty table or when no row is marked.
    for (int i = 0; i < m_rows.size(); ++i) {
        if (m_rows[i].chosen)
            return i;
    }
    return -1;
}

int WindowTableModel::rowCount(const QModelIndex &parent) const
{
    // A flat table: only the invisible root has rows, so any valid parent reports none.
    return parent.isValid() ? 0 : int(m_rows.size());
}

int WindowTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant WindowTableModel::data(const QModelIndex &index, int role) const
{
    // Rejects an index outside the current rows, such as one a view still holds from before a
    // reset.
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const WindowRow &w = m_rows[index.row()];
    if (role == Qt::DisplayRole) {
        switch (index.column()) {
        // For example first 3 and last 12 give "3～12".
        case ColumnRange: return QStringLiteral("%1～%2").arg(w.first).arg(w.last);
        case ColumnR: return FormatValue(w.absR, u"0.000000");
        // A row with no k text shows a dash instead of an empty cell.
        case ColumnK: return w.k.isEmpty() ? QStringLiteral("－") : w.k;
        case ColumnScanned: return ScanMark(w);
        case ColumnChosen: return w.chosen ? ChosenMark() : QString();
        default: return {};
        }
    }
    if (role == Qt::ToolTipRole && !w.passedOver.isEmpty())
        return w.passedOver;
    if (role == Qt::TextAlignmentRole)
        return int(index.column() == ColumnRange ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignCenter);
    if (role == Qt::FontRole && w.chosen) {
        QFont bold;
        bold.setBold(true);
        return bold;
    }
    // A row that is chosen keeps the default colour even when it was not scanned.
    if (role == Qt::ForegroundRole && !w.scanned && !w.chosen)
        return QBrush(QColor(96, 96, 96));
    return {};
}

QVariant WindowTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Vertical)
        return section + 1;
    switch (section) {
    case ColumnRange: return QStringLiteral("計算点No.");
    case ColumnR: return QStringLiteral("相関係数");
    case ColumnK: return QStringLiteral("k (m/s)");
    case ColumnScanned: return QStringLiteral("探索");
    case ColumnChosen: return QStringLiteral("採用");
    default: return {};
    }
}

} // namespace aquivo

#include "moc_windowtablemodel.cpp"
