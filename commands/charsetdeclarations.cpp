#include "commands/charsetdeclarations.h"

#include "commands/document.h"
#include "platform/richtextbox.h"

void ApplyTextEdits(RichTextBox& editor, const QList<TextEdit>& edits)
{
    for (auto it = edits.crbegin(); it != edits.crend(); ++it) {
        editor.setSelStart(static_cast<int>(it->position));
        editor.setSelLength(static_cast<int>(it->length));
        editor.setSelText(it->replacement);
    }
}

void zgbbs(Document& document, ProgressStrip& strip)
{
    RichTextBox& editor = document.editor();
    ApplyTextEdits(editor, zgbbsEdits(editor.Text(), strip));
}

void zbigbs(Document& document, ProgressStrip& strip)
{
    RichTextBox& editor = document.editor();
    ApplyTextEdits(editor, zbigbsEdits(editor.Text(), strip));
}
