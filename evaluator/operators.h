#pragma once
// The operators of the expression language, with its typing: Byte overflows into Integer,
// Integer into Long and Long into Double instead of failing, Currency and Date fail; "/" and "^"
// give Double; "\" and Mod round their operands half to even; the logical operators work bit by
// bit on numbers and on truth values as such. Null goes through: an operation on Null is Null,
// except where the other operand settles a logical result (Null And False is False) and in "&",
// where Null is an empty text.

#include "context.h"
#include "value.h"

namespace Evaluator {

enum class Arithmetic { Add, Subtract, Multiply };
enum class Comparison { Equal, NotEqual, Less, Greater, LessOrEqual, GreaterOrEqual, Is };
enum class Logic { And, Or, Xor, Eqv, Imp };

// "+" joins two strings.
Value arithmetic(Context& context, Arithmetic op, Value a, const Value& b);
Value divide(const Value& a, const Value& b);
Value integerDivide(const Value& a, const Value& b);
Value modulo(const Value& a, const Value& b);
Value power(const Value& a, const Value& b);
Value negate(const Value& a);
Value concatenate(Context& context, Value a, const Value& b);
Value compare(Comparison op, const Value& a, const Value& b);
Value logicalNot(const Value& a);
Value logic(Logic op, const Value& a, const Value& b);

// Orders two strings code unit by code unit, an odd last byte after the characters.
int compareBinary(const Value& a, const Value& b);

} // namespace Evaluator
