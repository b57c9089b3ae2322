/*
 * Entry points over the reader, the filling and the writer. parse runs the reader over the data
 * into Content. read parses first and then fills the document in the calling thread. write hands
 * the document to the writer.
 */
#include "rtf.h"

#include "rtffilling.h"
#include "rtfreader.h"
#include "rtfwriter.h"

namespace Rtf {

bool isRtf(QByteArrayView data) { return data.startsWith("{\\rtf"); }

Content parse(QByteArrayView data, const ReadProgress& progress) { return detail::Reader(data, progress).run(); }

void read(QByteArrayView data, QTextDocument* document, const ReadProgress& progress)
{
    Filling filling(parse(data, progress));
    // fillSome returns true while steps remain, so the empty loop fills the whole document before
    // read returns.
    while (filling.fillSome(*document)) {
    }
}

QByteArray write(const QTextDocument* document, const WriteProgress& progress, const ContinuesParagraph& continues)
{
    detail::Writer writer(document, progress, continues);
    return writer.run();
}

} // namespace Rtf
