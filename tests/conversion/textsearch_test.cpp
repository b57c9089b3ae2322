#include "conversion/textsearch.h"
#include "support/recordingstrip.h"

#include <QString>
#include <algorithm>
#include <gtest/gtest.h>

// A search of every match through millions of characters fills the strip as it goes, and finds
// what a search in one piece finds wherever a match stands.
TEST(TextSearch, EveryMatchOfALongTextFillsTheStripAndMissesNone)
{
    QString text(5'000'000, u'字');
    // Matches everywhere, some across every megacharacter, a break and a word right before one.
    for (qsizetype at = 7; at + 2 < text.size(); at += 65'536 + 3)
        text.replace(at, 2, QStringLiteral("文件"));
    for (qsizetype at = (1 << 20) - 1; at + 2 < text.size(); at += 1 << 20)
        text.replace(at, 2, QStringLiteral("文件"));
    text.replace(3 << 20, 2, QStringLiteral("\r\n"));
    text.replace((2 << 20) - 3, 5, QStringLiteral("x文件x"));
    text.replace(text.size() - 2, 2, QStringLiteral("文件"));
    const struct {
        const char* name;
        SearchRule rule;
    } rules[] = {{"any", {}}, {"whole words", {Qt::CaseSensitive, true}}};
    for (const auto& r : rules) {
        SCOPED_TRACE(r.name);
        QList<qsizetype> expected;
        for (qsizetype at = FindInText(text, u"文件", 0, text.size(), r.rule); at >= 0;
             at = FindInText(text, u"文件", at + 2, text.size(), r.rule))
            expected.append(at);
        RecordingStrip strip;
        EXPECT_EQ(FindEveryMatch(text, u"文件", r.rule, strip), expected);
        EXPECT_GE(strip.fills.size(), 4u);
        EXPECT_TRUE(std::is_sorted(strip.fills.begin(), strip.fills.end()));
        EXPECT_EQ(strip.fills.back(), strip.width());
        EXPECT_GE(strip.yields, 3);
    }
    // A search for more than a stretch holds.
    const QString longer = text.mid(1000, 3 << 20);
    RecordingStrip strip;
    EXPECT_EQ(FindEveryMatch(text, longer, {}, strip), QList<qsizetype>{1000});
}
