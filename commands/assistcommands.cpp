#include "commands/assistcommands.h"

#include "commands/commandcontext.h"
#include "commands/commandsteps.h"
#include "commands/document.h"
#include "commands/evaluation.h"
#include "commands/sessionstate.h"
#include "commands/silentreading.h"
#include "commands/speechrate.h"
#include "commands/stylecolor.h"
#include "conversion/apperror.h"
#include "conversion/codepage.h"
#include "conversion/converters.h"
#include "conversion/linesteps.h"
#include "conversion/progress.h"
#include "conversion/widecharacters.h"
#include "platform/aside.h"
#include "platform/commondialog.h"
#include "platform/prompt.h"
#include "platform/richtextbox.h"
#include "platform/voice.h"

namespace {

void applyStyle(CommandContext& context, WindowStyle style)
{
    context.session().windowStyle = style;
    context.bands().applyWindowStyle(style, styleColour(style));
}

// The colour dialog's choice, or nothing when it was cancelled.
std::optional<QColor> chooseColour(CommandContext& context)
{
    QColor& remembered = context.session().dialogs.colour;
    const std::optional<QColor> colour = ChooseColour(remembered);
    if (colour)
        remembered = *colour;
    return colour;
}

// Lets the window repaint; clicks wait until the command has ended.
void yieldOnce() { letWindowGoOn(); }

// The selected text, or the whole text when nothing is selected.
QString selectionOrWholeText(RichTextBox& editor) { return editor.SelLength() > 0 ? editor.SelText() : editor.Text(); }

// Whether the text holds the first half of a surrogate pair. Blocks of a fixed length let the
// compiler look at many units at once.
bool hasHighSurrogate(QStringView text)
{
    constexpr qsizetype Block = 64;
    const char16_t* units = text.utf16();
    const auto isHigh = [](char16_t unit) { return (unit & 0xFC00) == 0xD800; };
    qsizetype i = 0;
    for (; i + Block <= text.size(); i += Block) {
        int found = 0;
        for (qsizetype j = 0; j < Block; ++j)
            found += isHigh(units[i + j]);
        if (found > 0)
            return true;
    }
    for (; i < text.size(); ++i)
        if (isHigh(units[i]))
            return true;
    return false;
}

} // namespace

void OwnStyleTool(CommandContext& context) { applyStyle(context, WindowStyle::Own); }

void SystemStyleTool(CommandContext& context) { applyStyle(context, WindowStyle::System); }

void TextColourTool(CommandContext& context)
{
    if (const std::optional<QColor> colour = chooseColour(context))
        context.document().editor().setSelColor(*colour);
}

void DocumentBackColourTool(CommandContext& context)
{
    if (const std::optional<QColor> colour = chooseColour(context))
        context.document().editor().setBackColor(*colour);
}

void EvaluateSelectionTool(CommandContext& context)
{
    RichTextBox& editor = context.document().editor();
    const std::optional<QString> value = Evaluator::evaluateExpression(editor.SelText(), ProgramEvaluation());
    if (!value) {
        ReportFailure(ErrorMode::HandleExpressionError, AppError(Failure::TypeMismatch));
        return;
    }
    editor.setSelStart(editor.SelStart() + editor.SelLength());
    editor.setSelText(QStringLiteral("=") + *value);
}

CharacterCounts countCharacters(QStringView text)
{
    CharacterCounts counts;
    counts.total = text.size();
    counts.doubleByte = Cp936::doubleByteCount(text);
    // Code page 936 has no code for a surrogate: a pair is one character, and its kind tells its
    // class. Most texts have none, which a quick look shows.
    if (hasHighSurrogate(text)) {
        const char16_t* units = text.utf16();
        for (qsizetype i = 0; i + 1 < text.size(); ++i) {
            if (!QChar::isHighSurrogate(units[i]) || !QChar::isLowSurrogate(units[i + 1]))
                continue;
            --counts.total;
            counts.doubleByte += WideCharacters::isWideBeyondBmp(QChar::surrogateToUcs4(units[i], units[i + 1]));
            ++i;
        }
    }
    counts.singleByte = counts.total - counts.doubleByte;
    return counts;
}

void CharacterCountTool(CommandContext& context)
{
    const CharacterCounts counts = countCharacters(context.document().editor().Text());
    MsgBox(QStringLiteral("总字符数为:%1个。其中：\r\n中文及其它双字节字符:%2个\r\n英文及其它单字节字符:%3个")
               .arg(counts.total)
               .arg(counts.doubleByte)
               .arg(counts.singleByte),
           MsgBoxStyle::OKOnly, QStringLiteral("字数统计"));
}

QString toHalfWidth(QStringView text)
{
    constexpr char16_t FullWidthOffset = 0xFEE0;
    QString result = text.toString();
    for (QChar& c : result) {
        if (c.unicode() >= 0xFF01 && c.unicode() <= 0xFF5E)
            c = QChar(c.unicode() - FullWidthOffset);
        else if (c == LineText::IdeographicSpace)
            c = u' ';
    }
    return result;
}

void ReadChineseTool(CommandContext& context)
{
    yieldOnce();
    Document& document = context.document();
    try {
        stopSpeaking();
        requireVoice(MandarinVoice);
        const int rate = context.session().speechRate.voiceRate();
        // The text is made readable in the scratch box, so the document stays as it is.
        RichTextBox& scratch = document.scratch();
        scratch.setText(selectionOrWholeText(document.editor()));
        scratch.setText(toHalfWidth(scratch.Text()));
        ProgressStrip& strip = context.bands().progress();
        strip.show();
        strip.setFill(0);
        if (RefuseEmptyDocument(scratch.TextLength() == 0))
            return;
        scratch.setText(ConvertGbkTraditionalToSimplified(scratch.Text(), strip));
        speak(scratch.Text(), MandarinVoice, rate);
        ReportSilentReading();
    } catch (const AppError& error) {
        ReportFailure(ErrorMode::HandleSpeechUnavailable, error);
    }
}

void ReadEnglishTool(CommandContext& context)
{
    yieldOnce();
    stopSpeaking();
    RichTextBox& editor = context.document().editor();
    if (RefuseEmptyDocument(LineText::trimSpaces(editor.Text()).isEmpty()))
        return;
    const int rate = context.session().speechRate.voiceRate();
    yieldOnce();
    // Without speech data or voice nothing is read, and nothing is said about it.
    try {
        if (editor.SelLength() > 0)
            speak(editor.SelText() + u' ', EnglishVoice, rate);
        else if (editor.TextLength() > 0)
            speak(editor.Text() + u' ', EnglishVoice, rate);
        ReportSilentReading();
    } catch (const AppError& error) {
        if (error.failure() != Failure::ObjectNotAvailable)
            throw;
    }
}

void StopReadingTool(CommandContext&)
{
    yieldOnce();
    stopSpeaking();
    yieldOnce();
}
