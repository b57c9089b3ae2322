/*
 * Implements the text built-ins listed in TextFunctions; each handler takes the Context and its
 * arguments and returns a Value. Most give Null for a Null text, but Replace, StrReverse, Join,
 * Split and Filter fail on one instead. Each result whose size depends on the input is built
 * through builtString, or announced to the context through reserveString or extendArray before it
 * is made. Searches run through TextFinder, and textual comparisons go through case folding or
 * compareText.
 */
#include "functions.h"
#include "operators.h"
#include "search.h"

#include "conversion/codepage.h"

#include <QCollator>
#include <algorithm>

namespace Evaluator {

namespace {

Value len(Context&, Arguments a)
{
    if (a[0].isNull())
        return a[0];
    // Counts UTF-16 code units, so a character outside the basic plane counts as 2.
    return Value::longValue(toText(a[0]).size());
}

Value left(Context& context, Arguments a)
{
    if (a[0].isNull())
        return a[0];
    const std::int32_t n = countOf(a[1]);
    // QString::left returns the whole text when n exceeds its length.
    return builtString(context, toText(a[0]).left(n));
}

Value right(Context& context, Arguments a)
{
    if (a[0].isNull())
        return a[0];
    const std::int32_t n = countOf(a[1]);
    return builtString(context, toText(a[0]).right(n));
}

Value mid(Context& context, Arguments a)
{
    if (a[0].isNull())
        return a[0];
    const std::int32_t start = positionOf(a[1]);
    // A length of -1 asks QString::mid for everything from start on: Mid("hello", 2, 3) is "ell",
    // and Mid("hello", 2) is "ello".
    const std::int32_t length = a.size() > 2 ? countOf(a[2]) : -1;
    return builtString(context, toText(a[0]).mid(start - 1, length));
}

// Only the blank itself is trimmed, not tabs or the ideographic space.
QStringView trimmed(QStringView s, bool front, bool back)
{
    while (front && s.startsWith(u' '))
        s = s.sliced(1);
    while (back && s.endsWith(u' '))
        s.chop(1);
    return s;
}

template <bool Front, bool Back>
Value trim(Context& context, Arguments a)
{
    if (a[0].isNull())
        return a[0];
    return builtString(context, trimmed(toText(a[0]), Front, Back).toString());
}

Value lowerCase(Context& context, Arguments a)
{
    return a[0].isNull() ? a[0] : builtString(context, toText(a[0]).toLower());
}

Value upperCase(Context& context, Arguments a)
{
    return a[0].isNull() ? a[0] : builtString(context, toText(a[0]).toUpper());
}

Value inStr(Context&, Arguments a)
{
    const SearchArguments s = searchArguments(a);
    if (s.searched.isNull() || s.sought.isNull())
        return Value::null();
    const QString searched = toText(s.searched);
    const QString sought = toText(s.sought);
    // An empty searched text gives 0 even when sought is empty too; an empty sought on its own
    // gives start.
    if (searched.isEmpty())
        return Value::longValue(0);
    if (sought.isEmpty())
        return Value::longValue(s.start);
    // firstIn takes a 0-based position and returns -1 when nothing is found, so adding 1 gives the
    // 1-based answer or 0: InStr("abcabc", "c") is 3.
    return Value::longValue(TextFinder(sought, s.text).firstIn(searched, s.start - 1) + 1);
}

// InStrRev(searched, sought [, start [, compare]]): the last occurrence that ends by start.
Value inStrRev(Context&, Arguments a)
{
    const std::int32_t start = longArgument(a, 2, -1);
    // start is -1 when omitted; 0 or anything below -1 fails, even before Null is checked.
    if (start == 0 || start < -1)
        fail(RunTimeError::InvalidProcedureCall);
    const bool text = textCompare(a, 3);
    if (a[0].isNull() || a[1].isNull())
        return Value::null();
    const QString searched = toText(a[0]);
    const QString sought = toText(a[1]);
    if (searched.isEmpty())
        return Value::longValue(0);
    // start counts from 1 and names the last unit a match may use, so it is also the number of
    // units searched.
    const qsizetype end = start == -1 ? searched.size() : start;
    if (end > searched.size())
        return Value::longValue(0);
    if (sought.isEmpty())
        return Value::longValue(end);
    // from is the last 0-based start whose match still ends by end: InStrRev("abcabc", "bc", 4)
    // has end 4 and from 2, lastIn finds the match at 1, and the result is 2.
    const qsizetype from = end - sought.size();
    if (from < 0)
        return Value::longValue(0);
    return Value::longValue(TextFinder(sought, text).lastIn(searched, from) + 1);
}

// Replace(expression, find, replacement [, start [, count [, compare]]]): the text from start on,
// with up to count occurrences replaced.
Value replace(Context& context, Arguments a)
{
    for (std::size_t i = 0; i < 3; ++i)
        if (a[i].isNull())
            fail(RunTimeError::InvalidUseOfNull);
    const std::int32_t start = a.size() > 3 ? positionOf(a[3]) : 1;
    const std::int32_t limit = longArgument(a, 4, -1);
    if (limit < -1)
        fail(RunTimeError::InvalidProcedureCall);
    const bool text = textCompare(a, 5);
    const QString whole = toText(a[0]);
    const QString find = toText(a[1]);
    const QString replacement = toText(a[2]);
    // A start past the end of the text gives an empty string.
    if (start > whole.size())
        return Value::string({});
    const QStringView rest = QStringView(whole).sliced(start - 1);
    // Counted first, so that the result's length is known, and bounded, before it is built.
    const TextFinder finder(find, text);
    // Matches do not overlap, since each search resumes after the previous match: "aaaa" holds 2
    // of "aa", not 3. An empty find matches nothing.
    const auto eachFound = [&](auto&& step) {
        if (find.isEmpty())
            return;
        qint64 n = 0;
        for (qsizetype at = finder.firstIn(rest, 0); at >= 0 && (limit < 0 || n < limit);
             at = finder.firstIn(rest, at + find.size()), ++n)
            step(at);
    };
    qint64 found = 0;
    eachFound([&](qsizetype) { ++found; });
    // For "aaaa" with "aa" replaced by "b", the length is 4 + 2 * (1 - 2) = 2, and the result is
    // "bb".
    const qint64 length = rest.size() + found * (replacement.size() - find.size());
    context.reserveString(length);
    QString out;
    out.reserve(length);
    qsizetype copied = 0;
    // This second pass repeats the same searches under the same limit, so it replaces exactly the
    // matches that were counted.
    eachFound([&](qsizetype at) {
        out += rest.sliced(copied, at - copied);
        out += replacement;
        copied = at + find.size();
    });
    out += rest.sliced(copied);
    return Value::string(std::move(out));
}

Value strReverse(Context& context, Arguments a)
{
    if (a[0].isNull())
        fail(RunTimeError::InvalidUseOfNull);
    QString s = toText(a[0]);
    // Reverses code units, one by one.
    std::reverse(s.begin(), s.end());
    return builtString(context, std::move(s));
}

Value space(Context& context, Arguments a)
{
    const std::int32_t n = countOf(a[0]);
    context.reserveString(n);
    return Value::string(QString(n, u' '));
}

// The character of a code in the system code page (936); a code it does not define fails.
QChar characterOf(std::int32_t code)
{
    // Codes from -32768 to 65535 map onto 16 bits, a negative one by wrapping: -1 becomes 0xFFFF.
    if (code < -32768 || code > 65535)
        fail(RunTimeError::InvalidProcedureCall);
    const auto unit = static_cast<std::uint16_t>(code);
    const char16_t c = Cp936::charOf(unit);
    // charOf gives 0 for a code the table lacks; only code 0 itself may give character 0.
    if (c == 0 && unit != 0)
        fail(RunTimeError::InvalidProcedureCall);
    return QChar(c);
}

// String(number, character): a character given by its code is taken modulo 256.
Value string(Context& context, Arguments a)
{
    if (anyNull(a))
        return Value::null();
    const std::int32_t n = countOf(a[0]);
    QChar c;
    if (a[1].isString()) {
        // A string argument gives its first character and must not be empty.
        if (a[1].text.isEmpty())
            fail(RunTimeError::InvalidProcedureCall);
        c = a[1].text[0];
    } else {
        // The double modulo keeps a negative code in range: -1 gives 255 and 321 gives 65.
        c = characterOf((toLong(a[1]) % 256 + 256) % 256);
    }
    context.reserveString(n);
    return Value::string(QString(n, c));
}

// A textual comparison orders as a Chinese system does, letters without regard to case.
int compareText(const QString& x, const QString& y)
{
    // Built once per thread on first use; thread_local keeps threads from sharing one collator.
    thread_local QCollator collator = [] {
        QCollator c(QLocale(QLocale::Chinese, QLocale::China));
        c.setCaseSensitivity(Qt::CaseInsensitive);
        return c;
    }();
    const int c = collator.compare(x, y);
    return c < 0 ? -1 : c > 0 ? 1 : 0;
}

Value strComp(Context&, Arguments a)
{
    const bool text = textCompare(a, 2);
    if (a[0].isNull() || a[1].isNull())
        return Value::null();
    // Any argument that is not a string is turned into text before the comparison.
    const Value x = a[0].isString() ? a[0] : Value::string(toText(a[0]));
    const Value y = a[1].isString() ? a[1] : Value::string(toText(a[1]));
    // A textual comparison collates and a binary one compares code units; both give -1, 0 or 1 as
    // an Integer.
    return Value::integer(text ? compareText(x.text, y.text) : compareBinary(x, y));
}

QString nonEmptyText(const Value& v)
{
    if (v.isNull())
        fail(RunTimeError::InvalidUseOfNull);
    QString s = toText(v);
    if (s.isEmpty())
        fail(RunTimeError::InvalidProcedureCall);
    return s;
}

// The code of the first character in the system code page (936): a double-byte code reads as a
// negative Integer, as it does on a Chinese system; a character the code page lacks as "?".
Value asc(Context&, Arguments a)
{
    const QString s = nonEmptyText(a[0]);
    // A surrogate cannot be looked up on its own, so it reads as a character the code page lacks.
    const std::uint16_t code = s[0].isSurrogate() ? Cp936::NoCode : Cp936::codeOf(s[0].unicode());
    if (code == Cp936::NoCode)
        return Value::integer('?');
    // The int16_t cast makes every code from 0x8000 up negative.
    return Value::integer(static_cast<std::int16_t>(code));
}

// Gives the first UTF-16 unit; the int16_t cast likewise makes units from 0x8000 up negative.
Value ascW(Context&, Arguments a) { return Value::integer(static_cast<std::int16_t>(nonEmptyText(a[0])[0].unicode())); }

Value chr(Context&, Arguments a) { return Value::string(QString(characterOf(toLong(a[0])))); }

Value chrW(Context&, Arguments a)
{
    const std::int32_t n = toLong(a[0]);
    // Same range as Chr; a negative code wraps into 16 bits, so ChrW(-1) is U+FFFF.
    if (n < -32768 || n > 65535)
        fail(RunTimeError::InvalidProcedureCall);
    return Value::string(QString(QChar(static_cast<char16_t>(n))));
}

const Elements& elementsOf(const Value& v)
{
    if (!v.is(ValueType::Array))
        fail(v.isNull() ? RunTimeError::InvalidUseOfNull : RunTimeError::TypeMismatch);
    return *v.elements;
}

QString delimiter(Arguments a, std::size_t index)
{
    // With no delimiter given, a single space is used.
    if (index >= a.size())
        return QStringLiteral(" ");
    if (a[index].isNull())
        fail(RunTimeError::InvalidUseOfNull);
    return toText(a[index]);
}

Value join(Context& context, Arguments a)
{
    const Elements& elements = elementsOf(a[0]);
    const QString between = delimiter(a, 1);
    QStringList texts;
    qint64 length = 0;
    for (const Value& e : elements) {
        texts.append(toText(e));
        // Counts one delimiter for every element, one more than the join inserts, so the
        // reservation is never short.
        length += texts.back().size() + between.size();
    }
    context.reserveString(length);
    return Value::string(texts.join(between));
}

Value split(Context& context, Arguments a)
{
    if (a[0].isNull())
        fail(RunTimeError::InvalidUseOfNull);
    const QString whole = toText(a[0]);
    const QString between = delimiter(a, 1);
    const std::int32_t limit = longArgument(a, 2, -1);
    if (limit < -1)
        fail(RunTimeError::InvalidProcedureCall);
    const TextFinder finder(between, textCompare(a, 3));
    Elements pieces;
    // An empty text or a limit of 0 gives an empty array rather than one empty piece.
    if (whole.isEmpty() || limit == 0)
        return Value::array(std::move(pieces));
    context.reserveString(whole.size());
    qsizetype from = 0;
    // An empty delimiter skips the loop, so the whole text becomes one piece. A limit stops the
    // search at limit - 1 pieces, so the last piece keeps the rest: Split("a,b,c", ",", 2) gives
    // "a" and "b,c".
    while (!between.isEmpty() && (limit < 0 || std::ssize(pieces) < limit - 1)) {
        const qsizetype at = finder.firstIn(whole, from);
        if (at < 0)
            break;
        // The context is told each new size before the push.
        context.extendArray(std::ssize(pieces) + 1, 1);
        pieces.push_back(Value::string(whole.mid(from, at - from)));
        from = at + between.size();
    }
    context.extendArray(std::ssize(pieces) + 1, 1);
    pieces.push_back(Value::string(whole.mid(from)));
    return Value::array(std::move(pieces));
}

// Filter(strings, value [, include [, compare]]): the strings that hold value, or those that
// do not.
Value filter(Context& context, Arguments a)
{
    const Elements& elements = elementsOf(a[0]);
    if (a[1].isNull())
        fail(RunTimeError::InvalidUseOfNull);
    const QString sought = toText(a[1]);
    // include defaults to True, which keeps the strings holding value; False keeps the others.
    const bool include = a.size() > 2 ? toBoolean(a[2]) : true;
    const TextFinder finder(sought, textCompare(a, 3));
    Elements kept;
    for (const Value& e : elements) {
        QString s = toText(e);
        // An empty value is found in every string, so with include False nothing is kept.
        if ((sought.isEmpty() || finder.firstIn(s, 0) >= 0) == include) {
            context.extendArray(std::ssize(kept) + 1, 1);
            kept.push_back(Value::string(std::move(s)));
        }
    }
    return Value::array(std::move(kept));
}

// Each entry gives a name, the fewest and most arguments it takes, and its handler; Mid's 2 and 3
// match its own test of a.size() > 2.
const Function TextFunctions[] = {
    {u"Len", 1, 1, len},
    {u"Left", 2, 2, left},
    {u"Right", 2, 2, right},
    {u"Mid", 2, 3, mid},
    {u"InStr", 2, 4, inStr},
    {u"InStrRev", 2, 4, inStrRev},
    {u"Replace", 3, 6, replace},
    {u"StrReverse", 1, 1, strReverse},
    {u"UCase", 1, 1, upperCase},
    {u"LCase", 1, 1, lowerCase},
    {u"Trim", 1, 1, trim<true, true>},
    {u"LTrim", 1, 1, trim<true, false>},
    {u"RTrim", 1, 1, trim<false, true>},
    {u"Space", 1, 1, space},
    {u"String", 2, 2, string},
    {u"StrComp", 2, 3, strComp},
    {u"Asc", 1, 1, asc},
    {u"AscW", 1, 1, ascW},
    {u"Chr", 1, 1, chr},
    {u"ChrW", 1, 1, chrW},
    {u"Join", 1, 2, join},
    {u"Split", 1, 4, split},
    {u"Filter", 2, 4, filter},
};

} // namespace

std::span<const Function> textFunctions() { return TextFunctions; }

} // namespace Evaluator
