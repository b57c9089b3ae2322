// The Variant's subtypes meeting each other: coercions, the widening of results, Null going
// through, dates as numbers, strings of bytes, and the named constants.
#include "support/evaluatorrows.h"

using namespace EvaluatorRows;

// Each row pins the subtype as well as the text: + joins two strings as "12" but adds once a side
// is a number, & turns numbers and Booleans into text, and dates act as day numbers, so
// #12/14/2026# equals 46370, adding 1 gives the next day, and midnight on the 15th less noon on
// the 14th leaves 0.5.
TEST(EvaluatorVariants, CoercionsFollowTheSubtypes)
{
    // Overflow widens one step: 32767 + 1 leaves Integer for Long and 2147483647 + 1 leaves Long
    // for Double, while a Byte sum stays Byte up to 255 (200 + 55) and becomes Integer at 256 or
    // below zero, as with -CByte(5).
    expectRows({
        {u"\"1\" + \"2\"", u"String", u"12"},
        {u"\"1\" + 2", u"Double", u"3"},
        {u"1 & 2", u"String", u"12"},
        {u"1.5 & True", u"String", u"1.5True"},
        {u"True + 0", u"Integer", u"-1"},
        {u"CInt(False) - CInt(True)", u"Integer", u"1"},
        {u"Empty + 1", u"Integer", u"1"},
        {u"Empty + Empty", u"Integer", u"0"},
        {u"True + Empty", u"Boolean", u"True"}, // beside one Empty the other comes back unchanged
        {u"Empty + CByte(7)", u"Byte", u"7"},
        {u"Empty - CByte(7)", u"Integer", u"-7"},
        {u"Empty & \"\"", u"String", u""},
        {u"x + \"a\"", u"String", u"a"}, // a variable never assigned is Empty
        {u"32767 + 1", u"Long", u"32768"},
        {u"-32768 \\ -1", u"Long", u"32768"},
        {u"2147483647 + 1", u"Double", u"2147483648"},
        {u"CByte(200) + CByte(55)", u"Byte", u"255"},
        {u"CByte(255) + CByte(1)", u"Integer", u"256"},
        {u"-CByte(5)", u"Integer", u"-5"},
        {u"Not CByte(0)", u"Byte", u"255"},
        {u"CCur(0.1) + 1", u"Currency", u"1.1"},
        {u"CCur(1) + 1.5", u"Double", u"2.5"},
        {u"CSng(1) + 1", u"Single", u"2"},
        {u"CSng(1) + 100000", u"Double", u"100001"},
        {u"CSng(1) / 4", u"Single", u"0.25"},
        {u"1 / 4", u"Double", u"0.25"},
        {u"#12/14/2026# + 1", u"Date", u"2026/12/15"},
        {u"1 + #12/14/2026 15:04:05#", u"Date", u"2026/12/15 15:04:05"},
        {u"#12/15/2026# - #12/14/2026 12:00#", u"Double", u"0.5"},
        {u"#12/14/2026# = 46370", u"Boolean", u"True"},
        {u"#1/1/2026# < #1/2/2026#", u"Boolean", u"True"},
        {u"CDate(0)", u"Date", u"0:00:00"},
        {u"#2026-12-14#", u"Date", u"2026/12/14"},
        {u"\"10\" < \"9\"", u"Boolean", u"True"},
        {u"1 < \"0\"", u"Boolean", u"True"}, // a number is below any string
        {u"Empty = \"\"", u"Boolean", u"True"},
        {u"True And 5", u"Integer", u"5"},
        {u"CBool(\"true\") And \"False\"", u"Boolean", u"False"},
        {u"&HFFFF + 0", u"Integer", u"-1"},
        {u"CStr(1E+15) & \"|\" & 1E-05", u"String", u"1E+15|1E-05"},
        {u"Nothing Is Nothing", u"Boolean", u"True"},
    });
}

// A Null operand makes the result Null unless the other operand alone decides it: False And
// anything is False, True Or anything is True, and False Imp anything is True, while Null And True
// has no answer and stays Null.
TEST(EvaluatorVariants, NullGoesThroughUnlessTheOtherOperandSettlesTheResult)
{
    // Concatenation differs: & takes a single Null as an empty string, so Null & "a" is "a", and
    // only two Nulls give Null; functions that return Null pass it on, so Abs(Null) + Sqr(4) is
    // still Null.
    expectRows({
        {u"Null", u"Null", NoText},
        {u"Null + 1", u"Null", NoText},
        {u"\"a\" + Null", u"Null", NoText},
        {u"Null * 0", u"Null", NoText},
        {u"Null = Null", u"Null", NoText},
        {u"-Null", u"Null", NoText},
        {u"Not Null", u"Null", NoText},
        {u"Null \\ 1", u"Null", NoText},
        {u"Null & \"a\"", u"String", u"a"},
        {u"Null & Null", u"Null", NoText},
        {u"Null And False", u"Boolean", u"False"},
        {u"Null And True", u"Null", NoText},
        {u"Null And 0", u"Integer", u"0"},
        {u"Null Or True", u"Boolean", u"True"},
        {u"Null Or False", u"Null", NoText},
        {u"Null Xor True", u"Null", NoText},
        {u"False Imp Null", u"Boolean", u"True"},
        {u"True Imp Null", u"Null", NoText},
        {u"Null Imp True", u"Boolean", u"True"},
        {u"Len(Null)", u"Null", NoText},
        {u"UCase(Null)", u"Null", NoText},
        {u"Mid(Null, 2)", u"Null", NoText},
        {u"InStr(Null, \"a\")", u"Null", NoText},
        {u"StrComp(\"a\", Null)", u"Null", NoText},
        {u"String(Null, \"a\")", u"Null", NoText},
        {u"Abs(Null) + Sqr(4)", u"Null", NoText},
        {u"Round(Null)", u"Null", NoText},
        {u"Hex(Null)", u"Null", NoText},
        {u"Year(Null)", u"Null", NoText},
        {u"DateDiff(\"d\", Null, Date)", u"Null", NoText},
        {u"IsNull(Null + 1)", u"Boolean", u"True"},
        {u"IsEmpty(Null)", u"Boolean", u"False"},
    });
    // Where a value is needed, Null is an error of its own.
    expectFailures({
        {u"CStr(Null)", Evaluator::RunTimeError::InvalidUseOfNull},
        {u"CInt(Null)", Evaluator::RunTimeError::InvalidUseOfNull},
        {u"Left(\"abc\", Null)", Evaluator::RunTimeError::InvalidUseOfNull},
        {u"Replace(Null, \"a\", \"b\")", Evaluator::RunTimeError::InvalidUseOfNull},
        {u"StrReverse(Null)", Evaluator::RunTimeError::InvalidUseOfNull},
        {u"Asc(Null)", Evaluator::RunTimeError::InvalidUseOfNull},
        {u"FormatNumber(Null)", Evaluator::RunTimeError::InvalidUseOfNull},
        {u"DateSerial(2026, Null, 1)", Evaluator::RunTimeError::InvalidUseOfNull},
    });
}

// Strings are counted in bytes, two to a character, and a lone byte from ChrB stays in the string:
// LenB(ChrB(65)) is 1, yet Len gives 0 because one byte makes no whole character.
TEST(EvaluatorVariants, StringsOfBytesPairUpAnew)
{
    // Joining pairs the bytes again from the start: 2 + 1 + 2 gives LenB 5, the middle byte pairs
    // with the first byte of "b", and the odd byte left at the end shows no character; LeftB and
    // RightB of one character give its two bytes, which join back into it.
    expectRows({
        {u"LenB(ChrB(65))", u"Long", u"1"},
        {u"Len(ChrB(65))", u"Long", u"0"},
        {u"\"x\" & ChrB(65) & \"b\"", u"String", u"x扁"}, // bytes 78 00 41 62 00: U+0078 U+6241
        {u"LenB(\"x\" & ChrB(65) & \"b\")", u"Long", u"5"},
        {u"AscB(MidB(\"啊\", 2))", u"Integer", u"85"},
        {u"ChrB(65) = \"\"", u"Boolean", u"False"},
        {u"LeftB(\"啊\", 1) & RightB(\"啊\", 1)", u"String", u"啊"},
    });
}

// Constant names match whatever their case, as VBTEXTCOMPARE shows, and each has a fixed subtype:
// Integer for the small ones, Long for the colour and error values.
TEST(EvaluatorVariants, NamedConstantsHaveTheirValues)
{
    // vbNullString adds nothing to the length, so vbTab & vbNullChar & vbNullString counts 2.
    expectRows({
        {u"vbCrLf = Chr(13) & Chr(10)", u"Boolean", u"True"},
        {u"Len(vbTab & vbNullChar & vbNullString)", u"Long", u"2"},
        {u"VBTEXTCOMPARE", u"Integer", u"1"},
        {u"vbSaturday", u"Integer", u"7"},
        {u"vbLongDate", u"Integer", u"1"},
        {u"vbUseDefault", u"Integer", u"-2"},
        {u"vbString", u"Integer", u"8"},
        {u"vbWhite", u"Long", u"16777215"},
        {u"vbObjectError", u"Long", u"-2147221504"},
        {u"vbUnknown", u"Empty", u""}, // not a constant: a variable never assigned
    });
}
