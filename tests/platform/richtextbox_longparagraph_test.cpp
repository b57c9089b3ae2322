// A paragraph long enough to be held in several blocks behaves as one paragraph: its text,
// positions, keys, copies, paragraph formats and saving show no break inside it.
#include "conversion/codepage.h"
#include "platform/richtextbox.h"
#include "platform/richtextbox_private.h"
#include "platform/rtf/rtf.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextList>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {

QString hexLine(int length)
{
    QString line;
    line.reserve(length);
    for (int i = 0; i < length; ++i)
        line += QChar(u"0123456789ABCDEF"[(i * 7 + i / 16) % 16]);
    return line;
}

struct LongParagraph : testing::Test {
    const QString line = hexLine(3 * RichText::LongParagraph);
    const QString text = QStringLiteral("head\r\n") + line + QStringLiteral("\r\ntail");
    const int boundary = 6 + 2 * RichText::ChunkLength; // a block boundary inside the long line
    RichTextBox box;

    void SetUp() override
    {
        box.resize(400, 300);
        box.show();
        box.setText(text);
        ASSERT_GT(box.document()->blockCount(), 3);
    }
};

TEST_F(LongParagraph, TextAndPositionsShowNoBreakInside)
{
    EXPECT_EQ(box.Text(), text);
    EXPECT_EQ(box.TextLength(), text.size());
    for (int at = boundary - 2; at <= boundary + 2; ++at) {
        box.setSelStart(at);
        box.setSelLength(3);
        EXPECT_EQ(box.SelStart(), at);
        EXPECT_EQ(box.SelText(), text.mid(at, 3));
    }
    EXPECT_EQ(box.Find(text.mid(boundary - 5, 10), boundary - 6), boundary - 5);
}

struct KeyCase {
    const char* name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    int caretMove; // SelStart after the key, from the caret
    int removedBefore; // characters removed before the caret
    int removedAfter; // characters removed after it
    const char* typed; // text that appears at the caret
};

class LongParagraphKeys : public LongParagraph, public testing::WithParamInterface<KeyCase> {};

TEST_P(LongParagraphKeys, ActOnTheCharactersAroundABlockBoundary)
{
    const KeyCase& c = GetParam();
    for (int at = boundary - 1; at <= boundary + 1; ++at) {
        box.setText(text);
        box.setSelStart(at);
        QApplication::processEvents();
        QTest::keyClick(&box, c.key, c.modifiers);
        const QString typed = QString::fromUtf8(c.typed);
        const QString expected = text.left(at - c.removedBefore) + typed + text.mid(at + c.removedAfter);
        EXPECT_EQ(box.Text(), expected) << "at " << at;
        EXPECT_EQ(box.SelStart() + box.SelLength(), at - c.removedBefore + c.caretMove) << "at " << at;
    }
}

INSTANTIATE_TEST_SUITE_P(Keys, LongParagraphKeys,
                         testing::Values(KeyCase{"Right", Qt::Key_Right, {}, 1, 0, 0, ""},
                                         KeyCase{"Left", Qt::Key_Left, {}, -1, 0, 0, ""},
                                         KeyCase{"ShiftRight", Qt::Key_Right, Qt::ShiftModifier, 1, 0, 0, ""},
                                         KeyCase{"Backspace", Qt::Key_Backspace, {}, 0, 1, 0, ""},
                                         KeyCase{"Delete", Qt::Key_Delete, {}, 0, 0, 1, ""},
                                         KeyCase{"Enter", Qt::Key_Return, {}, 2, 0, 0, "\r\n"},
                                         KeyCase{"Typing", Qt::Key_X, {}, 1, 0, 0, "x"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LongParagraph, BreaksPutOrPastedInsideStayBreaks)
{
    const QString pieces = QStringLiteral("一\r\n二\r\n");
    const QString broken = text.left(boundary + 10) + pieces + text.mid(boundary + 10);
    box.setSelStart(boundary + 10);
    box.setSelText(pieces);
    EXPECT_EQ(box.Text(), broken);

    box.setText(text);
    box.setSelStart(boundary + 10);
    QApplication::clipboard()->setText(pieces);
    box.Paste();
    EXPECT_EQ(box.Text(), broken);
}

// Qt leaves what remains of such a removal in the block where it ended, a continuation block:
// the break before the long paragraph went with the removed text once.
TEST_F(LongParagraph, RemovingFromItsStartIntoALaterBlockKeepsTheBreakBefore)
{
    const int start = 6, length = RichText::ChunkLength + 100;
    const struct {
        const char* name;
        QString inserted;
        std::function<void()> remove;
    } ways[] = {
        {"program", "", [&] { box.setSelText(QString()); }},
        {"program, replaced", "新", [&] { box.setSelText(QStringLiteral("新")); }},
        {"Delete", "", [&] { QTest::keyClick(&box, Qt::Key_Delete); }},
        {"typed over", "x", [&] { QTest::keyClick(&box, Qt::Key_X); }},
        {"cut", "", [&] { box.Cut(); }},
        {"pasted over", "贴",
         [&] {
             QApplication::clipboard()->setText(QStringLiteral("贴"));
             box.Paste();
         }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.name);
        box.setText(text);
        box.setSelStart(start);
        box.setSelLength(length);
        QApplication::processEvents();
        way.remove();
        const QString expected = text.left(start) + way.inserted + text.mid(start + length);
        EXPECT_EQ(box.Text(), expected);
    }
    // From the start of the document: nothing is before it, and the first block begins a paragraph.
    box.setText(line);
    box.setSelStart(0);
    box.setSelLength(length);
    box.setSelText(QString());
    EXPECT_EQ(box.Text(), line.mid(length));
    EXPECT_FALSE(RichText::continuesParagraph(box.document()->begin()));
}

// Each deletion across a block boundary joins two blocks; the joined block is split again once it
// is longer than a long paragraph, so that its layout stays quick.
TEST_F(LongParagraph, BlocksJoinedByDeletionsAreSplitAgain)
{
    QString expected = text;
    for (int deletion = 0; deletion < 6; ++deletion) {
        const QTextBlock second = box.document()->findBlock(7).next();
        ASSERT_TRUE(RichText::continuesParagraph(second));
        // The characters either side of the second block's start, in Text's positions.
        const int at = 6 + second.position() - box.document()->findBlock(7).position() - 1;
        box.setSelStart(at - 1);
        box.setSelLength(2);
        QApplication::processEvents();
        QTest::keyClick(&box, Qt::Key_Delete);
        expected.remove(at - 1, 2);
        ASSERT_EQ(box.Text(), expected);
    }
    for (QTextBlock block = box.document()->begin(); block.isValid(); block = block.next())
        EXPECT_LE(block.length() - 1, RichText::LongParagraph);
}

TEST_F(LongParagraph, ALongSelTextGoesIntoAFormattedParagraph)
{
    box.setText("ab");
    // A format keeps the edit in the document: it is made there, not built aside.
    box.setSelStart(0);
    box.setSelLength(1);
    box.setSelBold(true);
    box.setSelStart(1);
    box.setSelText(line);
    const QString inserted = "a" + line + "b";
    EXPECT_EQ(box.Text(), inserted);
}

TEST_F(LongParagraph, CopyHasNoBreakInside)
{
    box.setSelStart(boundary - 20);
    box.setSelLength(40);
    box.Copy();
    EXPECT_EQ(QApplication::clipboard()->text(), text.mid(boundary - 20, 40));
}

TEST_F(LongParagraph, ParagraphFormatsCoverTheWholeParagraph)
{
    box.setSelStart(boundary + 5);
    box.setSelAlignment(ParagraphAlignment::Centre);
    box.setSelBullet(true);
    box.setSelStart(6);
    box.setSelLength(line.size());
    EXPECT_EQ(box.SelAlignment(), ParagraphAlignment::Centre);
    EXPECT_EQ(box.SelBullet(), true);
    const QTextList* list = box.document()->findBlock(10).textList();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->count(), 1);
    box.setSelStart(0);
    EXPECT_EQ(box.SelAlignment(), ParagraphAlignment::Left);
    EXPECT_EQ(box.SelBullet(), false);
}

// Written without joining the blocks first, the RTF of a long paragraph with formats that change
// across its blocks, bullets and an empty paragraph after it is byte for byte that of the document
// with its paragraphs joined.
TEST_F(LongParagraph, RtfIsThatOfTheJoinedDocument)
{
    box.setSelStart(boundary - 3);
    box.setSelLength(6);
    box.setSelBold(true);
    box.setSelColor(Qt::red);
    box.setSelStart(boundary + 5);
    box.setSelAlignment(ParagraphAlignment::Centre);
    box.setSelBullet(true);
    box.setSelStart(box.TextLength());
    box.setSelText(QStringLiteral("\r\n"));
    box.setSelFontSize(20);
    const std::unique_ptr<QTextDocument> joined(box.document()->clone());
    RichText::joinParagraphs(joined.get());
    ASSERT_LT(joined->blockCount(), box.document()->blockCount());
    EXPECT_EQ(box.savedBytes(SaveType::Rtf, LineEnds::CrLf), Rtf::write(joined.get()));
}

// A plain save encodes a long text in pieces: a surrogate pair across two pieces is still the one
// "?" that a character code page 936 lacks becomes.
TEST(PlainSave, EncodesTheWholeTextAsOne)
{
    constexpr int Piece = 1 << 20;
    QString text = QString(Piece - 1, u'甲') + QStringLiteral("😀\r\n乙");
    RichTextBox box;
    box.setText(text);
    const QByteArray bytes = box.savedBytes(SaveType::Text, LineEnds::Lf);
    EXPECT_EQ(bytes, TextFiles::withLineEnds(Cp936::encode(text), LineEnds::Lf));
    EXPECT_EQ(bytes.right(4), QByteArray("?\n") + Cp936::encode(QStringLiteral("乙")));
}

TEST_F(LongParagraph, SavedRtfHoldsTheLineWhole)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("long.rtf");
    box.SaveFile(path, SaveType::Rtf);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QTextDocument read;
    Rtf::read(file.readAll(), &read);
    EXPECT_TRUE(read.toRawText().contains(line));
    EXPECT_EQ(box.Text(), text);
}

} // namespace
