// The reader's handling of control words and control symbols.
#include "rtfreader.h"

#include <algorithm>

namespace Rtf::detail {

namespace {

constexpr int MaxUnicodeSkip = 1000;
constexpr int MaxHalfPoints = 3276;
constexpr int MaxOffsetHalfPoints = 3276;
constexpr int MaxIndentTwips = 31680;
constexpr int MaxPictureScale = 1000;

// A bare word gets the fallback; a word with a parameter keeps it, even when it is 0.
int parameterOr(const Token& token, int fallback) { return token.hasParameter ? token.parameter : fallback; }
// E.g. \b turns bold on and \b0 turns it off; a bare toggle counts as on.
bool switchedOn(const Token& token) { return !token.hasParameter || token.parameter != 0; }

// This relies on the enum's order: every keyword from FontTable to SkippedDestination is a
// destination.
bool isDestination(Keyword keyword) { return keyword >= Keyword::FontTable && keyword <= Keyword::SkippedDestination; }

} // namespace

void Reader::word(const Token& token, bool ignorable)
{
    const Keyword keyword = keywordOf(token.word);
    State& s = state();
    // Any control word may change the font or run that sets the code page, so the next text byte
    // works it out again.
    m_codePageStale = true;
    // After \*, a word that is not a known destination turns the whole group into Skip; a known
    // destination word is handled as usual.
    if (ignorable && !isDestination(keyword)) {
        s.destination = Destination::Skip;
        return;
    }
    if (isDestination(keyword)) {
        startDestination(keyword);
        return;
    }
    switch (keyword) {
    case Keyword::Unknown: return;
    case Keyword::AnsiCodePage:
        m_documentCodePage = token.parameter;
        // The reader takes these for the document, so in a picture's source they become an empty
        // group, which still ends a control word before them.
        leaveOutOfPicture(m_tokens.tokenOffset(), m_tokens.offset(), EmptyGroup);
        return;
    case Keyword::DefaultFont:
        m_defaultFont = token.parameter;
        m_formatBuilt = false;
        leaveOutOfPicture(m_tokens.tokenOffset(), m_tokens.offset(), EmptyGroup);
        return;
    // Clamped to 0..1000, so a negative count becomes 0.
    case Keyword::UnicodeSkip: s.unicodeSkip = std::clamp(token.parameter, 0, MaxUnicodeSkip); return;
    case Keyword::Unicode:
        if (token.hasParameter) {
            // Negative values are the upper half of the 16-bit range.
            decoded(static_cast<char16_t>(token.parameter));
            m_skipCount = s.unicodeSkip;
        }
        return;
    case Keyword::Font:
        // In the font table \fN closes the previous entry and starts a new one. Elsewhere it
        // selects a font, and a negative index is taken as 0.
        if (s.destination == Destination::FontTable) {
            finishFontEntry();
            m_inFontEntry = true;
            m_fontIndex = token.parameter;
            m_fontEntry = FontEntry();
        } else {
            s.ch.font = std::max(token.parameter, 0);
        }
        return;
    case Keyword::FontCharset:
        if (m_inFontEntry && s.destination == Destination::FontTable)
            m_fontEntry.codePage = codePageOfCharset(token.parameter);
        return;
    case Keyword::FontCodePage:
        // \cpg overrides the charset's code page only for these two values; any other leaves it as
        // it was.
        if (m_inFontEntry && s.destination == Destination::FontTable
            && (token.parameter == 936 || token.parameter == 950))
            m_fontEntry.codePage = token.parameter;
        return;
    case Keyword::Red:
    case Keyword::Green:
    case Keyword::Blue:
        if (s.destination == Destination::ColorTable) {
            // E.g. \red300 gives 255, and \red-5 gives 0.
            const int value = std::clamp(token.parameter, 0, 255);
            (keyword == Keyword::Red ? m_red : keyword == Keyword::Green ? m_green : m_blue) = value;
            m_colorSet = true;
        }
        return;
    default: break;
    }
    // The enum's ranges pick character, paragraph and named-character words; the picture words
    // left over count only inside a picture.
    if (keyword >= Keyword::FontSize && keyword <= Keyword::LeftToRight)
        characterWord(keyword, token);
    else if (keyword >= Keyword::ParagraphDefault && keyword <= Keyword::Row)
        paragraphWord(keyword, token);
    else if (keyword >= Keyword::EmDash && keyword <= Keyword::ZeroWidthNonJoiner)
        namedCharacter(keyword);
    else if (s.destination == Destination::Picture)
        pictureWord(keyword, token);
}

void Reader::characterWord(Keyword keyword, const Token& token)
{
    State& s = state();
    CharState& ch = s.ch;
    // Associated formats reach the text only where they stand for double-byte characters.
    const bool associated = s.runType == RunType::DoubleByte && !s.rightToLeft;
    switch (keyword) {
    case Keyword::AssociatedFont:
        if (associated)
            ch.font = std::max(token.parameter, 0);
        break;
    case Keyword::AssociatedFontSize:
        if (!associated)
            break;
        [[fallthrough]];
    case Keyword::FontSize:
        // A bare, zero or negative size resets to 24 half-points (12 pt); larger sizes are capped
        // at 3276.
        ch.halfPoints = token.hasParameter && token.parameter > 0 ? std::min(token.parameter, MaxHalfPoints) : 24;
        break;
    case Keyword::AssociatedBold:
        if (associated)
            ch.bold = switchedOn(token);
        break;
    case Keyword::AssociatedItalic:
        if (associated)
            ch.italic = switchedOn(token);
        break;
    case Keyword::Bold: ch.bold = switchedOn(token); break;
    case Keyword::Italic: ch.italic = switchedOn(token); break;
    case Keyword::Underline: ch.underline = switchedOn(token); break;
    case Keyword::UnderlineNone: ch.underline = false; break;
    case Keyword::Strike: ch.strike = switchedOn(token); break;
    case Keyword::Super: ch.vertical = QTextCharFormat::AlignSuperScript; break;
    case Keyword::Sub: ch.vertical = QTextCharFormat::AlignSubScript; break;
    case Keyword::NoSuperSub: ch.vertical = QTextCharFormat::AlignNormal; break;
    case Keyword::Up:
    case Keyword::Down: {
        const int halfPoints = std::clamp(parameterOr(token, 6), 0, MaxOffsetHalfPoints);
        ch.offsetTwips = (keyword == Keyword::Up ? 10 : -10) * halfPoints;
        break;
    }
    case Keyword::Plain:
        // Only character formats and run settings reset; the paragraph and the destination stay.
        ch = CharState();
        s.runType = RunType::LowAnsi;
        s.rightToLeft = false;
        break;
    // A negative index is taken as 0, and a bare word selects index 0.
    case Keyword::Foreground: ch.foreground = std::max(parameterOr(token, 0), 0); break;
    case Keyword::Background: ch.background = std::max(parameterOr(token, 0), 0); break;
    case Keyword::LowAnsi: s.runType = RunType::LowAnsi; break;
    case Keyword::HighAnsi: s.runType = RunType::HighAnsi; break;
    case Keyword::DoubleByte: s.runType = RunType::DoubleByte; break;
    case Keyword::RightToLeft: s.rightToLeft = true; break;
    case Keyword::LeftToRight: s.rightToLeft = false; break;
    default: break;
    }
}

void Reader::paragraphWord(Keyword keyword, const Token& token)
{
    ParagraphState& p = state().paragraph;
    // Worked out for every paragraph word but used only by the indents, clamped to ±31680 twips.
    const int twips = std::clamp(parameterOr(token, 0), -MaxIndentTwips, MaxIndentTwips);
    switch (keyword) {
    case Keyword::ParagraphDefault: p = ParagraphState(); break;
    case Keyword::AlignLeft: p.alignment = Qt::AlignLeft; break;
    case Keyword::AlignRight: p.alignment = Qt::AlignRight; break;
    case Keyword::AlignCenter: p.alignment = Qt::AlignHCenter; break;
    case Keyword::AlignJustify: p.alignment = Qt::AlignJustify; break;
    case Keyword::LeftIndent: p.left = twips; break;
    case Keyword::RightIndent: p.right = twips; break;
    case Keyword::FirstIndent: p.first = twips; break;
    // \lsN with N above 0 marks a bullet; \ls0 or a bare \ls clears it.
    case Keyword::ListOverride: p.bullet = parameterOr(token, 0) > 0; break;
    case Keyword::Paragraph:
    // A row end also ends a paragraph, and cells below become tabs.
    case Keyword::Row: endParagraph(); break;
    case Keyword::Line: lineBreak(); break;
    case Keyword::Tab:
    case Keyword::Cell: text(u'\t'); break;
    default: break;
    }
}

void Reader::namedCharacter(Keyword keyword)
{
    switch (keyword) {
    // Each goes through text, so it is dropped outside the body.
    case Keyword::EmDash: return text(u'\u2014');
    case Keyword::EnDash: return text(u'\u2013');
    case Keyword::Bullet: return text(u'\u2022');
    case Keyword::LeftQuote: return text(u'\u2018');
    case Keyword::RightQuote: return text(u'\u2019');
    case Keyword::LeftDoubleQuote: return text(u'\u201C');
    case Keyword::RightDoubleQuote: return text(u'\u201D');
    case Keyword::EmSpace: return text(u'\u2003');
    case Keyword::EnSpace: return text(u'\u2002');
    case Keyword::QuarterEmSpace: return text(u'\u2005');
    case Keyword::ZeroWidthJoiner: return text(u'\u200D');
    case Keyword::ZeroWidthNonJoiner: return text(u'\u200C');
    default: return;
    }
}

void Reader::pictureWord(Keyword keyword, const Token& token)
{
    Picture& p = m_picture;
    // The goal is clamped to 0..MaxPictureGoalTwips and the scale to 1..1000; a bare scale word
    // gives 100.
    const int goal = std::clamp(parameterOr(token, 0), 0, MaxPictureGoalTwips);
    const int scale = std::clamp(parameterOr(token, 100), 1, MaxPictureScale);
    switch (keyword) {
    case Keyword::PngBlip: p.kind = PictureKind::Png; break;
    case Keyword::JpegBlip: p.kind = PictureKind::Jpeg; break;
    case Keyword::OtherPictureKind: p.kind = PictureKind::Other; break;
    case Keyword::PictureGoalWidth: p.goalWidth = goal; break;
    case Keyword::PictureGoalHeight: p.goalHeight = goal; break;
    case Keyword::PictureScaleX: p.scaleX = scale; break;
    case Keyword::PictureScaleY: p.scaleY = scale; break;
    default: break;
    }
}

void Reader::startDestination(Keyword keyword)
{
    State& s = state();
    // Inside a skipped group, no destination word brings text back.
    if (s.destination == Destination::Skip)
        return;
    const bool inBody = s.destination == Destination::Body;
    switch (keyword) {
    case Keyword::FontTable:
        // Only a group's first table word records its offset, where the span left out of a picture
        // begins.
        if (s.tableStart < 0)
            s.tableStart = m_tokens.tokenOffset();
        s.destination = Destination::FontTable;
        // No entry is open until the first \f.
        m_inFontEntry = false;
        break;
    case Keyword::ColorTable:
        if (s.tableStart < 0)
            s.tableStart = m_tokens.tokenOffset();
        s.destination = Destination::ColorTable;
        // A new colour table replaces the old one; formats are rebuilt because the indexes may now
        // name other colours.
        m_colors.clear();
        m_colorSet = false;
        m_red = m_green = m_blue = 0;
        m_formatBuilt = false;
        break;
    case Keyword::Picture:
        if (!inBody) {
            s.destination = Destination::Skip;
            break;
        }
        // What the group held before its \pict is the document's, and stays out of the picture.
        s.destination = Destination::Picture;
        // Starting a picture discards any earlier one not yet finished.
        m_picture = Picture();
        // The recorded stack size lets popGroup tell when this group closes.
        m_picture.depth = m_stack.size();
        m_picture.sourceStart = m_tokens.tokenOffset();
        m_picture.unicodeSkip = s.unicodeSkip;
        break;
    case Keyword::Object: s.destination = inBody ? Destination::Object : Destination::Skip; break;
    case Keyword::ObjectResult:
        // An object's result group is read as body text; a result anywhere else is ignored.
        if (s.destination == Destination::Object)
            s.destination = Destination::Body;
        break;
    // The destination stays as it is, so the \pict inside is read.
    case Keyword::ShapePicture: break; // its picture is the one to show
    case Keyword::BulletProperties: s.destination = inBody ? Destination::BulletProperties : Destination::Skip; break;
    default: s.destination = Destination::Skip; break;
    }
}

void Reader::symbol(char symbol)
{
    switch (symbol) {
    // It applies to the next token only; run clears it there.
    case '*': m_ignorableNext = true; break;
    case '\\':
    case '{':
    // Escaped braces and backslashes are text bytes, which the destination takes as it takes any
    // other.
    case '}': byte(static_cast<unsigned char>(symbol)); break;
    // Given straight to decoded without the code page; in the font table they join the name.
    case '~': decoded(u'\u00A0'); break;
    case '_': decoded(u'\u2011'); break;
    case '\r':
    // A backslash before a line end ends the paragraph, as \par does.
    case '\n': endParagraph(); break;
    default: break; // optional hyphens, index entries, a lone \'
    }
}

} // namespace Rtf::detail
