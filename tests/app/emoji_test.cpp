// Emoji in a document are drawn in colour, from the colour emoji face, whatever font the text
// around them is in: never as the black outlines a text face holds for some of them.
#include "support/glyphs.h"
#include "support/mainwindowtest.h"

#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextLayout>

namespace {

class EmojiTest : public OpenWindowTest {};

} // namespace

TEST_F(EmojiTest, EveryEmojiIsDrawnFromTheColourFaceInEveryFont)
{
    // Faces, hands with skin tones, flags, sequences joined by ZWJ (a family among them), emoji
    // asked for by a variation selector; each after a Chinese character, as it stands in a text.
    const char16_t* const sample[] = {u"😀",
                                      u"😂",
                                      u"👨‍👩‍👧‍👦",
                                      u"🥰",
                                      u"👍",
                                      u"🎉",
                                      u"🚢",
                                      u"🇨🇳",
                                      u"🇯🇵",
                                      u"👍🏽",
                                      u"👋🏿",
                                      u"👩‍💻",
                                      u"🧑‍🤝‍🧑",
                                      u"🏳️‍🌈",
                                      u"❤️",
                                      u"☕"};
    const char16_t* const fonts[]
        = {u"宋体", u"黑体", u"楷体_GB2312", u"Arial", u"Times New Roman", u"Courier New", u"Segoe UI Emoji"};
    QStringList paragraphs;
    for (const char16_t* emoji : sample)
        paragraphs << u'中' + QString::fromUtf16(emoji);
    doc().setText(paragraphs.join(QStringLiteral("\r\n")));
    QTextDocument* document = doc().document();
    for (const char16_t* font : fonts) {
        SCOPED_TRACE(QString::fromUtf16(font).toStdString());
        select(0, doc().TextLength());
        doc().setSelFontName(QString::fromUtf16(font));
        for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
            document->documentLayout()->blockBoundingRect(block);
            // The faces of the glyphs that leave ink: the Chinese character's, then the emoji's.
            QStringList textFaces;
            int colourGlyphs = 0;
            ASSERT_EQ(block.layout()->lineCount(), 1);
            for (const QGlyphRun& run : block.layout()->lineAt(0).glyphRuns())
                for (const quint32 glyph : run.glyphIndexes()) {
                    if (!Glyphs::leavesInk(run.rawFont(), glyph))
                        continue;
                    if (run.rawFont().familyName() == u"Noto Color Emoji")
                        ++colourGlyphs;
                    else
                        textFaces << run.rawFont().familyName();
                }
            EXPECT_EQ(textFaces.size(), 1) << block.text().toStdString() << ": " << textFaces.join(u',').toStdString();
            EXPECT_GE(colourGlyphs, 1) << block.text().toStdString();
        }
    }
}
