// The clean-up, width, letter-case, punctuation and HTML tools from the main window on a 10 MB
// document, write-back included, each beside tqwcp2 on the same text in the same run.
#include "app/mainwindow.h"
#include "platform/prompt.h"
#include "platform/richtextbox.h"
#include "platform/sound.h"
#include "support/benchtexts.h"
#include "support/benchwindow.h"

#include <QApplication>
#include <benchmark/benchmark.h>

namespace {

MainWindow& window() { return benchWindow(); }

// The page is built once, on the first call, and kept for the rest of the run. Every "Hello" in
// the body becomes "<b>Hello</b>&amp;", so the HTML-to-text tool meets tags and an entity all
// through the 10 MB, not only in the head and the closing tags.
const QString& HtmlPage()
{
    static const QString page = QStringLiteral("<html><head><title>t</title></head><body>\r\n")
        + QString(TenMegabyteMixedText()).replace(QStringLiteral("Hello"), QStringLiteral("<b>Hello</b>&amp;"))
        + QStringLiteral("</body></html>");
    return page;
}

// Every tool benchmark in this file goes through here, on the MainWindow that benchWindow() hands
// back.
void RunTool(benchmark::State& state, ToolId tool, const QString& text)
{
    MainWindow& form = window();
    for (auto _ : state) {
        // runCommand writes its result back into the editor. The text is set again before each
        // pass, outside the timed part, so every timed run starts from the same input and not from
        // the previous pass's output.
        state.PauseTiming();
        form.editor().setText(text);
        state.ResumeTiming();
        form.runCommand(tool);
    }
    // The label shows the tool's display name beside the benchmark name. This matters for the row
    // called Reference, whose name does not say which tool it runs.
    state.SetLabel(toolName(tool).toStdString());
}

void WholeText(benchmark::State& state, ToolId tool) { RunTool(state, tool, TenMegabyteMixedText()); }
void HtmlToText(benchmark::State& state) { RunTool(state, ToolId::HtmlToText, HtmlPage()); }

} // namespace

// Each benchmark runs exactly two iterations, because one pass already handles 10 MB with
// write-back. Without the fixed count, Google Benchmark would repeat the tool until its minimum
// time was reached.
BENCHMARK_CAPTURE(WholeText, Reference, ToolId::Reindent)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK_CAPTURE(WholeText, SplitParagraphs, ToolId::SplitParagraphs)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK_CAPTURE(WholeText, DeleteLeadingSpaces, ToolId::DeleteLeadingSpaces)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);
BENCHMARK_CAPTURE(WholeText, DeleteBlankLines, ToolId::DeleteBlankLines)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK_CAPTURE(WholeText, DeleteAllLineEnds, ToolId::DeleteAllLineEnds)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);
BENCHMARK_CAPTURE(WholeText, DeleteNonLeadingSpaces, ToolId::DeleteNonLeadingSpaces)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);
BENCHMARK_CAPTURE(WholeText, DeleteAllSpaces, ToolId::DeleteAllSpaces)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK_CAPTURE(WholeText, DeleteExtraLineEnds, ToolId::DeleteExtraLineEnds)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);
BENCHMARK_CAPTURE(WholeText, AddParagraphIndents, ToolId::AddParagraphIndents)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);
BENCHMARK_CAPTURE(WholeText, AddBlankLinesBetween, ToolId::AddBlankLinesBetween)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);
BENCHMARK_CAPTURE(WholeText, FullToHalfWidth, ToolId::FullToHalfWidth)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK_CAPTURE(WholeText, UpperCase, ToolId::UpperCase)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK_CAPTURE(WholeText, LowerCase, ToolId::LowerCase)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK_CAPTURE(WholeText, ProperCase, ToolId::ProperCase)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK_CAPTURE(WholeText, ChineseToEnglish, ToolId::ChineseToEnglishPunctuation)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);
BENCHMARK_CAPTURE(WholeText, EnglishToChinese, ToolId::EnglishToChinesePunctuation)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);
// HtmlToText is registered on its own because it reads the HTML page rather than the plain mixed
// text.
BENCHMARK(HtmlToText)->Unit(benchmark::kMillisecond)->Iterations(2);
