#pragma once
#include <QIcon>
#include <QString>

// The program's own tools draw their icons from a glyph; each family has its shape and colour,
// so that the tools of one kind read as a group on the toolbars.
enum class IconFamily {
    Document, // gathering and inserting: blue square
    Cleanup, // spaces, line breaks, paragraphs: green square
    Transform, // width, letter case, punctuation, money: orange square
    Conversion, // GBK, BIG5 and HZ conversions: blue circle
    Codes, // hexadecimal codes, detection, HTML and Word text: purple circle
    Reading, // reading aloud: teal circle
    Restore, // 转换复原: red circle
};

// The icon of a glyph: the first character of a caption (its "(&X)" accelerator ignored), or a
// short glyph chosen for the tool.
QIcon glyphIcon(const QString& glyphOrCaption, IconFamily family = IconFamily::Document);
