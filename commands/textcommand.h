#pragma once
// The frame every text command runs its engine in: the range is the selection, or the whole
// document when nothing is selected, fixed when the run starts; the restore buffer is filled by
// the row's rule; the engine runs while the progress strip fills; the result is written back
// over exactly that range, only where it differs, so that what the engine left as it was keeps
// its formats and pictures. The commands' own questions, refusals and follow-up steps stand
// around it in each command's own order.

#include "platform/prompt.h"

#include <QString>
#include <functional>
#include <optional>

class CommandContext;
class ProgressStrip;
class QStringView;

enum class RestoreRule {
    WorkText, // the selection with its start and the length written, or the whole text
    WholeText, // the whole text, also when only the selection is converted
    Untouched, // the buffer keeps what it holds
};

struct TextCommandRow {
    RestoreRule restore = RestoreRule::WorkText;
    // Line tools leave the paper-size modes on the whole-text branch, before taking the text.
    bool leavesPaperModesForWholeText = false;
    // A test on the text to work on: the message to show when it fails (the run ends).
    std::function<std::optional<QString>(const QString& workText)> test;
    MsgBoxStyle testMessageStyle = MsgBoxStyle::Exclamation;
    QString testMessageTitle = QStringLiteral("提示"); // empty: the program's name
    // Nothing: the engine failed; nothing is written back. The engine is pure: on a long text it
    // runs on a worker thread, where it may not reach the window.
    std::function<std::optional<QString>(QStringView workText, ProgressStrip& strip)> engine;
    // Runs after the engine, before the write-back.
    std::function<void()> beforeWriteBack;
};

// Returns the length written, or nothing when the run ended without writing.
std::optional<int> RunTextCommand(CommandContext& context, const TextCommandRow& row);
