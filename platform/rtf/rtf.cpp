// Placeholder until the reader and writer land: plain text only.
#include "rtf.h"

#include "platform/core/codepage.h"

#include <QTextDocument>

namespace Rtf {

bool isRtf(QByteArrayView data) { return data.startsWith("{\\rtf"); }

void read(QByteArrayView data, QTextDocument* document) { document->setPlainText(Cp936::decode(data)); }

QByteArray write(const QTextDocument* document) { return "{\\rtf1 " + Cp936::encode(document->toPlainText()) + "}"; }

} // namespace Rtf
