#pragma once
// The one document: its text model (the rich-text control the window shows, and a hidden scratch
// box for loads, selective saves and readings), what is known of its file, the restore buffer, the
// undo history and the detected encoding. It owns them all; the window hosts the control and shows
// the document's values in its caption, panes and marks by following the signals below, and never
// stores them. A document lives without a window as well (the commands' tests make their own).

#include "commands/restorebuffer.h"
#include "commands/undohistory.h"
#include "conversion/textfiles.h"

#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

class RichTextBox;

// The name an untitled document goes by.
inline const QString NewFileName = QStringLiteral("新文件.txt");

// What the program knows of the document's file.
struct FileIdentity {
    QString path; // empty or 新文件.txt: untitled
    QString savedText; // the text as last loaded or saved
    // Whether what was loaded or saved held its text alone, no formats or pictures.
    bool savedPlain = true;
    // How the file ends its lines: a plain save writes them back so. A new document's are CR LF.
    LineEnds lineEnds = LineEnds::CrLf;

    bool untitled() const { return path.isEmpty() || path == NewFileName; }
    // The file's name without its folder; 新文件.txt while untitled.
    QString name() const;
};

class Document : public QObject {
    Q_OBJECT
public:
    explicit Document(QObject* parent = nullptr);
    ~Document() override;

    RichTextBox& editor() { return *editor_; }
    RichTextBox& scratch() { return *scratch_; }
    RestoreBuffer& restoreBuffer() { return restoreBuffer_; }

    const FileIdentity& file() const { return file_; }
    // The document now stands for this file; the window's caption shows captionName.
    void setFile(const QString& path, const QString& captionName);
    // The document as it stands is what the file holds (it was loaded or saved); or what the
    // given box holds (the scratch box with a selection saved alone).
    void markSaved();
    void markSaved(const RichTextBox& written);
    void setLineEnds(LineEnds ends) { file_.lineEnds = ends; }
    // Changed: what a save would write differs from what the file held when it was last loaded
    // or saved, in its characters, formats or pictures. Undo and redo back to that state leave
    // the document unchanged; moves of the caret, loads and saves change nothing.
    bool isChanged() const;

    // The encoding the detector last reported, as the 内码 pane shows it; empty when unknown.
    QString encoding() const { return encoding_; }
    void setEncoding(const QString& caption);
    // The note on the format of the file last opened or inserted (the 格式 pane).
    void setFormatNote(const QString& note);

    // The undo history: a record at every change of the editor while recording is on.
    void undo();
    void redo();
    bool canUndo() const { return history_.canUndo(); }
    bool canRedo() const { return history_.canRedo(); }
    // Empties the undo and redo lists: nothing before this point can be taken back.
    void clearHistory();
    // A command of the window runs between these: it is one step of the undo history.
    void beginCommand() { history_.beginCommand(); }
    void endCommand();
    // Runs edits of the program's that the user asked for at once as one step of the history. A
    // step typed into a box of the format band (typedInto) joins the one before when that was
    // typed into the same box and nothing was recorded since: a number typed key by key is one
    // step.
    void runAsOneStep(const std::function<void()>& edits, std::optional<ToolId> typedInto = std::nullopt);
    // Recording starts once the window has loaded; changes before it are not recorded.
    void startRecording() { history_.recording = true; }
    // The document as it stands is the base the first edit goes back to (the window's start, a
    // file opened from the command line).
    void takeBaseRecord() { history_.record(); }
    // Runs changes of the program's that are no step of their own: the next record takes them in
    // with its own change.
    void runUnrecorded(const std::function<void()>& changes);
    // The records as they stand, for what shows or measures them.
    const UndoHistory& history() const { return history_; }
    // The text itself, or an equal one the document holds already (in its restore buffer or its
    // undo history): a whole text worked out again, as the same conversion of the same text, is
    // then not held twice.
    QString sharedText(const QString& text) const;

signals:
    void captionNameChanged(const QString& name);
    // The file the document stands for changed (untitled: empty or 新文件.txt).
    void fileChanged(const QString& path);
    void encodingChanged(const QString& caption);
    void formatNoteChanged(const QString& note);
    // After every recorded change and every undo or redo: what shows the document's state follows.
    void changeRecorded();
    // Whether undo or redo can be done changed.
    void undoAvailable(bool available);
    void redoAvailable(bool available);
    // The selection moved or the formats of the selection (or of the text typed next) changed.
    void selectionFormatChanged();

private:
    // Records a change of the editor, as each selection change may be one.
    void recordChange();
    void recordFormatChange();
    // Tells what follows undo and redo when either changed.
    void reportUndoState();

    std::unique_ptr<RichTextBox> editor_;
    std::unique_ptr<RichTextBox> scratch_; // never shown
    FileIdentity file_;
    RestoreBuffer restoreBuffer_;
    UndoHistory history_;
    QString encoding_;
    bool couldUndo_ = false;
    bool couldRedo_ = false;
};
