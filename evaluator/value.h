#pragma once
// The Variant of the expression language: its subtypes and the conversions between them.

#include "failures.h"

#include <QString>
#include <QStringView>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace Evaluator {

// A run-time error of the language, by its number; an evaluation ends with it.
struct RunTimeFailure {
    int number;
};

[[noreturn]] inline void fail(int number) { throw RunTimeFailure{number}; }

// Integer is 16 bits, Long 32, Byte 0..255; Currency holds ten-thousandths in 64 bits; a Date
// is a number of days since 1899/12/30 with the time of day as its fraction. Object is only
// ever Nothing: nothing here makes an object.
enum class ValueType : std::uint8_t {
    Empty,
    Null,
    Integer,
    Long,
    Single,
    Double,
    Currency,
    Date,
    String,
    Object,
    Boolean,
    Byte,
    Array,
};

struct Value;
using Elements = std::vector<Value>;

struct Value {
    ValueType type = ValueType::Empty;
    // A String's last byte when its bytes are odd in number (ChrB, LeftB, MidB build such
    // strings); -1 otherwise. Functions that work on characters do not see it.
    std::int16_t oddByte = -1;
    std::int64_t whole = 0; // Boolean (-1 or 0), Byte, Integer, Long, Currency
    double real = 0; // Single, Double, Date
    QString text; // String
    std::shared_ptr<const Elements> elements; // Array, from index 0

    static Value of(ValueType type, std::int64_t whole = 0)
    {
        Value v;
        v.type = type;
        v.whole = whole;
        return v;
    }
    static Value ofReal(ValueType type, double real)
    {
        Value v = of(type);
        v.real = real;
        return v;
    }
    static Value null() { return of(ValueType::Null); }
    static Value nothing() { return of(ValueType::Object); }
    static Value boolean(bool b) { return of(ValueType::Boolean, b ? -1 : 0); }
    static Value byte(std::int64_t v) { return of(ValueType::Byte, v); }
    static Value integer(std::int64_t v) { return of(ValueType::Integer, v); }
    static Value longValue(std::int64_t v) { return of(ValueType::Long, v); }
    static Value currency(std::int64_t tenThousandths) { return of(ValueType::Currency, tenThousandths); }
    static Value doubleValue(double v); // fails with Overflow when not finite
    static Value single(double v); // fails with Overflow beyond the Single range
    static Value date(double serial); // fails with Overflow outside 100/1/1 .. 9999/12/31
    static Value string(QString s, std::int16_t oddByte = -1)
    {
        Value v = of(ValueType::String);
        v.text = std::move(s);
        v.oddByte = oddByte;
        return v;
    }
    static Value array(Elements elements);
    // The smallest of Integer, Long and Double that holds a whole number.
    static Value wholeNumber(std::int64_t v);

    bool is(ValueType t) const { return type == t; }
    bool isNull() const { return type == ValueType::Null; }
    bool isString() const { return type == ValueType::String; }
    bool isReal() const { return type == ValueType::Single || type == ValueType::Double; }
    // Byte, Integer and Long: the whole-number subtypes.
    bool isWhole() const { return type == ValueType::Byte || type == ValueType::Integer || type == ValueType::Long; }
};

inline constexpr std::int64_t CurrencyScale = 10000;

// Empty and Boolean become Integer, a String the Double it writes; numbers and dates stay as they
// are. Null fails with "invalid use of Null", a String that writes no number, an array or
// Nothing with their own failures.
Value toNumber(const Value& v);

double toDouble(const Value& v);

// Ten-thousandths rounded half to even; Overflow outside the Currency range.
std::int64_t roundCurrency(long double tenThousandths);

// A value in ten-thousandths, rounded half to even; Overflow outside the Currency range.
std::int64_t toCurrencyUnits(const Value& v);

// Rounded half to even into 32 bits; Overflow outside.
std::int32_t toLong(const Value& v);

bool toBoolean(const Value& v);

// The day number of a value read as a date: a number as it is, a text as a date written in it
// (a date without its year in currentYear).
double toDateSerial(const Value& v, int currentYear);

// The text as CStr writes it: Empty "", True/False, Double with 15 significant digits and
// Single with 7 ("1E+15", "1E-05"), Currency with up to four decimals, a Date in the short
// forms of a Chinese system. Null, arrays and Nothing have no text.
QString toText(const Value& v);

// The value of a hexadecimal or decimal digit, 99 for any other character.
int digitValue(QChar c);

// &H / &O digits: up to 16 bits an Integer, up to 32 a Long, so &HFFFF is -1; Overflow beyond.
Value radixLiteral(QStringView digits, int radix);

// ASCII decimal digits with an optional sign, point and exponent, as std::from_chars reads them:
// a value too small to hold is 0, one too large an Overflow, anything else a type mismatch.
double parseDecimal(std::string_view ascii);

// The number a text writes: blanks around it, a sign, digits (groups of thousands may be set off
// by commas), decimals and an exponent (E or D), or &H / &O digits. Nothing for any other text;
// Overflow for a number too large to hold.
std::optional<double> numberInText(QStringView text);

// The language's name of a value's subtype, as TypeName gives it.
QString typeName(const Value& v);

// The subtype's number, as VarType gives it.
int varType(const Value& v);

} // namespace Evaluator
