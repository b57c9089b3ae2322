// Hostile expressions: each stops at a bound of its own, cleanly and well within the time limit,
// and the next evaluation runs as if nothing had happened.
#include "support/evaluatorrows.h"

#include <QElapsedTimer>

using namespace EvaluatorRows;
namespace RunTimeError = Evaluator::RunTimeError;

namespace {

QString nested(int depth) { return QString(depth, u'(') + u'1' + QString(depth, u')'); }

// Repeated with " + " between: a sum of many copies of one term.
QString sumOf(const QString& term, int copies)
{
    QStringList terms;
    for (int i = 0; i < copies; ++i)
        terms << term;
    return terms.join(QStringLiteral(" + "));
}

} // namespace

TEST(EvaluatorBounds, HostileExpressionsFailCleanlyWithinTheLimit)
{
    const Evaluator::Environment environment = pinnedClock();
    QString tenMegabytes = QStringLiteral("1");
    while (tenMegabytes.size() * 2 < 10 << 20)
        tenMegabytes += QStringLiteral("+1");
    const struct {
        QString expression;
        int failure;
    } rows[] = {
        {nested(100'000), RunTimeError::OutOfStackSpace},
        {QString(100'000, u'-') + u'1', RunTimeError::OutOfStackSpace},
        {QStringLiteral("Not ").repeated(100'000) + u'1', RunTimeError::OutOfStackSpace},
        {QStringLiteral("Abs(").repeated(100'000) + u'1' + QString(100'000, u')'), RunTimeError::OutOfStackSpace},
        {tenMegabytes, RunTimeError::OutOfMemory},
        {QStringLiteral("String(2^31, \"x\")"), RunTimeError::Overflow},
        {QStringLiteral("Space(2^31)"), RunTimeError::Overflow},
        {QStringLiteral("Space(1E9)"), RunTimeError::OutOfStringSpace},
        {QStringLiteral("String(16777217, \"x\")"), RunTimeError::OutOfStringSpace},
        {QStringLiteral("Space(10000000) & Space(10000000)"), RunTimeError::OutOfStringSpace},
        {QStringLiteral("Replace(Space(9000000), \" \", \"ab\")"), RunTimeError::OutOfStringSpace},
        {QStringLiteral("UBound(Split(Space(2000000)))"), RunTimeError::OutOfMemory},
        // Strings each within the bound, but more of them than one evaluation may build.
        {QStringLiteral("UBound(Array(%1))")
             .arg(QStringLiteral("Space(10000000)").repeated(30).replace(QStringLiteral(")S"), QStringLiteral("), S"))),
         RunTimeError::OutOfStringSpace},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.expression.left(60).toStdString());
        QElapsedTimer elapsed;
        elapsed.start();
        const Evaluator::Outcome outcome = Evaluator::evaluate(row.expression, environment);
        EXPECT_EQ(outcome.failure, row.failure);
        EXPECT_LT(elapsed.elapsed(), environment.timeLimit.count());
        EXPECT_EQ(Evaluator::evaluateExpression(u"1+2"), u"3");
    }
}

TEST(EvaluatorBounds, WhatFitsTheBoundsIsEvaluated)
{
    EXPECT_EQ(Evaluator::evaluateExpression(nested(Evaluator::MaxNesting - 1)), u"1");
    expectRows({
        {u"Len(String(16777216, \"x\"))", u"Long", u"16777216"},
        {u"UBound(Split(Space(1000000)))", u"Long", u"1000000"},
    });
    // A long flat expression is no nesting: it is read in one pass.
    EXPECT_EQ(Evaluator::evaluateExpression(QStringLiteral("0") + QStringLiteral("+1").repeated(100'000)), u"100000");
    // Joins extend one string instead of copying it at every step.
    for (const char16_t* join : {u"&\"ab\"", u"+\"ab\""})
        EXPECT_EQ(
            Evaluator::evaluateExpression(QStringLiteral("\"\"") + QString::fromUtf16(join).repeated(200'000))->size(),
            400'000);
}

TEST(EvaluatorBounds, AnEvaluationPastItsTimeLimitStopsAtItsNextStep)
{
    const QString heavy = sumOf(QStringLiteral("Len(String(16000000, \"x\"))"), 6);
    Evaluator::Environment briefly = pinnedClock();
    briefly.timeLimit = std::chrono::milliseconds(1);
    EXPECT_EQ(Evaluator::evaluate(heavy, briefly).failure, RunTimeError::TimeLimit);
    EXPECT_EQ(Evaluator::evaluate(heavy, pinnedClock()).text, u"96000000");
}

// The library's searches take the product of the lengths on such texts; these take their sum,
// far inside a limit the product would overrun many times.
TEST(EvaluatorBounds, SearchesTakeTimeLinearInTheirTexts)
{
    Evaluator::Environment limited = pinnedClock();
    limited.timeLimit = std::chrono::milliseconds(5000);
    const QString haystack = QStringLiteral("String(400000, \"a\")");
    const QString needle = QStringLiteral("(\"b\" & String(50000, \"a\"))");
    for (const char16_t* search :
         {u"InStr(%1, %2)", u"InStr(1, %1, %2, 1)", u"InStrRev(%1, %2)", u"InStrB(%1, %2)",
          u"Len(Replace(%1, %2, \"\"))", u"UBound(Split(%1, %2))", u"UBound(Filter(Array(%1), %2))"}) {
        const QString expression = QString::fromUtf16(search).arg(haystack, needle) + QStringLiteral(" + 0");
        SCOPED_TRACE(expression.toStdString());
        const Evaluator::Outcome outcome = Evaluator::evaluate(expression, limited);
        EXPECT_EQ(outcome.failure, 0);
    }
}
