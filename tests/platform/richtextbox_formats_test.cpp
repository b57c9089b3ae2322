// Formats of the selection: one value or Null when mixed, the typing format with nothing
// selected, character offsets kept in exact twips.
#include "conversion/apperror.h"
#include "platform/richtextbox.h"
#include "platform/rtf/textformat.h"

#include "support/threadtime.h"
#include <QApplication>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Positions count CR and LF as one character each, so selecting 0 and 8 in "abc" CR LF "def" takes
// the whole text.
void select(RichTextBox& box, int start, int length)
{
    box.setSelStart(start);
    box.setSelLength(length);
}

// One kind of format: set applies it to the current selection, and isNull tells whether the getter
// returned no value, as it does for a mixed selection.
struct FormatCase {
    const char* name;
    std::function<void(RichTextBox&)> set;
    std::function<bool(const RichTextBox&)> isNull;
};

class MixedFormats : public testing::TestWithParam<FormatCase> {};

// "abc" CR LF "def": the format is set on "ab" only.
TEST_P(MixedFormats, ReadNullOnlyWhenTheSelectionMixesThem)
{
    RichTextBox box;
    box.setText("abc\r\ndef");
    select(box, 0, 2);
    GetParam().set(box);
    // After the setter, 0+2 holds only formatted text, 0+8 spans both paragraphs and reads Null,
    // and 6+2 is "ef", all unformatted, which reads one value again.
    EXPECT_FALSE(GetParam().isNull(box));
    select(box, 0, 8);
    EXPECT_TRUE(GetParam().isNull(box));
    select(box, 6, 2);
    EXPECT_FALSE(GetParam().isNull(box));
}

INSTANTIATE_TEST_SUITE_P(
    EachKind, MixedFormats,
    testing::Values(FormatCase{"FontName", [](RichTextBox& b) { b.setSelFontName("Arial"); },
                               [](const RichTextBox& b) { return !b.SelFontName(); }},
                    FormatCase{"FontSize", [](RichTextBox& b) { b.setSelFontSize(16); },
                               [](const RichTextBox& b) { return !b.SelFontSize(); }},
                    FormatCase{"CharOffset", [](RichTextBox& b) { b.setSelCharOffset(60); },
                               [](const RichTextBox& b) { return !b.SelCharOffset(); }},
                    FormatCase{"Color", [](RichTextBox& b) { b.setSelColor(Qt::blue); },
                               [](const RichTextBox& b) { return !b.SelColor(); }},
                    FormatCase{"Bold", [](RichTextBox& b) { b.setSelBold(true); },
                               [](const RichTextBox& b) { return !b.SelBold(); }},
                    FormatCase{"Italic", [](RichTextBox& b) { b.setSelItalic(true); },
                               [](const RichTextBox& b) { return !b.SelItalic(); }},
                    FormatCase{"StrikeThru", [](RichTextBox& b) { b.setSelStrikeThru(true); },
                               [](const RichTextBox& b) { return !b.SelStrikeThru(); }},
                    FormatCase{"Underline", [](RichTextBox& b) { b.setSelUnderline(true); },
                               [](const RichTextBox& b) { return !b.SelUnderline(); }},
                    FormatCase{"Alignment", [](RichTextBox& b) { b.setSelAlignment(ParagraphAlignment::Centre); },
                               [](const RichTextBox& b) { return !b.SelAlignment(); }},
                    FormatCase{"Indent", [](RichTextBox& b) { b.setSelIndent(567); },
                               [](const RichTextBox& b) { return !b.SelIndent(); }},
                    FormatCase{"RightIndent", [](RichTextBox& b) { b.setSelRightIndent(283); },
                               [](const RichTextBox& b) { return !b.SelRightIndent(); }},
                    FormatCase{"Bullet", [](RichTextBox& b) { b.setSelBullet(true); },
                               [](const RichTextBox& b) { return !b.SelBullet(); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RichTextBoxFormats, TextStartsInTheDefaultFontAndSettingTextResetsFormats)
{
    RichTextBox box;
    box.setText("abc\r\ndef");
    select(box, 0, 8);
    box.setSelBold(true);
    box.setSelAlignment(ParagraphAlignment::Right);
    box.setSelBullet(true);
    // setText drops the bold, the right alignment and the bullet set before; the new text reads
    // the default font name at 10.5 points with no offset.
    box.setText("new\r\ntext");
    select(box, 0, 9);
    EXPECT_EQ(box.SelFontName(), QStringLiteral("宋体"));
    EXPECT_EQ(box.SelFontSize(), 10.5);
    EXPECT_EQ(box.SelBold(), false);
    EXPECT_EQ(box.SelAlignment(), ParagraphAlignment::Left);
    EXPECT_EQ(box.SelBullet(), false);
    EXPECT_EQ(box.SelCharOffset(), 0);
}

TEST(RichTextBoxFormats, ParagraphFormatsTouchOnlyParagraphsOfTheSelection)
{
    RichTextBox box;
    box.setText("one\r\ntwo\r\nthree");
    select(box, 1, 4); // "ne" and the break: the second paragraph is not touched
    box.setSelAlignment(ParagraphAlignment::Centre);
    box.setSelIndent(720);
    // 0+5 lies inside the first paragraph, so it reads the one alignment and indent given to it.
    select(box, 0, 5);
    EXPECT_EQ(box.SelAlignment(), ParagraphAlignment::Centre);
    EXPECT_EQ(box.SelIndent(), 720);
    // A caret alone reads the paragraph it is in: 6 is inside "two", which still has Left and no
    // indent.
    box.setSelStart(6);
    EXPECT_EQ(box.SelAlignment(), ParagraphAlignment::Left);
    EXPECT_EQ(box.SelIndent(), 0);

    select(box, 2, 6); // across the first two paragraphs
    box.setSelRightIndent(100);
    box.setSelBullet(true);
    // Position 5 is the first character of "two", so reading it shows the second paragraph got the
    // right indent and the bullet.
    select(box, 5, 1);
    EXPECT_EQ(box.SelRightIndent(), 100);
    EXPECT_EQ(box.SelBullet(), true);
    // Taking the bullet off with only the second paragraph selected leaves the first one's bullet;
    // 11 is inside "three", which never had one.
    box.setSelBullet(false);
    EXPECT_EQ(box.SelBullet(), false);
    box.setSelStart(0);
    EXPECT_EQ(box.SelBullet(), true);
    box.setSelStart(11);
    EXPECT_EQ(box.SelBullet(), false);
}

TEST(RichTextBoxFormats, InvalidValuesAreRefusedAndChangeNothing)
{
    RichTextBox box;
    box.setText("abc");
    select(box, 0, 3);
    // Each call here must throw AppError with InvalidPropertyValue: sizes of zero, below zero,
    // 1639 and NaN, an empty font name and an offset of 40000.
    const std::vector<std::function<void()>> refused{
        [&] { box.setSelFontSize(0); },    [&] { box.setSelFontSize(-3); },
        [&] { box.setSelFontSize(1639); }, [&] { box.setSelFontSize(std::nan("")); },
        [&] { box.setSelFontName(""); },   [&] { box.setSelCharOffset(40000); }};
    // Each setter runs in its own try, so a setter that does not throw is reported and the rest
    // are still checked.
    for (const auto& set : refused) {
        try {
            set();
            ADD_FAILURE() << "no error";
        } catch (const AppError& e) {
            EXPECT_EQ(e.failure(), Failure::InvalidPropertyValue);
        }
    }
    // Every format still reads its default, so a refused value changed nothing.
    EXPECT_EQ(box.SelFontSize(), 10.5);
    EXPECT_EQ(box.SelAlignment(), ParagraphAlignment::Left);
    EXPECT_EQ(box.SelFontName(), QStringLiteral("宋体"));
    EXPECT_EQ(box.SelCharOffset(), 0);
}

// Reads the baseline offset Qt stores, a percentage of the font size; the cursor goes one past the
// character because a cursor's charFormat is that of the character before it.
double baselinePercentAt(RichTextBox& box, int documentPosition)
{
    QTextCursor cursor(box.document());
    cursor.setPosition(documentPosition + 1);
    return cursor.charFormat().baselineOffset();
}

TEST(RichTextBoxFormats, CharOffsetKeepsItsTwipsThroughSizeChanges)
{
    RichTextBox box;
    box.setText("abcdef");
    select(box, 0, 6);
    box.setSelCharOffset(37);
    // The box keeps the offset in twips while Qt keeps a percentage, so each size change must work
    // it out again: at 12 points, 37 twips is 1.85 points, about 15.42 percent.
    for (const double points : {12.0, 7.5, 42.0, 10.5}) {
        box.setSelFontSize(points);
        EXPECT_EQ(box.SelCharOffset(), 37) << points;
        EXPECT_DOUBLE_EQ(baselinePercentAt(box, 2), 37 / 20.0 / points * 100.0) << points;
    }

    // Two sizes under one offset: each shows the offset at its own size.
    select(box, 3, 3);
    box.setSelFontSize(20);
    select(box, 0, 6);
    box.setSelCharOffset(-15);
    EXPECT_EQ(box.SelCharOffset(), -15);
    // -15 twips is -0.75 points: about -7.14 percent at 10.5 points and -3.75 percent at 20.
    EXPECT_DOUBLE_EQ(baselinePercentAt(box, 0), -15 / 20.0 / 10.5 * 100.0);
    EXPECT_DOUBLE_EQ(baselinePercentAt(box, 4), -15 / 20.0 / 20.0 * 100.0);
}

TEST(RichTextBoxFormats, EmptySelectionSetsTheFormatOfTheNextTypedText)
{
    RichTextBox box;
    // A shown window lets keyClick deliver a real key press to the box.
    box.resize(300, 200);
    box.show();
    box.setText("abc");
    box.setSelStart(3);
    // With the caret at 3 and nothing selected, the setters change only the format of what is
    // typed next, which the getters read back.
    box.setSelBold(true);
    box.setSelColor(QColor(255, 0, 0));
    box.setSelFontSize(14);
    box.setSelCharOffset(28);
    EXPECT_EQ(box.SelBold(), true);
    EXPECT_EQ(box.SelFontSize(), 14);
    box.setSelStart(3); // staying put keeps it
    QApplication::processEvents();
    // Both the typed X and the Y set by setSelText take that format, so 3+2 reads all four values,
    // while "abc" keeps the defaults.
    QTest::keyClick(&box, Qt::Key_X);
    box.setSelText("Y");
    select(box, 3, 2);
    EXPECT_EQ(box.SelBold(), true);
    EXPECT_EQ(box.SelColor(), QColor(255, 0, 0));
    EXPECT_EQ(box.SelFontSize(), 14);
    EXPECT_EQ(box.SelCharOffset(), 28);
    select(box, 0, 3);
    EXPECT_EQ(box.SelBold(), false);
    EXPECT_EQ(box.SelFontSize(), 10.5);
}

TEST(RichTextBoxFormats, PicturesDoNotMixTheFontsOfTheTextAroundThem)
{
    RichTextBox box;
    box.setText("ab");
    box.setSelStart(1);
    QImage picture(2, 2, QImage::Format_RGB32);
    picture.fill(Qt::black);
    // The picture goes in at 1, between "a" and "b".
    box.insertPicture(picture);
    // 0+3 holds both letters and the picture, and still reads one font and size.
    select(box, 0, 3);
    EXPECT_EQ(box.SelFontName(), QStringLiteral("宋体"));
    EXPECT_EQ(box.SelFontSize(), 10.5);
}

// The font, size and offset, and the four styles, each read together: a value one of them finds
// mixed early does not end the search for the others, however long the selection.
TEST(RichTextBoxFormats, FontFormatAndStylesReadTogetherAsEachAlone)
{
    RichTextBox box;
    // Each of 100000 "x" becomes two characters and a break, 400000 characters in all; Arial is
    // set on the first character only, and bold on the third from the end only.
    box.setText(QString(100000, u'x').replace(u'x', QStringLiteral("段落\r\n")));
    const int length = box.TextLength();
    select(box, 0, 1);
    box.setSelFontName(QStringLiteral("Arial"));
    select(box, length - 3, 1);
    box.setSelBold(true);
    using Font = RichTextBox::FontFormat;
    using Styles = RichTextBox::Styles;
    const QString song = QStringLiteral("宋体");
    // The first row finds the name mixed at 0 and bold mixed near the end in one read; 0+3 mixes
    // only the name; 1 with length-5 ends before length-4 and so avoids both; the last row is the
    // bold character alone.
    const struct {
        int start, length;
        Font font;
        Styles styles;
    } rows[] = {
        {0, length, {std::nullopt, 10.5, 0}, {std::nullopt, false, false, false}},
        {0, 3, {std::nullopt, 10.5, 0}, {false, false, false, false}},
        {1, length - 5, {song, 10.5, 0}, {false, false, false, false}},
        {length - 3, 1, {song, 10.5, 0}, {true, false, false, false}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << row.start << "+" << row.length);
        select(box, row.start, row.length);
        // SelFontFormat and SelStyles each give several values at once, and every field must match
        // the row as its own getter would.
        const Font font = box.SelFontFormat();
        EXPECT_EQ(font.name, row.font.name);
        EXPECT_EQ(font.size, row.font.size);
        EXPECT_EQ(font.charOffset, row.font.charOffset);
        const Styles styles = box.SelStyles();
        EXPECT_EQ(styles.bold, row.styles.bold);
        EXPECT_EQ(styles.italic, row.styles.italic);
        EXPECT_EQ(styles.strikeThru, row.styles.strikeThru);
        EXPECT_EQ(styles.underline, row.styles.underline);
    }
}

TEST(RichTextBoxFormats, BulletsOnManyParagraphsCostTimeLinearWithTheirNumber)
{
    // Times setSelBullet over every paragraph, keeping the fastest of three runs on the thread's
    // own clock; the bullets are taken off after each run, so every run starts from none.
    const auto bulletTime = [](int paragraphs) {
        QString text;
        for (int i = 0; i < paragraphs; ++i)
            text += QStringLiteral("item %1\r\n").arg(i);
        RichTextBox box;
        box.setText(text);
        select(box, 0, box.TextLength());
        qint64 best = std::numeric_limits<qint64>::max();
        for (int run = 0; run < 3; ++run) {
            const qint64 start = threadNanoseconds();
            box.setSelBullet(true);
            best = std::min(best, threadNanoseconds() - start);
            box.setSelBullet(false);
        }
        return best;
    };
    // Eight times the paragraphs within three times eight times the time; a cost per paragraph
    // that grows with the list takes sixty-four times.
    const qint64 small = bulletTime(2500), large = bulletTime(20000);
    EXPECT_LT(large, 24 * small) << "2,500 paragraphs: " << small << " ns, 20,000: " << large << " ns";
}

// Each paragraph of the text, in order: whether it has a bullet.
QList<bool> bullets(const RichTextBox& box)
{
    QList<bool> result;
    for (QTextBlock block = box.document()->begin(); block.isValid(); block = block.next()) {
        // Also checks that no list holds more than TextFormat::MaxListItems, however many bulleted
        // paragraphs stand in a row.
        result.append(block.textList() != nullptr);
        if (block.textList()) {
            EXPECT_LE(block.textList()->count(), TextFormat::MaxListItems);
        }
    }
    return result;
}

// Text with paragraph breaks set into a paragraph with a bullet gives each paragraph it makes a
// bullet, as typing Enter there does.
TEST(RichTextBoxFormats, TextSetIntoAParagraphWithABulletGivesItsParagraphsBullets)
{
    // start and length count from 5, where "twomid" starts; text is the whole text afterwards, and
    // bullets has one entry per paragraph.
    struct Row {
        const char* name;
        int start, length;
        QString inserted;
        QString text;
        QList<bool> bullets;
    };
    const QString lines = QStringLiteral("line\r\n").repeated(300);
    // In "over the break after it", 9+4 replaces "id" with its break, so the unbulleted "end"
    // joins "y" in a bulleted paragraph. The last row gives 302 bulleted paragraphs: "one", the
    // 300 lines and "twomid".
    const Row rows[] = {
        {"inside",
         3,
         0,
         QStringLiteral("a\r\nb\r\nc"),
         QStringLiteral("one\r\ntwoa\r\nb\r\ncmid\r\nend"),
         {true, true, true, true, false}},
        {"over the break after it",
         4,
         4,
         QStringLiteral("x\r\ny"),
         QStringLiteral("one\r\ntwomx\r\nyend"),
         {true, true, true}},
        {"without a break", 3, 0, QStringLiteral("ab"), QStringLiteral("one\r\ntwoabmid\r\nend"), {true, true, false}},
        {"more paragraphs than a list holds", 0, 0, lines,
         QStringLiteral("one\r\n") + lines + QStringLiteral("twomid\r\nend"), QList<bool>(302, true) << false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        RichTextBox box;
        box.setText(QStringLiteral("one\r\ntwomid\r\nend"));
        // 0+10 reaches into "twomid", so "one" and "twomid" get bullets and "end" does not.
        select(box, 0, 10);
        box.setSelBullet(true);
        select(box, 5 + r.start, r.length);
        box.setSelText(r.inserted);
        EXPECT_EQ(box.Text(), r.text);
        EXPECT_EQ(bullets(box), r.bullets);
    }
}

TEST(RichTextBoxFormats, TextSetIntoAParagraphWithABulletCostsTimeLinearWithItsParagraphs)
{
    const auto insertTime = [](int paragraphs) {
        const QString text = QStringLiteral("行\r\n").repeated(paragraphs);
        RichTextBox box;
        // The text is set again first, so every timed run inserts into one fresh bulleted
        // two-character paragraph.
        return fastestRun([&] {
            box.setText(QStringLiteral("项目"));
            select(box, 0, 2);
            box.setSelBullet(true);
            box.setSelStart(2);
            box.setSelText(text);
        });
    };
    // Eight times the paragraphs within three times eight times the time, as above.
    const qint64 small = insertTime(2500), large = insertTime(20000);
    EXPECT_LT(large, 24 * small) << "2,500 paragraphs: " << small << " ns, 20,000: " << large << " ns";
}

} // namespace
