// Keeping what the program's edits replace, formats and pictures included, and putting it back;
// rewriting a selection character for character in place.
#include "richtextbox_private.h"

#include "platform/documentpreparation.h"
#include "platform/rtf/textformat.h"

#include <QScopedValueRollback>
#include <QTextBlock>
#include <QTextDocument>
#include <QUrl>
#include <algorithm>
#include <limits>
#include <utility>

ReplacedContent::ReplacedContent() = default;
ReplacedContent::ReplacedContent(ReplacedContent&&) noexcept = default;
ReplacedContent& ReplacedContent::operator=(ReplacedContent&&) noexcept = default;

// A whole document may be large: taken apart a step at a time.
ReplacedContent::~ReplacedContent() { RichText::discardDocument(std::move(document)); }

qsizetype ReplacedContent::memoryBytes() const
{
    // A run costs itself: the properties of its format are shared with the document's own.
    if (formats != Formats::None)
        return qsizetype(characterRuns.size()) * qsizetype(sizeof(Run<QTextCharFormat>))
            + qsizetype(paragraphRuns.size()) * qsizetype(sizeof(Run<QTextBlockFormat>));
    // A character held in a document costs its code unit and about as much again in the tables
    // that place and format it.
    constexpr qsizetype PerCharacter = 2 * qsizetype(sizeof(QChar));
    const qsizetype characters = document ? document->characterCount() : keptLength;
    qsizetype bytes = characters * PerCharacter + paragraphFormats.size() * qsizetype(sizeof(QTextBlockFormat));
    for (const QImage& picture : pictures)
        bytes += picture.sizeInBytes();
    return bytes;
}

void RichTextBox::keepReplacedContent() { d->keeping = true; }

std::optional<std::vector<ReplacedContent>> RichTextBox::takeReplacedContent()
{
    d->formatsKept = false;
    std::vector<ReplacedContent> taken = std::exchange(d->replaced, {});
    if (std::exchange(d->unkeptEdit, false))
        return std::nullopt;
    return taken;
}

int RichTextBox::replacedContentCount() const { return int(d->replaced.size()); }

bool RichTextBox::keptFormatChange() const { return d->formatsKept; }

// Plain text in a plain document is built again from its Text alone: only a document with formats
// or pictures needs its content kept, and once one edit since the last take was kept, every
// later one must be, so that putting them back in turn reaches the first.
bool RichTextBox::keepsReplaced() const
{
    return d->keeping && !d->unkeptEdit && (!d->replaced.empty() || !holdsPlainText());
}

ReplacedContent RichTextBox::contentOf(int from, int to) const
{
    ReplacedContent content;
    content.position = textPosition(from);
    content.keptLength = textPosition(to) - content.position;
    QTextCursor range(document());
    range.setPosition(from);
    range.setPosition(to, QTextCursor::KeepAnchor);
    content.fragment = QTextDocumentFragment(range);
    for (QTextBlock block = document()->findBlock(from); block.isValid() && block.position() <= to;
         block = block.next())
        content.paragraphFormats << block.blockFormat();
    content.pictures = RichText::picturesIn(document(), from, to);
    return content;
}

void RichTextBox::editKeeping(int from, int to, const std::function<int()>& edit)
{
    if (!keepsReplaced()) {
        edit();
        return;
    }
    ReplacedContent content = contentOf(from, to);
    QScopedValueRollback inside(d->keptEditDepth, d->keptEditDepth + 1);
    content.length = textPosition(edit()) - content.position;
    d->replaced.push_back(std::move(content));
}

void RichTextBox::replaceDocument(RichText::PreparedDocument&& prepared)
{
    const bool keep = keepsReplaced();
    const int lengthBefore = TextLength();
    std::unique_ptr<QTextDocument> old;
    {
        QScopedValueRollback inside(d->keptEditDepth, d->keptEditDepth + (keep ? 1 : 0));
        old = installPrepared(std::move(prepared));
    }
    if (keep && old) {
        ReplacedContent content;
        content.length = TextLength();
        content.keptLength = lengthBefore;
        content.document = std::move(old);
        d->replaced.push_back(std::move(content));
        return;
    }
    if (keep)
        d->unkeptEdit = true;
    RichText::discardDocument(std::move(old));
}

namespace {

using CharacterRun = ReplacedContent::Run<QTextCharFormat>;
using ParagraphRun = ReplacedContent::Run<QTextBlockFormat>;

// Paragraphs whose formats are read at a time, between which the strip fills.
constexpr int SliceParagraphs = 1 << 12;

// The paragraph formats of count blocks from first on. Formats are told apart by their index in
// the document: equal formats share one.
std::vector<ParagraphRun> paragraphRunsOf(QTextBlock first, int count, ProgressStrip& strip)
{
    std::vector<ParagraphRun> runs;
    int lastIndex = -1;
    int done = 0;
    for (QTextBlock block = first; block.isValid() && done < count; block = block.next()) {
        if (const int index = block.blockFormatIndex(); index != lastIndex) {
            runs.push_back({1, block.blockFormat()});
            lastIndex = index;
        } else {
            ++runs.back().length;
        }
        if (++done % SliceParagraphs == 0)
            strip.setFill(strip.width() * done / count);
    }
    return runs;
}

} // namespace

// Within a block a document position is one character of Text; the separator after it is the two
// of CR LF, or none where the next block continues the paragraph. Formats are told apart by their
// index in the document: equal formats share one.
std::vector<CharacterRun> RichTextBox::characterRunsOf(int from, int to) const
{
    std::vector<CharacterRun> runs;
    int lastIndex = -1;
    const auto add = [&](int length, int index, const auto& formatOf) {
        if (index == lastIndex) {
            runs.back().length += length;
            return;
        }
        runs.push_back({length, formatOf()});
        lastIndex = index;
    };
    QTextBlock block = document()->findBlock(from);
    for (int position = block.position(); block.isValid() && position < to; block = block.next()) {
        int at = position;
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const int length = fragment.length();
            const int low = std::max(from, at);
            const int high = std::min(to, at + length);
            if (low < high)
                add(high - low, fragment.charFormatIndex(), [&] { return fragment.charFormat(); });
            at += length;
        }
        const QTextBlock next = block.next();
        if (next.isValid() && at >= from && at < to && !RichText::continuesParagraph(next))
            add(2, next.charFormatIndex(), [&] { return next.charFormat(); });
        position = at + 1;
    }
    return runs;
}

ReplacedContent RichTextBox::formatsOf(int from, int to, ReplacedContent::Formats which, ProgressStrip& strip) const
{
    ReplacedContent content;
    content.formats = which;
    switch (which) {
    case ReplacedContent::Formats::None: break;
    case ReplacedContent::Formats::OfCharacters:
        RichText::inSlices(from, to, strip, [&](int sliceFrom, int sliceTo) {
            std::vector<CharacterRun>& runs = content.characterRuns;
            for (CharacterRun& run : characterRunsOf(sliceFrom, sliceTo)) {
                if (!runs.empty() && runs.back().format == run.format)
                    runs.back().length += run.length;
                else
                    runs.push_back(std::move(run));
            }
        });
        break;
    case ReplacedContent::Formats::OfParagraphs: {
        const QTextBlock first = document()->findBlock(from);
        const QTextBlock last = document()->findBlock(to);
        from = first.position();
        to = last.position() + last.length() - 1;
        content.paragraphRuns = paragraphRunsOf(first, last.blockNumber() - first.blockNumber() + 1, strip);
        break;
    }
    }
    content.position = textPosition(from);
    content.keptLength = textPosition(to) - content.position;
    content.length = content.keptLength;
    return content;
}

void RichTextBox::keepFormats(int from, int to, ReplacedContent::Formats which, ProgressStrip& strip)
{
    // Characters change only where some are selected; a caret alone changes its paragraph.
    const bool changes = which == ReplacedContent::Formats::OfParagraphs || from < to;
    if (!d->keeping || d->unkeptEdit || d->keptEditDepth > 0 || !changes)
        return;
    ReplacedContent content = formatsOf(from, to, which, strip);
    // Formats kept of the same range or a wider one since the last edit give it back already (a
    // dialog that sets several formats at once).
    if (!d->replaced.empty()) {
        const ReplacedContent& last = d->replaced.back();
        if (last.formats == which && last.position <= content.position
            && content.position + content.length <= last.position + last.length)
            return;
    }
    d->replaced.push_back(std::move(content));
    d->formatsKept = true;
}

// Put back a slice at a time, as the change was made: a run of millions of characters is set in
// pieces, each piece exactly the format the run had.
ReplacedContent RichTextBox::putBackFormats(ReplacedContent&& content)
{
    const int from = documentPosition(content.position);
    const int to = documentPosition(content.position + content.length);
    ProgressStrip& strip = stripForFormats(from, to);
    PartOfStrip reading(strip, 0, RichText::KeptFormatsShare);
    ReplacedContent now = formatsOf(from, to, content.formats, reading);
    FormatScope scope(this);
    QTextCursor cursor(document());
    PartOfStrip putting(strip, RichText::KeptFormatsShare, 1);
    switch (content.formats) {
    case ReplacedContent::Formats::None: break;
    case ReplacedContent::Formats::OfCharacters: {
        std::size_t next = 0;
        int at = content.position; // in Text, where the run `next` begins
        RichText::inSlices(from, to, putting, [&](int sliceFrom, int sliceTo) {
            cursor.beginEditBlock();
            for (; next < content.characterRuns.size(); ++next) {
                const CharacterRun& run = content.characterRuns[next];
                const int runTo = documentPosition(at + run.length);
                cursor.setPosition(std::max(documentPosition(at), sliceFrom));
                cursor.setPosition(std::min(runTo, sliceTo), QTextCursor::KeepAnchor);
                if (cursor.hasSelection())
                    cursor.setCharFormat(run.format);
                if (runTo > sliceTo)
                    break;
                at += run.length;
            }
            cursor.endEditBlock();
        });
        break;
    }
    case ReplacedContent::Formats::OfParagraphs: {
        std::size_t next = 0;
        int left = content.paragraphRuns.empty() ? 0 : content.paragraphRuns.front().length;
        QTextBlock block = document()->findBlock(from);
        // The paragraphs that begin before `limit`, each run's at once.
        const auto putBefore = [&](int limit) {
            cursor.beginEditBlock();
            while (next < content.paragraphRuns.size() && block.isValid() && block.position() < limit) {
                cursor.setPosition(block.position());
                QTextBlock last = block;
                for (--left; left > 0 && last.next().isValid() && last.next().position() < limit; --left)
                    last = last.next();
                cursor.setPosition(last.position(), QTextCursor::KeepAnchor);
                cursor.setBlockFormat(content.paragraphRuns[next].format);
                block = last.next();
                if ((left <= 0 || !block.isValid()) && ++next < content.paragraphRuns.size())
                    left = content.paragraphRuns[next].length;
            }
            cursor.endEditBlock();
        };
        RichText::inSlices(from, to, putting, [&](int, int sliceTo) { putBefore(sliceTo); });
        // The last paragraph begins where the range ends when it is empty.
        putBefore(std::numeric_limits<int>::max());
        break;
    }
    }
    return now;
}

ReplacedContent RichTextBox::putBackOne(ReplacedContent&& content)
{
    if (content.formats != ReplacedContent::Formats::None)
        return putBackFormats(std::move(content));
    if (content.document) {
        ReplacedContent now;
        now.length = content.keptLength;
        now.keptLength = TextLength();
        now.document = installDocument(content.document.release());
        return now;
    }
    const int from = documentPosition(content.position);
    const int to = documentPosition(content.position + content.length);
    ReplacedContent now = contentOf(from, to);
    now.length = content.keptLength;
    for (auto it = content.pictures.cbegin(); it != content.pictures.cend(); ++it)
        document()->addResource(QTextDocument::ImageResource, QUrl(it.key()), it.value());
    QTextCursor cursor(document());
    cursor.beginEditBlock();
    cursor.setPosition(from);
    cursor.setPosition(to, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
    cursor.insertFragment(content.fragment);
    {
        // The paragraphs take back their own formats, the first one's and the last one's
        // included, which a fragment going in leaves to the paragraphs around it.
        QScopedValueRollback formatting(d->formatting, true);
        QTextBlock block = document()->findBlock(from);
        for (const QTextBlockFormat& format : std::as_const(content.paragraphFormats)) {
            if (!block.isValid())
                break;
            QTextCursor(block).setBlockFormat(format);
            block = block.next();
        }
    }
    cursor.endEditBlock();
    return now;
}

std::vector<ReplacedContent> RichTextBox::putBack(std::vector<ReplacedContent> contents)
{
    ChangeGuard guard(this);
    std::vector<ReplacedContent> replaced;
    replaced.reserve(contents.size());
    for (auto it = contents.rbegin(); it != contents.rend(); ++it)
        replaced.push_back(putBackOne(std::move(*it)));
    return replaced;
}

void RichTextBox::putBackSince(int count)
{
    std::vector<ReplacedContent> since(std::make_move_iterator(d->replaced.begin() + count),
                                       std::make_move_iterator(d->replaced.end()));
    d->replaced.resize(count);
    QScopedValueRollback inside(d->keptEditDepth, d->keptEditDepth + 1);
    putBack(std::move(since));
}

std::optional<ReplacedContent> RichTextBox::formattedContent(int start, int length) const
{
    if (holdsPlainText())
        return std::nullopt;
    return contentOf(clampedDocumentPosition(start), clampedDocumentPosition(start + length));
}

void RichTextBox::putContentBack(ReplacedContent content)
{
    ChangeGuard guard(this);
    d->selectionPending = false;
    const int from = clampedDocumentPosition(content.position);
    const int to = clampedDocumentPosition(content.position + content.length);
    content.position = textPosition(from);
    content.length = textPosition(to) - content.position;
    const int end = content.position + content.keptLength;
    editKeeping(from, to, [&] {
        putBackOne(std::move(content));
        return documentPosition(end);
    });
    select(documentPosition(end), documentPosition(end));
}

namespace {

// A picture's place in Text: the object character, which is no character to convert.
constexpr QChar Object = QChar::ObjectReplacementCharacter;

// Characters a character-for-character rewrite cannot change in place: the breaks, which are no
// characters of the document, and the ones the document holds as stand-ins.
bool rewritesInPlace(QChar c) { return c != u'\r' && c != u'\n' && !TextFormat::needsStandIn(c.unicode()); }

struct Rewrite {
    int from = 0; // document positions
    int to = 0;
    QString text;
    QTextCharFormat format;
};

} // namespace

bool RichTextBox::rewriteInPlace(int from, int to, const QString& text)
{
    const int start = textPosition(from);
    const QString old = Text().mid(start, textPosition(to) - start);
    bool inPlace = old.size() == text.size() && !holdsPlainText();
    for (qsizetype i = 0; inPlace && i < old.size(); ++i)
        inPlace = old[i] == text[i] || (rewritesInPlace(old[i]) && rewritesInPlace(text[i]));
    if (!inPlace)
        return false;
    // Run by run of differing characters, each within one stretch of one format; a picture is no
    // character to convert and stays.
    std::vector<Rewrite> rewrites;
    for (QTextBlock block = document()->findBlock(from); block.isValid() && block.position() < to;
         block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QTextCharFormat format = fragment.charFormat();
            const int low = std::max(from, fragment.position());
            const int high = std::min(to, fragment.position() + fragment.length());
            if (format.isImageFormat() || low >= high)
                continue;
            const int offset = textPosition(low) - start;
            const auto differs = [&](int at) { return old[offset + (at - low)] != text[offset + (at - low)]; };
            for (int at = low; at < high;) {
                if (!differs(at)) {
                    ++at;
                    continue;
                }
                int end = at + 1;
                while (end < high && differs(end))
                    ++end;
                rewrites.push_back({at, end, text.sliced(offset + (at - low), end - at), format});
                at = end;
            }
        }
    }
    ChangeGuard guard(this);
    d->selectionPending = false;
    editKeeping(from, to, [&] {
        QTextCursor cursor(document());
        cursor.beginEditBlock();
        for (const Rewrite& rewrite : rewrites) {
            cursor.setPosition(rewrite.from);
            cursor.setPosition(rewrite.to, QTextCursor::KeepAnchor);
            cursor.insertText(rewrite.text, rewrite.format);
        }
        cursor.endEditBlock();
        return to;
    });
    select(to, to);
    return true;
}

RichTextBox::ObjectFormats RichTextBox::objectFormatsIn(int start, int end) const
{
    ObjectFormats objects;
    // Without a picture's format in the document, an object character shows nothing to keep.
    const QList<QTextFormat> formats = document()->allFormats();
    if (std::none_of(formats.begin(), formats.end(), [](const QTextFormat& f) { return f.isImageFormat(); }))
        return objects;
    const QString text = Text();
    QTextCursor cursor(document());
    for (qsizetype at = text.indexOf(Object, start); at >= 0 && at < end; at = text.indexOf(Object, at + 1)) {
        const int position = documentPosition(int(at));
        cursor.setPosition(position + 1);
        objects.formats.push_back(cursor.charFormat());
        objects.pictures.insert(RichText::picturesIn(document(), position, position + 1));
    }
    return objects;
}

void RichTextBox::putObjectsBack(const ObjectFormats& objects, int start, int end)
{
    if (objects.formats.empty())
        return;
    const QString text = Text();
    std::vector<int> positions;
    for (qsizetype at = text.indexOf(Object, start); at >= 0 && at < end; at = text.indexOf(Object, at + 1))
        positions.push_back(documentPosition(int(at)));
    // Only where the result holds as many object characters is it known which picture is which.
    if (positions.size() != objects.formats.size())
        return;
    for (auto it = objects.pictures.cbegin(); it != objects.pictures.cend(); ++it)
        document()->addResource(QTextDocument::ImageResource, QUrl(it.key()), it.value());
    QScopedValueRollback formatting(d->formatting, true);
    QTextCursor cursor(document());
    cursor.beginEditBlock();
    for (std::size_t i = 0; i < positions.size(); ++i) {
        if (!objects.formats[i].isImageFormat())
            continue;
        cursor.setPosition(positions[i]);
        cursor.setPosition(positions[i] + 1, QTextCursor::KeepAnchor);
        cursor.setCharFormat(objects.formats[i]);
    }
    cursor.endEditBlock();
}

void RichTextBox::rewriteSelection(const QString& text)
{
    const auto [anchor, position] = selection();
    const int from = std::min(anchor, position);
    const int to = std::max(anchor, position);
    if (rewriteInPlace(from, to, text))
        return;
    const int start = textPosition(from);
    const ObjectFormats objects = objectFormatsIn(start, textPosition(to));
    setSelText(text);
    putObjectsBack(objects, start, SelStart());
}

void RichTextBox::rewriteText(const QString& text, WholeText way)
{
    if (rewriteInPlace(0, document()->characterCount() - 1, text))
        return;
    const ObjectFormats objects = objectFormatsIn(0, TextLength());
    switch (way) {
    case WholeText::Replaced: setText(text); break;
    case WholeText::EmptiedFirst: setTextThroughEmpty(text); break;
    }
    putObjectsBack(objects, 0, TextLength());
}
