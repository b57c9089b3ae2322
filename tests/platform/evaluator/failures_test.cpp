// Each way an evaluation fails, with the language's error number: so that a row fails for the
// reason it names and not for a syntax error on the way.
#include "rows.h"

using namespace EvaluatorRows;
namespace Failure = Evaluator::Failure;

TEST(EvaluatorFailures, NothingReachesOutside)
{
    // Names that would run text as code, make objects, touch files or ask the user: the
    // evaluation knows none of them, called or not.
    expectFailures({
        {u"CreateObject(\"WScript.Shell\")", Failure::TypeMismatch},
        {u"CreateObject(\"Scripting.FileSystemObject\").DeleteFile(\"x\")", Failure::TypeMismatch},
        {u"GetObject(\"winmgmts:\")", Failure::TypeMismatch},
        {u"Eval(\"1+1\")", Failure::TypeMismatch},
        {u"Execute(\"x = 1\")", Failure::TypeMismatch},
        {u"ExecuteGlobal(\"x = 1\")", Failure::TypeMismatch},
        {u"GetRef(\"f\")", Failure::TypeMismatch},
        {u"LoadPicture(\"/etc/passwd\")", Failure::TypeMismatch},
        {u"InputBox(\"?\")", Failure::TypeMismatch},
        {u"MsgBox(\"hi\")", Failure::TypeMismatch},
        {u"MsgBox", Failure::TypeMismatch},
        {u"1 + msgbox(1)", Failure::TypeMismatch},
        {u"Dim x", Failure::Syntax},
        {u"x = 1 : y = 2", Failure::Syntax},
        {u"New RegExp", Failure::Syntax},
        {u"Err.Raise 5", Failure::Syntax},
    });
}

TEST(EvaluatorFailures, EachFailingPathHasItsNumber)
{
    expectFailures({
        // A name the language does not define, called.
        {u"Foo(1)", Failure::TypeMismatch},
        {u"RGB(1, 2, 3)", Failure::TypeMismatch},
        {u"vbCr(1)", Failure::TypeMismatch},
        // Wrong argument count.
        {u"Len()", Failure::WrongArgumentCount},
        {u"Len(\"a\", \"b\")", Failure::WrongArgumentCount},
        {u"Sqr", Failure::WrongArgumentCount},
        {u"Mid(\"abc\")", Failure::WrongArgumentCount},
        {u"Now(1)", Failure::WrongArgumentCount},
        // Type mismatch.
        {u"\"a\" * 2", Failure::TypeMismatch},
        {u"\"a\" + 1", Failure::TypeMismatch},
        {u"CInt(\"abc\")", Failure::TypeMismatch},
        {u"CDate(\"2026/2/30\")", Failure::TypeMismatch},
        {u"Array(1) + 1", Failure::TypeMismatch},
        {u"UBound(\"abc\")", Failure::TypeMismatch},
        {u"Join(\"abc\")", Failure::TypeMismatch},
        {u"Len(1)(0)", Failure::TypeMismatch},
        // Overflow.
        {u"CInt(32768)", Failure::Overflow},
        {u"CInt(-32769)", Failure::Overflow},
        {u"CLng(2147483648)", Failure::Overflow},
        {u"CByte(256)", Failure::Overflow},
        {u"CByte(-1)", Failure::Overflow},
        {u"CCur(1E+15)", Failure::Overflow},
        {u"CCur(922337203685477) + 1", Failure::Overflow},
        {u"CSng(1E+39)", Failure::Overflow},
        {u"10 ^ 400", Failure::Overflow},
        {u"Exp(1000)", Failure::Overflow},
        {u"#12/31/9999# + 1", Failure::Overflow},
        {u"Hex(2147483648)", Failure::Overflow},
        {u"&H100000000", Failure::Overflow},
        {u"0 / 0", Failure::Overflow},
        // Division by zero.
        {u"1 / 0", Failure::DivisionByZero},
        {u"7 \\ 0", Failure::DivisionByZero},
        {u"5 Mod 0", Failure::DivisionByZero},
        // An argument out of its range.
        {u"Sqr(-1)", Failure::InvalidProcedureCall},
        {u"Log(0)", Failure::InvalidProcedureCall},
        {u"Left(\"abc\", -1)", Failure::InvalidProcedureCall},
        {u"Mid(\"abc\", 0)", Failure::InvalidProcedureCall},
        {u"Asc(\"\")", Failure::InvalidProcedureCall},
        {u"Chr(65536)", Failure::InvalidProcedureCall},
        {u"MonthName(13)", Failure::InvalidProcedureCall},
        {u"WeekdayName(0)", Failure::InvalidProcedureCall},
        {u"StrComp(\"a\", \"b\", 2)", Failure::InvalidProcedureCall},
        {u"DateAdd(\"x\", 1, Date)", Failure::InvalidProcedureCall},
        {u"DateAdd(\"yyyy\", -2000, Date)", Failure::InvalidProcedureCall},
        {u"FormatDateTime(Date, 5)", Failure::InvalidProcedureCall},
        {u"Round(1.5, -1)", Failure::InvalidProcedureCall},
        // Subscripts and objects.
        {u"Array(1, 2)(2)", Failure::SubscriptOutOfRange},
        {u"Array(1, 2)(0, 1)", Failure::SubscriptOutOfRange},
        {u"UBound(Array(1), 2)", Failure::SubscriptOutOfRange},
        {u"1 Is Nothing", Failure::ObjectRequired},
        {u"Nothing + 1", Failure::ObjectVariableNotSet},
        // Not one expression.
        {u"", Failure::Syntax},
        {u"1 +", Failure::Syntax},
        {u"Sin(", Failure::Syntax},
        {u"\"abc", Failure::Syntax},
        {u"\"a\r\nb\"", Failure::Syntax},
        {u"#13/45/2026#", Failure::Syntax},
        {u"#12/14/2026", Failure::Syntax},
        {u"1 2", Failure::Syntax},
    });
}

TEST(EvaluatorFailures, ValuesWithoutTextAreNoResult)
{
    // Evaluated, but the host cannot write them: the callers show their failure.
    for (const char16_t* expression : {u"Null", u"Array(1, 2)", u"Nothing", u"Split(\"a b\")"}) {
        SCOPED_TRACE(QString::fromUtf16(expression).toStdString());
        EXPECT_EQ(Evaluator::evaluate(QString::fromUtf16(expression)).failure, 0);
        EXPECT_FALSE(Evaluator::evaluateExpression(QString::fromUtf16(expression)));
    }
}
