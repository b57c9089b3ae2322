#include "bytestring.h"
#include "functions.h"
#include "search.h"

namespace Evaluator {

namespace {

QByteArray bytesOfArgument(const Value& v) { return bytesOf(v.isString() ? v : Value::string(toText(v))); }

std::int32_t count(const Value& v)
{
    const std::int32_t n = toLong(v);
    if (n < 0)
        fail(Failure::InvalidProcedureCall);
    return n;
}

std::int32_t position(const Value& v)
{
    const std::int32_t n = toLong(v);
    if (n < 1)
        fail(Failure::InvalidProcedureCall);
    return n;
}

Value ascB(Context&, Arguments a)
{
    if (a[0].isNull())
        fail(Failure::InvalidUseOfNull);
    const QByteArray bytes = bytesOfArgument(a[0]);
    if (bytes.isEmpty())
        fail(Failure::InvalidProcedureCall);
    return Value::integer(static_cast<unsigned char>(bytes[0]));
}

Value chrB(Context&, Arguments a)
{
    const std::int32_t n = toLong(a[0]);
    if (n < 0 || n > 255)
        fail(Failure::InvalidProcedureCall);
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
    const std::int32_t n = count(a[1]);
    return stringOfBytes(bytesOfArgument(a[0]).left(n));
}

Value rightB(Context&, Arguments a)
{
    if (a[0].isNull())
        return a[0];
    const std::int32_t n = count(a[1]);
    return stringOfBytes(bytesOfArgument(a[0]).right(n));
}

Value midB(Context&, Arguments a)
{
    if (a[0].isNull())
        return a[0];
    const std::int32_t start = position(a[1]);
    const std::int32_t length = a.size() > 2 ? count(a[2]) : -1;
    return stringOfBytes(bytesOfArgument(a[0]).mid(start - 1, length));
}

// InStrB([start,] searched, sought [, compare]): byte positions.
Value inStrB(Context&, Arguments a)
{
    const bool withStart = a.size() > 2;
    const std::int32_t start = withStart ? position(a[0]) : 1;
    const bool text = textCompare(a, 3);
    const Value& searchedValue = a[withStart ? 1 : 0];
    const Value& soughtValue = a[withStart ? 2 : 1];
    if (searchedValue.isNull() || soughtValue.isNull())
        return Value::null();
    const QByteArray searched = bytesOfArgument(searchedValue);
    const QByteArray sought = bytesOfArgument(soughtValue);
    if (searched.isEmpty())
        return Value::longValue(0);
    if (sought.isEmpty())
        return Value::longValue(start);
    if (start > searched.size())
        return Value::longValue(0);
    return Value::longValue(findBytes(searched, sought, start - 1, text) + 1);
}

const Function ByteFunctions[] = {
    {u"AscB", 1, 1, ascB},
    {u"ChrB", 1, 1, chrB},
    {u"LenB", 1, 1, lenB},
    {u"LeftB", 2, 2, leftB},
    {u"RightB", 2, 2, rightB},
    {u"MidB", 2, 3, midB},
    {u"InStrB", 2, 4, inStrB},
};

} // namespace

std::span<const Function> byteFunctions() { return ByteFunctions; }

} // namespace Evaluator
