#pragma once
// Answers the program's prompts from a script and records every one of them.

#include "platform/prompt.h"

#include <QList>
#include <deque>

// A style as the number its message box is given where styles are written as numbers: the buttons'
// number (0 OK, 1 OK/Cancel, 3 Yes/No/Cancel, 4 Yes/No) plus the icon's (16, 32, 48, 64).
int styleNumber(const MsgBoxStyle& style);

class ScriptedPrompts : public PromptResponder {
public:
    ScriptedPrompts();
    ~ScriptedPrompts() override;

    // Queue answers; a message box without a queued answer is a test failure unless it has
    // only an OK button.
    void answer(MsgBoxResult result);
    void chooseFiles(const QStringList& files, int filterIndex = 1);
    void cancelFileDialog();
    void chooseFont(const QFont& font);
    void chooseColor(const QColor& color);
    void cancelDialog(); // the next font or colour dialog is cancelled

    QList<MessagePrompt> messages;
    QList<FileDialogPrompt> fileDialogs;
    QList<QFont> offeredFonts; // the font each font dialog opened on
    QStringList texts() const;

    MsgBoxResult message(const MessagePrompt& prompt) override;
    FileDialogAnswer fileDialog(const FileDialogPrompt& prompt) override;
    std::optional<QFont> fontDialog(const QFont& initial) override;
    std::optional<QColor> colorDialog(const QColor& initial) override;

private:
    std::deque<MsgBoxResult> answers_;
    std::deque<FileDialogAnswer> files_;
    std::deque<std::optional<QFont>> fonts_;
    std::deque<std::optional<QColor>> colors_;
};
