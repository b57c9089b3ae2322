/*
 * Checks evaluateExpression against tables of expressions and the exact text each must give. The
 * tables are grouped by operators, logic, numeric, trigonometric, radix and string functions, and
 * end with inputs that must give no text. Each TEST passes its rows to expectRows, which evaluates
 * them in order and compares texts. A row whose expected text is fails must produce no result.
 */
#include "evaluator/evaluator.h"

#include <gtest/gtest.h>

#include <optional>

using Evaluator::evaluateExpression;

namespace {

struct Row {
    const char16_t* expression;
    std::optional<const char16_t*> text; // nothing: the evaluation fails
};

// ASSERT_TRUE returns from expectRows itself. So a row that unexpectedly gives no text ends the
// check of the rest of that call's rows, and the dereference after it is never reached on an empty
// result.
void expectRows(std::initializer_list<Row> rows)
{
    for (const Row& r : rows) {
        const std::optional<QString> result = evaluateExpression(r.expression);
        const std::string label = QString::fromUtf16(r.expression).toStdString();
        if (!r.text) {
            // gtest evaluates the streamed message only when the expectation fails, so result-> is
            // read only when a result is present.
            EXPECT_FALSE(result) << label << " gave " << result->toStdString();
            continue;
        }
        ASSERT_TRUE(result) << label;
        EXPECT_EQ(*result, QString::fromUtf16(*r.text)) << label;
    }
}

// Lets failing rows read as fails instead of std::nullopt.
constexpr std::nullopt_t fails = std::nullopt;

} // namespace

TEST(Evaluator, OperatorsPrecedenceAndTyping)
{
    expectRows({
        // clang-format off
        {u"1+2*3", u"7"}, {u"-2^2", u"-4"}, {u"2^-1", u"0.5"}, {u"2^3^2", u"64"}, {u"(1+2)*3", u"9"},
        {u"1/3", u"0.333333333333333"}, {u"10^15", u"1E+15"}, {u"10^14", u"100000000000000"},
        {u"1/100000", u"1E-05"}, {u"0.1+0.2", u"0.3"}, {u"123456789*1000000000", u"1.23456789E+17"},
        {u"32767+1", u"32768"}, {u"2147483647+1", u"2147483648"}, {u"-32768", u"-32768"},
        {u"7 \\ 2.5", u"3"}, {u"6.5 \\ 2", u"3"}, {u"7.5 \\ 2", u"4"}, {u"7 Mod 2.5", u"1"},
        {u"5.5 mod 4", u"2"}, {u"-7 Mod 3", u"-1"}, {u"10 - 2 Mod 3", u"8"},
        {u"1<2", u"True"}, {u"2<=1", u"False"}, {u"1<>1", u"False"}, {u"\"a\"<\"b\"", u"True"},
        {u"\"10\"<\"9\"", u"True"}, {u"1<\"0\"", u"True"},
        {u"\"a\"+\"b\"", u"ab"}, {u"\"1\"+2", u"3"}, {u"\"a\"&1", u"a1"}, {u"1&2", u"12"}, {u"True&\"\"", u"True"},
        {u"5+True", u"4"}, {u"\"a\"\"b\"", u"a\"b"}, {u"&HFF", u"255"}, {u"&HFFFF", u"-1"},
        {u"&H8000", u"-32768"}, {u"&H10000", u"65536"}, {u"&HFFFFFFFF", u"-1"}, {u"&O17", u"15"},
        {u"\"x\"&Hex(255)", u"xFF"}, {u"abc", u""}, {u"abc+1", u"1"}, {u" 1+2\r\n", u"3"},
        {u"x = 5", u"False"}, {u"5.", u"5"}, {u".5", u"0.5"}, {u"1E+15", u"1E+15"}, {u"1e-400", u"0"},
        {u"CCur(0.1)+1", u"1.1"}, {u"CSng(16777217)", u"1.677722E+07"}, {u"sqr(4)", u"2"},
        // clang-format on
    });
}

TEST(Evaluator, LogicGroup)
{
    // 1 + Not 0 * 2 gives 0, so Not takes 0 * 2: Not 0 is -1, and 1 + -1 is 0. With 12 (1100) and
    // 10 (1010), EQV is Not(12 Xor 10) = Not 6 = -7. IMP is (Not 12) Or 10 = -13 Or 10 = -5. The
    // value 2.5 rounds to 2 before And.
    expectRows({
        {u"NOT(0)", u"-1"},
        {u"NOT(True)", u"False"},
        {u"Not 1 = 2", u"True"},
        {u"1 + Not 0 * 2", u"0"},
        {u"True = Not False", u"True"},
        // clang-format off
        {u"(12)AND(10)", u"8"}, {u"(12)OR(10)", u"14"}, {u"(12)XOR(10)", u"6"},
        {u"(12)EQV(10)", u"-7"}, {u"(12)IMP(10)", u"-5"}, {u"(True)IMP(False)", u"False"},
        {u"(1<2)AND(2<3)", u"True"}, {u"(2.5)AND(3)", u"2"}, {u"(a)AND(b)", u"0"},
        // clang-format on
    });
}

TEST(Evaluator, NumericGroup)
{
    // CInt and Round send .5 to the even neighbour, so 2.5 gives 2 and 3.5 gives 4. Int rounds
    // down and Fix rounds toward zero, so they differ on -2.5. Unbound names such as n and e read
    // as empty, so Round(e,n) is 0.
    expectRows({
        // clang-format off
        {u"Abs(-5)", u"5"}, {u"Abs(n)", u"0"}, {u"Sqr(2)", u"1.4142135623731"}, {u"Exp(1)", u"2.71828182845905"},
        {u"Log(Exp(2))", u"2"}, {u"Sgn(-3.5)", u"-1"}, {u"Int(-2.5)", u"-3"}, {u"Fix(-2.5)", u"-2"},
        {u"CInt(2.5)", u"2"}, {u"CInt(3.5)", u"4"}, {u"CLng(-2.5)", u"-2"}, {u"Round(2.5)", u"2"},
        {u"Round(3.14159,2)", u"3.14"}, {u"Round(e,n)", u"0"}, {u"CBool(5)", u"True"}, {u"CBool(0)", u"False"},
        {u"CCur(1234.56789)", u"1234.5679"}, {u"CDbl(\"1.5\")", u"1.5"}, {u"CSng(1/3)", u"0.3333333"},
        {u"CStr(12)", u"12"}, {u"Log(8) / Log(2)", u"3"}, {u"Rnd(1)<1", u"True"}, {u"Rnd(1)>=0", u"True"},
        // clang-format on
    });
}

TEST(Evaluator, TrigonometricGroup)
{
    // The longer rows are inverse and hyperbolic formulas built from Atn, Sqr, Exp and Log. For
    // example, Atn(0.5/Sqr(0.75)) is the arcsine of 0.5, which is π/6.
    expectRows({
        // clang-format off
        {u"Sin(0)", u"0"}, {u"Cos(0)", u"1"}, {u"Tan(X)", u"0"}, {u"Atn(1)*4", u"3.14159265358979"},
        {u"1/Cos(0)", u"1"}, {u"Atn(0.5/Sqr(-0.5*0.5+1))", u"0.523598775598299"},
        // clang-format on
        {u"Atn(-0.5/Sqr(-0.5*0.5+1))+2*Atn(1)", u"1.0471975511966"},
        {u"Atn(2/Sqr(2*2-1))+Sgn((2)-1)*(2*Atn(1))", u"2.42786827464503"},
        {u"(Exp(1)-Exp(-1))/2 ", u"1.1752011936438"},
        {u" Log((Sgn(1)*Sqr(1*1+1)+1)/1)", u"0.881373587019543"},
    });
}

TEST(Evaluator, RadixGroup)
{
    // Values that fit 16 bits show in 16-bit form, so -1 is FFFF; -32769 does not fit and shows as
    // the 32-bit FFFF7FFF.
    expectRows({
        // clang-format off
        {u"Hex(255)", u"FF"}, {u"Hex(-1)", u"FFFF"}, {u"Hex(-32769)", u"FFFF7FFF"}, {u"Hex(&O17)", u"F"},
        {u"Oct(8)", u"10"}, {u"Oct(-1)", u"177777"}, {u"Oct(&HFF)", u"377"}, {u"Hex(n)", u"0"},
        // clang-format on
    });
}

TEST(Evaluator, StringGroup)
{
    // Asc of 啊 is -20319: its code B0A1 (45217) read as a signed 16-bit number, 45217 - 65536.
    // Chr(&HB0A1) turns it back. Len counts characters, so 中文ab gives 4.
    expectRows({
        // clang-format off
        {u"Asc( \"A\" )", u"65"}, {u"Asc( \"啊\" )", u"-20319"}, {u"Chr(\"&H41\")", u"A"},
        {u"Chr(&HB0A1)", u"啊"}, {u"Len( \"中文ab\" )", u"4"}, {u"Left(\"abc\" ,2)", u"ab"},
        {u"Right(\"abc\" ,2)", u"bc"}, {u"Mid(\"String\",2,3)", u"tri"}, {u"Mid(\"String\",4)", u"ing"},
        {u"LTrim( \"  a  \" )", u"a  "}, {u"RTrim( \"  a  \" )", u"  a"}, {u"Trim( \"  a  \" )", u"a"},
        {u"InStr(1,\"abcabc\" , \"c\" )", u"3"}, {u"InStr(4,\"abcabc\" , \"c\" )", u"6"},
        {u"InStr(1,\"abc\" , \"x\" )", u"0"}, {u"InStr(1,\"ABC\" , \"b\", 1)", u"2"},
        {u"LCase( \"ABC\" )", u"abc"}, {u"UCase( \"abc\" )", u"ABC"}, {u"Left(\"S\" ,n)", u""},
        // clang-format on
    });
}

TEST(Evaluator, FailuresAreReportedNeverRun)
{
    // The placeholder rows must give no text, even though a lone unknown name reads as empty. A
    // trailing line break passes, as in " 1+2\r\n" above, but one inside the expression fails, as
    // 1+\r\n2 shows.
    expectRows({
        // Run-time failures.
        // clang-format off
        {u"1/0", fails}, {u"0/0", fails}, {u"7 \\ 0", fails}, {u"5 Mod 0", fails}, {u"10^400", fails},
        {u"Sqr(-1)", fails}, {u"Log(0)", fails}, {u"CInt(32768)", fails}, {u"CLng(2147483647.5)", fails},
        // clang-format on
        {u"Hex(2147483648)", fails},
        {u"CCur(1E+15)", fails},
        {u"CSng(1E+39)", fails},
        {u"1e400", fails},
        {u"\"a\"+1", fails},
        {u"\"a\"*2", fails},
        {u"Left(\"abc\", -1)", fails},
        // Templates whose placeholders are still there.
        // clang-format off
        {u"&Hn", fails}, {u"Hex(&On)", fails}, {u"Chr(\"&Hhex\")", fails}, {u"Mid(\"String\",start,length)", fails},
        {u"Log(x) / Log(n)", fails}, {u"Log((1+1)/(1-1))/2", fails},
        // clang-format on
        // Not one expression.
        // clang-format off
        {u"", fails}, {u"   ", fails}, {u"1+", fails}, {u"Sin(", fails}, {u"(1", fails}, {u"1)", fails},
        {u"\"abc", fails}, {u"1 2", fails}, {u"1+\r\n2", fails}, {u"1:2", fails}, {u"a.b", fails},
        {u"Sqr()", fails}, {u"Sqr(1,2)", fails}, {u"Sqr", fails}, {u"Mid(\"abc\",,2)", fails}, {u"1+中", fails},
        // clang-format on
        // Code, objects and other functions.
        // clang-format off
        {u"CreateObject(\"WScript.Shell\")", fails}, {u"Eval(\"1+1\")", fails}, {u"Execute(\"x=1\")", fails},
        {u"MsgBox(1)", fails}, {u"Dim x", fails}, {u"x = 1 : y = 2", fails},
        // clang-format on
        // Values that have no text.
        {u"Nothing", fails},
        {u"Null", fails},
    });
}
