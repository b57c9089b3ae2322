#include "scriptedprompts.h"

#include <gtest/gtest.h>

ScriptedPrompts::ScriptedPrompts() { setPromptResponder(this); }

ScriptedPrompts::~ScriptedPrompts()
{
    setPromptResponder(nullptr);
    EXPECT_TRUE(answers_.empty()) << "answers left unused";
    EXPECT_TRUE(files_.empty()) << "file dialog answers left unused";
}

void ScriptedPrompts::answer(MsgBoxResult result) { answers_.push_back(result); }

void ScriptedPrompts::chooseFiles(const QStringList& files, int filterIndex)
{
    files_.push_back({true, files, filterIndex});
}

void ScriptedPrompts::cancelFileDialog() { files_.push_back({}); }

void ScriptedPrompts::chooseFont(const QFont& font) { fonts_.push_back(font); }

void ScriptedPrompts::chooseColor(const QColor& color) { colors_.push_back(color); }

void ScriptedPrompts::cancelDialog()
{
    fonts_.push_back(std::nullopt);
    colors_.push_back(std::nullopt);
}

int styleNumber(const MsgBoxStyle& style)
{
    static constexpr int Buttons[] = {0, 1, 3, 4};
    return Buttons[style.buttons] + 16 * int(style.icon);
}

QStringList ScriptedPrompts::texts() const
{
    QStringList list;
    for (const MessagePrompt& m : messages)
        list << m.text;
    return list;
}

MsgBoxResult ScriptedPrompts::message(const MessagePrompt& prompt)
{
    messages << prompt;
    if (!answers_.empty()) {
        const MsgBoxResult a = answers_.front();
        answers_.pop_front();
        return a;
    }
    if (prompt.style.buttons != MsgBoxStyle::OKOnly)
        ADD_FAILURE() << "unanswered question: " << prompt.text.toStdString();
    return MsgBoxResult::OK;
}

FileDialogAnswer ScriptedPrompts::fileDialog(const FileDialogPrompt& prompt)
{
    fileDialogs << prompt;
    if (files_.empty()) {
        ADD_FAILURE() << "unanswered file dialog: " << prompt.title.toStdString();
        return {};
    }
    FileDialogAnswer a = files_.front();
    files_.pop_front();
    return a;
}

std::optional<QFont> ScriptedPrompts::fontDialog(const QFont& initial)
{
    offeredFonts << initial;
    if (fonts_.empty()) {
        ADD_FAILURE() << "unanswered font dialog";
        return std::nullopt;
    }
    auto f = fonts_.front();
    fonts_.pop_front();
    return f;
}

std::optional<QColor> ScriptedPrompts::colorDialog(const QColor&)
{
    if (colors_.empty()) {
        ADD_FAILURE() << "unanswered colour dialog";
        return std::nullopt;
    }
    auto c = colors_.front();
    colors_.pop_front();
    return c;
}
