#pragma once
// Our RTF reader and writer (RTF 1.9.1), over Qt's text documents.

#include <QByteArray>
#include <QByteArrayView>
#include <functional>

class QTextDocument;

namespace Rtf {

// True when the data begins "{\rtf".
bool isRtf(QByteArrayView data);

// Shows how far a read got, as the share of the data read (0 to 1), now and then.
using ReadProgress = std::function<void(double share)>;

// Replaces the document's content with what the RTF data holds. Bad or hostile input never
// throws, crashes, hangs or allocates without bound: whatever can be read is loaded.
void read(QByteArrayView data, QTextDocument* document, const ReadProgress& progress = {});

// The document as RTF that read() gives back with all its supported formatting.
QByteArray write(const QTextDocument* document);

} // namespace Rtf
