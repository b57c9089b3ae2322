/*
 * Keeps each offset and indent twice: the exact twips in a user property, and the document-unit
 * value Qt lays the text out with. Setters write both values, and getters read back only the
 * twips.
 */
#include "textformat.h"

#include <cmath>

namespace TextFormat {

void setCharOffset(QTextCharFormat& format, int twips, double pointSize)
{
    // With no size given or set, 10.5 points is assumed, so the percentage never divides by zero.
    if (pointSize <= 0)
        pointSize = format.fontPointSize() > 0 ? format.fontPointSize() : 10.5;
    format.setProperty(CharOffsetTwips, twips);
    // twips / 20 is the offset in points; Qt wants it as a percentage of the font's height.
    format.setBaselineOffset(twips / 20.0 / pointSize * 100.0);
}

int charOffset(const QTextCharFormat& format) { return format.intProperty(CharOffsetTwips); }

void setLeftIndent(QTextBlockFormat& format, int twips)
{
    format.setProperty(LeftIndentTwips, twips);
    // Example: 1440 twips times 96 / 1440 gives a margin of 96 units.
    format.setLeftMargin(twips * UnitsPerTwip);
}

void setRightIndent(QTextBlockFormat& format, int twips)
{
    format.setProperty(RightIndentTwips, twips);
    format.setRightMargin(twips * UnitsPerTwip);
}

void setFirstLineIndent(QTextBlockFormat& format, int twips)
{
    format.setProperty(FirstLineIndentTwips, twips);
    format.setTextIndent(twips * UnitsPerTwip);
}

// An unset property reads as 0, which stands for no indent.
int leftIndent(const QTextBlockFormat& format) { return format.intProperty(LeftIndentTwips); }
int rightIndent(const QTextBlockFormat& format) { return format.intProperty(RightIndentTwips); }
int firstLineIndent(const QTextBlockFormat& format) { return format.intProperty(FirstLineIndentTwips); }

namespace {

int twipsOf(const QTextBlockFormat& format, int property, double units)
{
    // Example: with no stored twips, a margin of 48 units becomes 48 / (96 / 1440) = 720 twips.
    return format.hasProperty(property) ? format.intProperty(property)
                                        : static_cast<int>(std::lround(units / UnitsPerTwip));
}

} // namespace

int ownLeftIndent(const QTextBlockFormat& format)
{
    // The order of lookup is the own indent, then the stored twips, then the shown margin
    // converted.
    return format.hasProperty(OwnLeftIndentTwips) ? format.intProperty(OwnLeftIndentTwips)
                                                  : twipsOf(format, LeftIndentTwips, format.leftMargin());
}

int ownRightIndent(const QTextBlockFormat& format)
{
    return format.hasProperty(OwnRightIndentTwips) ? format.intProperty(OwnRightIndentTwips)
                                                   : twipsOf(format, RightIndentTwips, format.rightMargin());
}

} // namespace TextFormat
