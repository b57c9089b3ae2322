#include "commands/editcommands.h"

#include "commands/document.h"
#include "platform/richtextbox.h"

namespace {

// A toggle: a mixed (Null) or cleared style is set, a set one cleared.
template <class Read, class Write>
void toggle(RichTextBox& box, Read read, Write write)
{
    const std::optional<bool> state = (box.*read)();
    (box.*write)(!state || !*state);
    box.setFocus();
}

RichTextBox& editorOf(CommandContext& context) { return context.document().editor(); }

} // namespace

void CutTool(CommandContext& context)
{
    editorOf(context).Cut();
    editorOf(context).setFocus();
}

void CopyTool(CommandContext& context)
{
    editorOf(context).Copy();
    editorOf(context).setFocus();
}

void PasteTool(CommandContext& context)
{
    editorOf(context).Paste();
    editorOf(context).setFocus();
}

void DeleteSelectionTool(CommandContext& context) { editorOf(context).setSelText(QString()); }

void SelectAllTool(CommandContext& context)
{
    RichTextBox& editor = editorOf(context);
    editor.setSelStart(0);
    editor.setSelLength(editor.TextLength());
    context.bands().enableSelectionTools();
}

void ToggleBold(CommandContext& context) { toggle(editorOf(context), &RichTextBox::SelBold, &RichTextBox::setSelBold); }

void ToggleItalic(CommandContext& context)
{
    toggle(editorOf(context), &RichTextBox::SelItalic, &RichTextBox::setSelItalic);
}

void ToggleStrikeThru(CommandContext& context)
{
    toggle(editorOf(context), &RichTextBox::SelStrikeThru, &RichTextBox::setSelStrikeThru);
}

void ToggleUnderline(CommandContext& context)
{
    toggle(editorOf(context), &RichTextBox::SelUnderline, &RichTextBox::setSelUnderline);
}

void SetParagraphAlignment(CommandContext& context, ParagraphAlignment alignment)
{
    RichTextBox& editor = editorOf(context);
    editor.setSelAlignment(alignment);
    editor.setFocus();
}

void BandSwitchTool(CommandContext& context, ViewBand band)
{
    context.bands().switchBand(band);
    context.bands().arrangeDocumentArea();
}
