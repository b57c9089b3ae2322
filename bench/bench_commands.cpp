// Whole commands from the main window on a 10 MB document: conversion, restore, line tools,
// HZ and hexadecimal codes, including the write-back into the editor.
#include "app/form1.h"
#include "app/startup.h"
#include "platform/core/codepage.h"
#include "platform/prompt.h"
#include "platform/sound.h"

#include <QApplication>
#include <benchmark/benchmark.h>

namespace {

class YesToAll : public PromptResponder {
public:
    int message(const MessagePrompt&) override { return MsgBoxResult::Yes; }
    FileDialogAnswer fileDialog(const FileDialogPrompt&) override { return {}; }
    std::optional<QFont> fontDialog(const QFont&) override { return std::nullopt; }
    std::optional<QColor> colorDialog(const QColor&) override { return std::nullopt; }
};

class Silence : public SoundOutput {
public:
    void stop() override {}
    void play(const QByteArray&) override {}
};

// About 10 MB in code page 936: lines of GB2312 characters and ASCII.
QString tenMegabytes()
{
    static const QString text = [] {
        const QString line = QStringLiteral("中华人民共和国爱后发干里云几个么着 Text 123 的了是在有和人这中大为上个国我以要他时来用们生到作地于出就分对成会可主发年动同工也能下过子说产种面而方后多定行学法所民得经十三之进着等部度家电力里如水化高自二理起小物现实加量都两体制机当使点从业本去把性好应开它合还因由其些然前外天政四日那社义事平形相全表间样与关各重新线内数正心反你明看原又么利比或但质气第向道命此变条只没结解问意建月公无系军很情者最立代想已通并提直题党程展五果料象员革位入常文总次品式活设及管特件长求老头基资边流路级少图山统接知较将组见计别她手角期根论运农指几九区强放决西被干做必战先回则任取据处队南给色光门即保治北造百规热领七海口东导器压志世金增争济阶油思术极交受联什认六共权收证改清己美再采转更单风切打白教速花带安场身车例真务具万每目至达走积示议声报斗完类八离华名确才科张信马节话米整空元况今集温传土许步群广石记需段研界拉林律叫且究观越织装影算低持音众书布复容儿须际商非验连断深难近矿千周委素技备半办青省列习响约支般史感劳便团往酸历市克何除消构府称太准精值号率族维划选标写存候毛亲快效斯院查江型眼王按格养易置派层片始却专状育厂京识适属圆包火住调满县局照参红细引听该铁价严");
        QString all;
        while (all.size() < 5'000'000)
            all += line + QStringLiteral("\r\n");
        return all;
    }();
    return text;
}

Form1& window()
{
    static Form1* form = [] {
        static YesToAll prompts;
        static Silence silence;
        setPromptResponder(&prompts);
        setSoundOutput(&silence);
        AppTitle = QStringLiteral("墨舟3.0");
        auto* f = new Form1;
        f->Show();
        return f;
    }();
    return *form;
}

void runCommand(benchmark::State& state, const QString& tool, const QString& text)
{
    Form1& form = window();
    for (auto _ : state) {
        state.PauseTiming();
        form.RichTextBox1->setText(text);
        state.ResumeTiming();
        form.RunCommand(tool);
    }
}

void GbkToBig5Command(benchmark::State& state) { runCommand(state, QStringLiteral("GBK简->BIG5"), tenMegabytes()); }

void RestoreAfterConversion(benchmark::State& state)
{
    Form1& form = window();
    for (auto _ : state) {
        state.PauseTiming();
        form.RichTextBox1->setText(tenMegabytes());
        form.RunCommand(QStringLiteral("GBK简->BIG5"));
        state.ResumeTiming();
        form.RunCommand(QStringLiteral("转换复原"));
    }
}

void HalfToFullWidthCommand(benchmark::State& state) { runCommand(state, QStringLiteral("半角->全角"), tenMegabytes()); }
void ReindentCommand(benchmark::State& state) { runCommand(state, QStringLiteral("tqwcp2"), tenMegabytes()); }
void HzEncodeCommand(benchmark::State& state) { runCommand(state, QStringLiteral("GBK简-简体HZ"), tenMegabytes()); }
void HexEncodeCommand(benchmark::State& state) { runCommand(state, QStringLiteral("字符->内码"), tenMegabytes()); }

} // namespace

BENCHMARK(GbkToBig5Command)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(RestoreAfterConversion)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(HalfToFullWidthCommand)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(ReindentCommand)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(HzEncodeCommand)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(HexEncodeCommand)->Unit(benchmark::kMillisecond)->Iterations(2);
