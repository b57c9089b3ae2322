#pragma once
// The one-level restore buffer: the text as it stood before the last conversion or transform.
// A save of a selection stores the selected text, its start and the length of the text that
// replaced it; a save of the whole text stores the whole text with 0 as start and length.
// 转换复原 puts it back once, with the formats and pictures it had, and empties it.

#include "platform/replacedcontent.h"

#include <QString>
#include <memory>

class RichTextBox;

struct RestoreBuffer {
    QString text;
    int selStart = 0;
    int selLength = 0;
    // The saved text with its formats and pictures, when the document held any.
    std::shared_ptr<ReplacedContent> content;

    // A whole-text entry.
    void saveWhole(const QString& wholeText);
    // A selection entry; the length of its replacement is set once it is known.
    void saveSelection(const QString& selected, int start);
    bool isWholeText() const { return selLength == 0; }
    // Keeps the formats and pictures of the text just saved, as the editor holds them now.
    void keepFormatsFrom(const RichTextBox& editor);

    // Puts the saved text back into the editor and empties the buffer; an empty buffer changes
    // nothing.
    void restoreInto(RichTextBox& editor);
};
