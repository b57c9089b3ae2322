#pragma once
// A main window in a child process of its own, as the program starts it, whose address space a
// test bounds: prompts answered (the file given to every file dialog, No to every question, the
// messages kept), no sound, a program folder of its own.

#include "app/mainwindow.h"
#include "platform/programfolder.h"
#include "platform/prompt.h"
#include "support/recordingsound.h"

#include <QApplication>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>
#include <sys/resource.h>

class ChildAnswers : public PromptResponder {
public:
    QStringList messages;
    QString file;

    MsgBoxResult message(const MessagePrompt& prompt) override
    {
        messages << prompt.text;
        return MsgBoxResult::No;
    }
    FileDialogAnswer fileDialog(const FileDialogPrompt&) override { return {true, {file}, 1}; }
    std::optional<QFont> fontDialog(const QFont&) override { return std::nullopt; }
    std::optional<QColor> colorDialog(const QColor&) override { return std::nullopt; }
};

// Made once the application is.
class ChildWindow {
public:
    ChildWindow()
    {
        overrideProgramFolder(programFolder.path());
        setPromptResponder(&answers);
        window = std::make_unique<MainWindow>();
        window->Show();
        QApplication::processEvents();
    }

    // Bounds the address space to what the process holds now and the headroom given; false
    // where that cannot be.
    static bool limit(qint64 headroom)
    {
        const qint64 held = addressSpace();
        rlimit limit{};
        getrlimit(RLIMIT_AS, &limit);
        limit.rlim_cur = rlim_t(held + headroom);
        return held > 0 && headroom > 0 && setrlimit(RLIMIT_AS, &limit) == 0;
    }
    // The window is taken apart without the limit: that is no part of what a test watches.
    static void lift()
    {
        rlimit limit{};
        getrlimit(RLIMIT_AS, &limit);
        limit.rlim_cur = limit.rlim_max;
        setrlimit(RLIMIT_AS, &limit);
    }

    QTemporaryDir programFolder;
    ChildAnswers answers;
    RecordingSound sound;
    std::unique_ptr<MainWindow> window;

private:
    // What the process's address space holds, in bytes; -1 where it cannot be read.
    static qint64 addressSpace()
    {
        QFile status(QStringLiteral("/proc/self/status"));
        if (!status.open(QIODevice::ReadOnly))
            return -1;
        for (const QByteArray& line : status.readAll().split('\n'))
            if (line.startsWith("VmSize:"))
                return line.mid(7).trimmed().split(' ').value(0).toLongLong() * 1024;
        return -1;
    }
};
