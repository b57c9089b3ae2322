/*
 * Turns RTF tokens into document content. run pulls each token; each group gets a copy of its
 * parent's State, and a closing brace pops that copy. Text bytes pass through the byte decoder
 * under the current font's code page and go to the content recorder. The recorder receives a
 * character format that is rebuilt only when the CharState changed. Font and colour tables fill
 * m_fonts and m_colors as they are read. A \pict group's data gathers in m_picture and is decoded
 * when its group closes; an undecodable picture keeps its source, less the spans taken for the
 * document, for writing back.
 */
#include "rtfreader.h"

#include "textformat.h"

#include <QTextImageFormat>
#include <cmath>
#include <utility>

namespace Rtf::detail {

namespace {

// Deeper groups are skipped whole: nothing real nests this far, and the stack stays bounded.
constexpr std::size_t MaxDepth = 1000;
constexpr int MaxFonts = 4096;
constexpr qsizetype MaxColors = 65536;
constexpr qsizetype MaxFontNameLength = 256;

} // namespace

Reader::Reader(QByteArrayView data, const ReadProgress& progress) : m_data(data), m_tokens(data), m_progress(progress)
{
    m_stack.reserve(64);
    // The bottom state lies outside every group and the outermost group's state goes above it, so
    // popGroup takes a stack size of 2 as the document's own group closing.
    m_stack.emplace_back();
}

Content Reader::run()
{
    // Progress is the tokenizer's offset over the data size, reported every 65536 tokens. The max
    // with 1 keeps empty data from dividing by zero.
    constexpr unsigned ProgressTokens = 1u << 16;
    for (unsigned count = 1;; ++count) {
        if (m_progress && count % ProgressTokens == 0)
            m_progress(double(m_tokens.offset()) / double(std::max<qsizetype>(m_data.size(), 1)));
        const Token token = m_tokens.next();
        if (token.kind == Token::End)
            break;
        // While groups are skipped for depth, only braces count. The close that brings the count
        // to zero ends the skip, and the whole span from m_overflowStart to past that brace
        // becomes an empty group in any open picture's source.
        if (m_overflowDepth > 0) {
            if (token.kind == Token::GroupStart)
                ++m_overflowDepth;
            else if (token.kind == Token::GroupEnd && --m_overflowDepth == 0)
                // Read again less deep, a group skipped here would be read.
                leaveOutOfPicture(m_overflowStart, m_tokens.offset(), EmptyGroup);
            continue;
        }
        // A held lead byte pairs only with a following text or hex byte. Any other token ends it,
        // and the lone byte is decoded by itself.
        if (token.kind != Token::Hex && token.kind != Token::Text)
            flushLeadByte();
        // The \* mark applies to the very next token only, and is cleared whatever that token is.
        const bool ignorable = std::exchange(m_ignorableNext, false);
        switch (token.kind) {
        case Token::End: break;
        case Token::GroupStart:
            m_skipCount = 0;
            // The offset after the brace, less one, is the brace's own offset; it is kept in case
            // this group is skipped for depth.
            pushGroup(m_tokens.offset() - 1);
            break;
        case Token::GroupEnd: {
            m_skipCount = 0;
            // m_groupEnd lets popGroup and finishPicture slice a picture's source up to and
            // including this brace. It is reset afterwards, so pops at the data's end see -1.
            m_groupEnd = m_tokens.offset();
            const bool more = popGroup();
            m_groupEnd = -1;
            if (!more)
                return m_content.take();
            break;
        }
        case Token::Word:
            if (m_skipCount > 0)
                --m_skipCount;
            else
                word(token, ignorable);
            break;
        case Token::Symbol:
            if (m_skipCount > 0)
                --m_skipCount;
            else
                symbol(token.symbol);
            break;
        case Token::Hex:
            if (m_skipCount > 0)
                --m_skipCount;
            else
                byte(token.byte);
            break;
        case Token::Text:
            for (const char c : token.data) {
                if (m_skipCount > 0)
                    --m_skipCount;
                else if (static_cast<unsigned char>(c) >= 0x20 || c == '\t')
                    byte(static_cast<unsigned char>(c)); // control characters come as \'hh
            }
            break;
        case Token::Binary:
            if (m_skipCount > 0)
                --m_skipCount;
            else if (state().destination == Destination::Picture)
                appendPictureData(token.data);
            break;
        }
    }
    // The data ended inside open groups: keep what the innermost text group holds.
    flushLeadByte();
    // Stops at stack size 2, so finishDocument sees the outermost group's state, or at the first
    // body state, so that state's paragraph format applies. Each pop also closes a picture or
    // table left open.
    while (m_stack.size() > 2 && state().destination != Destination::Body)
        popGroup();
    finishDocument();
    return m_content.take();
}

void Reader::pushGroup(qsizetype groupStart)
{
    // A group too deep is not pushed. The parent's state stays in force, and the skip count starts
    // at 1 for this group.
    if (m_stack.size() >= MaxDepth) {
        m_overflowDepth = 1;
        m_overflowStart = groupStart;
        return;
    }
    State inner = m_stack.back();
    // tableStart belongs to one group: an inner group starts without one even when its parent is a
    // table.
    inner.tableStart = -1;
    m_stack.push_back(inner);
}

bool Reader::popGroup()
{
    // A close at the bottom is ignored and reading goes on.
    if (m_stack.size() == 1)
        return true; // a closing brace before any group opened
    if (m_stack.size() == 2) {
        finishDocument();
        return false;
    }
    const Destination closed = state().destination;
    const qsizetype tableStart = state().tableStart;
    // Checked before the pop: the picture's group is the one whose stack size was recorded at its
    // \pict.
    const bool closesPicture = m_stack.size() == m_picture.depth;
    m_stack.pop_back();
    // The outer state may use another font, so the decoder's code page is worked out again before
    // the next text byte.
    m_codePageStale = true;
    const Destination outer = state().destination;
    if (closesPicture) {
        // A picture group that turned into another destination after its \pict is no picture.
        if (closed == Destination::Picture)
            finishPicture();
        else
            m_picture = Picture();
    } else if (closed == Destination::FontTable) {
        // A group inside the font table copies its destination, so any such group closing, like
        // the table itself, ends the entry being read; a last entry without ';' is kept this way.
        finishFontEntry();
    } else if (closed != outer) {
        switch (closed) {
        case Destination::BulletProperties: state().paragraph.bullet = true; break;
        case Destination::ColorTable:
            // A final colour with components but no ';' is still added; an empty trailing entry is
            // not.
            if (m_colorSet)
                finishColor();
            break;
        default: break;
        }
    }
    // The group's braces stay, and with them what it gave the picture before it became a table.
    if (tableStart >= 0 && m_groupEnd > tableStart)
        leaveOutOfPicture(tableStart, m_groupEnd - 1, "");
    return true;
}

void Reader::finishDocument()
{
    if (m_finished)
        return;
    m_finished = true;
    updateCharFormat();
    // The last paragraph takes the block format of the state in force at the end, even without a
    // closing \par.
    m_content.finish(blockFormat(), state().paragraph.bullet);
}

void Reader::byte(unsigned char b)
{
    switch (state().destination) {
    case Destination::Body:
    case Destination::FontTable: {
        if (state().destination == Destination::FontTable && b == ';') {
            finishFontEntry();
            return;
        }
        // Every control word and every group close set m_codePageStale, so the code page is looked
        // up again only when text follows.
        if (m_codePageStale)
            updateCodePage();
        char16_t out[2];
        // feed gives zero characters while it holds a lead byte, or one or two characters
        // otherwise.
        const int count = m_decoder.feed(b, out);
        for (int i = 0; i < count; ++i)
            decoded(out[i]);
        return;
    }
    case Destination::ColorTable:
        if (b == ';')
            finishColor();
        return;
    case Destination::Picture: {
        // Bytes that are not hex digits, such as line ends, are dropped; two digits make one byte,
        // high nibble first. E.g. '8' then 'a' give 0x8a.
        const int nibble = hexValue(b);
        if (nibble < 0)
            return;
        if (m_picture.highNibble < 0) {
            m_picture.highNibble = nibble;
            return;
        }
        const char value = static_cast<char>(m_picture.highNibble << 4 | nibble);
        m_picture.highNibble = -1;
        appendPictureData(QByteArrayView(&value, 1));
        return;
    }
    default: return;
    }
}

void Reader::decoded(char16_t c)
{
    switch (state().destination) {
    case Destination::Body: text(c); return;
    case Destination::FontTable:
        // Written back, a control character, a line separator or ';' would not read as part of
        // the name.
        if (m_inFontEntry && m_fontEntry.name.size() < MaxFontNameLength && c >= 0x20 && c != u';'
            && c != QChar::LineSeparator)
            m_fontEntry.name.append(QChar(c));
        return;
    default: return;
    }
}

void Reader::text(char16_t c)
{
    if (state().destination != Destination::Body)
        return;
    // Line ends in the text are not text: paragraphs and lines end at their control words. An
    // object replacement character is: only a picture's own format makes it a picture.
    if (c == u'\r' || c == u'\n')
        return;
    updateCharFormat();
    if (TextFormat::needsStandIn(c))
        m_content.appendStandIn(c);
    else
        m_content.append(c);
}

void Reader::lineBreak()
{
    if (state().destination != Destination::Body)
        return;
    updateCharFormat();
    m_content.append(QChar::LineSeparator);
}

void Reader::flushLeadByte()
{
    char16_t c;
    // A lead byte left without its trail byte is decoded alone.
    if (m_decoder.flush(&c))
        decoded(c);
}

void Reader::updateCodePage()
{
    m_codePageStale = false;
    // A font's code page overrides the document's only when it is nonzero. In the font table the
    // entry being read supplies it; elsewhere the current font does, or the default font when none
    // is selected.
    int codePage = m_documentCodePage;
    if (state().destination == Destination::FontTable) {
        if (m_fontEntry.codePage)
            codePage = m_fontEntry.codePage;
    } else {
        const CharState& ch = state().ch;
        const auto font = m_fonts.constFind(ch.font >= 0 ? ch.font : m_defaultFont);
        if (font != m_fonts.cend() && font->codePage)
            codePage = font->codePage;
    }
    m_decoder.setCodePage(codePage);
}

void Reader::updateCharFormat()
{
    const CharState& ch = state().ch;
    // Setting m_formatBuilt to false forces a rebuild after the tables or the default font change,
    // even when the CharState is unchanged.
    if (m_formatBuilt && ch == m_builtState)
        return;
    m_builtState = ch;
    m_formatBuilt = true;

    QTextCharFormat format;
    const auto font = m_fonts.constFind(ch.font >= 0 ? ch.font : m_defaultFont);
    if (font != m_fonts.cend() && !font->name.isEmpty())
        format.setFontFamilies(QStringList{font->name});
    // E.g. \fs21 gives 21 half-points, that is 10.5 points.
    const double points = ch.halfPoints / 2.0;
    format.setFontPointSize(points);
    if (ch.bold)
        format.setFontWeight(QFont::Bold);
    if (ch.italic)
        format.setFontItalic(true);
    if (ch.underline)
        format.setFontUnderline(true);
    if (ch.strike)
        format.setFontStrikeOut(true);
    if (ch.vertical != QTextCharFormat::AlignNormal)
        format.setVerticalAlignment(ch.vertical);
    if (ch.offsetTwips != 0)
        TextFormat::setCharOffset(format, ch.offsetTwips, points);
    if (const QColor c = color(ch.foreground); c.isValid())
        format.setForeground(c);
    if (const QColor c = color(ch.background); c.isValid())
        format.setBackground(c);
    m_content.setCharFormat(format);
}

QTextBlockFormat Reader::blockFormat() const
{
    // The innermost group's paragraph state, as it stands when the paragraph ends.
    const ParagraphState& p = m_stack.back().paragraph;
    QTextBlockFormat format;
    format.setAlignment(p.alignment);
    if (p.left)
        TextFormat::setLeftIndent(format, p.left);
    if (p.right)
        TextFormat::setRightIndent(format, p.right);
    if (p.first)
        TextFormat::setFirstLineIndent(format, p.first);
    return format;
}

// An index of -1 or past the table's end gives an invalid colour, which updateCharFormat leaves
// unset.
QColor Reader::color(int index) const { return index >= 0 && index < m_colors.size() ? m_colors[index] : QColor(); }

void Reader::endParagraph()
{
    if (state().destination != Destination::Body)
        return;
    updateCharFormat();
    m_content.endParagraph(blockFormat(), state().paragraph.bullet);
}

void Reader::finishFontEntry()
{
    if (!m_inFontEntry)
        return;
    m_inFontEntry = false;
    // Past MaxFonts new indexes are dropped, though an index already held may still be replaced; a
    // repeated index replaces the earlier entry.
    if (m_fonts.size() < MaxFonts || m_fonts.contains(m_fontIndex)) {
        m_fontEntry.name = m_fontEntry.name.trimmed();
        m_fonts.insert(m_fontIndex, m_fontEntry);
    }
    // A new or changed font can alter both the family of later text and its code page.
    m_formatBuilt = false;
    m_codePageStale = true;
}

void Reader::finishColor()
{
    if (m_colors.size() < MaxColors)
        m_colors.append(m_colorSet ? QColor(m_red, m_green, m_blue) : QColor());
    m_colorSet = false;
    m_red = m_green = m_blue = 0;
}

void Reader::appendPictureData(QByteArrayView data)
{
    if (m_picture.tooLarge)
        return;
    // Past the limit the data gathered so far is dropped, and the flag stops further appends;
    // finishPicture then keeps only the source.
    if (m_picture.data.size() + data.size() > MaxPictureBytes) {
        m_picture.tooLarge = true;
        m_picture.data = QByteArray();
        return;
    }
    m_picture.data.append(data);
}

void Reader::leaveOutOfPicture(qsizetype begin, qsizetype end, const char* replacement)
{
    if (!inPicture() || end <= begin)
        return;
    std::vector<Cut>& cuts = m_picture.cuts;
    // A group closes after the groups inside it, whose cuts it takes in.
    while (!cuts.empty() && cuts.back().begin >= begin)
        cuts.pop_back();
    cuts.push_back({begin, end, replacement});
}

QByteArray Reader::pictureSource() const
{
    const Picture& p = m_picture;
    QByteArray source = "{";
    // Written back where the writer's \uc1 holds, the picture keeps the count it was read with.
    if (p.unicodeSkip != 1)
        source += "\\uc" + QByteArray::number(p.unicodeSkip);
    qsizetype from = p.sourceStart;
    for (const Cut& cut : p.cuts) {
        // E.g. with sourceStart 100, one cut [150,160) replaced by "{}", and m_groupEnd 200, the
        // source is "{", bytes 100 to 149, "{}", then bytes 160 to 199. The leading "{" is added
        // because sourceStart is the \pict word, not the brace.
        source += m_data.sliced(from, cut.begin - from);
        source += cut.replacement;
        from = cut.end;
    }
    source += m_data.sliced(from, m_groupEnd - from);
    return source;
}

void Reader::finishPicture()
{
    const Picture& p = m_picture;
    // The pixels are charged to the budget that the whole document's pictures share.
    const QImage image = decodePicture(p.data, p.kind, m_pixelsLeft);
    QTextImageFormat format;
    if (!image.isNull())
        format.setName(m_content.addImage(image));
    else if (m_groupEnd > p.sourceStart && (!p.data.isEmpty() || p.tooLarge))
        // Kept as it came, so that saving gives back the picture other programs can show.
        format.setProperty(TextFormat::PictureSourceRtf, pictureSource());
    // In whole twips within the bounds of a goal size, as the size is written back.
    const auto scaled = [](int goal, int scale) {
        // E.g. a goal of 1440 twips at a scale of 50 gives 720 twips, capped at
        // MaxPictureGoalTwips, then converted with UnitsPerTwip.
        return std::min(std::lround(goal * scale / 100.0), long(MaxPictureGoalTwips)) * TextFormat::UnitsPerTwip;
    };
    // Without a goal size, the image's pixel size is used; a null image gives 0, and that size is
    // not set.
    const double width = p.goalWidth > 0 ? scaled(p.goalWidth, p.scaleX) : image.width();
    const double height = p.goalHeight > 0 ? scaled(p.goalHeight, p.scaleY) : image.height();
    if (width > 0)
        format.setWidth(width);
    if (height > 0)
        format.setHeight(height);
    m_content.insertImage(format);
    // The reset makes inPicture false from here on.
    m_picture = Picture();
}

} // namespace Rtf::detail
