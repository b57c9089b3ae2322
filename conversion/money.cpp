#include "money.h"

#include <algorithm>

namespace {

constexpr QStringView DigitNames = u"零壹贰叁肆伍陆柒捌玖";
// Units by place from the right: 分 for the second decimal up to the 仟 of the sixteenth integer digit.
constexpr QStringView Units = u"分角元拾佰仟万拾佰仟亿拾佰仟兆拾佰仟";
constexpr qsizetype MaxIntegerDigits = 16;
constexpr qsizetype MaxDecimals = 2;

constexpr char16_t Zero = u'零';
constexpr char16_t Yuan = u'元';
constexpr char16_t Wan = u'万';
constexpr char16_t Yi = u'亿';
constexpr char16_t Zhao = u'兆';
constexpr QStringView Whole = u"整";
constexpr QStringView ZeroAmount = u"零元整";

bool isLargeUnit(QChar c) { return c == Wan || c == Yi || c == Zhao; }

// A plus sign is read past like any other mark; a minus makes the text no amount to write in words.
bool isMinus(QChar c) { return c == u'-' || c == u'－' || c == u'\u2212'; }

bool isPoint(QChar c) { return c == u'.' || c == u'．'; }

bool isThousandsSeparator(QChar c) { return c == u',' || c == u'，'; }

int digitOf(QChar c)
{
    if (c >= u'0' && c <= u'9')
        return c.unicode() - u'0';
    if (c >= u'０' && c <= u'９')
        return c.unicode() - u'０';
    return -1;
}

bool isDigit(QChar c) { return digitOf(c) >= 0; }

// Whether the digits of the text are one number: between its first and its last digit stand only
// digits, the point, thousands separators before the point, and spaces. A letter among the digits
// (1O00, 1e5) would otherwise be read past, and the words would say another amount.
bool digitsFormOneNumber(QStringView amount)
{
    const auto first = std::find_if(amount.begin(), amount.end(), isDigit);
    const auto last = std::find_if(amount.rbegin(), amount.rend(), isDigit).base();
    bool pointSeen = std::any_of(amount.begin(), first, isPoint);
    for (auto it = first; it < last; ++it) {
        const QChar c = *it;
        pointSeen = pointSeen || isPoint(c);
        const bool separator = isThousandsSeparator(c) && !pointSeen;
        if (!isDigit(c) && !isPoint(c) && !separator && c.category() != QChar::Separator_Space)
            return false;
    }
    return true;
}

// Each digit's name followed by the unit of its place.
QString digitWords(QStringView digits, qsizetype decimals)
{
    QString words;
    const qsizetype firstPlace = MaxDecimals - decimals + digits.size(); // 1-based, from the right
    for (qsizetype j = 0; j < digits.size(); ++j) {
        words += DigitNames[digits[j].unicode() - u'0'];
        words += Units[firstPlace - j - 1];
    }
    return words;
}

// 零 before a large unit moves behind it, 零元 is 元, and 零 loses any other unit.
QString placeZeros(QStringView words)
{
    QString out;
    for (qsizetype i = 0; i < words.size(); ++i) {
        const QChar c = words[i];
        if (c != Zero || i + 1 == words.size()) {
            out += c;
            continue;
        }
        const QChar unit = words[++i];
        if (isLargeUnit(unit)) {
            out += unit;
            out += Zero;
        } else if (unit == Yuan) {
            out += unit;
        } else {
            out += Zero;
        }
    }
    return out;
}

// A run of 零 keeps only its last one, and that only before a digit.
QString dropZeros(QStringView words)
{
    QString out;
    for (qsizetype i = 0; i < words.size(); ++i) {
        const QChar c = words[i];
        if (c == Zero) {
            if (i + 1 == words.size())
                continue;
            const QChar next = words[i + 1];
            if (next == Zero || next == Yuan || isLargeUnit(next))
                continue;
        }
        out += c;
    }
    return out;
}

// 兆亿 and 亿万 and 兆万 keep only the larger unit, so 兆亿万 is 兆.
QString dropInnerLargeUnits(QStringView words)
{
    QString out;
    for (const QChar c : words) {
        if (!out.isEmpty()) {
            const QChar before = out.back();
            if ((c == Yi && before == Zhao) || (c == Wan && (before == Yi || before == Zhao)))
                continue;
        }
        out += c;
    }
    return out;
}

std::optional<QString> amountWords(QStringView amount)
{
    QString kept;
    qsizetype points = 0;
    bool anyDigit = false;
    for (const QChar c : amount) {
        if (isMinus(c))
            return std::nullopt;
        if (const int d = digitOf(c); d >= 0) {
            kept += QChar(u'0' + d);
            anyDigit = true;
        } else if (isPoint(c)) {
            kept += u'.';
            ++points;
        }
    }
    if (!anyDigit || points > 1 || !digitsFormOneNumber(amount))
        return std::nullopt;

    // Leading zeros go, unless the amount is nothing but zeros.
    QStringView filtered = kept;
    qsizetype firstOther = 0;
    while (firstOther < filtered.size() && filtered[firstOther] == u'0')
        ++firstOther;
    if (firstOther < filtered.size())
        filtered = filtered.sliced(firstOther);
    const qsizetype point = filtered.indexOf(u'.');
    const QStringView integer = point < 0 ? filtered : filtered.first(point);
    const QStringView decimals = point < 0 ? QStringView() : filtered.sliced(point + 1).left(MaxDecimals);
    const QString digits = integer.toString().append(decimals);
    if (std::all_of(digits.begin(), digits.end(), [](QChar c) { return c == u'0'; }))
        return ZeroAmount.toString();
    if (integer.size() > MaxIntegerDigits)
        return std::nullopt;

    QString words = dropZeros(placeZeros(digitWords(digits, decimals.size())));
    if (decimals.isEmpty())
        words += Whole;
    return dropInnerLargeUnits(words);
}

} // namespace

// Pictures are no part of the amount: those before its first digit stand before the words, the
// others after them.
std::optional<QString> AmountToChineseUpper(QStringView amount)
{
    std::optional<QString> words = amountWords(amount);
    if (!words)
        return words;
    constexpr QChar Object = QChar::ObjectReplacementCharacter;
    const auto firstDigit = std::find_if(amount.begin(), amount.end(), isDigit);
    const qsizetype before = QStringView(amount.begin(), firstDigit).count(Object);
    return QString(before, Object) + *words + QString(amount.count(Object) - before, Object);
}
