#include "platform/lazytextlayout.h"

#include "platform/textmarks.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QRegion>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QTextList>
#include <QTextObjectInterface>
#include <QUrl>
#include <algorithm>
#include <cmath>
#include <numeric>
#include <optional>

namespace {

// Changes of at most this many paragraphs are laid out at once, as the user types; larger ones
// are estimated and laid out as they come into view.
constexpr std::size_t ImmediateBlocks = 64;
// Width of a paragraph that does not wrap.
constexpr double Unwrapped = 1e7;

float estimateOf(int length, const LazyTextLayout::FontMeasure& measure, double width)
{
    const double lines = std::max(1.0, std::ceil((length - 1) * measure.characterWidth / width));
    return float(lines * measure.lineHeight);
}

// Pictures in the text: their own size, or the size their format gives, kept in proportion
// when only one side is given.
class PictureHandler : public QObject, public QTextObjectInterface {
    Q_OBJECT
    Q_INTERFACES(QTextObjectInterface)
public:
    using QObject::QObject;
    QSizeF intrinsicSize(QTextDocument* document, int, const QTextFormat& format) override
    {
        const QTextImageFormat picture = format.toImageFormat();
        const QSizeF own = pictureOf(document, picture).size();
        const bool hasWidth = picture.hasProperty(QTextFormat::ImageWidth);
        const bool hasHeight = picture.hasProperty(QTextFormat::ImageHeight);
        QSizeF size = own;
        if (hasWidth && hasHeight)
            size = {picture.width(), picture.height()};
        else if (hasWidth && own.width() > 0)
            size = {picture.width(), own.height() * picture.width() / own.width()};
        else if (hasHeight && own.height() > 0)
            size = {own.width() * picture.height() / own.height(), picture.height()};
        return size;
    }
    void drawObject(QPainter* painter, const QRectF& rect, QTextDocument* document, int,
                    const QTextFormat& format) override
    {
        const QImage image = pictureOf(document, format.toImageFormat());
        if (!image.isNull())
            painter->drawImage(rect, image);
    }
};

} // namespace

QImage pictureOf(QTextDocument* document, const QTextImageFormat& format)
{
    const QVariant data = document->resource(QTextDocument::ImageResource, QUrl(format.name()));
    if (data.canConvert<QImage>())
        return data.value<QImage>();
    if (data.canConvert<QPixmap>())
        return data.value<QPixmap>().toImage();
    if (data.canConvert<QByteArray>())
        return QImage::fromData(data.toByteArray());
    return {};
}

LazyTextLayout::FontMeasure LazyTextLayout::measureOf(const QFont& font)
{
    const QFontMetricsF metrics(font);
    return {metrics.horizontalAdvance(QChar(0x4E2D)), metrics.height()};
}

LazyTextLayout::LazyTextLayout(QTextDocument* document) : QAbstractTextDocumentLayout(document)
{
    registerHandler(QTextFormat::ImageObject, new PictureHandler(this));
}

LazyTextLayout::LazyTextLayout(QTextDocument* document, Estimates estimates) : LazyTextLayout(document)
{
    lengths_ = std::move(estimates.lengths);
    heights_ = std::move(estimates.heights);
    states_.assign(lengths_.size(), State::Estimated);
    tree_ = std::move(estimates.tree);
    characterWidth_ = estimates.measure.characterWidth;
    lineHeight_ = estimates.measure.lineHeight;
    estimateWidth_ = estimates.width;
}

double LazyTextLayout::contentWidthOf(const QTextDocument& document)
{
    const double page = document.pageSize().width();
    return page > 0 ? std::max(1.0, page - 2 * document.documentMargin()) : Unwrapped;
}

LazyTextLayout::Estimates LazyTextLayout::estimated(std::vector<int> lengths, FontMeasure measure, double width)
{
    Estimates estimates{std::move(lengths), {}, {}, measure, width};
    estimates.heights.reserve(estimates.lengths.size());
    for (const int length : estimates.lengths)
        estimates.heights.push_back(estimateOf(length, measure, width));
    estimates.tree.assign(estimates.heights);
    return estimates;
}

void LazyTextLayout::letGo()
{
    following_ = false;
    lengths_.clear();
    heights_.clear();
    states_.clear();
    tree_.assign(heights_);
}

float LazyTextLayout::estimatedHeight(int length) const
{
    return estimateOf(length, {characterWidth_, lineHeight_}, estimateWidth_);
}

// Every paragraph is estimated again, for a new width or font; layouts made before no longer
// count, and their lines are dropped so that a cursor moving through them asks for new ones. For
// the width and font the estimates were made for, those not laid out keep theirs: only the
// paragraphs laid out are estimated again, so that a document shown again as it was estimated
// aside costs nothing here.
void LazyTextLayout::estimateAll()
{
    const auto [characterWidth, lineHeight] = measureOf(document()->defaultFont());
    const double width = contentWidth();
    const bool sameEstimates = characterWidth == characterWidth_ && lineHeight == lineHeight_ && width == estimateWidth_
        && tree_.size() == heights_.size();
    characterWidth_ = characterWidth;
    lineHeight_ = lineHeight;
    estimateWidth_ = width;
    widest_ = 0;
    for (std::size_t i = 0; i < states_.size(); ++i) {
        if (states_[i] == State::Measured)
            document()->findBlockByNumber(int(i)).clearLayout();
        else if (sameEstimates)
            continue;
        states_[i] = State::Estimated;
        const float estimate = estimatedHeight(lengths_[i]);
        if (sameEstimates)
            tree_.add(i, estimate - heights_[i]);
        heights_[i] = estimate;
    }
    if (!sameEstimates)
        tree_.assign(heights_);
    // A short document is laid out whole at once, as the user expects of a few lines.
    if (states_.size() <= ImmediateBlocks) {
        std::size_t index = 0;
        for (QTextBlock block = document()->begin(); block.isValid(); block = block.next(), ++index)
            layOut(index, block);
    }
}

void LazyTextLayout::documentChanged(int from, int charsRemoved, int charsAdded)
{
    if (!following_)
        return;
    QTextDocument* doc = document();
    const std::size_t count = std::size_t(doc->blockCount());
    const int length = doc->characterCount();
    // A new width, default font or layout: nothing removed, everything "added", and the text the
    // same length in the same number of paragraphs as before (an insertion would have changed it).
    const bool relayout = charsRemoved == 0 && from == 0 && charsAdded >= length - 1 && count == lengths_.size()
        && std::accumulate(lengths_.begin(), lengths_.end(), qint64(0)) == length;
    if (relayout) {
        estimateAll();
        emit update();
        emit documentSizeChanged(documentSize());
        return;
    }
    // The blocks before the one holding `from` and those after the one holding the end of the
    // change are the blocks that were there before, shifted by the change in their number.
    const QTextBlock first = doc->findBlock(from);
    const QTextBlock last = doc->findBlock(std::min(from + charsAdded, length - 1));
    const std::ptrdiff_t firstIndex = first.blockNumber();
    const std::ptrdiff_t lastIndex = last.blockNumber();
    const std::ptrdiff_t added = std::ptrdiff_t(count) - std::ptrdiff_t(lengths_.size());
    const std::ptrdiff_t oldLast = lastIndex - added;
    if (!first.isValid() || lengths_.empty() || oldLast < firstIndex || oldLast >= std::ptrdiff_t(lengths_.size())
        || std::size_t(lastIndex - firstIndex) >= count / 2) {
        lengths_.clear();
        lengths_.reserve(count);
        for (QTextBlock block = doc->begin(); block.isValid(); block = block.next())
            lengths_.push_back(block.length());
        heights_.assign(count, 0);
        states_.assign(count, State::Estimated);
        estimateWidth_ = 0; // paragraphs of their own: each estimated afresh
        estimateAll();
        emit update();
        emit documentSizeChanged(documentSize());
        return;
    }
    const std::size_t changed = std::size_t(lastIndex - firstIndex + 1);
    const auto replace = [&](auto& values, auto value) {
        values.erase(values.begin() + firstIndex, values.begin() + oldLast + 1);
        values.insert(values.begin() + firstIndex, changed, value);
    };
    if (added != 0) {
        replace(lengths_, 0);
        replace(heights_, 0.0f);
        replace(states_, State::Estimated);
    }
    std::size_t index = std::size_t(firstIndex);
    for (QTextBlock block = first; index <= std::size_t(lastIndex); block = block.next(), ++index) {
        lengths_[index] = block.length();
        block.clearLayout();
        const float estimate = estimatedHeight(lengths_[index]);
        if (added == 0)
            tree_.add(index, estimate - heights_[index]);
        heights_[index] = estimate;
        states_[index] = State::Estimated;
    }
    if (added != 0)
        tree_.assign(heights_);
    if (changed <= ImmediateBlocks) {
        index = std::size_t(firstIndex);
        for (QTextBlock block = first; index <= std::size_t(lastIndex); block = block.next(), ++index)
            layOut(index, block);
    }
    emit update(QRectF(0, blockTop(std::size_t(firstIndex)), 1e9, 1e9));
    emit documentSizeChanged(documentSize());
}

double LazyTextLayout::blockTop(std::size_t index) const { return document()->documentMargin() + tree_.top(index); }

double LazyTextLayout::leftIndent(const QTextBlock& block) const
{
    const QTextBlockFormat format = block.blockFormat();
    double indent = format.indent();
    if (const QTextList* list = block.textList())
        indent += list->format().indent();
    return format.leftMargin() + indent * document()->indentWidth();
}

double LazyTextLayout::layOut(std::size_t index, const QTextBlock& block) const
{
    QTextLayout* layout = block.layout();
    const QTextBlockFormat format = block.blockFormat();
    QTextOption option = document()->defaultTextOption();
    option.setAlignment(format.alignment());
    const double width = contentWidth();
    if (width >= Unwrapped)
        option.setWrapMode(QTextOption::NoWrap);
    layout->setTextOption(option);
    layout->setCacheEnabled(false);
    const double indent = leftIndent(block);
    const double available = std::max(1.0, width - indent - format.rightMargin());
    double y = format.topMargin();
    bool firstLine = true;
    layout->beginLayout();
    double widest = widest_;
    for (QTextLine line = layout->createLine(); line.isValid(); line = layout->createLine()) {
        const double textIndent = firstLine ? format.textIndent() : 0;
        line.setLineWidth(std::max(1.0, available - textIndent));
        line.setPosition(QPointF(indent + textIndent, y));
        widest = std::max(widest, line.x() + line.naturalTextWidth());
        y += line.height();
        firstLine = false;
    }
    layout->endLayout();
    const float height = float(y + format.bottomMargin());
    const double delta = double(height) - heights_[index];
    if (delta != 0) {
        tree_.add(index, delta);
        heights_[index] = height;
    }
    if (delta != 0 || (widest > widest_ && !wrapsLines()))
        queueSizeChange();
    widest_ = widest;
    states_[index] = State::Measured;
    return delta;
}

// The text control reads the size in the middle of its own work (painting, scrolling to the
// caret); it hears of the new size once that is over.
void LazyTextLayout::queueSizeChange() const
{
    if (sizeChangeQueued_)
        return;
    sizeChangeQueued_ = true;
    QMetaObject::invokeMethod(
        const_cast<LazyTextLayout*>(this),
        [this] {
            sizeChangeQueued_ = false;
            emit const_cast<LazyTextLayout*>(this)->documentSizeChanged(documentSize());
        },
        Qt::QueuedConnection);
}

double LazyTextLayout::layOutBand(double top, double height)
{
    if (states_.empty())
        return 0;
    const std::size_t first = tree_.blockAt(std::max(0.0, top - document()->documentMargin()));
    // The first paragraph in the band that was laid out before is what the user saw there: it
    // stays in place on screen, so whatever the paragraphs above it gained is scrolled past.
    std::optional<std::size_t> anchor;
    for (std::size_t i = first; i < states_.size() && blockTop(i) < top + height; ++i) {
        if (states_[i] == State::Measured) {
            anchor = i;
            break;
        }
    }
    const double anchorTop = anchor ? blockTop(*anchor) : 0;
    std::size_t index = first;
    for (QTextBlock block = document()->findBlockByNumber(int(first));
         block.isValid() && blockTop(index) < top + height; block = block.next(), ++index) {
        if (states_[index] != State::Measured)
            layOut(index, block);
    }
    return anchor ? blockTop(*anchor) - anchorTop : 0;
}

std::size_t LazyTextLayout::laidOutCount() const
{
    return std::size_t(std::count(states_.begin(), states_.end(), State::Measured));
}

bool LazyTextLayout::wrapsLines() const
{
    const QTextOption::WrapMode mode = document()->defaultTextOption().wrapMode();
    return contentWidth() < Unwrapped && mode != QTextOption::NoWrap && mode != QTextOption::ManualWrap;
}

// Lines that do not wrap make the document as wide as the widest of them, so that the control
// scrolls sideways to a caret past the page's edge.
QSizeF LazyTextLayout::documentSize() const
{
    const double margin = document()->documentMargin();
    const double page = std::max(0.0, document()->pageSize().width());
    const double width = wrapsLines() ? page : std::max(page, widest_ + 2 * margin);
    return {width, tree_.total() + 2 * margin};
}

QRectF LazyTextLayout::frameBoundingRect(QTextFrame*) const { return {QPointF(0, 0), documentSize()}; }

QRectF LazyTextLayout::blockBoundingRect(const QTextBlock& block) const
{
    if (!block.isValid() || block.document() != document())
        return {};
    const std::size_t index = std::size_t(block.blockNumber());
    if (index >= states_.size())
        return {};
    if (states_[index] != State::Measured)
        layOut(index, block);
    const double margin = document()->documentMargin();
    return {margin, blockTop(index), std::min(contentWidth(), Unwrapped), heights_[index]};
}

int LazyTextLayout::hitTest(const QPointF& point, Qt::HitTestAccuracy accuracy) const
{
    if (states_.empty())
        return -1;
    const double margin = document()->documentMargin();
    std::size_t index = tree_.blockAt(std::max(0.0, point.y() - margin));
    QTextBlock block = document()->findBlockByNumber(int(index));
    if (states_[index] != State::Measured)
        layOut(index, block);
    // The block the estimate pointed at may have moved away from the point once laid out.
    while (point.y() >= blockTop(index) + heights_[index] && index + 1 < states_.size()) {
        block = block.next();
        ++index;
        if (states_[index] != State::Measured)
            layOut(index, block);
    }
    const QTextLayout* layout = block.layout();
    const QPointF inside = point - QPointF(margin, blockTop(index));
    QTextLine line;
    for (int i = 0; i < layout->lineCount(); ++i) {
        line = layout->lineAt(i);
        if (inside.y() < line.y() + line.height())
            break;
    }
    if (!line.isValid())
        return accuracy == Qt::ExactHit ? -1 : block.position();
    if (accuracy == Qt::ExactHit && !line.naturalTextRect().contains(inside))
        return -1;
    return block.position() + line.xToCursor(inside.x());
}

void LazyTextLayout::draw(QPainter* painter, const PaintContext& context)
{
    if (states_.empty())
        return;
    const QRectF clip = context.clip.isValid() ? context.clip : QRectF(QPointF(0, 0), documentSize());
    const double margin = document()->documentMargin();
    painter->setPen(context.palette.color(QPalette::Text));
    std::size_t index = tree_.blockAt(std::max(0.0, clip.top() - margin));
    for (QTextBlock block = document()->findBlockByNumber(int(index)); block.isValid(); block = block.next(), ++index) {
        if (states_[index] != State::Measured)
            layOut(index, block);
        const double y = blockTop(index);
        if (y > clip.bottom())
            break;
        if (y + heights_[index] >= clip.top())
            drawBlock(painter, context, block, QPointF(margin, y));
    }
}

void LazyTextLayout::drawBlock(QPainter* painter, const PaintContext& context, const QTextBlock& block,
                               QPointF at) const
{
    const int start = block.position();
    const int end = start + block.length();
    QList<QTextLayout::FormatRange> selections;
    // A selection that takes in the paragraph's break shows past the end of its last line.
    for (const Selection& selection : context.selections) {
        const int from = std::max(selection.cursor.selectionStart(), start);
        const int to = std::min(selection.cursor.selectionEnd(), end);
        if (from < to)
            selections.append({from - start, to - from, selection.format});
    }
    QTextLayout* layout = block.layout();
    const QList<QTextLayout::FormatRange> marks
        = marks_ ? marks_->within(start, end) : QList<QTextLayout::FormatRange>();
    if (marks.isEmpty())
        layout->draw(painter, at, selections, context.clip);
    else
        drawMarked(painter, layout, at, end - start, marks, selections, context.clip);
    if (block.textList())
        drawBullet(painter, block, at);
    if (context.cursorPosition >= start && context.cursorPosition < end)
        layout->drawCursor(painter, at, context.cursorPosition - start, cursorWidth_);
}

namespace {

// Where the ranges of a laid-out paragraph stand: whole pixels, line by line from the top, left
// to right, touching ones joined, as a QRegion takes its rectangles.
std::vector<QRect> rectsOf(const QTextLayout* layout, QPointF at, const QList<QTextLayout::FormatRange>& ranges)
{
    std::vector<QRect> rects;
    for (const QTextLayout::FormatRange& range : ranges) {
        const int to = range.start + range.length;
        for (int i = 0; i < layout->lineCount(); ++i) {
            const QTextLine line = layout->lineAt(i);
            const int lineStart = line.textStart();
            const int lineEnd = lineStart + line.textLength();
            if (to <= lineStart || range.start > lineEnd || (range.start == lineEnd && i + 1 < layout->lineCount()))
                continue;
            const double a = line.cursorToX(std::max(range.start, lineStart));
            const double b = line.cursorToX(std::min(to, lineEnd));
            const int left = int(std::floor(at.x() + std::min(a, b)));
            const int right = int(std::ceil(at.x() + std::max(a, b)));
            // Lines stand one on another: rounding both edges down keeps them from overlapping.
            const int top = int(std::floor(at.y() + line.y()));
            const int bottom = int(std::floor(at.y() + line.y() + line.height()));
            if (right > left && bottom > top)
                rects.emplace_back(left, top, right - left, bottom - top);
        }
    }
    std::sort(rects.begin(), rects.end(), [](const QRect& a, const QRect& b) {
        return std::pair(a.top(), a.left()) < std::pair(b.top(), b.left());
    });
    std::vector<QRect> joined;
    for (const QRect& rect : rects) {
        if (!joined.empty() && joined.back().top() == rect.top() && rect.left() <= joined.back().right() + 1)
            joined.back().setRight(std::max(joined.back().right(), rect.right()));
        else
            joined.push_back(rect);
    }
    return joined;
}

QRegion regionOf(const std::vector<QRect>& rects)
{
    QRegion region;
    region.setRects(rects.data(), int(rects.size()));
    return region;
}

} // namespace

// Marks drawn as shapes: their backgrounds under the text, their text again in their own colour
// over it, the selection over both. As QTextLayout selections their cost would grow with the
// square of their number in a paragraph.
void LazyTextLayout::drawMarked(QPainter* painter, QTextLayout* layout, QPointF at, int length,
                                const QList<QTextLayout::FormatRange>& marks,
                                const QList<QTextLayout::FormatRange>& selections, const QRectF& clip) const
{
    // The paragraph is shaped once for the places and both passes; the last pass lets go of it.
    layout->setCacheEnabled(true);
    std::vector<std::pair<QTextCharFormat, QRegion>> looks;
    for (qsizetype i = 0; i < marks.size();) {
        qsizetype j = i;
        while (j < marks.size() && marks[j].format == marks[i].format)
            ++j;
        const std::vector<QRect> rects = rectsOf(layout, at, marks.mid(i, j - i));
        if (marks[i].format.hasProperty(QTextFormat::BackgroundBrush))
            for (const QRect& rect : rects)
                painter->fillRect(rect, marks[i].format.background());
        looks.emplace_back(marks[i].format, regionOf(rects));
        i = j;
    }
    const QRegion selected = regionOf(rectsOf(layout, at, selections));
    // Text in a colour of its own is drawn once, by its mark: drawn twice its edges would darken.
    QRegion recoloured;
    for (auto& [look, region] : looks) {
        region -= selected;
        if (look.hasProperty(QTextFormat::ForegroundBrush))
            recoloured += region;
    }
    painter->save();
    painter->setClipRegion(QRegion(layout->boundingRect().translated(at).toAlignedRect().adjusted(-1, -1, 1, 1))
                               - recoloured,
                           Qt::IntersectClip);
    layout->draw(painter, at, selections, clip);
    painter->restore();
    layout->setCacheEnabled(false);
    for (const auto& [look, region] : looks) {
        if (!look.hasProperty(QTextFormat::ForegroundBrush))
            continue;
        QTextCharFormat text;
        text.setForeground(look.foreground());
        painter->save();
        painter->setClipRegion(region, Qt::IntersectClip);
        layout->draw(painter, at, {{0, length, text}}, clip);
        painter->restore();
    }
}

// A disc before the first line, in the colour and size of the paragraph's first character.
void LazyTextLayout::drawBullet(QPainter* painter, const QTextBlock& block, QPointF at) const
{
    const QTextLayout* layout = block.layout();
    if (layout->lineCount() == 0)
        return;
    const QTextLine line = layout->lineAt(0);
    const QTextCharFormat format = block.charFormat();
    const QFontMetricsF metrics(format.font());
    const double size = std::max(2.0, metrics.ascent() / 3);
    const double x = at.x() + line.x() - metrics.horizontalAdvance(QChar(u' ')) - size;
    const double y = at.y() + line.y() + line.ascent() - metrics.ascent() / 2 - size / 2;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setBrush(format.foreground().style() == Qt::NoBrush ? QBrush(painter->pen().color())
                                                                 : format.foreground());
    painter->setPen(Qt::NoPen);
    painter->setBrush(format.foreground().style() == Qt::NoBrush ? QBrush(painter->pen().color())
                                                                 : format.foreground());
    painter->drawEllipse(QRectF(x, y, size, size));
    painter->restore();
}

#include "lazytextlayout.moc"
