#include "pageformat.h"

#include "platform/richtextbox_private.h"

#include <QAbstractTextDocumentLayout>
#include <QPaintDevice>
#include <QPainter>
#include <QTextBlock>
#include <QTextBoundaryFinder>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <algorithm>

namespace {

constexpr double TwipsPerPixel = 15;
constexpr int ScreenDotsPerInch = 96;
constexpr int ScreenDotsPerMeter = 3780;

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

} // namespace

PageFormatter::PageFormatter(const QTextDocument& document)
    : screen_(1, 1, QImage::Format_RGB32), copy_(document.clone())
{
    screen_.setDotsPerMeterX(ScreenDotsPerMeter);
    screen_.setDotsPerMeterY(ScreenDotsPerMeter);
    copy_->documentLayout()->setPaintDevice(&screen_);
    copy_->setDocumentMargin(0);
    joinParagraphs();
}

PageFormatter::~PageFormatter() = default;

void PageFormatter::joinParagraphs()
{
    std::vector<int> separators;
    bool previousBreaks = hasBreakOpportunity(copy_->begin());
    for (QTextBlock block = copy_->begin().next(); block.isValid(); block = block.next()) {
        const bool breaks = hasBreakOpportunity(block);
        if (RichText::continuesParagraph(block) && breaks && previousBreaks)
            separators.push_back(block.position() - 1);
        previousBreaks = breaks;
    }
    for (std::size_t i = 0; i < separators.size(); ++i) {
        sourceJoins_.push_back(separators[i]);
        copyJoins_.push_back(separators[i] - int(i));
    }
    QTextCursor cursor(copy_.get());
    cursor.beginEditBlock();
    for (auto it = separators.rbegin(); it != separators.rend(); ++it) {
        cursor.setPosition(*it);
        cursor.deleteChar();
    }
    cursor.endEditBlock();
}

int PageFormatter::toCopy(int position) const { return position - countBelow(sourceJoins_, position); }
int PageFormatter::toSource(int position) const { return position + countBelow(copyJoins_, position); }

int PageFormatter::endPosition() const { return toSource(copy_->characterCount() - 1); }

void PageFormatter::layOut(double widthPixels)
{
    if (laidOutWidth_ == widthPixels)
        return;
    copy_->setTextWidth(widthPixels);
    copy_->documentLayout()->documentSize(); // the whole document at once, not as the pages ask for it
    laidOutWidth_ = widthPixels;
}

void PageFormatter::draw(QPainter& painter, QPointF offset, QRectF band, const std::optional<QRectF>& visible)
{
    painter.save();
    const QTransform outside = painter.transform();
    const QPaintDevice* surface = painter.device();
    painter.scale(double(surface->logicalDpiX()) / ScreenDotsPerInch, double(surface->logicalDpiY()) / ScreenDotsPerInch);
    painter.translate(offset);
    // Only the lines in sight are drawn: a page of a large paper is mostly out of sight.
    if (visible)
        band &= (outside * painter.transform().inverted()).mapRect(*visible);
    QAbstractTextDocumentLayout::PaintContext context;
    context.clip = band;
    context.palette.setColor(QPalette::Text, Qt::black);
    copy_->documentLayout()->draw(&painter, context);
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
    QAbstractTextDocumentLayout* layout = copy_->documentLayout();

    const int start = toCopy(from);
    QTextBlock block = copy_->findBlock(start);
    int line = block.layout()->lineForTextPosition(start - block.position()).lineNumber();
    const double pageTop = layoutOrigin(layout, block).y() + block.layout()->lineAt(std::max(line, 0)).y();
    const double pageLimit = pageTop + area.height();
    bool placed = false;
    double firstBottom = pageTop;
    double lastTop = pageTop;
    int next = copy_->characterCount() - 1;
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
