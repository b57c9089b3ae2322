#include "functions.h"

namespace Evaluator {

namespace {

template <ValueType Type>
Value isType(Context&, Arguments a)
{
    return Value::boolean(a[0].is(Type));
}

// Empty, truth values and every number; a text that writes a number. A date is no number.
Value isNumeric(Context&, Arguments a)
{
    const Value& v = a[0];
    switch (v.type) {
    case ValueType::String: try { return Value::boolean(numberInText(v.text).has_value());
        } catch (const RunTimeFailure&) {
            return Value::boolean(false); // too large to hold
        }
    case ValueType::Null:
    case ValueType::Date:
    case ValueType::Object:
    case ValueType::Array: return Value::boolean(false);
    default: return Value::boolean(true);
    }
}

Value typeNameOf(Context&, Arguments a) { return Value::string(typeName(a[0])); }
Value varTypeOf(Context&, Arguments a) { return Value::integer(varType(a[0])); }

Value array(Context& context, Arguments a)
{
    context.reserveArray(std::ssize(a));
    return Value::array(Elements(a.begin(), a.end()));
}

// LBound and UBound of the one dimension an array of the language's functions has.
const Elements& elementsOf(Arguments a)
{
    if (!a[0].is(ValueType::Array))
        fail(RunTimeError::TypeMismatch);
    if (longArgument(a, 1, 1) != 1)
        fail(RunTimeError::SubscriptOutOfRange);
    return *a[0].elements;
}

Value lowerBound(Context&, Arguments a)
{
    elementsOf(a);
    return Value::longValue(0);
}

Value upperBound(Context&, Arguments a) { return Value::longValue(std::ssize(elementsOf(a)) - 1); }

const Function InspectionFunctions[] = {
    {u"IsArray", 1, 1, isType<ValueType::Array>},
    {u"IsEmpty", 1, 1, isType<ValueType::Empty>},
    {u"IsNull", 1, 1, isType<ValueType::Null>},
    {u"IsNumeric", 1, 1, isNumeric},
    {u"IsObject", 1, 1, isType<ValueType::Object>},
    {u"TypeName", 1, 1, typeNameOf},
    {u"VarType", 1, 1, varTypeOf},
    {u"Array", 0, AnyNumber, array},
    {u"LBound", 1, 2, lowerBound},
    {u"UBound", 1, 2, upperBound},
};

} // namespace

std::span<const Function> inspectionFunctions() { return InspectionFunctions; }

} // namespace Evaluator
