// RTF reading and writing of a 10 MB document: 100,000 paragraphs of Chinese text written as
// \'hh pairs, with some formatting (about 11 MB in all).
#include "platform/rtf/rtf.h"
#include "support/benchtexts.h"

#include <QTextDocument>
#include <benchmark/benchmark.h>

namespace {

void BM_RtfRead(benchmark::State& state)
{
    const QByteArray rtf = TenMegabyteRtf();
    for (auto _ : state) {
        QTextDocument document;
        Rtf::read(rtf, &document);
        benchmark::DoNotOptimize(document.blockCount());
    }
    state.SetBytesProcessed(state.iterations() * rtf.size());
}
BENCHMARK(BM_RtfRead)->Unit(benchmark::kMillisecond);

void BM_RtfWrite(benchmark::State& state)
{
    QTextDocument document;
    Rtf::read(TenMegabyteRtf(), &document);
    for (auto _ : state) {
        const QByteArray written = Rtf::write(&document);
        benchmark::DoNotOptimize(written.size());
    }
}
BENCHMARK(BM_RtfWrite)->Unit(benchmark::kMillisecond);

} // namespace
