#include "commands/textcodetools.h"

#include "commands/charsetdeclarations.h"
#include "commands/commandcontext.h"
#include "commands/document.h"
#include "commands/restorebuffer.h"
#include "commands/textcommand.h"
#include "conversion/apperror.h"
#include "conversion/hexcodes.h"
#include "conversion/hz.h"
#include "conversion/money.h"
#include "conversion/progress.h"
#include "conversion/wordtext.h"
#include "platform/documentfile.h"
#include "platform/donesound.h"
#include "platform/prompt.h"
#include "platform/richtextbox.h"

namespace {

const QString Tip = QStringLiteral("提示");

using TextFunction = std::function<std::optional<QString>(QStringView, ProgressStrip&)>;

struct HzHexTool {
    TextFunction function;
    QString charsetFrom, charsetTo; // empty: no rewrite
    bool leavesPaperModes = false;
    // Told when the function gives nothing.
    QString failure;
};

// The HZ and hexadecimal commands: the whole text goes into the restore buffer, also when only
// the selection is converted.
void runHzHexTool(CommandContext& context, const HzHexTool& tool)
{
    TextCommandRow row;
    row.restore = RestoreRule::WholeText;
    row.engine = tool.function;
    if (!RunTextCommand(context, row) && !tool.failure.isEmpty())
        MsgBox(tool.failure, MsgBoxStyle::Exclamation, QStringLiteral("码桥"));
    RichTextBox& editor = context.document().editor();
    if (!tool.charsetFrom.isEmpty())
        ApplyTextEdits(editor, charsetEdits(editor.Text(), {tool.charsetFrom}, tool.charsetTo));
    PlayDoneSound();
    if (tool.leavesPaperModes)
        context.bands().paperModes().cancel();
}

std::optional<QString> always(QString text) { return text; }

void runWordTextTool(CommandContext& context, WordTextMode mode)
{
    Document& document = context.document();
    const QString loaded = document.editor().Text();
    document.restoreBuffer().saveWhole(loaded);
    document.restoreBuffer().keepFormatsFrom(document.editor());
    ProgressStrip& strip = context.bands().progress();
    strip.setFill(0);
    const WordTextCheck check = checkLoadedWordText(loaded, mode);
    bool goOn = check.question.isEmpty()
        || MsgBox(check.question, MsgBoxStyle::YesNo + MsgBoxStyle::Exclamation, Tip) == MsgBoxResult::Yes;
    if (goOn && !check.refusal.isEmpty()) {
        MsgBox(check.refusal, MsgBoxStyle::Exclamation, Tip);
        goOn = false;
    }
    if (goOn) {
        try {
            const QByteArray bytes = DocumentFile::read(document.file().path);
            document.editor().setText(mode == WordTextMode::Raw ? ExtractWordTextRaw(bytes, strip)
                                                                : ExtractWordTextFiltered(bytes, strip));
        } catch (const AppError&) {
            MsgBox(QStringLiteral("文件访问错误!"));
        }
    }
    PlayDoneSound();
    context.bands().paperModes().cancel();
}

} // namespace

void AmountInWordsTool(CommandContext& context)
{
    Document& document = context.document();
    const QString amount = document.editor().SelText();
    const std::optional<QString> words = amount.isEmpty() ? std::nullopt : AmountToChineseUpper(amount);
    if (amount.isEmpty()) {
        MsgBox(QStringLiteral("请先刷黑要转换的数字再转换!"), MsgBoxStyle::Exclamation, Tip);
    } else if (!words) {
        MsgBox(QStringLiteral("刷黑的文本不是金额，不能转换!"), MsgBoxStyle::Exclamation, Tip);
    } else {
        TextCommandRow row;
        row.engine = [&](QStringView, ProgressStrip&) { return words; };
        RunTextCommand(context, row);
    }
    PlayDoneSound();
}

void HzToGbkTool(CommandContext& context)
{
    TextFunction decode = [](QStringView text, ProgressStrip& strip) { return always(HzDecode(text, strip)); };
    if (!context.document().editor().Text().contains(u"~{")) {
        if (MsgBox(QStringLiteral("转换的文本不是标准的简体HZ文本！转换吗?"),
                   MsgBoxStyle::YesNo + MsgBoxStyle::Exclamation, Tip)
            == MsgBoxResult::No)
            return;
        decode = [](QStringView text, ProgressStrip& strip) { return always(HzDecodeUnmarked(text, strip)); };
    }
    runHzHexTool(context, {decode, QStringLiteral("hz-gb-2312"), QStringLiteral("gb2312"), true, {}});
}

void GbkToHzTool(CommandContext& context)
{
    runHzHexTool(context,
                 {[](QStringView text, ProgressStrip& strip) { return always(HzEncode(text, strip)); },
                  QStringLiteral("gb2312"),
                  QStringLiteral("hz-gb-2312"),
                  false,
                  {}});
}

void CharsToHexTool(CommandContext& context)
{
    runHzHexTool(context,
                 {[](QStringView text, ProgressStrip& strip) { return always(CharsToHexCodes(text, strip)); },
                  {},
                  {},
                  true,
                  {}});
}

void HexToCharsTool(CommandContext& context)
{
    runHzHexTool(context,
                 {[](QStringView text, ProgressStrip& strip) { return HexCodesToChars(text, strip); },
                  {},
                  {},
                  true,
                  QStringLiteral("转换内容含非内码，不能转换！")});
}

void WordTextFilteredTool(CommandContext& context) { runWordTextTool(context, WordTextMode::Filtered); }

void WordTextRawTool(CommandContext& context) { runWordTextTool(context, WordTextMode::Raw); }
