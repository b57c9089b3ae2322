/*
 * Runs the text clean-up tools on a document without a window, through run(), and checks the
 * resulting text, the encoding pane, the sounds played and the restore buffer. RestoreConversion
 * must give back the text from before each tool. Rows are written as char16_t strings and turned
 * into text by notation() before use. A selection limits most tools to its range. HtmlToText
 * always takes the whole page, and letter case leaves the restore buffer alone. On an empty
 * document the other tools refuse with one message and no sound.
 */
#include "commands/restorebuffer.h"
#include "printing/papersize.h"
#include "support/commandtest.h"
#include "support/notation.h"
#include "support/recordingsound.h"

namespace {

class CleanupToolsTest : public CommandTest {
protected:
    // Counts every sound played, so tests can compare it with the number of runs.
    RecordingSound sound;
};

struct ToolRow {
    ToolId tool;
    const char16_t* before;
    const char16_t* after;
};

// The tools' own examples on the whole text; 转换复原 gives the text back after each.
const ToolRow WholeTextRows[] = {
    {ToolId::SplitParagraphs, u"□□第一段开头⏎接续。⏎□□第二段", u"⏎··第一段开头接续。⏎··第二段"},
    {ToolId::SplitParagraphs, u"A··B·C⏎D", u"A⏎··B·CD"},
    {ToolId::DeleteLeadingSpaces, u"··甲··⏎□乙⏎··⏎丙", u"甲⏎乙⏎⏎丙⏎"},
    {ToolId::DeleteBlankLines, u"甲⏎⏎··⏎乙⏎", u"甲⏎乙⏎"},
    {ToolId::DeleteAllLineEnds, u"甲⏎乙⏎丙", u"甲乙丙"},
    {ToolId::DeleteNonLeadingSpaces, u"··甲·乙⏎□□丙⏎⏎丁", u"甲乙⏎····丙⏎····⏎····丁"},
    {ToolId::DeleteAllSpaces, u"·甲□乙·⏎丙", u"甲乙⏎丙"},
    {ToolId::AddParagraphIndents, u"甲⏎·乙⏎⏎", u"····甲⏎·乙⏎⏎⏎"},
    {ToolId::AddBlankLinesBetween, u"甲⏎乙", u"甲⏎⏎乙⏎⏎"},
    {ToolId::FullToHalfWidth, u"ＡＢｃ１２３！□＂", u"ABc123!··\"⏎"},
    {ToolId::ChineseToEnglishPunctuation, u"你好，世界。〈书〉", u"你好,世界.〈书>⏎"},
    {ToolId::HtmlToText,
     u"<HTML><TITLE>t</TITLE><BODY>⏎<P>Fish &amp; chips</P>⏎⏎<P>A &lt;b&gt; tag</P><!-- note⏎ spans lines "
     u"-->⏎</BODY></HTML>",
     u"Fish···chips⏎A &lt;b··tag⏎"},
    {ToolId::HtmlToText, u"<head><style>body{}</style></head><body class=x>⏎正文</body>", u"正文⏎"},
};

TEST_F(CleanupToolsTest, ToolsOnTheWholeTextAndBack)
{
    for (const ToolRow& row : WholeTextRows) {
        // GBK is set before every row so that the pane check shows whether the tool blanked it.
        // Only SplitParagraphs and AddParagraphIndents leave the pane as it is.
        document.setEncoding(QStringLiteral("GBK"));
        doc().setText(notation(row.before));
        run(row.tool);
        EXPECT_EQ(doc().Text(), notation(row.after)) << row.tool;
        const bool keepsPane = row.tool == ToolId::SplitParagraphs || row.tool == ToolId::AddParagraphIndents;
        EXPECT_EQ(pane().isEmpty(), !keepsPane) << row.tool;
        run(ToolId::RestoreConversion);
        EXPECT_EQ(doc().Text(), notation(row.before)) << row.tool;
    }
    EXPECT_TRUE(prompts.messages.isEmpty());
    // Two plays per row make 26 for the 13 rows. The existing +2 covers the two HtmlToText rows.
    EXPECT_EQ(sound.plays, 2 * int(std::size(WholeTextRows)) + 2); // HTM->TXT plays twice
}

// A line ends at CR LF or a lone CR: the separators and frame marks of a text are characters of
// its lines.
TEST_F(CleanupToolsTest, LineToolsTakeSeparatorsAndFrameMarksForCharacters)
{
    // Line and paragraph separators and two noncharacters replace 乙 in both the input and the
    // expected result. The tools must carry them through as ordinary characters of a line.
    const QString marks = QString::fromUtf16(u"\u2028乙\u2029丙\uFDD0丁\uFDD1");
    const ToolRow rows[] = {
        {ToolId::DeleteAllLineEnds, u"甲⏎乙⏎丙", u"甲乙丙"},
        {ToolId::AddParagraphIndents, u"甲⏎乙", u"····甲⏎····乙⏎"},
    };
    for (const ToolRow& row : rows) {
        SCOPED_TRACE(row.tool);
        const QString before = notation(row.before).replace(QStringLiteral("乙"), marks);
        doc().setText(before);
        run(row.tool);
        EXPECT_EQ(doc().Text(), notation(row.after).replace(QStringLiteral("乙"), marks));
        run(ToolId::RestoreConversion);
        EXPECT_EQ(doc().Text(), before);
    }
}

TEST_F(CleanupToolsTest, QuestionsOfTheJoiningAndPunctuationTools)
{
    const QString before = notation(u"□□第一段前半⏎后半。⏎⏎·Second⏎part");
    doc().setText(before);
    // Answering No leaves the text untouched; answering Yes joins the broken lines.
    prompts.answer(MsgBoxResult::No);
    run(ToolId::DeleteExtraLineEnds);
    EXPECT_EQ(doc().Text(), before);
    prompts.answer(MsgBoxResult::Yes);
    run(ToolId::DeleteExtraLineEnds);
    EXPECT_EQ(doc().Text(), notation(u"□□第一段前半后半。⏎·Secondpart⏎"));
    EXPECT_EQ(prompts.messages.last().text,
              "运行本模块可去除文本行尾的多余硬回车，\r\n但只有段首全部有空格才能保证分段准确！");

    // Either answer converts; the quotes start afresh with every run.
    doc().setText(QStringLiteral("He said \"yes."));
    // With Yes the period becomes a Chinese full stop. With No only the quotes convert. An open
    // quote from the first run does not carry over into the second run.
    prompts.answer(MsgBoxResult::Yes);
    run(ToolId::EnglishToChinesePunctuation);
    EXPECT_EQ(doc().Text(), "He said “yes。\r\n");
    doc().setText(QStringLiteral("\"x\r\ny\" 'a'."));
    prompts.answer(MsgBoxResult::No);
    run(ToolId::EnglishToChinesePunctuation);
    EXPECT_EQ(doc().Text(), "“x\r\ny” ‘a’.\r\n");
    EXPECT_EQ(prompts.messages.last().text, "把英文标点“ .”转换为“ 。” 吗?");
    EXPECT_EQ(prompts.messages.last().style, MsgBoxStyle::YesNo + MsgBoxStyle::Exclamation);
    // Restoring gives back the text exactly as it was, without the line end the tool appended.
    run(ToolId::RestoreConversion);
    EXPECT_EQ(doc().Text(), "\"x\r\ny\" 'a'.");
}

TEST_F(CleanupToolsTest, ASelectionIsTheRange)
{
    struct Row {
        ToolId tool;
        const char16_t* before;
        int start, length;
        const char16_t* after;
        // Tells whether the restore buffer saved the whole text or only the selected range.
        bool savesWhole;
    };
    const Row rows[] = {
        {ToolId::DeleteBlankLines, u"x甲⏎⏎乙y", 1, 6, u"x甲⏎乙⏎y", false},
        {ToolId::DeleteAllLineEnds, u"甲⏎乙⏎丙", 0, 3, u"甲乙⏎丙", true},
        {ToolId::DeleteAllSpaces, u"·甲·⏎·乙·", 0, 3, u"甲⏎·乙·", true},
        {ToolId::FullToHalfWidth, u"ＡＢＣ", 1, 1, u"ＡB⏎Ｃ", false},
        {ToolId::ChineseToEnglishPunctuation, u"，，，", 1, 1, u"，,⏎，", false},
    };
    for (const Row& row : rows) {
        doc().setText(notation(row.before));
        select(row.start, row.length);
        run(row.tool);
        EXPECT_EQ(doc().Text(), notation(row.after)) << row.tool;
        EXPECT_EQ(restore().isWholeText(), row.savesWhole) << row.tool;
        run(ToolId::RestoreConversion);
        EXPECT_EQ(doc().Text(), notation(row.before)) << row.tool;
    }
}

TEST_F(CleanupToolsTest, LetterCaseLeavesTheRestoreBufferAndStillSounds)
{
    doc().setText(QStringLiteral("abc"));
    // A prior FullToHalfWidth fills the restore buffer; the case tools must leave it exactly as it
    // is.
    run(ToolId::FullToHalfWidth);
    const RestoreBuffer saved = restore();

    const ToolRow rows[] = {
        {ToolId::UpperCase, u"hello WORLD-wide ｅ", u"HELLO WORLD-WIDE Ｅ"},
        {ToolId::LowerCase, u"hello WORLD-wide Ｅ", u"hello world-wide ｅ"},
        {ToolId::ProperCase, u"hello WORLD-wide", u"Hello World-wide"},
    };
    for (const ToolRow& row : rows) {
        doc().setText(notation(row.before));
        run(row.tool);
        EXPECT_EQ(doc().Text(), notation(row.after)) << row.tool;
        doc().setText(QStringLiteral("ab cd"));
        // Selects "b c" in "ab cd". Each case tool changes only that range and clears the
        // selection.
        select(1, 3);
        run(row.tool);
        EXPECT_EQ(doc().SelLength(), 0);
        EXPECT_EQ(restore().text, saved.text);
    }
    // ProperCase ran last on "b c", giving "aB Cd".
    EXPECT_EQ(doc().Text(), "aB Cd");

    // Unlike the tools in the next test, the case tools on an empty document still play a sound
    // each time and raise no refusal.
    doc().setText(QString());
    sound.plays = 0;
    for (ToolId tool : {ToolId::UpperCase, ToolId::LowerCase, ToolId::ProperCase})
        run(tool);
    EXPECT_EQ(sound.plays, 3);
    EXPECT_TRUE(prompts.messages.isEmpty());
    EXPECT_TRUE(doc().Text().isEmpty());
}

TEST_F(CleanupToolsTest, RefusalsOnAnEmptyDocument)
{
    const ToolId tools[]
        = {ToolId::SplitParagraphs,     ToolId::DeleteLeadingSpaces,         ToolId::DeleteBlankLines,
           ToolId::DeleteAllLineEnds,   ToolId::DeleteNonLeadingSpaces,      ToolId::DeleteAllSpaces,
           ToolId::DeleteExtraLineEnds, ToolId::AddParagraphIndents,         ToolId::AddBlankLinesBetween,
           ToolId::FullToHalfWidth,     ToolId::ChineseToEnglishPunctuation, ToolId::EnglishToChinesePunctuation,
           ToolId::HtmlToText};
    for (ToolId tool : tools) {
        prompts.messages.clear();
        run(tool);
        ASSERT_EQ(prompts.messages.size(), 1) << tool;
        EXPECT_EQ(prompts.messages[0].text, "请先打开文件或粘贴文本！") << tool;
        EXPECT_EQ(prompts.messages[0].title, "提示");
        EXPECT_EQ(prompts.messages[0].style, MsgBoxStyle::Exclamation);
    }
    // No tool played a sound, and nothing was saved for restore.
    EXPECT_EQ(sound.plays, 0);
    EXPECT_TRUE(restore().text.isEmpty());
}

TEST_F(CleanupToolsTest, ParagraphSplitNeedsTwoSpacesOfOneKind)
{
    // The only run of two spaces mixes two kinds of space, so no paragraph mark can be found, and
    // the text, restore buffer and sound stay untouched.
    const QString text = notation(u"a·□b⏎□c");
    doc().setText(text);
    run(ToolId::SplitParagraphs);
    ASSERT_EQ(prompts.messages.size(), 1);
    EXPECT_EQ(prompts.messages[0].text, "分段标识无法确定，不能重新分段！");
    EXPECT_EQ(prompts.messages[0].style, MsgBoxStyle::OKOnly);
    EXPECT_EQ(prompts.messages[0].title, DefaultPromptTitle);
    EXPECT_EQ(doc().Text(), text);
    EXPECT_TRUE(restore().text.isEmpty());
    EXPECT_EQ(sound.plays, 0);
}

TEST_F(CleanupToolsTest, HtmlToTextAlwaysTakesTheWholePage)
{
    const QString page = QStringLiteral("<html><body><p>甲</p>\r\n<p>乙</p></body></html>");
    doc().setText(page);
    // The selection is ignored: the whole page is converted, and restoring brings the whole page
    // back.
    select(3, 4);
    run(ToolId::HtmlToText);
    EXPECT_EQ(doc().Text(), "甲\r\n乙\r\n");
    run(ToolId::RestoreConversion);
    EXPECT_EQ(doc().Text(), page);
}

TEST_F(CleanupToolsTest, PaperModesAreLeftOnlyForTheWholeText)
{
    for (ToolId tool : {ToolId::DeleteLeadingSpaces, ToolId::DeleteAllSpaces, ToolId::UpperCase}) {
        doc().setText(QStringLiteral("a  b"));
        // The first run, on a selection, keeps Paper mode. The second run takes the whole text and
        // resets the mode to None.
        bands.paper.mode = PaperMode::Paper;
        select(0, 1);
        run(tool);
        EXPECT_EQ(bands.paper.mode, PaperMode::Paper) << tool;
        run(tool);
        EXPECT_EQ(bands.paper.mode, PaperMode::None) << tool;
    }
}

TEST_F(CleanupToolsTest, CharactersOutsideTheCodePageSurvive)
{
    // Supplementary ideographs, an emoji, Thai and Korean: none of them is in code page 936.
    const ToolRow rows[] = {
        {ToolId::SplitParagraphs, u"𠀀😀··กx한", u"𠀀😀⏎··กx한"},
        {ToolId::DeleteLeadingSpaces, u"·𠀀😀กx한·", u"𠀀😀กx한⏎"},
        {ToolId::DeleteAllSpaces, u"𠀀😀·กx한", u"𠀀😀กx한"},
        {ToolId::FullToHalfWidth, u"𠀀😀กｘ한", u"𠀀😀กx한⏎"},
        {ToolId::EnglishToChinesePunctuation, u"𠀀😀ก,한", u"𠀀😀ก，한⏎"},
        {ToolId::ProperCase, u"𠀀😀กX한", u"𠀀😀กx한"},
        {ToolId::HtmlToText, u"<b>𠀀😀ก</b>x한", u"𠀀😀กx한⏎"},
    };
    for (const ToolRow& row : rows) {
        // This tool asks a question first, so the answer is set up before the run.
        if (row.tool == ToolId::EnglishToChinesePunctuation)
            prompts.answer(MsgBoxResult::Yes);
        doc().setText(notation(row.before));
        run(row.tool);
        EXPECT_EQ(doc().Text(), notation(row.after)) << row.tool;
    }
}

} // namespace
