/*
 * Tests zgbbsEdits and zbigbsEdits. Each returns position, length and replacement edits that
 * rewrite the names in charset= declarations to gb2312 or big5. The edits are applied to the text
 * and the result is compared, including texts long enough to be searched in slices.
 */
#include "conversion/charsetrewrite.h"

#include <gtest/gtest.h>

namespace {

// Works from the last edit to the first, so a replacement that changes the length never shifts the
// positions still to be applied. For example, replacing 5 characters with 6 at position 10 would
// move a later edit at 26 to 27.
QString applied(QString text, const QList<TextEdit>& edits)
{
    for (auto e = edits.crbegin(); e != edits.crend(); ++e)
        text.replace(e->position, e->length, e->replacement);
    return text;
}

} // namespace

// Each row gives a text with its GB2312 and BIG5 rewrites. Only the exact lowercase names utf-8,
// unicode, big5 and gb2312 are replaced.
TEST(CharsetRewrite, Declarations)
{
    struct Row {
        const char16_t* text;
        const char16_t* toGb2312;
        const char16_t* toBig5;
    };
    const Row rows[] = {
        {u"<meta content=\"text/html; charset=utf-8\">", u"<meta content=\"text/html; charset=gb2312\">",
         u"<meta content=\"text/html; charset=big5\">"},
        {u"charset=unicode;charset=big5 charset=gb2312", u"charset=gb2312;charset=gb2312 charset=gb2312",
         u"charset=big5;charset=big5 charset=big5"},
        // Whole names only.
        {u"charset=big5-hkscs charset=utf-8859 charset=gb2312_80",
         u"charset=big5-hkscs charset=utf-8859 charset=gb2312_80",
         u"charset=big5-hkscs charset=utf-8859 charset=gb2312_80"},
        // Exact case only, and HZ is left alone.
        {u"CHARSET=UTF-8 charset=Big5 charset=hz-gb-2312", u"CHARSET=UTF-8 charset=Big5 charset=hz-gb-2312",
         u"CHARSET=UTF-8 charset=Big5 charset=hz-gb-2312"},
        {u"charset=big5", u"charset=gb2312", u"charset=big5"},
        {u"charset=", u"charset=", u"charset="},
        {u"no declaration", u"no declaration", u"no declaration"},
    };
    for (const Row& r : rows) {
        const QString text = QString::fromUtf16(r.text);
        EXPECT_EQ(applied(text, zgbbsEdits(text)), QString::fromUtf16(r.toGb2312)) << text.toStdString();
        EXPECT_EQ(applied(text, zbigbsEdits(text)), QString::fromUtf16(r.toBig5)) << text.toStdString();
    }
}

// Positions 10 and 26 fall just after each "charset=", so only the name is replaced. A declaration
// that already names the target gives no edit at all.
TEST(CharsetRewrite, EditsTouchOnlyTheNames)
{
    const QString text = QStringLiteral("a charset=utf-8 b charset=big5");
    EXPECT_EQ(zgbbsEdits(text),
              (QList<TextEdit>{{10, 5, QStringLiteral("gb2312")}, {26, 4, QStringLiteral("gb2312")}}));
    EXPECT_TRUE(zbigbsEdits(QStringLiteral("charset=big5")).isEmpty());
}

// A long text is searched in slices of a mebi-character: a declaration across a slice's end, at
// its very start or ending it is found once, as in a short text.
TEST(CharsetRewrite, DeclarationsAcrossSlicesOfALongText)
{
    // One slice is 1048576 characters. At Slice-8 the name starts a slice, at Slice-3 the cut
    // falls inside "charset=", and at 2*Slice-12 the declaration ends a slice exactly.
    constexpr qsizetype Slice = 1 << 20;
    for (const qsizetype at : {Slice - 8, Slice - 3, Slice, Slice - 1, 2 * Slice - 12}) {
        QString text(3 * Slice, u' ');
        text.replace(at, 12, QStringLiteral("charset=big5"));
        const QList<TextEdit> edits = zgbbsEdits(text);
        ASSERT_EQ(edits.size(), 1) << at;
        EXPECT_EQ(edits.first(), (TextEdit{at + 8, 4, QStringLiteral("gb2312")})) << at;
    }
}
