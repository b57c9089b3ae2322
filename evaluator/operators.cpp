#include "operators.h"

#include "bytestring.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Evaluator {

namespace {

bool fitsLong(std::int64_t v)
{
    // The range of a Long, a signed 32-bit number.
    return v >= std::numeric_limits<std::int32_t>::min() && v <= std::numeric_limits<std::int32_t>::max();
}

// Empty, Boolean, Byte and Integer: what keeps "\", Mod and the logical operators in 16 bits.
bool isIntegerClass(ValueType t)
{
    return t == ValueType::Empty || t == ValueType::Boolean || t == ValueType::Byte || t == ValueType::Integer;
}

// The rank of a number's subtype in arithmetic, narrowest first.
int rank(ValueType t)
{
    // Any type not listed ranks as a Double; arithmeticType settles Currency and Date before it
    // ever uses rank.
    switch (t) {
    case ValueType::Byte: return 0;
    case ValueType::Integer: return 1;
    case ValueType::Long: return 2;
    case ValueType::Single: return 3;
    default: return 4; // Double
    }
}

ValueType ofRank(int r)
{
    static constexpr ValueType Types[]
        = {ValueType::Byte, ValueType::Integer, ValueType::Long, ValueType::Single, ValueType::Double};
    // r must be 0 to 4, as rank returns.
    return Types[r];
}

// The type of a sum, difference or product of two numbers (Null, strings and Empty already
// turned into numbers): the wider of the two, Double for a Single with a Long.
ValueType arithmeticType(Arithmetic op, ValueType x, ValueType y)
{
    // Since one side is a Date, x == y means both are: a difference of two Dates and any product
    // are Doubles, while a sum, or a difference with a number, stays a Date.
    if (x == ValueType::Date || y == ValueType::Date) {
        if (op == Arithmetic::Multiply || (op == Arithmetic::Subtract && x == y))
            return ValueType::Double;
        return ValueType::Date;
    }
    if (x == ValueType::Currency || y == ValueType::Currency) {
        // Beside a Single or a Double the money's exactness is gone: the result is a Double.
        const ValueType other = x == ValueType::Currency ? y : x;
        return other == ValueType::Single || other == ValueType::Double ? ValueType::Double : ValueType::Currency;
    }
    // Byte with Integer gives rank 1, an Integer, and Single with Integer gives a Single; only
    // Single with Long goes past both to a Double.
    if ((x == ValueType::Single && y == ValueType::Long) || (x == ValueType::Long && y == ValueType::Single))
        return ValueType::Double;
    return ofRank(std::max(rank(x), rank(y)));
}

// long double gives Currency units room, since their product is divided by the scale only
// afterwards.
long double applyReal(Arithmetic op, long double x, long double y)
{
    switch (op) {
    case Arithmetic::Add: return x + y;
    case Arithmetic::Subtract: return x - y;
    case Arithmetic::Multiply: return x * y;
    }
    return 0;
}

// A whole-number result in the narrowest type from `type` up that holds it.
Value wholeOfAtLeast(ValueType type, std::int64_t r)
{
    // For Byte, 200 + 100 = 300 and 1 - 2 = -1 leave the Byte range and fall through to
    // wholeNumber.
    if (type == ValueType::Byte && r >= 0 && r <= 255)
        return Value::byte(r);
    // A Long result outside 32 bits, such as 2147483647 + 1, becomes a Double instead of failing.
    if (type == ValueType::Long)
        return fitsLong(r) ? Value::longValue(r) : Value::doubleValue(static_cast<double>(r));
    return Value::wholeNumber(r);
}

// A whole-number result of "\", Mod or a logical operator: 16 bits for the integer class, a
// Byte for two Bytes.
Value wholeOfOperands(const Value& a, const Value& b, std::int64_t r)
{
    // Masking keeps the low 8 bits of the result for two Bytes.
    if (a.is(ValueType::Byte) && b.is(ValueType::Byte))
        return Value::byte(r & 0xFF);
    if (isIntegerClass(a.type) && isIntegerClass(b.type))
        return Value::wholeNumber(r);
    if (!fitsLong(r))
        fail(RunTimeError::Overflow);
    return Value::longValue(r);
}

// Orders two values as the comparison operators do: numbers by value, strings code unit by code
// unit, Empty as 0 or "" beside the other side, and any number below any string.
int order(const Value& a, const Value& b)
{
    // Two strings always use compareBinary here, so "a" and "A" differ.
    if (a.isString() || b.isString()) {
        if (a.isString() && b.isString())
            return compareBinary(a, b);
        // Empty equals only an empty string with no odd byte (a negative oddByte), and sorts below
        // any other string.
        if (a.is(ValueType::Empty))
            return b.text.isEmpty() && b.oddByte < 0 ? 0 : -1;
        if (b.is(ValueType::Empty))
            return a.text.isEmpty() && a.oddByte < 0 ? 0 : 1;
        const Value& number = a.isString() ? b : a;
        toNumber(number); // an array or Nothing cannot be compared
        // A number sorts below every string, whatever their values: 5 < "1" is True.
        return a.isString() ? 1 : -1;
    }
    const Value x = toNumber(a), y = toNumber(b);
    // Whole numbers and Currency compare exactly as 64-bit integers; when either side is Currency,
    // both sides are first turned into currency units with toCurrencyUnits.
    if (!x.isReal() && !y.isReal() && !x.is(ValueType::Date) && !y.is(ValueType::Date)) {
        const bool scaled = x.is(ValueType::Currency) || y.is(ValueType::Currency);
        const std::int64_t u = scaled ? toCurrencyUnits(x) : x.whole;
        const std::int64_t v = scaled ? toCurrencyUnits(y) : y.whole;
        return u < v ? -1 : u > v ? 1 : 0;
    }
    // Singles, Doubles and Dates compare as Doubles.
    const double u = toDouble(x), v = toDouble(y);
    return u < v ? -1 : u > v ? 1 : 0;
}

// A logical operand: its 32 bits and the type of result it asks for. A text "True" or "False"
// is a truth value.
struct Bits {
    std::int32_t bits;
    ValueType type;
};

Bits bitsOf(const Value& v)
{
    switch (v.type) {
    case ValueType::Boolean:
    case ValueType::Byte:
    // Boolean, Byte and Integer keep their type, so that ofBits can narrow the result back; Empty
    // acts as an Integer 0.
    case ValueType::Integer: return {static_cast<std::int32_t>(v.whole), v.type};
    case ValueType::Empty: return {0, ValueType::Integer};
    case ValueType::String: {
        const QStringView t = QStringView(v.text).trimmed();
        if (t.compare(u"True", Qt::CaseInsensitive) == 0 || t.compare(u"False", Qt::CaseInsensitive) == 0)
            return {toBoolean(v) ? -1 : 0, ValueType::Boolean};
        // Any other string, and every other type, becomes a Long through toLong.
        return {toLong(v), ValueType::Long};
    }
    default: return {toLong(v), ValueType::Long};
    }
}

Value ofBits(std::int32_t r, ValueType x, ValueType y)
{
    // Only Boolean with Boolean stays Boolean: True And 1 gives bits -1 & 1 = 1, and since both
    // sides are narrow but not both Boolean, the result is the Integer 1.
    if (x == ValueType::Boolean && y == ValueType::Boolean)
        return Value::boolean(r != 0);
    if (x == ValueType::Byte && y == ValueType::Byte)
        return Value::byte(r & 0xFF);
    const auto narrow
        = [](ValueType t) { return t == ValueType::Boolean || t == ValueType::Byte || t == ValueType::Integer; };
    // The int16_t cast keeps the low 16 bits: Not of Integer 0 is -1, and Byte with Integer gives
    // an Integer.
    return narrow(x) && narrow(y) ? Value::integer(static_cast<std::int16_t>(r)) : Value::longValue(r);
}

bool eitherNull(const Value& a, const Value& b) { return a.isNull() || b.isNull(); }

} // namespace

int compareBinary(const Value& a, const Value& b)
{
    // Reduced to -1, 0 or 1, whatever QStringView::compare returns.
    const int c = QStringView(a.text).compare(QStringView(b.text), Qt::CaseSensitive);
    if (c != 0)
        return c < 0 ? -1 : 1;
    // Equal characters fall back to the odd byte; a negative oddByte sorts first, so a string
    // without one comes before the same text with one.
    return a.oddByte < b.oddByte ? -1 : a.oddByte > b.oddByte ? 1 : 0;
}

Value arithmetic(Context& context, Arithmetic op, Value a, const Value& b)
{
    if (eitherNull(a, b))
        return Value::null();
    if (op == Arithmetic::Add) {
        // Two strings add by joining, through joinStrings, which takes the context.
        if (a.isString() && b.isString())
            return joinStrings(context, std::move(a), b);
        // Beside one Empty the other operand comes back unchanged, whatever its subtype.
        if (a.is(ValueType::Empty) != b.is(ValueType::Empty)) {
            const Value& other = a.is(ValueType::Empty) ? b : a;
            // A string beside Empty is checked as Empty would be, so Empty + "5" returns the
            // string "5" unchanged rather than a number.
            toNumber(other.isString() ? Value() : other); // an array or Nothing cannot be added
            return other;
        }
    }
    const Value x = toNumber(a), y = toNumber(b);
    const ValueType type = arithmeticType(op, x.type, y.type);
    switch (type) {
    case ValueType::Byte:
    case ValueType::Integer:
    case ValueType::Long: {
        // The operands here are at most Longs, so even the product of two 32-bit values fits in 64
        // bits before wholeOfAtLeast places it.
        const std::int64_t r = op == Arithmetic::Add ? x.whole + y.whole
            : op == Arithmetic::Subtract             ? x.whole - y.whole
                                                     : x.whole * y.whole;
        return wholeOfAtLeast(type, r);
    }
    case ValueType::Currency: {
        const long double cx = toCurrencyUnits(x), cy = toCurrencyUnits(y);
        // Both operands are in currency units, so a product carries the scale twice and is divided
        // by CurrencyScale once before rounding.
        if (op == Arithmetic::Multiply)
            return Value::currency(roundCurrency(cx * cy / CurrencyScale));
        return Value::currency(roundCurrency(applyReal(op, cx, cy)));
    }
    case ValueType::Single: {
        const double r = static_cast<double>(applyReal(op, toDouble(x), toDouble(y)));
        // A Single result beyond the float range becomes a Double rather than overflowing.
        return std::fabs(r) <= std::numeric_limits<float>::max() ? Value::single(r) : Value::doubleValue(r);
    }
    case ValueType::Date: return Value::date(static_cast<double>(applyReal(op, toDouble(x), toDouble(y))));
    default: return Value::doubleValue(static_cast<double>(applyReal(op, toDouble(x), toDouble(y))));
    }
}

Value divide(const Value& a, const Value& b)
{
    if (eitherNull(a, b))
        return Value::null();
    const Value x = toNumber(a), y = toNumber(b);
    const double u = toDouble(x), v = toDouble(y);
    // 0 / 0 fails with Overflow; any other number over 0 fails with DivisionByZero.
    if (v == 0)
        fail(u == 0 ? RunTimeError::Overflow : RunTimeError::DivisionByZero);
    const auto singleClass = [](const Value& n) { return n.is(ValueType::Single) || isIntegerClass(n.type); };
    // Single with Integer gives a Single (1 / 2 gives 0.5 as a Single); a Single beside a Long,
    // Currency or Double, and two operands that are not Single, give a Double.
    if ((x.is(ValueType::Single) || y.is(ValueType::Single)) && singleClass(x) && singleClass(y)) {
        const double r = u / v;
        if (std::fabs(r) <= std::numeric_limits<float>::max())
            return Value::single(r);
    }
    return Value::doubleValue(u / v);
}

Value integerDivide(const Value& a, const Value& b)
{
    if (eitherNull(a, b))
        return Value::null();
    const std::int64_t x = toLong(a), y = toLong(b);
    if (y == 0)
        fail(RunTimeError::DivisionByZero);
    return wholeOfOperands(a, b, x / y);
}

Value modulo(const Value& a, const Value& b)
{
    if (eitherNull(a, b))
        return Value::null();
    // The remainder takes the sign of the dividend: -7 Mod 2 is -1.
    const std::int64_t x = toLong(a), y = toLong(b);
    if (y == 0)
        fail(RunTimeError::DivisionByZero);
    return wholeOfOperands(a, b, x % y);
}

Value power(const Value& a, const Value& b)
{
    if (eitherNull(a, b))
        return Value::null();
    const double x = toDouble(a), y = toDouble(b);
    // 0 raised to a negative power fails rather than giving an infinity.
    if (x == 0 && y < 0)
        fail(RunTimeError::InvalidProcedureCall);
    const double r = std::pow(x, y);
    // NaN comes from a negative base with a fractional exponent, as in (-8) ^ 0.5.
    if (std::isnan(r))
        fail(RunTimeError::InvalidProcedureCall);
    return Value::doubleValue(r);
}

Value negate(const Value& a)
{
    if (a.isNull())
        return a;
    const Value x = toNumber(a);
    switch (x.type) {
    case ValueType::Byte:
    // -(-32768) is 32768, which is left to wholeNumber to place.
    case ValueType::Integer: return Value::wholeNumber(-x.whole);
    // Negating the smallest Long, -2147483648, leaves 32 bits and becomes a Double.
    case ValueType::Long: return wholeOfAtLeast(ValueType::Long, -x.whole);
    case ValueType::Single: return Value::single(-x.real);
    case ValueType::Currency:
        // The smallest Currency count has no positive counterpart in 64 bits.
        if (x.whole == std::numeric_limits<std::int64_t>::min())
            fail(RunTimeError::Overflow);
        return Value::currency(-x.whole);
    case ValueType::Date: return Value::date(-x.real);
    default: return Value::doubleValue(-x.real);
    }
}

Value concatenate(Context& context, Value a, const Value& b)
{
    // Only two Nulls give Null; a single Null joins as an empty text, so Null & "a" is "a".
    if (a.isNull() && b.isNull())
        return a;
    if (!a.isString())
        a = Value::string(a.isNull() ? QString() : toText(a));
    if (b.isString())
        return joinStrings(context, std::move(a), b);
    return joinStrings(context, std::move(a), Value::string(b.isNull() ? QString() : toText(b)));
}

Value compare(Comparison op, const Value& a, const Value& b)
{
    if (op == Comparison::Is) {
        if (!a.is(ValueType::Object) || !b.is(ValueType::Object))
            fail(RunTimeError::ObjectRequired);
        return Value::boolean(true); // the only object is Nothing
    }
    if (eitherNull(a, b))
        return Value::null();
    const int c = order(a, b);
    switch (op) {
    case Comparison::Equal: return Value::boolean(c == 0);
    case Comparison::NotEqual: return Value::boolean(c != 0);
    case Comparison::Less: return Value::boolean(c < 0);
    case Comparison::Greater: return Value::boolean(c > 0);
    case Comparison::LessOrEqual: return Value::boolean(c <= 0);
    case Comparison::GreaterOrEqual: return Value::boolean(c >= 0);
    case Comparison::Is: break;
    }
    return {};
}

Value logicalNot(const Value& a)
{
    if (a.isNull())
        return a;
    const Bits x = bitsOf(a);
    // The operand's own type is used on both sides, so Not True is False and Not of a Byte 0 is
    // 255.
    return ofBits(~x.bits, x.type, x.type);
}

Value logic(Logic op, const Value& a, const Value& b)
{
    if (a.isNull() && b.isNull())
        return Value::null();
    if (eitherNull(a, b)) {
        // Null is an unknown truth value: the result is Null unless the known operand settles it.
        const bool nullFirst = a.isNull();
        const Bits known = bitsOf(nullFirst ? b : a);
        const Value settled = ofBits(known.bits, known.type, known.type);
        switch (op) {
        // False And Null is False; True And Null is Null.
        case Logic::And: return known.bits == 0 ? settled : Value::null();
        // True Or Null is True; 0 Or Null is Null.
        case Logic::Or: return known.bits == -1 ? settled : Value::null();
        case Logic::Imp:
            // x Imp Null is true when x is false; Null Imp y when y is true.
            if (nullFirst ? known.bits == -1 : known.bits == 0)
                return ofBits(-1, known.type, known.type);
            return Value::null();
        case Logic::Xor:
        // Xor and Eqv need both operands, so with one of them Null they are always Null.
        case Logic::Eqv: return Value::null();
        }
    }
    const Bits x = bitsOf(a), y = bitsOf(b);
    std::int32_t r = 0;
    switch (op) {
    case Logic::And: r = x.bits & y.bits; break;
    case Logic::Or: r = x.bits | y.bits; break;
    case Logic::Xor: r = x.bits ^ y.bits; break;
    case Logic::Eqv: r = ~(x.bits ^ y.bits); break;
    // Imp is Not x Or y, taken bit by bit.
    case Logic::Imp: r = ~x.bits | y.bits; break;
    }
    // Both types decide the result: Boolean with Boolean stays Boolean, and any other pair is
    // narrowed by ofBits.
    return ofBits(r, x.type, y.type);
}

} // namespace Evaluator
