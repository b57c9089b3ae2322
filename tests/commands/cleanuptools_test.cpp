#include "commands/restorebuffer.h"
#include "conversion/notation.h"
#include "printing/papersize.h"
#include "support/mainwindowtest.h"
#include "support/recordingsound.h"

namespace {

class CleanupToolsTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        writeBytes(workFile("page.dat"), "30,30,25,25,2,210,297,8,0,\"PDF\",\"A4\"\r\n");
        openWindow();
    }
    QString encodingPane() { return window().document().encoding(); }

    RecordingSound sound;
};

struct ToolRow {
    const char* tool;
    const char16_t* before;
    const char16_t* after;
};

// The tools' own examples on the whole text; 转换复原 gives the text back after each.
const ToolRow WholeTextRows[] = {
    {"tqwfd", u"□□第一段开头⏎接续。⏎□□第二段", u"⏎··第一段开头接续。⏎··第二段"},
    {"tqwfd", u"A··B·C⏎D", u"A⏎··B·CD"},
    {"tsdskg", u"··甲··⏎□乙⏎··⏎丙", u"甲⏎乙⏎⏎丙⏎"},
    {"tsdykh", u"甲⏎⏎··⏎乙⏎", u"甲⏎乙⏎"},
    {"tsqbhc", u"甲⏎乙⏎丙", u"甲乙丙"},
    {"tsfdskg", u"··甲·乙⏎□□丙⏎⏎丁", u"甲乙⏎····丙⏎····⏎····丁"},
    {"tshnkg", u"·甲□乙·⏎丙", u"甲乙⏎丙"},
    {"tzdskg", u"甲⏎·乙⏎⏎", u"····甲⏎·乙⏎⏎⏎"},
    {"tzdjkh", u"甲⏎乙", u"甲⏎⏎乙⏎⏎"},
    {"tqj->bj", u"ＡＢｃ１２３！□＂", u"ABc123!··\"⏎"},
    {"中->英", u"你好，世界。〈书〉", u"你好,世界.〈书>⏎"},
    {"HTM->TXT", u"<HTML><TITLE>t</TITLE><BODY>⏎<P>Fish &amp; chips</P>⏎⏎<P>A &lt;b&gt; tag</P><!-- note⏎ spans lines -->⏎</BODY></HTML>",
     u"Fish···chips⏎A &lt;b··tag⏎"},
    {"HTM->TXT", u"<head><style>body{}</style></head><body class=x>⏎正文</body>", u"正文⏎"},
};

TEST_F(CleanupToolsTest, ToolsOnTheWholeTextAndBack)
{
    for (const ToolRow& row : WholeTextRows) {
        window().document().setEncoding(QStringLiteral("GBK"));
        doc().setText(notation(row.before));
        run(row.tool);
        EXPECT_EQ(doc().Text(), notation(row.after)) << row.tool;
        const bool keepsPane = QByteArray(row.tool) == "tqwfd" || QByteArray(row.tool) == "tzdskg";
        EXPECT_EQ(encodingPane().isEmpty(), !keepsPane) << row.tool;
        run("转换复原");
        EXPECT_EQ(doc().Text(), notation(row.before)) << row.tool;
    }
    EXPECT_TRUE(prompts.messages.isEmpty());
    EXPECT_EQ(sound.plays, 2 * int(std::size(WholeTextRows)) + 2); // HTM->TXT plays twice
}

// A line ends at CR LF or a lone CR: the separators and frame marks of a text are characters of
// its lines.
TEST_F(CleanupToolsTest, LineToolsTakeSeparatorsAndFrameMarksForCharacters)
{
    const QString marks = QString::fromUtf16(u"\u2028乙\u2029丙\uFDD0丁\uFDD1");
    const ToolRow rows[] = {
        {"tsqbhc", u"甲⏎乙⏎丙", u"甲乙丙"},
        {"tzdskg", u"甲⏎乙", u"····甲⏎····乙⏎"},
    };
    for (const ToolRow& row : rows) {
        SCOPED_TRACE(row.tool);
        const QString before = notation(row.before).replace(QStringLiteral("乙"), marks);
        doc().setText(before);
        run(row.tool);
        EXPECT_EQ(doc().Text(), notation(row.after).replace(QStringLiteral("乙"), marks));
        run("转换复原");
        EXPECT_EQ(doc().Text(), before);
    }
}

TEST_F(CleanupToolsTest, QuestionsOfTheJoiningAndPunctuationTools)
{
    const QString before = notation(u"□□第一段前半⏎后半。⏎⏎·Second⏎part");
    doc().setText(before);
    prompts.answer(MsgBoxResult::No);
    run("tsdyhc");
    EXPECT_EQ(doc().Text(), before);
    prompts.answer(MsgBoxResult::Yes);
    run("tsdyhc");
    EXPECT_EQ(doc().Text(), notation(u"□□第一段前半后半。⏎·Secondpart⏎"));
    EXPECT_EQ(prompts.messages.last().text, "运行本模块可去除文本行尾的多余硬回车，\r\n但只有段首全部有空格才能保证分段准确！");

    // Either answer converts; the quotes start afresh with every run.
    doc().setText(QStringLiteral("He said \"yes."));
    prompts.answer(MsgBoxResult::Yes);
    run("英->中");
    EXPECT_EQ(doc().Text(), "He said “yes。\r\n");
    doc().setText(QStringLiteral("\"x\r\ny\" 'a'."));
    prompts.answer(MsgBoxResult::No);
    run("英->中");
    EXPECT_EQ(doc().Text(), "“x\r\ny” ‘a’.\r\n");
    EXPECT_EQ(prompts.messages.last().text, "把英文标点“ .”转换为“ 。” 吗?");
    EXPECT_EQ(prompts.messages.last().style, MsgBoxStyle::YesNo + MsgBoxStyle::Exclamation);
    run("转换复原");
    EXPECT_EQ(doc().Text(), "\"x\r\ny\" 'a'.");
}

TEST_F(CleanupToolsTest, ASelectionIsTheRange)
{
    struct Row {
        const char* tool;
        const char16_t* before;
        int start, length;
        const char16_t* after;
        bool savesWhole;
    };
    const Row rows[] = {
        {"tsdykh", u"x甲⏎⏎乙y", 1, 6, u"x甲⏎乙⏎y", false},
        {"tsqbhc", u"甲⏎乙⏎丙", 0, 3, u"甲乙⏎丙", true},
        {"tshnkg", u"·甲·⏎·乙·", 0, 3, u"甲⏎·乙·", true},
        {"tqj->bj", u"ＡＢＣ", 1, 1, u"ＡB⏎Ｃ", false},
        {"中->英", u"，，，", 1, 1, u"，,⏎，", false},
    };
    for (const Row& row : rows) {
        doc().setText(notation(row.before));
        select(row.start, row.length);
        run(row.tool);
        EXPECT_EQ(doc().Text(), notation(row.after)) << row.tool;
        EXPECT_EQ(restore().isWholeText(), row.savesWhole) << row.tool;
        run("转换复原");
        EXPECT_EQ(doc().Text(), notation(row.before)) << row.tool;
    }
}

TEST_F(CleanupToolsTest, LetterCaseLeavesTheRestoreBufferAndStillSounds)
{
    doc().setText(QStringLiteral("abc"));
    run("tqj->bj");
    const RestoreBuffer saved = restore();

    const ToolRow rows[] = {
        {"小写->大写", u"hello WORLD-wide ｅ", u"HELLO WORLD-WIDE Ｅ"},
        {"大写->小写", u"hello WORLD-wide Ｅ", u"hello world-wide ｅ"},
        {"首字母大写", u"hello WORLD-wide", u"Hello World-wide"},
    };
    for (const ToolRow& row : rows) {
        doc().setText(notation(row.before));
        run(row.tool);
        EXPECT_EQ(doc().Text(), notation(row.after)) << row.tool;
        doc().setText(QStringLiteral("ab cd"));
        select(1, 3);
        run(row.tool);
        EXPECT_EQ(doc().SelLength(), 0);
        EXPECT_EQ(restore().text, saved.text);
    }
    EXPECT_EQ(doc().Text(), "aB Cd");

    doc().setText(QString());
    sound.plays = 0;
    for (const char* tool : {"小写->大写", "大写->小写", "首字母大写"})
        run(tool);
    EXPECT_EQ(sound.plays, 3);
    EXPECT_TRUE(prompts.messages.isEmpty());
    EXPECT_TRUE(doc().Text().isEmpty());
}

TEST_F(CleanupToolsTest, RefusalsOnAnEmptyDocument)
{
    const char* tools[] = {"tqwfd", "tsdskg", "tsdykh", "tsqbhc", "tsfdskg", "tshnkg", "tsdyhc",
                           "tzdskg", "tzdjkh", "tqj->bj", "中->英", "英->中", "HTM->TXT"};
    for (const char* tool : tools) {
        prompts.messages.clear();
        run(tool);
        ASSERT_EQ(prompts.messages.size(), 1) << tool;
        EXPECT_EQ(prompts.messages[0].text, "请先打开文件或粘贴文本！") << tool;
        EXPECT_EQ(prompts.messages[0].title, "提示");
        EXPECT_EQ(prompts.messages[0].style, MsgBoxStyle::Exclamation);
    }
    EXPECT_EQ(sound.plays, 0);
    EXPECT_TRUE(restore().text.isEmpty());
}

TEST_F(CleanupToolsTest, ParagraphSplitNeedsTwoSpacesOfOneKind)
{
    const QString text = notation(u"a·□b⏎□c");
    doc().setText(text);
    run("tqwfd");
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
    select(3, 4);
    run("HTM->TXT");
    EXPECT_EQ(doc().Text(), "甲\r\n乙\r\n");
    run("转换复原");
    EXPECT_EQ(doc().Text(), page);
}

TEST_F(CleanupToolsTest, PaperModesAreLeftOnlyForTheWholeText)
{
    for (const char* tool : {"tsdskg", "tshnkg", "小写->大写"}) {
        doc().setText(QStringLiteral("a  b"));
        window().paperModes().toggle(PaperMode::Paper);
        select(0, 1);
        run(tool);
        EXPECT_EQ(window().paperModes().current(), PaperMode::Paper) << tool;
        run(tool);
        EXPECT_EQ(window().paperModes().current(), PaperMode::None) << tool;
    }
}

TEST_F(CleanupToolsTest, CharactersOutsideTheCodePageSurvive)
{
    // Supplementary ideographs, an emoji, Thai and Korean: none of them is in code page 936.
    const ToolRow rows[] = {
        {"tqwfd", u"𠀀😀··กx한", u"𠀀😀⏎··กx한"},
        {"tsdskg", u"·𠀀😀กx한·", u"𠀀😀กx한⏎"},
        {"tshnkg", u"𠀀😀·กx한", u"𠀀😀กx한"},
        {"tqj->bj", u"𠀀😀กｘ한", u"𠀀😀กx한⏎"},
        {"英->中", u"𠀀😀ก,한", u"𠀀😀ก，한⏎"},
        {"首字母大写", u"𠀀😀กX한", u"𠀀😀กx한"},
        {"HTM->TXT", u"<b>𠀀😀ก</b>x한", u"𠀀😀กx한⏎"},
    };
    for (const ToolRow& row : rows) {
        if (QByteArray(row.tool) == "英->中")
            prompts.answer(MsgBoxResult::Yes);
        doc().setText(notation(row.before));
        run(row.tool);
        EXPECT_EQ(doc().Text(), notation(row.after)) << row.tool;
    }
}

} // namespace
