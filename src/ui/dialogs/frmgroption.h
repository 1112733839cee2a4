#pragma once

#include "core/optionvalues.h"

#include <QDialog>

#include <array>

class QComboBox;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace aquivo {

class Prompter;
struct AppSettings;
struct TestRecord;

// The options dialog "オプション設定": the reading table's capacity, the
// result list's texts, and the widths, mark size and colours of the sheets.
// It edits a working copy; only OK stores it into the settings.
class FrmGrOption : public QDialog
{
    Q_OBJECT

public:
    FrmGrOption(AppSettings &settings, TestRecord &record, Prompter &prompter, QWidget *parent = nullptr);

    // After OK: whether the reading table was resized, and whether readings
    // beyond the new capacity were dropped (the user agreed to it).
    bool tableResized() const { return m_resized; }
    bool readingsDropped() const { return m_dropped; }

    // OK: refused, with the dialog left open, while a value is unusable or
    // the user keeps readings that a smaller table would drop.
    void accept() override;
    // "初期値に戻す(&D)": the factory values, shown; nothing stored yet.
    void restoreDefaults();

    QTabWidget *SSTab1 = nullptr;
    std::array<QLineEdit *, 4> TxbTousui{};
    std::array<QLineEdit *, 5> TxbKenso{};
    std::array<QComboBox *, 3> CmbLineCol{};
    QPushButton *CmdInitialize = nullptr;
    QPushButton *CmdOK = nullptr;
    QPushButton *CmdCancel = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showValues();
    void readValues();
    void reformat(QLineEdit *edit);
    void focusBox(QWidget *box);

    AppSettings &m_settings;
    TestRecord &m_record;
    Prompter &m_prompter;
    OptionValues m_values;
    bool m_resized = false;
    bool m_dropped = false;
};

} // namespace aquivo
