#include "functions.h"
#include "operators.h"

#include <cmath>
#include <cstring>

namespace Evaluator {

namespace {

// A function of a Double; Null gives Null.
template <double (*F)(double)>
Value ofDouble(Context&, Arguments a)
{
    if (a[0].isNull())
        return a[0];
    return Value::doubleValue(F(toDouble(a[0])));
}

double squareRoot(double x)
{
    if (x < 0)
        fail(RunTimeError::InvalidProcedureCall);
    return std::sqrt(x);
}

double logarithm(double x)
{
    if (x <= 0)
        fail(RunTimeError::InvalidProcedureCall);
    return std::log(x);
}

double sine(double x) { return std::sin(x); }
double cosine(double x) { return std::cos(x); }
double tangent(double x) { return std::tan(x); }
double arctangent(double x) { return std::atan(x); }
double exponential(double x) { return std::exp(x); }

bool isNegative(const Value& x) { return x.isReal() || x.is(ValueType::Date) ? x.real < 0 : x.whole < 0; }

// The subtype stays: Abs(-32768) alone grows into a Long.
Value absolute(Context&, Arguments a)
{
    if (a[0].isNull())
        return a[0];
    Value x = toNumber(a[0]);
    if (x.is(ValueType::Date))
        x = Value::doubleValue(x.real);
    return isNegative(x) ? negate(x) : x;
}

Value sign(Context&, Arguments a)
{
    if (a[0].isNull())
        return a[0];
    const Value x = toNumber(a[0]);
    const bool positive = x.isReal() || x.is(ValueType::Date) ? x.real > 0 : x.whole > 0;
    return Value::integer(isNegative(x) ? -1 : positive ? 1 : 0);
}

// The sequence of the language's own generator: a 24-bit linear congruence from a fixed seed,
// carried on from one evaluation to the next for the whole run.
std::uint32_t& randomSeed()
{
    thread_local std::uint32_t seed = 0x50000;
    return seed;
}

// Rnd: the next number; Rnd(0) the last one again; Rnd(negative) a number fixed by its argument.
Value random(Context&, Arguments a)
{
    std::uint32_t& seed = randomSeed();
    const double n = a.empty() ? 1 : toDouble(a[0]);
    if (n < 0) {
        const float f = static_cast<float>(n);
        std::uint32_t bits = 0;
        std::memcpy(&bits, &f, sizeof bits);
        seed = (bits + (bits >> 24)) & 0xFFFFFF;
    }
    if (n != 0)
        seed = (seed * 0x43FD43FDu + 0xC39EC3u) & 0xFFFFFF;
    return Value::single(seed / 16777216.0);
}

const Function MathFunctions[] = {
    {u"Abs", 1, 1, absolute},
    {u"Atn", 1, 1, ofDouble<arctangent>},
    {u"Cos", 1, 1, ofDouble<cosine>},
    {u"Exp", 1, 1, ofDouble<exponential>},
    {u"Log", 1, 1, ofDouble<logarithm>},
    {u"Rnd", 0, 1, random},
    {u"Sgn", 1, 1, sign},
    {u"Sin", 1, 1, ofDouble<sine>},
    {u"Sqr", 1, 1, ofDouble<squareRoot>},
    {u"Tan", 1, 1, ofDouble<tangent>},
};

} // namespace

std::span<const Function> mathFunctions() { return MathFunctions; }

} // namespace Evaluator
