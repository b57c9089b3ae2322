// Opening a 10 MB file: the whole tOpen command from the main window, against the control's own
// LoadFile of the same file in a control of the same size beside it. And the system's own kind of
// file against the program's: one text as 50 MB of code page 936 with CR LF and as UTF-8 with LF
// (a third larger: an ideograph takes three bytes), each opened with tOpen.
#include "app/mainwindow.h"
#include "app/startup.h"
#include "conversion/codepage.h"
#include "platform/programfolder.h"
#include "platform/prompt.h"
#include "platform/richtextbox.h"
#include "platform/sound.h"
#include "support/benchanswers.h"
#include "support/benchtexts.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

struct Bench {
    QTemporaryDir folder;
    BenchAnswers prompts; // never saves
    Silence silence;
    MainWindow* form = nullptr;
    QString plainFile;
    QString rtfFile;

    Bench()
    {
        prompts.messageAnswer = MsgBoxResult::No;
        overrideProgramFolder(folder.path());
        setPromptResponder(&prompts);
        setSoundOutput(&silence);
        form = new MainWindow;
        form->Show();
        plainFile = write(QStringLiteral("plain.txt"), Cp936::encode(TenMegabyteChineseLines()));
        rtfFile = write(QStringLiteral("formatted.rtf"), TenMegabyteRtf());
    }
    QString write(const QString& name, const QByteArray& bytes)
    {
        const QString path = folder.filePath(name);
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.write(bytes);
        return path;
    }
};

Bench& bench()
{
    static Bench* b = new Bench;
    return *b;
}

void OpenCommand(benchmark::State& state, const QString& path)
{
    Bench& b = bench();
    b.prompts.file = path;
    for (auto _ : state) {
        state.PauseTiming();
        b.form->editor().setText(QString());
        QApplication::processEvents();
        state.ResumeTiming();
        b.form->runCommand(ToolId::Open);
    }
}

void ControlLoadFile(benchmark::State& state, const QString& path)
{
    Bench& b = bench();
    RichTextBox box;
    box.resize(b.form->editor().size());
    box.show();
    for (auto _ : state) {
        state.PauseTiming();
        box.setText(QString());
        QApplication::processEvents();
        state.ResumeTiming();
        box.LoadFile(path);
    }
}

// Written on first use only, so that the 10 MB benchmarks run without them.
struct LargeFiles {
    QString gbkCrLf;
    QString utf8Lf;
};

const LargeFiles& largeFiles()
{
    static const LargeFiles files = [] {
        QString text;
        for (int i = 0; i < 5; ++i)
            text += TenMegabyteMixedText();
        LargeFiles written;
        written.gbkCrLf = bench().write(QStringLiteral("gbk-crlf.txt"), Cp936::encode(text));
        written.utf8Lf = bench().write(QStringLiteral("utf8-lf.txt"),
                                       text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).toUtf8());
        return written;
    }();
    return files;
}

void OpenPlainCommand(benchmark::State& state) { OpenCommand(state, bench().plainFile); }
void OpenGbkCrLfCommand(benchmark::State& state) { OpenCommand(state, largeFiles().gbkCrLf); }
void OpenUtf8LfCommand(benchmark::State& state) { OpenCommand(state, largeFiles().utf8Lf); }
void OpenPlainReference(benchmark::State& state) { ControlLoadFile(state, bench().plainFile); }
void OpenRtfCommand(benchmark::State& state) { OpenCommand(state, bench().rtfFile); }
void OpenRtfReference(benchmark::State& state) { ControlLoadFile(state, bench().rtfFile); }

} // namespace

BENCHMARK(OpenPlainReference)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(OpenPlainCommand)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(OpenRtfReference)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(OpenRtfCommand)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(OpenGbkCrLfCommand)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(OpenUtf8LfCommand)->Unit(benchmark::kMillisecond)->Iterations(3);
