#pragma once
// Cutting a document into pages: lays a range of the text out into a rectangle of a drawing
// surface and tells where the next page begins. It works on its own copy of the document and
// its layout, so the editor is left as it is; the copy stays until the formatter is destroyed.
//
// The document's lengths (indents, tab stops, pictures) are pixels of the screen, 15 twips each,
// while its fonts are points. The copy is laid out once in those pixels and drawn on any surface
// scaled by the surface's resolution: the printer, the preview and the editor show every length at
// one size, and the printer's pages break where the preview's do.
//
// Positions are those of the document given. A paragraph that the rich-text control holds as
// several blocks is laid out as the one paragraph it is, unless it holds a run without break
// opportunities longer than a block: then each block starts a line, as the editor shows it, and
// laying the paragraph out takes time in proportion to its length.

#include <QImage>
#include <QRectF>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QPainter;
class QTextDocument;

// A rectangle by its four edges, in twips.
struct TwipsRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

// Hears the share of some work done so far, from 0 to 1.
using ShareDone = std::function<void(double share)>;

// The document's copy, what clone() gives, made piece by piece so that `copied`, hearing the
// share copied after each piece, may let the window go on between them.
std::unique_ptr<QTextDocument> copyInSteps(const QTextDocument& document, const ShareDone& copied);

// A copy of a document with the blocks of each long paragraph joined where they may be, and where
// they were joined: what a formatter lays out. `looked`, when given, hears the share looked
// through now and then.
struct JoinedCopy {
    std::unique_ptr<QTextDocument> document;
    // Where the blocks of one paragraph were joined: in the document's positions and the copy's.
    std::vector<int> sourceJoins;
    std::vector<int> copyJoins;

    explicit JoinedCopy(std::unique_ptr<QTextDocument> copy, const ShareDone& looked = {});
};

class PageFormatter {
public:
    explicit PageFormatter(const QTextDocument& document);
    // On a copy joined already.
    explicit PageFormatter(JoinedCopy copy);
    ~PageFormatter();
    PageFormatter(const PageFormatter&) = delete;
    PageFormatter& operator=(const PageFormatter&) = delete;

    // The position after the last character: a page that ends here is the last.
    int endPosition() const;

    // Lays the text from position `from` out into `areaTwips` (from the corner of the painter's
    // surface) and draws it with `painter` when one is given, only as far as it touches `visible`
    // (the painter's coordinates) when that is given. A line taller than the area still takes a
    // page of its own. Returns the position of the first line that did not fit, endPosition() when
    // the rest fitted, and `from` when the area is empty.
    int formatRange(QPainter* painter, const TwipsRect& areaTwips, int from,
                    const std::optional<QRectF>& visible = std::nullopt);
    // Lays the text out for pages with this area beforehand, in steps after each of which `done`
    // hears the share laid out.
    void layOutFor(const TwipsRect& areaTwips, const ShareDone& done);

private:
    void layOut(double widthPixels, const ShareDone& done = {});
    void draw(QPainter& painter, QPointF offset, QRectF band, const std::optional<QRectF>& visible);
    int toCopy(int position) const;
    int toSource(int position) const;

    QImage screen_;
    JoinedCopy copy_;
    double laidOutWidth_ = -1;
};
