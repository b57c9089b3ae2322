#pragma once
// What a copy of the control puts on the clipboard. A selection of a document of plain text is
// taken as its Text, shared, and where the selection lies in it: the copy copies nothing. What
// other programs and pastes ask of it (plain text, HTML, the selection as a fragment of a
// document) is made when first asked for, aside when it would hold the window, while the window
// repaints without user input and the strip shows how far the work got; each is made once. A
// formatted selection is copied as a fragment of its document, with its pictures, on the window's
// thread, where documents stay, and what is asked of it is made there too.

#include <QHash>
#include <QImage>
#include <QMimeData>
#include <QString>
#include <QTextDocumentFragment>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>

class ProgressStrip;

namespace RichText {

// The strip to show long work on, while there is one.
using StripFinder = std::function<ProgressStrip*()>;

class CopiedSelection : public QMimeData {
public:
    // A selection of a document that holds plain text only (one built again from its Text is the
    // same document): the whole Text and the selection's place in it.
    CopiedSelection(const QString& text, qsizetype from, qsizetype length, StripFinder strip);
    // Any other selection: its copy (length characters of the document), with the pictures it
    // shows, so that a paste takes them from here and never looks one up by its name.
    CopiedSelection(const QTextDocumentFragment& fragment, qsizetype length, QHash<QString, QImage> pictures,
                    StripFinder strip);
    ~CopiedSelection() override;

    // The selection as a fragment of a document, as a paste inserts it.
    QTextDocumentFragment fragment() const;
    const QHash<QString, QImage>& pictures() const;
    QStringList formats() const override;
    bool hasFormat(const QString& mimeType) const override;

protected:
    QVariant retrieveData(const QString& mimeType, QMetaType type) const override;

private:
    struct Content;
    // The value in the slot, made by `make` first when it is not there yet: at once when it is
    // expected to cost less than the budget, else aside. One piece of work runs at a time.
    template <typename Value>
    Value made(std::optional<Value> Content::*slot, double nanoseconds,
               std::function<Value(std::atomic<int>& progress)> make) const;

    std::shared_ptr<Content> content_;
    StripFinder strip_;
};

} // namespace RichText
