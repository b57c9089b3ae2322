// The fonts documents ask for by name: each answers with the face it stands for, and with the
// fonts behind it draws every character of GBK.
#include "conversion/codepage.h"
#include "platform/fontnames.h"
#include "support/glyphs.h"

#include <gtest/gtest.h>
#include <span>

using namespace Qt::StringLiterals;

namespace {

struct Area {
    int firstLead, lastLead, firstTrail, lastTrail;
};
// GBK's five areas; the first two are the rows of GB2312, with the symbols GBK added to them.
const Area Gb2312Rows[] = {{0xA1, 0xA9, 0xA1, 0xFE}, {0xB0, 0xF7, 0xA1, 0xFE}};
const Area GbkAreas[] = {{0xA1, 0xA9, 0xA1, 0xFE},
                         {0xB0, 0xF7, 0xA1, 0xFE},
                         {0x81, 0xA0, 0x40, 0xFE},
                         {0xAA, 0xFE, 0x40, 0xA0},
                         {0xA8, 0xA9, 0x40, 0xA0}};

// The characters GBK assigns in the areas. Code page 936 reads a few of them as private-use
// characters, Unicode having had none for them then; its other private-use characters stand for
// codes GBK leaves to the user or unassigned.
QString gbkCharacters(std::span<const Area> areas)
{
    const auto readAsPrivateUse = [](int code) {
        return code == 0xA8BC || code == 0xA8BF || (code >= 0xA989 && code <= 0xA995)
            || (code >= 0xFE50 && code <= 0xFEA0);
    };
    QString characters;
    for (const Area& area : areas)
        for (int lead = area.firstLead; lead <= area.lastLead; ++lead)
            for (int trail = area.firstTrail; trail <= area.lastTrail; ++trail) {
                const int code = lead << 8 | trail;
                const QChar c(Cp936::charOf(std::uint16_t(code)));
                if (trail == 0x7F || c.isNull() || (c.category() == QChar::Other_PrivateUse && !readAsPrivateUse(code)))
                    continue;
                characters += c;
            }
    return characters;
}

QString codes(const QString& characters)
{
    QString listed;
    for (const QChar c : characters.first(std::min<qsizetype>(characters.size(), 40)))
        listed += u"U+%1 "_s.arg(int(c.unicode()), 4, 16, QChar(u'0')).toUpper();
    return listed;
}

// A face is named by any of its names, in any language fontconfig gives: in zh_CN.UTF-8 the Hei face
// answers as 文泉驿微米黑, in zh_TW.UTF-8 as 文泉驛微米黑, elsewhere as WenQuanYi Micro Hei.
TEST(Fonts, NamesAnswerWithTheFacesTheyStandFor)
{
    const std::pair<const char16_t*, const char16_t*> rows[]
        = {{u"宋体", u"AR PL UMing CN"},        {u"SimSun", u"AR PL UMing CN"}, {u"楷体_GB2312", u"AR PL UKai CN"},
           {u"楷体", u"AR PL UKai CN"},         {u"KaiTi", u"AR PL UKai CN"},   {u"黑体", u"WenQuanYi Micro Hei"},
           {u"SimHei", u"WenQuanYi Micro Hei"}, {u"Arial", u"Liberation Sans"}};
    QStringList names;
    for (const auto& [name, family] : rows) {
        names << QString::fromUtf16(name);
        const QString face = QString::fromUtf16(family);
        ASSERT_EQ(typedFontName(face, {}), face);
        EXPECT_EQ(installedFamily(names.last()), installedFamily(face)) << names.last().toStdString();
        EXPECT_EQ(typedFontName(names.last(), {}), names.last());
    }
    // The Chinese names the font box offers are names the fonts answer to.
    ASSERT_FALSE(chineseFontNames().isEmpty());
    for (const QString& name : chineseFontNames())
        EXPECT_TRUE(names.contains(name)) << name.toStdString();
    EXPECT_EQ(typedFontName(u"没有这种字体"_s, {}), QString());
    EXPECT_EQ(typedFontName(u" ar pl ukai cn "_s, {u"AR PL UKai CN"_s}), u"AR PL UKai CN"_s);
}

// The Ming face with the font behind it draws all of GBK. The Kai face draws all that GB2312 has
// (AR PL UKai maps 47 private-use codes of GBK's row FE to empty glyphs, which the window shows
// as they are).
TEST(Fonts, TheMingFaceWithItsFallbackDrawsAllOfGbkAndTheKaiFaceGb2312)
{
    const struct {
        const char16_t* name;
        std::span<const Area> areas;
        qsizetype characters;
    } rows[] = {{u"宋体", GbkAreas, 21886}, {u"楷体_GB2312", Gb2312Rows, 7480}};
    for (const auto& row : rows) {
        const QString name = QString::fromUtf16(row.name);
        QString characters = gbkCharacters(row.areas);
        ASSERT_EQ(characters.size(), row.characters) << name.toStdString();
        characters.remove(QChar(0x3000)); // the ideographic space has no shape to draw
        QFont font(name);
        font.setPixelSize(16);
        const QString missing = Glyphs::charactersWithoutGlyph(font, characters);
        EXPECT_TRUE(missing.isEmpty()) << name.toStdString() << ": " << missing.size()
                                       << " without a glyph: " << codes(missing).toStdString();
    }
}

} // namespace
