// The text engines on a 10 MB text (its size in code page 936): each line step over all lines,
// HZ both ways, and hexadecimal codes both ways (a 20 MB code text).
#include "conversion/core/hexcodes.h"
#include "conversion/core/hz.h"
#include "conversion/core/linesteps.h"
#include "platform/core/codepage.h"

#include <benchmark/benchmark.h>

namespace {

constexpr qsizetype TextBytes = 10 * 1000 * 1000;

// Indented paragraphs broken into lines of GB2312 characters mixed with ASCII words and spaces.
const QString& tenMegabyteText()
{
    static const QString text = [] {
        QString t;
        qsizetype bytes = 0;
        int next = 0;
        for (int line = 0; bytes < TextBytes; ++line) {
            QString l = line % 5 == 0 ? QStringLiteral("\u3000\u3000") : QString();
            for (int i = 0; i < 36; ++i, ++next)
                l += QChar(Cp936::charOf(static_cast<std::uint16_t>((0xB0 + next / 94 % 40) << 8 |
                                                                    (0xA1 + next % 94))));
            l += QStringLiteral("  Hello, world 1+1=2 ~ ok  \r\n");
            bytes += Cp936::encode(l).size();
            t += l;
        }
        return t;
    }();
    return text;
}

template <class Step>
void lineStep(benchmark::State& state)
{
    const QString& text = tenMegabyteText();
    for (auto _ : state) {
        Step step;
        benchmark::DoNotOptimize(transformLines(text, step, LineYield::AfterReading));
    }
}

void halfToFullWidth(benchmark::State& state) { lineStep<HalfToFullWidthStep>(state); }
void joinBrokenLines(benchmark::State& state) { lineStep<JoinBrokenLinesStep>(state); }
void reindentLines(benchmark::State& state) { lineStep<ReindentLinesStep>(state); }

void hzEncode(benchmark::State& state)
{
    const QString& text = tenMegabyteText();
    for (auto _ : state)
        benchmark::DoNotOptimize(HzEncode(text));
}

void hzDecode(benchmark::State& state)
{
    const QString hz = HzEncode(tenMegabyteText());
    for (auto _ : state)
        benchmark::DoNotOptimize(HzDecode(hz));
}

void charsToHexCodes(benchmark::State& state)
{
    const QString& text = tenMegabyteText();
    for (auto _ : state)
        benchmark::DoNotOptimize(CharsToHexCodes(text));
}

void hexCodesToChars(benchmark::State& state)
{
    const QString hex = CharsToHexCodes(tenMegabyteText());
    for (auto _ : state)
        benchmark::DoNotOptimize(HexCodesToChars(hex));
}

} // namespace

BENCHMARK(halfToFullWidth)->Unit(benchmark::kMillisecond);
BENCHMARK(joinBrokenLines)->Unit(benchmark::kMillisecond);
BENCHMARK(reindentLines)->Unit(benchmark::kMillisecond);
BENCHMARK(hzEncode)->Unit(benchmark::kMillisecond);
BENCHMARK(hzDecode)->Unit(benchmark::kMillisecond);
BENCHMARK(charsToHexCodes)->Unit(benchmark::kMillisecond);
BENCHMARK(hexCodesToChars)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
