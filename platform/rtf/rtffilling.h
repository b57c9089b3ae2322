#pragma once
// Fills a document from RTF content (rtfcontent.h) a step at a time: one edit without undo, as
// the reader found it, the paragraphs with bullets put into lists of at most
// TextFormat::MaxListItems.

#include "platform/documentfilling.h"
#include "rtfcontent.h"

#include <QPointer>
#include <QTextCursor>
#include <QTextList>
#include <optional>

namespace Rtf {

class Filling : public DocumentFilling {
public:
    explicit Filling(Content content);
    bool fillSome(QTextDocument& document) override;
    int progress() const override;

private:
    void begin(QTextDocument& document);
    // Takes the step in whole or, for a long run of text, in part; returns the characters put in.
    qsizetype take(const Content::Step& step);
    void applyParagraph(const Content::Step& step);

    Content content_;
    std::size_t step_ = 0;
    qsizetype textAt_ = 0; // the next character of the content's text
    qsizetype runDone_ = 0; // characters of the current run put in
    std::optional<QTextCursor> cursor_;
    bool undoWasEnabled_ = false;
    QPointer<QTextList> list_;
    int listItems_ = 0;
};

} // namespace Rtf
