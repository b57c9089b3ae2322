#pragma once
// Inner state of RichTextBox, shared by its source files.

#include "platform/aside.h"
#include "platform/gaptext.h"
#include "platform/roomahead.h"
#include "platform/textmarks.h"
#include "richtextbox.h"

#include <QElapsedTimer>
#include <QHash>
#include <QImage>
#include <QMimeData>
#include <QPointer>
#include <QString>
#include <QStringView>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocumentFragment>
#include <QTextFormat>
#include <QTextList>
#include <algorithm>
#include <atomic>
#include <functional>
#include <optional>
#include <vector>

class QTextDocument;

namespace RichText {

// Where a plain text comes from decides what a lone LF is: the program's own text keeps it as a
// line break inside its paragraph, a file's text ends a paragraph there, as the system's files end
// their lines with LF.
enum class TextSource { Program, File };

// A plain text as the document takes it in: CR LF and a lone CR become paragraph separators
// (U+2029); a lone LF becomes a line separator (U+2028) in program text, a paragraph separator in
// a file's text. The characters the document would take for marks of its own (the separators
// themselves, the frame marks) become stand-ins, and standIns tells where and for what.
struct DocumentText {
    QString text;
    std::vector<std::pair<qsizetype, char16_t>> standIns;
};
DocumentText toDocumentText(QStringView text, TextSource source = TextSource::Program);
// Whether the text holds a character that goes into the document as a stand-in.
bool needsStandIns(QStringView text);
// Inserts document text at the cursor in the format given, its stand-ins in that format marked
// with the character each stands for.
void insertDocumentText(QTextCursor& cursor, const DocumentText& text, const QTextCharFormat& format);
// Marks the stand-ins of document text that was inserted at `from`.
void markStandIns(QTextDocument* doc, int from, const std::vector<std::pair<qsizetype, char16_t>>& standIns);
// Calls found(position, character) for each stand-in of the document in order, from `from` on,
// where `raw` holds the document's characters from there.
void forEachStandIn(const QTextDocument* doc, QStringView raw, int from,
                    const std::function<void(int position, char16_t character)>& found);
// Whether any format the document has registered marks a stand-in: without one, the document
// holds none, and reading its text needs no look at them.
bool mayHoldStandIns(const QTextDocument* doc);

// QTextEdit lays a paragraph out whole, and a long one without break opportunities (a line of
// hexadecimal codes) in time that grows with the square of its length. So a paragraph longer
// than LongParagraph is held as blocks of ChunkLength characters: every block after the first
// carries ContinuesParagraph, and the separator before it is no break of Text.
inline constexpr int ContinuesParagraph = QTextFormat::UserProperty + 64;
inline constexpr int LongParagraph = 16384;
inline constexpr int ChunkLength = 4096;

bool continuesParagraph(const QTextBlock& block);
// Splits the blocks that [from, to] touches and that are longer than LongParagraph.
void splitLongParagraphs(QTextDocument* doc, int from, int to);
// The same, in one edit, a few hundred blocks looked at or split at a time.
class LongParagraphSplit {
public:
    LongParagraphSplit(QTextDocument* doc, int from, int to);
    // Makes the next splits; false once every long block is split.
    bool splitSome();

private:
    QTextDocument* doc_;
    QTextCursor cursor_;
    QTextBlock block_;
    int position_;
    int to_;
    // Within a long block: where the next split goes (-1 outside one), where the block ends and
    // the format of the blocks that continue it.
    int at_ = -1;
    int end_ = 0;
    QTextBlockFormat continuation_;
};
// Paragraph breaks inserted into a long paragraph, between from and to, start paragraphs of
// their own: the blocks they begin do not continue the one before.
void startOwnParagraphs(QTextDocument* doc, int from, int to);
// Joins every continuation block to the one before it.
void joinParagraphs(QTextDocument* doc);

// Puts paragraphs into bullet lists one after another, in the order of the document, at most
// TextFormat::MaxListItems to a list: Qt renumbers a whole list each time an item joins it.
class ListBuilder {
public:
    // The paragraphs join `list` while it has room, then new lists of the same format.
    explicit ListBuilder(const QTextListFormat& format, QTextList* list = nullptr);
    void add(const QTextBlock& block);

private:
    QTextListFormat format_;
    QPointer<QTextList> list_;
};

// Text with paragraph breaks inserted where a paragraph with a bullet begins to be replaced gives
// every paragraph it makes a bullet too. Qt would add them to the paragraph's list one by one;
// instead the paragraph leaves its list while the text goes in, and the paragraphs from it to
// the end of the insertion are put in lists afterwards.
class ListedInsertion {
public:
    ListedInsertion(const QTextCursor& cursor, QStringView content);
    // After the insertion, with the cursor at its end.
    void finish(const QTextCursor& cursor);

private:
    QPointer<QTextList> list_;
    QTextListFormat format_;
    int from_ = -1; // where the paragraph begins; -1 when it has no bullet or no break comes in
};
// The format text takes where it goes in after a picture: the picture's character format without
// the picture. Qt gives text inserted at a cursor the format of the character before it, and
// text in a picture's format is written out and read back as that picture once per character.
// Text inserted after a stand-in likewise takes its format without the mark.
QTextCharFormat textFormatOf(QTextCharFormat format);
bool isPictureFormat(const QTextCharFormat& format);
// A picture's format or a stand-in's: a format that text going in must not take as it is.
bool isObjectFormat(const QTextCharFormat& format);
// Makes text that goes in at the cursor text, wherever it stands: a selection it would replace
// is removed first, and the cursor gives what comes in next textFormatOf its format. Returns
// whether the cursor had a picture's or a stand-in's format.
bool takeTextFormat(QTextCursor& cursor);

// Stores a picture in the document under a name of its own and returns the name.
QString addPicture(QTextDocument* doc, int& serial, const QImage& picture);
using AddPicture = std::function<QString(const QImage&)>;

// The pictures the document range [from, to) shows, by name.
QHash<QString, QImage> picturesIn(QTextDocument* doc, int from, int to);

// What a paste of source inserts; nothing when it holds neither text nor a picture. Pictures come
// only with the data (image data, data: addresses in HTML, a copy of this control's), each stored
// by addPicture in the document pasted into; a picture or background named by any other address
// is dropped unread.
std::optional<QTextDocumentFragment> pastedFragment(const QMimeData& source, const AddPicture& addPicture);
// The plain text a paste of source inserts when pastedFragment would make it a fragment of plain
// text and it holds characters that go in as stand-ins: a fragment would break at them, so the
// text goes in as document text instead. Nothing for any other source.
std::optional<QString> pastedTextWithStandIns(const QMimeData& source);

// A stretch [from, to) of a rewrite's written text, put in in one format.
struct WrittenPiece {
    qsizetype from = 0;
    qsizetype to = 0;
    QTextCharFormat format;
};

// Gives a share of work done so far, in thousandths, to another thread.
using Progress = std::atomic<int>;

// Characters read at a time by a scan that tells its progress.
constexpr qsizetype ScanPiece = 1 << 20;

// How many characters two texts share at their start, and then at their end; `done`, when
// given, follows the share of the shorter text compared.
std::pair<qsizetype, qsizetype> commonEnds(QStringView a, QStringView b, Progress* done = nullptr);

inline QString midOf(const QString& text, qsizetype position, qsizetype length) { return text.mid(position, length); }
inline QString midOf(const GapText& text, qsizetype position, qsizetype length) { return text.mid(position, length); }
inline const QString& wholeOf(const QString& text) { return text; }
inline const QString& wholeOf(GapText& text) { return text.whole(); }

// The change of `text` that replaces `removedLength` characters at `position` by
// `insertedLength` others. When that takes in most of a long text, the change holds the whole
// text, shared with whoever else holds it (the restore buffer, the undo history), instead of a
// copy of its middle.
template <typename Text>
TextChange replacementOf(Text& text, int position, int removedLength, int insertedLength)
{
    if (removedLength >= RichTextBox::LargeText && 2 * qsizetype(removedLength) >= text.size())
        return {0, wholeOf(text), int(text.size()) - removedLength + insertedLength};
    return {position, midOf(text, position, removedLength), insertedLength};
}

// The change from the text before `first` to the text after such a replacement of `middle`, the
// text `first` gave: one stretch covering both, in the earlier text's characters (what the first
// change put in and the second took away again was never there before).
template <typename Text>
TextChange followedBy(const TextChange& first, Text& middle, int position, int removedLength, int insertedLength)
{
    if (first.isEmpty())
        return replacementOf(middle, position, removedLength, insertedLength);
    TextChange change = first;
    const int firstEnd = first.position + first.insertedLength;
    const int low = std::min(first.position, position);
    const int high = std::max(firstEnd, position + removedLength);
    if (low < first.position)
        change.removed.prepend(midOf(middle, low, first.position - low));
    if (high > firstEnd)
        change.removed.append(midOf(middle, firstEnd, high - firstEnd));
    change.position = low;
    change.insertedLength = high - low - removedLength + insertedLength;
    return change;
}

// The change from `before` to `after`, after `pending` gave `before`; `done` as for commonEnds.
TextChange changeBetween(const TextChange& pending, const QString& before, const QString& after,
                         Progress* done = nullptr);
// The same, where the two texts' common ends are known already.
TextChange changeBetween(const TextChange& pending, const QString& before, const QString& after,
                         std::pair<qsizetype, qsizetype> ends);

// A run of whole blocks with the break before the first, in document and in Text positions.
struct TextSpan {
    std::size_t firstBlock = 0;
    std::size_t lastBlock = 0;
    int textStart = 0;
    int textEnd = 0;
};

// A document's blocks as plain numbers: each one's length, its separator included, and whether
// it continues the paragraph before it.
struct BlockLengths {
    std::vector<int> lengths;
    std::vector<bool> continues;
};

// Reads a document's blocks into BlockLengths, a few thousand at a time.
class BlockWalk {
public:
    explicit BlockWalk(const QTextDocument* doc);
    // Reads the next blocks; false once every block is read.
    bool walkSome();
    BlockLengths take() { return std::move(read_); }

private:
    QList<QTextFormat> formats_;
    // Whether each of the document's formats marks a continuation, once looked at (-1 before).
    std::vector<signed char> continues_;
    QTextBlock block_;
    BlockLengths read_;
};

// Where each block starts in the document and in Text, kept in step with the document's changes,
// so that positions map both ways by a binary search over plain arrays.
class BlockIndex {
public:
    void rebuild(const QTextDocument* doc);
    void rebuild(const BlockLengths& blocks);
    // The document range [from, from + removed) became [from, from + added).
    void update(const QTextDocument* doc, int from, int removed, int added);

    int textPosition(int documentPosition) const;
    // A position between the CR and the LF of a break is taken as the position after it.
    int documentPosition(int textPosition) const;
    int textLength(const QTextDocument* doc) const;
    bool hasContinuations() const;
    // True when a paragraph (not a block continuing one) begins at the document position.
    bool startsParagraph(int documentPosition) const;
    // The blocks holding the document positions from..to (clamped to the document).
    TextSpan span(int from, int to, int characterCount) const;
    // The span's Text, read from the document's blocks.
    QString spanText(const QTextDocument* doc, const TextSpan& span) const;
    // The document's Text: CR LF at every paragraph break, LF for a line break, and for each
    // stand-in the character it stands for.
    QString text(const QTextDocument* doc) const;
    // The same, read a few thousand blocks at a time, the slices going on between.
    QString text(const QTextDocument* doc, WindowSlices& slices) const;

private:
    // Text start of a block that follows the block at index `previous`.
    int nextTextStart(std::size_t previous, const QTextBlock& block) const;

    std::vector<int> starts_{0};
    std::vector<int> textStarts_{0};
};

// A change of formats is made a slice of characters at a time: merging a format into them, or
// reading their formats, takes a few milliseconds, so that between slices the strip moves and the
// window goes on. A selection of more than the first slice is changed in slices; the slices after
// it grow or shrink to take about 8 ms each, as characters of one format go many times faster
// than characters of many.
inline constexpr int FormatSliceCharacters = 1 << 15;
inline constexpr qint64 SliceNanoseconds = 8'000'000;
inline constexpr int LeastSliceCharacters = 1 << 11;
inline constexpr int MostSliceCharacters = 1 << 21;
// Reading the formats a change replaces fills this share of the strip, the change the rest.
inline constexpr double KeptFormatsShare = 0.3;

// Calls work(sliceFrom, sliceTo) over the document range [from, to) a slice at a time, the strip
// filling after each, which lets the window go on by time.
inline void inSlices(int from, int to, ProgressStrip& strip, const std::function<void(int, int)>& work)
{
    int slice = FormatSliceCharacters;
    QElapsedTimer took;
    for (int at = from; at < to;) {
        const int next = to - at > slice ? at + slice : to;
        took.start();
        work(at, next);
        if (const qint64 nanoseconds = took.nsecsElapsed(); nanoseconds < SliceNanoseconds / 2)
            slice = std::min(slice * 2, MostSliceCharacters);
        else if (nanoseconds > SliceNanoseconds * 2)
            slice = std::max(slice / 2, LeastSliceCharacters);
        at = next;
        strip.setFill(strip.width() * (at - from) / (to - from));
    }
}

} // namespace RichText

struct RichTextBox::Private {
    // Selection-change bookkeeping: what the program saw when SelChange was last raised.
    struct State {
        int anchor = 0;
        int position = 0;
        quint64 revision = 0;
        bool operator==(const State&) const = default;
    };

    int depth = 0;
    State reported;

    RichText::BlockIndex blocks;

    // A selection set by the program reaches QTextEdit's cursor (scrolling and painting with it)
    // once control returns to the event loop, or before the control handles anything else.
    bool selectionPending = false;
    bool flushQueued = false;
    int pendingAnchor = 0;
    int pendingPosition = 0;
    quint64 pendingRevision = 0;

    // Counts changes of the text (not of formats alone); the Text cache is valid for one revision.
    quint64 revision = 1;
    // Counts every change of the document's content, of formats alone too.
    quint64 contentRevision = 0;
    bool formatting = false;
    mutable quint64 textRevision = 0;
    mutable GapText text;

    // While tracking, `text` is kept exact at every edit, and Text at the last take differed
    // from it by `change` (its inserted characters are those of `text`).
    bool tracking = false;
    TextChange change;
    // Counts the changes of `change`, its takes included.
    quint64 changeSerial = 0;
    // The long `text` a whole change left, copied aside with room for the edit that comes next.
    RoomAhead roomAhead;

    // While keeping: what the program's edits replaced since the last take, whether an edit was
    // not kept, whether a change of formats alone was, and how deep the control is inside an edit
    // being kept.
    bool keeping = false;
    std::vector<ReplacedContent> replaced;
    // While a rewrite writes its stretches: Text is set once it is done, not followed edit by edit.
    bool rewriting = false;
    bool unkeptEdit = false;
    bool formatsKept = false;
    int keptEditDepth = 0;

    TextMarks marks;
    ProgressStrip* strip = nullptr;

    int rightMargin = 0;
    DropMode oleDropMode = DropMode::None;
    bool selectionHidden = false;
    bool leftPressInside = false;
    int pictureSerial = 0;
    // Where the last edit of the text began, until it is finished, and whether it removed text
    // from the start of a paragraph.
    int editedAt = -1;
    bool removedFromParagraphStart = false;
};

// Holds SelChange back while an operation runs; the outermost one raises it once on leaving when
// the caret, the selection or the text changed.
class RichTextBox::ChangeGuard {
public:
    explicit ChangeGuard(RichTextBox* box) : box_(box) { ++box_->d->depth; }
    ~ChangeGuard()
    {
        if (--box_->d->depth == 0)
            box_->reportChange();
    }
    ChangeGuard(const ChangeGuard&) = delete;
    ChangeGuard& operator=(const ChangeGuard&) = delete;

private:
    RichTextBox* box_;
};

// Marks the document edits made inside it as changes of formats only, which leave Text as it is.
class RichTextBox::FormatScope {
public:
    explicit FormatScope(RichTextBox* box) : guard_(box), box_(box), d_(box->d), was_(d_->formatting)
    {
        d_->formatting = true;
    }
    ~FormatScope()
    {
        d_->formatting = was_;
        if (!was_)
            emit box_->SelFormatChange();
    }
    FormatScope(const FormatScope&) = delete;
    FormatScope& operator=(const FormatScope&) = delete;

private:
    ChangeGuard guard_;
    RichTextBox* box_;
    Private* d_;
    bool was_;
};

// Runs a handler of the program's, raised in the middle of an event, as if no operation of this
// control were under way: what changed so far is reported first, and the handler's own changes
// are reported as they happen.
class RichTextBox::ProgramTurn {
public:
    explicit ProgramTurn(RichTextBox* box) : box_(box), depth_(box->d->depth)
    {
        box_->reportChange();
        box_->d->depth = 0;
    }
    ~ProgramTurn() { box_->d->depth = depth_; }
    ProgramTurn(const ProgramTurn&) = delete;
    ProgramTurn& operator=(const ProgramTurn&) = delete;

private:
    RichTextBox* box_;
    int depth_;
};
