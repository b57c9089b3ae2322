#pragma once
// Large documents are built away from the live control, on a worker thread, while the event loop
// goes on without user input: the window repaints, the strip creeps, no click starts anything.
// The control then swaps the finished document in.

#include "platform/textchange.h"
#include "richtextbox_private.h"

#include <QFont>
#include <QString>
#include <atomic>
#include <functional>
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
bool readsBackUnchanged(QStringView text);

// Gives the builder's share of the work done so far, in thousandths.
using Progress = std::atomic<int>;
// Fills the document; returns the program text it put in when that may be the document's Text
// already, so that the control can keep that string instead of a copy.
using DocumentBuilder = std::function<std::optional<QString>(QTextDocument& document, Progress& progress)>;

// Runs `build` on a fresh document with the default font, page size and text options of the one
// the control shows, splits its long paragraphs, indexes it and gives it the control's layout,
// estimated for that page, on a worker thread; failures are rethrown here.
PreparedDocument prepareDocument(const DocumentBuilder& build, const QTextDocument& shown,
                                 const std::optional<TextBefore>& before, ProgressStrip& strip);

// Lets go of a string on a worker thread when it is the last holder of a large one: giving
// hundreds of megabytes back to the system stalls whoever does it.
void discardText(QString text);

// Drops a document the control no longer shows; a large one is taken apart on a worker thread,
// which for millions of paragraphs takes longer than the window may stand still.
void discardDocument(std::unique_ptr<QTextDocument> document);

// Fills a document with plain text, in slices so that progress shows.
void insertPlainText(QTextDocument& document, QStringView text, TextSource source, Progress& progress);

// A file's text with CR LF where it ends a line with a lone LF, as the document's Text shows the
// paragraph break there; the text itself, not copied, when it has none.
QString withParagraphLineEnds(QString text);

} // namespace RichText
