// The document control on a 10 MB text: positions, Text, SelText, loading, and one 20 MB line.
#include "conversion/codepage.h"
#include "platform/richtextbox.h"
#include "support/benchtexts.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTextDocument>
#include <benchmark/benchmark.h>
#include <memory>
#include <random>

namespace {

RichTextBox* shownBox(const QString& text)
{
    auto* box = new RichTextBox;
    box->resize(800, 600);
    box->show();
    box->setText(text);
    box->setSelStart(box->TextLength());
    QApplication::processEvents();
    return box;
}

// One box holding the 10 MB text, laid out once, shared by the benchmarks that only read or
// make small changes.
RichTextBox& tenMegabyteBox()
{
    static RichTextBox* box = shownBox(TenMegabyteChineseLines());
    return *box;
}

// The same text with a paragraph separator in the middle of every line: a character of the text,
// which the document holds as a stand-in.
const QString& linesWithStandIns()
{
    static const QString text = [] {
        QString t = TenMegabyteChineseLines();
        for (qsizetype at = 24; at < t.size(); at += 50)
            t[at] = QChar::ParagraphSeparator;
        return t;
    }();
    return text;
}

RichTextBox& standInBox()
{
    static RichTextBox* box = shownBox(linesWithStandIns());
    return *box;
}

void perCall(benchmark::State& state, int callsPerIteration)
{
    state.counters["per_call"] = benchmark::Counter(double(callsPerIteration) * double(state.iterations()),
                                                    benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_SelStartSelLengthRandom(benchmark::State& state)
{
    RichTextBox& box = tenMegabyteBox();
    const int length = box.TextLength();
    std::mt19937 random(11);
    std::uniform_int_distribution<int> position(0, length), span(0, 200);
    long sum = 0;
    for (auto _ : state) {
        box.setSelStart(position(random));
        box.setSelLength(span(random));
        sum += box.SelStart() + box.SelLength();
    }
    benchmark::DoNotOptimize(sum);
    perCall(state, 4);
}
BENCHMARK(BM_SelStartSelLengthRandom);

// A format read walks the fragments of the selection, not its characters.
void BM_SelFontNameSelectAll(benchmark::State& state)
{
    RichTextBox& box = tenMegabyteBox();
    box.setSelStart(0);
    box.setSelLength(box.TextLength());
    for (auto _ : state)
        benchmark::DoNotOptimize(box.SelFontName());
}
BENCHMARK(BM_SelFontNameSelectAll)->Unit(benchmark::kMillisecond);

void textCold(benchmark::State& state, RichTextBox& box)
{
    for (auto _ : state) {
        state.PauseTiming();
        box.setSelStart(1000);
        box.setSelText(QStringLiteral("x"));
        box.setSelStart(1000);
        box.setSelLength(1);
        box.setSelText(QString());
        state.ResumeTiming();
        benchmark::DoNotOptimize(box.Text());
    }
    state.SetLabel(QStringLiteral("%1 characters").arg(box.TextLength()).toStdString());
}
void BM_TextCold(benchmark::State& state) { textCold(state, tenMegabyteBox()); }
BENCHMARK(BM_TextCold)->Unit(benchmark::kMillisecond);

// ÷ BM_TextCold: what the stand-ins add to reading Text.
void BM_TextColdWithStandIns(benchmark::State& state) { textCold(state, standInBox()); }
BENCHMARK(BM_TextColdWithStandIns)->Unit(benchmark::kMillisecond);

void BM_TextWarm(benchmark::State& state)
{
    RichTextBox& box = tenMegabyteBox();
    benchmark::DoNotOptimize(box.Text());
    for (auto _ : state)
        benchmark::DoNotOptimize(box.Text());
}
BENCHMARK(BM_TextWarm);

void BM_SelTextReplaceMiddle(benchmark::State& state)
{
    RichTextBox& box = tenMegabyteBox();
    const int middle = box.TextLength() / 2;
    bool longer = true;
    for (auto _ : state) {
        box.setSelStart(middle);
        box.setSelLength(longer ? 4 : 6);
        box.setSelText(longer ? QStringLiteral("替换的文字") : QStringLiteral("文字"));
        longer = !longer;
    }
}
BENCHMARK(BM_SelTextReplaceMiddle)->Unit(benchmark::kMillisecond);

QString writeFixture(const QTemporaryDir& dir, const char* name, const QByteArray& bytes)
{
    const QString path = dir.filePath(QString::fromLatin1(name));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

void loadFile(benchmark::State& state, const char* name, const QByteArray& bytes)
{
    QTemporaryDir dir;
    const QString path = writeFixture(dir, name, bytes);
    RichTextBox box;
    box.resize(800, 600);
    box.show();
    for (auto _ : state) {
        box.LoadFile(path);
        QApplication::processEvents();
    }
    state.SetLabel(QStringLiteral("%1 bytes").arg(bytes.size()).toStdString());
}

void BM_LoadFilePlain10MB(benchmark::State& state)
{
    loadFile(state, "ten.txt", Cp936::encode(TenMegabyteChineseLines()));
}
BENCHMARK(BM_LoadFilePlain10MB)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_LoadFileRtf10MB(benchmark::State& state) { loadFile(state, "ten.rtf", TenMegabyteRtf()); }
BENCHMARK(BM_LoadFileRtf10MB)->Unit(benchmark::kMillisecond)->Iterations(3);

// The text as UTF-8, and with its stand-ins ÷ without: what they add to a load.
void BM_LoadFileUtf8(benchmark::State& state) { loadFile(state, "ten.txt", TenMegabyteChineseLines().toUtf8()); }
BENCHMARK(BM_LoadFileUtf8)->Unit(benchmark::kMillisecond)->Iterations(3);
void BM_LoadFileUtf8WithStandIns(benchmark::State& state) { loadFile(state, "ten.txt", linesWithStandIns().toUtf8()); }
BENCHMARK(BM_LoadFileUtf8WithStandIns)->Unit(benchmark::kMillisecond)->Iterations(3);

// A 20 MB line of hexadecimal codes, set and shown.
void BM_SetTextSingleLine20MB(benchmark::State& state)
{
    QString line;
    line.reserve(20'000'000);
    std::mt19937 random(17);
    std::uniform_int_distribution<int> digit(0, 15);
    while (line.size() < 20'000'000)
        line += QChar(u"0123456789ABCDEF"[digit(random)]);
    RichTextBox box;
    box.resize(800, 600);
    box.show();
    for (auto _ : state) {
        box.setText(line);
        box.repaint();
        QApplication::processEvents();
        state.PauseTiming();
        box.setText(QString());
        QApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_SetTextSingleLine20MB)->Unit(benchmark::kMillisecond)->Iterations(2);

// 200,000 characters in 20,000 lines inserted at the end of a one-line paragraph, plain or with
// a bullet: pasted from the clipboard as plain text and as a web page's paragraphs, and set as
// SelText (which gives every new paragraph the bullet too).
QString twentyThousandLines(QStringView lineEnd)
{
    QString lines;
    for (int i = 0; i < 20'000; ++i)
        lines += QStringLiteral("第%1行文字").arg(i, 5, 10, QChar(u'0')).append(lineEnd);
    return lines;
}

enum class Insertion { Paste, PasteHtml, SelText };

void insertLines(benchmark::State& state, Insertion insertion, bool bulleted)
{
    const QString lines = twentyThousandLines(insertion == Insertion::SelText ? u"\r\n" : u"\n");
    if (insertion == Insertion::Paste)
        QApplication::clipboard()->setText(lines);
    if (insertion == Insertion::PasteHtml) {
        // As a web page's text comes: a paragraph for each line beside the plain text.
        auto* data = new QMimeData;
        data->setText(lines);
        QString html;
        for (const QString& line : lines.split(u'\n'))
            html += QStringLiteral("<p>%1</p>").arg(line);
        data->setHtml(html);
        QApplication::clipboard()->setMimeData(data);
    }
    RichTextBox box;
    box.resize(800, 600);
    box.show();
    for (auto _ : state) {
        state.PauseTiming();
        box.setText(QStringLiteral("项目"));
        box.setSelStart(0);
        box.setSelLength(2);
        box.setSelBullet(bulleted);
        box.setSelStart(2);
        QApplication::processEvents();
        state.ResumeTiming();
        if (insertion != Insertion::SelText)
            box.paste();
        else
            box.setSelText(lines);
        QApplication::processEvents();
    }
    state.SetLabel(QStringLiteral("%1 paragraphs").arg(box.document()->blockCount()).toStdString());
}

BENCHMARK_CAPTURE(insertLines, PastePlain, Insertion::Paste, false)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(insertLines, PasteBulleted, Insertion::Paste, true)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(insertLines, PasteHtmlPlain, Insertion::PasteHtml, false)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK_CAPTURE(insertLines, PasteHtmlBulleted, Insertion::PasteHtml, true)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK_CAPTURE(insertLines, SelTextPlain, Insertion::SelText, false)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(insertLines, SelTextBulleted, Insertion::SelText, true)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
