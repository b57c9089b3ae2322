#include "conversion/textfiles.h"

#include "conversion/codepage.h"

#include <QChar>
#include <QtEndian>
#include <algorithm>
#include <cstring>

namespace TextFiles {

namespace {

// Walks the characters of bytes known to be valid UTF-8.
class Utf8Walk {
public:
    explicit Utf8Walk(QByteArrayView bytes) : at_(bytes.data()), end_(bytes.data() + bytes.size()) {}

    bool atEnd() const { return at_ == end_; }
    char32_t next()
    {
        const auto lead = static_cast<unsigned char>(*at_++);
        if (lead < 0x80)
            return lead;
        const int length = lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        char32_t c = lead & (0x7F >> length);
        for (int i = 1; i < length; ++i)
            c = c << 6 | (static_cast<unsigned char>(*at_++) & 0x3F);
        return c;
    }

private:
    const char* at_;
    const char* end_;
};

// Characters of three or four bytes that text is made of: general punctuation, symbols, arrows,
// box drawing and the like; CJK radicals, punctuation, kana and ideographs; compatibility
// ideographs and forms; full-width forms; everything beyond the first plane (emoji, rarer
// ideographs). GBK or BIG5 bytes that happen to be valid UTF-8 nearly always read as two-byte
// characters; of the lines of Debian's Chinese manual pages converted, one gave a wider one, a
// lone Hangul syllable.
bool isTextCharacter(char32_t c)
{
    return (c >= 0x2000 && c <= 0x2BFF) || (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF)
        || (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFFEF) || c >= 0x10000;
}

bool holdsTextCharacter(QByteArrayView bytes)
{
    Utf8Walk walk(bytes);
    while (!walk.atEnd())
        if (isTextCharacter(walk.next()))
            return true;
    return false;
}

// Whether the bytes read as code page 936 are anything but ASCII and GB2312 (lead bytes
// 0xA1..0xF7, trail bytes 0xA1..0xFE), the characters of everyday simplified Chinese.
bool leavesGb2312(QByteArrayView bytes)
{
    for (qsizetype i = 0; i < bytes.size();) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        if (b < 0x80) {
            ++i;
            continue;
        }
        if (i + 1 == bytes.size() || b < 0xA1 || b > 0xF7)
            return true;
        const auto trail = static_cast<unsigned char>(bytes[i + 1]);
        if (trail < 0xA1 || trail == 0xFF)
            return true;
        i += 2;
    }
    return false;
}

bool isMark(char32_t c)
{
    const QChar::Category category = QChar::category(c);
    return category == QChar::Mark_NonSpacing || category == QChar::Mark_SpacingCombining
        || category == QChar::Mark_Enclosing;
}

bool isLatin1Sign(char32_t c) { return (c >= 0xA0 && c <= 0xBF) || c == 0xD7 || c == 0xF7; }

// Weighs the characters beyond ASCII as words weigh them: a run of letters of one script (ASCII
// letters are Latin, combining marks belong to their letter) is a word when it is at least two
// letters long; a lone letter beyond ASCII, or any other character beyond ASCII but a Latin-1
// sign, is stray.
class WordWeight {
public:
    void add(char32_t c)
    {
        if (c >= 0x300 && isMark(c))
            return;
        if (QChar::isLetter(c)) {
            const QChar::Script script = QChar::script(c);
            if (length_ == 0 || script != script_)
                endRun();
            script_ = script;
            ++length_;
            beyondAscii_ += c >= 0x80;
            return;
        }
        endRun();
        if (c >= 0x80 && !isLatin1Sign(c))
            --balance_;
    }
    void finish() { endRun(); }

    // More letters in words than stray characters.
    bool outweighsStrays() const { return balance_ > 0; }
    // A word joins letters beyond ASCII to ASCII ones (Grüße, café).
    bool joinsAscii() const { return joinsAscii_; }
    // A word of three letters or more beyond ASCII (мир, 한국어).
    bool hasLongWord() const { return longWord_; }

private:
    void endRun()
    {
        if (beyondAscii_ > 0) {
            balance_ += length_ > 1 ? beyondAscii_ : -1;
            joinsAscii_ = joinsAscii_ || length_ > beyondAscii_;
            longWord_ = longWord_ || beyondAscii_ >= 3;
        }
        length_ = 0;
        beyondAscii_ = 0;
    }

    QChar::Script script_ = QChar::Script_Unknown;
    qsizetype length_ = 0;
    qsizetype beyondAscii_ = 0;
    qsizetype balance_ = 0;
    bool joinsAscii_ = false;
    bool longWord_ = false;
};

// GBK or BIG5 read as UTF-8 gives one or two letters together, often of two scripts, and almost
// never letters joined to ASCII ones. Three letters of one script in a row come of GB2312 bytes
// now and then, so they count only where the code page reading is anything but GB2312.
bool readsAsWords(QByteArrayView bytes)
{
    Utf8Walk walk(bytes);
    WordWeight weight;
    while (!walk.atEnd())
        weight.add(walk.next());
    weight.finish();
    return weight.outweighsStrays() && (weight.joinsAscii() || (weight.hasLongWord() && leavesGb2312(bytes)));
}

} // namespace

bool isUtf8(QByteArrayView bytes)
{
    const auto wide
        = std::find_if(bytes.begin(), bytes.end(), [](char b) { return static_cast<unsigned char>(b) >= 0x80; });
    // ASCII reads the same either way.
    if (wide == bytes.end() || !bytes.isValidUtf8())
        return false;
    return holdsTextCharacter(bytes.sliced(wide - bytes.begin())) || readsAsWords(bytes);
}

QString utf16LittleEndian(QByteArrayView bytes)
{
    QString text(bytes.size() / 2, Qt::Uninitialized);
    qFromLittleEndian<char16_t>(bytes.data(), text.size(), text.data());
    return text;
}

namespace {

using Decoder = QString (*)(QByteArrayView piece);

QString fromUtf8(QByteArrayView bytes) { return QString::fromUtf8(bytes); }

// A piece that begins a line, after another: UTF-8 skips a byte-order mark only at the start of
// the whole text, so one at a piece's start stays a character.
QString fromUtf8AfterLine(QByteArrayView bytes)
{
    QString piece = QString::fromUtf8(bytes);
    return bytes.startsWith("\xEF\xBB\xBF") ? QChar(QChar::ByteOrderMark) + piece : piece;
}

// The bytes decoded in pieces, each ending after a line feed, where no character of code page 936
// or UTF-8 runs on (or at a whole 16-bit unit for UTF-16): the text is the one a whole decoding
// gives.
QString inPieces(QByteArrayView bytes, Decoder first, Decoder next, bool sixteenBit,
                 const std::function<void(double)>& decoded)
{
    constexpr qsizetype Piece = 1 << 20;
    QString text;
    text.reserve(sixteenBit ? bytes.size() / 2 : bytes.size());
    for (qsizetype at = 0; at < bytes.size();) {
        qsizetype end = std::min(bytes.size(), at + Piece);
        if (sixteenBit) {
            end -= (end - at) % 2;
        } else if (end < bytes.size()) {
            const qsizetype lineEnd = bytes.sliced(at, end - at).lastIndexOf('\n');
            const qsizetype later = lineEnd >= 0 ? at + lineEnd : bytes.indexOf('\n', end);
            end = later >= 0 ? later + 1 : bytes.size();
        }
        if (end == at)
            break;
        text += (at == 0 ? first : next)(bytes.sliced(at, end - at));
        at = end;
        decoded(double(at) / bytes.size());
    }
    decoded(1);
    text.squeeze();
    return text;
}

} // namespace

DecodedTextFile decode(QByteArrayView bytes, const std::function<void(double)>& decoded)
{
    const auto whole = [&decoded](QByteArrayView text, Decoder first, Decoder next, bool sixteenBit) {
        return decoded ? inPieces(text, first, next, sixteenBit, decoded) : first(text);
    };
    DecodedTextFile file;
    if (bytes.startsWith("\xFF\xFE")) {
        const Decoder utf16 = [](QByteArrayView piece) { return utf16LittleEndian(piece); };
        file.text = whole(bytes.sliced(2), utf16, utf16, true);
        file.format.encoding = TextEncoding::Utf16LittleEndian;
    } else if (bytes.startsWith("\xEF\xBB\xBF")) {
        file.text = whole(bytes.sliced(3), fromUtf8, fromUtf8AfterLine, false);
        file.format.encoding = TextEncoding::Utf8;
    } else if (isUtf8(bytes)) {
        file.text = whole(bytes, fromUtf8, fromUtf8AfterLine, false);
        file.format.encoding = TextEncoding::Utf8;
    } else {
        const Decoder cp936 = [](QByteArrayView piece) { return Cp936::decode(piece); };
        file.text = whole(bytes, cp936, cp936, false);
    }
    file.format.lineEnds = lineEndsOf(file.text);
    return file;
}

LineEnds lineEndsOf(QStringView text)
{
    return text.contains(u'\n') && !text.contains(u'\r') ? LineEnds::Lf : LineEnds::CrLf;
}

QByteArray withLineEnds(QByteArray bytes, LineEnds ends)
{
    if (ends == LineEnds::CrLf)
        return bytes;
    char* const begin = bytes.data();
    const char* const end = begin + bytes.size();
    char* out = static_cast<char*>(std::memchr(begin, '\r', size_t(bytes.size())));
    if (!out)
        return bytes;
    for (const char* in = out; in != end; ++in)
        if (!(*in == '\r' && in + 1 != end && in[1] == '\n'))
            *out++ = *in;
    bytes.truncate(out - begin);
    return bytes;
}

} // namespace TextFiles
