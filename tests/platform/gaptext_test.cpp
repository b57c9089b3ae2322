// The control's kept text with a gap: random edits, reads between them, and reads while an
// earlier whole text is still held elsewhere, against a plain string edited the same way.
#include "platform/gaptext.h"

#include <gtest/gtest.h>
#include <random>

TEST(GapText, FollowsEditsAsAPlainStringDoes)
{
    std::mt19937 random(3);
    QString expected = QString(200'000, u'甲');
    GapText text(expected);
    QString held;
    for (int step = 0; step < 3000; ++step) {
        const qsizetype position = std::uniform_int_distribution<qsizetype>(0, expected.size())(random);
        const qsizetype length
            = std::uniform_int_distribution<qsizetype>(0, std::min<qsizetype>(expected.size() - position, 40))(random);
        // Mostly typing; now and then a paste larger than the gap.
        const qsizetype inserted = step % 500 == 0 ? 70'000 : std::uniform_int_distribution<qsizetype>(0, 3)(random);
        const QString with(inserted, QChar(u'a' + step % 26));
        expected.replace(position, length, with);
        text.replace(position, length, with);
        ASSERT_EQ(text.size(), expected.size()) << step;
        if (step % 97 == 0) {
            const qsizetype at = std::uniform_int_distribution<qsizetype>(0, expected.size() - 10)(random);
            ASSERT_EQ(text.mid(at, 10), expected.mid(at, 10)) << step;
        }
        if (step % 53 == 0) { // read whole and let go: the gap opens again in the same buffer
            ASSERT_EQ(text.whole(), expected) << step;
        }
        if (step % 251 == 0) {
            // A whole text handed out stays as it was while the edits go on.
            held = text.whole();
            ASSERT_EQ(held, expected) << step;
        }
    }
    const QString before = held;
    EXPECT_EQ(text.whole(), expected);
    EXPECT_EQ(held, before);
}

// Room made ahead, aside, at the place of the next edit: the text is the one given, copied piece
// by piece around the room wherever it stands, and the string given stays as it was.
TEST(GapText, RoomMadeAheadHoldsTheSameText)
{
    const QString text = QStringLiteral("墨舟").repeated(2'500'001);
    for (const qsizetype at : {qsizetype(0), qsizetype(1) << 22, text.size() - 3, text.size()}) {
        std::atomic<int> copied{0};
        GapText roomy = GapText::withRoomAt(text, at, &copied);
        EXPECT_EQ(copied, 1000) << at;
        EXPECT_TRUE(roomy.hasGap()) << at;
        roomy.replace(at, 0, u"甲");
        EXPECT_EQ(roomy.whole(), QString(text).insert(at, u'甲')) << at;
        EXPECT_FALSE(roomy.hasGap()) << at;
    }
    EXPECT_EQ(text, QStringLiteral("墨舟").repeated(2'500'001));
}

// Edits of a text that others share, held beside it and then made in its copy with room (or read
// whole): the same text as a plain string edited the same way, the shared text as it was.
TEST(GapText, EditsHeldBesideASharedTextFollowAPlainString)
{
    const QString shared = QString(300'000, u'乙');
    for (const bool roomGiven : {true, false}) {
        SCOPED_TRACE(roomGiven ? "room given" : "read whole");
        std::mt19937 random(5);
        QString expected = shared;
        GapText text(shared);
        for (int step = 0; step < 2000; ++step) {
            const qsizetype position = std::uniform_int_distribution<qsizetype>(0, expected.size())(random);
            const qsizetype length = std::uniform_int_distribution<qsizetype>(
                0, std::min<qsizetype>(expected.size() - position, 20))(random);
            ASSERT_TRUE(text.holdsEdit(position, position + length)) << step;
            const QString with(std::uniform_int_distribution<int>(0, 3)(random), QChar(u'a' + step % 26));
            expected.replace(position, length, with);
            text.replace(position, length, with);
            ASSERT_EQ(text.size(), expected.size()) << step;
            if (step % 37 == 0) {
                const qsizetype at = std::uniform_int_distribution<qsizetype>(0, expected.size() - 50)(random);
                ASSERT_EQ(text.mid(at, 50), expected.mid(at, 50)) << step;
            }
        }
        ASSERT_TRUE(text.holdsEdits());
        if (roomGiven)
            text.takeRoom(GapText::withRoomAt(text.unpatched(), text.patchPosition()));
        EXPECT_EQ(text.whole(), expected);
        EXPECT_FALSE(text.holdsEdits());
        EXPECT_EQ(shared, QString(300'000, u'乙'));
    }
}

// Edits held beside a text stay near one another: one that would stretch them past
// PatchCharacters is not held, and nothing of the text changed for asking.
TEST(GapText, EditsFarApartAreNotHeld)
{
    GapText text(QString(3 * GapText::PatchCharacters, u'丙'));
    EXPECT_FALSE(text.holdsEdit(0, GapText::PatchCharacters + 1));
    ASSERT_TRUE(text.holdsEdit(10, 10));
    text.replace(10, 0, u"丁");
    EXPECT_TRUE(text.holdsEdit(GapText::PatchCharacters / 2, GapText::PatchCharacters / 2));
    EXPECT_FALSE(text.holdsEdit(2 * GapText::PatchCharacters, 2 * GapText::PatchCharacters));
    EXPECT_EQ(text.mid(9, 3), QStringLiteral("丙丁丙"));
    EXPECT_EQ(text.size(), 3 * GapText::PatchCharacters + 1);
}
