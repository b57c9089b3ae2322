#include "dates.h"
#include "functions.h"

#include <algorithm>
#include <cmath>

namespace Evaluator {

namespace {

// The number conventions of a Chinese system: two decimals, a leading zero, a minus sign in
// front, thousands set off by commas; money as ￥ before the amount and the sign after it.
// The full-width yuan sign is the one the system's code page (936) writes.
constexpr int DefaultDecimals = 2;
constexpr int MaxDecimals = 255;
const QString CurrencySign = QStringLiteral("￥");

enum class Tristate { Default = -2, Yes = -1, No = 0 };

bool tristate(Arguments a, std::size_t index, bool systemDefault)
{
    const auto t = static_cast<Tristate>(boundedArgument(a, index, -2, -2, 0));
    return t == Tristate::Default ? systemDefault : t == Tristate::Yes;
}

struct Decimal {
    QString whole; // at least one digit
    QString fraction; // exactly the decimals asked for
};

// A magnitude rounded to a number of decimals, halves away from zero, from its first 15
// significant digits: what the value writes, not the binary fraction behind it (2.675 is 2.68).
Decimal rounded(double magnitude, int decimals)
{
    if (magnitude == 0)
        return {QStringLiteral("0"), QString(decimals, u'0')};
    const QString scientific = QString::number(magnitude, 'e', 14); // d.dddddddddddddde±x
    const qsizetype e = scientific.indexOf(u'e');
    QString digits = scientific.left(1) + scientific.mid(2, e - 2);
    qsizetype point = scientific.mid(e + 1).toInt() + 1; // digits before the decimal point
    const qsizetype keep = point + decimals;
    if (keep < 0)
        return {QStringLiteral("0"), QString(decimals, u'0')};
    if (keep < digits.size()) {
        const bool up = digits[keep] >= u'5';
        digits.truncate(keep);
        if (up) {
            qsizetype i = keep - 1;
            for (; i >= 0 && digits[i] == u'9'; --i)
                digits[i] = u'0';
            if (i >= 0) {
                digits[i] = QChar(digits[i].unicode() + 1);
            } else {
                digits.prepend(u'1');
                ++point;
            }
        }
    }
    if (point < 0) {
        digits.prepend(QString(-point, u'0'));
        point = 0;
    }
    if (digits.size() < point + decimals)
        digits += QString(point + decimals - digits.size(), u'0');
    return {point > 0 ? digits.left(point) : QStringLiteral("0"), digits.mid(point, decimals)};
}

QString grouped(const QString& whole)
{
    QString out;
    for (qsizetype i = 0; i < whole.size(); ++i) {
        if (i > 0 && (whole.size() - i) % 3 == 0)
            out += u',';
        out += whole[i];
    }
    return out;
}

struct NumberForm {
    QString digits; // without sign
    bool negative = false;
    bool parentheses = false;
};

// FormatNumber's arguments after the expression: decimals, leading digit, parentheses, groups.
NumberForm numberForm(double value, Arguments a)
{
    int decimals = boundedArgument(a, 1, -1, -1, MaxDecimals);
    if (decimals == -1)
        decimals = DefaultDecimals;
    const bool leadingDigit = tristate(a, 2, true);
    const bool parentheses = tristate(a, 3, false);
    const bool groups = tristate(a, 4, true);
    const Decimal d = rounded(std::fabs(value), decimals);
    QString digits = d.whole == u"0" && !leadingDigit && decimals > 0 ? QString() : groups ? grouped(d.whole) : d.whole;
    if (decimals > 0)
        digits += u'.' + d.fraction;
    const bool zero
        = d.whole == u"0" && std::all_of(d.fraction.begin(), d.fraction.end(), [](QChar c) { return c == u'0'; });
    return {digits, value < 0 && !zero, parentheses};
}

double number(const Value& v)
{
    if (v.isNull())
        fail(RunTimeError::InvalidUseOfNull);
    return toDouble(v);
}

Value formatNumber(Context& context, Arguments a)
{
    const NumberForm f = numberForm(number(a[0]), a);
    if (!f.negative)
        return builtString(context, f.digits);
    return builtString(context, f.parentheses ? u'(' + f.digits + u')' : u'-' + f.digits);
}

Value formatCurrency(Context& context, Arguments a)
{
    const NumberForm f = numberForm(number(a[0]), a);
    if (!f.negative)
        return builtString(context, CurrencySign + f.digits);
    return builtString(context, f.parentheses ? u'(' + CurrencySign + f.digits + u')' : CurrencySign + u'-' + f.digits);
}

Value formatPercent(Context& context, Arguments a)
{
    const NumberForm f = numberForm(number(a[0]) * 100, a);
    if (!f.negative)
        return builtString(context, f.digits + u'%');
    return builtString(context, f.parentheses ? u'(' + f.digits + QStringLiteral("%)") : u'-' + f.digits + u'%');
}

enum class NamedFormat { General, LongDate, ShortDate, LongTime, ShortTime };

Value formatDateTime(Context& context, Arguments a)
{
    const auto format = static_cast<NamedFormat>(boundedArgument(a, 1, 0, 0, 4));
    if (a[0].isNull())
        fail(RunTimeError::InvalidUseOfNull);
    const double serial = toDateSerial(a[0], context.currentYear());
    const Dates::DateTime t = Dates::split(serial);
    switch (format) {
    case NamedFormat::General: return Value::string(Dates::generalForm(serial));
    case NamedFormat::LongDate: return Value::string(Dates::longDate(t));
    case NamedFormat::ShortDate: return Value::string(Dates::shortDate(t));
    case NamedFormat::LongTime: return Value::string(Dates::longTime(t));
    case NamedFormat::ShortTime: return Value::string(Dates::shortTime(t));
    }
    return {};
}

const Function FormatFunctions[] = {
    {u"FormatNumber", 1, 5, formatNumber},
    {u"FormatCurrency", 1, 5, formatCurrency},
    {u"FormatPercent", 1, 5, formatPercent},
    {u"FormatDateTime", 1, 2, formatDateTime},
};

} // namespace

std::span<const Function> formatFunctions() { return FormatFunctions; }

} // namespace Evaluator
