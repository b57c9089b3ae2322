// Whole commands from the main window on a 10 MB document: conversion, restore, line tools,
// HZ and hexadecimal codes, including the write-back into the editor.
#include "app/mainwindow.h"
#include "app/startup.h"
#include "platform/prompt.h"
#include "platform/richtextbox.h"
#include "platform/sound.h"
#include "support/benchtexts.h"
#include "support/benchwindow.h"

#include <QApplication>
#include <benchmark/benchmark.h>

namespace {

MainWindow& window() { return benchWindow(); }

// The editor text is reset with timing paused, so only the command is measured. Without the reset,
// a second iteration would work on the first iteration's output.
void runCommand(benchmark::State& state, ToolId tool, const QString& text)
{
    MainWindow& form = window();
    for (auto _ : state) {
        state.PauseTiming();
        form.editor().setText(text);
        state.ResumeTiming();
        form.runCommand(tool);
    }
}

void GbkToBig5Command(benchmark::State& state)
{
    runCommand(state, ToolId::GbkSimplifiedToBig5, TenMegabyteMixedText());
}

void RestoreAfterConversion(benchmark::State& state)
{
    // Conversion and restore act on the editor of the window from benchWindow().
    MainWindow& form = window();
    for (auto _ : state) {
        state.PauseTiming();
        form.editor().setText(TenMegabyteMixedText());
        // The GBK-to-BIG5 conversion is redone in every iteration, still inside the paused part.
        // Each timed restore then acts right after a fresh conversion, and only RestoreConversion
        // is counted.
        form.runCommand(ToolId::GbkSimplifiedToBig5);
        state.ResumeTiming();
        form.runCommand(ToolId::RestoreConversion);
    }
}

void HalfToFullWidthCommand(benchmark::State& state)
{
    runCommand(state, ToolId::HalfToFullWidth, TenMegabyteMixedText());
}
void ReindentCommand(benchmark::State& state) { runCommand(state, ToolId::Reindent, TenMegabyteMixedText()); }
void HzEncodeCommand(benchmark::State& state) { runCommand(state, ToolId::GbkToHz, TenMegabyteMixedText()); }
void HexEncodeCommand(benchmark::State& state) { runCommand(state, ToolId::CharsToHex, TenMegabyteMixedText()); }

} // namespace

// All six commands use two fixed iterations, since each pass converts and writes back 10 MB.
BENCHMARK(GbkToBig5Command)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(RestoreAfterConversion)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(HalfToFullWidthCommand)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(ReindentCommand)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(HzEncodeCommand)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(HexEncodeCommand)->Unit(benchmark::kMillisecond)->Iterations(2);
