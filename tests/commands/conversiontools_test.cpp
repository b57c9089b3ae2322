/*
 * Runs the charset conversion tools through the command fixture and checks what each run leaves
 * behind: the document text, the encoding pane, the restore buffer, the done sound and any
 * prompts. A conversion stores the text it replaced in the restore buffer. RestoreConversion puts
 * that text back once and then empties the buffer. Converted text is compared through
 * Cp936::encode, because the tools leave text whose CP936 bytes are the target encoding's bytes.
 * The tests also cover refusals of empty text, Yes/No questions for text of uncertain encoding,
 * charset-declaration rewrites, and tools that have no command.
 */
#include "commands/charsetdeclarations.h"
#include "commands/restorebuffer.h"
#include "conversion/codepage.h"
#include "conversion/detector.h"
#include "platform/donesound.h"
#include "printing/papersize.h"
#include "support/bytes.h"
#include "support/commandtest.h"
#include "support/recordingsound.h"

#include <QTest>

namespace {

// Adds a RecordingSound that counts plays and stops and keeps the last WAV data, so a test can
// check how a command ended.
class ConversionToolsTest : public CommandTest {
protected:
    RecordingSound sound;
};

// 爱中后①㈠ in BIG5: 愛 中 後, no counterpart for ①, ㈠ as 一.
const QString GbkSample = QStringLiteral("爱中后①㈠");
// Checked against the CP936 bytes of the converted document, not against its text.
const QByteArray Big5Sample = bytes({0xB7, 0x52, 0xA4, 0xA4, 0xAB, 0xE1, 0x20, 0x20, 0xA4, 0x40});

} // namespace

TEST_F(ConversionToolsTest, GbkToBig5AndBackWithTheRestoreBuffer)
{
    doc().setText(GbkSample);
    run(ToolId::GbkSimplifiedToBig5);
    EXPECT_EQ(Cp936::encode(doc().Text()), Big5Sample);
    EXPECT_EQ(pane(), EncodingCaption::Big5);
    EXPECT_EQ(sound.plays, 1);
    EXPECT_EQ(sound.stops, 1); // a sound still playing is cut off first
    EXPECT_EQ(sound.lastWav, DoneSoundData());
    // A conversion of the whole text leaves the caret at the start.
    EXPECT_EQ(doc().SelStart(), 0);

    run(ToolId::RestoreConversion);
    EXPECT_EQ(doc().Text(), GbkSample);
    EXPECT_EQ(sound.plays, 2);
    EXPECT_TRUE(restore().text.isEmpty());
    run(ToolId::RestoreConversion); // the buffer is spent
    EXPECT_EQ(doc().Text(), GbkSample);
    // No step of the round trip prompted, not even the restore with an empty buffer.
    EXPECT_TRUE(prompts.messages.isEmpty());
}

// A long text converted, restored and converted again: the restore buffer and the undo history
// hold each distinct text once, shared, and every step still comes back exactly.
TEST_F(ConversionToolsTest, ConvertAndRestoreHoldEachLongTextOnce)
{
    // Each line is eight characters (six plus CR LF), so LargeText / 8 + 1 copies always exceed
    // LargeText. For a LargeText of 1000, 126 copies give 1008 characters.
    const QString original = QStringLiteral("爱中后的文字\r\n").repeated(RichTextBox::LargeText / 8 + 1);
    doc().setText(original);
    const UndoHistory& history = document.history();
    // The records that hold a whole text, oldest first.
    const auto wholeTexts = [&] {
        QList<QString> texts;
        for (const UndoRecord& record : history.undoRecords())
            if (record.changedText.size() >= RichTextBox::LargeText)
                texts << record.changedText;
        return texts;
    };
    run(ToolId::GbkSimplifiedToBig5);
    const QString converted = doc().Text();
    ASSERT_NE(converted, original);
    ASSERT_EQ(wholeTexts().size(), 1);
    EXPECT_EQ(wholeTexts()[0], original);
    // The restore buffer and the undo record share one string's data instead of holding two
    // copies.
    EXPECT_TRUE(wholeTexts()[0].isSharedWith(restore().text));

    run(ToolId::RestoreConversion);
    EXPECT_EQ(doc().Text(), original);
    run(ToolId::GbkSimplifiedToBig5);
    EXPECT_EQ(doc().Text(), converted);
    run(ToolId::RestoreConversion);
    const QList<QString> texts = wholeTexts();
    // Convert, restore, convert, restore: the second pair adds two records that share the data of
    // the first two instead of copying it.
    ASSERT_EQ(texts.size(), 4);
    EXPECT_EQ(texts[0], original);
    EXPECT_EQ(texts[1], converted);
    EXPECT_TRUE(texts[2].isSharedWith(texts[0]));
    EXPECT_TRUE(texts[3].isSharedWith(texts[1]));
    // The restored text is the original record's data itself, so restoring made no new copy.
    EXPECT_TRUE(doc().Text().isSharedWith(texts[0]));

    // Undoing the four steps walks back through converted, original, converted and original,
    // ending at the text setText gave.
    for (const QString& expected : {converted, original, converted, original}) {
        document.undo();
        EXPECT_EQ(doc().Text(), expected);
    }
    // What redo puts back is the text the undo took away, not a copy of it.
    ASSERT_FALSE(history.redoRecords().isEmpty());
    EXPECT_TRUE(history.redoRecords().last().changedText.isSharedWith(texts[1]));
}

TEST_F(ConversionToolsTest, ASelectionConvertsAloneAndRestoresExactly)
{
    doc().setText(QStringLiteral("前文①爱后文"));
    doc().setSelStart(2);
    doc().setSelLength(2); // ①爱
    run(ToolId::GbkSimplifiedToBig5);
    // Only the selected characters and their position go into the buffer, so restore replaces just
    // that span.
    EXPECT_EQ(restore().text, "①爱");
    EXPECT_EQ(restore().selStart, 2);
    EXPECT_EQ(restore().selLength, 3); // two spaces and one BIG5 character
    const QString converted = doc().Text();
    // Text outside the selection is untouched; the ① with no counterpart became the two spaces.
    EXPECT_TRUE(converted.startsWith(u"前文  "));
    EXPECT_TRUE(converted.endsWith(u"后文"));
    run(ToolId::RestoreConversion);
    EXPECT_EQ(doc().Text(), "前文①爱后文");
}

TEST_F(ConversionToolsTest, AnEmptyDocumentIsRefusedWithOneMessage)
{
    for (ToolId tool :
         {ToolId::GbkSimplifiedToBig5, ToolId::GbkTraditionalToSimplified, ToolId::GbkSimplifiedToTraditional}) {
        // Cleared on each pass so every tool is checked for exactly one message.
        prompts.messages.clear();
        run(tool);
        EXPECT_EQ(prompts.texts(), QStringList({"请先打开文件或粘贴文本！"})) << tool;
        EXPECT_EQ(prompts.messages[0].style, MsgBoxStyle::Exclamation);
        EXPECT_EQ(prompts.messages[0].title, "提示");
    }
    EXPECT_TRUE(doc().Text().isEmpty());
}

// A refused conversion leaves an empty text in the restore buffer: 转换复原 then puts back no
// text from before.
TEST_F(ConversionToolsTest, ARefusalLeavesNothingToRestore)
{
    for (const ToolId tool :
         {ToolId::GbkSimplifiedToBig5, ToolId::Big5ToGbkSimplified, ToolId::GbkTraditionalToBig5,
          ToolId::Big5ToGbkTraditional, ToolId::GbkTraditionalToSimplified, ToolId::GbkSimplifiedToTraditional}) {
        SCOPED_TRACE(toolName(tool).toStdString());
        doc().setText(QStringLiteral("中文"));
        // A conversion first fills the buffer, so the refusal is shown to empty it.
        run(ToolId::GbkSimplifiedToBig5);
        ASSERT_EQ(restore().text, "中文");
        // The text is emptied through the editor's Delete key rather than setText.
        select(0, doc().TextLength());
        QTest::keyClick(&doc(), Qt::Key_Delete);
        ASSERT_TRUE(doc().Text().isEmpty());

        prompts.messages.clear();
        // The BIG5 tools get a Yes queued, and the refusal is checked as the last prompt rather
        // than the only one.
        if (toolName(tool).startsWith(u"BIG5"))
            prompts.answer(MsgBoxResult::Yes);
        run(tool);
        EXPECT_EQ(prompts.texts().last(), "请先打开文件或粘贴文本！");
        EXPECT_TRUE(restore().text.isEmpty());
        run(ToolId::RestoreConversion);
        EXPECT_TRUE(doc().Text().isEmpty());
    }
}

// No leaves the text and its charset declarations as they were, yet the command ends as after a
// conversion: the sound plays and the paper modes are left.
TEST_F(ConversionToolsTest, QuestionsAndTheirNo)
{
    struct Row {
        ToolId tool;
        QString text;
        const char* question;
    };
    // Big5Sample's bytes plus a utf-8 declaration, so the GBK tools cannot take the text as GBK;
    // gbkText plays the same part for the BIG5 tools.
    const QString big5Text = Cp936::decode(Big5Sample) + QStringLiteral(" charset=utf-8");
    const QString gbkText = QStringLiteral("中文 charset=utf-8");
    const Row rows[] = {
        {ToolId::GbkSimplifiedToBig5, big5Text, "文本不能确定为GBK码，仍要转换吗？"},
        {ToolId::GbkTraditionalToBig5, big5Text, "文本不能确定为GBK码，仍要转换吗？"},
        {ToolId::GbkTraditionalToSimplified, big5Text, "文本不能确定为GBK码，仍要转换吗？"},
        {ToolId::GbkSimplifiedToTraditional, big5Text, "文本不能确定为GBK码，仍坚持转换吗？"},
        {ToolId::Big5ToGbkSimplified, gbkText, "文本不能确定为BIG5码，仍要转换吗？"},
        {ToolId::Big5ToGbkTraditional, gbkText, "文本不能确定为BIG5码，仍要转换吗？"},
    };
    for (const Row& r : rows) {
        doc().setText(r.text);
        doc().setSelStart(3);
        restore().saveWhole(QStringLiteral("earlier"));
        bands.paper.mode = PaperMode::Paper;
        prompts.messages.clear();
        sound.plays = 0;
        prompts.answer(MsgBoxResult::No);
        run(r.tool);
        ASSERT_EQ(prompts.texts(), QStringList({QString::fromUtf8(r.question)})) << r.tool;
        // The question style is YesNo combined with Exclamation.
        EXPECT_EQ(prompts.messages[0].style, MsgBoxStyle::YesNo + MsgBoxStyle::Exclamation);
        EXPECT_EQ(doc().Text(), r.text) << r.tool;
        EXPECT_EQ(restore().text, "earlier") << r.tool;
        EXPECT_EQ(sound.plays, 1) << r.tool;
        EXPECT_EQ(bands.paper.mode, PaperMode::None) << r.tool;
        EXPECT_EQ(doc().SelStart(), 0) << r.tool;
    }
}

TEST_F(ConversionToolsTest, YesConvertsAnyway)
{
    const QString big5 = Cp936::decode(bytes({0xA4, 0xA4, 0xA4, 0x40})); // BIG5 中一
    doc().setText(big5);
    prompts.answer(MsgBoxResult::Yes);
    run(ToolId::GbkSimplifiedToBig5);
    // Yes is asked for once, and the conversion then goes ahead with no further prompt.
    EXPECT_EQ(prompts.messages.size(), 1);
    EXPECT_NE(doc().Text(), big5);
    run(ToolId::RestoreConversion);
    EXPECT_EQ(doc().Text(), big5);
}

TEST_F(ConversionToolsTest, Big5ToGbkAndTheCharsetDeclarations)
{
    // Three BIG5 characters (six bytes) followed by an ASCII tag, decoded through CP936 the way a
    // BIG5 file would be held.
    doc().setText(Cp936::decode(Big5Sample.left(6) + "<meta charset=utf-8>"));
    run(ToolId::Big5ToGbkSimplified);
    EXPECT_EQ(doc().Text(), "爱中后<meta charset=utf-8>"); // no rewrite for this tool
    EXPECT_EQ(pane(), EncodingCaption::Gb);

    // Of the two declarations only the utf-8 one is rewritten to gb2312; big5-hkscs stays.
    doc().setText(QStringLiteral("個體 charset=utf-8 charset=big5-hkscs"));
    run(ToolId::GbkTraditionalToSimplified);
    EXPECT_EQ(doc().Text(), "个体 charset=gb2312 charset=big5-hkscs");
}

TEST_F(ConversionToolsTest, TheRewriteChangesOnlyTheDeclarationAndKeepsFormatting)
{
    doc().setText(QStringLiteral("粗体 charset=utf-8 charset=CHARSET=big5"));
    doc().setSelStart(0);
    doc().setSelLength(2);
    doc().setSelBold(true);
    // Called on the document directly, not through run, to check the rewrite alone.
    zgbbs(document);
    EXPECT_EQ(doc().Text(), "粗体 charset=gb2312 charset=CHARSET=big5");
    doc().setSelStart(0);
    doc().setSelLength(2);
    EXPECT_EQ(doc().SelBold(), std::optional<bool>(true));
    doc().setSelStart(5);
    doc().setSelLength(14);
    // The rewritten declaration did not take the bold of the characters before it.
    EXPECT_EQ(doc().SelBold(), std::optional<bool>(false));
}

TEST_F(ConversionToolsTest, TraditionalToBig5BlanksThePaneThroughItsProcedure)
{
    document.setEncoding(EncodingCaption::Gb);
    doc().setText(QStringLiteral("abc"));
    run(ToolId::GbkTraditionalToBig5);
    // ASCII-only text still leaves the pane Uncertain, even though it was Gb before.
    EXPECT_EQ(pane(), EncodingCaption::Uncertain);
}

TEST_F(ConversionToolsTest, DetectingLeavesAnUndecidedPaneAsItWas)
{
    doc().setText(QStringLiteral("abc"));
    document.setEncoding(EncodingCaption::Big5);
    // Undecided ASCII text keeps a pane that was already set, sets an empty pane to Uncertain, and
    // Chinese text sets it to Gb.
    run(ToolId::DetectEncoding);
    EXPECT_EQ(pane(), EncodingCaption::Big5);
    document.setEncoding(QString());
    run(ToolId::DetectEncoding);
    EXPECT_EQ(pane(), EncodingCaption::Uncertain);
    doc().setText(QStringLiteral("中文"));
    run(ToolId::DetectEncoding);
    EXPECT_EQ(pane(), EncodingCaption::Gb);
}

// A tool without a command of its own (a menu, a separator, a pane, a box) does nothing when run.
TEST_F(ConversionToolsTest, ToolsWithoutACommandDoNothing)
{
    doc().setText(QStringLiteral("爱"));
    // An odd pane value, so any change to the pane would show.
    document.setEncoding(QStringLiteral("x"));
    for (ToolId tool : {ToolId::ConvertMenu, ToolId::RecentSeparator, ToolId::EncodingPane, ToolId::FontBox})
        run(tool);
    EXPECT_EQ(doc().Text(), "爱");
    EXPECT_EQ(pane(), "x");
    EXPECT_EQ(sound.plays, 0);
    EXPECT_TRUE(prompts.messages.isEmpty());
}
