#pragma once
// The line tools: each runs its per-line step over the selection or the whole text, line by
// line, with the question, yielding and test of its own row.

#include "conversion/linesteps.h"
#include "platform/prompt.h"

#include <QString>
#include <functional>
#include <optional>

class CommandContext;

// A line tool's variant of the text-command frame.
struct LineToolRow {
    QString question; // asked (Yes/No) before the work; empty: none
    // Runs in the question's place, for a tool that asks its own question, which never ends it.
    std::function<void()> ownQuestion;
    bool yieldOnceBeforeTaking = false;
    LineYield yieldPerLine = LineYield::None;
    // A test on the working text: the message to show when it fails, nothing when it passes.
    std::function<std::optional<QString>(const QString& workText)> test;
    MsgBoxStyle testMessageStyle = MsgBoxStyle::Exclamation;
    QString testMessageTitle = QStringLiteral("提示"); // empty: the program's name
};

void RunLineTransform(CommandContext& context, LineStep& step, const LineToolRow& row);

void ConvertHalfWidthToFullWidth(CommandContext& context);
void JoinBrokenLines(CommandContext& context);
void ReindentLines(CommandContext& context);
