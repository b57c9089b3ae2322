#pragma once
// The control words the reader acts on.

#include <string_view>

namespace Rtf::detail {

// clang-format off
enum class Keyword {
    Unknown,
    // Document
    AnsiCodePage, DefaultFont, UnicodeSkip, Unicode,
    // Destinations
    FontTable, ColorTable, Picture, Object, ObjectResult, ShapePicture, BulletProperties, SkippedDestination,
    // Font and colour tables
    Font, FontCharset, FontCodePage, Red, Green, Blue,
    // Character formats
    FontSize, Bold, Italic, Underline, UnderlineNone, Strike, Super, Sub, NoSuperSub, Up, Down, Plain,
    Foreground, Background,
    AssociatedFont, AssociatedFontSize, AssociatedBold, AssociatedItalic, LowAnsi, HighAnsi,
    DoubleByte, RightToLeft, LeftToRight,
    // Paragraphs
    ParagraphDefault, AlignLeft, AlignRight, AlignCenter, AlignJustify, LeftIndent, RightIndent,
    FirstIndent, ListOverride, Paragraph, Line, Tab, Cell, Row,
    // Characters by name
    EmDash, EnDash, Bullet, LeftQuote, RightQuote, LeftDoubleQuote, RightDoubleQuote, EmSpace,
    EnSpace, QuarterEmSpace, ZeroWidthJoiner, ZeroWidthNonJoiner,
    // Pictures
    PngBlip, JpegBlip, OtherPictureKind, PictureGoalWidth, PictureGoalHeight, PictureScaleX, PictureScaleY,
};
// clang-format on

Keyword keywordOf(std::string_view word);

} // namespace Rtf::detail
