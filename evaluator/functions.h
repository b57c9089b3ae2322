#pragma once
// The built-in functions an expression may call and the language's named constants.

#include "context.h"
#include "value.h"

#include <span>

namespace Evaluator {

using Arguments = std::span<const Value>;

inline constexpr int AnyNumber = 1 << 30;

struct Function {
    QStringView name;
    int minArguments;
    int maxArguments; // AnyNumber for Array
    Value (*call)(Context&, Arguments);
};

// Len, Left, Mid, InStr, Replace, Split, Join, … and the byte forms LenB, MidB, InStrB, ….
std::span<const Function> textFunctions();
std::span<const Function> byteFunctions();
// CBool, CByte, CCur, CDate, CDbl, CInt, CLng, CSng, CStr, Hex, Oct, Fix, Int, Round.
std::span<const Function> conversionFunctions();
// Abs, Atn, Cos, Exp, Log, Rnd, Sgn, Sin, Sqr, Tan.
std::span<const Function> mathFunctions();
// Date, Time, Now, Timer, Year … DateAdd, DateDiff, DatePart, DateSerial, TimeSerial, IsDate.
std::span<const Function> dateFunctions();
// IsArray, IsEmpty, IsNull, IsNumeric, IsObject, TypeName, VarType, Array, LBound, UBound.
std::span<const Function> inspectionFunctions();
// FormatNumber, FormatCurrency, FormatPercent, FormatDateTime.
std::span<const Function> formatFunctions();

// The function of that name, whatever its case; nullptr for any other name.
const Function* findFunction(QStringView name);

// The named constant (vbCrLf, vbTextCompare, vbSunday, …); nothing for any other name.
std::optional<Value> findConstant(QStringView name);

// ---- Helpers of the functions.

// The argument at index, or fallback when the call leaves it out.
inline const Value& argument(Arguments a, std::size_t index, const Value& fallback)
{
    return index < a.size() ? a[index] : fallback;
}

inline std::int32_t longArgument(Arguments a, std::size_t index, std::int32_t fallback)
{
    return index < a.size() ? toLong(a[index]) : fallback;
}

// A whole number that must lie between low and high; any other fails as an invalid argument.
std::int32_t boundedArgument(Arguments a, std::size_t index, std::int32_t fallback, std::int32_t low,
                             std::int32_t high);

// A count of characters or bytes (0 or more) and a position in a string (1 or more); any other
// number fails as an invalid argument.
std::int32_t countOf(const Value& v);
std::int32_t positionOf(const Value& v);

// The arguments of InStr and InStrB: [start,] searched, sought [, compare].
struct SearchArguments {
    std::int32_t start;
    bool text;
    const Value& searched;
    const Value& sought;
};
SearchArguments searchArguments(Arguments a);

// Whether any of the arguments is Null.
bool anyNull(Arguments a);

// A compare argument: false for a binary comparison (0), true for a textual one (1).
bool textCompare(Arguments a, std::size_t index);

// The string a function builds, counted against the evaluation's bounds.
Value builtString(Context& context, QString s);

} // namespace Evaluator
