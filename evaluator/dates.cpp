/*
 * Converts between serial dates and calendar parts, reads dates and times from texts, and writes
 * them in a Chinese system's style. Calendar days are counted from 1970/1/1 by the civil
 * algorithms and shifted by Epoch, so that 1899/12/30 is day 0. momentOf turns a serial into a day
 * and a rounded second of the day, and split, dayNumberOf and generalForm all start from it.
 * linear and fromLinear map the signed-fraction serial to a straight day line and back. parse runs
 * tokens, then sorts the tokens into date numbers, time numbers, a month name and a half of the
 * day, resolves the day with dayOf, and builds the serial with serialOf.
 */
#include "dates.h"

#include <QList>
#include <array>
#include <cmath>

namespace Evaluator::Dates {

namespace {

// Days from 1970/1/1 of a proleptic Gregorian day, and back (Howard Hinnant's algorithms).
long long daysFromCivil(long long y, int m, int d)
{
    // Treating January and February as months of the previous year puts the leap day at the end of
    // the counting year.
    y -= m <= 2;
    // Floors the division for negative years, so each era covers 400 whole years.
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const long long yoe = y - era * 400;
    const long long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const long long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // 719468 is the day count from 0000/3/1 to 1970/1/1, which makes 1970/1/1 day 0.
    return era * 146097 + doe - 719468;
}

struct Civil {
    long long year;
    int month, day;
};

Civil civilFromDays(long long z)
{
    z += 719468;
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const long long doe = z - era * 146097;
    const long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const long long mp = (5 * doy + 2) / 153;
    const int d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    const int m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    // Months 1 and 2 belong to the year after the March-based counting year.
    return {yoe + era * 400 + (m <= 2), m, d};
}

// The 1970-based count of 1899/12/30. dayNumber subtracts it, and split adds it back.
const long long Epoch = daysFromCivil(1899, 12, 30);

struct Moment {
    long long day;
    int seconds;
};

// The calendar day and the second of the day, rounded to the nearest second.
Moment momentOf(double serial)
{
    const double dayPart = std::trunc(serial);
    auto day = static_cast<long long>(dayPart);
    // The time is the absolute fraction, so -1.25 gives day -1 at 21600 seconds (6:00).
    auto seconds = static_cast<int>(std::llround(std::fabs(serial - dayPart) * 86400.0));
    // Rounding can reach 86400, as with 0.999999 days, so that carries into the next day.
    if (seconds >= 86400) {
        seconds -= 86400;
        ++day;
    }
    return {day, seconds};
}

QString twoDigits(int n) { return QString::number(n).rightJustified(2, u'0'); }

// ---- Reading a date or a time from a text.

struct Token {
    enum class Kind { Number, Month, Morning, Afternoon, Colon, Separator } kind;
    int value = 0;
    int digits = 0;
};

constexpr std::array<const char16_t*, 12> EnglishMonths = {
    u"january", u"february", u"march",     u"april",   u"may",      u"june",
    u"july",    u"august",   u"september", u"october", u"november", u"december",
};

// A month's English name or its first three letters; 0 for any other word.
int englishMonth(QStringView word)
{
    // Matching ignores case, and three letters are taken as a prefix: "sep" gives 9, while "sept"
    // matches no month.
    const QString lower = word.toString().toLower();
    for (int i = 0; i < 12; ++i) {
        const QStringView name(EnglishMonths[static_cast<std::size_t>(i)]);
        if (lower == name || (lower.size() == 3 && name.startsWith(lower)))
            return i + 1;
    }
    return 0;
}

bool isAsciiLetter(QChar c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }

// A date and a time take a dozen tokens at most; a text with many more is no date.
constexpr qsizetype MaxTokens = 24;

std::optional<QList<Token>> tokens(QStringView text)
{
    QList<Token> out;
    for (qsizetype i = 0; i < text.size();) {
        // Stops once more than MaxTokens tokens have been read, which bounds the work on long
        // texts.
        if (out.size() > MaxTokens)
            return std::nullopt;
        const QChar c = text[i];
        if (c >= u'0' && c <= u'9') {
            Token t{Token::Kind::Number};
            // Every digit counts towards digits, but value stops growing past 100000 so it cannot
            // overflow. For "0005" the value is 5 and digits is 4, so isYear takes it as a year.
            for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i, ++t.digits)
                if (t.value < 100000)
                    t.value = t.value * 10 + (text[i].unicode() - u'0');
            out.append(t);
        } else if (isAsciiLetter(c)) {
            const qsizetype start = i;
            while (i < text.size() && isAsciiLetter(text[i]))
                ++i;
            const QStringView word = text.sliced(start, i - start);
            // Nine letters is the length of "september".
            if (word.size() > 9) // longer than any month's name
                return std::nullopt;
            if (const int month = englishMonth(word))
                out.append({Token::Kind::Month, month});
            else if (word.compare(u"AM", Qt::CaseInsensitive) == 0 || word.compare(u"A", Qt::CaseInsensitive) == 0)
                out.append({Token::Kind::Morning});
            else if (word.compare(u"PM", Qt::CaseInsensitive) == 0 || word.compare(u"P", Qt::CaseInsensitive) == 0)
                out.append({Token::Kind::Afternoon});
            else
                return std::nullopt;
        } else if (text.sliced(i).startsWith(u"上午") || text.sliced(i).startsWith(u"下午")) {
            // Both markers are two characters long, so i moves on by 2.
            out.append({c == u'上' ? Token::Kind::Morning : Token::Kind::Afternoon});
            i += 2;
        } else if (c == u':') {
            out.append({Token::Kind::Colon});
            ++i;
        } else if (QStringView(u"/-.,年月日").contains(c)) {
            out.append({Token::Kind::Separator});
            ++i;
        } else if (c == u' ' || c == u'\t') {
            ++i;
        } else {
            return std::nullopt;
        }
    }
    return out;
}

struct DayParts {
    Token year, month, day;
};

// A number is a year if it has three or more digits or cannot be a day: "2026" and "45" are years,
// while "05" and "31" are not.
bool isYear(const Token& t) { return t.digits >= 3 || t.value > 31; }

// A year of one or two digits widens through fullYear: "45" is 1945 and "07" is 2007.
int yearOf(const Token& t) { return t.digits <= 2 ? fullYear(t.value, t.digits) : t.value; }

bool validDay(int year, int month, int day)
{
    // The year bounds match the serial range from 100/1/1 to 9999/12/31.
    return year >= 100 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 && day <= daysInMonth(year, month);
}

// The calendar day of the date's numbers (and month name), in the orders a Chinese system
// accepts: year first, then month before day; a year written last reads as month/day/year.
std::optional<long long> dayOf(const QList<Token>& numbers, int monthName, int currentYear)
{
    const auto day = [](int y, int m, int d) -> std::optional<long long> {
        if (!validDay(y, m, d))
            return std::nullopt;
        return dayNumber(y, m, d);
    };
    // With a month name and one number, that number is either the year, giving the 1st of the
    // month ("Dec 2026"), or the day in currentYear ("Dec 14").
    if (monthName) {
        if (numbers.size() == 1)
            return isYear(numbers[0]) ? day(yearOf(numbers[0]), monthName, 1)
                                      : day(currentYear, monthName, numbers[0].value);
        if (numbers.size() != 2)
            return std::nullopt;
        // "14-Dec-2026" and "Dec 14, 2026" both take 2026 as the year and 14 as the day.
        const bool yearFirst = isYear(numbers[0]);
        const Token& y = numbers[yearFirst ? 0 : 1];
        return day(yearOf(y), monthName, numbers[yearFirst ? 1 : 0].value);
    }
    // Two numbers read as year and month (the 1st of that month) in either order, or else as month
    // and day in currentYear.
    if (numbers.size() == 2) {
        const Token &a = numbers[0], &b = numbers[1];
        if (isYear(a))
            return day(yearOf(a), b.value, 1);
        if (isYear(b))
            return day(yearOf(b), a.value, 1);
        return day(currentYear, a.value, b.value);
    }
    if (numbers.size() != 3)
        return std::nullopt;
    const Token &a = numbers[0], &b = numbers[1], &c = numbers[2];
    if (isYear(a))
        return day(yearOf(a), b.value, c.value);
    // With the year last, month/day comes first and day/month is the fallback: 14/12/2026 is
    // invalid as month 14, so it becomes 2026/12/14.
    if (isYear(c)) {
        if (auto d = day(yearOf(c), a.value, b.value))
            return d;
        return day(yearOf(c), b.value, a.value);
    }
    // When no number looks like a year, the orders year/month/day, month/day/year and
    // day/month/year are tried in turn: 1/2/3 becomes 2001/2/3.
    for (auto d :
         {day(yearOf(a), b.value, c.value), day(yearOf(c), a.value, b.value), day(yearOf(c), b.value, a.value)})
        if (d)
            return d;
    return std::nullopt;
}

} // namespace

// Half a second of slack lets a serial that rounds to 9999/12/31 23:59:59 pass.
bool inRange(double serial) { return serial >= FirstSerial && serial < LastSerial + 0.5 / 86400; }

long long dayNumber(int year, int month, int day) { return daysFromCivil(year, month, day) - Epoch; }

int daysInMonth(int year, int month)
{
    static constexpr int Days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The Gregorian rule: 1900 is no leap year, but 2000 is.
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : Days[month - 1];
}

DateTime split(double serial)
{
    const Moment m = momentOf(serial);
    const Civil c = civilFromDays(m.day + Epoch);
    // The time parts come from the rounded seconds, so they agree with a day that rounding carried
    // forward.
    return {static_cast<int>(c.year), c.month, c.day, m.seconds / 3600, m.seconds / 60 % 60, m.seconds % 60};
}

long long dayNumberOf(double serial) { return momentOf(serial).day; }

double linear(double serial)
{
    const double day = std::trunc(serial);
    // Serials from 0 up are returned unchanged. For negative ones the fraction is added back:
    // -1.25 becomes -0.75.
    return day + std::fabs(serial - day);
}

double fromLinear(double days)
{
    const double day = std::floor(days);
    const double fraction = days - day;
    // The inverse of linear: -0.75 floors to -1, and the fraction 0.25 is subtracted, giving -1.25
    // again.
    return day >= 0 ? day + fraction : day - fraction;
}

double serialOf(long long dayNumber, int seconds)
{
    const double fraction = seconds / 86400.0;
    // Before day 0 the time is subtracted, so day -1 at 6:00 gives -1.25.
    return dayNumber >= 0 ? static_cast<double>(dayNumber) + fraction : static_cast<double>(dayNumber) - fraction;
}

// Day 0 (1899/12/30) gives (0+6)%7+1 = 7, a Saturday. The second modulo keeps negative day numbers
// in the range 1 .. 7.
int weekday(long long dayNumber) { return static_cast<int>(((dayNumber + 6) % 7 + 7) % 7) + 1; }

int fullYear(int year, int digits)
{
    if (digits > 2)
        return year;
    // The cut-off at 30 splits two-digit years between the 2000s and the 1900s.
    return year < 30 ? 2000 + year : 1900 + year;
}

std::optional<double> parse(QStringView text, int currentYear)
{
    const std::optional<QList<Token>> found = tokens(text);
    if (!found || found->isEmpty())
        return std::nullopt;
    const QList<Token>& all = *found;
    QList<Token> dateNumbers, timeNumbers;
    int monthName = 0;
    // Colon is never a half of the day, so here it marks that neither AM nor PM was written.
    Token::Kind half = Token::Kind::Colon; // Colon: neither morning nor afternoon
    for (qsizetype i = 0; i < all.size(); ++i) {
        const Token& t = all[i];
        switch (t.kind) {
        case Token::Kind::Number: {
            // A number followed by a colon starts the time. Its following number:number pairs are
            // taken in, up to three numbers, and a colon left dangling after them makes the text
            // invalid.
            const bool timeStarts = i + 1 < all.size() && all[i + 1].kind == Token::Kind::Colon;
            if (!timeStarts) {
                dateNumbers.append(t);
                break;
            }
            // Only one time group is allowed, so a second one makes the text invalid.
            if (!timeNumbers.isEmpty())
                return std::nullopt;
            timeNumbers.append(t);
            while (i + 2 < all.size() && all[i + 1].kind == Token::Kind::Colon
                   && all[i + 2].kind == Token::Kind::Number) {
                timeNumbers.append(all[i + 2]);
                i += 2;
            }
            if (timeNumbers.size() > 3 || (i + 1 < all.size() && all[i + 1].kind == Token::Kind::Colon))
                return std::nullopt;
            break;
        }
        case Token::Kind::Month:
            if (monthName)
                return std::nullopt;
            monthName = t.value;
            break;
        case Token::Kind::Morning:
        case Token::Kind::Afternoon:
            if (half != Token::Kind::Colon)
                return std::nullopt;
            half = t.kind;
            break;
        // A colon reached here has no number before it, as in ":30" or "12::30".
        case Token::Kind::Colon: return std::nullopt;
        case Token::Kind::Separator: break;
        }
    }
    // "3 PM": a lone number beside a half of the day is an hour.
    if (timeNumbers.isEmpty() && half != Token::Kind::Colon && !monthName && dateNumbers.size() == 1)
        timeNumbers.append(dateNumbers.takeFirst());
    // A half of the day without an hour, as in "PM" alone or "Dec PM", is no time.
    if (timeNumbers.isEmpty() && half != Token::Kind::Colon)
        return std::nullopt;

    long long day = 0;
    // A date part is optional. A text holding only a time stays on day 0, 1899/12/30.
    if (!dateNumbers.isEmpty() || monthName) {
        const std::optional<long long> d = dayOf(dateNumbers, monthName, currentYear);
        if (!d)
            return std::nullopt;
        day = *d;
    } else if (timeNumbers.isEmpty()) {
        return std::nullopt;
    }
    int seconds = 0;
    if (!timeNumbers.isEmpty()) {
        int hour = timeNumbers[0].value;
        const int minute = timeNumbers.size() > 1 ? timeNumbers[1].value : 0;
        const int second = timeNumbers.size() > 2 ? timeNumbers[2].value : 0;
        // On the 12-hour clock, 3 PM is 15, 12 PM stays 12, and 12 AM becomes 0. An hour above 12
        // beside AM or PM makes the text invalid.
        if (half != Token::Kind::Colon) {
            if (hour > 12)
                return std::nullopt;
            if (half == Token::Kind::Afternoon && hour < 12)
                hour += 12;
            else if (half == Token::Kind::Morning && hour == 12)
                hour = 0;
        }
        if (hour > 23 || minute > 59 || second > 59)
            return std::nullopt;
        seconds = hour * 3600 + minute * 60 + second;
    }
    return serialOf(day, seconds);
}

// No zero padding: 2026/1/5.
QString shortDate(const DateTime& t) { return QStringLiteral("%1/%2/%3").arg(t.year).arg(t.month).arg(t.day); }

QString longDate(const DateTime& t) { return QStringLiteral("%1年%2月%3日").arg(t.year).arg(t.month).arg(t.day); }

QString longTime(const DateTime& t)
{
    return QString::number(t.hour) + u':' + twoDigits(t.minute) + u':' + twoDigits(t.second);
}

QString shortTime(const DateTime& t) { return twoDigits(t.hour) + u':' + twoDigits(t.minute); }

QString generalForm(double serial)
{
    const Moment m = momentOf(serial);
    const DateTime t = split(serial);
    // Day 0 always shows the time alone, even at midnight: serial 0 gives "0:00:00".
    if (m.day == 0)
        return longTime(t);
    // Any other midnight shows the date alone.
    if (m.seconds == 0)
        return shortDate(t);
    return shortDate(t) + u' ' + longTime(t);
}

QString monthName(int month, bool abbreviated)
{
    static constexpr std::array<const char16_t*, 12> Names = {
        u"一月", u"二月", u"三月", u"四月", u"五月", u"六月", u"七月", u"八月", u"九月", u"十月", u"十一月", u"十二月",
    };
    // The short form is the month's number followed by 月, such as 12月.
    if (abbreviated)
        return QString::number(month) + u'月';
    return QString::fromUtf16(Names[static_cast<std::size_t>(month - 1)]);
}

QString weekdayName(int day, bool abbreviated)
{
    static constexpr std::array<char16_t, 7> Names = {u'日', u'一', u'二', u'三', u'四', u'五', u'六'};
    // day 1 is Sunday, in line with weekday and dayOfWeek.
    return (abbreviated ? QStringLiteral("周") : QStringLiteral("星期"))
        + QChar(Names[static_cast<std::size_t>(day - 1)]);
}

} // namespace Evaluator::Dates
