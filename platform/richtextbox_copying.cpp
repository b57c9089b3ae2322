// What a copy takes of the selection: the document's Text, shared, and what of the selection is
// not plain text, read from the document a slice at a time while the window goes on.
#include "richtextbox_private.h"

#include "platform/aside.h"
#include "platform/clipboardtransfers.h"
#include "platform/copiedselection.h"
#include "platform/lazytextlayout.h"
#include "platform/rtf/textformat.h"

#include <QElapsedTimer>
#include <QMimeData>
#include <QPointer>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextFrame>
#include <QTextList>

namespace {

constexpr int SliceMilliseconds = 30;
// Paragraphs, and characters (a bound on their runs of one format), read between two looks at
// the clock.
constexpr int BlocksPerLook = 512;
constexpr int CharactersPerLook = 1 << 16;

// A format a document built from Text gives its characters: none, or a stand-in's mark, which
// the document gives its stand-ins again.
bool isPlainFormat(const QTextCharFormat& format)
{
    const QMap<int, QVariant> properties = format.properties();
    return properties.isEmpty() || (properties.size() == 1 && properties.contains(TextFormat::StandsFor));
}

// Reads the formats of a document range [from, to) in order, a few paragraphs at a time.
class FormatReader {
public:
    // characterRuns gives the runs of character formats of a range, as RichTextBox::characterRunsOf.
    using CharacterRuns = std::function<std::vector<ReplacedContent::Run<QTextCharFormat>>(int from, int to)>;
    FormatReader(QTextDocument* doc, int from, int to, CharacterRuns characterRuns)
        : doc_(doc), from_(from), to_(to), characterRuns_(std::move(characterRuns)), block_(doc->findBlock(from)),
          position_(block_.position())
    {}

    bool done() const { return !block_.isValid() || position_ > to_; }
    // Thousandths of the range read.
    int progress() const
    {
        return to_ > from_ ? int(1000LL * (std::max(position_, from_) - from_) / (to_ - from_)) : 0;
    }

    void readSome()
    {
        const int sliceFrom = std::max(from_, position_);
        for (int read = 0; read < BlocksPerLook && position_ - sliceFrom < CharactersPerLook && !done(); ++read) {
            readParagraph(block_);
            position_ += block_.length();
            block_ = block_.next();
        }
        const int sliceTo = std::min(position_, to_);
        for (const auto& run : characterRuns_(sliceFrom, sliceTo)) {
            if (!isPlainFormat(run.format)) {
                formats_.characters.push_back({textAt_, run.length, run.format});
                if (run.format.isImageFormat()) {
                    const QTextImageFormat picture = run.format.toImageFormat();
                    if (!picture.name().isEmpty() && !formats_.pictures.contains(picture.name()))
                        formats_.pictures.insert(picture.name(), pictureOf(doc_, picture));
                }
            }
            textAt_ += run.length;
        }
    }

    RichText::CopiedFormats take() { return std::move(formats_); }

private:
    // A paragraph's format goes with the copy where a break of the copy begins it, or where the
    // copy begins the document, as Qt copies a selection too.
    void readParagraph(const QTextBlock& block)
    {
        const bool first = paragraph_ < 0;
        if (!first && RichText::continuesParagraph(block))
            return;
        ++paragraph_;
        if (first && from_ > 0)
            return;
        if (first)
            formats_.opening = block.charFormat();
        QTextBlockFormat format = block.blockFormat();
        format.clearProperty(QTextFormat::ObjectIndex);
        int list = -1;
        if (const QTextList* inList = block.textList()) {
            list = int(lists_.value(inList, int(formats_.lists.size())));
            if (list == formats_.lists.size()) {
                lists_.insert(inList, list);
                formats_.lists.append(inList->format());
            }
        }
        if (format.properties().isEmpty() && list < 0)
            return;
        auto& runs = formats_.paragraphs;
        const int index = block.blockFormatIndex();
        if (!runs.empty() && runs.back().first + runs.back().count == paragraph_ && index == lastIndex_) {
            ++runs.back().count;
            return;
        }
        runs.push_back({paragraph_, 1, format, list});
        lastIndex_ = index;
    }

    QTextDocument* doc_;
    int from_;
    int to_;
    CharacterRuns characterRuns_;
    QTextBlock block_;
    int position_;
    qsizetype textAt_ = 0;
    qsizetype paragraph_ = -1;
    int lastIndex_ = -1;
    QHash<const QTextList*, int> lists_;
    RichText::CopiedFormats formats_;
};

// Whether the document range [from, to) touches a table (or any frame in the document's own).
bool holdsFrame(QTextDocument* doc, int from, int to)
{
    const QList<QTextFrame*> frames = doc->rootFrame()->childFrames();
    return std::any_of(frames.begin(), frames.end(), [&](const QTextFrame* frame) {
        return frame->firstPosition() - 1 < to && frame->lastPosition() + 1 > from;
    });
}

} // namespace

std::optional<RichText::CopiedFormats> RichTextBox::copiedFormatsOf(int from, int to) const
{
    ProgressStrip& strip = d->strip ? *d->strip : ProgressStrip::none();
    const QPointer<QTextDocument> doc = document();
    bool changed = false;
    const QMetaObject::Connection watch
        = connect(doc, &QTextDocument::contentsChange, doc, [&changed](int, int, int) { changed = true; });
    FormatReader reader(doc, from, to, [this](int a, int b) { return characterRunsOf(a, b); });
    const bool showsStrip = costsAside(to - from, WorkRate::Scan);
    if (showsStrip) {
        strip.show();
        strip.setFill(0);
        letWindowGoOn();
    }
    QElapsedTimer slice;
    slice.start();
    while (!reader.done() && !changed && doc == document()) {
        reader.readSome();
        if (slice.elapsed() < SliceMilliseconds)
            continue;
        strip.setFill(strip.width() * reader.progress() / 1000);
        letWindowGoOn();
        slice.restart();
    }
    if (doc)
        disconnect(watch);
    if (showsStrip)
        strip.setFill(strip.width());
    if (changed || doc != document())
        return std::nullopt;
    return reader.take();
}

QMimeData* RichTextBox::createMimeDataFromSelection() const
{
    ClipboardTransfers::takeOverLargeTransfers();
    const RichText::StripFinder strip
        = [box = QPointer<const RichTextBox>(this)] { return box ? box->d->strip : nullptr; };
    for (;;) {
        const QTextCursor cursor = textCursor();
        const int from = cursor.selectionStart();
        const int to = cursor.selectionEnd();
        if (holdsFrame(document(), from, to))
            return copyWithFrames(cursor, strip);
        // A document of plain text is its Text again: nothing to read of its formats. Should what
        // goes on while they are read change the document, they are read again.
        std::optional<RichText::CopiedFormats> formats
            = holdsPlainText() ? RichText::CopiedFormats() : copiedFormatsOf(from, to);
        if (!formats)
            continue;
        const int start = textPosition(from);
        return new RichText::CopiedSelection(Text(), start, textPosition(to) - start, std::move(*formats), strip);
    }
}

QMimeData* RichTextBox::copyWithFrames(const QTextCursor& cursor, const RichText::StripFinder& strip) const
{
    const int from = cursor.selectionStart();
    const int to = cursor.selectionEnd();
    bool spansContinuation = false;
    const QTextBlock last = document()->findBlock(to);
    for (QTextBlock block = document()->findBlock(from); block != last && !spansContinuation;) {
        block = block.next();
        spansContinuation = RichText::continuesParagraph(block);
    }
    QHash<QString, QImage> pictures = RichText::picturesIn(document(), from, to);
    if (!spansContinuation)
        return new RichText::CopiedSelection(cursor.selection(), to - from, std::move(pictures), strip);
    QTextDocument copy;
    QTextCursor(&copy).insertFragment(cursor.selection());
    RichText::joinParagraphs(&copy);
    return new RichText::CopiedSelection(QTextDocumentFragment(&copy), to - from, std::move(pictures), strip);
}
