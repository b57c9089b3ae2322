/*
 * Tests the text-rewriting tools run through CommandTest: width conversion, reindenting, joining
 * broken lines, amounts in words, HZ and hex code conversion, and recovering text from a
 * Word-style file. Most cases set the document text, optionally select a range, run a ToolId, and
 * then check the text, the prompts shown and the restore buffer. Many then run RestoreConversion
 * to check that the earlier text comes back. Any answer to a tool's question must be queued with
 * prompts.answer before the run that asks it.
 */
#include "commands/restorebuffer.h"
#include "conversion/codepage.h"
#include "support/commandtest.h"
#include "support/recordingsound.h"

namespace {

class TextCodeToolsTest : public CommandTest {
protected:
    // Runs a tool on the whole text and checks the result and that 转换复原 gives the text back.
    void expectRoundTrip(ToolId tool, const QString& before, const QString& after)
    {
        doc().setText(before);
        run(tool);
        // Streaming the tool into the failure message shows which call failed.
        EXPECT_EQ(doc().Text(), after) << tool;
        run(ToolId::RestoreConversion);
        EXPECT_EQ(doc().Text(), before) << tool;
    }

    // Counts sounds across the whole test unless a test resets plays itself.
    RecordingSound sound;
};

} // namespace

TEST_F(TextCodeToolsTest, LineToolsOnTheWholeText)
{
    expectRoundTrip(ToolId::HalfToFullWidth, QStringLiteral("Hi, 1+1=2  OK"),
                    QStringLiteral("Ｈｉ， １＋１＝２　ＯＫ\r\n"));
    // A text already ending in CR LF gains one more: "a\r\n" becomes "ａ\r\n\r\n".
    expectRoundTrip(ToolId::HalfToFullWidth, QStringLiteral("a\r\n"), QStringLiteral("ａ\r\n\r\n"));
    expectRoundTrip(ToolId::Reindent, QStringLiteral("　　甲\r\n乙 \r\n\r\n丙"),
                    QStringLiteral("    甲\r\n    乙\r\n    丙\r\n"));
    prompts.answer(MsgBoxResult::Yes);
    expectRoundTrip(ToolId::JoinBrokenLines,
                    QStringLiteral("　　第一段的前半\r\n后半。\r\n\r\n Second para\r\ncontinues"),
                    QStringLiteral("    第一段的前半后半。\r\n    Second paracontinues\r\n"));
    EXPECT_EQ(prompts.texts().last(), "本模块可以将断行归位，\r\n为保证归位准确，各段首均应有空格！");
    EXPECT_EQ(sound.plays, 8);
}

TEST_F(TextCodeToolsTest, ALineToolOnASelection)
{
    doc().setText(QStringLiteral("xx abc yy"));
    // Selects "abc"; the restore buffer keeps those three characters, and selLength 5 covers the
    // written "ａｂｃ\r\n".
    select(3, 3);
    run(ToolId::HalfToFullWidth);
    EXPECT_EQ(doc().Text(), "xx ａｂｃ\r\n yy");
    EXPECT_EQ(restore().text, "abc");
    EXPECT_EQ(restore().selStart, 3);
    EXPECT_EQ(restore().selLength, 5);
    run(ToolId::RestoreConversion);
    EXPECT_EQ(doc().Text(), "xx abc yy");
}

TEST_F(TextCodeToolsTest, AnEmptyReplacementOfASelectionStillRestoresExactly)
{
    doc().setText(QStringLiteral("甲　　乙"));
    // Covers the two full-width spaces, so Reindent writes an empty replacement that the restore
    // must still undo.
    select(1, 2);
    run(ToolId::Reindent);
    EXPECT_EQ(doc().Text(), "甲乙");
    run(ToolId::RestoreConversion);
    EXPECT_EQ(doc().Text(), "甲　　乙");
}

TEST_F(TextCodeToolsTest, RefusalsAndNo)
{
    // With no text at all, the tool refuses with a prompt.
    run(ToolId::HalfToFullWidth);
    EXPECT_EQ(prompts.texts(), QStringList({"请先打开文件或粘贴文本！"}));
    doc().setText(QStringLiteral("a\r\nb"));
    // A No answer leaves the text as it was and plays no sound.
    prompts.answer(MsgBoxResult::No);
    run(ToolId::JoinBrokenLines);
    EXPECT_EQ(doc().Text(), "a\r\nb");
    EXPECT_EQ(sound.plays, 0);
}

TEST_F(TextCodeToolsTest, AmountInWords)
{
    doc().setText(QStringLiteral("金额1005元"));
    // Selects "1005"; "壹仟零伍元整" is 6 characters, which matches selLength 6, and the original
    // trailing 元 stays after it.
    select(2, 4);
    run(ToolId::AmountInWords);
    EXPECT_EQ(doc().Text(), "金额壹仟零伍元整元");
    EXPECT_EQ(restore().selStart, 2);
    EXPECT_EQ(restore().selLength, 6);
    run(ToolId::RestoreConversion);
    EXPECT_EQ(doc().Text(), "金额1005元");

    // A plus sign converts; with nothing selected the command asks for a selection, and a text
    // that is no amount is said to be none. The sound follows a message too.
    const struct {
        const char* text;
        int length;
        const char* written;
        const char* message;
    } rows[] = {
        {"+12", 3, "壹拾贰元整", nullptr},
        {"-5", 0, "-5", "请先刷黑要转换的数字再转换!"},
        {"-5", 2, "-5", "刷黑的文本不是金额，不能转换!"},
        {"金额", 2, "金额", "刷黑的文本不是金额，不能转换!"},
    };
    for (const auto& row : rows) {
        doc().setText(QString::fromUtf8(row.text));
        select(0, row.length);
        // Cleared for each row, so each row's messages and sound are counted alone.
        prompts.messages.clear();
        sound.plays = 0;
        run(ToolId::AmountInWords);
        EXPECT_EQ(prompts.texts(), row.message ? QStringList({QString::fromUtf8(row.message)}) : QStringList())
            << row.text;
        EXPECT_EQ(doc().Text(), QString::fromUtf8(row.written));
        // One sound per run, whether the amount was written or refused.
        EXPECT_EQ(sound.plays, 1);
    }
}

TEST_F(TextCodeToolsTest, HzDecodingAndEncoding)
{
    expectRoundTrip(ToolId::HzToGbk, QStringLiteral("~{0!~}a charset=hz-gb-2312"),
                    QStringLiteral("啊a charset=gb2312"));
    expectRoundTrip(ToolId::GbkToHz, QStringLiteral("中文\r\ncharset=gb2312"),
                    QStringLiteral("~{VPND~}\r\ncharset=hz-gb-2312"));

    // Text without the HZ markers gets a question first: No leaves it as it was, and Yes converts
    // it anyway.
    doc().setText(QStringLiteral("0!"));
    prompts.answer(MsgBoxResult::No);
    run(ToolId::HzToGbk);
    EXPECT_EQ(doc().Text(), "0!");
    prompts.answer(MsgBoxResult::Yes);
    run(ToolId::HzToGbk);
    EXPECT_EQ(doc().Text(), "啊");
    EXPECT_EQ(prompts.texts().last(), "转换的文本不是标准的简体HZ文本！转换吗?");
}

TEST_F(TextCodeToolsTest, HexCodes)
{
    // Output is upper-case hex, one pair per byte, while lower-case input is still accepted.
    expectRoundTrip(ToolId::CharsToHex, QStringLiteral("A啊\r\n"), QStringLiteral("41B0A10D0A"));
    expectRoundTrip(ToolId::HexToChars, QStringLiteral("41b0a10d0a"), QStringLiteral("A啊\r\n"));

    // G is not a hex digit, so the text stays and one exclamation message is shown.
    doc().setText(QStringLiteral("4G"));
    run(ToolId::HexToChars);
    EXPECT_EQ(doc().Text(), "4G");
    ASSERT_EQ(prompts.messages.size(), 1);
    EXPECT_EQ(prompts.messages[0].text, "转换内容含非内码，不能转换！");
    EXPECT_EQ(prompts.messages[0].title, "码桥");
    EXPECT_EQ(prompts.messages[0].style, MsgBoxStyle::Exclamation);
}

TEST_F(TextCodeToolsTest, HexOfASelectionSavesTheWholeText)
{
    doc().setText(QStringLiteral("xAy"));
    // Unlike the line tools, this conversion saves the whole text with selLength 0, not just the
    // selection.
    select(1, 1);
    run(ToolId::CharsToHex);
    EXPECT_EQ(doc().Text(), "x41y");
    EXPECT_EQ(restore().text, "xAy");
    EXPECT_EQ(restore().selLength, 0);
}

TEST_F(TextCodeToolsTest, WordTextFromTheCurrentFile)
{
    // The file is this header, zeros up to 1398 bytes, the words as raw UTF-16 code units, then
    // four zero bytes.
    QByteArray file("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
    file.resize(1398, '\0');
    const QString words = QStringLiteral("恢复的正文字"); // the walk keeps pairs
    file.append(reinterpret_cast<const char*>(words.utf16()), words.size() * 2);
    file.append(QByteArray(4, '\0'));
    const QString path = workFile(QStringLiteral("report.doc"));
    writeBytes(path, file);
    doc().LoadFile(path);
    // The Word tools read from the document's file, not from the loaded text.
    document.setFile(path, path);
    const QString loaded = doc().Text();

    run(ToolId::WordTextFiltered);
    EXPECT_EQ(doc().Text(), words);
    run(ToolId::RestoreConversion);
    EXPECT_EQ(doc().Text(), loaded);

    run(ToolId::WordTextRaw);
    // One character per two bytes, rounded up: 1414 bytes give (1414 + 1) / 2 = 707 characters.
    EXPECT_EQ(doc().Text().size(), (file.size() + 1) / 2);
    EXPECT_TRUE(doc().Text().contains(words));

    doc().setText(loaded);
    // Pointing at a missing file gives an access error and leaves the text unchanged.
    document.setFile(workFile(QStringLiteral("gone.doc")), workFile(QStringLiteral("gone.doc")));
    run(ToolId::WordTextFiltered);
    EXPECT_EQ(prompts.texts(), QStringList({"文件访问错误!"}));
    EXPECT_EQ(doc().Text(), loaded);
}

TEST_F(TextCodeToolsTest, WordTextChecksTheLoadedText)
{
    run(ToolId::WordTextRaw);
    EXPECT_EQ(prompts.texts(), QStringList({"请先打开文件！"}));
    doc().setText(QStringLiteral("plain Microsoft Word 6.0 Microsoft Word 5.0"));
    prompts.answer(MsgBoxResult::Yes);
    run(ToolId::WordTextFiltered);
    EXPECT_EQ(prompts.texts().mid(1),
              QStringList({"不是word文件或已作处理，不能转换。还坚持转换吗？", "不能转换Word 6.0文件！"}));
    EXPECT_EQ(doc().Text(), "plain Microsoft Word 6.0 Microsoft Word 5.0");
}
