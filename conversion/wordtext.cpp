/*
 * Recovers text from a Word file's bytes by reading them as UTF-16LE units passed through code
 * page 936. decodeFileText serves both extractors. The raw one returns its result whole. The
 * filtered one walks the result from FirstTextPosition, keeps pairs whose first character passes
 * startsPair, and stops at a NUL once enough is kept. checkLoadedWordText judges only the text as
 * loaded.
 */
#include "wordtext.h"

#include "conversion/codepage.h"

#include <algorithm>

namespace {

constexpr char16_t CompoundFileMark = u'邢';
// Position 700 is index 699, so the kept text begins at byte 1398.
constexpr qsizetype FirstTextPosition = 700; // 1-based; the characters before it are the header
constexpr qsizetype KeptBeforeStop = 2;
constexpr qsizetype FillUpdates = 1000;

QString decodeFileText(QByteArrayView bytes)
{
    // Rounds up, so an odd last byte becomes a unit with a zero high byte: 5 bytes give 3 units.
    const qsizetype count = (bytes.size() + 1) / 2;
    QString text(count, Qt::Uninitialized);
    auto* out = reinterpret_cast<char16_t*>(text.data());
    const auto* b = reinterpret_cast<const unsigned char*>(bytes.data());
    for (qsizetype k = 0; k < count; ++k) {
        const qsizetype low = 2 * k;
        const unsigned char high = low + 1 < bytes.size() ? b[low + 1] : 0;
        const auto unit = static_cast<char16_t>(high << 8 | b[low]);
        // Units with no code page 936 code become '?'; every other unit becomes the character its
        // code maps back to.
        const std::uint16_t code = Cp936::codeOf(unit);
        out[k] = code == Cp936::NoCode ? u'?' : Cp936::charOf(code);
    }
    return text;
}

// A unit decoded to '?' can never start a kept pair.
bool startsPair(char16_t c) { return c != 0 && c != 0x0002 && c != u'?'; }

} // namespace

WordTextCheck checkLoadedWordText(QStringView loadedText, WordTextMode mode)
{
    WordTextCheck check;
    if (loadedText.isEmpty()) {
        check.refusal = QStringLiteral("请先打开文件！");
        return check;
    }
    if (loadedText.front() != CompoundFileMark)
        check.question = mode == WordTextMode::Raw
            ? QStringLiteral("不是word文件或原文件结构已破坏，不能转换。坚持转换吗？")
            : QStringLiteral("不是word文件或已作处理，不能转换。还坚持转换吗？");
    // Independent of the question, so both a question and a refusal can be set.
    if (loadedText.contains(u"Microsoft Word 6.0"))
        check.refusal = QStringLiteral("不能转换Word 6.0文件！");
    else if (loadedText.contains(u"Microsoft Word 5.0"))
        check.refusal = QStringLiteral("不能转换Word 5.0文件！");
    return check;
}

QString ExtractWordTextRaw(QByteArrayView fileBytes, ProgressStrip& strip)
{
    QString text = decodeFileText(fileBytes);
    strip.setFill(strip.width());
    return text;
}

QString ExtractWordTextFiltered(QByteArrayView fileBytes, ProgressStrip& strip)
{
    const QString text = decodeFileText(fileBytes);
    const qsizetype n = text.size();
    strip.show();
    strip.setFill(0);
    // The fill is measured against the last byte of the decoded units, two per character.
    const qsizetype lastByte = 2 * n - 1;
    // A text of 0 characters gives lastByte -1 and a scale of 0.
    const double scale = lastByte > 0 ? strip.width() / double(lastByte) : 0.0;
    const qsizetype fillEvery = std::max<qsizetype>(1, lastByte / FillUpdates);
    qsizetype nextFill = FirstTextPosition;

    QString kept;
    const char16_t* s = reinterpret_cast<const char16_t*>(text.constData());
    // i is 1-based, so s[i - 1] is the current character and s[i] the next; after a kept pair, ++i
    // and the loop step together advance by two.
    for (qsizetype i = FirstTextPosition; i <= n; ++i) {
        const char16_t first = s[i - 1];
        // At the last character there is no second one: the first is then kept alone.
        const bool hasSecond = i < n;
        const char16_t second = hasSecond ? s[i] : u' ';
        if (startsPair(first) && second != 0) {
            kept += QChar(first);
            if (hasSecond)
                kept += QChar(second);
            ++i;
        }
        // A NUL never starts a pair, and a NUL is only a stop once more than 2 characters are
        // kept, so early NULs are skipped.
        if (kept.size() > KeptBeforeStop && first == 0)
            break;
        if (i >= nextFill) {
            strip.setFill(double(i) * scale);
            nextFill = i + fillEvery;
        }
    }
    strip.setFill(strip.width());
    return kept;
}
