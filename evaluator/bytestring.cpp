/*
 * Converts between string Values and their bytes, low byte first. In a Value, oddByte is -1 when
 * there is no odd byte. joinStrings goes through bytes only when the left string ends in an odd
 * byte, which shifts every character of b by one byte.
 */
#include "bytestring.h"

#include <cstring>

namespace Evaluator {

// "ab" with an odd byte has 5 bytes.
qint64 byteLength(const Value& s) { return s.text.size() * 2 + (s.oddByte >= 0 ? 1 : 0); }

QByteArray bytesOf(const Value& s)
{
    QByteArray bytes(byteLength(s), Qt::Uninitialized);
    char* out = bytes.data();
    for (QChar c : s.text) {
        *out++ = static_cast<char>(c.unicode() & 0xFF);
        *out++ = static_cast<char>(c.unicode() >> 8);
    }
    if (s.oddByte >= 0)
        *out = static_cast<char>(s.oddByte);
    return bytes;
}

Value stringOfBytes(QByteArrayView bytes)
{
    QString text(bytes.size() / 2, Qt::Uninitialized);
    QChar* out = text.data();
    for (qsizetype i = 0; i + 1 < bytes.size(); i += 2)
        *out++ = QChar(static_cast<char16_t>(static_cast<unsigned char>(bytes[i])
                                             | static_cast<unsigned char>(bytes[i + 1]) << 8));
    // Bytes 41 00 42 give "A" with odd byte 0x42.
    const std::int16_t odd = bytes.size() % 2 ? static_cast<unsigned char>(bytes.back()) : -1;
    return Value::string(std::move(text), odd);
}

Value joinStrings(Context& context, Value a, const Value& b)
{
    // Without an odd byte, b's bytes follow whole characters, so joining the texts and taking b's
    // odd byte equals joining the bytes.
    if (a.oddByte < 0) {
        // The left string is extended in place when it is its own, so that a chain of joins
        // costs the length of its result, not its square.
        const qint64 length = a.text.size() + b.text.size();
        // Only the added characters count toward the budget when the text is detached and can grow
        // in place; a shared text counts its whole length.
        context.extendString(length, a.text.isDetached() ? b.text.size() : length);
        a.text += b.text;
        a.oddByte = b.oddByte;
        return a;
    }
    // For a = "A" with odd byte 0x42 and b = "C", the bytes 41 00 42 43 00 give "A", U+4342 and
    // odd byte 0x00.
    context.reserveString(a.text.size() + b.text.size() + 1);
    QByteArray bytes = bytesOf(a);
    bytes += bytesOf(b);
    return stringOfBytes(bytes);
}

} // namespace Evaluator
