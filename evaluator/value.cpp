/*
 * Builds values of the expression language's Variant and converts them between subtypes. The
 * constructors check range and fail instead of storing a result that does not fit. The to...
 * functions turn a value into a number, Double, Long, Boolean, date serial or text. Text becomes a
 * number through numberInText: it trims blanks, reads &H/&O digits through digitValue and
 * radixLiteral, and rebuilds decimal text as ASCII for parseDecimal. Each failure throws
 * RunTimeFailure through fail, so a caller gets a whole result or an error number.
 */
#include "value.h"

#include "dates.h"

#include "conversion/numbers.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace Evaluator {

namespace {

// Only space and tab are trimmed around a number; any other whitespace makes the text not a
// number.
bool isBlank(QChar c) { return c == u' ' || c == u'\t'; }
bool isDigit(QChar c) { return c >= u'0' && c <= u'9'; }

// Seven significant digits in 'g' form with the exponent letter upper-cased, so 1e-05 becomes
// "1E-05". Zero is answered first, so a negative zero also shows as "0".
QString formatSingle(double value)
{
    if (value == 0)
        return QStringLiteral("0");
    QString s = QString::number(value, 'g', 7);
    s.replace(u'e', u'E');
    return s;
}

// Writes a count of ten-thousandths as a decimal with trailing zeros dropped: 12500 gives "1.25",
// 30000 gives "3", and -5 gives "-0.0005".
QString formatCurrency(std::int64_t tenThousandths)
{
    const bool negative = tenThousandths < 0;
    // Negating in unsigned arithmetic keeps the lowest int64 value from overflowing.
    const std::uint64_t magnitude
        = negative ? 0 - static_cast<std::uint64_t>(tenThousandths) : static_cast<std::uint64_t>(tenThousandths);
    QString s = QString::number(magnitude / CurrencyScale);
    if (std::uint64_t fraction = magnitude % CurrencyScale) {
        // Padding to four places keeps the fraction's leading zeros: a fraction of 50 pads to
        // "0050" and is chopped to "005".
        QString digits = QString::number(fraction).rightJustified(4, u'0');
        while (digits.endsWith(u'0'))
            digits.chop(1);
        s += u'.' + digits;
    }
    return negative ? u'-' + s : s;
}

// A Null, an array or Nothing where a plain value is needed.
[[noreturn]] void failNoValue(const Value& v)
{
    switch (v.type) {
    case ValueType::Null: fail(RunTimeError::InvalidUseOfNull);
    case ValueType::Object: fail(RunTimeError::ObjectVariableNotSet);
    default: fail(RunTimeError::TypeMismatch);
    }
}

// Like numberInText, but a text that writes no number is a type mismatch; an Overflow from
// parseDecimal passes through.
double textNumber(QStringView text)
{
    const std::optional<double> n = numberInText(text);
    if (!n)
        fail(RunTimeError::TypeMismatch);
    return *n;
}

} // namespace

Value Value::doubleValue(double v)
{
    // Infinities and NaN from arithmetic are reported as Overflow rather than stored.
    if (!std::isfinite(v))
        fail(RunTimeError::Overflow);
    return ofReal(ValueType::Double, v);
}

Value Value::single(double v)
{
    // The range test comes before the narrowing cast, since converting a double beyond float's
    // range is undefined behaviour. The cast rounds to Single precision, and the result is kept in
    // the double field.
    if (!std::isfinite(v) || std::fabs(v) > std::numeric_limits<float>::max())
        fail(RunTimeError::Overflow);
    return ofReal(ValueType::Single, static_cast<double>(static_cast<float>(v)));
}

Value Value::date(double serial)
{
    if (!Dates::inRange(serial))
        fail(RunTimeError::Overflow);
    return ofReal(ValueType::Date, serial);
}

Value Value::array(Elements elements)
{
    // The elements sit in a shared const vector, so copies of the Value share one array.
    Value v = of(ValueType::Array);
    v.elements = std::make_shared<const Elements>(std::move(elements));
    return v;
}

// 40000 exceeds Integer's 32767 and becomes a Long; 3000000000 exceeds a Long and becomes a
// Double.
Value Value::wholeNumber(std::int64_t v)
{
    if (v >= std::numeric_limits<std::int16_t>::min() && v <= std::numeric_limits<std::int16_t>::max())
        return integer(v);
    if (v >= std::numeric_limits<std::int32_t>::min() && v <= std::numeric_limits<std::int32_t>::max())
        return longValue(v);
    return doubleValue(static_cast<double>(v));
}

std::int64_t roundCurrency(long double tenThousandths)
{
    // nearbyint rounds in the current rounding mode, half to even by default, so 2.5
    // ten-thousandths gives 2.
    const long double rounded = std::nearbyint(tenThousandths);
    // The upper bound is strict because int64 max may convert to 2^63 in long double, which the
    // cast could not hold. The negated test also sends NaN to Overflow.
    if (!(rounded >= static_cast<long double>(std::numeric_limits<std::int64_t>::min())
          && rounded < static_cast<long double>(std::numeric_limits<std::int64_t>::max())))
        fail(RunTimeError::Overflow);
    return static_cast<std::int64_t>(rounded);
}

std::int64_t toCurrencyUnits(const Value& value)
{
    // Boolean and Empty come back from toNumber as Integer and take the whole path.
    const Value v = toNumber(value);
    if (v.type == ValueType::Currency)
        return v.whole;
    if (v.isWhole())
        return v.whole * CurrencyScale;
    // Reals are scaled in long double before rounding: 1.23456 gives 12345.6, rounded to 12346.
    return roundCurrency(static_cast<long double>(v.real) * CurrencyScale);
}

int digitValue(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    // 99 is above any radix, so a caller comparing the result with its radix rejects every other
    // character.
    return 99;
}

Value radixLiteral(QStringView digits, int radix)
{
    std::uint64_t v = 0;
    for (QChar c : digits) {
        v = v * static_cast<std::uint64_t>(radix) + static_cast<std::uint64_t>(digitValue(c));
        // The check after each digit keeps the accumulator within 32 bits plus one digit, so it
        // cannot wrap.
        if (v > 0xFFFFFFFFu)
            fail(RunTimeError::Overflow);
    }
    // Up to 16 bits the digits are an Integer's bits, up to 32 a Long's: &HFFFF is -1.
    if (v <= 0xFFFFu)
        return Value::integer(static_cast<std::int16_t>(v));
    // The cast reinterprets the top bit: &H80000000 becomes -2147483648.
    return Value::longValue(static_cast<std::int32_t>(v));
}

double parseDecimal(std::string_view ascii)
{
    double v = 0;
    const auto [end, error] = std::from_chars(ascii.data(), ascii.data() + ascii.size(), v);
    // The whole text must be consumed: "1x" is a type mismatch, not 1.
    if (end != ascii.data() + ascii.size())
        fail(RunTimeError::TypeMismatch);
    if (error == std::errc::result_out_of_range) {
        // Too small to hold is zero, too large an overflow.
        const std::size_t e = ascii.find_first_of("eE");
        // On result_out_of_range from_chars leaves v unchanged, so the exponent's sign decides:
        // "1e-400" gives 0 and "1e400" fails.
        if (e != std::string_view::npos && e + 1 < ascii.size() && ascii[e + 1] == '-')
            return 0;
        fail(RunTimeError::Overflow);
    }
    return v;
}

std::optional<double> numberInText(QStringView text)
{
    qsizetype begin = 0, end = text.size();
    while (begin < end && isBlank(text[begin]))
        ++begin;
    while (end > begin && isBlank(text[end - 1]))
        --end;
    const QStringView s = text.sliced(begin, end - begin);
    // At least one character must follow the prefix; a bare "&H" falls to the decimal scan and is
    // not a number there.
    if (s.size() > 2 && s[0] == u'&') {
        const QChar kind = s[1].toUpper();
        const int radix = kind == u'H' ? 16 : kind == u'O' ? 8 : 0;
        const QStringView digits = s.sliced(2);
        if (!radix || digits.size() > 32)
            return std::nullopt;
        // radixLiteral checks only size, so each digit is checked against the radix here: "&O9"
        // and "&HG" are not numbers.
        for (QChar c : digits)
            if (digitValue(c) >= radix)
                return std::nullopt;
        // The Integer or Long from radixLiteral is widened to double, so "&HFFFF" reads as -1.
        return static_cast<double>(radixLiteral(digits, radix).whole);
    }
    std::string ascii;
    qsizetype i = 0;
    if (i < s.size() && (s[i] == u'+' || s[i] == u'-'))
        ascii += s[i++] == u'-' ? "-" : "";
    bool digits = false, point = false;
    for (; i < s.size(); ++i) {
        const QChar c = s[i];
        if (isDigit(c))
            digits = true;
        else if (c == u',' && digits && !point && i + 1 < s.size() && isDigit(s[i + 1]))
            continue; // a thousands separator
        else if (c == u'.' && !point)
            point = true;
        else
            break;
        // Only digits and a single point get here, so narrowing to char keeps plain ASCII.
        ascii += static_cast<char>(c.unicode());
    }
    // D is taken as an exponent letter like E and written as 'e' for from_chars.
    if (digits && i < s.size() && (s[i].toUpper() == u'E' || s[i].toUpper() == u'D')) {
        ascii += 'e';
        ++i;
        if (i < s.size() && (s[i] == u'+' || s[i] == u'-'))
            ascii += static_cast<char>(s[i++].unicode());
        bool exponentDigits = false;
        for (; i < s.size() && isDigit(s[i]); ++i, exponentDigits = true)
            ascii += static_cast<char>(s[i].unicode());
        // An exponent letter needs digits after it: "1E" and "1E+" write no number.
        digits = exponentDigits;
    }
    // Text left over after the scan, such as a second point or a letter, means no number; an empty
    // text or a lone sign has no digits.
    if (!digits || i != s.size())
        return std::nullopt;
    return parseDecimal(ascii);
}

Value toNumber(const Value& v)
{
    switch (v.type) {
    case ValueType::Empty: return Value::integer(0);
    case ValueType::Boolean: return Value::integer(v.whole);
    case ValueType::String: return Value::doubleValue(textNumber(v.text));
    case ValueType::Null:
    case ValueType::Object:
    case ValueType::Array: failNoValue(v);
    default: return v;
    }
}

double toDouble(const Value& v)
{
    switch (v.type) {
    case ValueType::Single:
    case ValueType::Double:
    case ValueType::Date: return v.real;
    // Currency divides its ten-thousandths back out: 12500 gives 1.25. The default case also
    // covers Boolean and Empty, whose whole is -1, 0 or 0.
    case ValueType::Currency: return static_cast<double>(v.whole) / CurrencyScale;
    case ValueType::String: return textNumber(v.text);
    case ValueType::Null:
    case ValueType::Object:
    case ValueType::Array: failNoValue(v);
    default: return static_cast<double>(v.whole);
    }
}

std::int32_t toLong(const Value& v)
{
    if (v.isWhole() || v.is(ValueType::Boolean) || v.is(ValueType::Empty))
        return static_cast<std::int32_t>(v.whole);
    if (const std::optional<std::int32_t> whole = Numbers::int32Of(toDouble(v)))
        return *whole;
    fail(RunTimeError::Overflow);
}

bool toBoolean(const Value& v)
{
    if (v.isString()) {
        // Only "True" and "False", in any case and with blanks around them, are words. Any other
        // string must write a number: " true " is true, "0" false, and "yes" a type mismatch.
        const QStringView t = QStringView(v.text).trimmed();
        if (t.compare(u"True", Qt::CaseInsensitive) == 0)
            return true;
        if (t.compare(u"False", Qt::CaseInsensitive) == 0)
            return false;
    }
    return toDouble(v) != 0;
}

double toDateSerial(const Value& v, int currentYear)
{
    switch (v.type) {
    case ValueType::Date: return v.real;
    case ValueType::String: {
        const std::optional<double> serial = Dates::parse(v.text, currentYear);
        if (!serial)
            fail(RunTimeError::TypeMismatch);
        return *serial;
    }
    default: {
        // A number is a date serial as it stands, but it must lie in the range of dates.
        const double serial = toDouble(v);
        if (!Dates::inRange(serial))
            fail(RunTimeError::Overflow);
        return serial;
    }
    }
}

QString toText(const Value& v)
{
    switch (v.type) {
    case ValueType::Empty: return {};
    case ValueType::Boolean: return v.whole ? QStringLiteral("True") : QStringLiteral("False");
    case ValueType::Byte:
    case ValueType::Integer:
    case ValueType::Long: return QString::number(v.whole);
    case ValueType::Single: return formatSingle(v.real);
    case ValueType::Double: return Numbers::format(v.real);
    case ValueType::Currency: return formatCurrency(v.whole);
    case ValueType::Date: return Dates::generalForm(v.real);
    case ValueType::String: return v.text;
    case ValueType::Null:
    case ValueType::Object:
    case ValueType::Array: failNoValue(v);
    }
    // Reached only by a type value outside the enumeration.
    return {};
}

QString typeName(const Value& v)
{
    switch (v.type) {
    case ValueType::Empty: return QStringLiteral("Empty");
    case ValueType::Null: return QStringLiteral("Null");
    case ValueType::Integer: return QStringLiteral("Integer");
    case ValueType::Long: return QStringLiteral("Long");
    case ValueType::Single: return QStringLiteral("Single");
    case ValueType::Double: return QStringLiteral("Double");
    case ValueType::Currency: return QStringLiteral("Currency");
    case ValueType::Date: return QStringLiteral("Date");
    case ValueType::String: return QStringLiteral("String");
    case ValueType::Object: return QStringLiteral("Nothing");
    case ValueType::Boolean: return QStringLiteral("Boolean");
    case ValueType::Byte: return QStringLiteral("Byte");
    case ValueType::Array: return QStringLiteral("Variant()");
    }
    return {};
}

int varType(const Value& v)
{
    switch (v.type) {
    case ValueType::Empty: return 0;
    case ValueType::Null: return 1;
    case ValueType::Integer: return 2;
    case ValueType::Long: return 3;
    case ValueType::Single: return 4;
    case ValueType::Double: return 5;
    case ValueType::Currency: return 6;
    case ValueType::Date: return 7;
    case ValueType::String: return 8;
    case ValueType::Object: return 9;
    case ValueType::Boolean: return 11;
    case ValueType::Byte: return 17;
    case ValueType::Array: return 8192 + 12; // an array of Variants
    }
    return 0;
}

} // namespace Evaluator
