#pragma once
// Steps that many commands share.

#include <QString>

class AppError;
class CommandContext;

// The unsaved-changes question of the file commands. Returns false when the command must end:
// Cancel, or Yes followed by a save that did not happen (the unsaved text stays).
bool PromptSaveChanges(CommandContext& context);

// Refuses an empty document with "请先打开文件或粘贴文本！"; true when the command must end.
bool RefuseEmptyDocument(bool documentEmpty);

// How a command's failure reaches the user, by the error mode the command has switched on.
enum class ErrorMode {
    None, // the command ends; nothing is shown
    HandleFileError, // 文件访问错误! / 无效图片,不能打开!, any other failure silently
    HandleWordOpenError, // the Word message; the command goes on with a plain load
    HandleUnsupportedFeature, // 您的系统不支持此项功能！
    HandleExpressionError, // 没有选择表达式或不能计算!
    HandleSpeechUnavailable, // 您的系统不支持此项功能！现在安装吗？ (Yes opens the speech package's address)
};

// Shows what the mode shows for the failure.
void ReportFailure(ErrorMode mode, const AppError& error);
