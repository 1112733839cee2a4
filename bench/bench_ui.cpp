// The main window's reaction to one edit at 500 readings: store, the two
// analysis steps and the graph redraw; and turning a page of the data sheet
// preview of the same test.
#include "core/analysis.h"
#include "core/graphscale.h"
#include "core/readingtable.h"
#include "core/testfile.h"
#include "core/testrecord.h"
#include "ui/dialogs/prompter.h"
#include "ui/main/graphbox.h"
#include "ui/main/wldata.h"
#include "ui/diagnostics/diagnosticsplot.h"
#include "ui/diagnostics/frmdiagnostics.h"
#include "ui/sheet/datasheet.h"
#include "core/settings.h"
#include "render/sheetoutput.h"

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <memory>

using namespace aquivo;

namespace {

constexpr int kReadings = 500;

// A recovery over 500 readings, s falling from 9 m.
void fill(TestRecord &r)
{
    ResetToNewTest(r, DefaultMaxData);
    r.SectionDepth = {10.0f, 11.0f};
    for (int i = 1; i <= kReadings; ++i) {
        r.ElapsedTime[std::size_t(i)] = float(i == 1 ? 0 : (i - 1) * 10);
        r.Level[std::size_t(i)][0] = float(9.0 * std::exp(-0.004 * (i - 1)) + 0.01);
    }
    r.ReadingCount = kReadings;
    ComputeDifferences(r);
}

// Core and painting only: what the window does after the leave of a level
// box, drawn into an image of the graph box's size.
void BM_EditAnalyseRedraw(benchmark::State &state)
{
    TestRecord r;
    fill(r);
    GraphScale scale;
    QImage image(240, 240, QImage::Format_RGB32);
    int i = 0;
    for (auto _ : state) {
        const int reading = 2 + (i++ % (kReadings - 1));
        StoreReadingLevel(r, reading, QString::number(r.Level[std::size_t(reading)][0] + 0.001, 'f', 4));
        ComputeDifferences(r);
        UpdateGraphScale(scale, r);
        const ScreenGraph g = BuildScreenGraph(scale, r);
        QPainter painter(&image);
        painter.fillRect(image.rect(), Qt::white);
        PaintScreenGraph(painter, QRectF(0, 0, 239, 239), g, 4.5);
        painter.end();
        benchmark::DoNotOptimize(g.readings.data());
    }
    if (r.ReadingCount != kReadings)
        state.SkipWithError("reading count lost");
}
BENCHMARK(BM_EditAnalyseRedraw)->Unit(benchmark::kMicrosecond);

struct SilentPrompter : Prompter
{
    void message(QWidget *, const QString &, const QString &, Icon) override {}
    Answer ask(QWidget *, const QString &, const QString &, Icon) override { return Answer::Yes; }
    Answer askOkCancel(QWidget *, const QString &, const QString &, Icon) override { return Answer::Ok; }
    Answer askSaveChanges(QWidget *, const QString &, const QString &, const QString &, const QString &) override
    {
        return Answer::Discard;
    }
    QString openFile(QWidget *, const FileRequest &) override { return {}; }
    QString saveFile(QWidget *, const FileRequest &) override { return {}; }
};

// The main window with the 500-reading test open, for typing into.
struct BenchWindow
{
    QTemporaryDir dir;
    SilentPrompter prompter;
    std::unique_ptr<WLdata> window;

    // False, the benchmark skipped, when there is no window to type into.
    bool open(benchmark::State &state)
    {
        TestRecord r;
        fill(r);
        const QString path = dir.filePath(QStringLiteral("bench.JFE"));
        if (!WriteTestFile(r, path).ok) {
            state.SkipWithError("cannot write the test file");
            return false;
        }
        window = std::make_unique<WLdata>(dir.path() + QLatin1Char('/'), &prompter);
        window->show();
        window->openTestFile(path);
        return true;
    }
    bool activate(benchmark::State &state)
    {
        window->activateWindow();
        if (!QTest::qWaitForWindowActive(window.get())) {
            state.SkipWithError("window not active");
            return false;
        }
        return true;
    }
};

// A level typed into the box and left with Tab, as the user edits.
void typeLevel(QLineEdit *box, int i)
{
    box->setFocus(Qt::MouseFocusReason);
    box->selectAll();
    QTest::keyClicks(box, QString::number(1.0 + (i % 100) * 0.01, 'f', 2));
    QTest::keyClick(box, Qt::Key_Tab);
}

// The whole window: type a level, leave the box with Tab, repaint the graph.
void BM_WindowEditByKeys(benchmark::State &state)
{
    BenchWindow bench;
    if (!bench.open(state) || !bench.activate(state))
        return;
    WLdata &window = *bench.window;
    QLineEdit *box = window.levelBox(5);
    int i = 0;
    for (auto _ : state) {
        typeLevel(box, i++);
        window.graphBox()->repaint();
    }
    if (window.record().ReadingCount != kReadings)
        state.SkipWithError("reading count lost");
}
BENCHMARK(BM_WindowEditByKeys)->Unit(benchmark::kMicrosecond);

// The diagnostics window after an edit in the main window: the analysis,
// the main graph, the diagnostics and the repaint of the window's plot.
void BM_DiagnosticsWindowAfterEdit(benchmark::State &state)
{
    BenchWindow bench;
    if (!bench.open(state))
        return;
    WLdata &window = *bench.window;
    window.mnuDiagnostics->trigger();
    auto *diagnostics = window.findChild<FrmDiagnostics *>();
    if (!diagnostics || !QTest::qWaitForWindowExposed(diagnostics)) {
        state.SkipWithError("no diagnostics window");
        return;
    }
    // Typing goes to the main window, as it would beside the open window.
    if (!bench.activate(state))
        return;
    QLineEdit *box = window.levelBox(5);
    int i = 0;
    for (auto _ : state) {
        // A level typed and left: the main window analyses and redraws,
        // the diagnostics window follows and repaints its plots.
        typeLevel(box, i++);
        window.graphBox()->repaint();
        diagnostics->plot()->repaint();
    }
}
BENCHMARK(BM_DiagnosticsWindowAfterEdit)->Unit(benchmark::kMicrosecond);
// Pages go nowhere; the preview takes A4 paper from it.
struct NoPrinter : PageJobSink
{
    bool ready() const override { return false; }
    QString reason() const override { return {}; }
    PaperGeometry paper() const override { return PaperGeometry{210, 297, 200, 287}; }
    SheetDrawResult printPage(const std::function<SheetDrawResult(DrawTarget &)> &) override { return {}; }
};

// One page turn of the preview of the 500-reading sheet (18 pages in the
// JGS styles), at the size it takes on a 1080-line screen: the page drawn
// anew into the preview's image.
void BM_PreviewPageTurn(benchmark::State &state)
{
    TestRecord r;
    fill(r);
    FitStraightLine(r);
    AppSettings settings;
    settings.DataSheet = std::int16_t(state.range(0));
    SilentPrompter prompter;
    DataSheet *sheet = OpenDataSheet(r, settings, prompter, nullptr,
                                     [](const AppSettings &) { return std::make_unique<NoPrinter>(); });
    if (!sheet) {
        state.SkipWithError("the preview did not open");
        return;
    }
    sheet->resize(int(972 * 210 / 297.0), 972);
    QCoreApplication::processEvents();
    const int pages = sheet->layout().pageCount;
    bool forward = true;
    for (auto _ : state) {
        if (forward ? sheet->currentPage() == pages : sheet->currentPage() == 1)
            forward = !forward;
        if (forward)
            sheet->nextPage();
        else
            sheet->previousPage();
    }
    state.counters["pages"] = pages;
    delete sheet;
}
BENCHMARK(BM_PreviewPageTurn)->Arg(StyleBasic)->Arg(StyleJgs1995)->Arg(StyleJgs2003)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The offscreen platform says this on every window; it is not news.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &text) {
        if (!text.contains(QLatin1String("propagateSizeHints")))
            std::fprintf(stderr, "%s\n", qPrintable(text));
    });
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
