#include "commands/document.h"

#include "platform/aside.h"
#include "platform/richtextbox.h"

#include <QFileInfo>
#include <QScopeGuard>
#include <QScopedValueRollback>
#include <utility>

Document::Document(QObject* parent)
    : QObject(parent), editor_(std::make_unique<RichTextBox>()), scratch_(std::make_unique<RichTextBox>()),
      history_(*editor_)
{
    editor_->setObjectName(QStringLiteral("editor"));
    scratch_->setObjectName(QStringLiteral("scratch"));
    scratch_->hide();
    connect(editor_.get(), &RichTextBox::SelChange, this, &Document::recordChange);
    connect(editor_.get(), &RichTextBox::SelChange, this, &Document::selectionFormatChanged);
    connect(editor_.get(), &RichTextBox::SelFormatChange, this, &Document::selectionFormatChanged);
    connect(editor_.get(), &RichTextBox::SelFormatChange, this, &Document::recordFormatChange);
}

Document::~Document()
{
    // The window that hosts the editor may still be there: what it follows goes first.
    editor_->disconnect(this);
}

QString FileIdentity::name() const { return untitled() ? NewFileName : QFileInfo(path).fileName(); }

void Document::setFile(const QString& path, const QString& captionName)
{
    file_.path = path;
    emit fileChanged(path);
    emit captionNameChanged(captionName);
}

void Document::markSaved() { markSaved(*editor_); }

void Document::markSaved(const RichTextBox& written)
{
    if (&written == editor_.get())
        history_.markSaved();
    else
        history_.forgetSaved();
    file_.savedText = written.Text();
    file_.savedPlain = written.holdsPlainText();
    reportUndoState();
}

// Where the history cannot tell, the text does; formats are taken as changed unless neither the
// file nor the document holds any.
bool Document::isChanged() const
{
    if (history_.atSavedState())
        return false;
    if (!file_.savedPlain || !editor_->holdsPlainText())
        return true;
    const QString text = editor_->Text();
    return runAsideIfCostly(text.size(), WorkRate::Scan, [&] { return text != file_.savedText; });
}

void Document::setEncoding(const QString& caption)
{
    encoding_ = caption;
    emit encodingChanged(caption);
}

void Document::setFormatNote(const QString& note) { emit formatNoteChanged(note); }

void Document::recordChange()
{
    history_.record();
    emit changeRecorded();
    reportUndoState();
}

// A change of formats alone is a step of the history, though it is no selection change.
void Document::recordFormatChange()
{
    if (!editor_->keptFormatChange())
        return;
    history_.record();
    reportUndoState();
}

void Document::endCommand()
{
    history_.endCommand();
    emit changeRecorded();
    reportUndoState();
}

// What follows the changes inside followed each as it was recorded.
void Document::runAsOneStep(const std::function<void()>& edits, std::optional<ToolId> typedInto)
{
    history_.beginCommand();
    const auto ended = qScopeGuard([&] {
        history_.endCommand(typedInto);
        reportUndoState();
    });
    edits();
}

void Document::undo()
{
    history_.undo();
    emit changeRecorded();
    reportUndoState();
}

void Document::redo()
{
    history_.redo();
    emit changeRecorded();
    reportUndoState();
}

void Document::clearHistory()
{
    history_.clear();
    reportUndoState();
}

void Document::reportUndoState()
{
    if (std::exchange(couldUndo_, history_.canUndo()) != couldUndo_)
        emit undoAvailable(couldUndo_);
    if (std::exchange(couldRedo_, history_.canRedo()) != couldRedo_)
        emit redoAvailable(couldRedo_);
}

void Document::runUnrecorded(const std::function<void()>& changes)
{
    QScopedValueRollback paused(history_.recording, false);
    changes();
}

QString Document::sharedText(const QString& text) const
{
    // Short texts cost little twice; a long one is compared only with the texts of its length.
    if (text.size() < RichTextBox::LargeText)
        return text;
    QList<QString> sameLength;
    const auto consider = [&](const QString& held) {
        if (held.size() == text.size() && !held.isSharedWith(text))
            sameLength << held;
    };
    consider(restoreBuffer_.text);
    for (const QList<UndoRecord>* list : {&history_.undoList, &history_.redoList})
        for (const UndoRecord& record : *list)
            consider(record.changedText);
    if (sameLength.isEmpty())
        return text;
    return runAsideIfCostly(text.size() * sameLength.size(), WorkRate::Scan, [&] {
        for (const QString& held : sameLength)
            if (held == text)
                return held;
        return text;
    });
}
