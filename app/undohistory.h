#pragma once
// The document's own undo history. A record is taken at every selection change: the caret and
// what the text changed since the record before (the editor reports its edits). Undo and redo
// put back the length difference between two records at the recorded caret; where that would
// not give back the recorded text (typing over a selection, a replacement of the same length, a
// conversion of the whole text), the recorded text is restored as a whole instead.
//
// The history keeps every record until it is cleared; its memory is what the changes hold
// (memoryBytes).

#include "app/undorecord.h"

#include <QList>
#include <QStringList>

class RichTextBox;

class UndoHistory {
public:
    explicit UndoHistory(RichTextBox& editor);

    // Takes a record of the editor as it stands now, and forgets what could be redone. While a
    // command runs, the records it asks for make one, taken when it ends.
    void record();
    // A command's steps between its start and its end (a text emptied before the result goes
    // in, a charset rewrite after a conversion) are not states the user made: undo goes back
    // over the whole command at once.
    void beginCommand();
    void endCommand();
    void undo();
    void redo();
    void clear();

    bool canUndo() const { return undoList.size() > 1 && !undoFailed_; }
    bool canRedo() const { return !redoList.isEmpty() && !redoFailed_; }

    // The texts of the records, oldest first, rebuilt from the editor's text by the differences.
    QStringList undoTexts() const;
    QStringList redoTexts() const;
    qsizetype memoryBytes() const;

    // Off while the history itself changes the text, and until the window has loaded.
    bool recording = false;
    QList<UndoRecord> undoList;
    QList<UndoRecord> redoList;

private:
    RichTextBox& editor_;
    // A failed step leaves the records; the tool stays off until the next record.
    bool undoFailed_ = false;
    bool redoFailed_ = false;
    bool commandRunning_ = false;
    bool commandRecorded_ = false;
};
