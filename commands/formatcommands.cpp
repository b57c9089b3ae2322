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

// A cancelled dialog ends the command; any other failure of it is dropped like a failing step.
template <class Show>
bool dialogAccepted(Show show)
{
    try {
        show();
        return true;
    } catch (const AppError& error) {
        return error.number() != ErrorNumber::DialogCancelled;
    }
}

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
    CommonDialog& dialog = context.commonDialog();
    if (!dialogAccepted([&] { dialog.ShowColor(); }))
        return;
    skipOnError([&] { context.document().editor().setSelColor(dialog.Color); });
}

void FontTool(CommandContext& context)
{
    CommonDialog& dialog = context.commonDialog();
    RichTextBox& box = context.document().editor();
    dialog.Flags = CommonDialog::ScreenFonts | CommonDialog::PrinterFonts | CommonDialog::FontEffects;
    // The dialog opens on the selection's font; a selection of mixed fonts keeps the last name.
    skipOnError([&] { dialog.FontName = valueOf(box.SelFontName()); });
    skipOnError([&] { dialog.FontSize = valueOf(box.SelFontSize()); });
    if (!dialogAccepted([&] { dialog.ShowFont(); }))
        return;
    skipOnError([&] { context.bands().showFontName(dialog.FontName); });
    skipOnError([&] { box.setSelFontName(dialog.FontName); });
    skipOnError([&] { box.setSelFontSize(dialog.FontSize); });
    skipOnError([&] { box.setSelBold(dialog.FontBold); });
    skipOnError([&] { box.setSelItalic(dialog.FontItalic); });
    skipOnError([&] { box.setSelUnderline(dialog.FontUnderline); });
    skipOnError([&] { box.setSelStrikeThru(dialog.FontStrikethru); });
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
