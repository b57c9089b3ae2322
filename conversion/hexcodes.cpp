#include "hexcodes.h"

#include "conversion/codepage.h"
#include "conversion/numbers.h"

#include <QList>
#include <algorithm>
#include <array>

namespace {

// The fill of the hexadecimal walks over positions 1 to about `bound`: N = (bound div 100) / 10
// steps, at least 10, and 200 when that would exceed 500; a step every bound div N positions,
// each moving the fill by width / N. Worked in 64 bits, so texts of any size fill alike.
class HexFill {
public:
    HexFill(qint64 bound, ProgressStrip& strip) : strip_(strip)
    {
        double share = double(bound / 100) / 1000.0;
        if (share < 0.1)
            share = 0.1;
        if (share > 5)
            share = 2;
        const auto steps = static_cast<qint64>(Numbers::roundHalfEven(share * 100));
        stepSize_ = bound / steps;
        increment_ = Numbers::roundHalfEven(strip.width() / double(steps));
        limit_ = stepSize_;
    }

    void reached(qint64 position)
    {
        if (position < limit_)
            return;
        strip_.setFill(double(step_) * increment_);
        ++step_;
        limit_ = stepSize_ * step_;
        strip_.yield();
    }

    void finish() { strip_.setFill(strip_.width()); }

private:
    ProgressStrip& strip_;
    qint64 stepSize_ = 0;
    double increment_ = 0;
    qint64 step_ = 1;
    qint64 limit_ = 0;
};

constexpr char16_t UpperDigits[] = u"0123456789ABCDEF";

constexpr std::array<signed char, 128> digitValues()
{
    std::array<signed char, 128> values{};
    values.fill(-1);
    for (int d = 0; d < 10; ++d)
        values['0' + d] = static_cast<signed char>(d);
    for (int d = 0; d < 6; ++d) {
        values['A' + d] = static_cast<signed char>(10 + d);
        values['a' + d] = static_cast<signed char>(10 + d);
    }
    return values;
}

constexpr std::array<signed char, 128> DigitValues = digitValues();

// The byte written by the two digits at i (one digit at the very end), or -1.
int readByte(QStringView hex, qsizetype i)
{
    int value = 0;
    const qsizetype end = std::min(i + 2, hex.size());
    for (; i < end; ++i) {
        const char16_t c = hex[i].unicode();
        const int digit = c < DigitValues.size() ? DigitValues[c] : -1;
        if (digit < 0)
            return -1;
        value = value * 16 + digit;
    }
    return value;
}

// A picture's object character is no character to encode: it stands between the runs of codes
// as it stood in the text.
constexpr QChar Object = QChar::ObjectReplacementCharacter;

// Appends the characters of one run of codes, which starts at `offset` of the whole text.
bool readRun(QStringView hex, qsizetype offset, QString& out, HexFill& fill)
{
    const qsizetype n = hex.size();
    qsizetype i = 0;
    while (i < n) {
        const int byte = readByte(hex, i);
        if (byte < 0)
            return false;
        qsizetype lastPair = i;
        char16_t c;
        if (Cp936::isLeadByte(static_cast<unsigned char>(byte)) && i + 2 < n) {
            const int trail = readByte(hex, i + 2);
            if (trail < 0 || !Cp936::isTrailByte(static_cast<unsigned char>(trail)))
                return false;
            c = Cp936::charOf(static_cast<std::uint16_t>(byte << 8 | trail));
            lastPair = i + 2;
            i += 4;
        } else {
            // A single byte, or a lead byte at the very end, which keeps its byte.
            c = Cp936::charOf(static_cast<std::uint16_t>(byte));
            i += 2;
        }
        out += QChar(c);
        fill.reached(offset + lastPair + 1);
    }
    return true;
}

} // namespace

QString CharsToHexCodes(QStringView text, ProgressStrip& strip)
{
    strip.show();
    strip.setFill(0);
    strip.yield();
    QList<QByteArray> runs;
    qsizetype count = 0;
    for (const QStringView run : text.split(Object)) {
        runs << Cp936::encode(run);
        count += runs.last().size();
    }
    HexFill fill(count - 1, strip);
    QString out(count * 2 + runs.size() - 1, Qt::Uninitialized);
    auto* o = reinterpret_cast<char16_t*>(out.data());
    qsizetype done = 0;
    for (qsizetype r = 0; r < runs.size(); ++r) {
        if (r > 0)
            *o++ = Object.unicode();
        const QByteArray& bytes = runs[r];
        const auto* b = reinterpret_cast<const unsigned char*>(bytes.constData());
        for (qsizetype i = 0; i < bytes.size(); ++i) {
            *o++ = UpperDigits[b[i] >> 4];
            *o++ = UpperDigits[b[i] & 0x0F];
            fill.reached(++done);
        }
    }
    fill.finish();
    return out;
}

std::optional<QString> HexCodesToChars(QStringView hex, ProgressStrip& strip)
{
    const qsizetype n = hex.size();
    HexFill fill(n, strip);
    QString out;
    out.reserve(n / 2 + 1);
    qsizetype runStart = 0;
    for (const QStringView run : hex.split(Object)) {
        if (runStart > 0)
            out += Object;
        if (!readRun(run, runStart, out, fill))
            return std::nullopt;
        runStart += run.size() + 1;
    }
    fill.finish();
    return out;
}
