// Formats of the selection: read as one value or Null when mixed, set on the selection or, with
// nothing selected, on the text typed next.
#include "richtextbox_private.h"

#include "conversion/apperror.h"
#include "platform/rtf/textformat.h"

#include <QSet>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextList>
#include <cmath>
#include <limits>
#include <optional>
#include <tuple>
#include <utility>
#include <vector>

namespace {

constexpr double LargestFontSize = 1638;

// Calls visit(fragment) for every fragment of the document range [start, end), in order.
template <class Visit>
void forEachFragment(const QTextDocument* doc, int start, int end, Visit visit)
{
    QTextBlock block = doc->findBlock(start);
    for (int position = block.position(); block.isValid() && position < end;
         position += block.length(), block = block.next()) {
        // Only the first and the last block need the (logarithmic) fragment positions.
        const bool whole = position >= start && position + block.length() - 1 <= end;
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!whole && fragment.position() >= end)
                break;
            if ((whole || fragment.position() + fragment.length() > start) && !visit(fragment))
                return;
        }
    }
}

// A selection from this many characters on first asks whether the document could hold two
// values at all: a walk over millions of paragraphs would hold the window.
constexpr int LongSelection = 1 << 16;

// One value that read() gives the characters of a selection, as it is found.
template <class Read>
struct Agreement {
    using Value = decltype(std::declval<Read>()(QTextCharFormat()));

    explicit Agreement(Read reader) : read(std::move(reader)) {}

    Read read;
    std::optional<Value> value;
    bool mixed = false;
    // Known without a walk: every character format of the document gives the same value.
    bool settled = false;

    bool known() const { return mixed || settled; }
    void take(const QTextCharFormat& format)
    {
        if (known())
            return;
        const Value v = read(format);
        if (!value)
            value = v;
        else if (*value != v)
            mixed = true;
    }
    std::optional<Value> result() const { return mixed ? std::nullopt : value; }
};

// Settles an agreement whose value every character format the document has registered gives:
// then every character has it, wherever the selection lies. A picture's format counts only where
// the selection holds nothing but pictures, as it does in the walk.
template <class Read>
void settleByEveryFormat(const QList<QTextFormat>& formats, bool picturesCount, Agreement<Read>& agreement)
{
    std::optional<typename Agreement<Read>::Value> value;
    for (const QTextFormat& format : formats) {
        if (!format.isCharFormat() || (format.isImageFormat() && !picturesCount))
            continue;
        if (format.isImageFormat())
            return;
        const auto v = agreement.read(format.toCharFormat());
        if (value && *value != v)
            return;
        value = v;
    }
    agreement.value = value;
    agreement.settled = value.has_value();
}

// True when every paragraph of the document has the same paragraph formats: a single registered
// paragraph format (the mark of a long paragraph's continuation aside) and no lists.
bool paragraphsAllAlike(const QTextDocument* doc)
{
    std::optional<QTextBlockFormat> only;
    for (const QTextFormat& format : doc->allFormats()) {
        if (format.isListFormat())
            return false;
        if (!format.isBlockFormat())
            continue;
        QTextBlockFormat paragraph = format.toBlockFormat();
        paragraph.clearProperty(RichText::ContinuesParagraph);
        if (only && *only != paragraph)
            return false;
        only = paragraph;
    }
    return true;
}

// The values that the readers give for every character of the selection, each Null where the
// characters differ, found in one walk that ends once every value is known. Pictures carry no
// font of their own, so they count only in a selection of nothing else.
template <class... Read>
auto selectionValues(const QTextCursor& cursor, Read... read)
{
    std::tuple<Agreement<Read>...> agreements{Agreement<Read>(read)...};
    const auto results
        = [&] { return std::apply([](const auto&... a) { return std::tuple{a.result()...}; }, agreements); };
    const auto takeAll
        = [&](const QTextCharFormat& format) { std::apply([&](auto&... a) { (a.take(format), ...); }, agreements); };
    const auto allKnown = [&] { return std::apply([](const auto&... a) { return (a.known() && ...); }, agreements); };
    if (!cursor.hasSelection()) {
        takeAll(cursor.charFormat());
        return results();
    }
    if (cursor.selectionEnd() - cursor.selectionStart() >= LongSelection) {
        const QList<QTextFormat> formats = cursor.document()->allFormats();
        bool onlyPictures = true;
        forEachFragment(cursor.document(), cursor.selectionStart(), cursor.selectionEnd(),
                        [&](const QTextFragment& f) { return onlyPictures = f.charFormat().isImageFormat(); });
        std::apply([&](auto&... a) { (settleByEveryFormat(formats, onlyPictures, a), ...); }, agreements);
        if (allKnown())
            return results();
    }
    bool found = false; // a character other than a picture, or in the second round any
    for (const bool skipPictures : {true, false}) {
        // Fragments of a format already taken add nothing to what is known.
        QSet<int> taken;
        int last = -1;
        forEachFragment(cursor.document(), cursor.selectionStart(), cursor.selectionEnd(), [&](const QTextFragment& f) {
            const int index = f.charFormatIndex();
            if (std::exchange(last, index) == index || taken.contains(index))
                return true;
            taken.insert(index);
            const QTextCharFormat format = f.charFormat();
            if (skipPictures && format.isImageFormat())
                return true;
            found = true;
            takeAll(format);
            return !allKnown();
        });
        if (found || allKnown())
            return results();
    }
    takeAll(cursor.charFormat());
    return results();
}

// The one value that read() gives for every character of the selection; Null when they differ.
template <class Read>
auto selectionValue(const QTextCursor& cursor, Read read)
{
    return std::get<0>(selectionValues(cursor, read));
}

// The blocks of the paragraphs the selection touches; a paragraph that it reaches only past the
// break before it is not touched.
std::pair<QTextBlock, QTextBlock> selectedBlocks(const QTextCursor& cursor)
{
    const QTextDocument* doc = cursor.document();
    QTextBlock first = doc->findBlock(cursor.selectionStart());
    QTextBlock last = doc->findBlock(cursor.selectionEnd());
    if (last != first && last.position() == cursor.selectionEnd() && !RichText::continuesParagraph(last))
        last = last.previous();
    while (first.previous().isValid() && RichText::continuesParagraph(first))
        first = first.previous();
    while (last.next().isValid() && RichText::continuesParagraph(last.next()))
        last = last.next();
    return {first, last};
}

// The blocks that continue a paragraph have its formats; its first block speaks for it.
template <class Read>
auto paragraphValue(const QTextCursor& cursor, Read read) -> std::optional<decltype(read(QTextBlock()))>
{
    const auto [first, last] = selectedBlocks(cursor);
    const auto value = read(first);
    if (cursor.selectionEnd() - cursor.selectionStart() >= LongSelection && paragraphsAllAlike(cursor.document()))
        return value;
    for (QTextBlock block = first; block != last;) {
        block = block.next();
        if (!RichText::continuesParagraph(block) && read(block) != value)
            return std::nullopt;
    }
    return value;
}

// A cursor over the paragraphs the selection touches, for paragraph formats.
QTextCursor paragraphCursor(const QTextCursor& selection)
{
    const auto [first, last] = selectedBlocks(selection);
    QTextCursor cursor(selection.document());
    cursor.setPosition(first.position());
    cursor.setPosition(last.position(), QTextCursor::KeepAnchor);
    return cursor;
}

QString familyOf(const QTextCharFormat& format, const QFont& base)
{
    const QStringList families = format.property(QTextFormat::FontFamilies).toStringList();
    if (!families.isEmpty())
        return families.first();
    if (format.hasProperty(QTextFormat::FontFamily))
        return format.stringProperty(QTextFormat::FontFamily);
    return base.family();
}

double sizeOf(const QTextCharFormat& format, const QFont& base)
{
    return format.hasProperty(QTextFormat::FontPointSize) ? format.fontPointSize() : base.pointSizeF();
}

int charOffsetOf(const QTextCharFormat& format, const QFont& base)
{
    if (format.hasProperty(TextFormat::CharOffsetTwips))
        return TextFormat::charOffset(format);
    // Text pasted from elsewhere may carry only Qt's percentage.
    return int(std::lround(format.baselineOffset() / 100.0 * sizeOf(format, base) * 20.0));
}

int twipsOf(const QTextBlockFormat& format, int twipsProperty, double margin)
{
    if (format.hasProperty(twipsProperty))
        return format.intProperty(twipsProperty);
    return int(std::lround(margin / TextFormat::UnitsPerTwip));
}

// What the properties read from a character format.
auto readFamily(const QFont& base)
{
    return [base](const QTextCharFormat& f) { return familyOf(f, base); };
}
auto readSize(const QFont& base)
{
    return [base](const QTextCharFormat& f) { return sizeOf(f, base); };
}
auto readCharOffset(const QFont& base)
{
    return [base](const QTextCharFormat& f) { return charOffsetOf(f, base); };
}
bool readBold(const QTextCharFormat& f) { return f.fontWeight() > QFont::Medium; }
bool readItalic(const QTextCharFormat& f) { return f.fontItalic(); }
bool readStrikeOut(const QTextCharFormat& f) { return f.fontStrikeOut(); }
bool readUnderline(const QTextCharFormat& f) { return f.fontUnderline(); }

} // namespace

RichTextBox::FontFormat RichTextBox::SelFontFormat() const
{
    const QFont base = document()->defaultFont();
    const auto [name, size, charOffset]
        = selectionValues(selectionCursor(), readFamily(base), readSize(base), readCharOffset(base));
    return {name, size, charOffset};
}

RichTextBox::Styles RichTextBox::SelStyles() const
{
    const auto [bold, italic, strikeThru, underline]
        = selectionValues(selectionCursor(), readBold, readItalic, readStrikeOut, readUnderline);
    return {bold, italic, strikeThru, underline};
}

std::optional<QString> RichTextBox::SelFontName() const
{
    return selectionValue(selectionCursor(), readFamily(document()->defaultFont()));
}

namespace {

// A cursor over the document range [from, to).
QTextCursor rangeCursor(QTextDocument* document, int from, int to)
{
    QTextCursor cursor(document);
    cursor.setPosition(from);
    cursor.setPosition(to, QTextCursor::KeepAnchor);
    return cursor;
}

} // namespace

ProgressStrip& RichTextBox::stripForFormats(int from, int to) const
{
    if (to - from <= RichText::FormatSliceCharacters || !d->strip)
        return ProgressStrip::none();
    d->strip->show();
    d->strip->setFill(0);
    return *d->strip;
}

void RichTextBox::mergeSelectionFormat(const QTextCharFormat& modifier)
{
    FormatScope scope(this);
    flushSelection();
    const QTextCursor cursor = textCursor();
    if (!cursor.hasSelection()) {
        mergeCurrentCharFormat(modifier);
        return;
    }
    const int from = cursor.selectionStart();
    const int to = cursor.selectionEnd();
    ProgressStrip& strip = stripForFormats(from, to);
    PartOfStrip keeping(strip, 0, RichText::KeptFormatsShare);
    keepFormats(from, to, ReplacedContent::Kind::CharacterFormats, keeping);
    PartOfStrip changing(strip, RichText::KeptFormatsShare, 1);
    RichText::inSlices(from, to, changing, [&](int sliceFrom, int sliceTo) {
        rangeCursor(document(), sliceFrom, sliceTo).mergeCharFormat(modifier);
    });
}

void RichTextBox::mergeParagraphFormat(const QTextBlockFormat& modifier)
{
    FormatScope scope(this);
    QTextCursor paragraphs = paragraphCursor(selectionCursor());
    const int from = paragraphs.selectionStart();
    const int to = paragraphs.selectionEnd();
    ProgressStrip& strip = stripForFormats(from, to);
    PartOfStrip keeping(strip, 0, RichText::KeptFormatsShare);
    keepFormats(from, to, ReplacedContent::Kind::ParagraphFormats, keeping);
    if (from == to) {
        paragraphs.mergeBlockFormat(modifier);
        return;
    }
    // A slice's cursor reaches the paragraph the next slice begins in: merged twice, it takes the
    // same format.
    PartOfStrip changing(strip, RichText::KeptFormatsShare, 1);
    RichText::inSlices(from, to, changing, [&](int sliceFrom, int sliceTo) {
        rangeCursor(document(), sliceFrom, sliceTo).mergeBlockFormat(modifier);
    });
}

void RichTextBox::setSelFontName(const QString& family)
{
    if (family.isEmpty())
        throw AppError(Failure::InvalidPropertyValue);
    QTextCharFormat modifier;
    modifier.setFontFamilies({family});
    mergeSelectionFormat(modifier);
}

std::optional<double> RichTextBox::SelFontSize() const
{
    return selectionValue(selectionCursor(), readSize(document()->defaultFont()));
}

// The character offset is shown as a percentage of the font size, so each stretch of the
// selection gets the percentage its own twips need at the new size.
bool RichTextBox::takesFontSize(double points) { return points > 0 && points <= LargestFontSize; }

bool RichTextBox::takesCharOffset(double twips)
{
    return twips >= std::numeric_limits<qint16>::min() && twips <= std::numeric_limits<qint16>::max();
}

void RichTextBox::setSelFontSize(double points)
{
    if (!takesFontSize(points))
        throw AppError(Failure::InvalidPropertyValue);
    const QFont base = document()->defaultFont();
    FormatScope scope(this);
    flushSelection();
    QTextCursor cursor = textCursor();
    if (!cursor.hasSelection()) {
        QTextCharFormat modifier;
        modifier.setFontPointSize(points);
        if (const int twips = charOffsetOf(currentCharFormat(), base))
            TextFormat::setCharOffset(modifier, twips, points);
        mergeCurrentCharFormat(modifier);
        return;
    }
    const int start = cursor.selectionStart();
    const int end = cursor.selectionEnd();
    ProgressStrip& strip = stripForFormats(start, end);
    PartOfStrip keeping(strip, 0, RichText::KeptFormatsShare);
    keepFormats(start, end, ReplacedContent::Kind::CharacterFormats, keeping);
    QTextCharFormat modifier;
    modifier.setFontPointSize(points);
    PartOfStrip changing(strip, RichText::KeptFormatsShare, 1);
    RichText::inSlices(start, end, changing, [&](int sliceFrom, int sliceTo) {
        struct Raised {
            int from, to, twips;
        };
        std::vector<Raised> raised;
        forEachFragment(document(), sliceFrom, sliceTo, [&](const QTextFragment& f) {
            if (const int twips = charOffsetOf(f.charFormat(), base))
                raised.push_back(
                    {std::max(f.position(), sliceFrom), std::min(f.position() + f.length(), sliceTo), twips});
            return true;
        });
        QTextCursor slice = rangeCursor(document(), sliceFrom, sliceTo);
        slice.beginEditBlock();
        slice.mergeCharFormat(modifier);
        for (const Raised& r : raised) {
            QTextCharFormat offset;
            TextFormat::setCharOffset(offset, r.twips, points);
            rangeCursor(document(), r.from, r.to).mergeCharFormat(offset);
        }
        slice.endEditBlock();
    });
}

std::optional<int> RichTextBox::SelCharOffset() const
{
    return selectionValue(selectionCursor(), readCharOffset(document()->defaultFont()));
}

void RichTextBox::setSelCharOffset(int twips)
{
    if (!takesCharOffset(twips))
        throw AppError(Failure::InvalidPropertyValue);
    const QFont base = document()->defaultFont();
    FormatScope scope(this);
    flushSelection();
    QTextCursor cursor = textCursor();
    if (!cursor.hasSelection()) {
        QTextCharFormat modifier;
        TextFormat::setCharOffset(modifier, twips, sizeOf(currentCharFormat(), base));
        mergeCurrentCharFormat(modifier);
        return;
    }
    const int start = cursor.selectionStart();
    const int end = cursor.selectionEnd();
    ProgressStrip& strip = stripForFormats(start, end);
    PartOfStrip keeping(strip, 0, RichText::KeptFormatsShare);
    keepFormats(start, end, ReplacedContent::Kind::CharacterFormats, keeping);
    PartOfStrip changing(strip, RichText::KeptFormatsShare, 1);
    RichText::inSlices(start, end, changing, [&](int sliceFrom, int sliceTo) {
        // Runs of one font size, each taking the percentage of its size.
        struct Run {
            int from, to;
            double points;
        };
        std::vector<Run> runs;
        forEachFragment(document(), sliceFrom, sliceTo, [&](const QTextFragment& f) {
            const double points = sizeOf(f.charFormat(), base);
            const int from = std::max(f.position(), sliceFrom);
            const int to = std::min(f.position() + f.length(), sliceTo);
            if (!runs.empty() && runs.back().points == points)
                runs.back().to = to;
            else
                runs.push_back({from, to, points});
            return true;
        });
        QTextCursor slice = rangeCursor(document(), sliceFrom, sliceTo);
        slice.beginEditBlock();
        for (const Run& run : runs) {
            QTextCharFormat modifier;
            TextFormat::setCharOffset(modifier, twips, run.points);
            rangeCursor(document(), run.from, run.to).mergeCharFormat(modifier);
        }
        slice.endEditBlock();
    });
}

std::optional<QColor> RichTextBox::SelColor() const
{
    const QColor text = palette().color(QPalette::Text);
    return selectionValue(selectionCursor(), [&](const QTextCharFormat& f) {
        return f.hasProperty(QTextFormat::ForegroundBrush) && f.foreground().style() != Qt::NoBrush
            ? f.foreground().color()
            : text;
    });
}

void RichTextBox::setSelColor(const QColor& color)
{
    QTextCharFormat modifier;
    modifier.setForeground(color);
    mergeSelectionFormat(modifier);
}

std::optional<bool> RichTextBox::SelBold() const { return selectionValue(selectionCursor(), readBold); }

void RichTextBox::setSelBold(bool on)
{
    QTextCharFormat modifier;
    modifier.setFontWeight(on ? QFont::Bold : QFont::Normal);
    mergeSelectionFormat(modifier);
}

std::optional<bool> RichTextBox::SelItalic() const { return selectionValue(selectionCursor(), readItalic); }

void RichTextBox::setSelItalic(bool on)
{
    QTextCharFormat modifier;
    modifier.setFontItalic(on);
    mergeSelectionFormat(modifier);
}

std::optional<bool> RichTextBox::SelStrikeThru() const { return selectionValue(selectionCursor(), readStrikeOut); }

void RichTextBox::setSelStrikeThru(bool on)
{
    QTextCharFormat modifier;
    modifier.setFontStrikeOut(on);
    mergeSelectionFormat(modifier);
}

std::optional<bool> RichTextBox::SelUnderline() const { return selectionValue(selectionCursor(), readUnderline); }

void RichTextBox::setSelUnderline(bool on)
{
    QTextCharFormat modifier;
    modifier.setFontUnderline(on);
    mergeSelectionFormat(modifier);
}

std::optional<ParagraphAlignment> RichTextBox::SelAlignment() const
{
    return paragraphValue(selectionCursor(), [](const QTextBlock& block) {
        const Qt::Alignment alignment = block.blockFormat().alignment() & Qt::AlignHorizontal_Mask;
        if (alignment & Qt::AlignRight)
            return ParagraphAlignment::Right;
        if (alignment & Qt::AlignHCenter)
            return ParagraphAlignment::Centre;
        return ParagraphAlignment::Left;
    });
}

void RichTextBox::setSelAlignment(ParagraphAlignment alignment)
{
    QTextBlockFormat modifier;
    switch (alignment) {
    case ParagraphAlignment::Left: modifier.setAlignment(Qt::AlignLeft); break;
    case ParagraphAlignment::Right: modifier.setAlignment(Qt::AlignRight); break;
    case ParagraphAlignment::Centre: modifier.setAlignment(Qt::AlignHCenter); break;
    }
    mergeParagraphFormat(modifier);
}

std::optional<int> RichTextBox::SelIndent() const
{
    return paragraphValue(selectionCursor(), [](const QTextBlock& block) {
        const QTextBlockFormat format = block.blockFormat();
        return twipsOf(format, TextFormat::LeftIndentTwips, format.leftMargin());
    });
}

void RichTextBox::setSelIndent(int twips)
{
    QTextBlockFormat modifier;
    TextFormat::setLeftIndent(modifier, twips);
    mergeParagraphFormat(modifier);
}

std::optional<int> RichTextBox::SelRightIndent() const
{
    return paragraphValue(selectionCursor(), [](const QTextBlock& block) {
        const QTextBlockFormat format = block.blockFormat();
        return twipsOf(format, TextFormat::RightIndentTwips, format.rightMargin());
    });
}

void RichTextBox::setSelRightIndent(int twips)
{
    QTextBlockFormat modifier;
    TextFormat::setRightIndent(modifier, twips);
    mergeParagraphFormat(modifier);
}

std::optional<bool> RichTextBox::SelBullet() const
{
    return paragraphValue(selectionCursor(), [](const QTextBlock& block) { return block.textList() != nullptr; });
}

void RichTextBox::setSelBullet(bool on)
{
    const QTextCursor selected = selectionCursor();
    const auto [first, last] = selectedBlocks(selected);
    const bool wasOn = SelBullet() == true;
    FormatScope scope(this);
    QTextCursor cursor = paragraphCursor(selected);
    cursor.beginEditBlock();
    // One bullet per paragraph, however many blocks it takes.
    QTextCursor paragraph(document());
    QTextListFormat disc;
    disc.setStyle(QTextListFormat::ListDisc);
    RichText::ListBuilder lists(disc);
    for (QTextBlock block = first;; block = block.next()) {
        if (on && !wasOn && !RichText::continuesParagraph(block)) {
            lists.add(block);
        } else if (block.textList() && (!on || RichText::continuesParagraph(block))) {
            QTextBlockFormat format = block.blockFormat();
            format.clearProperty(QTextFormat::ObjectIndex);
            paragraph.setPosition(block.position());
            paragraph.setBlockFormat(format);
        }
        if (block == last)
            break;
    }
    cursor.endEditBlock();
}
