/*
 * Finds the built-in functions and the named constants by name without regard to case, and holds
 * the argument helpers the function groups share. findFunction binary-searches a table of pointers
 * to every group's functions, sorted without regard to case once, on first use; findConstant scans
 * a fixed table. The helpers turn arguments into bounded whole numbers, and any number outside its
 * range fails as an invalid procedure call.
 */
#include "functions.h"
#include "lexer.h"

#include <algorithm>
#include <vector>

namespace Evaluator {

namespace {

// Names compared without regard to case, for a sorted table.
bool lessName(QStringView a, QStringView b) { return a.compare(b, Qt::CaseInsensitive) < 0; }

// Built on the first lookup and kept as a static from then on; its pointers lead into the spans
// each group returns.
const std::vector<const Function*>& sortedFunctions()
{
    static const std::vector<const Function*> table = [] {
        std::vector<const Function*> all;
        for (std::span<const Function> group :
             {textFunctions(), byteFunctions(), conversionFunctions(), mathFunctions(), dateFunctions(),
              inspectionFunctions(), formatFunctions()})
            for (const Function& f : group)
                all.push_back(&f);
        std::sort(all.begin(), all.end(),
                  [](const Function* x, const Function* y) { return lessName(x->name, y->name); });
        return all;
    }();
    return table;
}

// A String constant sets text; every other constant leaves text null and uses number. vbNullChar's
// text is sized explicitly at one character.
struct Constant {
    QStringView name;
    std::int32_t number;
    QStringView text; // a String constant when number is 0 and text is set
};

// The language's named constants: comparison, date and time, date formats, tristates, strings,
// the VarType numbers and colours, and the message-box answers and styles.
// clang-format off
constexpr Constant Constants[] = {
    {u"vbBinaryCompare", 0, {}}, {u"vbTextCompare", 1, {}},
    {u"vbUseSystemDayOfWeek", 0, {}}, {u"vbSunday", 1, {}}, {u"vbMonday", 2, {}}, {u"vbTuesday", 3, {}},
    {u"vbWednesday", 4, {}}, {u"vbThursday", 5, {}}, {u"vbFriday", 6, {}}, {u"vbSaturday", 7, {}},
    {u"vbUseSystem", 0, {}}, {u"vbFirstJan1", 1, {}}, {u"vbFirstFourDays", 2, {}}, {u"vbFirstFullWeek", 3, {}},
    {u"vbGeneralDate", 0, {}}, {u"vbLongDate", 1, {}}, {u"vbShortDate", 2, {}}, {u"vbLongTime", 3, {}},
    {u"vbShortTime", 4, {}},
    {u"vbUseDefault", -2, {}}, {u"vbTrue", -1, {}}, {u"vbFalse", 0, {}},
    {u"vbCr", 0, u"\r"}, {u"vbLf", 0, u"\n"}, {u"vbCrLf", 0, u"\r\n"}, {u"vbNewLine", 0, u"\r\n"},
    {u"vbTab", 0, u"\t"}, {u"vbFormFeed", 0, u"\f"}, {u"vbVerticalTab", 0, u"\v"},
    {u"vbNullChar", 0, QStringView(u"\0", 1)}, {u"vbNullString", 0, u""},
    {u"vbEmpty", 0, {}}, {u"vbNull", 1, {}}, {u"vbInteger", 2, {}}, {u"vbLong", 3, {}}, {u"vbSingle", 4, {}},
    {u"vbDouble", 5, {}}, {u"vbCurrency", 6, {}}, {u"vbDate", 7, {}}, {u"vbString", 8, {}}, {u"vbObject", 9, {}},
    {u"vbError", 10, {}}, {u"vbBoolean", 11, {}}, {u"vbVariant", 12, {}}, {u"vbDataObject", 13, {}},
    {u"vbDecimal", 14, {}}, {u"vbByte", 17, {}}, {u"vbArray", 8192, {}},
    {u"vbBlack", 0x000000, {}}, {u"vbRed", 0x0000FF, {}}, {u"vbGreen", 0x00FF00, {}}, {u"vbYellow", 0x00FFFF, {}},
    {u"vbBlue", 0xFF0000, {}}, {u"vbMagenta", 0xFF00FF, {}}, {u"vbCyan", 0xFFFF00, {}}, {u"vbWhite", 0xFFFFFF, {}},
    {u"vbOKOnly", 0, {}}, {u"vbOKCancel", 1, {}}, {u"vbAbortRetryIgnore", 2, {}}, {u"vbYesNoCancel", 3, {}},
    {u"vbYesNo", 4, {}}, {u"vbRetryCancel", 5, {}}, {u"vbCritical", 16, {}}, {u"vbQuestion", 32, {}},
    {u"vbExclamation", 48, {}}, {u"vbInformation", 64, {}}, {u"vbDefaultButton1", 0, {}},
    {u"vbDefaultButton2", 256, {}}, {u"vbDefaultButton3", 512, {}}, {u"vbDefaultButton4", 768, {}},
    {u"vbApplicationModal", 0, {}}, {u"vbSystemModal", 4096, {}},
    {u"vbOK", 1, {}}, {u"vbCancel", 2, {}}, {u"vbAbort", 3, {}}, {u"vbRetry", 4, {}}, {u"vbIgnore", 5, {}},
    {u"vbYes", 6, {}}, {u"vbNo", 7, {}},
    {u"vbObjectError", -2147221504, {}},
};
// clang-format on

} // namespace

const Function* findFunction(QStringView name)
{
    const std::vector<const Function*>& table = sortedFunctions();
    const auto it = std::lower_bound(table.begin(), table.end(), name,
                                     [](const Function* f, QStringView n) { return lessName(f->name, n); });
    // lower_bound gives the first name not less than the one sought; sameName then confirms it, so
    // a name that falls between two entries gives nullptr.
    return it != table.end() && sameName((*it)->name, name) ? *it : nullptr;
}

std::optional<Value> findConstant(QStringView name)
{
    // Every constant starts with vb and is at least four characters long (vbCr), so any other name
    // skips the scan.
    if (name.size() < 4 || !sameName(name.first(2), u"vb"))
        return std::nullopt;
    for (const Constant& c : Constants) {
        if (!sameName(c.name, name))
            continue;
        if (!c.text.isNull())
            return Value::string(c.text.toString());
        return Value::wholeNumber(c.number);
    }
    return std::nullopt;
}

std::int32_t boundedArgument(Arguments a, std::size_t index, std::int32_t fallback, std::int32_t low, std::int32_t high)
{
    // When the argument is left out, the fallback is used and is range-checked like any given
    // value.
    const std::int32_t v = longArgument(a, index, fallback);
    if (v < low || v > high)
        fail(RunTimeError::InvalidProcedureCall);
    return v;
}

std::int32_t countOf(const Value& v)
{
    const std::int32_t n = toLong(v);
    if (n < 0)
        fail(RunTimeError::InvalidProcedureCall);
    return n;
}

std::int32_t positionOf(const Value& v)
{
    const std::int32_t n = toLong(v);
    if (n < 1)
        fail(RunTimeError::InvalidProcedureCall);
    return n;
}

SearchArguments searchArguments(Arguments a)
{
    // A start position exists only when there are three or more arguments, and compare is read
    // only as the fourth. Trace: InStr("abc", "b") gives start 1, searched "abc", sought "b",
    // binary compare.
    const bool withStart = a.size() > 2;
    return {withStart ? positionOf(a[0]) : 1, textCompare(a, 3), a[withStart ? 1 : 0], a[withStart ? 2 : 1]};
}

bool anyNull(Arguments a)
{
    return std::any_of(a.begin(), a.end(), [](const Value& v) { return v.isNull(); });
}

// A compare left out is binary; any number but 0 or 1 fails.
bool textCompare(Arguments a, std::size_t index) { return boundedArgument(a, index, 0, 0, 1) == 1; }

Value builtString(Context& context, QString s)
{
    // The string is charged against the evaluation's bounds before the Value is made.
    context.reserveString(s.size());
    return Value::string(std::move(s));
}

} // namespace Evaluator
