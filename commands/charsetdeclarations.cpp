#include "commands/charsetdeclarations.h"

#include "commands/asidework.h"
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
    const QString text = editor.Text();
    ApplyTextEdits(editor, RunEngine(text.size(), strip, [&](ProgressStrip& engineStrip) {
                       return zgbbsEdits(text, engineStrip);
                   }));
}

void zbigbs(Document& document, ProgressStrip& strip)
{
    RichTextBox& editor = document.editor();
    const QString text = editor.Text();
    ApplyTextEdits(editor, RunEngine(text.size(), strip, [&](ProgressStrip& engineStrip) {
                       return zbigbsEdits(text, engineStrip);
                   }));
}
