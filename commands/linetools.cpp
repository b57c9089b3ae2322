#include "commands/linetools.h"

#include "commands/commandcontext.h"
#include "commands/commandsteps.h"
#include "commands/document.h"
#include "commands/textcommand.h"
#include "conversion/progress.h"
#include "platform/aside.h"
#include "platform/donesound.h"
#include "platform/prompt.h"
#include "platform/richtextbox.h"

void RunLineTransform(CommandContext& context, LineStep& step, const LineToolRow& row)
{
    Document& document = context.document();
    context.bands().progress().setFill(0);
    if (RefuseEmptyDocument(document.editor().TextLength() == 0))
        return;
    if (!row.question.isEmpty()
        && MsgBox(row.question, MsgBoxStyle::YesNo + MsgBoxStyle::Exclamation, QStringLiteral("提示"))
            == MsgBoxResult::No)
        return;
    if (row.ownQuestion)
        row.ownQuestion();
    if (row.yieldOnceBeforeTaking)
        letWindowGoOn();

    TextCommandRow frame;
    frame.leavesPaperModesForWholeText = true;
    frame.test = row.test;
    frame.testMessageStyle = row.testMessageStyle;
    frame.testMessageTitle = row.testMessageTitle;
    frame.engine = [&](QStringView text, ProgressStrip& strip) {
        return std::optional<QString>(transformLines(text, step, row.yieldPerLine, strip));
    };
    frame.beforeWriteBack = PlayDoneSound;
    RunTextCommand(context, frame);
}

void ConvertHalfWidthToFullWidth(CommandContext& context)
{
    HalfToFullWidthStep step;
    LineToolRow row;
    row.yieldOnceBeforeTaking = true;
    RunLineTransform(context, step, row);
}

void JoinBrokenLines(CommandContext& context)
{
    JoinBrokenLinesStep step;
    LineToolRow row;
    row.question = QStringLiteral("本模块可以将断行归位，\r\n为保证归位准确，各段首均应有空格！");
    row.yieldPerLine = LineYield::AfterReading;
    RunLineTransform(context, step, row);
}

void ReindentLines(CommandContext& context)
{
    ReindentLinesStep step;
    LineToolRow row;
    row.yieldPerLine = LineYield::BeforeReading;
    RunLineTransform(context, step, row);
}
