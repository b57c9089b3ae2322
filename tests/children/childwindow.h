#pragma once
// What a child process that runs a main window of its own under a limit needs: answers to its
// prompts (the file given to every file dialog, No to every question, the messages kept), no
// sound, and what its address space holds.

#include "platform/prompt.h"
#include "platform/sound.h"

#include <QFile>
#include <QStringList>

class ChildAnswers : public PromptResponder {
public:
    explicit ChildAnswers(QString file = {}) : file(std::move(file)) {}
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

class Silence : public SoundOutput {
public:
    void stop() override {}
    void play(const QByteArray&) override {}
};

// What the process's address space holds, in bytes; -1 where it cannot be read.
inline qint64 addressSpace()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmSize:"))
            return line.mid(7).trimmed().split(' ').value(0).toLongLong() * 1024;
    return -1;
}
