#pragma once
// Tables of expressions with what they give: the value's TypeName and text, or the failure's
// number. The clock is pinned, so that Date, Time, Now and Timer give known values.

#include "evaluator/evaluator.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <optional>
#include <span>

namespace EvaluatorRows {

// Monday 2026/12/14, 15:04:05.250.
inline const QDateTime PinnedMoment(QDate(2026, 12, 14), QTime(15, 4, 5, 250));

inline Evaluator::Environment pinnedClock()
{
    Evaluator::Environment environment;
    environment.clock = [] { return PinnedMoment; };
    return environment;
}

struct Row {
    const char16_t* expression;
    const char16_t* type; // TypeName of the value
    std::optional<const char16_t*> text; // nothing: the value has no text (Null, an array)
};

inline constexpr std::nullopt_t NoText = std::nullopt;

inline void expectRows(std::span<const Row> rows, const Evaluator::Environment& environment = pinnedClock())
{
    for (const Row& r : rows) {
        const QString expression = QString::fromUtf16(r.expression);
        SCOPED_TRACE(expression.toStdString());
        const Evaluator::Outcome outcome = Evaluator::evaluate(expression, environment);
        ASSERT_EQ(outcome.failure, 0);
        EXPECT_EQ(outcome.typeName, QString::fromUtf16(r.type));
        if (r.text)
            EXPECT_EQ(outcome.text, QString::fromUtf16(*r.text));
        else
            EXPECT_FALSE(outcome.text) << outcome.text->toStdString();
    }
}

struct Failing {
    const char16_t* expression;
    int failure; // the language's error number
};

inline void expectRows(std::initializer_list<Row> rows, const Evaluator::Environment& environment = pinnedClock())
{
    expectRows(std::span(rows.begin(), rows.size()), environment);
}

inline void expectFailures(std::initializer_list<Failing> rows,
                           const Evaluator::Environment& environment = pinnedClock())
{
    for (const Failing& r : rows) {
        const QString expression = QString::fromUtf16(r.expression);
        SCOPED_TRACE(expression.left(80).toStdString());
        const Evaluator::Outcome outcome = Evaluator::evaluate(expression, environment);
        EXPECT_EQ(outcome.failure, r.failure) << (outcome.text ? outcome.text->toStdString() : "");
        EXPECT_FALSE(outcome.text);
    }
}

} // namespace EvaluatorRows
