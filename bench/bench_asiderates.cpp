// What one unit of each kind of work costs on the window's thread, against the rate the rule
// that sends work aside assumes for it (platform/aside.h): over_rate above 1 means this machine
// does that work slower than the rule expects, and some of it may stay in the window's thread for
// longer than the budget.
#include "conversion/codepage.h"
#include "conversion/converters.h"
#include "conversion/hexcodes.h"
#include "conversion/textsearch.h"
#include "platform/aside.h"
#include "platform/richtextbox.h"
#include "support/benchtexts.h"

#include <QApplication>
#include <QTextCharFormat>
#include <benchmark/benchmark.h>

namespace {

// A sample of the mixed text of about the given length.
QString sample(qsizetype length) { return TenMegabyteMixedText().left(length); }

void report(benchmark::State& state, double units, double rate)
{
    state.counters["ns_per_unit"]
        = benchmark::Counter(units, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["rate_ns"] = rate;
    state.counters["over_rate"] = benchmark::Counter(
        units * rate / 1e9, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void Build(benchmark::State& state)
{
    const QString text = sample(200'000);
    RichTextBox box;
    for (auto _ : state) {
        box.setText(text);
        state.PauseTiming();
        box.setText(QString());
        state.ResumeTiming();
    }
    report(state, double(text.size()), WorkRate::Build);
}

void TearDown(benchmark::State& state)
{
    const QString text = sample(200'000);
    RichTextBox box;
    for (auto _ : state) {
        state.PauseTiming();
        box.setText(text);
        state.ResumeTiming();
        box.setText(QString());
    }
    report(state, double(text.size()), WorkRate::TearDown);
}

void Engine(benchmark::State& state)
{
    // The slowest of the engines: characters to their hexadecimal codes.
    const QString text = sample(200'000);
    for (auto _ : state)
        benchmark::DoNotOptimize(CharsToHexCodes(text, ProgressStrip::none()));
    report(state, double(text.size()), WorkRate::Engine);
}

void Converter(benchmark::State& state)
{
    const QString text = sample(1'000'000);
    for (auto _ : state)
        benchmark::DoNotOptimize(ConvertGbkToBig5(text, ProgressStrip::none()));
    report(state, double(text.size()), WorkRate::Engine);
}

void Search(benchmark::State& state)
{
    const QString text = sample(4'000'000);
    for (auto _ : state)
        benchmark::DoNotOptimize(FindEveryMatch(text, u"world", SearchRule{}, ProgressStrip::none()));
    report(state, double(text.size()), WorkRate::Scan);
}

void Encode(benchmark::State& state)
{
    const QString text = sample(4'000'000);
    for (auto _ : state)
        benchmark::DoNotOptimize(Cp936::encode(text));
    report(state, double(text.size()), WorkRate::Encode);
}

void Mark(benchmark::State& state)
{
    const QString text = sample(4'000'000);
    RichTextBox box;
    box.setText(text);
    const QList<qsizetype> found = FindEveryMatch(text, u"world", SearchRule{}, ProgressStrip::none());
    const std::vector<int> starts(found.cbegin(), found.cend());
    for (auto _ : state) {
        box.markText(starts, 5, QTextCharFormat());
        state.PauseTiming();
        box.clearMarks();
        state.ResumeTiming();
    }
    report(state, double(starts.size()), WorkRate::Mark);
}

} // namespace

BENCHMARK(Build)->Unit(benchmark::kMillisecond);
BENCHMARK(TearDown)->Unit(benchmark::kMillisecond);
BENCHMARK(Engine)->Unit(benchmark::kMillisecond);
BENCHMARK(Converter)->Unit(benchmark::kMillisecond);
BENCHMARK(Search)->Unit(benchmark::kMillisecond);
BENCHMARK(Encode)->Unit(benchmark::kMillisecond);
BENCHMARK(Mark)->Unit(benchmark::kMillisecond);
