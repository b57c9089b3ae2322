#pragma once
// What a copy of the control puts on the clipboard. A selection is taken as the document's Text,
// shared, where the selection lies in it, and what of it is not plain text: the formats that are
// not the default ones and the pictures. The copy copies no document. What other programs and
// pastes ask of it (plain text, HTML, the selection as a fragment of a document) is made when
// first asked for while the window repaints without user input and the strip shows how far the
// work got; each is made once. Plain text is made aside where it would hold the window; the
// fragment and the HTML come from documents, made on the window's thread, where documents live, a
// step at a time. Only a selection holding a table is copied as a fragment of its document.

#include <QHash>
#include <QImage>
#include <QList>
#include <QMimeData>
#include <QString>
#include <QTextDocumentFragment>
#include <QTextFormat>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class ProgressStrip;

namespace RichText {

// The strip to show long work on, while there is one.
using StripFinder = std::function<ProgressStrip*()>;

// What of a selection differs from its plain text as the control builds a document of it. Places
// count in the selection's Text; paragraphs count from the selection's first, the one it begins
// in. What is not named here has the default format.
struct CopiedFormats {
    struct Characters {
        qsizetype at = 0;
        qsizetype length = 0; // a paragraph break's two characters stand for its format
        QTextCharFormat format;
    };
    struct Paragraphs {
        qsizetype first = 0;
        qsizetype count = 0;
        QTextBlockFormat format;
        int list = -1; // the bullet list they belong to, in lists
    };
    std::vector<Characters> characters;
    std::vector<Paragraphs> paragraphs;
    QList<QTextListFormat> lists;
    // The format of the first paragraph's break, where the selection begins the document.
    QTextCharFormat opening;
    // The pictures shown, by name, so that a paste takes them from here and never looks one up
    // by its name.
    QHash<QString, QImage> pictures;
};

class CopiedSelection : public QMimeData {
public:
    // A selection: the whole Text, the selection's place in it and its formats.
    CopiedSelection(const QString& text, qsizetype from, qsizetype length, CopiedFormats formats, StripFinder strip);
    // A selection holding a table: its copy (length characters of the document), with the
    // pictures it shows.
    CopiedSelection(const QTextDocumentFragment& fragment, qsizetype length, QHash<QString, QImage> pictures,
                    StripFinder strip);
    ~CopiedSelection() override;

    // The selection as a fragment of a document, as a paste inserts it; std::bad_alloc when there
    // is no room to make it.
    QTextDocumentFragment fragment() const;
    const QHash<QString, QImage>& pictures() const;
    QStringList formats() const override;
    bool hasFormat(const QString& mimeType) const override;

protected:
    QVariant retrieveData(const QString& mimeType, QMetaType type) const override;

private:
    struct Content;
    struct Work;
    // The value in the slot, made first when it is not there yet by the work `start` starts. One
    // piece of work runs at a time; whoever asks meanwhile waits for it too.
    template <typename Value>
    Value made(std::optional<Value> Content::*slot,
               const std::function<std::shared_ptr<Work>(std::shared_ptr<std::optional<Value>> result)>& start) const;
    // Made by `make`: at once when it is expected to cost less than the budget, else aside.
    template <typename Value>
    Value madeAside(std::optional<Value> Content::*slot, double nanoseconds,
                    std::function<Value(std::atomic<int>& progress)> make) const;

    std::shared_ptr<Content> content_;
    StripFinder strip_;
};

} // namespace RichText
