#pragma once
// Dates as the language keeps them: days since 1899/12/30 with the time of day as the fraction.
// Before that day the fraction still counts forward from midnight (-1.25 is 1899/12/29 6:00), so
// arithmetic across it goes through the linear count of days instead.
// Texts of dates and times follow a Chinese system: 2026/12/14, 2026年12月14日, 15:04:05.

#include <QString>
#include <QStringView>
#include <optional>

namespace Evaluator::Dates {

inline constexpr double FirstSerial = -657434; // 100/1/1
inline constexpr double LastSerial = 2958465 + 86399 / 86400.0; // 9999/12/31 23:59:59

struct DateTime {
    int year = 1899, month = 12, day = 30;
    int hour = 0, minute = 0, second = 0;
};

// Whether a day number lies between 100/1/1 and 9999/12/31.
bool inRange(double serial);

// The calendar day and the time of day, the time rounded to whole seconds.
DateTime split(double serial);

// The day number of a calendar day (proleptic Gregorian), any year.
long long dayNumber(int year, int month, int day);
int daysInMonth(int year, int month);

// Days as one line through 1899/12/30: the linear count of a serial and back.
double linear(double serial);
double fromLinear(double days);

// The serial of a calendar day at a time of day given in seconds (0 .. 86399).
double serialOf(long long dayNumber, int seconds);

// 1 for Sunday .. 7 for Saturday.
int weekday(long long dayNumber);
long long dayNumberOf(double serial);

// A year of two digits as a Chinese system reads it in a date: 0..29 are 2000..2029, 30..99 are
// 1930..1999.
int fullYear(int year, int digits);

// A date, a time or both written in a text: 2026/12/14, 2026-12-14, 2026年12月14日, 12/14/2026,
// 14-Dec-2026, Dec 14, 2026; 15:04, 15:04:05, 3:04 PM, 下午 3:04. Nothing when the text writes
// no valid date or time. A date without its year takes currentYear.
std::optional<double> parse(QStringView text, int currentYear);

QString shortDate(const DateTime& t); // 2026/12/14
QString longDate(const DateTime& t); // 2026年12月14日
QString longTime(const DateTime& t); // 15:04:05, 9:04:05
QString shortTime(const DateTime& t); // 15:04, 09:04
// The date, the time or both: the date alone at midnight, the time alone on 1899/12/30.
QString generalForm(double serial);

QString monthName(int month, bool abbreviated); // 十二月, 12月
QString weekdayName(int day, bool abbreviated); // 1 is Sunday: 星期日, 周日

} // namespace Evaluator::Dates
