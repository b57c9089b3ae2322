#pragma once
// The documents a copy's fragment and HTML are made from, on the window's thread where documents
// live, a step at a time: a document of the selection built from its Text with the formats it
// had, or, for its HTML, a document of each part of it in turn, the parts' HTML put together
// aside.

#include "platform/copiedselection.h"

#include <QByteArray>
#include <QString>
#include <QTextDocumentFragment>
#include <memory>

class QTextDocument;

namespace RichText {

// Other programs get the characters the stand-ins of a copy stand for: in its plain text at the
// stand-ins' places, in its HTML (which keeps every stand-in character in the order of the text)
// as character references.
QString plainTextOf(const QTextDocument& doc);
QString htmlOf(const QTextDocument& doc);

// What a copy makes on the window's thread, a step at a time.
template <typename Value>
class Making {
public:
    virtual ~Making() = default;
    // The next step; false once the value is made.
    virtual bool step() = 0;
    // Thousandths of the work done.
    virtual int progress() const = 0;
    virtual Value take() = 0;
};

// The selection [from, from + length) of Text as a fragment of a document, as a paste inserts it,
// and as HTML.
std::unique_ptr<Making<QTextDocumentFragment>> fragmentMaking(const QString& text, qsizetype from, qsizetype length,
                                                              const CopiedFormats& formats);
std::unique_ptr<Making<QByteArray>> htmlMaking(const QString& text, qsizetype from, qsizetype length,
                                               const CopiedFormats& formats);

} // namespace RichText
