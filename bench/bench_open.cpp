// Opening a 10 MB file: the whole tOpen command from the main window, against the control's own
// LoadFile of the same file in a control of the same size beside it.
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
        AppTitle = QStringLiteral("墨舟3.0");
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
        b.form->runCommand(QStringLiteral("tOpen"));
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

void OpenPlainCommand(benchmark::State& state) { OpenCommand(state, bench().plainFile); }
void OpenPlainReference(benchmark::State& state) { ControlLoadFile(state, bench().plainFile); }
void OpenRtfCommand(benchmark::State& state) { OpenCommand(state, bench().rtfFile); }
void OpenRtfReference(benchmark::State& state) { ControlLoadFile(state, bench().rtfFile); }

} // namespace

BENCHMARK(OpenPlainReference)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(OpenPlainCommand)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(OpenRtfReference)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(OpenRtfCommand)->Unit(benchmark::kMillisecond)->Iterations(3);
