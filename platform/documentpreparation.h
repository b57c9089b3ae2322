#pragma once
// Large documents are built away from the live control while the event loop goes on without user
// input: the window repaints, the strip creeps, no click starts anything. The document is filled,
// its long paragraphs split and its blocks read on the window's thread a step at a time, where
// documents live; what is plain data (its index, its layout's estimates, its Text and how that
// differs from the control's) is worked out aside where that takes long. The control then swaps
// the finished document in; the one it lets go is taken apart a step at a time too.

#include "platform/documentfilling.h"
#include "platform/textchange.h"
#include "richtextbox_private.h"

#include <QString>
#include <atomic>
#include <memory>
#include <optional>

class ProgressStrip;

namespace RichText {

struct PreparedDocument {
    std::unique_ptr<QTextDocument> document;
    BlockIndex blocks;
    // When the control keeps Text: the new Text, and how it differs from the control's Text at
    // the revision given.
    std::optional<QString> text;
    TextChange change;
    quint64 textRevision = 0;
    quint64 changeSerial = 0;
};

// The Text a prepared document replaces, for a control that keeps it, and how that Text differs
// from the one its caller last took.
struct TextBefore {
    QString text;
    TextChange pending;
    quint64 revision = 0;
    quint64 changeSerial = 0;
};

// True when a document filled with this program text gives it back as its Text unchanged: no
// lone CR (it reads back as CR LF). The text can then be kept as the Text without reading the
// document again.
// `done`, when given, follows the share read.
bool readsBackUnchanged(QStringView text, Progress* done = nullptr);

// Fills a document with plain text, or with the part of it from `from` on for `length`
// characters, a slice at a time, in one edit.
class PlainTextFilling : public DocumentFilling {
public:
    PlainTextFilling(QString text, TextSource source, qsizetype from = 0, qsizetype length = -1);
    bool fillSome(QTextDocument& document) override;
    int progress() const override;
    // The text, where it went in whole.
    std::optional<QString> takeText() override;

private:
    QString text_;
    TextSource source_;
    qsizetype from_;
    qsizetype end_;
    qsizetype at_;
    std::optional<QTextCursor> cursor_;
    QTextCharFormat format_;
};

// What the caller of a preparation has found already of the program text it fills the document
// with, so that it is not read through again: whether it reads back unchanged, and how many
// characters it shares with the Text before at its start and at its end.
struct KnownText {
    std::optional<bool> readsBack;
    std::optional<std::pair<qsizetype, qsizetype>> commonEnds;
};

// Makes a fresh document with the default font, page size and text options of the one the control
// shows, fills it, splits its long paragraphs, indexes it and gives it the control's layout,
// estimated for that page, the window going on between the steps; failures are thrown here.
PreparedDocument prepareDocument(DocumentFilling& filling, const QTextDocument& shown,
                                 const std::optional<TextBefore>& before, ProgressStrip& strip,
                                 const KnownText& known = {});

// Lets go of a string on a worker thread when it is the last holder of a large one: giving
// hundreds of megabytes back to the system stalls whoever does it.
void discardText(QString text);

// How much of a document let go of its layout has laid out. A layout done with all of it follows
// a removal at the end at no cost and is kept while the document is taken apart; any other is
// dropped first, as it could lay out the whole text on the first removal.
enum class LaidOut { Partly, Wholly };

// Drops a document nothing shows any more; a large one is taken apart a step at a time while
// the event loop runs, as deleting millions of paragraphs at once takes longer than the window
// may stand still.
void discardDocument(std::unique_ptr<QTextDocument> document, LaidOut laidOut = LaidOut::Partly);

// A file's text with CR LF where it ends a line with a lone LF, as the document's Text shows the
// paragraph break there; the text itself, not copied, when it has none.
QString withParagraphLineEnds(QString text);

} // namespace RichText
