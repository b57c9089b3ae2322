// Printing a 300-page Chinese document into a PDF file against Qt's own QTextDocument::print of
// the same document in the same run, and cutting it into preview pages. Then 打印 from the main
// window of one paragraph of millions of characters, to the system's printer (the CUPS PDF queue
// the tests use): the longest the window's event loop stands still, against the whole job.
//   bench_printing --benchmark_filter=Stall
#include "app/mainwindow.h"
#include "platform/activebar.h"
#include "platform/printer.h"
#include "platform/richtextbox.h"
#include "printing/pagemodel.h"
#include "printing/pagerender.h"
#include "printing/pagesetupwindow.h"
#include "printing/previewwindow.h"
#include "support/benchtexts.h"
#include "support/benchwindow.h"
#include "support/windowprobes.h"

#include <QAbstractTextDocumentLayout>
#include <QElapsedTimer>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextDocument>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <random>

namespace {

// Benchmarks the program's printing and preview against Qt's own printing and layout, using one
// shared 300-page document and a printer that writes a PDF file instead of sending to a queue.
// `PdfFilePrinter` reports a single A4-only printer and passes layout, copies, paging and painting
// to a high-resolution `QPrinter`, so `PrintRichText`, `PreviewRichText` and `PreviewWindow` run
// unchanged. Each benchmark measures its own code and Qt's equivalent inside the same iteration,
// then reports averages and ratios as counters. The stall benchmark works on the shared main
// window: it fills the editor, prints through the page setup window, and empties the editor again.
constexpr int A4WidthTwips = 11907;
constexpr int A4LengthTwips = 16839;
constexpr int MarginTwips = 1134; // the 2 cm QTextDocument::print leaves around its pages

// Paragraphs of random common characters, about 300 A4 pages at 12 points.
QTextDocument& threeHundredPages()
{
    // Built on the first call and kept for the whole process, so every benchmark lays out the same
    // text and pays the generation cost only once.
    static QTextDocument* document = [] {
        const QString characters = QStringLiteral(
            "的一是在不了有和人这中大为上个国我以要他时来用们生到作地于出就分对成会可主发年动同工也能下过子说"
            "产种面而方后多定行学法所民得经十三之进着等部度家电力里如水化高自二理起小物现实加量都两体制机当使点");
        // The fixed seed gives the same characters and paragraph lengths on every run, so results
        // from different runs can be compared.
        std::mt19937 random(7);
        QString text;
        // Paragraphs of 20 to 600 characters are appended until there are at least 730,000
        // characters. Every paragraph, the last one included, ends in a separator.
        while (text.size() < 730000) {
            const int length = std::uniform_int_distribution<int>(20, 600)(random);
            for (int i = 0; i < length; ++i)
                text += characters[std::uniform_int_distribution<int>(0, int(characters.size()) - 1)(random)];
            text += QChar::ParagraphSeparator;
        }
        auto* doc = new QTextDocument;
        doc->setDefaultFont(QFont(QStringLiteral("宋体"), 12));
        doc->setPlainText(text);
        return doc;
    }();
    return *document;
}

PageSettings a4()
{
    PageSettings page;
    page.paperWidthTwips = A4WidthTwips;
    page.paperLengthTwips = A4LengthTwips;
    page.orientation = PageOrientation::Portrait;
    return page;
}

// The program's printer with its job going to a PDF file rather than to a queue.
class PdfFilePrinter : public Printer {
public:
    // The output file is set before `startWith`, so the job writes to that PDF path from the
    // start.
    explicit PdfFilePrinter(const QString& path)
    {
        printer_.setOutputFileName(path);
        startWith(Name);
    }

protected:
    QStringList installedPrinters() const override { return {Name}; }
    std::optional<QList<QPageSize>> pageSizesOf(const QString&) const override
    {
        return QList<QPageSize>{QPageSize(QPageSize::A4)};
    }
    std::optional<QPageSize> defaultPageSizeOf(const QString&) const override { return QPageSize(QPageSize::A4); }
    void usePrinter(const QString&) override {}
    bool usePageSize(const QPageSize& size) override { return printer_.setPageSize(size); }
    bool useOrientation(PrinterOrientation orientation) override
    {
        return printer_.setPageOrientation(orientation == PrinterOrientation::Landscape ? QPageLayout::Landscape
                                                                                        : QPageLayout::Portrait);
    }
    QPageLayout pageLayout() const override { return printer_.pageLayout(); }
    int resolution() const override { return printer_.resolution(); }
    void useCopies(int copies) override { printer_.setCopyCount(copies); }
    void useColorMode(PrinterColorMode) override {}
    // `finishJob` and `dropJob` both only end this painter. Ending the painter is what completes
    // the file.
    QPainter& beginJob() override
    {
        painter_.begin(&printer_);
        return painter_;
    }
    void startNewPage() override { printer_.newPage(); }
    void finishJob() override { painter_.end(); }
    void dropJob() override { painter_.end(); }

private:
    inline static const QString Name = QStringLiteral("PDF");
    QPrinter printer_{QPrinter::HighResolution};
    QPainter painter_;
};

void BM_PrintJob300PagesAgainstQtPrint(benchmark::State& state)
{
    QTextDocument& document = threeHundredPages();
    const PageSettings page = a4();
    QTemporaryDir dir;
    double ours = 0;
    double qt = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        {
            PdfFilePrinter printer(dir.filePath("ours.pdf"));
            PrintRichText(printer, page, document, MarginTwips, MarginTwips, MarginTwips, MarginTwips);
        }
        // `restart` returns the time since `start` and resets the timer, so `qt` then counts only
        // Qt's print.
        ours += timer.restart();
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFileName(dir.filePath("qt.pdf"));
        printer.setPageSize(QPageSize(QPageSize::A4));
        document.print(&printer);
        qt += timer.elapsed();
    }
    state.counters["ours_ms"] = ours / double(state.iterations());
    state.counters["qt_print_ms"] = qt / double(state.iterations());
    // Above 1 means the program's print took longer than `QTextDocument::print` over the same
    // iterations.
    state.counters["ratio"] = ours / qt;
    // The page count comes from a separate printer after the loop, so cutting the pages here adds
    // no time to either measured figure.
    PdfFilePrinter unused(dir.filePath("unused.pdf"));
    state.counters["pages"]
        = PreviewRichText(unused, page, document, MarginTwips, MarginTwips, MarginTwips, MarginTwips).count();
}
BENCHMARK(BM_PrintJob300PagesAgainstQtPrint)->Unit(benchmark::kMillisecond)->Iterations(2);

// The preview: cutting the pages, then the first page drawn at 100%, then every page.
void BM_Preview300Pages(benchmark::State& state)
{
    QTextDocument& document = threeHundredPages();
    const PageSettings page = a4();
    QTemporaryDir dir;
    PdfFilePrinter printer(dir.filePath("unused.pdf"));
    double firstPage = 0;
    double allPages = 0;
    std::size_t largestPage = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        const PreviewPages pages
            = PreviewRichText(printer, page, document, MarginTwips, MarginTwips, MarginTwips, MarginTwips);
        const QImage first = pages.page(0);
        // The timer is never restarted, so `allPages` also includes the cutting and page 0.
        firstPage += timer.elapsed();
        // The loop starts at page 1, so page 0 never counts towards `largestPage`.
        for (int i = 1; i < pages.count(); ++i)
            largestPage = std::max(largestPage, std::size_t(pages.page(i).sizeInBytes()));
        allPages += timer.elapsed();
    }
    state.counters["first_page_ms"] = firstPage / double(state.iterations());
    state.counters["all_pages_ms"] = allPages / double(state.iterations());
    // The byte count is divided by 2^20; for example, 8,388,608 bytes gives 8 MB.
    state.counters["page_MB"] = double(largestPage) / (1 << 20);
}
BENCHMARK(BM_Preview300Pages)->Unit(benchmark::kMillisecond)->Iterations(2);

// The preview window: from the command to page 1 on view, then stepping to the last page, each
// page drawn as it comes into view; against Qt laying the same document out on pages of the
// same size.
void BM_PreviewWindow300Pages(benchmark::State& state)
{
    QTextDocument& document = threeHundredPages();
    const PageSettings page = a4();
    QTemporaryDir dir;
    PdfFilePrinter printer(dir.filePath("unused.pdf"));
    double firstPage = 0;
    double allPages = 0;
    double qtLayout = 0;
    int pages = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        PreviewWindow window(printer, page);
        window.show();
        window.preview(document, MarginTwips, MarginTwips, MarginTwips, MarginTwips);
        firstPage += timer.elapsed();
        pages = window.pageCount();
        // This loop ends only once each click has moved `pageIndex` on until it reaches `pages -
        // 1`.
        while (window.pageIndex() + 1 < pages)
            window.bar().click(PreviewTool::NextPage);
        // The restart returns the time from the window's creation, which includes the first page,
        // and leaves the timer counting only the Qt layout below, including the clone.
        allPages += timer.restart();

        std::unique_ptr<QTextDocument> copy(document.clone());
        // Any paint device is cleared, so the copy lays out in the layout's default units rather
        // than a device's.
        copy->documentLayout()->setPaintDevice(nullptr);
        // The paper size minus both margins, at 15 twips to a unit: (11907 − 2268) / 15 ≈ 642.6
        // wide and (16839 − 2268) / 15 ≈ 971.4 high.
        copy->setPageSize(QSizeF((A4WidthTwips - 2 * MarginTwips) / 15.0, (A4LengthTwips - 2 * MarginTwips) / 15.0));
        // `pageCount` forces the whole layout to run; `DoNotOptimize` keeps that call from being
        // dropped.
        benchmark::DoNotOptimize(copy->pageCount());
        qtLayout += timer.elapsed();
    }
    state.counters["pages"] = pages;
    state.counters["first_page_ms"] = firstPage / double(state.iterations());
    state.counters["all_pages_ms"] = allPages / double(state.iterations());
    state.counters["qt_layout_ms"] = qtLayout / double(state.iterations());
    state.counters["first_page_ratio"] = firstPage / qtLayout;
    state.counters["all_pages_ratio"] = allPages / qtLayout;
}
BENCHMARK(BM_PreviewWindow300Pages)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_PrintStallOneParagraph(benchmark::State& state)
{
    // Printing through the page setup window needs a real queue, so without one the benchmark
    // reports an error instead of timing.
    if (QPrinterInfo::availablePrinterNames().isEmpty()) {
        state.SkipWithError("no printer installed");
        return;
    }
    MainWindow& form = benchWindow();
    // The argument counts millions of characters: `Arg(3)` gives one paragraph of 3,000,000.
    form.editor().setText(OneParagraph(int(state.range(0)) * 1'000'000));
    Settle();
    double stall = 0;
    double total = 0;
    StallMeter stalls;
    for (auto _ : state) {
        form.runCommand(ToolId::Print);
        // The cast assumes that `runCommand(Print)` has opened the page setup window under
        // `ToolWindow::PageSetup`.
        auto* setup = static_cast<PageSetupWindow*>(form.toolWindow(ToolWindow::PageSetup));
        Settle();
        QElapsedTimer timer;
        timer.start();
        // The meter and the timer both start just before the click, so opening the setup window is
        // outside both figures.
        stalls.start();
        setup->printButton().click();
        Settle();
        // The stall and total times are overwritten on each iteration; with `Iterations(1)` they
        // come from the single run.
        stall = double(stalls.stop());
        total = double(timer.elapsed());
    }
    // The shared window is emptied, so later benchmarks do not start with millions of characters
    // in the editor.
    form.editor().setText(QString());
    Settle();
    state.counters["stall_ms"] = stall;
    state.counters["total_ms"] = total;
    state.counters["stall_x_total"] = stall / total;
}
BENCHMARK(BM_PrintStallOneParagraph)->Arg(1)->Arg(3)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
