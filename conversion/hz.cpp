#include "hz.h"

#include "conversion/codepage.h"

#include <algorithm>

namespace {

constexpr QStringView OpenRun = u"~{";
constexpr QStringView CloseRun = u"~}";
constexpr char16_t ByteOffset = 0x80;

// The fill of the HZ walks: it moves every max(1, n div 100 - 1) steps.
class HzFill {
public:
    HzFill(qsizetype n, ProgressStrip& strip)
        : strip_(strip), every_(std::max<qsizetype>(1, n / 100 - 1)), scale_(n > 0 ? strip.width() / double(n) : 0.0)
    {
        strip_.show();
        strip_.setFill(0);
    }

    // One step done; position is the 1-based position of the last character it consumed.
    void stepDone(qsizetype position)
    {
        if (++count_ < every_)
            return;
        count_ = 0;
        strip_.setFill(static_cast<float>(double(position) * scale_));
        strip_.yield();
    }

    void finish() { strip_.setFill(strip_.width()); }

private:
    ProgressStrip& strip_;
    const qsizetype every_;
    const double scale_;
    qsizetype count_ = 0;
};

// Only ASCII characters stand for bytes inside a Chinese run.
bool isByteHalf(QChar c) { return c.unicode() < ByteOffset; }

// Appends what the two ASCII characters of a Chinese-run pair stand for: one character for a
// double-byte code, else the characters of the two single bytes.
void appendPair(QString& out, QChar first, QChar second)
{
    const auto lead = static_cast<unsigned char>(first.unicode() + ByteOffset);
    const auto trail = static_cast<unsigned char>(second.unicode() + ByteOffset);
    if (Cp936::isLeadByte(lead) && Cp936::isTrailByte(trail)) {
        out += QChar(Cp936::charOf(static_cast<std::uint16_t>(lead << 8 | trail)));
    } else {
        out += QChar(Cp936::charOf(lead));
        out += QChar(Cp936::charOf(trail));
    }
}

// One step of a Chinese run at i: a pair of ASCII characters, or else the character at i alone,
// kept as it is (a character outside ASCII, or a last one without a partner). Returns the
// characters consumed.
qsizetype decodeRunStep(QStringView text, qsizetype i, QString& out)
{
    if (i + 1 < text.size() && isByteHalf(text[i]) && isByteHalf(text[i + 1])) {
        appendPair(out, text[i], text[i + 1]);
        return 2;
    }
    out += text[i];
    return 1;
}

} // namespace

QString HzDecode(QStringView text, ProgressStrip& strip)
{
    const qsizetype n = text.size();
    HzFill fill(n, strip);
    QString out;
    out.reserve(n);
    bool chinese = false;
    qsizetype i = 0;
    while (i < n) {
        const QChar c = text[i];
        if (c == u'~' && i + 1 < n && (text[i + 1] == u'{' || text[i + 1] == u'}')) {
            chinese = text[i + 1] == u'{';
            i += 2;
            continue;
        }
        if (chinese) {
            i += decodeRunStep(text, i, out);
        } else {
            out += c;
            ++i;
        }
        fill.stepDone(i);
    }
    fill.finish();
    return out;
}

QString HzDecodeUnmarked(QStringView text, ProgressStrip& strip)
{
    const qsizetype n = text.size();
    HzFill fill(n, strip);
    QString out;
    out.reserve(n);
    for (qsizetype i = 0; i < n;) {
        i += decodeRunStep(text, i, out);
        fill.stepDone(i);
    }
    fill.finish();
    return out;
}

QString HzEncode(QStringView text, ProgressStrip& strip)
{
    const qsizetype n = text.size();
    HzFill fill(n, strip);
    QString out;
    out.reserve(n + n / 4 + 4);
    bool chinese = false;
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        const std::uint16_t code = Cp936::codeOf(c.unicode());
        const bool hasRunForm = code != Cp936::NoCode && code > 0xFF && (code & 0xFF) >= ByteOffset;
        if (hasRunForm) {
            if (!chinese)
                out += OpenRun;
            chinese = true;
            out += QChar((code >> 8) - ByteOffset);
            out += QChar((code & 0xFF) - ByteOffset);
        } else {
            if (chinese)
                out += CloseRun;
            chinese = false;
            out += c;
        }
        fill.stepDone(i + 1);
    }
    if (chinese)
        out += CloseRun;
    fill.finish();
    return out;
}
