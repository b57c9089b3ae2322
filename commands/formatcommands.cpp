#include "commands/formatcommands.h"

#include "commands/commandcontext.h"
#include "commands/sessionstate.h"
#include "commands/document.h"
#include "commands/formatstate.h"
#include "conversion/apperror.h"
#include "conversion/numbers.h"
#include "platform/commondialog.h"
#include "platform/richtextbox.h"

#include <cmath>

namespace {

enum class Script { Super, Sub };

// 上标 and 下标: the mark, the size remembered once, the offset text, the smaller size, the offset.
// Each step that fails (a mixed size or offset, a size or offset the editor refuses) is skipped.
void shiftScript(CommandContext& context, Script script)
{
    context.document().setEncoding(QString());
    RichTextBox& box = context.document().editor();
    ScriptSizes& sizes = context.session().format.scripts;
    context.bands().markScript(script == Script::Super ? ScriptMark::Superscript : ScriptMark::Subscript);
    skipOnError([&] {
        if (sizes.savedSize == 0) {
            sizes.savedSize = Numbers::toInt32(valueOf(box.SelFontSize()));
            sizes.restoreSize = sizes.savedSize;
        }
    });
    QString& offsetText = script == Script::Super ? sizes.superOffset : sizes.subOffset;
    const double factor = script == Script::Super ? 8 : -3;
    skipOnError([&] { offsetText = Numbers::format(factor * valueOf(box.SelFontSize())); });
    skipOnError([&] { box.setSelFontSize(std::floor(valueOf(box.SelFontSize()) / 1.4)); });
    skipOnError([&] {
        const double offset = valueOf(box.SelCharOffset()) + Numbers::leadingNumber(offsetText);
        box.setSelCharOffset(Numbers::toInt32(offset));
    });
}

} // namespace

void ColorTool(CommandContext& context)
{
    QColor& remembered = context.session().dialogs.colour;
    const std::optional<QColor> colour = ChooseColour(remembered);
    if (!colour)
        return;
    remembered = *colour;
    skipOnError([&] { context.document().editor().setSelColor(*colour); });
}

void FontTool(CommandContext& context)
{
    RichTextBox& box = context.document().editor();
    FontChoice& font = context.session().dialogs.font;
    // The dialog opens on the selection's font; a selection of mixed fonts keeps the last name.
    skipOnError([&] { font.name = valueOf(box.SelFontName()); });
    skipOnError([&] { font.size = valueOf(box.SelFontSize()); });
    const std::optional<FontChoice> chosen = ChooseFont(font);
    if (!chosen)
        return;
    font = *chosen;
    skipOnError([&] { context.bands().showFontName(font.name); });
    skipOnError([&] { box.setSelFontName(font.name); });
    skipOnError([&] { box.setSelFontSize(font.size); });
    skipOnError([&] { box.setSelBold(font.bold); });
    skipOnError([&] { box.setSelItalic(font.italic); });
    skipOnError([&] { box.setSelUnderline(font.underline); });
    skipOnError([&] { box.setSelStrikeThru(font.strikethru); });
}

void SuperscriptTool(CommandContext& context) { shiftScript(context, Script::Super); }

void SubscriptTool(CommandContext& context) { shiftScript(context, Script::Sub); }

void EndScriptTool(CommandContext& context)
{
    RichTextBox& box = context.document().editor();
    ScriptSizes& sizes = context.session().format.scripts;
    context.bands().markScript(ScriptMark::Baseline);
    // Before any 上标 or 下标 there is no size to give back: the size stays.
    if (sizes.restoreSize > 0)
        skipOnError([&] { box.setSelFontSize(sizes.restoreSize); });
    skipOnError([&] { box.setSelCharOffset(context.session().format.startCharOffset); });
    sizes.savedSize = 0;
}

void LineSpacingTool(CommandContext& context)
{
    context.document().setEncoding(QString());
    context.toolWindows().show(ToolWindow::LineSpacing);
}
