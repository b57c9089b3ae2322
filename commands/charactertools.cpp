#include "commands/charactertools.h"

#include "commands/commandcontext.h"
#include "commands/commandsteps.h"
#include "commands/document.h"
#include "commands/linetools.h"
#include "commands/textcommand.h"
#include "conversion/charactersteps.h"
#include "conversion/progress.h"
#include "platform/donesound.h"
#include "platform/richtextbox.h"

namespace {

LineToolRow characterRow()
{
    LineToolRow row;
    row.yieldPerLine = LineYield::BeforeReading;
    return row;
}

// The letter-case tools rewrite in one step, leave the restore buffer alone and refuse nothing:
// an empty document stays empty and still gets the sound.
void RunLetterCase(CommandContext& context, QString (*letterCase)(QStringView))
{
    const bool wholeText = context.document().editor().SelLength() == 0;
    TextCommandRow row;
    row.restore = RestoreRule::Untouched;
    row.engine = [letterCase](QStringView text, ProgressStrip&) { return std::optional<QString>(letterCase(text)); };
    RunTextCommand(context, row);
    if (wholeText)
        context.bands().paperModes().cancel();
    PlayDoneSound();
}

} // namespace

void FullToHalfWidthTool(CommandContext& context)
{
    FullToHalfWidthStep step;
    RunLineTransform(context, step, characterRow());
}

void UpperCaseTool(CommandContext& context)
{
    RunLetterCase(context, [](QStringView text) { return text.toString().toUpper(); });
}

void LowerCaseTool(CommandContext& context)
{
    RunLetterCase(context, [](QStringView text) { return text.toString().toLower(); });
}

void ProperCaseTool(CommandContext& context) { RunLetterCase(context, ToProperCase); }

void ChineseToEnglishPunctuationTool(CommandContext& context)
{
    ChineseToEnglishPunctuationStep step;
    RunLineTransform(context, step, characterRow());
}

void EnglishToChinesePunctuationTool(CommandContext& context)
{
    EnglishToChinesePunctuationStep step;
    LineToolRow row = characterRow();
    row.ownQuestion = [&step] {
        if (MsgBox(QStringLiteral("把英文标点“ .”转换为“ 。” 吗?"), MsgBoxStyle::YesNo + MsgBoxStyle::Exclamation,
                   QStringLiteral("提示"))
            == MsgBoxResult::No)
            step.keepFullStops();
    };
    RunLineTransform(context, step, row);
}

// Always the whole page: the selection is dropped first. The restore buffer gets the page as it
// was, before the cuts to its body, so that 转换复原 gives it back whole.
void HtmlToTextTool(CommandContext& context)
{
    Document& document = context.document();
    context.bands().paperModes().cancel();
    context.bands().progress().setFill(0);
    if (RefuseEmptyDocument(document.editor().TextLength() == 0))
        return;
    TextCommandRow frame;
    frame.leavesPaperModesForWholeText = true;
    frame.engine = [](QStringView page, ProgressStrip& strip) {
        return std::optional<QString>(HtmlPageToText(page, LineYield::BeforeReading, strip));
    };
    frame.beforeWriteBack = [&context] {
        PlayDoneSound();
        PlayDoneSound();
        context.bands().paperModes().cancel();
    };
    RunTextCommand(context, frame);
}
