#include "commandsteps.h"

#include "commands/commandcontext.h"
#include "commands/document.h"
#include "commands/saving.h"
#include "conversion/apperror.h"
#include "platform/prompt.h"

#include <QDesktopServices>
#include <QUrl>

namespace {
// Where the Mandarin voice can be had: the distribution's package of the speech data.
const QString SpeechPackageUrl = QStringLiteral("https://packages.debian.org/stable/espeak-ng-data");
} // namespace

bool PromptSaveChanges(CommandContext& context)
{
    if (!context.document().isChanged())
        return true;
    switch (MsgBox(QStringLiteral("文件尚未存盘，保存吗?"), MsgBoxStyle::YesNoCancel + MsgBoxStyle::Question,
                   QStringLiteral("提示"))) {
    case MsgBoxResult::Yes: return SaveDocumentAs(context);
    case MsgBoxResult::No: return true;
    default: return false;
    }
}

bool RefuseEmptyDocument(bool documentEmpty)
{
    if (!documentEmpty)
        return false;
    MsgBox(QStringLiteral("请先打开文件或粘贴文本！"), MsgBoxStyle::Exclamation, QStringLiteral("提示"));
    return true;
}

void ReportFailure(ErrorMode mode, const AppError& error)
{
    switch (mode) {
    case ErrorMode::None: break;
    case ErrorMode::HandleFileError:
        if (error.failure() == Failure::FileAccess)
            MsgBox(QStringLiteral("文件访问错误!"));
        else if (error.failure() == Failure::InvalidPicture)
            MsgBox(QStringLiteral("无效图片,不能打开!"));
        break;
    case ErrorMode::HandleWordOpenError:
        MsgBox(QStringLiteral("您打开的WORD文件，需再使用WORD转TEXT文件功能转换！"), MsgBoxStyle::Exclamation,
               QStringLiteral("提示"));
        break;
    case ErrorMode::HandleUnsupportedFeature:
        MsgBox(QStringLiteral("您的系统不支持此项功能！"), MsgBoxStyle::Exclamation, QStringLiteral("提示"));
        break;
    case ErrorMode::HandleExpressionError: MsgBox(QStringLiteral("没有选择表达式或不能计算!")); break;
    case ErrorMode::HandleSpeechUnavailable:
        if (MsgBox(QStringLiteral("您的系统不支持此项功能！现在安装吗？"),
                   MsgBoxStyle::YesNo + MsgBoxStyle::Exclamation, QStringLiteral("提示"))
            == MsgBoxResult::Yes)
            QDesktopServices::openUrl(QUrl(SpeechPackageUrl));
        break;
    }
}
