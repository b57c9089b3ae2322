#pragma once
// The document as commands and tool windows see it: the editor and its hidden scratch box, what
// is known of its file, the restore buffer, the undo history and the detected encoding. The main
// window owns the one document; the panes and marks that show these values never store them.

#include "conversion/textfiles.h"

#include <QString>
#include <functional>

struct RestoreBuffer;
class RichTextBox;

// The name an untitled document goes by.
inline const QString NewFileName = QStringLiteral("新文件.txt");

// What the program knows of the document's file.
struct FileIdentity {
    QString path;      // empty or 新文件.txt: untitled
    QString savedText; // the text as last loaded or saved
    // Selection changes since start-up or the last load, New or save.
    int changeCount = 0;
    // How the file ends its lines: a plain save writes them back so. A new document's are CR LF.
    LineEnds lineEnds = LineEnds::CrLf;

    bool untitled() const { return path.isEmpty() || path == NewFileName; }
};

class Document {
public:
    virtual ~Document() = default;

    virtual RichTextBox& editor() = 0;
    virtual RichTextBox& scratch() = 0;
    virtual RestoreBuffer& restoreBuffer() = 0;

    virtual const FileIdentity& file() const = 0;
    // The document now stands for this file; the window's caption shows captionName.
    virtual void setFile(const QString& path, const QString& captionName) = 0;
    // The current text is what the file holds; or the given text (a saved selection).
    virtual void markSaved() = 0;
    virtual void markSaved(const QString& savedText) = 0;
    virtual void setChangeCount(int count) = 0;
    virtual void setLineEnds(LineEnds ends) = 0;
    // Changed: not empty, and its text differs from the file's or it saw more than one change.
    virtual bool isChanged() const = 0;

    // The encoding the detector last reported, as the 内码 pane shows it; empty when unknown.
    virtual QString encoding() const = 0;
    virtual void setEncoding(const QString& caption) = 0;
    // The note on the format of the file last opened or inserted (the 格式 pane).
    virtual void setFormatNote(const QString& note) = 0;

    virtual void undo() = 0;
    // Empties the undo and redo lists: nothing before this point can be taken back.
    virtual void clearHistory() = 0;
    virtual void redo() = 0;
    // Runs the selection-change recorder as a change of the editor does.
    virtual void recordChange() = 0;
    // The text itself, or an equal one the document holds already (in its restore buffer or its
    // undo history): a whole text worked out again, as the same conversion of the same text, is
    // then not held twice.
    virtual QString sharedText(const QString& text) const = 0;
    // Runs selection moves of the program's that take nothing back from the user: the recorder
    // counts them, but they add no undo record and leave what can be redone.
    virtual void runUnrecorded(const std::function<void()>& moves) = 0;
};
