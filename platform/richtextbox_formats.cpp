// Formats of the selection: read as one value or Null when mixed, set on the selection or, with
// nothing selected, on the text typed next.
#include "richtextbox_private.h"

#include "conversion/apperror.h"
#include "platform/rtf/textformat.h"

#include <QTextBlock>
#include <QTextDocument>
#include <QTextList>
#include <cmath>
#include <limits>
#include <optional>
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

// The value read() gives for every character format the document has registered, when they all
// give one and none is a picture's: then every character has it, wherever the selection lies.
template <class Read>
auto valueOfEveryCharacter(const QTextDocument* doc, Read read) -> std::optional<decltype(read(QTextCharFormat()))>
{
    std::optional<decltype(read(QTextCharFormat()))> value;
    for (const QTextFormat& format : doc->allFormats()) {
        if (!format.isCharFormat())
            continue;
        if (format.isImageFormat())
            return std::nullopt;
        const auto v = read(format.toCharFormat());
        if (value && *value != v)
            return std::nullopt;
        value = v;
    }
    return value;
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

// The one value that read() gives for every character of the selection; Null when they differ.
// Pictures carry no font of their own, so they count only in a selection of nothing else.
template <class Read>
auto selectionValue(const QTextCursor& cursor, Read read) -> std::optional<decltype(read(QTextCharFormat()))>
{
    using Value = decltype(read(QTextCharFormat()));
    if (!cursor.hasSelection())
        return read(cursor.charFormat());
    if (cursor.selectionEnd() - cursor.selectionStart() >= LongSelection) {
        if (const auto everywhere = valueOfEveryCharacter(cursor.document(), read))
            return everywhere;
    }
    for (const bool skipPictures : {true, false}) {
        std::optional<Value> value;
        bool mixed = false;
        int lastFormat = -1; // fragments of one format index have one value
        forEachFragment(cursor.document(), cursor.selectionStart(), cursor.selectionEnd(), [&](const QTextFragment& f) {
            if (std::exchange(lastFormat, f.charFormatIndex()) == f.charFormatIndex())
                return true;
            const QTextCharFormat format = f.charFormat();
            if (skipPictures && format.isImageFormat())
                return true;
            const Value v = read(format);
            if (!value)
                value = v;
            mixed = *value != v;
            return !mixed;
        });
        if (mixed)
            return std::nullopt;
        if (value)
            return value;
    }
    return read(cursor.charFormat());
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

} // namespace

std::optional<QString> RichTextBox::SelFontName() const
{
    const QFont base = document()->defaultFont();
    return selectionValue(selectionCursor(), [&](const QTextCharFormat& f) { return familyOf(f, base); });
}

void RichTextBox::mergeSelectionFormat(const QTextCharFormat& modifier)
{
    FormatScope scope(this);
    flushSelection();
    const QTextCursor cursor = textCursor();
    keepFormats(cursor.selectionStart(), cursor.selectionEnd(), ReplacedContent::Formats::OfCharacters);
    mergeCurrentCharFormat(modifier);
}

void RichTextBox::mergeParagraphFormat(const QTextBlockFormat& modifier)
{
    FormatScope scope(this);
    QTextCursor paragraphs = paragraphCursor(selectionCursor());
    keepFormats(paragraphs.selectionStart(), paragraphs.selectionEnd(), ReplacedContent::Formats::OfParagraphs);
    paragraphs.mergeBlockFormat(modifier);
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
    const QFont base = document()->defaultFont();
    return selectionValue(selectionCursor(), [&](const QTextCharFormat& f) { return sizeOf(f, base); });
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
    keepFormats(cursor.selectionStart(), cursor.selectionEnd(), ReplacedContent::Formats::OfCharacters);
    struct Raised {
        int position, length, twips;
    };
    std::vector<Raised> raised;
    forEachFragment(document(), cursor.selectionStart(), cursor.selectionEnd(), [&](const QTextFragment& f) {
        if (const int twips = charOffsetOf(f.charFormat(), base)) {
            const int from = std::max(f.position(), cursor.selectionStart());
            const int to = std::min(f.position() + f.length(), cursor.selectionEnd());
            raised.push_back({from, to - from, twips});
        }
        return true;
    });
    cursor.beginEditBlock();
    QTextCharFormat modifier;
    modifier.setFontPointSize(points);
    cursor.mergeCharFormat(modifier);
    QTextCursor piece(document());
    for (const Raised& r : raised) {
        QTextCharFormat offset;
        TextFormat::setCharOffset(offset, r.twips, points);
        piece.setPosition(r.position);
        piece.setPosition(r.position + r.length, QTextCursor::KeepAnchor);
        piece.mergeCharFormat(offset);
    }
    cursor.endEditBlock();
}

std::optional<int> RichTextBox::SelCharOffset() const
{
    const QFont base = document()->defaultFont();
    return selectionValue(selectionCursor(), [&](const QTextCharFormat& f) { return charOffsetOf(f, base); });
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
    keepFormats(cursor.selectionStart(), cursor.selectionEnd(), ReplacedContent::Formats::OfCharacters);
    // Runs of one font size, each taking the percentage of its size.
    struct Run {
        int from, to;
        double points;
    };
    std::vector<Run> runs;
    forEachFragment(document(), cursor.selectionStart(), cursor.selectionEnd(), [&](const QTextFragment& f) {
        const double points = sizeOf(f.charFormat(), base);
        const int from = std::max(f.position(), cursor.selectionStart());
        const int to = std::min(f.position() + f.length(), cursor.selectionEnd());
        if (!runs.empty() && runs.back().points == points)
            runs.back().to = to;
        else
            runs.push_back({from, to, points});
        return true;
    });
    cursor.beginEditBlock();
    QTextCursor piece(document());
    for (const Run& run : runs) {
        QTextCharFormat modifier;
        TextFormat::setCharOffset(modifier, twips, run.points);
        piece.setPosition(run.from);
        piece.setPosition(run.to, QTextCursor::KeepAnchor);
        piece.mergeCharFormat(modifier);
    }
    cursor.endEditBlock();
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

std::optional<bool> RichTextBox::SelBold() const
{
    return selectionValue(selectionCursor(), [](const QTextCharFormat& f) { return f.fontWeight() > QFont::Medium; });
}

void RichTextBox::setSelBold(bool on)
{
    QTextCharFormat modifier;
    modifier.setFontWeight(on ? QFont::Bold : QFont::Normal);
    mergeSelectionFormat(modifier);
}

std::optional<bool> RichTextBox::SelItalic() const
{
    return selectionValue(selectionCursor(), [](const QTextCharFormat& f) { return f.fontItalic(); });
}

void RichTextBox::setSelItalic(bool on)
{
    QTextCharFormat modifier;
    modifier.setFontItalic(on);
    mergeSelectionFormat(modifier);
}

std::optional<bool> RichTextBox::SelStrikeThru() const
{
    return selectionValue(selectionCursor(), [](const QTextCharFormat& f) { return f.fontStrikeOut(); });
}

void RichTextBox::setSelStrikeThru(bool on)
{
    QTextCharFormat modifier;
    modifier.setFontStrikeOut(on);
    mergeSelectionFormat(modifier);
}

std::optional<bool> RichTextBox::SelUnderline() const
{
    return selectionValue(selectionCursor(), [](const QTextCharFormat& f) { return f.fontUnderline(); });
}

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
