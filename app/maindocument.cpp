#include "app/maindocument.h"

#include "platform/aside.h"
#include "platform/richtextbox.h"

#include <QScopedValueRollback>

MainDocument::MainDocument(QObject* parent)
    : QObject(parent), editor_(new RichTextBox), scratch_(new RichTextBox), history_(*editor_)
{
    editor_->setObjectName(QStringLiteral("editor"));
    scratch_->setObjectName(QStringLiteral("scratch"));
    scratch_->hide();
    connect(editor_, &RichTextBox::SelChange, this, &MainDocument::recordChange);
}

MainDocument::~MainDocument()
{
    // The window deletes the editor with its widgets; the scratch box has no parent.
    delete scratch_;
}

void MainDocument::setFile(const QString& path, const QString& captionName)
{
    file_.path = path;
    emit captionNameChanged(captionName);
}

void MainDocument::markSaved() { file_.savedText = editor_->Text(); }

bool MainDocument::isChanged() const
{
    const QString text = editor_->Text();
    return !text.isEmpty() && (file_.changeCount > 1 || text != file_.savedText);
}

void MainDocument::setEncoding(const QString& caption)
{
    encoding_ = caption;
    emit encodingChanged(caption);
}

void MainDocument::setFormatNote(const QString& note) { emit formatNoteChanged(note); }

void MainDocument::recordChange()
{
    ++file_.changeCount;
    history_.record();
    emit changeRecorded();
}

void MainDocument::endCommand()
{
    history_.endCommand();
    emit changeRecorded();
}

void MainDocument::undo()
{
    history_.undo();
    emit changeRecorded();
}

void MainDocument::redo()
{
    history_.redo();
    emit changeRecorded();
}

void MainDocument::runUnrecorded(const std::function<void()>& moves)
{
    QScopedValueRollback paused(history_.recording, false);
    moves();
}

QString MainDocument::sharedText(const QString& text) const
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
