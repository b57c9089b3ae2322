#pragma once
// Formats the document keeps in twips, exactly as they were set or read, next to the
// document-unit values Qt lays the text out with.

#include <QTextBlockFormat>
#include <QTextCharFormat>

namespace TextFormat {

// Character offset above the baseline, twips (negative below). Shown through Qt's baseline
// offset, a percentage of the font size, which is recomputed whenever the size changes.
inline constexpr int CharOffsetTwips = QTextFormat::UserProperty + 1;
// Paragraph indents, twips.
inline constexpr int LeftIndentTwips = QTextFormat::UserProperty + 2;
inline constexpr int RightIndentTwips = QTextFormat::UserProperty + 3;
inline constexpr int FirstLineIndentTwips = QTextFormat::UserProperty + 4;

// A picture the program cannot show: the RTF group it came in (QByteArray), written back as it was.
inline constexpr int PictureSourceRtf = QTextFormat::UserProperty + 5;
// While editing at the paper's width shows a paragraph with the page's margins added to its
// indents, the paragraph's own indents (those a file keeps), twips.
inline constexpr int OwnLeftIndentTwips = QTextFormat::UserProperty + 6;
inline constexpr int OwnRightIndentTwips = QTextFormat::UserProperty + 7;

// QTextDocument takes the line and paragraph separators and two noncharacters for marks of its
// own: inserted as themselves they would break the line, split the paragraph or a frame. Such a
// character stands in the document as StandIn, which is drawn as nothing, in a format whose
// StandsFor property holds the character's code. Only that format makes a StandIn a stand-in:
// without it, it is the character a user has.
inline constexpr int StandsFor = QTextFormat::UserProperty + 8;
inline constexpr char16_t StandIn = u'\u2060';

// U+2028, U+2029, U+FDD0 and U+FDD1, without a branch, so that a loop over a text may look at many
// characters at a time.
constexpr bool needsStandIn(char16_t c) { return (char16_t(c - 0x2028) < 2) | (char16_t(c - 0xFDD0) < 2); }

// The character the stand-ins in this format stand for; 0 when the format marks none.
inline char16_t standsFor(const QTextFormat& format) { return char16_t(format.intProperty(StandsFor)); }

// Qt renumbers a whole list each time an item joins it, so one list of n items costs n² to build.
// Bullets show no numbers: a run of bulleted paragraphs is held in lists of at most this many
// items, which look the same as one.
inline constexpr int MaxListItems = 128;

// Document units (pixels at 96 dots per inch) per twip.
inline constexpr double UnitsPerTwip = 96.0 / 1440.0;

// Sets the offset and the baseline percentage that shows it at the format's font size
// (pointSize when given, else the format's own, else 10.5).
void setCharOffset(QTextCharFormat& format, int twips, double pointSize = 0);
int charOffset(const QTextCharFormat& format);

void setLeftIndent(QTextBlockFormat& format, int twips);
void setRightIndent(QTextBlockFormat& format, int twips);
void setFirstLineIndent(QTextBlockFormat& format, int twips);
int leftIndent(const QTextBlockFormat& format);
int rightIndent(const QTextBlockFormat& format);
// The indents that are the paragraph's own: those kept aside while the margins are added to the
// ones shown, else the ones shown.
int ownLeftIndent(const QTextBlockFormat& format);
int ownRightIndent(const QTextBlockFormat& format);
int firstLineIndent(const QTextBlockFormat& format);

} // namespace TextFormat
