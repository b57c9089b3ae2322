// Writing a rewritten text back over the range it came from: only the stretches where it differs
// from what stands there change, a slice at a time while the window goes on, so that what a
// command does not change keeps its formats, its paragraphs' formats and its pictures.
#include "richtextbox_private.h"

#include "conversion/textdifference.h"
#include "platform/aside.h"
#include "platform/documentpreparation.h"
#include "platform/rtf/textformat.h"

#include <QAbstractTextDocumentLayout>
#include <QElapsedTimer>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>
#include <QUrl>
#include <algorithm>
#include <tuple>
#include <utility>

namespace {

using CharacterRun = ReplacedContent::Run<QTextCharFormat>;
using ParagraphRun = ReplacedContent::Run<QTextBlockFormat>;

// The shares of a rewrite's strip: finding what differs, reading what is to be kept, then writing.
constexpr double FindingShare = 0.3;
constexpr double KeepingShare = 0.45;
// Where writing ends: the rest goes to telling how the Text changed.
constexpr double WrittenShare = 0.95;

// Edits made one after another before the window goes on.
constexpr qint64 EditSliceNanoseconds = 20'000'000;
// The most characters one edit removes or writes: an edit takes time in proportion to them, and
// a slice is made of whole edits.
constexpr qsizetype MostEditCharacters = 1 << 15;

constexpr QChar Object = QChar::ObjectReplacementCharacter;

// Runs of formats over a text, found by the offset of a character.
class RunFinder {
public:
    explicit RunFinder(const std::vector<CharacterRun>& runs) : runs_(runs)
    {
        starts_.reserve(runs.size());
        qsizetype at = 0;
        for (const CharacterRun& run : runs) {
            starts_.push_back(at);
            at += run.length;
        }
    }
    bool empty() const { return runs_.empty(); }
    // The run holding the character at offset; the last one past the end.
    std::size_t runAt(qsizetype offset) const
    {
        const auto it = std::upper_bound(starts_.begin(), starts_.end(), offset);
        return it == starts_.begin() ? 0 : std::size_t(it - starts_.begin() - 1);
    }
    const QTextCharFormat& format(std::size_t run) const { return runs_[run].format; }
    qsizetype end(std::size_t run) const { return starts_[run] + runs_[run].length; }

private:
    const std::vector<CharacterRun>& runs_;
    std::vector<qsizetype> starts_;
};

using Piece = RichText::WrittenPiece;

// Whether a piece may end before this character: never between the two halves of a break or of
// a surrogate pair.
bool mayPartBefore(QStringView text, qsizetype at)
{
    return at == 0
        || !((text[at - 1] == u'\r' && text[at] == u'\n')
             || (text[at - 1].isHighSurrogate() && text[at].isLowSurrogate()));
}

// The written characters in pieces of one format each: the format of the run each one's source
// lies in (sourceOf gives the run), an object character keeping a picture's format and every other
// character the text format of it.
template <typename RunOf>
std::vector<Piece> piecesOf(QStringView written, const RunOf& runOf,
                            const std::function<QTextCharFormat(std::size_t)>& formatOf)
{
    std::vector<Piece> pieces;
    std::size_t lastRun = 0;
    bool lastObject = false;
    for (qsizetype k = 0; k < written.size(); ++k) {
        const std::size_t run = runOf(k);
        const bool object = written[k] == Object;
        if (pieces.empty() || ((run != lastRun || object != lastObject) && mayPartBefore(written, k))) {
            const QTextCharFormat format = formatOf(run);
            pieces.push_back(
                {k, k + 1, object && RichText::isPictureFormat(format) ? format : RichText::textFormatOf(format)});
            lastRun = run;
            lastObject = object;
        } else {
            pieces.back().to = k + 1;
        }
    }
    return pieces;
}

// The stretches cut into edits of at most MostEditCharacters, each part of a long stretch taking its
// share of both sides (as its characters stand for the replaced ones by their share), no cut
// parting a break or a surrogate pair.
std::vector<DifferingStretch> inBoundedEdits(std::vector<DifferingStretch> stretches, QStringView before,
                                             QStringView after)
{
    std::vector<DifferingStretch> edits;
    edits.reserve(stretches.size());
    for (const DifferingStretch& s : stretches) {
        const qsizetype parts = (std::max(s.beforeLength, s.afterLength) + MostEditCharacters - 1) / MostEditCharacters;
        qsizetype doneBefore = 0;
        qsizetype doneAfter = 0;
        for (qsizetype part = 1; part <= parts; ++part) {
            qsizetype endBefore = s.beforeLength * part / parts;
            qsizetype endAfter = s.afterLength * part / parts;
            while (endBefore < s.beforeLength && !mayPartBefore(before, s.before + endBefore))
                ++endBefore;
            while (endAfter < s.afterLength && !mayPartBefore(after, s.after + endAfter))
                ++endAfter;
            if (endBefore == doneBefore && endAfter == doneAfter)
                continue;
            edits.push_back({s.before + doneBefore, endBefore - doneBefore, s.after + doneAfter, endAfter - doneAfter});
            doneBefore = endBefore;
            doneAfter = endAfter;
        }
    }
    return edits;
}

// Stretches written as one edit of the document, [first, last]: an edit costs more than writing
// again a few characters between two stretches. In a plain document they join across paragraphs;
// in one with formats only within a paragraph, as a break written again would give the
// paragraphs after it the format of the one before.
struct Edit {
    std::size_t first = 0;
    std::size_t last = 0;
};

constexpr qsizetype PlainEditGap = 1024;
constexpr qsizetype FormattedEditGap = 64;

std::vector<Edit> editsOf(const std::vector<DifferingStretch>& stretches, QStringView before, bool plain)
{
    std::vector<Edit> edits;
    for (std::size_t i = 0; i < stretches.size(); ++i) {
        const DifferingStretch& s = stretches[i];
        if (!edits.empty()) {
            const DifferingStretch& first = stretches[edits.back().first];
            const DifferingStretch& previous = stretches[edits.back().last];
            const qsizetype gapStart = previous.before + previous.beforeLength;
            const QStringView gap = before.sliced(gapStart, s.before - gapStart);
            const qsizetype size = s.before + s.beforeLength - first.before + s.after + s.afterLength - first.after;
            if (gap.size() <= (plain ? PlainEditGap : FormattedEditGap) && size <= MostEditCharacters
                && (plain || (!gap.contains(u'\r') && !gap.contains(u'\n')))) {
                edits.back().last = i;
                continue;
            }
        }
        edits.push_back({i, i});
    }
    return edits;
}

// Whether the edits would write over most of the text: building it again costs less then.
bool coversMost(const std::vector<Edit>& edits, const std::vector<DifferingStretch>& stretches, QStringView before)
{
    qsizetype covered = 0;
    for (const Edit& edit : edits)
        covered += stretches[edit.last].before + stretches[edit.last].beforeLength - stretches[edit.first].before;
    return 2 * covered > before.size() && before.size() >= MostEditCharacters;
}

// For each character an edit writes, the character of the range it replaces that it stands for
// (an offset into that range): within a stretch as replacedCharacters finds, between stretches the
// same character; a character put in where nothing was replaced stands for its neighbour in the
// paragraph, the one before it or else the one after.
std::vector<qsizetype> sourcesOf(const Edit& edit, const std::vector<DifferingStretch>& stretches, QStringView before,
                                 QStringView after)
{
    const qsizetype base = stretches[edit.first].before;
    const qsizetype end = stretches[edit.last].before + stretches[edit.last].beforeLength;
    const auto isBreak = [&](qsizetype at) { return before[at] == u'\r' || before[at] == u'\n'; };
    std::vector<qsizetype> sources;
    for (std::size_t i = edit.first; i <= edit.last; ++i) {
        const DifferingStretch& s = stretches[i];
        if (s.beforeLength > 0) {
            for (const qsizetype k :
                 replacedCharacters(before.sliced(s.before, s.beforeLength), after.sliced(s.after, s.afterLength)))
                sources.push_back(s.before - base + k);
        } else {
            const bool hasBefore = s.before > base && !isBreak(s.before - 1);
            const qsizetype neighbour = hasBefore || s.before >= end ? s.before - 1 : s.before;
            sources.insert(sources.end(), std::size_t(s.afterLength), std::max<qsizetype>(0, neighbour - base));
        }
        if (i < edit.last)
            for (qsizetype at = s.before + s.beforeLength; at < stretches[i + 1].before; ++at)
                sources.push_back(at - base);
    }
    return sources;
}

} // namespace

const ReplacedContent* RichTextBox::rewriteRange(int start, int length, const QString& text, KeptRange kept)
{
    const Keep keep = !keepsReplaced() ? Keep::Nothing : kept == KeptRange::Whole ? Keep::Whole : Keep::Changed;
    return keepRewrite(rewrite(start, length, text, nullptr, keep));
}

const ReplacedContent* RichTextBox::rewriteSelection(const QString& text, KeptRange kept)
{
    const auto [anchor, position] = selection();
    const int start = textPosition(std::min(anchor, position));
    return rewriteRange(start, textPosition(std::max(anchor, position)) - start, text, kept);
}

const ReplacedContent* RichTextBox::rewriteText(const QString& text, KeptRange kept)
{
    return rewriteRange(0, TextLength(), text, kept);
}

const ReplacedContent* RichTextBox::keepRewrite(std::optional<ReplacedContent> replaced)
{
    if (!replaced)
        return nullptr;
    d->replaced.push_back(std::move(*replaced));
    return &d->replaced.back();
}

ReplacedContent RichTextBox::textContentOf(int start, int length, ProgressStrip& strip) const
{
    const int from = documentPosition(start);
    const int to = documentPosition(start + length);
    PartOfStrip characters(strip, 0, 0.8);
    ReplacedContent content = formatsOf(from, to, ReplacedContent::Kind::CharacterFormats, characters);
    content.kind = ReplacedContent::Kind::Text;
    content.position = start;
    content.keptLength = length;
    content.length = length;
    const QString whole = Text();
    content.text = start == 0 && length == whole.size() ? whole : whole.mid(start, length);
    // The paragraphs' formats, paragraph by paragraph: a long paragraph's continuation blocks
    // carry their first block's format.
    int lastIndex = -1;
    int done = 0;
    const QTextBlock first = document()->findBlock(from);
    const int blocks = document()->findBlock(to).blockNumber() - first.blockNumber() + 1;
    for (QTextBlock block = first; block.isValid() && block.position() <= to; block = block.next()) {
        if (++done % 4096 == 0)
            strip.setFill(strip.width() * (0.8 + 0.2 * done / blocks));
        if (RichText::continuesParagraph(block) && block != first)
            continue;
        if (const int index = block.blockFormatIndex(); index != lastIndex) {
            QTextBlockFormat format = block.blockFormat();
            format.clearProperty(RichText::ContinuesParagraph);
            content.paragraphRuns.push_back({1, format});
            lastIndex = index;
        } else {
            ++content.paragraphRuns.back().length;
        }
    }
    // The pictures, found by their object characters in Text rather than a walk over every run.
    const QList<QTextFormat> formats = document()->allFormats();
    const bool pictures
        = std::any_of(formats.begin(), formats.end(), [](const QTextFormat& f) { return f.isImageFormat(); });
    for (qsizetype at = pictures ? whole.indexOf(Object, start) : -1; at >= 0 && at < start + length;
         at = whole.indexOf(Object, at + 1)) {
        const int position = documentPosition(int(at));
        content.pictures.insert(RichText::picturesIn(document(), position, position + 1));
    }
    return content;
}

std::optional<ReplacedContent> RichTextBox::rewrite(int start, int length, const QString& text,
                                                    const ReplacedContent* given, Keep keep)
{
    const QString whole = Text();
    start = std::clamp(start, 0, int(whole.size()));
    length = std::clamp(length, 0, int(whole.size()) - start);
    const QStringView old = QStringView(whole).sliced(start, length);
    const bool long_ = costsAside(old.size() + text.size(), WorkRate::Compare);
    ProgressStrip& strip = long_ && d->strip ? *d->strip : ProgressStrip::none();
    strip.show();
    strip.setFill(0);

    // What differs, found aside on a long text: plain strings only. A plain document that differs
    // over most of its length is built again, which costs less than edits over most of it: where
    // the texts stop and start agreeing is all there is to know then.
    const bool plain = !given && holdsPlainText() && document()->rootFrame()->childFrames().isEmpty();
    const bool plainText = holdsPlainText();
    std::vector<DifferingStretch> stretches;
    std::vector<Edit> edits;
    // Whether the text written reads back as it is (no lone CR): Text can then be the text itself.
    std::optional<bool> readsBack;
    // Finding goes through the text written for lone CRs, compares the two texts' ends, then finds
    // what differs; the last takes most of the time.
    RichText::Progress lone{0};
    RichText::Progress ends{0};
    RichText::Progress found{0};
    const auto showFinding = [&] { strip.setFill(strip.width() * FindingShare * (lone + ends + 4 * found) / 6000); };
    // Where the two texts agree at their start and end, when found: on a whole text, also where the
    // Text before and after agree.
    std::optional<std::pair<qsizetype, qsizetype>> sharedEnds;
    if (plain && old.size() >= MostEditCharacters) {
        sharedEnds = runAsideIfCostly(
            old.size() + text.size(), WorkRate::Scan,
            [&] {
                readsBack = RichText::readsBackUnchanged(text, &lone);
                return RichText::commonEnds(old, text, &ends);
            },
            showFinding);
        const auto [prefix, suffix] = *sharedEnds;
        if (2 * (old.size() - prefix - suffix) > old.size()) {
            stretches.push_back({prefix, old.size() - prefix - suffix, prefix, text.size() - prefix - suffix});
            edits.push_back({0, 0});
        }
    }
    if (stretches.empty())
        std::tie(stretches, edits) = runAsideIfCostly(
            old.size() + text.size(), WorkRate::Compare,
            [&] {
                if (!readsBack)
                    readsBack = RichText::readsBackUnchanged(text, &lone);
                std::vector<DifferingStretch> differing = inBoundedEdits(
                    differingStretches(old, text, [&found](double share) { found = int(1000 * share); }), old, text);
                std::vector<Edit> grouped = editsOf(differing, old, plainText);
                return std::pair{std::move(differing), std::move(grouped)};
            },
            showFinding);
    strip.yield();
    // The caret: after a selection written; where it stood in the same text after a whole one.
    const int caretBefore = textPosition(selection().second);
    const bool wholeText = start == 0 && length == whole.size();
    const auto placeCaret = [&] {
        int caret = start + int(text.size());
        if (wholeText) {
            caret = caretBefore;
            for (const DifferingStretch& s : stretches)
                if (s.before + s.beforeLength <= caretBefore)
                    caret += int(s.afterLength - s.beforeLength);
        }
        const int at = documentPosition(std::clamp(caret, 0, TextLength()));
        select(at, at);
    };
    if (stretches.empty() && !given) {
        ChangeGuard guard(this);
        placeCaret();
        return std::nullopt;
    }

    // What it replaces, when that is to be kept: the stretches' span, or, to put back formats
    // that may differ anywhere, the whole range; most of a long text is kept as the whole text,
    // shared with whoever else holds it.
    std::optional<ReplacedContent> replaced;
    int keptStart = start;
    int keptEnd = start + length;
    if (keep != Keep::Nothing) {
        if (keep == Keep::Changed && !given && !stretches.empty()) {
            keptStart = start + int(stretches.front().before);
            keptEnd = start + int(stretches.back().before + stretches.back().beforeLength);
        }
        if (keptEnd - keptStart >= LargeText && 2 * qsizetype(keptEnd - keptStart) >= whole.size()) {
            keptStart = 0;
            keptEnd = int(whole.size());
        }
        PartOfStrip reading(strip, FindingShare, KeepingShare);
        replaced = textContentOf(keptStart, keptEnd - keptStart, reading);
    }

    ChangeGuard guard(this);
    QScopedValueRollback keptInside(d->keptEditDepth, d->keptEditDepth + (keep != Keep::Nothing ? 1 : 0));
    strip.yield();
    const bool tables = !document()->rootFrame()->childFrames().isEmpty();
    const bool crossesTable = tables && std::any_of(edits.begin(), edits.end(), [&](const Edit& edit) {
                                  const DifferingStretch& last = stretches[edit.last];
                                  return !withinOneCell(documentPosition(start + int(stretches[edit.first].before)),
                                                        documentPosition(start + int(last.before + last.beforeLength)));
                              });
    if (crossesTable || (plain && coversMost(edits, stretches, old))) {
        // A table's cells read as paragraphs of Text, but a removal that reaches across a cell's
        // edge takes the whole table with it: a document whose rewrite would is written again from
        // the new Text instead, its tables becoming paragraphs, and formats given are put back on
        // the new one. A plain
        // document is the same built again, which costs less than edits over most of it.
        const auto view = viewPlace();
        PartOfStrip building(strip, FindingShare, given ? 0.8 : 1);
        RichText::discardDocument(
            installPrepared(wholeText ? prepareText(text, building, {readsBack, sharedEnds})
                                      : prepareText(QString(whole).replace(start, length, text), building)));
        if (given) {
            PartOfStrip formatting(strip, 0.8, 1);
            putFormatsBack(start, *given, formatting, [] {});
        }
        if (replaced)
            replaced->length = keptEnd - keptStart + (TextLength() - int(whole.size()));
        placeCaret();
        flushSelection();
        showPlace(view, stretches, start);
        return replaced;
    }
    QScopedValueRollback batched(d->rewriting, true);
    const TextChange pendingBefore = d->change;
    const auto view = viewPlace();
    bool frozen = false;
    const auto freeze = [&] {
        if (!frozen) {
            frozen = true;
            viewport()->setUpdatesEnabled(false);
        }
    };

    if (given)
        for (auto it = given->pictures.cbegin(); it != given->pictures.cend(); ++it)
            document()->addResource(QTextDocument::ImageResource, QUrl(it.key()), it.value());
    const std::optional<RunFinder> givenRuns = given ? std::optional<RunFinder>(given->characterRuns) : std::nullopt;
    const qsizetype givenOffset = given ? start - given->position : 0;

    PartOfStrip writing(strip, KeepingShare, given ? 0.8 : WrittenShare);
    QTextCursor cursor(document());
    QElapsedTimer slice;
    std::size_t done = 0;
    for (auto it = edits.rbegin(); it != edits.rend();) {
        slice.start();
        cursor.beginEditBlock();
        int low = std::numeric_limits<int>::max();
        int high = 0;
        do {
            const DifferingStretch& first = stretches[it->first];
            const DifferingStretch& last = stretches[it->last];
            const qsizetype replacedLength = last.before + last.beforeLength - first.before;
            const int from = documentPosition(start + int(first.before));
            const int to = documentPosition(start + int(first.before + replacedLength));
            const QStringView written
                = QStringView(text).sliced(first.after, last.after + last.afterLength - first.after);
            std::vector<Piece> pieces;
            if (givenRuns && !givenRuns->empty()) {
                pieces = piecesOf(
                    written, [&](qsizetype k) { return givenRuns->runAt(givenOffset + first.after + k); },
                    [&](std::size_t run) { return givenRuns->format(run); });
            } else if (replacedLength > 0) {
                const std::vector<CharacterRun> oldRuns = characterRunsOf(from, to);
                const RunFinder replacedRuns(oldRuns);
                const std::vector<qsizetype> sources = sourcesOf(*it, stretches, old, text);
                pieces = piecesOf(
                    written, [&](qsizetype k) { return replacedRuns.runAt(sources[std::size_t(k)]); },
                    [&](std::size_t run) { return replacedRuns.format(run); });
            }
            const int documentBefore = document()->characterCount();
            replaceStretch(cursor, from, to, written, pieces);
            const int shift = document()->characterCount() - documentBefore;
            high = std::max(high + shift, cursor.position());
            low = from;
            ++it;
            ++done;
        } while (it != edits.rend() && slice.nsecsElapsed() < EditSliceNanoseconds);
        cursor.endEditBlock();
        RichText::splitLongParagraphs(document(), low, high);
        writing.setFill(writing.width() * done / edits.size());
        if (it != edits.rend()) {
            freeze();
            letWindowGoOn();
        }
    }
    if (given) {
        PartOfStrip formatting(strip, 0.8, WrittenShare);
        putFormatsBack(start, *given, formatting, freeze);
    }

    if (d->tracking) {
        // The new Text is the text written in its place, and how it differs from the one before is
        // known from the two strings: worked out aside on a long text.
        QString after = *readsBack ? QString() : d->blocks.text(document());
        PartOfStrip telling(strip, WrittenShare, 1);
        RichText::Progress compared{0};
        TextChange change;
        if (*readsBack && wholeText && sharedEnds) {
            after = text;
            change = RichText::changeBetween(pendingBefore, whole, after, *sharedEnds);
        } else {
            change = runAsideIfCostly(
                whole.size() + text.size(), WorkRate::Scan,
                [&] {
                    if (*readsBack)
                        after = wholeText ? text : QString(whole).replace(start, length, text);
                    return RichText::changeBetween(pendingBefore, whole, after, &compared);
                },
                [&] { telling.setFill(telling.width() * compared / 1000); });
        }
        d->change = std::move(change);
        ++d->changeSerial;
        RichText::discardText(std::exchange(d->text, GapText(std::move(after))).whole());
        d->textRevision = d->revision;
        prepareRoomForEdit();
    }
    if (replaced)
        replaced->length = keptEnd - keptStart + (TextLength() - int(whole.size()));

    placeCaret();
    if (frozen) {
        flushSelection();
        showPlace(view, stretches, start);
        viewport()->setUpdatesEnabled(true);
        viewport()->update();
    }
    strip.setFill(strip.width());
    return replaced;
}

// Whether the document range [from, to] lies within one table cell, or outside every table and
// with none beginning inside it.
bool RichTextBox::withinOneCell(int from, int to) const
{
    const QList<QTextFrame*> tables = document()->rootFrame()->childFrames();
    if (tables.isEmpty())
        return true;
    QTextFrame* const frame = document()->frameAt(from);
    if (document()->frameAt(to) != frame)
        return false;
    if (const auto* table = qobject_cast<QTextTable*>(frame); table && table->cellAt(from) != table->cellAt(to))
        return false;
    const std::function<bool(const QList<QTextFrame*>&)> beginsInside = [&](const QList<QTextFrame*>& frames) {
        return std::any_of(frames.begin(), frames.end(), [&](QTextFrame* child) {
            return (child->firstPosition() > from && child->firstPosition() <= to)
                || beginsInside(child->childFrames());
        });
    };
    return !beginsInside(tables);
}

void RichTextBox::replaceStretch(QTextCursor& cursor, int from, int to, QStringView written,
                                 const std::vector<Piece>& pieces)
{
    cursor.setPosition(from);
    if (to > from) {
        // Paragraphs joined take the first one's format. Qt gives what is left of a removal that
        // began at a block's start the format of the block the removal ended in: right where whole
        // paragraphs went and the one after them stays, not where the last was joined to the first.
        const QTextBlock first = cursor.block();
        const bool fromBlockStart = first.position() == from;
        const bool endsParagraph = written.endsWith(u'\r') || written.endsWith(u'\n');
        const bool joins = first.position() + first.length() <= to
            && (!d->blocks.startsParagraph(to) || (!written.isEmpty() && !endsParagraph));
        QTextBlockFormat format = first.blockFormat();
        if (RichText::continuesParagraph(first) && d->blocks.startsParagraph(from))
            format.clearProperty(RichText::ContinuesParagraph);
        cursor.setPosition(to, QTextCursor::KeepAnchor);
        cursor.removeSelectedText();
        if (fromBlockStart && (joins || cursor.blockFormat().hasProperty(RichText::ContinuesParagraph))
            && cursor.blockFormat() != format)
            cursor.setBlockFormat(format);
    }
    if (written.isEmpty())
        return;
    // Put in without a replaced character to stand for: in the format of the text it joins.
    const std::vector<Piece> joined{{0, written.size(), RichText::textFormatOf(cursor.charFormat())}};
    for (const Piece& piece : pieces.empty() ? joined : pieces) {
        const QStringView part = written.sliced(piece.from, piece.to - piece.from);
        const RichText::DocumentText content = RichText::toDocumentText(part);
        if (part.contains(u'\r') || part.contains(u'\n')) {
            RichText::ListedInsertion listed(cursor, content.text);
            RichText::insertDocumentText(cursor, content, piece.format);
            listed.finish(cursor);
        } else {
            RichText::insertDocumentText(cursor, content, piece.format);
        }
    }
    RichText::startOwnParagraphs(document(), from, cursor.position());
}

// The characters and paragraphs of the rewritten range take the formats given for its text
// wherever they differ, a slice of changes at a time.
void RichTextBox::putFormatsBack(int start, const ReplacedContent& given, ProgressStrip& strip,
                                 const std::function<void()>& freeze)
{
    QScopedValueRollback formatting(d->formatting, true);
    const int from = documentPosition(start);
    const int to = documentPosition(start + int(given.text.size()));
    struct Change {
        int from = 0;
        int to = 0;
        QTextCharFormat format;
    };
    std::vector<Change> changes;
    const RunFinder runs(given.characterRuns);
    const qsizetype offset = start - given.position;
    QElapsedTimer reading;
    reading.start();
    if (!runs.empty()) {
        for (QTextBlock block = document()->findBlock(from); block.isValid() && block.position() < to;
             block = block.next()) {
            if (reading.nsecsElapsed() > EditSliceNanoseconds) {
                strip.setFill(strip.width() * 0.25 * (block.position() - from) / std::max(1, to - from));
                freeze();
                letWindowGoOn();
                reading.start();
            }
            for (auto it = block.begin(); !it.atEnd(); ++it) {
                const QTextFragment fragment = it.fragment();
                const int low = std::max(from, fragment.position());
                const int high = std::min(to, fragment.position() + fragment.length());
                for (int at = low; at < high;) {
                    const qsizetype textAt = textPosition(at) - start + offset;
                    const std::size_t run = runs.runAt(textAt);
                    const int end = std::min(high, at + int(std::max<qsizetype>(1, runs.end(run) - textAt)));
                    if (fragment.charFormat() != runs.format(run))
                        changes.push_back({at, end, runs.format(run)});
                    at = end;
                }
            }
        }
    }
    QTextCursor cursor(document());
    QElapsedTimer slice;
    slice.start();
    cursor.beginEditBlock();
    for (std::size_t i = 0; i < changes.size(); ++i) {
        cursor.setPosition(changes[i].from);
        cursor.setPosition(changes[i].to, QTextCursor::KeepAnchor);
        cursor.setCharFormat(changes[i].format);
        if (slice.nsecsElapsed() > EditSliceNanoseconds && i + 1 < changes.size()) {
            cursor.endEditBlock();
            strip.setFill(strip.width() * (0.25 + 0.5 * i / changes.size()));
            freeze();
            letWindowGoOn();
            slice.start();
            cursor.beginEditBlock();
        }
    }
    // Paragraph by paragraph from the one holding the start: a long paragraph's continuation
    // blocks take its format and keep what makes them continuations.
    std::size_t run = 0;
    int left = given.paragraphRuns.empty() ? 0 : given.paragraphRuns.front().length;
    const QTextBlock first = document()->findBlock(from);
    for (QTextBlock block = first; block.isValid() && block.position() <= to; block = block.next()) {
        if (!RichText::continuesParagraph(block) || block == first) {
            while (left == 0 && run < given.paragraphRuns.size())
                if (++run < given.paragraphRuns.size())
                    left = given.paragraphRuns[run].length;
            if (run == given.paragraphRuns.size())
                break;
            --left;
        }
        QTextBlockFormat format = given.paragraphRuns[run].format;
        if (RichText::continuesParagraph(block))
            format.setProperty(RichText::ContinuesParagraph, true);
        if (block.blockFormat() != format)
            QTextCursor(block).setBlockFormat(format);
        if (slice.nsecsElapsed() > EditSliceNanoseconds) {
            cursor.endEditBlock();
            freeze();
            letWindowGoOn();
            slice.start();
            cursor.beginEditBlock();
        }
    }
    cursor.endEditBlock();
    strip.setFill(strip.width());
}

RichTextBox::ViewPlace RichTextBox::viewPlace() const
{
    const QTextCursor top = cursorForPosition(QPoint(0, 0));
    const QRectF rect = document()->documentLayout()->blockBoundingRect(top.block());
    return {textPosition(top.block().position()), int(rect.top()) - verticalScrollBar()->value()};
}

// The paragraph that stood at the top of the view stands there again, where the rewrite moved it.
void RichTextBox::showPlace(const ViewPlace& place, const std::vector<DifferingStretch>& stretches, int start)
{
    int position = place.textPosition;
    for (const DifferingStretch& s : stretches) {
        if (start + s.before + s.beforeLength > place.textPosition)
            break;
        position += int(s.afterLength - s.beforeLength);
    }
    const QTextBlock block = document()->findBlock(documentPosition(std::clamp(position, 0, TextLength())));
    const QRectF rect = document()->documentLayout()->blockBoundingRect(block);
    verticalScrollBar()->setValue(int(rect.top()) - place.offset);
}
