#pragma once

#include "output/sheet/sheetgraphscale.h"
#include "output/sheet/sheetlayout.h"
#include "output/sheet/sheetpage.h"

#include <QImage>
#include <QWidget>

#include <array>
#include <functional>
#include <memory>

class QPushButton;

namespace aquivo {

class PageCanvas;
class PageJobSink;
class Prompter;
struct AppSettings;
struct TestRecord;

// Where print jobs go; the default prints on the printer of the settings.
using PageJobSinkFactory = std::function<std::unique_ptr<PageJobSink>(const AppSettings &)>;

// The data sheet preview "DataSheet": the page on screen with buttons to
// page through the sheet, print the shown page or all pages, save a PDF
// and close. Modeless; it reads the record each time it draws, while the
// grid, page split and texts stay those of the moment it opened.
class DataSheet : public QWidget
{
    Q_OBJECT

public:
    // Command1 indexes; 5 is the PDF button.
    enum Button { Previous = 0, Next = 1, PrintShown = 2, PrintAll = 3, Close = 4, SavePdf = 5 };

    DataSheet(TestRecord &record, const AppSettings &settings, Prompter &prompter, PageJobSinkFactory sinks,
              QWidget *parent = nullptr);
    ~DataSheet() override;

    int currentPage() const { return m_page; }
    QString pageLabel() const { return PageLabel(m_page, m_layout.pageCount); }
    const SheetLayout &layout() const { return m_layout; }
    const PaperGeometry &paper() const { return m_paper; }
    QPushButton *button(Button index) const { return Command1[std::size_t(index)]; }
    // What the preview shows now.
    const QImage &pageImage() const;

    void previousPage();
    void nextPage();
    void printShownPage();
    void printAllPages();
    void savePdf();
    // Draws the shown page again: after the options changed, the page takes
    // the new colours, widths and texts at once.
    void redraw();
    PageCanvas *canvas() const { return m_canvas; }
    // Opens where it was closed last, with its size and zoom, and keeps
    // them there when it closes.
    void keepPlaceIn(const QString &dataFolder);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void onCommand(int index);
    // One job a page; a page that fails is named, and the user chooses
    // whether the pages after it still print.
    void printPages(int first, int last);

    TestRecord &m_record;
    const AppSettings &m_settings;
    Prompter &m_prompter;
    PageJobSinkFactory m_sinks;
    SheetLayout m_layout;
    PaperGeometry m_paper;
    SheetGraphScale m_scale;
    int m_page = 1;
    QString m_placeFolder;
    PageCanvas *m_canvas = nullptr;
    std::array<QPushButton *, 6> Command1{};
};

// The data sheet command: opens the preview of the current test (or brings
// an open one to the front) and returns it; nullptr when nothing opens (too
// few readings for a fitted range, or a style not drawn yet, said in a
// message). After opening it warns when the printer is not set to A4
// portrait.
// With a data folder the preview keeps its place there.
DataSheet *OpenDataSheet(TestRecord &record, const AppSettings &settings, Prompter &prompter, QWidget *parent,
                         PageJobSinkFactory sinks = {}, const QString &dataFolder = {});

} // namespace aquivo
