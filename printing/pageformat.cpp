#include "pageformat.h"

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
#include <QUrl>
#include <algorithm>

namespace {

constexpr double TwipsPerPixel = 15;
constexpr int ScreenDotsPerInch = 96;
constexpr int ScreenDotsPerMeter = 3780;
// Characters taken in one piece of a copy, or laid out in one step of a layout that is followed:
// a few milliseconds of work.
constexpr int StepCharacters = 1 << 13;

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

// A band that every line of the page touches and no line of the pages before and after does,
// though lines may overlap their neighbours: from just above the first line's bottom to just
// below the last line's top, or a thin band through the first line when it is the only one.
// The layout draws the lines that touch the band; a clip of the painter would do the same but
// makes some printer drivers turn the text into pictures.
QRectF linesBetween(double firstTop, double firstBottom, double lastTop)
{
    constexpr double Thin = 0.01;
    constexpr double Wide = 1e7;
    double from = firstBottom - Thin;
    double to = lastTop + Thin;
    if (to <= from) {
        from = (firstTop + firstBottom) / 2;
        to = from + Thin;
    }
    return QRectF(-Wide / 2, from, Wide, to - from);
}

// Qt looks for the end of a word before it breaks a line inside it: a block without a break
// opportunity costs time in proportion to its length for each of its lines.
bool hasBreakOpportunity(const QTextBlock& block)
{
    const QString text = block.text();
    QTextBoundaryFinder breaks(QTextBoundaryFinder::Line, text);
    const qsizetype at = breaks.toNextBoundary();
    return at > 0 && at < text.size();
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

} // namespace

std::unique_ptr<QTextDocument> copyInSteps(const QTextDocument& document, const ShareDone& copied)
{
    auto copy = std::make_unique<QTextDocument>();
    copy->setUndoRedoEnabled(false);
    copy->setDefaultFont(document.defaultFont());
    copy->setDefaultTextOption(document.defaultTextOption());
    copy->setIndentWidth(document.indentWidth());
    copy->setPageSize(document.pageSize());
    copy->setDefaultStyleSheet(document.defaultStyleSheet());
    auto* source = const_cast<QTextDocument*>(&document);
    QTextCursor from(source);
    QTextCursor into(copy.get());
    const int end = document.characterCount() - 1;
    if (end == 0) {
        into.setBlockFormat(from.blockFormat());
        into.setBlockCharFormat(from.blockCharFormat());
    }
    // Where a piece taken from the paragraph on ends: before the paragraph's break, which begins
    // the next piece and brings the next paragraph's formats along.
    const auto breakAfter = [end](const QTextBlock& block) {
        return block.next().isValid() ? block.position() + block.length() - 1 : end;
    };
    for (int at = 0; at < end;) {
        QTextBlock last = document.findBlock(std::min(end - 1, at + StepCharacters));
        int to = breakAfter(last);
        while (to <= at) {
            last = last.next();
            to = breakAfter(last);
        }
        from.setPosition(at);
        from.setPosition(to, QTextCursor::KeepAnchor);
        const QHash<QString, QImage> pictures = RichText::picturesIn(source, at, to);
        for (auto it = pictures.cbegin(); it != pictures.cend(); ++it)
            copy->addResource(QTextDocument::ImageResource, QUrl(it.key()), it.value());
        into.movePosition(QTextCursor::End);
        into.insertFragment(from.selection());
        at = to;
        if (copied)
            copied(double(at) / end);
    }
    copy->rootFrame()->setFrameFormat(document.rootFrame()->frameFormat());
    return copy;
}

JoinedCopy::JoinedCopy(std::unique_ptr<QTextDocument> copy, const ShareDone& looked) : document(std::move(copy))
{
    constexpr int BlocksPerStep = 256;
    std::vector<int> separators;
    const int end = std::max(1, document->characterCount());
    int sinceStep = 0;
    bool previousBreaks = hasBreakOpportunity(document->begin());
    for (QTextBlock block = document->begin().next(); block.isValid(); block = block.next()) {
        const bool breaks = hasBreakOpportunity(block);
        if (RichText::continuesParagraph(block) && breaks && previousBreaks)
            separators.push_back(block.position() - 1);
        previousBreaks = breaks;
        if (looked && ++sinceStep == BlocksPerStep) {
            sinceStep = 0;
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

PageFormatter::PageFormatter(const QTextDocument& document)
    : PageFormatter(JoinedCopy(std::unique_ptr<QTextDocument>(document.clone())))
{}

PageFormatter::PageFormatter(JoinedCopy copy) : screen_(1, 1, QImage::Format_RGB32), copy_(std::move(copy))
{
    screen_.setDotsPerMeterX(ScreenDotsPerMeter);
    screen_.setDotsPerMeterY(ScreenDotsPerMeter);
    QAbstractTextDocumentLayout* layout = copy_.document->documentLayout();
    layout->installEventFilter(new NoLayoutTimer(layout));
    layout->setPaintDevice(&screen_);
    copy_.document->setDocumentMargin(0);
}

PageFormatter::~PageFormatter() = default;

int PageFormatter::toCopy(int position) const { return position - countBelow(copy_.sourceJoins, position); }
int PageFormatter::toSource(int position) const { return position + countBelow(copy_.copyJoins, position); }

int PageFormatter::endPosition() const { return toSource(copy_.document->characterCount() - 1); }

void PageFormatter::layOut(double widthPixels, const ShareDone& done)
{
    if (laidOutWidth_ == widthPixels)
        return;
    copy_.document->setTextWidth(widthPixels);
    // The whole document at once, not as the pages ask for it; in steps when someone follows it.
    QAbstractTextDocumentLayout* layout = copy_.document->documentLayout();
    if (done) {
        const int end = copy_.document->characterCount();
        for (int at = StepCharacters; at < end; at += StepCharacters) {
            layout->blockBoundingRect(copy_.document->findBlock(at));
            done(double(at) / end);
        }
    }
    layout->documentSize();
    laidOutWidth_ = widthPixels;
}

void PageFormatter::layOutFor(const TwipsRect& areaTwips, const ShareDone& done)
{
    const QRectF area = toPixels(areaTwips);
    if (area.width() > 0 && area.height() > 0)
        layOut(area.width(), done);
}

void PageFormatter::draw(QPainter& painter, QPointF offset, QRectF band, const std::optional<QRectF>& visible)
{
    painter.save();
    const QTransform outside = painter.transform();
    const QPaintDevice* surface = painter.device();
    painter.scale(double(surface->logicalDpiX()) / ScreenDotsPerInch,
                  double(surface->logicalDpiY()) / ScreenDotsPerInch);
    painter.translate(offset);
    // Only the lines in sight are drawn: a page of a large paper is mostly out of sight.
    if (visible)
        band &= (outside * painter.transform().inverted()).mapRect(*visible);
    QAbstractTextDocumentLayout::PaintContext context;
    context.clip = band;
    context.palette.setColor(QPalette::Text, Qt::black);
    copy_.document->documentLayout()->draw(&painter, context);
    painter.restore();
}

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
    QAbstractTextDocumentLayout* layout = copy_.document->documentLayout();

    const int start = toCopy(from);
    QTextBlock block = copy_.document->findBlock(start);
    int line = block.layout()->lineForTextPosition(start - block.position()).lineNumber();
    const double pageTop = layoutOrigin(layout, block).y() + block.layout()->lineAt(std::max(line, 0)).y();
    const double pageLimit = pageTop + area.height();
    bool placed = false;
    double firstBottom = pageTop;
    double lastTop = pageTop;
    int next = copy_.document->characterCount() - 1;
    bool full = false;
    for (; block.isValid() && !full; block = block.next(), line = 0) {
        const QTextLayout* lines = block.layout();
        const double top = layoutOrigin(layout, block).y();
        for (line = std::max(line, 0); line < lines->lineCount(); ++line) {
            const QTextLine textLine = lines->lineAt(line);
            const double bottom = top + textLine.y() + textLine.height();
            if (bottom > pageLimit && placed) {
                next = block.position() + textLine.textStart();
                full = true;
                break;
            }
            if (!placed)
                firstBottom = bottom;
            placed = true;
            lastTop = top + textLine.y();
        }
    }

    if (painter)
        draw(*painter, area.topLeft() - QPointF(0, pageTop), linesBetween(pageTop, firstBottom, lastTop), visible);
    return toSource(next);
}
