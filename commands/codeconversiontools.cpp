#include "commands/codeconversiontools.h"

#include "commands/charsetdeclarations.h"
#include "commands/commandcontext.h"
#include "commands/commandsteps.h"
#include "commands/detecttext.h"
#include "commands/document.h"
#include "commands/restorebuffer.h"
#include "commands/textcommand.h"
#include "conversion/converters.h"
#include "conversion/detector.h"
#include "conversion/progress.h"
#include "platform/aside.h"
#include "platform/donesound.h"
#include "platform/prompt.h"
#include "platform/richtextbox.h"

namespace {

enum class AskWhen { PaneSaysBig5, PaneDoesNotSayBig5 };

enum class Answer { GoOn, No };

// One conversion procedure (the command frame has blanked the pane): the file list closed, the encoding detected, the
// question when the text does not look like its source, the restore buffer, the conversion and
// the detection again. Answered No, nothing is converted.
Answer runConversion(CommandContext& context, TextConverter convert, AskWhen askWhen, const QString& question)
{
    Document& document = context.document();
    RichTextBox& editor = document.editor();
    context.bands().showBand(ViewBand::FileList, false);
    DetectTextEncoding(document);
    const bool saysBig5 = document.encoding() == EncodingCaption::Big5;
    if (saysBig5 == (askWhen == AskWhen::PaneSaysBig5)
        && MsgBox(question, MsgBoxStyle::YesNo + MsgBoxStyle::Exclamation, QStringLiteral("提示")) == MsgBoxResult::No)
        return Answer::No;
    letWindowGoOn();

    ProgressStrip& strip = context.bands().progress();
    strip.show();
    strip.setFill(0);
    if (!RefuseEmptyDocument(editor.TextLength() == 0)) {
        TextCommandRow row;
        row.engine = [convert](QStringView text, ProgressStrip& progress) { return convert(text, progress); };
        RunTextCommand(context, row);
    } else {
        // The empty text was saved before the refusal: 转换复原 then has nothing to put back.
        document.restoreBuffer().saveWhole(QString());
    }
    DetectTextEncoding(document);
    return Answer::GoOn;
}

const QString NotGbk = QStringLiteral("文本不能确定为GBK码，仍要转换吗？");
const QString NotBig5 = QStringLiteral("文本不能确定为BIG5码，仍要转换吗？");

// The charset declarations are rewritten only over converted text: after a No they would name a
// charset the text is not in.
void rewriteToBig5(CommandContext& context, Answer answer)
{
    if (answer == Answer::GoOn)
        zbigbs(context.document(), context.bands().progress());
}

void rewriteToGb2312(CommandContext& context, Answer answer)
{
    if (answer == Answer::GoOn)
        zgbbs(context.document(), context.bands().progress());
}

} // namespace

// Whatever the answer to the procedure's question, the sound plays and the paper modes are left.

void GbkSimplifiedToBig5Tool(CommandContext& context)
{
    const Answer answer = runConversion(context, ConvertGbkToBig5, AskWhen::PaneSaysBig5, NotGbk);
    rewriteToBig5(context, answer);
    PlayDoneSound();
    context.bands().paperModes().cancel();
}

void Big5ToGbkSimplifiedTool(CommandContext& context)
{
    runConversion(context, ConvertBig5ToGbkSimplified, AskWhen::PaneDoesNotSayBig5, NotBig5);
    context.bands().paperModes().cancel();
    context.bands().arrangeDocumentArea();
    PlayDoneSound();
}

void GbkTraditionalToBig5Tool(CommandContext& context)
{
    const Answer answer = runConversion(context, ConvertGbkToBig5, AskWhen::PaneSaysBig5, NotGbk);
    rewriteToBig5(context, answer);
    context.bands().paperModes().cancel();
    PlayDoneSound();
}

void Big5ToGbkTraditionalTool(CommandContext& context)
{
    const Answer answer = runConversion(context, ConvertBig5ToGbkTraditional, AskWhen::PaneDoesNotSayBig5, NotBig5);
    rewriteToGb2312(context, answer);
    PlayDoneSound();
    context.bands().paperModes().cancel();
}

void GbkSimplifiedToTraditionalTool(CommandContext& context)
{
    const Answer answer = runConversion(context, ConvertGbkSimplifiedToTraditional, AskWhen::PaneSaysBig5,
                                        QStringLiteral("文本不能确定为GBK码，仍坚持转换吗？"));
    rewriteToGb2312(context, answer);
    PlayDoneSound();
    context.bands().paperModes().cancel();
}

void GbkTraditionalToSimplifiedTool(CommandContext& context)
{
    const Answer answer = runConversion(context, ConvertGbkTraditionalToSimplified, AskWhen::PaneSaysBig5, NotGbk);
    rewriteToGb2312(context, answer);
    PlayDoneSound();
    context.bands().paperModes().cancel();
}

void RestoreConversionTool(CommandContext& context)
{
    Document& document = context.document();
    document.restoreBuffer().restoreInto(document.editor());
    DetectTextEncoding(document);
    PlayDoneSound();
}

void DetectEncodingTool(CommandContext& context) { DetectTextEncoding(context.document()); }
