// RTF reading and writing of a 10 MB document: 100,000 paragraphs of Chinese text written as
// \'hh pairs, with some formatting (about 11 MB in all).
#include "platform/rtf/rtf.h"

#include <QGuiApplication>
#include <QTextDocument>
#include <benchmark/benchmark.h>

namespace {

QByteArray bigRtf()
{
    static const QByteArray rtf = [] {
        const QByteArray chinese = "\\'d6\\'d0\\'ce\\'c4\\'ce\\'c4\\'b1\\'be\\'b2\\'e2\\'ca\\'d4"; // 中文文本测试
        QByteArray out = "{\\rtf1\\ansi\\ansicpg936\\deff0{\\fonttbl{\\f0\\fnil\\fcharset134 \\'cb\\'ce\\'cc\\'e5;}"
                         "{\\f1\\fnil\\fcharset0 Arial;}}{\\colortbl ;\\red255\\green0\\blue0;}\\viewkind4\\uc1\\pard\\f0\\fs21 ";
        out.reserve(12'000'000);
        for (int i = 0; i < 100'000; ++i) {
            if (i % 10 == 0)
                out += "{\\b\\cf1 " + chinese + "}";
            if (i % 25 == 0)
                out += "\\qc ";
            out += chinese + " abc " + chinese;
            if (i % 7 == 0)
                out += "{\\f1\\fs28\\i Latin}";
            out += "\\par\r\n";
            if (i % 25 == 0)
                out += "\\pard ";
        }
        return out + "}";
    }();
    return rtf;
}

void BM_RtfRead(benchmark::State& state)
{
    const QByteArray rtf = bigRtf();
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
    Rtf::read(bigRtf(), &document);
    for (auto _ : state) {
        const QByteArray written = Rtf::write(&document);
        benchmark::DoNotOptimize(written.size());
    }
}
BENCHMARK(BM_RtfWrite)->Unit(benchmark::kMillisecond);

} // namespace
