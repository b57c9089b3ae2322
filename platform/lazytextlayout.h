#pragma once
// The document layout of the rich-text control: it lays a paragraph out only when it is shown,
// hit, or asked for its place, so that a document of millions of paragraphs opens and edits at
// once. Paragraphs not laid out yet take an estimated height (their length at the default
// font's width of a Chinese character), and the scroll bar follows the estimates until the
// layout is known. Glyphs are not kept after a layout: only the lines are, and drawing shapes the
// visible text again, so memory does not grow with the part of the document seen.

#include <QAbstractTextDocumentLayout>
#include <QImage>
#include <QTextLayout>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/heighttree.h"

class QTextImageFormat;

// The picture a picture format shows, from the document's resources.
QImage pictureOf(QTextDocument* document, const QTextImageFormat& format);
class TextMarks;

class LazyTextLayout : public QAbstractTextDocumentLayout {
    Q_OBJECT
    // Read and set by QTextEdit's text control.
    Q_PROPERTY(int cursorWidth READ cursorWidth WRITE setCursorWidth)
public:
    // What the estimates take of the default font: its width of a Chinese character and its line
    // height.
    struct FontMeasure {
        double characterWidth = 0;
        double lineHeight = 0;
    };
    static FontMeasure measureOf(const QFont& font);

    // What a layout of a document not shown yet starts from, worked out from its blocks' lengths
    // alone (plain numbers, on any thread): every paragraph estimated for a width and font.
    struct Estimates {
        std::vector<int> lengths;
        std::vector<float> heights;
        HeightTree tree;
        FontMeasure measure;
        double width = 0;
    };
    // The width a document's paragraphs are laid out in: its page's, within its margins.
    static double contentWidthOf(const QTextDocument& document);
    static Estimates estimated(std::vector<int> lengths, FontMeasure measure, double width);

    explicit LazyTextLayout(QTextDocument* document);
    // A layout of a document whose blocks are as the estimates were made, for the width and
    // default font it has: it costs nothing to set.
    LazyTextLayout(QTextDocument* document, Estimates estimates);

    // Stops following the document, which is being taken apart: its changes cost nothing here,
    // and no paragraph of it is laid out again.
    void letGo();

    void draw(QPainter* painter, const PaintContext& context) override;
    int hitTest(const QPointF& point, Qt::HitTestAccuracy accuracy) const override;
    int pageCount() const override { return 1; }
    QSizeF documentSize() const override;
    QRectF frameBoundingRect(QTextFrame* frame) const override;
    QRectF blockBoundingRect(const QTextBlock& block) const override;

    int cursorWidth() const { return cursorWidth_; }
    void setCursorWidth(int width) { cursorWidth_ = width; }

    // Lays out the paragraphs that the band [top, top + height) of the document shows. Returns
    // how far that made the first paragraph there that was laid out before move: the amount to
    // scroll by so that what was on screen stays in place.
    double layOutBand(double top, double height);
    // Paragraphs laid out so far, for tests and measurements.
    std::size_t laidOutCount() const;
    // Marks to paint over the text, under the selection; nullptr for none.
    void setMarks(const TextMarks* marks) { marks_ = marks; }

protected:
    void documentChanged(int from, int charsRemoved, int charsAdded) override;

private:
    enum class State : std::uint8_t { Estimated, Measured };

    double contentWidth() const { return contentWidthOf(*document()); }
    // Whether lines wrap at the page's width; where they do not, the document is as wide as its
    // widest line.
    bool wrapsLines() const;
    float estimatedHeight(int length) const;
    void estimateAll();
    // Lays out one paragraph; returns how much its height changed.
    double layOut(std::size_t index, const QTextBlock& block) const;
    double leftIndent(const QTextBlock& block) const;
    double blockTop(std::size_t index) const;
    void drawBlock(QPainter* painter, const PaintContext& context, const QTextBlock& block, QPointF at) const;
    // Paints a paragraph of the given length with marks over it.
    void drawMarked(QPainter* painter, QTextLayout* layout, QPointF at, int length,
                    const QList<QTextLayout::FormatRange>& marks, const QList<QTextLayout::FormatRange>& selections,
                    const QRectF& clip) const;
    void drawBullet(QPainter* painter, const QTextBlock& block, QPointF at) const;
    void queueSizeChange() const;

    // One entry per paragraph (block) of the document, in order.
    mutable std::vector<int> lengths_;
    mutable std::vector<float> heights_;
    mutable std::vector<State> states_;
    mutable HeightTree tree_;
    // The widest line laid out since every paragraph was last estimated; a line shortened since
    // may leave it wider than the text.
    mutable double widest_ = 0;
    double estimateWidth_ = 0; // the width the estimates were made for
    double characterWidth_ = 0; // of a Chinese character in the default font
    double lineHeight_ = 0;
    int cursorWidth_ = 1;
    const TextMarks* marks_ = nullptr;
    bool following_ = true;
    mutable bool sizeChangeQueued_ = false;
};
