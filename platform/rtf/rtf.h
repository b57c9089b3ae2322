#pragma once
// Our RTF reader and writer (RTF 1.9.1), over Qt's text documents. The reader reads the data into
// plain content on any thread; the document is filled from it where it lives (rtffilling.h).

#include "rtfcontent.h"

#include <QByteArray>
#include <QByteArrayView>
#include <functional>

class QTextBlock;
class QTextDocument;

namespace Rtf {

// True when the data begins "{\rtf".
bool isRtf(QByteArrayView data);

// Shows how far a read got, as the share of the data read (0 to 1), now and then.
using ReadProgress = std::function<void(double share)>;

// What the RTF data holds for a document. Bad or hostile input never throws, crashes, hangs or
// allocates without bound: whatever can be read is read.
Content parse(QByteArrayView data, const ReadProgress& progress = {});

// Replaces the document's content with what the RTF data holds, at once.
void read(QByteArrayView data, QTextDocument* document, const ReadProgress& progress = {});

// Shows how far a write got, as the share of the document written (0 to 1), now and then.
using WriteProgress = std::function<void(double share)>;
// Tells a block that continues the paragraph of the block before it, as a paragraph too long to
// lay out whole is held.
using ContinuesParagraph = std::function<bool(const QTextBlock& block)>;

// The document as RTF that read() gives back with all its supported formatting. Blocks that
// continue a paragraph are written as part of it.
QByteArray write(const QTextDocument* document, const WriteProgress& progress = {},
                 const ContinuesParagraph& continues = {});

} // namespace Rtf
