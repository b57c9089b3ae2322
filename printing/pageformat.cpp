#include "pageformat.h"

#include "platform/documentpreparation.h"
#include "platform/richtextbox_private.h"

#include <QAbstractTextDocumentLayout>
#include <QEvent>
#include <QHash>
#include <QPaintDevice>
#include <QPainter>
#include <QTextBlock>
#include <QTextBoundaryFinder>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextLayout>
#include <QTextList>
#include <QUrl>
#include <algorithm>
#include <cmath>

namespace {

constexpr double TwipsPerPixel = 15;
constexpr int ScreenDotsPerInch = 96;
constexpr int ScreenDotsPerMeter = 3780;
// Characters taken in one piece of a copy, or laid out in one step of a layout that is followed:
// a few milliseconds of work.
constexpr int StepCharacters = 1 << 13;
// A band wider than any page: what a drawing band is limited by is its height.
constexpr double Wide = 1e7;

QRectF toPixels(const TwipsRect& twips)
{
    return QRectF(QPointF(twips.left / TwipsPerPixel, twips.top / TwipsPerPixel),
                  QPointF(twips.right / TwipsPerPixel, twips.bottom / TwipsPerPixel));
}

int countBelow(const std::vector<int>& sorted, int position)
{
    return int(std::lower_bound(sorted.begin(), sorted.end(), position) - sorted.begin());
}

// Where a block's lines stand in the document: its bounding rectangle starts at the layout's
// position, whatever the lines' own offsets.
QPointF layoutOrigin(QAbstractTextDocumentLayout* layout, const QTextBlock& block)
{
    return layout->blockBoundingRect(block).topLeft();
}

// Qt looks for the end of a word before it breaks a line inside it: a block without a break
// opportunity costs time in proportion to its length for each of its lines. The finder reads the
// whole text it is given before it answers: the block's beginning is looked at first, where a
// text of words or Chinese characters breaks, and the whole block only when it does not.
bool hasBreakOpportunity(const QTextBlock& block)
{
    constexpr qsizetype Beginning = 256;
    // A break is known once the characters after it are read far enough: a rule may look past
    // spaces and a few marks.
    constexpr qsizetype LookedPast = 16;
    const QString text = block.text();
    const auto breaksWithin = [&](qsizetype length, qsizetype known) {
        QTextBoundaryFinder breaks(QTextBoundaryFinder::Line, text.constData(), length);
        const qsizetype at = breaks.toNextBoundary();
        return at > 0 && at < known;
    };
    if (text.size() > Beginning && breaksWithin(Beginning, Beginning - LookedPast))
        return true;
    return breaksWithin(text.size(), text.size());
}

// The copy is laid out as far as the formatter asks, in steps between which the window may go on.
// Qt's layout would also go on by a timer of its own, meant for a document on screen, in steps
// of up to 200,000 characters: its timer is not heard.
class NoLayoutTimer : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject*, QEvent* event) override { return event->type() == QEvent::Timer; }
};

// An empty document with the document's defaults, to take pieces of it.
std::unique_ptr<QTextDocument> emptyLike(const QTextDocument& document)
{
    auto copy = std::make_unique<QTextDocument>();
    copy->setUndoRedoEnabled(false);
    copy->setDefaultFont(document.defaultFont());
    copy->setDefaultTextOption(document.defaultTextOption());
    copy->setIndentWidth(document.indentWidth());
    copy->setPageSize(document.pageSize());
    copy->setDefaultStyleSheet(document.defaultStyleSheet());
    copy->rootFrame()->setFrameFormat(document.rootFrame()->frameFormat());
    return copy;
}

// Whether a position falls inside a paragraph rather than on its break.
bool insideParagraph(const QTextDocument& document, int position)
{
    const QTextBlock block = document.findBlock(position);
    return position != block.position() + block.length() - 1;
}

// Appends to `into` the piece of `document` that begins at `at`, a few milliseconds of work, and
// gives where the piece ends: before a paragraph's break, which begins the next piece and brings
// the next paragraph's formats along; or, for a paragraph that runs on beyond twice `cut`
// characters, `cut` characters into it, the rest of it to come in the next piece.
int appendPiece(const QTextDocument& document, QTextDocument& into, int at, int cut = 0)
{
    auto* source = const_cast<QTextDocument*>(&document);
    const int end = document.characterCount() - 1;
    if (end == 0) {
        QTextCursor from(source);
        QTextCursor cursor(&into);
        cursor.setBlockFormat(from.blockFormat());
        cursor.setBlockCharFormat(from.blockCharFormat());
        return end;
    }
    const auto breakAfter = [end](const QTextBlock& block) {
        return block.next().isValid() ? block.position() + block.length() - 1 : end;
    };
    QTextBlock last = document.findBlock(std::min(end - 1, at + StepCharacters));
    int to = breakAfter(last);
    while (to <= at) {
        last = last.next();
        to = breakAfter(last);
    }
    if (cut > 0 && to - at > 2 * qint64(cut)) {
        to = at + cut;
        // Not between the halves of a character outside the basic plane.
        if (document.characterAt(to).isLowSurrogate())
            ++to;
    }
    // A cursor moved outside an edit block asks the layout where it stands across the line, which
    // lays a paragraph not laid out yet out at one go: the whole long paragraph of a copy.
    QTextCursor from(source);
    from.beginEditBlock();
    from.setPosition(at);
    from.setPosition(to, QTextCursor::KeepAnchor);
    from.endEditBlock();
    const QHash<QString, QImage> pictures = RichText::picturesIn(source, at, to);
    for (auto it = pictures.cbegin(); it != pictures.cend(); ++it)
        into.addResource(QTextDocument::ImageResource, QUrl(it.key()), it.value());
    QTextCursor cursor(&into);
    cursor.movePosition(QTextCursor::End);
    const int join = cursor.position();
    cursor.insertFragment(from.selection());
    // The rest of a paragraph of a list comes as a paragraph of its own: it goes on in the one it
    // belongs to.
    if (join > 0 && insideParagraph(document, at) && into.characterAt(join) == QChar::ParagraphSeparator) {
        cursor.setPosition(join);
        cursor.deleteChar();
    }
    return to;
}

// Where the line holding a position begins, down the document's layout.
double lineTop(const QTextDocument& document, int position)
{
    const QTextBlock block = document.findBlock(position);
    const QTextLine line = block.layout()->lineForTextPosition(position - block.position());
    return layoutOrigin(document.documentLayout(), block).y() + (line.isValid() ? line.y() : 0);
}

// Where the next volume begins once the lines from `block` on pass `height`: before the first
// paragraph that passes it, or where the first line passing it begins when that is in the
// volume's first paragraph. 0 while the volume has room.
int volumeEnd(const QTextDocument& volume, QTextBlock block, double height)
{
    QAbstractTextDocumentLayout* layout = volume.documentLayout();
    if (layout->blockBoundingRect(volume.lastBlock()).bottom() <= height)
        return 0;
    for (; block.isValid(); block = block.next()) {
        const QTextLayout* lines = block.layout();
        const double top = layoutOrigin(layout, block).y();
        for (int i = 0; i < lines->lineCount(); ++i) {
            const QTextLine line = lines->lineAt(i);
            if (top + line.y() + line.height() <= height || (i == 0 && block.blockNumber() == 0))
                continue;
            return block.blockNumber() > 0 ? block.position() : block.position() + line.textStart();
        }
    }
    return 0;
}

// Where a volume ends whose last paragraph it holds only in part: before that paragraph, which the
// next volume then begins with; or, when it is the volume's first, where its last line but one
// begins: the lines before are laid out as in the whole paragraph, the text after them being
// there. 0 while that paragraph has too few lines to be cut so.
int partEnd(const QTextDocument& volume)
{
    const QTextBlock last = volume.lastBlock();
    if (last.blockNumber() > 0)
        return last.position();
    volume.documentLayout()->blockBoundingRect(last);
    const QTextLayout* lines = last.layout();
    return lines->lineCount() < 3 ? 0 : last.position() + lines->lineAt(lines->lineCount() - 2).textStart();
}

// Takes the first piece of a volume that begins at `at`, its first paragraph formatted as in the
// copy: a piece taken from a paragraph's beginning does not bring the paragraph's formats along.
// A paragraph begun in the previous volume goes on as a paragraph of its own holding the rest.
int beginVolume(const QTextDocument& document, int at, QTextDocument& volume, int cut)
{
    const QTextBlock paragraph = document.findBlock(at);
    const int to = appendPiece(document, volume, at, cut);
    QTextCursor cursor(&volume);
    // A paragraph of a list comes after an empty paragraph of its own, which is dropped.
    QTextBlockFormat listed;
    const int taken = std::min(paragraph.position() + paragraph.length() - 1, to) - at;
    if (volume.begin().length() != taken + 1 && volume.blockCount() > 1) {
        listed = volume.begin().next().blockFormat();
        cursor.deleteChar();
    }
    QTextBlockFormat format = paragraph.blockFormat();
    if (paragraph.position() < at) {
        format.setTextIndent(0);
        format.setTopMargin(0);
        if (const QTextList* list = paragraph.textList()) {
            format.setIndent(format.indent() + list->format().indent());
            format.clearProperty(QTextFormat::ObjectIndex);
        }
    } else if (paragraph.textList()) {
        format = listed;
    }
    cursor.setBlockFormat(format);
    cursor.setBlockCharFormat(paragraph.charFormat());
    return to;
}

} // namespace

std::unique_ptr<QTextDocument> copyInSteps(const QTextDocument& document, const ShareDone& copied)
{
    auto copy = emptyLike(document);
    const int end = document.characterCount() - 1;
    int at = 0;
    do {
        at = appendPiece(document, *copy, at);
        if (copied && end > 0)
            copied(double(at) / end);
    } while (at < end);
    return copy;
}

JoinedCopy::JoinedCopy(std::unique_ptr<QTextDocument> copy, const ShareDone& looked) : document(std::move(copy))
{
    std::vector<int> separators;
    const int end = std::max(1, document->characterCount());
    int stepEnd = StepCharacters;
    bool previousBreaks = hasBreakOpportunity(document->begin());
    for (QTextBlock block = document->begin().next(); block.isValid(); block = block.next()) {
        const bool breaks = hasBreakOpportunity(block);
        if (RichText::continuesParagraph(block) && breaks && previousBreaks)
            separators.push_back(block.position() - 1);
        previousBreaks = breaks;
        if (looked && block.position() >= stepEnd) {
            stepEnd = block.position() + StepCharacters;
            looked(double(block.position()) / end);
        }
    }
    for (std::size_t i = 0; i < separators.size(); ++i) {
        sourceJoins.push_back(separators[i]);
        copyJoins.push_back(separators[i] - int(i));
    }
    QTextCursor cursor(document.get());
    cursor.beginEditBlock();
    for (auto it = separators.rbegin(); it != separators.rend(); ++it) {
        cursor.setPosition(*it);
        cursor.deleteChar();
    }
    cursor.endEditBlock();
}

PageFormatter::PageFormatter(const QTextDocument& document, double volumeHeight, int pieceCharacters)
    : PageFormatter(JoinedCopy(std::unique_ptr<QTextDocument>(document.clone())), volumeHeight, pieceCharacters)
{}

PageFormatter::PageFormatter(JoinedCopy copy, double volumeHeight, int pieceCharacters)
    : screen_(1, 1, QImage::Format_RGB32), whole_(std::move(copy.document)), sourceJoins_(std::move(copy.sourceJoins)),
      copyJoins_(std::move(copy.copyJoins)), copyEnd_(whole_->characterCount() - 1), volumeHeight_(volumeHeight),
      pieceCharacters_(pieceCharacters)
{
    screen_.setDotsPerMeterX(ScreenDotsPerMeter);
    screen_.setDotsPerMeterY(ScreenDotsPerMeter);
}

// Hundreds of megabytes of text laid out take a while to take apart: they go a step at a time.
PageFormatter::~PageFormatter()
{
    RichText::discardDocument(std::move(whole_));
    // A volume's layout, kept while the volume is taken apart, no longer measures on our screen.
    for (Volume& volume : volumes_) {
        volume.document->documentLayout()->setPaintDevice(nullptr);
        RichText::discardDocument(std::move(volume.document), RichText::LaidOut::Wholly);
    }
}

int PageFormatter::toCopy(int position) const { return position - countBelow(sourceJoins_, position); }
int PageFormatter::toSource(int position) const { return position + countBelow(copyJoins_, position); }

int PageFormatter::endPosition() const { return toSource(copyEnd_); }

std::unique_ptr<QTextDocument> PageFormatter::newVolume()
{
    auto volume = emptyLike(*whole_);
    volume->setDocumentMargin(0);
    QAbstractTextDocumentLayout* layout = volume->documentLayout();
    layout->installEventFilter(new NoLayoutTimer(layout));
    layout->setPaintDevice(&screen_);
    return volume;
}

// The volume's layout stands where its first line stands in the previous volume's.
void PageFormatter::place(Volume& volume, const Volume* previous) const
{
    volume.top = previous ? previous->bottom - lineTop(*volume.document, 0) : 0;
    volume.bottom = volume.end < copyEnd_ ? volume.top + lineTop(*volume.document, volume.end - volume.start) : 0;
}

// The copy is taken into volumes piece by piece, each piece laid out as it comes, until a volume
// passes its height. A paragraph cut between two volumes goes on in the next one as a paragraph
// of its own, without its first line's indent, its space before and its list's mark: drawn, its
// lines stand where they stand in the whole paragraph, and the line before the cut of a justified
// paragraph is justified as any line inside a paragraph is.
void PageFormatter::fillVolumes(double widthPixels, const ShareDone& done)
{
    int start = 0;
    do {
        Volume volume;
        volume.document = newVolume();
        volume.start = start;
        QTextDocument& document = *volume.document;
        int at = start;
        int end = 0;
        do {
            const int lastBlock = document.blockCount() - 1;
            if (at == start) {
                // Laid out from the beginning once its first paragraph has its formats: Qt
                // would leave that paragraph without lines.
                at = beginVolume(*whole_, start, document, pieceCharacters_);
                document.setTextWidth(widthPixels);
            } else {
                at = appendPiece(*whole_, document, at, pieceCharacters_);
            }
            if (done && copyEnd_ > 0)
                done(double(at) / copyEnd_);
            end = volumeEnd(document, document.findBlockByNumber(lastBlock), volumeHeight_);
            if (end == 0 && at < copyEnd_ && insideParagraph(*whole_, at))
                end = partEnd(document);
        } while (end == 0 && at < copyEnd_);
        document.documentLayout()->documentSize();
        volume.end = end > 0 ? start + end : copyEnd_;
        place(volume, volumes_.empty() ? nullptr : &volumes_.back());
        start = volume.end;
        volumes_.push_back(std::move(volume));
    } while (start < copyEnd_);
    RichText::discardDocument(std::move(whole_));
}

void PageFormatter::relayVolumes(double widthPixels, const ShareDone& done)
{
    for (std::size_t v = 0; v < volumes_.size(); ++v) {
        Volume& volume = volumes_[v];
        QTextDocument& document = *volume.document;
        document.setTextWidth(widthPixels);
        QAbstractTextDocumentLayout* layout = document.documentLayout();
        const int end = document.characterCount();
        for (int at = StepCharacters; at < end; at += StepCharacters) {
            layout->blockBoundingRect(document.findBlock(at));
            if (done && copyEnd_ > 0)
                done(double(volume.start + std::min(at, volume.end - volume.start)) / copyEnd_);
        }
        layout->documentSize();
        place(volume, v > 0 ? &volumes_[v - 1] : nullptr);
    }
}

// The volumes are made for the first width asked, without waiting for the pages to ask. Another
// width lays them out again as they are: a paragraph cut between two stays cut, and a volume
// may then pass its height, safely so down to about a third of the first width. The program
// asks one formatter for one width only; where the area stands may round it in its last digits.
void PageFormatter::layOut(double widthPixels, const ShareDone& done)
{
    constexpr double SameWidth = 1.0 / 256; // well below the 1/64 pixel Qt lays out in
    if (std::abs(laidOutWidth_ - widthPixels) < SameWidth)
        return;
    if (whole_)
        fillVolumes(widthPixels, done);
    else
        relayVolumes(widthPixels, done);
    laidOutWidth_ = widthPixels;
}

void PageFormatter::layOutFor(const TwipsRect& areaTwips, const ShareDone& done)
{
    const QRectF area = toPixels(areaTwips);
    if (area.width() > 0 && area.height() > 0)
        layOut(area.width(), done);
}

std::size_t PageFormatter::volumeAt(int copyPosition) const
{
    const auto after = std::upper_bound(volumes_.begin(), volumes_.end(), copyPosition,
                                        [](int position, const Volume& volume) { return position < volume.start; });
    return std::size_t(std::max<std::ptrdiff_t>(0, after - volumes_.begin() - 1));
}

namespace {

// A line of a volume's layout, and a run of them.
struct PageLine {
    QTextBlock block;
    int index = 0;
};
struct PageLines {
    PageLine first;
    PageLine last;
};

// A little of a pixel, far more than the 1/64 Qt's layout counts in and far less than a line.
constexpr double Sliver = 1.0 / 8;

double topOf(QAbstractTextDocumentLayout* layout, const PageLine& line)
{
    return layoutOrigin(layout, line.block).y() + line.block.layout()->lineAt(line.index).y();
}

// Lines `from` to `to` of one block, with the block's background behind them, as Qt's layout draws
// its lines: the lines of the block above and below them are left out.
void drawLines(QPainter& painter, QAbstractTextDocumentLayout* layout, const QTextBlock& block, int from, int to)
{
    const QTextLayout* lines = block.layout();
    const QPointF origin = layoutOrigin(layout, block);
    const QBrush background = block.blockFormat().background();
    if (background.style() != Qt::NoBrush) {
        QRectF behind = layout->blockBoundingRect(block);
        behind.setTop(origin.y() + lines->lineAt(from).y());
        behind.setBottom(origin.y() + lines->lineAt(to).y() + lines->lineAt(to).height());
        painter.fillRect(behind, background);
    }
    painter.setPen(Qt::black);
    for (int i = from; i <= to; ++i)
        lines->lineAt(i).draw(&painter, origin);
}

// The first and the last of the lines that touch `sight`, from a page's lines in a volume.
std::optional<PageLines> linesWithin(QAbstractTextDocumentLayout* layout, const PageLines& lines, const QRectF& sight)
{
    std::optional<PageLine> first;
    PageLine last;
    for (QTextBlock block = lines.first.block;; block = block.next()) {
        const QTextLayout* blockLines = block.layout();
        const double origin = layoutOrigin(layout, block).y();
        const int from = block == lines.first.block ? lines.first.index : 0;
        const int to = block == lines.last.block ? lines.last.index : blockLines->lineCount() - 1;
        for (int i = from; i <= to; ++i) {
            const QTextLine line = blockLines->lineAt(i);
            const double top = origin + line.y();
            if (top >= sight.bottom())
                return first ? std::optional(PageLines{*first, last}) : std::nullopt;
            if (top + line.height() <= sight.top())
                continue;
            if (!first)
                first = PageLine{block, i};
            last = {block, i};
        }
        if (block == lines.last.block)
            break;
    }
    return first ? std::optional(PageLines{*first, last}) : std::nullopt;
}

// The page's lines in a volume, as far as they come within reach of what is visible, drawn and
// nothing else: a line cut by the page's top or bottom, or by the
// visible part, goes whole to the page it belongs to. Qt's layout draws whole paragraphs with
// their marks, frames and pictures, but given a band it also draws the line of a paragraph just
// above it and a line that begins at its bottom: the paragraph a page begins inside is drawn here
// line by line, and the band reaches from a sliver below the top of the first line Qt draws to
// two below the top of the last, with the paragraph above hidden meanwhile. (A band of no height
// would draw the whole volume.)
void drawPageLines(QPainter& painter, const QTextDocument& volume, QPointF offset, double pageTop, double pageBottom,
                   const PageLines& lines, double reach, const std::optional<QRectF>& visible)
{
    painter.save();
    const QTransform outside = painter.transform();
    const QPaintDevice* surface = painter.device();
    painter.scale(double(surface->logicalDpiX()) / ScreenDotsPerInch,
                  double(surface->logicalDpiY()) / ScreenDotsPerInch);
    painter.translate(offset);
    QAbstractTextDocumentLayout* layout = volume.documentLayout();
    // Only the lines in sight are drawn: a page of a large paper is mostly out of sight. A line's
    // ink may stand a little beyond its box, so a line within reach of the sight counts.
    QRectF sight(-Wide / 2, pageTop, Wide, pageBottom - pageTop);
    if (visible)
        sight &= (outside * painter.transform().inverted()).mapRect(*visible).adjusted(0, -reach, 0, reach);
    const std::optional<PageLines> shown = sight.isEmpty() ? std::nullopt : linesWithin(layout, lines, sight);
    if (shown) {
        // On whole pixels of the surface: a row that the page shares with its neighbours' lines
        // is theirs.
        const QTransform inside = painter.transform();
        const QRectF page = inside.mapRect(QRectF(-Wide / 2, pageTop, Wide, pageBottom - pageTop));
        painter.resetTransform();
        painter.setClipRect(
            QRectF(QPointF(page.left(), std::ceil(page.top())), QPointF(page.right(), std::floor(page.bottom()))),
            Qt::IntersectClip);
        painter.setTransform(inside);

        QTextBlock whole = shown->first.block;
        if (shown->first.index > 0) {
            const bool alone = whole == shown->last.block;
            drawLines(painter, layout, whole, shown->first.index,
                      alone ? shown->last.index : whole.layout()->lineCount() - 1);
            whole = alone ? QTextBlock() : whole.next();
        }
        if (whole.isValid()) {
            const double top = topOf(layout, {whole, 0});
            QAbstractTextDocumentLayout::PaintContext context;
            context.clip
                = QRectF(QPointF(-Wide / 2, top + Sliver), QPointF(Wide / 2, topOf(layout, shown->last) + 2 * Sliver));
            context.palette.setColor(QPalette::Text, Qt::black);
            QTextBlock above = whole.previous();
            const bool aboveShown = above.isValid() && above.isVisible();
            if (aboveShown)
                above.setVisible(false);
            layout->draw(&painter, context);
            if (aboveShown)
                above.setVisible(true);
        }
    }
    painter.restore();
}

} // namespace

int PageFormatter::formatRange(QPainter* painter, const TwipsRect& areaTwips, int from,
                               const std::optional<QRectF>& visible)
{
    const int end = endPosition();
    const QRectF area = toPixels(areaTwips);
    if (area.width() <= 0 || area.height() <= 0)
        return from;
    if (from >= end)
        return end;
    layOut(area.width());

    const int start = toCopy(from);
    const std::size_t first = volumeAt(start);
    // The page's lines in each volume they come from, and where they begin and end in the copy's
    // layout.
    struct Lines {
        std::size_t volume;
        PageLines lines;
        double top;
        double bottom;
    };
    std::vector<Lines> placed;
    double pageLimit = 0;
    double tallest = 0;
    int next = copyEnd_;
    bool full = false;
    for (std::size_t v = first; v < volumes_.size() && !full; ++v) {
        const Volume& volume = volumes_[v];
        const QTextDocument& document = *volume.document;
        QAbstractTextDocumentLayout* layout = document.documentLayout();
        const int owned = volume.end - volume.start;
        const int at = v == first ? start - volume.start : 0;
        QTextBlock block = document.findBlock(at);
        int line = block.layout()->lineForTextPosition(at - block.position()).lineNumber();
        if (v == first)
            pageLimit = volume.top + layoutOrigin(layout, block).y() + block.layout()->lineAt(std::max(line, 0)).y()
                + area.height();
        for (; block.isValid() && block.position() < owned && !full; block = block.next(), line = 0) {
            const QTextLayout* lines = block.layout();
            const double top = volume.top + layoutOrigin(layout, block).y();
            for (line = std::max(line, 0); line < lines->lineCount(); ++line) {
                const QTextLine textLine = lines->lineAt(line);
                if (block.position() + textLine.textStart() >= owned)
                    break;
                const double lineTop = top + textLine.y();
                const double bottom = lineTop + textLine.height();
                if (bottom > pageLimit && !placed.empty()) {
                    next = volume.start + block.position() + textLine.textStart();
                    full = true;
                    break;
                }
                if (placed.empty() || placed.back().volume != v)
                    placed.push_back({v, {{block, line}, {block, line}}, lineTop, bottom});
                placed.back().lines.last = {block, line};
                placed.back().bottom = bottom;
                tallest = std::max(tallest, textLine.height());
            }
        }
    }

    if (painter && !placed.empty()) {
        const double pageTop = placed.front().top;
        const double pageBottom = placed.back().bottom;
        for (const Lines& lines : placed) {
            const double top = volumes_[lines.volume].top;
            drawPageLines(*painter, *volumes_[lines.volume].document, area.topLeft() - QPointF(0, pageTop - top),
                          pageTop - top, pageBottom - top, lines.lines, tallest, visible);
        }
    }
    return toSource(next);
}
