#include "rtf.h"

#include "rtfreader.h"
#include "rtfwriter.h"

namespace Rtf {

bool isRtf(QByteArrayView data) { return data.startsWith("{\\rtf"); }

void read(QByteArrayView data, QTextDocument* document, const ReadProgress& progress)
{
    detail::Reader reader(data, document, progress);
    reader.run();
}

QByteArray write(const QTextDocument* document, const WriteProgress& progress, const ContinuesParagraph& continues)
{
    detail::Writer writer(document, progress, continues);
    return writer.run();
}

} // namespace Rtf
