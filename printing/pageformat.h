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
//
// Qt's layout keeps heights in 26.6 fixed point: a document laid out taller than 2^25 pixels
// never finishes. The copy is therefore laid out as volumes, runs of whole paragraphs each laid
// out as a document of its own no taller than a volume height, and a page may take its lines
// from two of them. A paragraph taller than a volume is cut where one of its lines begins; so is
// a paragraph of more characters than a few pieces hold, a piece at a time, so that no step of
// the layout takes long.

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

// Pixels of layout one volume holds: well below Qt's limit, so that the step laying out the
// paragraphs that fill a volume up never reaches it.
constexpr double VolumeHeightPixels = (1 << 25) / 4.0;
// Characters of a long paragraph a volume takes at a time: Qt lays a paragraph out at one go, a
// few milliseconds for these, while the window waits.
constexpr int PieceCharacters = 1 << 13;

class PageFormatter {
public:
    explicit PageFormatter(const QTextDocument& document, double volumeHeight = VolumeHeightPixels,
                           int pieceCharacters = PieceCharacters);
    // On a copy joined already.
    explicit PageFormatter(JoinedCopy copy, double volumeHeight = VolumeHeightPixels,
                           int pieceCharacters = PieceCharacters);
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
    // The documents the copy is laid out as, once laid out.
    int volumeCount() const { return int(volumes_.size()); }

private:
    // A run of the copy laid out as a document of its own. Its document also holds a little of
    // the next volume's text, laid out only to tell where the next volume's lines stand.
    struct Volume {
        std::unique_ptr<QTextDocument> document;
        int start = 0; // the copy's positions of the volume's first character
        int end = 0; // and of the next volume's
        double top = 0; // where the volume's layout stands in the copy's
        double bottom = 0; // and where the next volume's first line stands in it
    };

    void layOut(double widthPixels, const ShareDone& done = {});
    void fillVolumes(double widthPixels, const ShareDone& done);
    void relayVolumes(double widthPixels, const ShareDone& done);
    std::unique_ptr<QTextDocument> newVolume();
    void place(Volume& volume, const Volume* previous) const;
    std::size_t volumeAt(int copyPosition) const;
    int toCopy(int position) const;
    int toSource(int position) const;

    QImage screen_;
    // The joined copy until the volumes are made of it.
    std::unique_ptr<QTextDocument> whole_;
    std::vector<int> sourceJoins_;
    std::vector<int> copyJoins_;
    int copyEnd_ = 0;
    double volumeHeight_;
    int pieceCharacters_;
    std::vector<Volume> volumes_;
    double laidOutWidth_ = -1;
};
