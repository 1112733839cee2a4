#pragma once

#include <QWidget>

class QLabel;
class QPushButton;
class QTableView;

namespace aquivo {

class DiagnosticsPlot;
class WLdata;
class WindowTableModel;

// The window "解析の詳細": how certain k is and whether the fitted range is
// the right one. It follows every analysis of the main window, and a row of
// its window table or a drag across its plot becomes the calculation points
// as if typed there. Esc or 閉じる closes it.
class FrmDiagnostics : public QWidget
{
    Q_OBJECT

public:
    explicit FrmDiagnostics(WLdata *main);

    // Reads the main window's record again.
    void refresh();

    DiagnosticsPlot *plot() const { return m_plot; }
    QTableView *windowTable() const { return m_table; }
    QPushButton *chooseButton() const { return m_choose; }
    QPushButton *closeButton() const { return m_close; }
    QPushButton *recommendedButton() const { return m_recommended; }
    QLabel *noteLabel() const { return m_note; }
    QLabel *statsLabel() const { return m_stats; }
    QLabel *warningsLabel() const { return m_warnings; }

private:
    void chooseSelectedRow();
    void updateChooseButton();
    void choose(int first, int last);

    WLdata *m_main;
    DiagnosticsPlot *m_plot = nullptr;
    QLabel *m_stats = nullptr;
    QLabel *m_warnings = nullptr;
    QTableView *m_table = nullptr;
    WindowTableModel *m_model = nullptr;
    QPushButton *m_choose = nullptr;
    QPushButton *m_close = nullptr;
    QPushButton *m_recommended = nullptr;
    QLabel *m_note = nullptr; // why the recommended range could not be used
};

} // namespace aquivo
