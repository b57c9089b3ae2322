/*
 * Reads numbers from texts in two ways. leadingNumber is lenient: it drops blanks, takes the
 * longest prefix that forms a number and gives 0 when there is none. wholeNumber needs the whole
 * trimmed text to be one number and throws AppError otherwise; it then goes through toInt32, which
 * rounds half to even through int32Of and throws on overflow. The rest converts millimetres, twips
 * and pixels, and format writes a double with up to 15 significant digits.
 */
#include "numbers.h"

#include "apperror.h"

#include <algorithm>
#include <cfenv>
#include <cmath>
#include <limits>

namespace Numbers {

namespace {

bool isIgnoredBlank(QChar c) { return c == u' ' || c == u'\t' || c == u'\n'; }

double readRadix(QStringView s, qsizetype i, int radix)
{
    double v = 0;
    for (; i < s.size(); ++i) {
        const QChar c = s[i];
        if (isIgnoredBlank(c))
            continue;
        // Non-ASCII digits and letters past F get 99, so the radix check below ends the read; for
        // "&O19" the 9 stops octal reading and gives 1.
        const int d = c.isDigit() && c.unicode() < 128     ? c.unicode() - '0'
            : (c.toUpper() >= u'A' && c.toUpper() <= u'F') ? c.toUpper().unicode() - 'A' + 10
                                                           : 99;
        if (d >= radix)
            break;
        v = v * radix + d;
    }
    return v;
}

} // namespace

double leadingNumber(QStringView text)
{
    QString s;
    s.reserve(text.size());
    for (QChar c : text)
        if (!isIgnoredBlank(c))
            s.append(c);
    // Checked after blanks are removed, so "& H1F" reads as 1*16+15 = 31.
    if (s.size() >= 2 && s[0] == u'&') {
        const QChar kind = s[1].toUpper();
        if (kind == u'H')
            return readRadix(s, 2, 16);
        if (kind == u'O')
            return readRadix(s, 2, 8);
    }
    QString number;
    qsizetype i = 0;
    if (i < s.size() && (s[i] == u'+' || s[i] == u'-'))
        number.append(s[i++]);
    bool digits = false, point = false;
    for (; i < s.size(); ++i) {
        const QChar c = s[i];
        if (c >= u'0' && c <= u'9') {
            number.append(c);
            digits = true;
        } else if (c == u'.' && !point) {
            number.append(c);
            point = true;
        } else {
            break;
        }
    }
    if (!digits)
        return 0;
    if (i < s.size() && (s[i].toUpper() == u'E' || s[i].toUpper() == u'D')) {
        qsizetype j = i + 1;
        QString exponent = QStringLiteral("e");
        if (j < s.size() && (s[j] == u'+' || s[j] == u'-'))
            exponent.append(s[j++]);
        const qsizetype first = j;
        while (j < s.size() && s[j] >= u'0' && s[j] <= u'9')
            exponent.append(s[j++]);
        if (j > first)
            number.append(exponent);
    }
    bool ok = false;
    const double v = number.toDouble(&ok);
    return ok ? v : 0;
}

std::int32_t wholeNumber(QStringView text)
{
    const QStringView t = text.trimmed();
    if (t.isEmpty())
        throw AppError(Failure::TypeMismatch);
    bool ok = false;
    // Decimals and exponents pass here; toInt32 rounds the fraction later, so "2.5" gives 2 and
    // "3.5" gives 4.
    double v = t.toString().toDouble(&ok);
    if (!ok) {
        if (t.size() > 2 && t[0] == u'&' && (t[1].toUpper() == u'H' || t[1].toUpper() == u'O')) {
            const int radix = t[1].toUpper() == u'H' ? 16 : 8;
            // The size check above ensures at least one digit follows the prefix: "&HFF" gives
            // 255.
            const qlonglong n = t.mid(2).toString().toLongLong(&ok, radix);
            if (!ok)
                throw AppError(Failure::TypeMismatch);
            v = static_cast<double>(n);
        } else {
            throw AppError(Failure::TypeMismatch);
        }
    }
    return toInt32(v);
}

double roundHalfEven(double value)
{
    // The caller's rounding mode is saved and restored; under FE_TONEAREST, nearbyint sends ties
    // to even, so 2.5 gives 2.
    const int mode = std::fegetround();
    std::fesetround(FE_TONEAREST);
    const double r = std::nearbyint(value);
    std::fesetround(mode);
    return r;
}

std::optional<std::int32_t> int32Of(double value)
{
    const double r = roundHalfEven(value);
    // Written negated so that NaN, which fails both comparisons, also gives nullopt.
    if (!(r >= std::numeric_limits<std::int32_t>::min() && r <= std::numeric_limits<std::int32_t>::max()))
        return std::nullopt;
    return static_cast<std::int32_t>(r);
}

std::int32_t toInt32(double value)
{
    if (const std::optional<std::int32_t> whole = int32Of(value))
        return *whole;
    throw AppError(Failure::Overflow);
}

std::int32_t mmToTwips(std::int32_t mm)
{
    constexpr double low = std::numeric_limits<std::int32_t>::min(), high = std::numeric_limits<std::int32_t>::max();
    // 56.7 is TwipsPerCentimetre / 10. The result is clamped while still a double, so the cast
    // only sees values in range.
    return static_cast<std::int32_t>(std::clamp(std::floor(static_cast<double>(mm) * 56.7), low, high));
}

// lround sends halves away from zero; 720 twips at 96 dpi give 48 pixels.
int twipsToPixels(double twips, double dpi) { return static_cast<int>(std::lround(twips * dpi / TwipsPerInch)); }

double pixelsToTwips(double pixels, double dpi) { return pixels * TwipsPerInch / dpi; }

QString format(double value)
{
    // This also catches -0.0, which would otherwise print as "-0".
    if (value == 0)
        return QStringLiteral("0");
    QString s = QString::number(value, 'g', 15);
    // The 'g' format writes a lower-case exponent; 1e20 becomes "1E+20".
    s.replace(u'e', u'E');
    return s;
}

} // namespace Numbers
