// Block starts in the document and in Text, for mapping positions and building Text.
#include "richtextbox_private.h"

#include "platform/rtf/textformat.h"

#include <QTextBlock>
#include <QTextDocument>
#include <algorithm>
#include <optional>

namespace RichText {

namespace {

// Blocks, and characters of their text, read between two looks at the clock.
constexpr int BlocksPerStep = 4096;
constexpr int CharactersPerStep = 1 << 17;

} // namespace

// Whether a block continues a paragraph is a property of its format, of which a document has few:
// each is looked at once.
BlockWalk::BlockWalk(const QTextDocument* doc)
    : formats_(doc->allFormats()), continues_(formats_.size(), -1), block_(doc->begin())
{
    read_.lengths.reserve(doc->blockCount());
    read_.continues.reserve(doc->blockCount());
}

bool BlockWalk::walkSome()
{
    for (int read = 0; read < BlocksPerStep && block_.isValid(); ++read, block_ = block_.next()) {
        signed char& continuation = continues_[block_.blockFormatIndex()];
        if (continuation < 0)
            continuation = formats_[block_.blockFormatIndex()].boolProperty(ContinuesParagraph) ? 1 : 0;
        read_.lengths.push_back(block_.length());
        read_.continues.push_back(continuation > 0);
    }
    return block_.isValid();
}

void BlockIndex::rebuild(const QTextDocument* doc)
{
    BlockWalk walk(doc);
    while (walk.walkSome()) {
    }
    rebuild(walk.take());
}

// Each block's place follows from the lengths before it; asking a block for its position would
// walk the document's tree for every one.
void BlockIndex::rebuild(const BlockLengths& blocks)
{
    starts_.clear();
    textStarts_.clear();
    starts_.reserve(blocks.lengths.size());
    textStarts_.reserve(blocks.lengths.size());
    int position = 0;
    int textStart = 0;
    for (std::size_t i = 0; i < blocks.lengths.size(); ++i) {
        if (i > 0)
            textStart += blocks.lengths[i - 1] - 1 + (blocks.continues[i] ? 0 : 2);
        starts_.push_back(position);
        textStarts_.push_back(textStart);
        position += blocks.lengths[i];
    }
}

// The previous block's characters, then its separator: CR LF, or nothing before a continuation.
int BlockIndex::nextTextStart(std::size_t previous, const QTextBlock& block) const
{
    const int previousLength = block.position() - starts_[previous];
    return textStarts_[previous] + previousLength - 1 + (continuesParagraph(block) ? 0 : 2);
}

// The block holding `from` keeps its start, and so does every block before it; the blocks from
// it to the end of the new range are read from the document; the blocks after the old range
// moved by the change in length.
void BlockIndex::update(const QTextDocument* doc, int from, int removed, int added)
{
    const std::size_t first = std::upper_bound(starts_.begin(), starts_.end(), from) - starts_.begin() - 1;
    const std::size_t tail
        = std::upper_bound(starts_.begin() + first + 1, starts_.end(), from + removed) - starts_.begin();
    QTextBlock block = doc->findBlock(starts_[first]);
    if (!block.isValid() || block.position() != starts_[first]) {
        rebuild(doc);
        return;
    }
    std::vector<int> starts;
    std::vector<int> textStarts;
    int textStart = first == 0 ? 0 : nextTextStart(first - 1, block);
    std::optional<std::pair<int, int>> tailStart;
    for (;;) {
        starts.push_back(block.position());
        textStarts.push_back(textStart);
        const int length = block.length();
        const int position = block.position() + length;
        block = block.next();
        if (!block.isValid())
            break;
        textStart += length - 1 + (continuesParagraph(block) ? 0 : 2);
        if (position > from + added) {
            tailStart = {position, textStart};
            break;
        }
    }
    const bool tailMatches = tailStart ? tail < starts_.size() && tailStart->first == starts_[tail] + added - removed
                                       : tail == starts_.size();
    if (!tailMatches) {
        rebuild(doc);
        return;
    }
    // A change of formats moves no block: the index changes only where the change lies, and a long
    // change made range by range costs the ranges, not the document's blocks once per range.
    if (tailStart) {
        const int textShift = tailStart->second - textStarts_[tail];
        if (added != removed || textShift != 0) {
            for (std::size_t i = tail; i < starts_.size(); ++i) {
                starts_[i] += added - removed;
                textStarts_[i] += textShift;
            }
        }
    }
    if (tail - first == starts.size()) {
        std::copy(starts.begin(), starts.end(), starts_.begin() + first);
        std::copy(textStarts.begin(), textStarts.end(), textStarts_.begin() + first);
        return;
    }
    starts_.erase(starts_.begin() + first, starts_.begin() + tail);
    starts_.insert(starts_.begin() + first, starts.begin(), starts.end());
    textStarts_.erase(textStarts_.begin() + first, textStarts_.begin() + tail);
    textStarts_.insert(textStarts_.begin() + first, textStarts.begin(), textStarts.end());
}

int BlockIndex::textPosition(int documentPosition) const
{
    const std::size_t block = std::upper_bound(starts_.begin(), starts_.end(), documentPosition) - starts_.begin() - 1;
    return textStarts_[block] + documentPosition - starts_[block];
}

int BlockIndex::documentPosition(int textPosition) const
{
    const std::size_t block
        = std::upper_bound(textStarts_.begin(), textStarts_.end(), textPosition) - textStarts_.begin() - 1;
    int offset = textPosition - textStarts_[block];
    // Past the block's last character lies only the CR of its break: the position after the LF.
    if (block + 1 < starts_.size())
        offset = std::min(offset, starts_[block + 1] - starts_[block]);
    return starts_[block] + offset;
}

int BlockIndex::textLength(const QTextDocument* doc) const
{
    return textStarts_.back() + doc->characterCount() - 1 - starts_.back();
}

bool BlockIndex::hasContinuations() const
{
    for (std::size_t i = 1; i < starts_.size(); ++i) {
        if (textStarts_[i] - textStarts_[i - 1] == starts_[i] - starts_[i - 1] - 1)
            return true;
    }
    return false;
}

bool BlockIndex::startsParagraph(int documentPosition) const
{
    const auto found = std::lower_bound(starts_.begin(), starts_.end(), documentPosition);
    if (found == starts_.end() || *found != documentPosition)
        return false;
    const std::size_t i = found - starts_.begin();
    return i == 0 || textStarts_[i] - textStarts_[i - 1] != starts_[i] - starts_[i - 1] - 1;
}

TextSpan BlockIndex::span(int from, int to, int characterCount) const
{
    const int last = std::max(characterCount - 1, 0);
    from = std::clamp(from, 0, last);
    to = std::clamp(to, from, last);
    const auto blockAt = [&](int position) {
        return std::size_t(std::upper_bound(starts_.begin(), starts_.end(), position) - starts_.begin() - 1);
    };
    TextSpan result;
    result.firstBlock = blockAt(from);
    result.lastBlock = blockAt(to);
    const std::size_t first = result.firstBlock;
    result.textStart = first == 0 ? 0 : textStarts_[first - 1] + starts_[first] - 1 - starts_[first - 1];
    const int end = result.lastBlock + 1 < starts_.size() ? starts_[result.lastBlock + 1] - 1 : last;
    result.textEnd = textStarts_[result.lastBlock] + end - starts_[result.lastBlock];
    return result;
}

QString BlockIndex::spanText(const QTextDocument* doc, const TextSpan& span) const
{
    QString result;
    result.reserve(std::max(span.textEnd - span.textStart, 0));
    QTextBlock block = doc->findBlock(starts_[span.firstBlock]);
    for (std::size_t i = span.firstBlock; block.isValid(); ++i) {
        if (i > 0 && !continuesParagraph(block))
            result += QStringLiteral("\r\n");
        QString text = block.text().replace(QChar::LineSeparator, u'\n');
        if (text.contains(QChar(TextFormat::StandIn))) {
            QChar* const characters = text.data();
            forEachStandIn(doc, text, block.position(),
                           [&](int position, char16_t c) { characters[position - block.position()] = c; });
        }
        result += text;
        if (i == span.lastBlock)
            break;
        block = block.next();
    }
    return result;
}

QString BlockIndex::text(const QTextDocument* doc) const
{
    const QString raw = doc->toRawText();
    QString result(textStarts_.back() + raw.size() - starts_.back(), Qt::Uninitialized);
    QChar* const begin = result.data();
    QChar* out = begin;
    for (std::size_t block = 0; block < starts_.size(); ++block) {
        const bool last = block + 1 == starts_.size();
        const qsizetype end = last ? raw.size() : starts_[block + 1] - 1;
        for (const QChar c : QStringView(raw).sliced(starts_[block], end - starts_[block]))
            *out++ = c == QChar::LineSeparator ? QChar(u'\n') : c;
        if (!last && textStarts_[block + 1] - textStarts_[block] > end - starts_[block]) {
            *out++ = u'\r';
            *out++ = u'\n';
        }
    }
    if (mayHoldStandIns(doc)) {
        std::size_t block = 0;
        forEachStandIn(doc, raw, 0, [&](int position, char16_t c) {
            while (block + 1 < starts_.size() && starts_[block + 1] <= position)
                ++block;
            begin[textStarts_[block] + position - starts_[block]] = c;
        });
    }
    return result;
}

QString BlockIndex::text(const QTextDocument* doc, WindowSlices& slices) const
{
    const int characters = doc->characterCount();
    QString result;
    result.reserve(textLength(doc));
    for (std::size_t first = 0; first < starts_.size();) {
        // A few thousand blocks, or fewer long ones.
        const auto byLength
            = std::upper_bound(starts_.begin() + first, starts_.end(), starts_[first] + CharactersPerStep);
        const std::size_t end
            = std::min<std::size_t>({first + BlocksPerStep, starts_.size(),
                                     std::size_t(std::max(byLength - starts_.begin(), std::ptrdiff_t(first + 1)))});
        result += spanText(doc, span(starts_[first], starts_[end - 1], characters));
        first = end;
        slices.stepDone();
    }
    return result;
}

bool mayHoldStandIns(const QTextDocument* doc)
{
    const QList<QTextFormat> formats = doc->allFormats();
    return std::any_of(formats.cbegin(), formats.cend(),
                       [](const QTextFormat& format) { return format.hasProperty(TextFormat::StandsFor); });
}

// The fragment of each stand-in is found by walking on from the last one's: a run of stand-ins is
// one fragment, and most blocks hold none.
void forEachStandIn(const QTextDocument* doc, QStringView raw, int from,
                    const std::function<void(int position, char16_t character)>& found)
{
    QTextBlock block;
    QTextBlock::iterator fragment;
    for (qsizetype at = raw.indexOf(QChar(TextFormat::StandIn)); at >= 0;
         at = raw.indexOf(QChar(TextFormat::StandIn), at + 1)) {
        const int position = from + int(at);
        if (!block.isValid() || position >= block.position() + block.length()) {
            block = doc->findBlock(position);
            fragment = block.begin();
        }
        while (!fragment.atEnd() && fragment.fragment().position() + fragment.fragment().length() <= position)
            ++fragment;
        if (fragment.atEnd())
            continue;
        if (const char16_t c = TextFormat::standsFor(fragment.fragment().charFormat()))
            found(position, c);
    }
}

} // namespace RichText
