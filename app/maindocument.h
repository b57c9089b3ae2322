#pragma once
// The one document of the main window: the editor and its scratch box, the file identity, the
// restore buffer, the undo history and the detected encoding. The window shows these values in
// its caption, panes and marks by following the signals below.

#include "app/undohistory.h"
#include "commands/document.h"
#include "commands/restorebuffer.h"

#include <QObject>

class MainDocument : public QObject, public Document {
    Q_OBJECT
public:
    explicit MainDocument(QObject* parent = nullptr);
    ~MainDocument() override;

    RichTextBox& editor() override { return *editor_; }
    RichTextBox& scratch() override { return *scratch_; }
    RestoreBuffer& restoreBuffer() override { return restoreBuffer_; }

    const FileIdentity& file() const override { return file_; }
    void setFile(const QString& path, const QString& captionName) override;
    void markSaved() override;
    void markSaved(const QString& savedText) override { file_.savedText = savedText; }
    void setChangeCount(int count) override { file_.changeCount = count; }
    void setLineEnds(LineEnds ends) override { file_.lineEnds = ends; }
    bool isChanged() const override;

    QString encoding() const override { return encoding_; }
    void setEncoding(const QString& caption) override;
    void setFormatNote(const QString& note) override;

    void undo() override;
    void redo() override;
    void clearHistory() override { history_.clear(); }
    void recordChange() override;
    // A command of the window runs between these: it is one step of the undo history.
    void beginCommand() { history_.beginCommand(); }
    void endCommand();
    void runUnrecorded(const std::function<void()>& moves) override;
    QString sharedText(const QString& text) const override;
    UndoHistory& history() { return history_; }

signals:
    void captionNameChanged(const QString& name);
    void encodingChanged(const QString& caption);
    void formatNoteChanged(const QString& note);
    // After every recorded change and every undo or redo: what shows the document's state follows.
    void changeRecorded();

private:
    RichTextBox* editor_;  // the window's client control takes it over
    RichTextBox* scratch_; // hidden
    FileIdentity file_;
    RestoreBuffer restoreBuffer_;
    UndoHistory history_;
    QString encoding_;
};
