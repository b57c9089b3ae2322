#include "commands/cleanuptools.h"

#include "commands/commandcontext.h"
#include "commands/commandsteps.h"
#include "commands/document.h"
#include "commands/linetools.h"
#include "commands/textcommand.h"
#include "conversion/cleanupsteps.h"
#include "conversion/progress.h"
#include "platform/aside.h"
#include "platform/donesound.h"
#include "platform/richtextbox.h"

namespace {

LineToolRow blankingRow(LineYield yield)
{
    LineToolRow row;
    row.yieldPerLine = yield;
    return row;
}

enum class FillReset { No, Yes };

// The tools that replace in the text directly: the whole text goes to the restore buffer, also
// when only the selection changes.
void RunReplacement(CommandContext& context, FillReset fill, QString (*replace)(QStringView))
{
    Document& document = context.document();
    if (fill == FillReset::Yes)
        context.bands().progress().setFill(0);
    if (RefuseEmptyDocument(document.editor().TextLength() == 0))
        return;
    letWindowGoOn();
    const bool wholeText = document.editor().SelLength() == 0;
    TextCommandRow row;
    row.restore = RestoreRule::WholeText;
    row.engine = [replace](QStringView text, ProgressStrip&) { return std::optional<QString>(replace(text)); };
    RunTextCommand(context, row);
    if (wholeText)
        context.bands().paperModes().cancel();
    PlayDoneSound();
}

} // namespace

void SplitParagraphsTool(CommandContext& context)
{
    SplitParagraphsStep step;
    LineToolRow row;
    row.yieldPerLine = LineYield::AfterReading;
    row.test = [](const QString& text) -> std::optional<QString> {
        if (HasParagraphMarks(text))
            return std::nullopt;
        return QStringLiteral("分段标识无法确定，不能重新分段！");
    };
    row.testMessageStyle = MsgBoxStyle::OKOnly;
    row.testMessageTitle.clear();
    RunLineTransform(context, step, row);
}

void DeleteLeadingSpacesTool(CommandContext& context)
{
    TrimLinesStep step;
    RunLineTransform(context, step, blankingRow(LineYield::BeforeReading));
}

void DeleteBlankLinesTool(CommandContext& context)
{
    DropBlankLinesStep step;
    RunLineTransform(context, step, blankingRow(LineYield::BeforeReading));
}

void DeleteAllLineEndsTool(CommandContext& context) { RunReplacement(context, FillReset::No, RemoveLineEnds); }

void DeleteNonLeadingSpacesTool(CommandContext& context)
{
    RunReplacement(context, FillReset::Yes, RemoveSpacesAndIndentLines);
}

void DeleteAllSpacesTool(CommandContext& context) { RunReplacement(context, FillReset::Yes, RemoveSpaces); }

void DeleteExtraLineEndsTool(CommandContext& context)
{
    JoinIndentedParagraphsStep step;
    LineToolRow row = blankingRow(LineYield::AfterReading);
    row.question = QStringLiteral("运行本模块可去除文本行尾的多余硬回车，\r\n但只有段首全部有空格才能保证分段准确！");
    RunLineTransform(context, step, row);
}

void AddParagraphIndentsTool(CommandContext& context)
{
    IndentLinesStep step;
    LineToolRow row;
    row.yieldPerLine = LineYield::BeforeReading;
    RunLineTransform(context, step, row);
}

void AddBlankLinesBetweenTool(CommandContext& context)
{
    BlankLineBetweenStep step;
    RunLineTransform(context, step, blankingRow(LineYield::BeforeReading));
}
