// Every built-in function with the results the language's reference gives for it (its own
// examples where it has them), typed; dates, money and numbers in the forms of a Chinese system.
#include "support/evaluatorrows.h"

#include "evaluator/functions.h"

#include <QRegularExpression>

using namespace EvaluatorRows;

namespace {

// Each row gives an expression, the type name its result must have, and its text. Compare mode 1
// ignores case, so InStr from 4 finds p at 6, while binary compare finds the first P at 9. Replace
// with a start of 3 returns the text from position 3 on, pXXPXXp, with every p or P replaced:
// YXXYXXY. Replace on aab gives bbb, because replaced text is not searched again. The byte
// functions count two bytes per character: LenB of abc is 6, bytes 3 and 4 hold b, InStrB finds c
// at byte 5, and ChrB(65) & ChrB(0) join into the single character A.
const Row FunctionRows[] = {
    // Strings.
    {u"Len(\"VBSCRIPT\")", u"Long", u"8"},
    {u"Len(123.5)", u"Long", u"5"},
    {u"Left(\"VBSCript\", 3)", u"String", u"VBS"},
    {u"Right(\"VBScript\", 6)", u"String", u"Script"},
    {u"Mid(\"VB Script is fun!\", 4, 6)", u"String", u"Script"},
    {u"InStr(4, \"XXpXXpXXPXXP\", \"P\", 1)", u"Long", u"6"},
    {u"InStr(1, \"XXpXXpXXPXXP\", \"P\", 0)", u"Long", u"9"},
    {u"InStr(\"XXpXXpXXPXXP\", \"W\")", u"Long", u"0"},
    {u"InStrRev(\"XXpXXpXXPXXP\", \"P\", -1, 1)", u"Long", u"12"},
    {u"InStrRev(\"XXpXXpXXPXXP\", \"P\", 10, 0)", u"Long", u"9"},
    {u"InStrRev(\"XXpXXpXXPXXP\", \"P\", 8)", u"Long", u"0"},
    {u"Replace(\"XXpXXPXXp\", \"p\", \"Y\")", u"String", u"XXYXXPXXY"},
    {u"Replace(\"XXpXXPXXp\", \"p\", \"Y\", 3, -1, 1)", u"String", u"YXXYXXY"},
    {u"Replace(\"aab\", \"a\", \"b\")", u"String", u"bbb"},
    {u"StrReverse(\"VBScript\")", u"String", u"tpircSBV"},
    {u"UCase(\"Hello World\")", u"String", u"HELLO WORLD"},
    {u"LCase(\"Hello World\")", u"String", u"hello world"},
    {u"Trim(\"  vbscript  \")", u"String", u"vbscript"},
    {u"LTrim(\"  vbscript  \")", u"String", u"vbscript  "},
    {u"RTrim(\"  vbscript  \")", u"String", u"  vbscript"},
    {u"\"Hello\" & Space(3) & \"World\"", u"String", u"Hello   World"},
    {u"String(5, \"*\")", u"String", u"*****"},
    {u"String(5, 42)", u"String", u"*****"},
    {u"String(10, \"ABC\")", u"String", u"AAAAAAAAAA"},
    {u"StrComp(\"VBScript\", \"VBSCRIPT\", 1)", u"Integer", u"0"},
    {u"StrComp(\"VBScript\", \"VBSCRIPT\")", u"Integer", u"1"},
    {u"StrComp(\"VBSCRIPT\", \"VBScript\")", u"Integer", u"-1"},
    {u"StrComp(\"啊\", \"吧\", vbTextCompare)", u"Integer", u"-1"}, // a Chinese system's order: pinyin
    {u"Asc(\"Apple\")", u"Integer", u"65"},
    {u"Asc(\"啊\")", u"Integer", u"-20319"}, // its code B0A1 in the system code page
    {u"AscB(\"A\")", u"Integer", u"65"},
    {u"AscW(\"啊\")", u"Integer", u"21834"},
    {u"Chr(65) & Chr(62)", u"String", u"A>"},
    {u"Chr(&HB0A1)", u"String", u"啊"},
    {u"ChrB(65) & ChrB(0)", u"String", u"A"},
    {u"ChrW(8364)", u"String", u"€"},
    {u"Join(Array(\"Mr.\", \"John\", \"Doe\", \"III\"))", u"String", u"Mr. John Doe III"},
    {u"Join(Array(1, 2, 3), \", \")", u"String", u"1, 2, 3"},
    {u"Split(\"VBScriptXisXfun!\", \"x\", -1, 1)(2)", u"String", u"fun!"},
    {u"UBound(Split(\"a,b,c\", \",\"))", u"Long", u"2"},
    {u"Filter(Array(\"Sunday\", \"Monday\", \"Tuesday\"), \"Mon\")(0)", u"String", u"Monday"},
    {u"Join(Filter(Array(\"Sunday\", \"Monday\", \"Tuesday\"), \"Mon\", False), \"/\")", u"String", u"Sunday/Tuesday"},
    {u"LenB(\"abc\")", u"Long", u"6"},
    {u"LeftB(\"abc\", 2)", u"String", u"a"},
    {u"RightB(\"abc\", 2)", u"String", u"c"},
    {u"MidB(\"abc\", 3, 2)", u"String", u"b"},
    {u"InStrB(\"abc\", \"c\")", u"Long", u"5"},
    // Conversions.
    {u"CBool(5 = 5)", u"Boolean", u"True"},
    {u"CBool(\"False\")", u"Boolean", u"False"},
    {u"CByte(125.5678)", u"Byte", u"126"},
    {u"CCur(543.214588 * 2)", u"Currency", u"1086.4292"},
    {u"CDate(\"October 19, 1962\")", u"Date", u"1962/10/19"},
    {u"CDate(\"2026年12月14日 15:04\")", u"Date", u"2026/12/14 15:04:00"},
    {u"CDbl(CCur(234.456784) * 8.2 * 0.01)", u"Double", u"19.2254576"},
    {u"CInt(2345.5678)", u"Integer", u"2346"},
    {u"CInt(2.5)", u"Integer", u"2"},
    {u"CLng(25427.45)", u"Long", u"25427"},
    {u"CLng(25427.55)", u"Long", u"25428"},
    {u"CSng(75.3421115)", u"Single", u"75.34211"},
    {u"CStr(#12/14/2026#)", u"String", u"2026/12/14"},
    {u"CStr(True)", u"String", u"True"},
    {u"Hex(459)", u"String", u"1CB"},
    {u"Hex(-1)", u"String", u"FFFF"},
    {u"Oct(459)", u"String", u"713"},
    {u"Fix(-99.8)", u"Double", u"-99"},
    {u"Int(-99.8)", u"Double", u"-100"},
    {u"Int(99.8)", u"Double", u"99"},
    {u"Round(2.5)", u"Double", u"2"},
    {u"Round(3.5)", u"Double", u"4"},
    {u"Round(3.14159, 2)", u"Double", u"3.14"},
    // Mathematics.
    {u"Abs(-50.3)", u"Double", u"50.3"},
    {u"4 * Atn(1)", u"Double", u"3.14159265358979"},
    {u"Cos(0)", u"Double", u"1"},
    {u"Exp(1)", u"Double", u"2.71828182845905"},
    {u"Log(100) / Log(10)", u"Double", u"2"},
    {u"Rnd(-1)", u"Single", u"0.224007"},
    {u"Rnd(0)", u"Single", u"0.224007"},
    {u"Sgn(-2.4)", u"Integer", u"-1"},
    {u"Sin(0)", u"Double", u"0"},
    {u"Sqr(23)", u"Double", u"4.79583152331272"},
    {u"Tan(0)", u"Double", u"0"},
    // Dates and times.
    {u"Date", u"Date", u"2026/12/14"},
    {u"Time", u"Date", u"15:04:05"},
    {u"Now", u"Date", u"2026/12/14 15:04:05"},
    {u"Now()", u"Date", u"2026/12/14 15:04:05"},
    {u"Timer", u"Single", u"54245.25"},
    {u"Year(#October 19, 1962#)", u"Integer", u"1962"},
    {u"Month(#October 19, 1962#)", u"Integer", u"10"},
    {u"Day(#October 19, 1962#)", u"Integer", u"19"},
    {u"Hour(#4:35:17 PM#)", u"Integer", u"16"},
    {u"Minute(#4:35:17 PM#)", u"Integer", u"35"},
    {u"Second(#4:35:17 PM#)", u"Integer", u"17"},
    {u"Weekday(#October 19, 1962#)", u"Integer", u"6"},
    {u"Weekday(Date, vbMonday)", u"Integer", u"1"},
    {u"WeekdayName(6)", u"String", u"星期五"},
    {u"WeekdayName(6, True)", u"String", u"周五"},
    {u"MonthName(10)", u"String", u"十月"},
    {u"MonthName(10, True)", u"String", u"10月"},
    {u"DateAdd(\"m\", 1, \"31-Jan-95\")", u"Date", u"1995/2/28"},
    {u"DateAdd(\"m\", 1, \"31-Jan-96\")", u"Date", u"1996/2/29"},
    {u"DateAdd(\"n\", 56, Now)", u"Date", u"2026/12/14 16:00:05"},
    {u"DateDiff(\"d\", Date, #1/1/2027#)", u"Long", u"18"},
    {u"DateDiff(\"yyyy\", #12/31/2026#, #1/1/2027#)", u"Long", u"1"},
    {u"DateDiff(\"h\", #10:59#, #11:00#)", u"Long", u"1"},
    {u"DatePart(\"q\", Date)", u"Integer", u"4"},
    {u"DatePart(\"ww\", Date)", u"Integer", u"51"},
    {u"DatePart(\"ww\", #1/1/2027#, vbMonday, vbFirstFourDays)", u"Integer", u"53"},
    {u"DateSerial(1990 - 10, 8 - 2, 1 - 1)", u"Date", u"1980/5/31"},
    {u"DateValue(\"September 11, 1963\")", u"Date", u"1963/9/11"},
    {u"TimeSerial(12 - 6, -15, 0)", u"Date", u"5:45:00"},
    {u"TimeValue(\"4:35:17 PM\")", u"Date", u"16:35:17"},
    {u"IsDate(\"October 19, 1962\")", u"Boolean", u"True"},
    {u"IsDate(\"Hello\")", u"Boolean", u"False"},
    // Inspection and arrays.
    {u"IsArray(Array(1))", u"Boolean", u"True"},
    {u"IsEmpty(Empty)", u"Boolean", u"True"},
    {u"IsNull(Null)", u"Boolean", u"True"},
    {u"IsNumeric(\"459.95\")", u"Boolean", u"True"},
    {u"IsNumeric(\"45 Help\")", u"Boolean", u"False"},
    {u"IsObject(Nothing)", u"Boolean", u"True"},
    {u"TypeName(\"VBScript\")", u"String", u"String"},
    {u"TypeName(Null)", u"String", u"Null"},
    {u"VarType(Array(1))", u"Integer", u"8204"},
    {u"VarType(\"VBScript\")", u"Integer", u"8"},
    {u"Array(10, 20, 30)(2)", u"Integer", u"30"},
    {u"Array(10, 20, 30)", u"Variant()", NoText},
    {u"LBound(Array(10, 20, 30))", u"Long", u"0"},
    {u"UBound(Array(10, 20, 30))", u"Long", u"2"},
    // Formatting.
    {u"FormatNumber(1234.5)", u"String", u"1,234.50"},
    {u"FormatNumber(-0.5, 2, vbFalse, vbTrue)", u"String", u"(.50)"},
    {u"FormatNumber(2.5, 0)", u"String", u"3"},
    {u"FormatCurrency(1234.5)", u"String", u"￥1,234.50"},
    {u"FormatCurrency(-1234.5)", u"String", u"￥-1,234.50"},
    {u"FormatPercent(2 / 32)", u"String", u"6.25%"},
    {u"FormatDateTime(Now)", u"String", u"2026/12/14 15:04:05"},
    {u"FormatDateTime(Now, vbLongDate)", u"String", u"2026年12月14日"},
    {u"FormatDateTime(Now, vbShortDate)", u"String", u"2026/12/14"},
    {u"FormatDateTime(#9:04:05#, vbLongTime)", u"String", u"9:04:05"},
    {u"FormatDateTime(#9:04:05#, vbShortTime)", u"String", u"09:04"},
};

} // namespace

// CInt(2.5) and Round(2.5) both give 2, yet FormatNumber(2.5, 0) gives 3. CCur keeps four
// decimals, so 543.214588 * 2 = 1086.429176 becomes 1086.4292. VarType(Array(1)) is 8204: the
// array flag 8192 plus 12 for Variant. DateSerial's day 0 rolls back to the last day of the month
// before, and TimeSerial with -15 minutes from hour 6 gives 5:45. Rows reading the clock share one
// instant: Timer's 54245.25 is 15·3600 + 4·60 + 5 seconds plus a quarter.
TEST(EvaluatorFunctions, EachGivesItsDocumentedResult) { expectRows(FunctionRows); }

// Every function in the seven groups must appear as a whole word in at least one row's expression,
// so a new function cannot go without a row. The word boundaries on both sides keep LenB from
// satisfying Len and LeftB from satisfying Left. QRegularExpression matches case-sensitively by
// default, so a row must spell the name exactly as its group does.
TEST(EvaluatorFunctions, EveryBuiltInFunctionHasARow)
{
    QStringList expressions;
    for (const Row& row : FunctionRows)
        expressions << QString::fromUtf16(row.expression);
    // Newlines are not word characters, so the end of one row never runs into the start of the
    // next to form a false word.
    const QString all = expressions.join(u'\n');
    // Counts every function visited, for the total checked at the end.
    int functions = 0;
    // Only these seven groups are searched; a function listed in none of them escapes both checks.
    for (auto group : {Evaluator::textFunctions(), Evaluator::byteFunctions(), Evaluator::conversionFunctions(),
                       Evaluator::mathFunctions(), Evaluator::dateFunctions(), Evaluator::inspectionFunctions(),
                       Evaluator::formatFunctions()}) {
        for (const Evaluator::Function& f : group) {
            ++functions;
            // The name goes into the pattern as it stands, between the two word boundaries.
            const QRegularExpression call(QStringLiteral("\\b%1\\b").arg(f.name.toString()));
            // On failure the message names the function that has no row.
            EXPECT_TRUE(call.match(all).hasMatch()) << f.name.toString().toStdString();
        }
    }
    // Fixing the total at 89 makes any added or removed function fail here until this number is
    // changed, and for an addition, a row is written as well.
    EXPECT_EQ(functions, 89); // the functions an expression can call
}
