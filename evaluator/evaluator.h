#pragma once
// VBScript's expression language: its literals, operators, the Variant subtypes and their
// coercions, and the built-in functions an expression can call. Only an expression is read: no
// statement, no object. Nothing reaches outside the evaluation: CreateObject, GetObject, Eval,
// Execute, ExecuteGlobal, GetRef, LoadPicture, InputBox and MsgBox are names it does not know,
// and no file, setting or network is touched. The work is bounded: a time limit, a bound on the
// size of every string and array built and on the whole of what one evaluation builds, and a
// bound on nesting instead of the depth of the stack.

#include "failures.h"

#include <QDateTime>
#include <QString>
#include <QStringView>
#include <chrono>
#include <functional>
#include <optional>

namespace Evaluator {

inline constexpr int MaxNesting = 100;
inline constexpr qsizetype MaxExpressionLength = 1 << 20; // characters
inline constexpr qsizetype MaxStringLength = 1 << 24; // characters
inline constexpr qsizetype MaxArrayLength = 1 << 20; // elements
inline constexpr qint64 MaxBuiltBytes = qint64(1) << 28; // all strings and arrays one evaluation builds

// What an evaluation may use of its surroundings.
struct Environment {
    // The clock that Date, Time, Now and Timer read; the system's when empty.
    std::function<QDateTime()> clock;
    // An evaluation that runs this long fails.
    std::chrono::milliseconds timeLimit{10'000};
    // Called about every 30 ms while an evaluation runs, so that the caller's window can repaint.
    std::function<void()> pause;
};

struct Outcome {
    // The value written as CStr writes it ("7", "0.333333333333333", "1E+15", "True",
    // "2026/12/14 15:04:05"); nothing when the evaluation failed or the value has no text
    // (Null, an array, Nothing).
    std::optional<QString> text;
    // The value's TypeName ("Integer", "Null", "Variant()"); empty when the evaluation failed.
    QString typeName;
    // The language's error number when the evaluation failed; 0 otherwise.
    int failure = 0;
};

Outcome evaluate(QStringView expression, const Environment& environment = {});

// The value's text; nothing when the text is empty, is not one expression, its evaluation fails
// (overflow, division by zero, type mismatch, an argument out of range, the time limit) or its
// value has no text.
std::optional<QString> evaluateExpression(QStringView expression, const Environment& environment = {});

} // namespace Evaluator
