#pragma once
// The document's own undo history. A record is taken at every selection change: the caret and
// what the text changed since the record before (the editor reports its edits). Undo and redo
// put back the length difference between two records at the recorded caret; where that would
// not give back the recorded text (typing over a selection, a replacement of the same length, a
// conversion of the whole text), the recorded text is restored as a whole instead.
//
// The history keeps every record until it is cleared; its memory is what the changes hold
// (memoryBytes). Only the document changes it; others read it.

#include "commands/tooltable.h"
#include "commands/undorecord.h"

#include <QList>
#include <QStringList>
#include <optional>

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
    // A command typed into a box of the format band (typedInto) continues the last step when that
    // was typed into the same box and nothing was recorded since.
    void endCommand(std::optional<ToolId> typedInto = std::nullopt);
    void undo();
    void redo();
    void clear();

    bool canUndo() const { return undoList.size() > 1 && !undoFailed_; }
    bool canRedo() const { return !redoList.isEmpty() && !redoFailed_; }

    // The texts of the records, oldest first, rebuilt from the editor's text by the differences.
    QStringList undoTexts() const;
    QStringList redoTexts() const;
    qsizetype memoryBytes() const;

    const QList<UndoRecord>& undoRecords() const { return undoList; }
    const QList<UndoRecord>& redoRecords() const { return redoList; }
    bool isRecording() const { return recording; }

private:
    friend class Document;

    // What the records may keep of replaced formats and pictures, all together.
    static constexpr qsizetype ContentBudget = qsizetype(512) << 20;
    void keepContentWithinBudget();
    static qsizetype contentBytes(const UndoRecord& record);
    static qsizetype contentBytes(const QList<UndoRecord>& list);
    // Whether undoing or redoing the record puts back content it keeps; doing so, with the
    // record's other side of the text, and the caret put at caret.
    bool putsBackContent(const UndoRecord& record) const;
    void putBackContent(QList<UndoRecord>& from, QList<UndoRecord>& to, int standing, int caret);

    // Off while the history itself changes the text, and until the document starts recording.
    bool recording = false;
    QList<UndoRecord> undoList;
    QList<UndoRecord> redoList;
    RichTextBox& editor_;
    // A failed step leaves the records; the tool stays off until the next record.
    bool undoFailed_ = false;
    bool redoFailed_ = false;
    bool commandRunning_ = false;
    bool commandRecorded_ = false;
    // The box the last record's step was typed into; nothing once anything else is recorded.
    std::optional<ToolId> lastTypedInto_;
};
