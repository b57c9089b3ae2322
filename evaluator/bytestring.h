#pragma once
// Strings as the language keeps them in memory: two bytes a character, the low byte first, and
// possibly one odd byte at the end. The functions that end in B work on these bytes.

#include "context.h"
#include "value.h"

#include <QByteArray>
#include <QByteArrayView>

namespace Evaluator {

QByteArray bytesOf(const Value& s);
// The characters the bytes make, an odd last byte kept as the string's odd byte.
Value stringOfBytes(QByteArrayView bytes);
qint64 byteLength(const Value& s);

// Two strings joined byte after byte: after an odd byte the characters of b pair up anew.
Value joinStrings(Context& context, Value a, const Value& b);

} // namespace Evaluator
