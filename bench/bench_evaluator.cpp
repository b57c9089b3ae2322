// The expression evaluator on the arcsecant template with 2 for X, 31 tokens, a million times;
// the reference computes the same value in C++ and writes it as the evaluator writes a Double,
// so the ratio of the two is what reading and interpreting the text costs.

#include "evaluator/evaluator.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

constexpr int Evaluations = 1'000'000;

void evaluateTemplate(benchmark::State& state)
{
    const QString expression = QStringLiteral("Atn(2/Sqr(2*2-1))+Sgn((2)-1)*(2*Atn(1))");
    for (auto _ : state)
        benchmark::DoNotOptimize(Evaluator::evaluateExpression(expression));
}

void computeAndWriteNatively(benchmark::State& state)
{
    volatile double x = 2;
    for (auto _ : state) {
        const double v = std::atan(x / std::sqrt(x * x - 1)) + ((x - 1 > 0) - (x - 1 < 0)) * (2 * std::atan(1.0));
        benchmark::DoNotOptimize(QString::number(v, 'g', 15));
    }
}

} // namespace

BENCHMARK(evaluateTemplate)->Iterations(Evaluations)->Unit(benchmark::kNanosecond);
BENCHMARK(computeAndWriteNatively)->Iterations(Evaluations)->Unit(benchmark::kNanosecond);
BENCHMARK_MAIN();
