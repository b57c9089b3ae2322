#include "functions.h"

#include "conversion/numbers.h"

#include <cmath>
#include <limits>

namespace Evaluator {

namespace {

Value toBooleanValue(Context&, Arguments a) { return Value::boolean(toBoolean(a[0])); }

Value toByte(Context&, Arguments a)
{
    // Rounding comes before the range test, so 255.4 becomes 255 while 255.5 becomes 256 and
    // overflows. The negated test also rejects NaN, because every comparison with NaN is false.
    const double r = Numbers::roundHalfEven(toDouble(a[0]));
    if (!(r >= 0 && r <= 255))
        fail(RunTimeError::Overflow);
    return Value::byte(static_cast<std::int64_t>(r));
}

Value toCurrency(Context&, Arguments a) { return Value::currency(toCurrencyUnits(a[0])); }
Value toDate(Context& context, Arguments a) { return Value::date(toDateSerial(a[0], context.currentYear())); }
Value toDoubleValue(Context&, Arguments a) { return Value::doubleValue(toDouble(a[0])); }

Value toInteger(Context&, Arguments a)
{
    // toLong yields 32 bits, so the narrowing to 16 bits is checked here: 40000 overflows, while
    // -32768 passes.
    const std::int32_t v = toLong(a[0]);
    if (v < std::numeric_limits<std::int16_t>::min() || v > std::numeric_limits<std::int16_t>::max())
        fail(RunTimeError::Overflow);
    return Value::integer(v);
}

Value toLongValue(Context&, Arguments a) { return Value::longValue(toLong(a[0])); }
Value toSingle(Context&, Arguments a) { return Value::single(toDouble(a[0])); }

// A string stays itself, odd byte and all.
Value toString(Context&, Arguments a) { return a[0].isString() ? a[0] : Value::string(toText(a[0])); }

// An Integer (or Byte, Empty, a truth value) shows its 16 bits, anything else the 32 bits of a
// Long.
Value inRadix(const Value& v, int radix)
{
    if (v.isNull())
        return v;
    // The width follows the subtype. -1 as an Integer masks to 0xFFFF and gives "FFFF", while -1
    // as a Long gives "FFFFFFFF". Digits are upper-cased.
    const std::int32_t n = toLong(v);
    const bool sixteenBits
        = v.is(ValueType::Empty) || v.is(ValueType::Boolean) || v.is(ValueType::Byte) || v.is(ValueType::Integer);
    const std::uint32_t bits = sixteenBits ? static_cast<std::uint16_t>(n) : static_cast<std::uint32_t>(n);
    return Value::string(QString::number(bits, radix).toUpper());
}

Value hex(Context&, Arguments a) { return inRadix(a[0], 16); }
Value oct(Context&, Arguments a) { return inRadix(a[0], 8); }

// Int rounds down, Fix towards zero; the subtype stays.
template <bool TowardsZero>
Value wholePart(Context&, Arguments a)
{
    if (a[0].isNull())
        return a[0];
    const Value x = toNumber(a[0]);
    // For -2.5, trunc gives -2 (Fix) and floor gives -3 (Int). For positive values the two agree.
    const auto cut = [](double v) { return TowardsZero ? std::trunc(v) : std::floor(v); };
    switch (x.type) {
    case ValueType::Single: return Value::single(cut(x.real));
    case ValueType::Double: return Value::doubleValue(cut(x.real));
    case ValueType::Date: return Value::date(cut(x.real));
    case ValueType::Currency: {
        // Currency is held as scaled whole units. Integer division truncates towards zero, so for
        // Int a negative remainder takes off one more scale step: with scale S, -2.5·S first
        // becomes -2·S and then -3·S.
        std::int64_t units = x.whole / CurrencyScale * CurrencyScale;
        if (!TowardsZero && x.whole % CurrencyScale < 0)
            units -= CurrencyScale;
        return Value::currency(units);
    }
    // Subtypes that are already whole come back as toNumber returned them.
    default: return x;
    }
}

// Round(number [, decimals]): halves to the even neighbour, the subtype kept.
Value round(Context&, Arguments a)
{
    if (a[0].isNull())
        return a[0];
    const Value x = toNumber(a[0]);
    // The second argument defaults to 0 decimals, and a negative count is an invalid call.
    const std::int32_t digits = longArgument(a, 1, 0);
    if (digits < 0)
        fail(RunTimeError::InvalidProcedureCall);
    if (x.is(ValueType::Currency)) {
        // Currency keeps four decimals, so asking for four or more changes nothing. For 2 digits
        // the step is 100 units: the value is divided by 100, rounded by roundCurrency, and
        // multiplied back.
        if (digits >= 4)
            return x;
        const auto step = static_cast<std::int64_t>(std::pow(10, 4 - digits));
        return Value::currency(roundCurrency(static_cast<long double>(x.whole) / step) * step);
    }
    // Integer subtypes have no fraction, so they come back unchanged.
    if (!x.isReal() && !x.is(ValueType::Date))
        return x;
    const double scale = std::pow(10.0, digits);
    const double scaled = x.real * scale;
    // Once scaled passes 1e17, a double can hold no fraction to round, and an infinite product
    // would give NaN after the division. In both cases the value is kept as it was.
    const double r
        = std::isfinite(scaled) && std::fabs(scaled) < 1e17 ? Numbers::roundHalfEven(scaled) / scale : x.real;
    switch (x.type) {
    case ValueType::Single: return Value::single(r);
    case ValueType::Date: return Value::date(r);
    default: return Value::doubleValue(r);
    }
}

// Round is the only entry that takes a second, optional argument, hence its counts of 1 and 2.
const Function ConversionFunctions[] = {
    {u"CBool", 1, 1, toBooleanValue},
    {u"CByte", 1, 1, toByte},
    {u"CCur", 1, 1, toCurrency},
    {u"CDate", 1, 1, toDate},
    {u"CDbl", 1, 1, toDoubleValue},
    {u"CInt", 1, 1, toInteger},
    {u"CLng", 1, 1, toLongValue},
    {u"CSng", 1, 1, toSingle},
    {u"CStr", 1, 1, toString},
    {u"Hex", 1, 1, hex},
    {u"Oct", 1, 1, oct},
    {u"Fix", 1, 1, wholePart<true>},
    {u"Int", 1, 1, wholePart<false>},
    {u"Round", 1, 2, round},
};

} // namespace

std::span<const Function> conversionFunctions() { return ConversionFunctions; }

} // namespace Evaluator
