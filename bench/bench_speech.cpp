// Reading aloud from the main window: the time from a click on 中文朗读 or 英文朗读 until the
// first samples of speech reach the output, a speech program being started for every reading.
// On a paragraph, and on the 10 MB text (which the command makes readable and hands over whole).
#include "app/mainwindow.h"
#include "platform/richtextbox.h"
#include "platform/voice.h"
#include "support/benchtexts.h"
#include "support/benchwindow.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <condition_variable>
#include <mutex>

namespace {

using Clock = std::chrono::steady_clock;

// Notes when the first samples of a reading arrive, and takes the rest without playing them.
class FirstSamples : public SpeechOutput {
public:
    void begin(int) override
    {
        std::lock_guard lock(mutex_);
        arrived_ = false;
    }
    bool write(const QByteArray&) override
    {
        std::lock_guard lock(mutex_);
        if (!arrived_) {
            arrived_ = true;
            at_ = Clock::now();
            changed_.notify_all();
        }
        return true;
    }
    void end() override {}
    void stop() override {}
    Clock::time_point waitForFirst()
    {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return arrived_; });
        return at_;
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    bool arrived_ = false;
    Clock::time_point at_;
};

void readingStarts(benchmark::State& state, ToolId tool, const QString& text)
{
    MainWindow& window = benchWindow();
    FirstSamples output;
    setSpeechOutput(&output);
    window.editor().setText(text);
    window.editor().setSelStart(0);
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        window.runCommand(tool);
        state.SetIterationTime(std::chrono::duration<double>(output.waitForFirst() - start).count());
        stopSpeaking();
    }
    setSpeechOutput(nullptr);
}

const QString Paragraph = QStringLiteral("今天天气很好，我们一起去公园散步吧。Reading aloud starts at once.");

void ChineseParagraph(benchmark::State& state) { readingStarts(state, ToolId::ReadChinese, Paragraph); }
void EnglishParagraph(benchmark::State& state) { readingStarts(state, ToolId::ReadEnglish, Paragraph); }
void ChineseTenMegabytes(benchmark::State& state)
{
    readingStarts(state, ToolId::ReadChinese, TenMegabyteChineseLines());
}
void EnglishTenMegabytes(benchmark::State& state) { readingStarts(state, ToolId::ReadEnglish, TenMegabyteMixedText()); }

} // namespace

BENCHMARK(ChineseParagraph)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(EnglishParagraph)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(ChineseTenMegabytes)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(EnglishTenMegabytes)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
