// The table converters against glibc iconv on the same 10 MB of text, and the encoding detector
// on a short and a long text. iconv converts a text from its code (GBK or BIG5) to the other one
// in one pass with //IGNORE, skipping what it cannot convert. The texts: two synthetic GBK texts, and,
// when Debian's manpages-zh is installed, its Chinese manual pages as GBK and as BIG5. A plain copy
// of each text shows what memory alone costs. After the run every converter's throughput is
// printed beside iconv's on the same text.

#include "conversion/codepage.h"
#include "conversion/converters.h"
#include "conversion/detector.h"
#include "support/manualtext.h"

#include <benchmark/benchmark.h>
#include <iconv.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr qsizetype TextBytes = 10 * 1024 * 1024;

// 10 MB of GBK characters that BIG5 also has (so iconv converts them without a failure), ASCII
// words and CR LF line breaks, from a fixed seed. Common: characters of the GB2312 part of GBK,
// what GBK text mostly consists of. Extended: characters from all of GBK, two thirds of them
// outside GB2312, whose bytes a BIG5 walk pairs across character boundaries unpredictably.
QByteArray generateText(bool commonOnly)
{
    std::vector<std::uint16_t> codes;
    for (int lead = 0x81; lead <= 0xFE; ++lead)
        for (int trail = 0x40; trail <= 0xFE; ++trail) {
            const auto code = static_cast<std::uint16_t>(lead << 8 | trail);
            const std::uint16_t big5 = Cp950::codeOf(Cp936::charOf(code));
            const bool gb2312 = lead >= 0xA1 && lead <= 0xF7 && trail >= 0xA1;
            if (trail != 0x7F && big5 != Cp950::NoCode && big5 > 0xFF && (gb2312 || !commonOnly))
                codes.push_back(code);
        }
    std::mt19937 random(20240601);
    std::uniform_int_distribution<std::size_t> pick(0, codes.size() - 1);
    std::uniform_int_distribution<int> kind(0, 99);
    QByteArray b;
    b.reserve(TextBytes + 16);
    int line = 0;
    while (b.size() < TextBytes) {
        const int k = kind(random);
        if (k < 80) {
            const std::uint16_t code = codes[pick(random)];
            b.append(char(code >> 8)).append(char(code & 0xFF));
            line += 2;
        } else {
            b.append(k < 90 ? "word " : "12, ");
            line += 5;
        }
        if (line > 76) {
            b.append("\r\n");
            line = 0;
        }
    }
    return b;
}

// The manual pages of one language (UTF-8, gzip-compressed), in one code, repeated to 10 MB;
// characters the code lacks are left out. Empty when the pages are not installed.
QByteArray manualPages(const QString& folder, std::uint16_t (*codeOf)(char16_t), std::uint16_t noCode)
{
    const QString pages = ManualPages(folder);
    QByteArray once;
    for (const QChar c : pages) {
        const std::uint16_t code = codeOf(c.unicode());
        if (code == noCode)
            continue;
        if (code > 0xFF)
            once.append(char(code >> 8));
        once.append(char(code & 0xFF));
    }
    if (once.isEmpty())
        return {};
    QByteArray b;
    while (b.size() < TextBytes)
        b += once;
    // Cut at a line end, so that no character is split.
    b.truncate(b.lastIndexOf('\n', TextBytes) + 1);
    return b;
}

struct Text {
    std::string name;
    const char* code; // "GBK" or "BIG5": the code of the bytes, for iconv
    QByteArray bytes;
    QString chars; // as the document holds them
};

std::vector<Text> makeTexts()
{
    std::vector<Text> texts;
    auto add = [&](std::string name, const char* code, QByteArray bytes) {
        if (!bytes.isEmpty()) {
            QString chars = Cp936::decode(bytes);
            texts.push_back({std::move(name), code, std::move(bytes), std::move(chars)});
        }
    };
    add("Common", "GBK", generateText(true));
    add("Extended", "GBK", generateText(false));
    add("ManualPagesGbk", "GBK", manualPages(QStringLiteral("/usr/share/man/zh_CN"), Cp936::codeOf, Cp936::NoCode));
    add("ManualPagesBig5", "BIG5", manualPages(QStringLiteral("/usr/share/man/zh_TW"), Cp950::codeOf, Cp950::NoCode));
    return texts;
}

const std::vector<Text>& texts()
{
    static const std::vector<Text> all = makeTexts();
    return all;
}

void runConverter(benchmark::State& state, TextConverter convert, const Text* t)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(convert(t->chars, ProgressStrip::none()));
    state.SetBytesProcessed(state.iterations() * t->bytes.size());
}

// The text copied into a fresh one of the same length: the memory traffic of every converter, the
// floor under its time.
void runCopy(benchmark::State& state, const Text* t)
{
    for (auto _ : state) {
        QString copy(t->chars.size(), Qt::Uninitialized);
        std::memcpy(copy.data(), t->chars.constData(), t->chars.size() * 2);
        benchmark::DoNotOptimize(copy);
    }
    state.SetBytesProcessed(state.iterations() * t->bytes.size());
}

// GBK to BIG5 or BIG5 to GBK in one pass over the text, skipping what the other code lacks.
void runIconv(benchmark::State& state, const Text* t)
{
    const QByteArray& in = t->bytes;
    const bool fromGbk = std::string(t->code) == "GBK";
    iconv_t cd = iconv_open(fromGbk ? "BIG5//IGNORE" : "GBK//IGNORE", t->code);
    if (cd == iconv_t(-1)) {
        state.SkipWithError("iconv has no GBK <-> BIG5");
        return;
    }
    for (auto _ : state) {
        // A fresh output each time, as the converters return a fresh text.
        std::unique_ptr<char[]> out(new char[in.size() * 2]);
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        char* src = const_cast<char*>(in.constData());
        std::size_t srcLeft = in.size();
        char* dst = out.get();
        std::size_t dstLeft = in.size() * 2;
        const char* lastStop = nullptr;
        // One pass: glibc skips what it cannot convert but still reports it, once for each
        // internal chunk of about 10 KB that held such a character, and carries on when asked.
        while (srcLeft > 0 && iconv(cd, &src, &srcLeft, &dst, &dstLeft) == std::size_t(-1)) {
            if (errno != EILSEQ || src == lastStop)
                break;
            lastStop = src;
        }
        benchmark::DoNotOptimize(dst);
        if (srcLeft != 0) {
            state.SkipWithError("iconv stopped before the end of the text");
            break;
        }
    }
    iconv_close(cd);
    state.SetBytesProcessed(state.iterations() * in.size());
}

// The detector reads 200 characters whatever the length: 1 KB and 10 MB should take the same time.
void BM_DetectTextEncoding(benchmark::State& state)
{
    const QString chars = Cp936::decode(QByteArrayView(texts().front().bytes).first(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(DetectTextEncoding(chars, QString()));
}
BENCHMARK(BM_DetectTextEncoding)->Arg(1024)->Arg(TextBytes);

// Prints as usual and keeps each benchmark's throughput (the median, with repetitions) for the
// comparison at the end.
class ComparingReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name != "median")
                continue;
            const auto rate = run.counters.find("bytes_per_second");
            if (rate != run.counters.end())
                throughput[run.run_name.str()] = rate->second.value;
        }
    }

    std::map<std::string, double> throughput;
};

struct NamedConverter {
    const char* name;
    TextConverter convert;
};

const NamedConverter Converters[] = {
    {"GbkToBig5", ConvertGbkToBig5},
    {"Big5ToGbkSimplified", ConvertBig5ToGbkSimplified},
    {"Big5ToGbkTraditional", ConvertBig5ToGbkTraditional},
    {"GbkSimplifiedToTraditional", ConvertGbkSimplifiedToTraditional},
    {"GbkTraditionalToSimplified", ConvertGbkTraditionalToSimplified},
};

} // namespace

int main(int argc, char** argv)
{
    // Unless told otherwise: 20 short repetitions of each, in random order, compared by their
    // medians, so that a machine whose speed drifts during the run slows both sides alike.
    std::vector<char*> args{argv[0]};
    char repetitions[] = "--benchmark_repetitions=20", interleaved[] = "--benchmark_enable_random_interleaving=true",
         minTime[] = "--benchmark_min_time=0.05", aggregates[] = "--benchmark_report_aggregates_only=true";
    args.insert(args.end(), {repetitions, interleaved, minTime, aggregates});
    args.insert(args.end(), argv + 1, argv + argc);
    argc = int(args.size());
    argv = args.data();
    for (const Text& t : texts()) {
        benchmark::RegisterBenchmark((t.name + "/Iconv").c_str(), runIconv, &t)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark((t.name + "/Copy").c_str(), runCopy, &t)->Unit(benchmark::kMillisecond);
        for (const NamedConverter& c : Converters)
            benchmark::RegisterBenchmark((t.name + "/" + c.name).c_str(), runConverter, c.convert, &t)
                ->Unit(benchmark::kMillisecond);
    }
    benchmark::Initialize(&argc, argv);
    ComparingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    // Each converter beside iconv on the same text.
    std::printf("\n%-40s %10s %10s %7s\n", "converter", "MiB/s", "iconv", "ratio");
    for (const Text& t : texts()) {
        const auto iconvRate = reporter.throughput.find(t.name + "/Iconv");
        if (iconvRate == reporter.throughput.end() || iconvRate->second <= 0)
            continue;
        for (const NamedConverter& c : Converters) {
            const auto rate = reporter.throughput.find(t.name + "/" + c.name);
            if (rate != reporter.throughput.end())
                std::printf("%-40s %10.1f %10.1f %6.2fx\n", rate->first.c_str(), rate->second / (1 << 20),
                            iconvRate->second / (1 << 20), rate->second / iconvRate->second);
        }
    }
    return 0;
}
