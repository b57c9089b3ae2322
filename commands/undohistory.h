#pragma once
// The document's own undo history. A record is taken at every change of the document: the caret
// and what the text changed since the record before (the editor reports its edits). A move of
// the caret or the selection is no record: undo and redo go from change to change, and the caret
// goes back to where it stood when the change was made. Undo and redo put back the length
// difference between two records at the recorded caret; where that would not give back the
// recorded text (typing over a selection, a replacement of the same length, a conversion of the
// whole text), the recorded text is restored as a whole instead.
//
// The history knows which of its states the document's file holds, so that undo and redo back to
// it leave the document as saved.
//
// The history keeps every record until it is cleared; its memory is what the changes hold
// (memoryBytes). Only the document changes it; others read it.

#include "commands/tooltable.h"
#include "commands/undorecord.h"
#include "platform/textchange.h"

#include <QList>
#include <QStringList>
#include <optional>
#include <vector>

class RichTextBox;

class UndoHistory {
public:
    explicit UndoHistory(RichTextBox& editor);

    // Takes a record of the editor as it stands now when the document changed since the last one
    // (its text, formats or pictures), and then forgets what could be redone. Where nothing
    // changed (the caret moved, an edit gave back what it replaced), what can be undone and
    // redone stays as it is. While a command runs, the records it asks for make one, taken when
    // it ends.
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

    // The document as it stands is what its file holds: a change not yet recorded is recorded
    // first. Undo and redo back to this state bring the document back to the file.
    void markSaved();
    // The file holds what no state of the history holds (a selection saved alone).
    void forgetSaved();
    // True when the document stands in the state marked saved. False where the history cannot
    // tell: when records gave up content they kept, a step failed, or the state marked saved
    // could be redone no more.
    bool atSavedState() const;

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

    // A record of what the editor changed since the last one, when it changed the document.
    void takeRecord();
    // Whether the editor's changes since the last record, taken, leave the document as that record
    // has it: the same text, and no content kept of formats or pictures replaced (or, for edits
    // that kept none, a document that holds none).
    bool changesNothing(const TextChange& change, const std::optional<std::vector<ReplacedContent>>& content) const;
    bool leavesText(const TextChange& change) const;
    // The document stands as the last record or step has it: what the editor gathered of its
    // changes goes, and the caret is where the next change begins.
    void settle();
    // After an undo or a redo: a step taken settles; a failed one leaves the document where no
    // state of the history is.
    void afterStep(bool taken);

    // Off while the history itself changes the text, and until the document starts recording.
    bool recording = false;
    QList<UndoRecord> undoList;
    QList<UndoRecord> redoList;
    RichTextBox& editor_;
    // A failed step leaves the records; the tool stays off until the editor reports a change or a
    // move of the caret.
    bool undoFailed_ = false;
    bool redoFailed_ = false;
    bool commandRunning_ = false;
    bool commandRecorded_ = false;
    // The box the last record's step was typed into; nothing once anything else is recorded.
    std::optional<ToolId> lastTypedInto_;
    // The caret where the next change begins, and the editor's content revision as the last
    // record or step left it.
    int standingCaret_ = 0;
    quint64 settledRevision_ = 0;
    // How many undo records there were when the document stood as its file holds it; nothing
    // when the history cannot tell.
    std::optional<qsizetype> savedAt_;
};
