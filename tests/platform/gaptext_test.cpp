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
        const qsizetype length = std::uniform_int_distribution<qsizetype>(0, std::min<qsizetype>(expected.size() - position, 40))(random);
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
