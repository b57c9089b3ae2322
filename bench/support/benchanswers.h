#pragma once
// What benchmarks that run commands answer: every message box the same answer, every file
// dialog the file named (cancelled while none is), font and colour dialogs cancelled; and a
// completion sound that plays nothing.

#include "platform/prompt.h"
#include "platform/sound.h"

#include <QString>

class BenchAnswers : public PromptResponder {
public:
    MsgBoxResult messageAnswer = MsgBoxResult::Yes;
    QString file;
    int filterIndex = 1;

    MsgBoxResult message(const MessagePrompt&) override { return messageAnswer; }
    FileDialogAnswer fileDialog(const FileDialogPrompt&) override
    {
        if (file.isEmpty())
            return {};
        return {true, {file}, filterIndex};
    }
    std::optional<QFont> fontDialog(const QFont&) override { return std::nullopt; }
    std::optional<QColor> colorDialog(const QColor&) override { return std::nullopt; }
};

class Silence : public SoundOutput {
public:
    void stop() override {}
    void play(const QByteArray&) override {}
};
