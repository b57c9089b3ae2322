/*
 * Maps an RTF control word to the Keyword the reader acts on. Several words share one keyword
 * where the reader treats them alike.
 */
#include "rtfkeywords.h"

#include <unordered_map>

namespace Rtf::detail {

// The table is a function-local static, built once on the first call. Its keys view string
// literals, which last for the whole program. Lookup is exact and case-sensitive. Several groups
// share a keyword: all underline variants give Underline, with style dropped, and cb, highlight
// and chcbpat all give Background. lin reads as li, rin as ri, and nestcell and nestrow as cell
// and row. Picture kinds other than PNG and JPEG share OtherPictureKind. Destinations whose text
// is not part of the document all give SkippedDestination.
Keyword keywordOf(std::string_view word)
{
    using K = Keyword;
    // clang-format off
    static const std::unordered_map<std::string_view, Keyword> table = {
        {"ansicpg", K::AnsiCodePage}, {"deff", K::DefaultFont}, {"uc", K::UnicodeSkip}, {"u", K::Unicode},

        {"fonttbl", K::FontTable}, {"colortbl", K::ColorTable}, {"pict", K::Picture}, {"object", K::Object},
        {"result", K::ObjectResult}, {"shppict", K::ShapePicture}, {"pn", K::BulletProperties},
        // Destinations whose text is not part of the document.
        {"info", K::SkippedDestination}, {"stylesheet", K::SkippedDestination},
        {"header", K::SkippedDestination}, {"headerl", K::SkippedDestination},
        {"headerr", K::SkippedDestination}, {"headerf", K::SkippedDestination},
        {"footer", K::SkippedDestination}, {"footerl", K::SkippedDestination},
        {"footerr", K::SkippedDestination}, {"footerf", K::SkippedDestination},
        {"footnote", K::SkippedDestination}, {"annotation", K::SkippedDestination},
        {"pntext", K::SkippedDestination}, {"listtext", K::SkippedDestination},
        {"nonshppict", K::SkippedDestination}, {"objdata", K::SkippedDestination},
        {"objclass", K::SkippedDestination}, {"fldinst", K::SkippedDestination},
        {"template", K::SkippedDestination}, {"revtbl", K::SkippedDestination},
        {"rsidtbl", K::SkippedDestination}, {"filetbl", K::SkippedDestination},
        {"listtable", K::SkippedDestination}, {"listoverridetable", K::SkippedDestination},
        {"pnseclvl", K::SkippedDestination}, {"xe", K::SkippedDestination}, {"tc", K::SkippedDestination},
        {"txe", K::SkippedDestination}, {"rxe", K::SkippedDestination}, {"do", K::SkippedDestination},
        {"ftnsep", K::SkippedDestination}, {"ftnsepc", K::SkippedDestination},
        {"ftncn", K::SkippedDestination}, {"aftnsep", K::SkippedDestination},
        {"aftnsepc", K::SkippedDestination}, {"aftncn", K::SkippedDestination},

        {"f", K::Font}, {"fcharset", K::FontCharset}, {"cpg", K::FontCodePage},
        {"red", K::Red}, {"green", K::Green}, {"blue", K::Blue},

        {"fs", K::FontSize}, {"b", K::Bold}, {"i", K::Italic}, {"ul", K::Underline}, {"uld", K::Underline},
        {"uldb", K::Underline}, {"ulw", K::Underline}, {"ulth", K::Underline}, {"ulwave", K::Underline},
        {"uldash", K::Underline}, {"ulnone", K::UnderlineNone}, {"strike", K::Strike},
        {"striked", K::Strike}, {"super", K::Super}, {"sub", K::Sub}, {"nosupersub", K::NoSuperSub},
        {"up", K::Up}, {"dn", K::Down}, {"plain", K::Plain}, {"cf", K::Foreground},
        {"cb", K::Background}, {"highlight", K::Background}, {"chcbpat", K::Background},
        {"af", K::AssociatedFont}, {"afs", K::AssociatedFontSize}, {"ab", K::AssociatedBold},
        {"ai", K::AssociatedItalic}, {"loch", K::LowAnsi}, {"hich", K::HighAnsi}, {"dbch", K::DoubleByte},
        {"rtlch", K::RightToLeft}, {"ltrch", K::LeftToRight},

        {"pard", K::ParagraphDefault}, {"ql", K::AlignLeft}, {"qr", K::AlignRight}, {"qc", K::AlignCenter},
        {"qj", K::AlignJustify}, {"li", K::LeftIndent}, {"lin", K::LeftIndent}, {"ri", K::RightIndent},
        {"rin", K::RightIndent}, {"fi", K::FirstIndent}, {"ls", K::ListOverride}, {"par", K::Paragraph},
        {"line", K::Line}, {"tab", K::Tab}, {"cell", K::Cell},
        {"nestcell", K::Cell}, {"row", K::Row}, {"nestrow", K::Row},

        {"emdash", K::EmDash}, {"endash", K::EnDash}, {"bullet", K::Bullet}, {"lquote", K::LeftQuote},
        {"rquote", K::RightQuote}, {"ldblquote", K::LeftDoubleQuote}, {"rdblquote", K::RightDoubleQuote},
        {"emspace", K::EmSpace}, {"enspace", K::EnSpace}, {"qmspace", K::QuarterEmSpace},
        {"zwj", K::ZeroWidthJoiner}, {"zwnj", K::ZeroWidthNonJoiner},

        {"pngblip", K::PngBlip}, {"jpegblip", K::JpegBlip}, {"emfblip", K::OtherPictureKind},
        {"wmetafile", K::OtherPictureKind}, {"macpict", K::OtherPictureKind},
        {"pmmetafile", K::OtherPictureKind}, {"dibitmap", K::OtherPictureKind},
        {"wbitmap", K::OtherPictureKind}, {"picwgoal", K::PictureGoalWidth},
        {"pichgoal", K::PictureGoalHeight}, {"picscalex", K::PictureScaleX}, {"picscaley", K::PictureScaleY},
    };
    // clang-format on
    const auto it = table.find(word);
    // Any word missing from the table, including an empty one, gives Keyword::Unknown.
    return it == table.end() ? Keyword::Unknown : it->second;
}

} // namespace Rtf::detail
