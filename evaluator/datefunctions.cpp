/*
 * Implements the date and time built-ins over the Dates helpers. The clock functions read
 * context.now(), and the field functions split a serial into DateTime parts. DateAdd, DateDiff and
 * DatePart share one interval parser and Monday- or Sunday-based week arithmetic. DateSerial and
 * TimeSerial build serials from numbers that may run past their ranges. Every argument is read as
 * a date through toDateSerial with context.currentYear(), so a text without a year takes the
 * context's year. A Null date mostly comes back as Null. A Null interval, a Null DateAdd count and
 * any Null argument to DateSerial or TimeSerial fail with InvalidUseOfNull. Every function is
 * registered in DateFunctions and exposed by dateFunctions.
 */
#include "dates.h"
#include "functions.h"

#include <cmath>
#include <limits>

namespace Evaluator {

namespace {

using Dates::DateTime;

// On a Chinese system the week starts on Monday and week 1 is the week of 1 January.
constexpr int SystemFirstDayOfWeek = 2;
constexpr int SystemFirstWeekOfYear = 1;

// Seconds since midnight, 0 .. 86399 for a split DateTime.
int secondsOfDay(const DateTime& t) { return t.hour * 3600 + t.minute * 60 + t.second; }

double serialOf(const DateTime& t)
{
    // Dates::serialOf applies the sign rule for days before 1899/12/30.
    return Dates::serialOf(Dates::dayNumber(t.year, t.month, t.day), secondsOfDay(t));
}

DateTime nowParts(Context& context)
{
    // Date, Time, Now and Timer all read this one clock value, so they agree within one context.
    const QDateTime& now = context.now();
    return {now.date().year(), now.date().month(),  now.date().day(),
            now.time().hour(), now.time().minute(), now.time().second()};
}

Value today(Context& context)
{
    DateTime t = nowParts(context);
    // Clearing the time leaves midnight, so Date gives a whole-day serial.
    t.hour = t.minute = t.second = 0;
    return Value::date(serialOf(t));
}

Value date(Context& context, Arguments) { return today(context); }
// The time alone sits on day 0, so it reads as a time of 1899/12/30.
Value time(Context& context, Arguments) { return Value::date(secondsOfDay(nowParts(context)) / 86400.0); }
Value now(Context& context, Arguments) { return Value::date(serialOf(nowParts(context))); }

// Seconds since midnight, to the millisecond the clock gives.
Value timer(Context& context, Arguments) { return Value::single(context.now().time().msecsSinceStartOfDay() / 1000.0); }

DateTime partsOf(Context& context, const Value& v) { return Dates::split(toDateSerial(v, context.currentYear())); }

// The pointer to member picks which part of the split date is returned, so Year through Second
// share this one body.
template <int DateTime::*Field>
Value field(Context& context, Arguments a)
{
    if (a[0].isNull())
        return a[0];
    return Value::integer(partsOf(context, a[0]).*Field);
}

// A first day of the week: 1 (Sunday) .. 7, 0 for the system's.
int firstDayOfWeek(Arguments a, std::size_t index)
{
    // Values from 0 to 7 are accepted, and 0 stands for the system's first day, which is Monday
    // (2).
    const int day = boundedArgument(a, index, 1, 0, 7);
    return day == 0 ? SystemFirstDayOfWeek : day;
}

int firstWeekOfYear(Arguments a, std::size_t index)
{
    // Rule values from 0 to 3 are accepted, and 0 stands for the system's rule, which is the week
    // of 1 January (1).
    const int rule = boundedArgument(a, index, 1, 0, 3);
    return rule == 0 ? SystemFirstWeekOfYear : rule;
}

// The day's place in a week that starts on firstDay: 1 .. 7.
int dayOfWeek(long long dayNumber, int firstDay) { return (Dates::weekday(dayNumber) - firstDay + 7) % 7 + 1; }

// Steps back to the week's first day, so every day of one week maps to the same day number.
long long weekStart(long long dayNumber, int firstDay) { return dayNumber - (dayOfWeek(dayNumber, firstDay) - 1); }

// The first day of week 1 of a year: the week of 1 January, the first with four days of the
// year, or the first whole week.
long long firstWeekStart(int year, int firstDay, int rule)
{
    // daysInYear is how many days of January 1's week fall in the new year. Take a Friday 1
    // January with weeks starting on Monday: start is the Monday of 28 December and daysInYear is
    // 3. Rule 2 then moves week 1 to 4 January, and so does rule 3, since that week does not start
    // on 1 January.
    const long long january1 = Dates::dayNumber(year, 1, 1);
    const long long start = weekStart(january1, firstDay);
    const long long daysInYear = 7 - (january1 - start);
    if ((rule == 2 && daysInYear < 4) || (rule == 3 && start != january1))
        return start + 7;
    return start;
}

int weekOfYear(long long dayNumber, int year, int firstDay, int rule)
{
    const long long start = weekStart(dayNumber, firstDay);
    // Under rules 2 and 3, the last days of December can already lie in week 1 of the next year.
    // Only those rules make this check.
    if (rule != 1 && start >= firstWeekStart(year + 1, firstDay, rule))
        return 1;
    long long first = firstWeekStart(year, firstDay, rule);
    // Days in early January before this year's week 1 count from the previous year's week 1, so
    // they get its last week number.
    if (start < first)
        first = firstWeekStart(year - 1, firstDay, rule);
    return static_cast<int>((start - first) / 7 + 1);
}

Value weekdayOf(Context& context, Arguments a)
{
    // The first day is read before the Null test, so a bad second argument fails even when the
    // date is Null.
    const int firstDay = firstDayOfWeek(a, 1);
    if (a[0].isNull())
        return a[0];
    return Value::integer(dayOfWeek(Dates::dayNumberOf(toDateSerial(a[0], context.currentYear())), firstDay));
}

Value weekdayName(Context&, Arguments a)
{
    const int n = boundedArgument(a, 0, 1, 1, 7);
    const bool abbreviated = a.size() > 1 && toBoolean(a[1]);
    const int firstDay = firstDayOfWeek(a, 2);
    // n counts from firstDay. With firstDay 2 (Monday), n = 1 gives (0+1)%7+1 = 2, which is
    // Monday's name, and n = 7 wraps round to 1, Sunday.
    return Value::string(Dates::weekdayName((n - 1 + firstDay - 1) % 7 + 1, abbreviated));
}

Value monthName(Context&, Arguments a)
{
    const int month = boundedArgument(a, 0, 1, 1, 12);
    return Value::string(Dates::monthName(month, a.size() > 1 && toBoolean(a[1])));
}

enum class Interval { Year, Quarter, Month, DayOfYear, Day, Weekday, Week, Hour, Minute, Second };

Interval intervalOf(const Value& v)
{
    // Names match without regard to case. Note that "y" is the day of the year and "w" the
    // weekday, while "ww" is the week.
    static constexpr std::pair<QStringView, Interval> Names[] = {
        // clang-format off
        {u"yyyy", Interval::Year}, {u"q", Interval::Quarter}, {u"m", Interval::Month},
        {u"y", Interval::DayOfYear}, {u"d", Interval::Day}, {u"w", Interval::Weekday},
        {u"ww", Interval::Week}, {u"h", Interval::Hour}, {u"n", Interval::Minute}, {u"s", Interval::Second},
        // clang-format on
    };
    if (v.isNull())
        fail(RunTimeError::InvalidUseOfNull);
    const QString name = toText(v);
    for (const auto& [spelling, interval] : Names)
        if (name.compare(spelling, Qt::CaseInsensitive) == 0)
            return interval;
    fail(RunTimeError::InvalidProcedureCall);
}

// A date moved by whole months, its day kept where the month has it and else the month's last.
double addMonths(DateTime t, long long months)
{
    // The date becomes a month count from year 0. The division below floors even for negative
    // totals. Example: 2024/1/31 plus 1 month gives 2024, month 2, and the day is clipped to 29.
    const long long total = t.year * 12LL + (t.month - 1) + months;
    const long long year = total >= 0 ? total / 12 : (total - 11) / 12;
    if (year < 100 || year > 9999)
        fail(RunTimeError::InvalidProcedureCall);
    t.year = static_cast<int>(year);
    t.month = static_cast<int>(total - year * 12) + 1;
    t.day = std::min(t.day, Dates::daysInMonth(t.year, t.month));
    return serialOf(t);
}

Value dateAdd(Context& context, Arguments a)
{
    const Interval interval = intervalOf(a[0]);
    if (a[1].isNull())
        fail(RunTimeError::InvalidUseOfNull);
    // The count is converted before the date's Null test, so a Null count fails while a Null date
    // gives Null.
    const std::int32_t number = toLong(a[1]);
    if (a[2].isNull())
        return a[2];
    const double serial = toDateSerial(a[2], context.currentYear());
    const DateTime t = Dates::split(serial);
    double result = 0;
    switch (interval) {
    case Interval::Year: result = addMonths(t, static_cast<long long>(number) * 12); break;
    case Interval::Quarter: result = addMonths(t, static_cast<long long>(number) * 3); break;
    case Interval::Month: result = addMonths(t, static_cast<long long>(number)); break;
    case Interval::DayOfYear:
    case Interval::Day:
    // Day, DayOfYear and Weekday all add plain days. Going through the linear count keeps
    // arithmetic across 1899/12/30 right: -1.25 (1899/12/29 6:00) is -0.75 linear, plus 1 is 0.25,
    // which is 1899/12/30 6:00.
    case Interval::Weekday: result = Dates::fromLinear(Dates::linear(serial) + number); break;
    case Interval::Week: result = Dates::fromLinear(Dates::linear(serial) + number * 7.0); break;
    case Interval::Hour: result = Dates::fromLinear(Dates::linear(serial) + number / 24.0); break;
    case Interval::Minute: result = Dates::fromLinear(Dates::linear(serial) + number / 1440.0); break;
    case Interval::Second: result = Dates::fromLinear(Dates::linear(serial) + number / 86400.0); break;
    }
    if (!Dates::inRange(result))
        fail(RunTimeError::InvalidProcedureCall);
    return Value::date(result);
}

// The count of interval boundaries crossed from one date to the other.
Value dateDiff(Context& context, Arguments a)
{
    const Interval interval = intervalOf(a[0]);
    const int firstDay = firstDayOfWeek(a, 3);
    firstWeekOfYear(a, 4);
    if (a[1].isNull() || a[2].isNull())
        return Value::null();
    const double s1 = toDateSerial(a[1], context.currentYear());
    const double s2 = toDateSerial(a[2], context.currentYear());
    const DateTime t1 = Dates::split(s1), t2 = Dates::split(s2);
    const long long d1 = Dates::dayNumberOf(s1), d2 = Dates::dayNumberOf(s2);
    long long n = 0;
    switch (interval) {
    // Only the boundaries crossed count, not the time elapsed: from 2024/12/31 to 2025/1/1 the
    // Year result is 1, and from 2025/1/1 back to 2024/12/31 it is -1.
    case Interval::Year: n = t2.year - t1.year; break;
    case Interval::Quarter: n = (t2.year * 4LL + (t2.month - 1) / 3) - (t1.year * 4LL + (t1.month - 1) / 3); break;
    case Interval::Month: n = (t2.year * 12LL + t2.month) - (t1.year * 12LL + t1.month); break;
    case Interval::DayOfYear:
    case Interval::Day: n = d2 - d1; break;
    // Weekday counts whole 7-day spans between the two days. Week instead counts how many week
    // starts lie between them, using firstDay.
    case Interval::Weekday: n = (d2 - d1) / 7; break;
    case Interval::Week: n = (weekStart(d2, firstDay) - weekStart(d1, firstDay)) / 7; break;
    // Hours, minutes and seconds are counted on the absolute day line, so a time difference can
    // cross midnight and 1899/12/30.
    case Interval::Hour: n = (d2 * 24 + t2.hour) - (d1 * 24 + t1.hour); break;
    case Interval::Minute: n = (d2 * 1440 + t2.hour * 60 + t2.minute) - (d1 * 1440 + t1.hour * 60 + t1.minute); break;
    case Interval::Second: n = (d2 * 86400 + secondsOfDay(t2)) - (d1 * 86400 + secondsOfDay(t1)); break;
    }
    // The count is returned as a Long, so it must fit in 32 bits.
    if (n < std::numeric_limits<std::int32_t>::min() || n > std::numeric_limits<std::int32_t>::max())
        fail(RunTimeError::Overflow);
    return Value::longValue(n);
}

Value datePart(Context& context, Arguments a)
{
    const Interval interval = intervalOf(a[0]);
    const int firstDay = firstDayOfWeek(a, 2);
    const int rule = firstWeekOfYear(a, 3);
    if (a[1].isNull())
        return a[1];
    const double serial = toDateSerial(a[1], context.currentYear());
    const DateTime t = Dates::split(serial);
    const long long day = Dates::dayNumberOf(serial);
    switch (interval) {
    case Interval::Year: return Value::integer(t.year);
    case Interval::Quarter: return Value::integer((t.month - 1) / 3 + 1);
    case Interval::Month: return Value::integer(t.month);
    // 1 January gives 1, and 31 December gives 365 or 366.
    case Interval::DayOfYear: return Value::integer(day - Dates::dayNumber(t.year, 1, 1) + 1);
    case Interval::Day: return Value::integer(t.day);
    case Interval::Weekday: return Value::integer(dayOfWeek(day, firstDay));
    case Interval::Week: return Value::integer(weekOfYear(day, t.year, firstDay, rule));
    case Interval::Hour: return Value::integer(t.hour);
    case Interval::Minute: return Value::integer(t.minute);
    case Interval::Second: return Value::integer(t.second);
    }
    return {};
}

// DateSerial(year, month, day): months and days beyond their range carry into the next, and a
// year of two digits is one of 1900 .. 1999.
Value dateSerial(Context&, Arguments a)
{
    // Any Null among the three arguments fails.
    if (anyNull(a))
        fail(RunTimeError::InvalidUseOfNull);
    long long year = toLong(a[0]);
    if (year >= 0 && year <= 99)
        year += 1900;
    // Months outside 1 .. 12 carry into the year through floor division. DateSerial(2024, 0, 1)
    // gives months = 24287, y = 2023 and month 12, which is 2023/12/1.
    const long long months = year * 12 + (toLong(a[1]) - 1);
    const long long y = months >= 0 ? months / 12 : (months - 11) / 12;
    const int month = static_cast<int>(months - y * 12) + 1;
    if (y < 100 || y > 9999)
        fail(RunTimeError::InvalidProcedureCall);
    // The day is added to the first of the month, so day 0 is the previous month's last day:
    // DateSerial(2024, 3, 0) is 2024/2/29.
    const double serial = Dates::serialOf(Dates::dayNumber(static_cast<int>(y), month, 1) + toLong(a[2]) - 1, 0);
    if (!Dates::inRange(serial))
        fail(RunTimeError::InvalidProcedureCall);
    return Value::date(serial);
}

Value timeSerial(Context&, Arguments a)
{
    if (anyNull(a))
        fail(RunTimeError::InvalidUseOfNull);
    // The seconds may be negative or more than a day, and fromLinear places them on the serial
    // line. 25:00:00 becomes 1899/12/31 1:00. An hour of -1 becomes -1 - 23/24, which is
    // 1899/12/29 23:00.
    const double seconds = toLong(a[0]) * 3600.0 + toLong(a[1]) * 60.0 + toLong(a[2]);
    const double serial = Dates::fromLinear(seconds / 86400);
    if (!Dates::inRange(serial))
        fail(RunTimeError::InvalidProcedureCall);
    return Value::date(serial);
}

Value dateValue(Context& context, Arguments a)
{
    if (a[0].isNull())
        return a[0];
    // trunc keeps the day for negative serials too: -1.25 becomes -1.
    return Value::date(std::trunc(toDateSerial(a[0], context.currentYear())));
}

Value timeValue(Context& context, Arguments a)
{
    if (a[0].isNull())
        return a[0];
    const double serial = toDateSerial(a[0], context.currentYear());
    // Before 1899/12/30 the fraction is negative but still counts forward, so its absolute value
    // is the time of day.
    return Value::date(std::fabs(serial - std::trunc(serial)));
}

// A Date, or a text that writes a date or a time; a number is no date.
Value isDate(Context& context, Arguments a)
{
    if (a[0].is(ValueType::Date))
        return Value::boolean(true);
    // Only texts are parsed. Numbers and other subtypes give False.
    if (!a[0].isString())
        return Value::boolean(false);
    return Value::boolean(Dates::parse(a[0].text, context.currentYear()).has_value());
}

const Function DateFunctions[] = {
    {u"Date", 0, 0, date},
    {u"Time", 0, 0, time},
    {u"Now", 0, 0, now},
    {u"Timer", 0, 0, timer},
    {u"Year", 1, 1, field<&DateTime::year>},
    {u"Month", 1, 1, field<&DateTime::month>},
    {u"Day", 1, 1, field<&DateTime::day>},
    {u"Hour", 1, 1, field<&DateTime::hour>},
    {u"Minute", 1, 1, field<&DateTime::minute>},
    {u"Second", 1, 1, field<&DateTime::second>},
    {u"Weekday", 1, 2, weekdayOf},
    {u"WeekdayName", 1, 3, weekdayName},
    {u"MonthName", 1, 2, monthName},
    {u"DateAdd", 3, 3, dateAdd},
    {u"DateDiff", 3, 5, dateDiff},
    {u"DatePart", 2, 4, datePart},
    {u"DateSerial", 3, 3, dateSerial},
    {u"DateValue", 1, 1, dateValue},
    {u"TimeSerial", 3, 3, timeSerial},
    {u"TimeValue", 1, 1, timeValue},
    {u"IsDate", 1, 1, isDate},
};

} // namespace

std::span<const Function> dateFunctions() { return DateFunctions; }

} // namespace Evaluator
