#include "restorebuffer.h"

#include "platform/richtextbox.h"

void RestoreBuffer::saveWhole(const QString& wholeText)
{
    text = wholeText;
    selStart = 0;
    selLength = 0;
    content.reset();
}

void RestoreBuffer::saveSelection(const QString& selected, int start)
{
    text = selected;
    selStart = start;
    content.reset();
}

void RestoreBuffer::keepFormatsFrom(const RichTextBox& editor)
{
    std::optional<ReplacedContent> formatted = editor.formattedContent(selStart, int(text.size()));
    content = formatted ? std::make_shared<ReplacedContent>(std::move(*formatted)) : nullptr;
}

void RestoreBuffer::restoreInto(RichTextBox& editor)
{
    if (!text.isEmpty() && content) {
        content->position = selStart;
        content->length = selLength != 0 ? selLength : editor.TextLength();
        editor.putContentBack(std::move(*content));
    } else if (!text.isEmpty()) {
        editor.rewriteRange(selStart, selLength != 0 ? selLength : editor.TextLength(), text);
    }
    selStart = 0;
    selLength = 0;
    editor.setSelLength(0);
    text.clear();
    content.reset();
}
