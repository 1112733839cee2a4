#pragma once

#include "output/list/listpage.h"
#include "output/list/resulttable.h"
#include "output/sheet/sheetpage.h"
#include "ui/sheet/datasheet.h"

#include <QDialog>
#include <QImage>

#include <array>

class QLineEdit;
class QPushButton;

namespace aquivo {

class PageCanvas;
class Prompter;
struct AppSettings;

// The result list preview: one page of the list on screen, with buttons to
// page through it, print the shown page or every page (a job a page), save
// the whole list as a PDF, and close. The pages are laid out for the
// printer's printable height when the window opens.
class ResultList : public QDialog
{
    Q_OBJECT

public:
    // Command1 indexes; 5 is the PDF button.
    enum Button { Previous = 0, Next = 1, PrintShown = 2, PrintAll = 3, Close = 4, SavePdf = 5 };

    ResultList(const ResultTable &table, const AppSettings &settings, Prompter &prompter, PageJobSinkFactory sinks,
               QWidget *parent = nullptr);
    ~ResultList() override;

    const ListPages &pages() const { return m_pages; }
    int firstRow() const { return m_firstRow; }
    QString pageLabel() const { return ListPageLabel(m_pages, m_firstRow); }
    QPushButton *button(Button index) const { return Command1[std::size_t(index)]; }
    QLineEdit *labelBox() const { return PText1; }
    const QImage &pageImage() const;

    void previousPage();
    void nextPage();
    void printShownPage();
    void printAllPages();
    void savePdf();
    PageCanvas *canvas() const { return m_canvas; }
    // Opens where it was closed last, with its size and zoom, and keeps
    // them there when it closes.
    void keepPlaceIn(const QString &dataFolder);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void onCommand(int index);
    void redraw();
    // One job a page from the given first rows; the first failure is said
    // and ends the run.
    void printFrom(int firstRow, int lastFirstRow);

    const ResultTable &m_table;
    const AppSettings &m_settings;
    Prompter &m_prompter;
    PageJobSinkFactory m_sinks;
    PaperGeometry m_paper;
    ListPages m_pages;
    int m_firstRow = 0;
    QString m_placeFolder;
    PageCanvas *m_canvas = nullptr;
    QLineEdit *PText1 = nullptr;
    std::array<QPushButton *, 6> Command1{};
};

} // namespace aquivo
