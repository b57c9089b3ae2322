#include "commands/formatcommands.h"

#include "commands/commandcontext.h"
#include "commands/document.h"
#include "commands/formatstate.h"
#include "commands/sessionstate.h"
#include "conversion/numbers.h"
#include "platform/commondialog.h"
#include "platform/richtextbox.h"

#include <cmath>

namespace {

enum class Script { Super, Sub };

// Raises or lowers the selection from `base` by `by`, when the result is an offset the control takes.
void shiftCharOffset(RichTextBox& box, int base, double by)
{
    const std::optional<std::int32_t> offset = Numbers::int32Of(base + by);
    if (offset && RichTextBox::takesCharOffset(*offset))
        box.setSelCharOffset(*offset);
}

// 上标 and 下标: the mark, the size remembered once, the offset text, the smaller size, the offset.
// A mixed size or offset skips the steps that need it; so does a size or offset the editor does
// not take.
void shiftScript(CommandContext& context, Script script)
{
    RichTextBox& box = context.document().editor();
    ScriptSizes& sizes = context.session().format.scripts;
    context.bands().markScript(script == Script::Super ? ScriptMark::Superscript : ScriptMark::Subscript);
    const std::optional<double> size = box.SelFontSize();
    if (sizes.savedSize == 0 && size) {
        sizes.savedSize = Numbers::toInt32(*size);
        sizes.restoreSize = sizes.savedSize;
    }
    QString& offsetText = script == Script::Super ? sizes.superOffset : sizes.subOffset;
    const double factor = script == Script::Super ? 8 : -3;
    if (size) {
        offsetText = Numbers::format(factor * *size);
        if (const double smaller = std::floor(*size / 1.4); RichTextBox::takesFontSize(smaller))
            box.setSelFontSize(smaller);
    }
    if (const std::optional<int> base = box.SelCharOffset()) {
        shiftCharOffset(box, *base, Numbers::leadingNumber(offsetText));
    }
}

} // namespace

void FontTool(CommandContext& context)
{
    RichTextBox& box = context.document().editor();
    FontChoice& font = context.session().dialogs.font;
    // The dialog opens on the selection's font; a selection of mixed fonts keeps the last name.
    font.name = box.SelFontName().value_or(font.name);
    font.size = box.SelFontSize().value_or(font.size);
    const std::optional<FontChoice> chosen = ChooseFont(font);
    if (!chosen)
        return;
    font = *chosen;
    context.bands().showFontName(font.name);
    if (!font.name.isEmpty())
        box.setSelFontName(font.name);
    if (RichTextBox::takesFontSize(font.size))
        box.setSelFontSize(font.size);
    box.setSelBold(font.bold);
    box.setSelItalic(font.italic);
    box.setSelUnderline(font.underline);
    box.setSelStrikeThru(font.strikethru);
}

void SuperscriptTool(CommandContext& context) { shiftScript(context, Script::Super); }

void SubscriptTool(CommandContext& context) { shiftScript(context, Script::Sub); }

void EndScriptTool(CommandContext& context)
{
    RichTextBox& box = context.document().editor();
    ScriptSizes& sizes = context.session().format.scripts;
    context.bands().markScript(ScriptMark::Baseline);
    // Before any 上标 or 下标 there is no size to give back: the size stays.
    if (RichTextBox::takesFontSize(sizes.restoreSize))
        box.setSelFontSize(sizes.restoreSize);
    if (const int base = context.session().format.startCharOffset; RichTextBox::takesCharOffset(base))
        box.setSelCharOffset(base);
    sizes.savedSize = 0;
}

void LineSpacingTool(CommandContext& context) { context.toolWindows().show(ToolWindow::LineSpacing); }

void ApplyLineSpacing(RichTextBox& box, std::int32_t lineSpacing)
{
    const std::optional<int> base = box.SelCharOffset();
    const std::optional<double> size = box.SelFontSize();
    if (!base || !size)
        return;
    shiftCharOffset(box, *base, *size * lineSpacing);
}
