#pragma once

#include "core/diagnostics.h"

#include <QAbstractTableModel>

namespace aquivo {

// The window table as the view asks for it: only the rows on screen are
// formatted, so a 500-reading test redraws at once.
class WindowTableModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Column { ColumnRange, ColumnR, ColumnK, ColumnScanned, ColumnChosen, ColumnCount };

    using QAbstractTableModel::QAbstractTableModel;

    void setRows(const QVector<WindowRow> &rows);
    const WindowRow &row(int index) const { return m_rows[index]; }
    int chosenRow() const; // -1 when none

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    QVector<WindowRow> m_rows;
};

} // namespace aquivo
