#pragma once

#include "strata/stratatable.h"

#include <QDialog>
#include <QStringList>

#include <array>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace aquivo {

class Prompter;

// The strata editor: the depth and name of up to twenty strata of one
// borehole, shown ten rows at a time, with opening, importing and saving of
// strata files. Edits go straight into the table, which outlives the window.
//
//     FrmClm editor(table, dataFolder, prompter, this);
//     editor.exec();
class FrmClm : public QDialog
{
    Q_OBJECT

public:
    static constexpr int Rows = 10;

    // The stratum name list is read from (and created in) dataFolder.
    FrmClm(StrataTable &table, const QString &dataFolder, Prompter &prompter, QWidget *parent = nullptr);

    int page() const { return m_page; }
    int currentRow() const { return m_row; }
    const QStringList &stratumNames() const { return m_names; }

    QLineEdit *fileField() const { return ClmFName; }
    QLabel *rowLabel(int row) const { return LblNo[std::size_t(row)]; }
    QLineEdit *depthField(int row) const { return SouDep[std::size_t(row)]; }
    QComboBox *nameField(int row) const { return Kubun[std::size_t(row)]; }
    QPushButton *insertButton() const { return CmdInDl[0]; }
    QPushButton *deleteButton() const { return CmdInDl[1]; }
    QRadioButton *pageOption(int page) const { return OptFNOsel[std::size_t(page)]; }
    QPushButton *clearButton() const { return CmdClear; }
    QPushButton *openButton() const { return CmdOpen; }
    QPushButton *saveButton() const { return CmdNewSave[0]; }
    QPushButton *overwriteButton() const { return CmdNewSave[1]; }
    QPushButton *closeButton() const { return CmdCancel; }

    void done(int result) override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void CmdInDl_Click(int index);
    void OptFNOsel_Click(int page);
    void CmdClear_Click();
    void CmdOpen_Click();
    void CmdNewSave_Click(int index);

    void build();
    // Shows the entries of the current page. hideZeroRows empties a row whose
    // depth is 0, name included; storeBack takes the shown texts back into
    // the table, so depths keep two decimals.
    void showPage(bool hideZeroRows, bool storeBack);
    void storeRow(int row);
    void fillNameLists();
    void updateNames(int row);
    bool saveAs(const QString &proposed);
    bool write(const QString &path);
    void reportFileError(const QString &path, const QString &reason);
    void reportUnmappable(const QString &path, const QString &unmappable);
    int rowOf(QObject *field) const;
    StrataEntry &entryOfRow(int row);

    StrataTable &m_table;
    QString m_dataFolder;
    Prompter &m_prompter;
    QStringList m_names;
    int m_page = 0;
    int m_row = 0;
    bool m_filling = false;

    QLineEdit *ClmFName = nullptr;
    std::array<QLabel *, Rows> LblNo{};
    std::array<QLineEdit *, Rows> SouDep{};
    std::array<QComboBox *, Rows> Kubun{};
    std::array<QPushButton *, 2> CmdInDl{};
    std::array<QRadioButton *, 2> OptFNOsel{};
    QPushButton *CmdClear = nullptr;
    QPushButton *CmdOpen = nullptr;
    std::array<QPushButton *, 2> CmdNewSave{};
    QPushButton *CmdCancel = nullptr;
};

} // namespace aquivo
