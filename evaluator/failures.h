#pragma once
// The numbers of the failures an evaluation reports: the language's own run-time error numbers,
// so that a caller or a test can tell an overflow from a division by zero. These numbers are the
// language's data; the program's own failures are kinds (conversion/apperror.h).

namespace Evaluator::RunTimeError {

inline constexpr int InvalidProcedureCall = 5;
inline constexpr int Overflow = 6;
inline constexpr int OutOfMemory = 7;
inline constexpr int SubscriptOutOfRange = 9;
inline constexpr int DivisionByZero = 11;
inline constexpr int TypeMismatch = 13;
inline constexpr int OutOfStringSpace = 14;
inline constexpr int OutOfStackSpace = 28;
inline constexpr int ObjectVariableNotSet = 91;
inline constexpr int InvalidUseOfNull = 94;
inline constexpr int ObjectRequired = 424;
inline constexpr int WrongArgumentCount = 450;
inline constexpr int Syntax = 1002;
// The host's limit on the time one evaluation may take; the language has no number for it.
inline constexpr int TimeLimit = 0x10000;

} // namespace Evaluator::RunTimeError
