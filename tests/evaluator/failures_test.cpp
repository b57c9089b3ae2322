// Each way an evaluation fails, with the language's error number: so that a row fails for the
// reason it names and not for a syntax error on the way.
#include "support/evaluatorrows.h"

using namespace EvaluatorRows;
namespace RunTimeError = Evaluator::RunTimeError;

// Each called name here fails with TypeMismatch, the same number an undefined called name such as
// Foo(1) gets below. Lowercase msgbox inside a sum fails the same way. Bare MsgBox fails too,
// although a bare unknown name like abc reads as empty in the other tables. The statement forms (a
// declaration, colon-joined assignments, New, and Err.Raise called as a statement) are not one
// expression and fail with Syntax.
TEST(EvaluatorFailures, NothingReachesOutside)
{
    // Names that would run text as code, make objects, touch files or ask the user: the
    // evaluation knows none of them, called or not.
    expectFailures({
        {u"CreateObject(\"WScript.Shell\")", RunTimeError::TypeMismatch},
        {u"CreateObject(\"Scripting.FileSystemObject\").DeleteFile(\"x\")", RunTimeError::TypeMismatch},
        {u"GetObject(\"winmgmts:\")", RunTimeError::TypeMismatch},
        {u"Eval(\"1+1\")", RunTimeError::TypeMismatch},
        {u"Execute(\"x = 1\")", RunTimeError::TypeMismatch},
        {u"ExecuteGlobal(\"x = 1\")", RunTimeError::TypeMismatch},
        {u"GetRef(\"f\")", RunTimeError::TypeMismatch},
        {u"LoadPicture(\"/etc/passwd\")", RunTimeError::TypeMismatch},
        {u"InputBox(\"?\")", RunTimeError::TypeMismatch},
        {u"MsgBox(\"hi\")", RunTimeError::TypeMismatch},
        {u"MsgBox", RunTimeError::TypeMismatch},
        {u"1 + msgbox(1)", RunTimeError::TypeMismatch},
        {u"Dim x", RunTimeError::Syntax},
        {u"x = 1 : y = 2", RunTimeError::Syntax},
        {u"New RegExp", RunTimeError::Syntax},
        {u"Err.Raise 5", RunTimeError::Syntax},
    });
}

// Bare Sqr is a wrong argument count, not an empty name. 0 / 0 is Overflow while 1 / 0 is
// DivisionByZero. The Currency row adds 1 to 922337203685477, just under the type's ceiling of
// 922337203685477.5807, and so overflows. The date-literal row steps one day past the last date.
// CByte's bounds are 0 and 255, and CInt's are -32768 and 32767. A text naming no real date fails
// CDate with TypeMismatch. The same fault inside a # literal is Syntax, as is a # literal left
// open or a string broken by a line break.
TEST(EvaluatorFailures, EachFailingPathHasItsNumber)
{
    expectFailures({
        // A name the language does not define, called.
        {u"Foo(1)", RunTimeError::TypeMismatch},
        {u"RGB(1, 2, 3)", RunTimeError::TypeMismatch},
        {u"vbCr(1)", RunTimeError::TypeMismatch},
        // Wrong argument count.
        {u"Len()", RunTimeError::WrongArgumentCount},
        {u"Len(\"a\", \"b\")", RunTimeError::WrongArgumentCount},
        {u"Sqr", RunTimeError::WrongArgumentCount},
        {u"Mid(\"abc\")", RunTimeError::WrongArgumentCount},
        {u"Now(1)", RunTimeError::WrongArgumentCount},
        // Type mismatch.
        {u"\"a\" * 2", RunTimeError::TypeMismatch},
        {u"\"a\" + 1", RunTimeError::TypeMismatch},
        {u"CInt(\"abc\")", RunTimeError::TypeMismatch},
        {u"CDate(\"2026/2/30\")", RunTimeError::TypeMismatch},
        {u"Array(1) + 1", RunTimeError::TypeMismatch},
        {u"UBound(\"abc\")", RunTimeError::TypeMismatch},
        {u"Join(\"abc\")", RunTimeError::TypeMismatch},
        {u"Len(1)(0)", RunTimeError::TypeMismatch},
        // Overflow.
        {u"CInt(32768)", RunTimeError::Overflow},
        {u"CInt(-32769)", RunTimeError::Overflow},
        {u"CLng(2147483648)", RunTimeError::Overflow},
        {u"CByte(256)", RunTimeError::Overflow},
        {u"CByte(-1)", RunTimeError::Overflow},
        {u"CCur(1E+15)", RunTimeError::Overflow},
        {u"CCur(922337203685477) + 1", RunTimeError::Overflow},
        {u"CSng(1E+39)", RunTimeError::Overflow},
        {u"10 ^ 400", RunTimeError::Overflow},
        {u"Exp(1000)", RunTimeError::Overflow},
        {u"#12/31/9999# + 1", RunTimeError::Overflow},
        {u"Hex(2147483648)", RunTimeError::Overflow},
        {u"&H100000000", RunTimeError::Overflow},
        {u"0 / 0", RunTimeError::Overflow},
        // Division by zero.
        {u"1 / 0", RunTimeError::DivisionByZero},
        {u"7 \\ 0", RunTimeError::DivisionByZero},
        {u"5 Mod 0", RunTimeError::DivisionByZero},
        // An argument out of its range.
        {u"Sqr(-1)", RunTimeError::InvalidProcedureCall},
        {u"Log(0)", RunTimeError::InvalidProcedureCall},
        {u"Left(\"abc\", -1)", RunTimeError::InvalidProcedureCall},
        {u"Mid(\"abc\", 0)", RunTimeError::InvalidProcedureCall},
        {u"Asc(\"\")", RunTimeError::InvalidProcedureCall},
        {u"Chr(65536)", RunTimeError::InvalidProcedureCall},
        {u"MonthName(13)", RunTimeError::InvalidProcedureCall},
        {u"WeekdayName(0)", RunTimeError::InvalidProcedureCall},
        {u"StrComp(\"a\", \"b\", 2)", RunTimeError::InvalidProcedureCall},
        {u"DateAdd(\"x\", 1, Date)", RunTimeError::InvalidProcedureCall},
        {u"DateAdd(\"yyyy\", -2000, Date)", RunTimeError::InvalidProcedureCall},
        {u"FormatDateTime(Date, 5)", RunTimeError::InvalidProcedureCall},
        {u"Round(1.5, -1)", RunTimeError::InvalidProcedureCall},
        // Subscripts and objects.
        {u"Array(1, 2)(2)", RunTimeError::SubscriptOutOfRange},
        {u"Array(1, 2)(0, 1)", RunTimeError::SubscriptOutOfRange},
        {u"UBound(Array(1), 2)", RunTimeError::SubscriptOutOfRange},
        {u"1 Is Nothing", RunTimeError::ObjectRequired},
        {u"Nothing + 1", RunTimeError::ObjectVariableNotSet},
        // Not one expression.
        {u"", RunTimeError::Syntax},
        {u"1 +", RunTimeError::Syntax},
        {u"Sin(", RunTimeError::Syntax},
        {u"\"abc", RunTimeError::Syntax},
        {u"\"a\r\nb\"", RunTimeError::Syntax},
        {u"#13/45/2026#", RunTimeError::Syntax},
        {u"#12/14/2026", RunTimeError::Syntax},
        {u"1 2", RunTimeError::Syntax},
    });
}

// Null, Nothing and arrays from Array and Split are values the evaluation builds without error,
// yet they have no text to return. A caller must treat the empty result of evaluateExpression as
// its failure, because no error number will say so.
TEST(EvaluatorFailures, ValuesWithoutTextAreNoResult)
{
    // Evaluated, but the host cannot write them: the callers show their failure.
    for (const char16_t* expression : {u"Null", u"Array(1, 2)", u"Nothing", u"Split(\"a b\")"}) {
        SCOPED_TRACE(QString::fromUtf16(expression).toStdString());
        // A failure of 0 means no run-time error was raised while evaluating.
        EXPECT_EQ(Evaluator::evaluate(QString::fromUtf16(expression)).failure, 0);
        // The value exists, but evaluateExpression returns nothing for it.
        EXPECT_FALSE(Evaluator::evaluateExpression(QString::fromUtf16(expression)));
    }
}
