/*
 * Implements the byte functions AscB, ChrB, LenB, LeftB, RightB, MidB and InStrB on the
 * two-bytes-a-character form from bytestring. Non-string arguments are turned into text first.
 * Most functions pass Null through; AscB fails on Null. byteFunctions exposes the table, which
 * gives each name its least and greatest argument counts.
 */
#include "bytestring.h"
#include "functions.h"
#include "search.h"

namespace Evaluator {

namespace {

// A number is measured as its text, so LenB(12) is 4.
QByteArray bytesOfArgument(const Value& v) { return bytesOf(v.isString() ? v : Value::string(toText(v))); }

Value ascB(Context&, Arguments a)
{
    if (a[0].isNull())
        fail(RunTimeError::InvalidUseOfNull);
    const QByteArray bytes = bytesOfArgument(a[0]);
    if (bytes.isEmpty())
        fail(RunTimeError::InvalidProcedureCall);
    // Gives the low byte of the first character, so AscB("A") is 65.
    return Value::integer(static_cast<unsigned char>(bytes[0]));
}

Value chrB(Context&, Arguments a)
{
    const std::int32_t n = toLong(a[0]);
    if (n < 0 || n > 255)
        fail(RunTimeError::InvalidProcedureCall);
    // An empty text whose odd byte is n: a string one byte long.
    return Value::string({}, static_cast<std::int16_t>(n));
}

Value lenB(Context&, Arguments a)
{
    if (a[0].isNull())
        return a[0];
    return Value::longValue(byteLength(a[0].isString() ? a[0] : Value::string(toText(a[0]))));
}

Value leftB(Context&, Arguments a)
{
    if (a[0].isNull())
        return a[0];
    const std::int32_t n = countOf(a[1]);
    return stringOfBytes(bytesOfArgument(a[0]).left(n));
}

Value rightB(Context&, Arguments a)
{
    if (a[0].isNull())
        return a[0];
    const std::int32_t n = countOf(a[1]);
    return stringOfBytes(bytesOfArgument(a[0]).right(n));
}

Value midB(Context&, Arguments a)
{
    if (a[0].isNull())
        return a[0];
    const std::int32_t start = positionOf(a[1]);
    const std::int32_t length = a.size() > 2 ? countOf(a[2]) : -1;
    // Converts the 1-based position to an offset; a length of -1 when the argument is omitted
    // takes the rest.
    return stringOfBytes(bytesOfArgument(a[0]).mid(start - 1, length));
}

// InStr in bytes: byte positions.
Value inStrB(Context&, Arguments a)
{
    const SearchArguments s = searchArguments(a);
    if (s.searched.isNull() || s.sought.isNull())
        return Value::null();
    const QByteArray searched = bytesOfArgument(s.searched);
    const QByteArray sought = bytesOfArgument(s.sought);
    // Checked before the empty `sought`, so InStrB("", "") gives 0.
    if (searched.isEmpty())
        return Value::longValue(0);
    if (sought.isEmpty())
        return Value::longValue(s.start);
    // Shifts between the language's 1-based byte positions and the offsets findBytes takes and
    // gives.
    return Value::longValue(findBytes(searched, sought, s.start - 1, s.text) + 1);
}

// MidB's length and InStrB's further arguments are optional.
const Function ByteFunctions[] = {
    {u"AscB", 1, 1, ascB},     {u"ChrB", 1, 1, chrB}, {u"LenB", 1, 1, lenB},     {u"LeftB", 2, 2, leftB},
    {u"RightB", 2, 2, rightB}, {u"MidB", 2, 3, midB}, {u"InStrB", 2, 4, inStrB},
};

} // namespace

std::span<const Function> byteFunctions() { return ByteFunctions; }

} // namespace Evaluator
