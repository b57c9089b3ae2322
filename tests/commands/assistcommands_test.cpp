// The style, colour, expression, character-count, reading-aloud and help commands, clicked as a
// user does.
#include "app/documentarea.h"
#include "commands/assistcommands.h"
#include "commands/clock.h"
#include "commands/stylecolor.h"
#include "platform/voice.h"
#include "support/mainwindowtest.h"
#include "support/openedurls.h"
#include "support/recordingspeech.h"
#include "tools/helpwindow.h"

#include <QApplication>
#include <QAudioDevice>
#include <QCheckBox>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMediaDevices>
#include <QPushButton>
#include <QRegularExpression>
#include <QStyle>
#include <QTest>
#include <QTextBrowser>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <mutex>

namespace {

using namespace std::chrono_literals;

// Fixture on the open main window, where each click() goes through the window's own command path.
// select() sets up the editor text and selection that a command then works on.
class AssistCommandsTest : public OpenWindowTest {
protected:
    // Sets the whole text, then the start, then the length. The length is counted from that start
    // in the QString's units, so row.expression.size() selects exactly the expression and nothing
    // after it.
    void select(const QString& text, int start, int length)
    {
        doc().setText(text);
        doc().setSelStart(start);
        doc().setSelLength(length);
    }
};

// These are the exact prompt texts several tests compare against, so one edit here changes every
// check that uses them.
const QString EmptyRefusal = QStringLiteral("请先打开文件或粘贴文本！");
const QString NoSoundOutput = QStringLiteral("没有可用的声音输出设备，朗读听不到声音！");

// The installed speech data: its folder under the library folders or the shared data.
QString installedSpeechData()
{
    // Searches /usr/lib first, then /usr/share, through every subfolder, for a folder named
    // espeak-ng-data. The first one that holds a phontab file is returned.
    for (const QString& root : {QStringLiteral("/usr/lib"), QStringLiteral("/usr/share")}) {
        QDirIterator folders(root, {QStringLiteral("espeak-ng-data")}, QDir::Dirs, QDirIterator::Subdirectories);
        while (folders.hasNext()) {
            const QString folder = folders.next();
            if (QFile::exists(folder + QStringLiteral("/phontab")))
                return folder;
        }
    }
    // Returns empty when no such folder exists; the test that needs the data asserts that the
    // result is not empty.
    return {};
}

// The speech data of the installed folder, linked file by file, but for the Mandarin voice.
void linkSpeechDataWithoutMandarin(const QString& installed, const QString& copy)
{
    // Walks every file below the installed folder, in every subfolder.
    QDirIterator files(installed, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString file = files.next();
        // Skips files named cmn or cmn_dict wherever they lie, so the copy keeps every other voice
        // but has no Mandarin data.
        if (files.fileName() == QStringLiteral("cmn") || files.fileName() == QStringLiteral("cmn_dict"))
            continue;
        // Keeps the path relative to the installed folder. For example, installed + "/voices/x"
        // becomes copy + "/voices/x".
        const QString linked = copy + file.mid(installed.size());
        // The parent folders must exist before the link can be made in them.
        QDir().mkpath(QFileInfo(linked).path());
        // On Unix QFile::link makes a symbolic link, so no speech data is duplicated.
        QFile::link(file, linked);
    }
}

} // namespace

// Table test of countCharacters. total counts characters rather than UTF-16 units, and each
// character goes to the double-byte or the single-byte class. For "中文ab", 中 and 文 are double-byte
// and a and b are single-byte, giving 4, 2, 2.
TEST(CharacterCount, CountsUnitsAndTheirCodePageWidth)
{
    struct Row {
        const char* name;
        QString text;
        qsizetype total, doubleByte, singleByte;
    };
    // In the family row, 11 UTF-16 units (four surrogate pairs and three joiners) count as 7: the
    // four people are double-byte and the joiners are single-byte. The CR LF row adds two
    // single-byte characters.
    const Row rows[] = {
        {"empty", {}, 0, 0, 0},
        {"Chinese and ASCII", QStringLiteral("中文ab"), 4, 2, 2},
        {"a line break counts two", QStringLiteral("中\r\n文"), 4, 2, 2},
        {"full-width forms are double-byte", QStringLiteral("ＡＢ，　"), 4, 4, 0},
        {"a lone lead byte is one byte", QString(QChar(0xF781)), 1, 0, 1},
        {"no code: single-byte", QStringLiteral("한中"), 2, 1, 1},
        // Beyond the Basic Multilingual Plane a character is one, of the class of its kind.
        {"an emoji is one wide character", QStringLiteral("😀中"), 2, 2, 0},
        {"a supplementary ideograph", QStringLiteral("𠀀𪚥"), 2, 2, 0},
        {"a mathematical letter is narrow", QStringLiteral("𝐀b"), 2, 0, 2},
        {"a family: four people and three joiners", QStringLiteral("👨‍👩‍👧‍👦"), 7, 4, 3},
        {"a flag: two letter symbols", QStringLiteral("🇨🇳"), 2, 0, 2},
        {"a skin tone modifies a wide hand", QStringLiteral("👍🏽"), 2, 2, 0},
        {"a lone surrogate is one", QString(QChar(0xD83D)) + u'a', 2, 0, 2},
    };
    // One loop covers every row, so the row name is streamed into each expectation to say which
    // row failed.
    for (const Row& row : rows) {
        const CharacterCounts counts = countCharacters(row.text);
        EXPECT_EQ(counts.total, row.total) << row.name;
        EXPECT_EQ(counts.doubleByte, row.doubleByte) << row.name;
        EXPECT_EQ(counts.singleByte, row.singleByte) << row.name;
    }
}

// Only one character is selected, yet the count covers the whole text. "中文ab😀" gives 5 in total: 3
// double-byte (中, 文 and the emoji) and 2 single-byte.
TEST_F(AssistCommandsTest, CharacterCountReportsTheWholeText)
{
    select(QStringLiteral("中文ab😀"), 0, 1);
    click(ToolId::CharacterCount);
    // Exactly one OK-only message is expected, with the three lines of the count joined by CR LF.
    ASSERT_EQ(prompts.messages.size(), 1);
    EXPECT_EQ(prompts.messages[0].text,
              QStringLiteral("总字符数为:5个。其中：\r\n中文及其它双字节字符:3个\r\n英文及其它单字节字符:2个"));
    EXPECT_EQ(prompts.messages[0].title, QStringLiteral("字数统计"));
    EXPECT_EQ(prompts.messages[0].style, MsgBoxStyle::OKOnly);
}

// The value is inserted right after the selected expression as "=" plus the value, and the
// selection ends up empty.
TEST_F(AssistCommandsTest, SelectedExpressionGetsItsValueWrittenAfterIt)
{
    struct Row {
        QString text;
        int start, length;
        QString after;
    };
    // In the second row, start 3 and length 3 select just "1/3" out of the surrounding Chinese. In
    // the third row, 10^15 is written in exponent form as 1E+15, and the CR LF after it stays
    // where it was.
    const Row rows[] = {
        {QStringLiteral("1+2*3"), 0, 5, QStringLiteral("1+2*3=7")},
        {QStringLiteral("计算 1/3 完"), 3, 3, QStringLiteral("计算 1/3=0.333333333333333 完")},
        {QStringLiteral("10^15\r\n"), 0, 5, QStringLiteral("10^15=1E+15\r\n")},
    };
    for (const Row& row : rows) {
        // The encoding is set again before every row, so the check below shows that each
        // evaluation blanks the encoding pane, not just the first one.
        window().document().setEncoding(QStringLiteral("GBK"));
        select(row.text, row.start, row.length);
        click(ToolId::EvaluateSelection);
        EXPECT_EQ(doc().Text(), row.after);
        EXPECT_EQ(doc().SelLength(), 0);
        EXPECT_EQ(window().encodingPane(), QString());
    }
    EXPECT_TRUE(prompts.messages.isEmpty());
}

TEST_F(AssistCommandsTest, NoExpressionIsReportedAndChangesNothing)
{
    // Three failing cases: a selection ending in a non-expression character, a CreateObject call,
    // and a zero-length selection on a valid expression. Each must leave the text as it was.
    for (const auto& [text, length] :
         {std::pair{QStringLiteral("1+ 文"), 4}, {QStringLiteral("CreateObject(1)"), 15}, {QStringLiteral("1+2"), 0}}) {
        select(text, 0, length);
        click(ToolId::EvaluateSelection);
        EXPECT_EQ(doc().Text(), text);
    }
    // Each failed click raises exactly one OK-only message.
    ASSERT_EQ(prompts.messages.size(), 3);
    for (const MessagePrompt& message : prompts.messages) {
        EXPECT_EQ(message.text, QStringLiteral("没有选择表达式或不能计算!"));
        EXPECT_EQ(message.style, MsgBoxStyle::OKOnly);
    }
}

TEST_F(AssistCommandsTest, SelectedExpressionsSpeakTheWholeLanguage)
{
    // Fixes the clock to the moment the rows expect, so that Year, Now and the long date format
    // give fixed text.
    PinClock(QDateTime(QDate(2026, 12, 14), QTime(15, 4, 5)));
    const struct {
        QString expression;
        QString written;
    } rows[] = {
        {QStringLiteral("Year(Date)"), QStringLiteral("=2026")},
        {QStringLiteral("Now"), QStringLiteral("=2026/12/14 15:04:05")},
        {QStringLiteral("FormatDateTime(Date, vbLongDate)"), QStringLiteral("=2026年12月14日")},
        {QStringLiteral("StrReverse(\"abc\") & Space(1)"), QStringLiteral("=cba ")},
        {QStringLiteral("\"1\"+\"2\""), QStringLiteral("=12")},
        {QStringLiteral("CCur(1)/3"), QStringLiteral("=0.333333333333333")},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.expression.toStdString());
        // Selects only the expression, leaving " 之后" after it, to show that the value is inserted
        // between the expression and the text that follows.
        select(row.expression + QStringLiteral(" 之后"), 0, row.expression.size());
        click(ToolId::EvaluateSelection);
        EXPECT_EQ(doc().Text(), row.expression + row.written + QStringLiteral(" 之后"));
    }
    EXPECT_TRUE(prompts.messages.isEmpty());
    // Releases the pinned clock. Failed EXPECTs do not return early, so this line always runs.
    PinClock({});
}

TEST_F(AssistCommandsTest, ExpressionsThatReachOutsideOrOverrunTheBoundsAreReported)
{
    QString tenMegabytes = QStringLiteral("1");
    // Appends "+1" until the string's size in bytes, at two per unit, reaches 10 << 20 =
    // 10,485,760. Sizes stay odd, so the loop stops at 5,242,881 units.
    while (tenMegabytes.size() * 2 < 10 << 20)
        tenMegabytes += QStringLiteral("+1");
    // Each of these must be refused rather than evaluated: object creation and lookup, nested
    // evaluation, an input box, Null, 100,000 levels of parentheses, the ten-megabyte sum, and
    // strings of 2^31 characters.
    const QString refused[] = {
        QStringLiteral("CreateObject(\"WScript.Shell\").Run(\"rm -rf ~\")"),
        QStringLiteral("GetObject(\"winmgmts:\")"),
        QStringLiteral("Execute(\"x = 1\")"),
        QStringLiteral("Eval(\"1+1\")"),
        QStringLiteral("InputBox(\"?\")"),
        QStringLiteral("Null"),
        QString(100'000, u'(') + u'1' + QString(100'000, u')'),
        tenMegabytes,
        QStringLiteral("String(2^31,\"x\")"),
        QStringLiteral("Space(2^31)"),
    };
    for (const QString& expression : refused) {
        SCOPED_TRACE(expression.left(40).toStdString());
        select(expression, 0, int(expression.size()));
        click(ToolId::EvaluateSelection);
        // An unchanged length shows that nothing was appended after the expression.
        EXPECT_EQ(doc().TextLength(), expression.size());
    }
    // Each refusal raises exactly one message, all with the same text.
    ASSERT_EQ(prompts.messages.size(), std::size(refused));
    for (const MessagePrompt& message : prompts.messages)
        EXPECT_EQ(message.text, QStringLiteral("没有选择表达式或不能计算!"));
    // A plain expression still evaluates after the refusals, so a refused expression does not
    // leave the evaluator unusable.
    select(QStringLiteral("1+2"), 0, 3);
    click(ToolId::EvaluateSelection);
    EXPECT_EQ(doc().Text(), QStringLiteral("1+2=3"));
}

TEST_F(AssistCommandsTest, StylesSetTheirColourMarksAndLook)
{
    FileListPanel& panel = window().fileListPanel();
    // The widgets whose background must follow the window style: the window itself, the toolbar,
    // the ruler holder, and the file list panel with its buttons, frame and boxes.
    const QList<QWidget*> controls{&window(),
                                   window().bar().band(BandId::Toolbar).widget(),
                                   &window().documentArea().rulerHolder(),
                                   &panel.addButton(),
                                   &panel.removeButton(),
                                   &panel.clearButton(),
                                   &panel.openButton(),
                                   &panel,
                                   &panel.buttonsFrame(),
                                   &panel.sortBox(),
                                   &panel.insertBox()};
    // The editor's background is captured here to check that neither style touches it.
    const QColor editorColour = doc().BackColor();
    // On a fresh session no window style has been stored, yet the own-style menu item starts out
    // checked.
    EXPECT_FALSE(window().session().windowStyle);
    EXPECT_TRUE(window().bar().tool(BandId::WindowMenu, ToolId::OwnStyle).Checked());

    struct Row {
        ToolId tool;
        WindowStyle style;
        QColor colour;
        bool ownLook;
    };
    // System first, then Own, so each row checks a switch away from the previous look. System
    // takes the application palette's Button colour; Own takes the fixed RGB 188, 210, 244.
    const Row rows[] = {
        {ToolId::SystemStyle, WindowStyle::System, QApplication::palette().color(QPalette::Button), false},
        {ToolId::OwnStyle, WindowStyle::Own, QColor(188, 210, 244), true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.tool);
        click(row.tool);
        EXPECT_EQ(window().session().windowStyle, row.style);
        EXPECT_EQ(window().bar().tool(BandId::WindowMenu, ToolId::OwnStyle).Checked(), row.ownLook);
        EXPECT_EQ(window().bar().tool(BandId::WindowMenu, ToolId::SystemStyle).Checked(), !row.ownLook);
        for (QWidget* control : controls) {
            // The class name tells which control in the list failed.
            EXPECT_EQ(control->palette().color(control->backgroundRole()), row.colour)
                << control->metaObject()->className();
            // Push buttons are also checked in their Button role, not only in their background
            // role.
            if (qobject_cast<QPushButton*>(control)) {
                EXPECT_EQ(control->palette().color(QPalette::Button), row.colour);
            }
        }
        QWidget* toolbar = window().bar().band(BandId::Toolbar).widget();
        // The own look gives the toolbar a style object of its own; the system look leaves it on
        // the application's style.
        EXPECT_EQ(toolbar->style() != QApplication::style(), row.ownLook);
        EXPECT_EQ(doc().BackColor(), editorColour);
    }
}

TEST_F(AssistCommandsTest, ColourDialogsApplyAChoiceAndCancelChangesNothing)
{
    select(QStringLiteral("红字"), 0, 1);
    // The selection's text colour and the editor background are recorded so that the two cancels
    // can be shown to change nothing.
    const std::optional<QColor> textBefore = doc().SelColor();
    const QColor backBefore = doc().BackColor();
    // Each dialog answer is set up before the click that opens that dialog, one per click.
    prompts.cancelDialog();
    click(ToolId::TextColour);
    prompts.cancelDialog();
    click(ToolId::BackColour);
    EXPECT_EQ(doc().SelColor(), textBefore);
    EXPECT_EQ(doc().BackColor(), backBefore);

    prompts.chooseColor(Qt::red);
    click(ToolId::TextColour);
    prompts.chooseColor(Qt::yellow);
    click(ToolId::BackColour);
    EXPECT_EQ(doc().SelColor(), std::optional<QColor>(QColor(Qt::red)));
    EXPECT_EQ(doc().BackColor(), QColor(Qt::yellow));

    // A later cancel does not bring back the last colour chosen.
    doc().setSelStart(1);
    doc().setSelLength(1);
    prompts.cancelDialog();
    click(ToolId::TextColour);
    EXPECT_NE(doc().SelColor(), std::optional<QColor>(QColor(Qt::red)));
}

TEST_F(AssistCommandsTest, ChineseReadingSpeaksTheSimplifiedHalfWidthText)
{
    RecordingSpeech speech;
    // Traditional characters with full-width letters and a full-width space. The spoken form goes
    // into the document's scratch editor as simplified, half-width text, while the visible text
    // stays as typed.
    const QString text = QStringLiteral("漢語ＡＢＣ　測試");
    doc().setText(text);
    // BIG5 is shown in the encoding pane so that the check below proves the reading command blanks
    // it.
    window().document().setEncoding(QStringLiteral("BIG5"));
    click(ToolId::ReadChinese);
    EXPECT_EQ(window().document().scratch().Text(), QStringLiteral("汉语ABC 测试"));
    EXPECT_EQ(doc().Text(), text);
    EXPECT_EQ(window().encodingPane(), QString());
    EXPECT_TRUE(prompts.messages.isEmpty());
    // Exactly one reading has begun. It must end, and it must have been audible.
    ASSERT_EQ(speech.begins, 1);
    ASSERT_TRUE(speech.waitForEnd());
    EXPECT_TRUE(speech.audible());
}

TEST_F(AssistCommandsTest, ChineseReadingWithoutTheMandarinVoiceOffersTheVoiceData)
{
    // The threadsafe death-test style re-runs the test binary for the child. The child therefore
    // looks up the speech data afresh, with no state left from earlier tests.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The real installed data is needed to build the child's copy without Mandarin. The child
    // folds its checks into its exit code, because its EXPECTs would not reach this process.
    const QString installed = installedSpeechData();
    ASSERT_FALSE(installed.isEmpty());
    // In a fresh process, so the speech data is looked for anew; the English voice is still there.
    EXPECT_EXIT(
        {
            QTemporaryDir home;
            linkSpeechDataWithoutMandarin(installed, home.path() + QStringLiteral("/espeak-ng-data"));
            qputenv("ESPEAK_DATA_PATH", QFile::encodeName(home.path()));
            OpenedUrls shell;
            doc().setText(QStringLiteral("中文"));
            prompts.answer(MsgBoxResult::Yes);
            click(ToolId::ReadChinese);
            const bool asked = prompts.messages.size() == 1
                && prompts.messages[0].text == QStringLiteral("您的系统不支持此项功能！现在安装吗？")
                && prompts.messages[0].title == QStringLiteral("提示")
                && prompts.messages[0].style == MsgBoxStyle::YesNo + MsgBoxStyle::Exclamation;
            const bool opened
                = shell.urls == QList<QUrl>{QUrl(QStringLiteral("https://packages.debian.org/stable/espeak-ng-data"))};
            std::exit(asked && opened ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}

TEST_F(AssistCommandsTest, EnglishReadingSpeaksTheSelectionOrTheWholeText)
{
    RecordingSpeech speech;
    // Only the first five characters are selected; one reading begins and no message is raised.
    select(QStringLiteral("Hello there. Good morning."), 0, 5);
    click(ToolId::ReadEnglish);
    ASSERT_EQ(speech.begins, 1);
    ASSERT_TRUE(speech.waitForEnd());
    EXPECT_TRUE(speech.audible());
    EXPECT_TRUE(prompts.messages.isEmpty());
}

// Reading aloud where nothing can be heard says so once; after an output has come and gone, once
// more. The reading itself still starts.
TEST_F(AssistCommandsTest, ReadingWithoutASoundOutputSaysSoOnce)
{
    RecordingSpeech speech;
    doc().setText(QStringLiteral("中文 and English"));
    // Traced step by step: the first Chinese reading without an output says so (1). A repeat and
    // an English reading do not say it again (still 1). A reading with an output does not say it
    // (still 1). The next reading without an output says it again (2), and a reading with an
    // output after that does not (2).
    const struct {
        ToolId tool;
        bool soundOutput;
        qsizetype said;
    } steps[] = {{ToolId::ReadChinese, false, 1}, {ToolId::ReadChinese, false, 1}, {ToolId::ReadEnglish, false, 1},
                 {ToolId::ReadEnglish, true, 1},  {ToolId::ReadChinese, false, 2}, {ToolId::ReadChinese, true, 2}};
    for (const auto& step : steps) {
        // Tells the recorder, before each click, whether a sound output exists.
        speech.soundOutput = step.soundOutput;
        click(step.tool);
        EXPECT_EQ(prompts.texts().count(NoSoundOutput), step.said) << step.tool;
        // Each reading must end before the next click, so the steps do not overlap.
        ASSERT_TRUE(speech.waitForEnd());
    }
    // A reading begins at every step, whether the message was shown or not.
    EXPECT_EQ(speech.begins, int(std::size(steps)));
    // Only the two NoSoundOutput messages were shown, both as exclamation prompts.
    ASSERT_EQ(prompts.messages.size(), 2);
    EXPECT_EQ(prompts.messages[0].title, QStringLiteral("提示"));
    EXPECT_EQ(prompts.messages[0].style, MsgBoxStyle::Exclamation);
}

// The speakers themselves: a machine without a sound output gets the message, one with an output
// does not.
TEST_F(AssistCommandsTest, TheSpeakersTellWhetherAReadingCanBeHeard)
{
    // The machine's real default output decides the expected prompts, so the test holds both with
    // and without speakers.
    const bool soundOutput = !QMediaDevices::defaultAudioOutput().isNull();
    doc().setText(QStringLiteral("Heard or not."));
    click(ToolId::ReadEnglish);
    // Stops the reading at once; the message, if any, has already been decided by then.
    click(ToolId::StopReading);
    EXPECT_EQ(prompts.texts(), soundOutput ? QStringList() : QStringList({NoSoundOutput}));
}

// espeak-ng 1.51 reads memory it has freed when it speaks this text. Electric Fence, preloaded into
// the speech program, makes that read the crash it can be anywhere else.
TEST_F(AssistCommandsTest, AFaultOfTheSpeechLibraryEndsOnlyTheReadingAndIsSaidOnce)
{
    const QByteArray fence = "/usr/lib/libefence.so.0.0";
    // The test cannot run without the library, and it says so instead of passing silently.
    ASSERT_TRUE(QFile::exists(QString::fromLatin1(fence))) << "electric-fence is not installed";
    RecordingSpeech speech;
    doc().setText(QStringLiteral("\u09FE牣糄j缣谄苾c哳a?\u134B"));
    // Both variables are set only around the click, so only a process started during the click
    // inherits them. They are unset at once so that later processes do not.
    qputenv("LD_PRELOAD", fence);
    qputenv("EF_PROTECT_FREE", "1");
    click(ToolId::ReadChinese);
    qunsetenv("LD_PRELOAD");
    qunsetenv("EF_PROTECT_FREE");
    ASSERT_EQ(speech.begins, 1);
    ASSERT_TRUE(speech.waitForEnd());
    // The fault message arrives on its own; the test waits up to 5000 ms for it.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !prompts.messages.isEmpty(); }, 5000));
    // Waits 100 ms more to catch a second message, since the fault must be reported only once.
    QTest::qWait(100);
    ASSERT_EQ(prompts.messages.size(), 1);
    EXPECT_EQ(prompts.messages[0].text, QStringLiteral("语音程序出错，朗读已中断。"));
    EXPECT_EQ(prompts.messages[0].title, QStringLiteral("提示"));
    EXPECT_EQ(prompts.messages[0].style, MsgBoxStyle::Exclamation);

    // The program reads on.
    prompts.messages.clear();
    // A second reading, with ordinary text, shows that the fault ended only the first reading.
    doc().setText(QStringLiteral("你好，世界。"));
    click(ToolId::ReadChinese);
    ASSERT_TRUE(speech.waitForEnd());
    EXPECT_TRUE(speech.audible());
    QTest::qWait(100);
    EXPECT_TRUE(prompts.messages.isEmpty());
}

TEST_F(AssistCommandsTest, ReadingRefusesAnEmptyDocumentAfterStoppingTheReadingInProgress)
{
    RecordingSpeech speech;
    // Two empty cases: no text at all for the Chinese reading, and text of only an ASCII space and
    // an ideographic space for the English one, which must also count as empty.
    for (const auto& [tool, text] :
         {std::pair{ToolId::ReadChinese, QString()}, {ToolId::ReadEnglish, QStringLiteral(" \u3000 ")}}) {
        SCOPED_TRACE(testing::Message() << tool);
        prompts.messages.clear();
        doc().setText(QStringLiteral("A long text to read aloud, long enough to be cut off by the next command."));
        // Starts a long reading first, so that the refused command has a reading to stop.
        click(ToolId::ReadEnglish);
        const int stopsBefore = speech.stops;
        doc().setText(text);
        click(tool);
        // The refused command still stops the reading in progress, exactly once.
        EXPECT_EQ(speech.stops, stopsBefore + 1);
        // begins stays at 1 because the refused command starts no reading. It is reset at the end
        // of the loop for the next case.
        EXPECT_EQ(speech.begins, 1);
        ASSERT_EQ(prompts.messages.size(), 1);
        EXPECT_EQ(prompts.messages[0].text, EmptyRefusal);
        EXPECT_EQ(prompts.messages[0].title, QStringLiteral("提示"));
        EXPECT_EQ(prompts.messages[0].style, MsgBoxStyle::Exclamation);
        speech.begins = 0;
    }
}

TEST_F(AssistCommandsTest, StopCutsTheReadingOffAndDoesNothingWhenNothingIsRead)
{
    RecordingSpeech speech;
    // Stopping with nothing being read records no stop at all.
    click(ToolId::StopReading);
    EXPECT_EQ(speech.stops, 0);
    // The text is repeated 20 times, so the reading is still going when Stop is clicked.
    doc().setText(QStringLiteral("Reading aloud should stop when it is asked to. ").repeated(20));
    click(ToolId::ReadEnglish);
    click(ToolId::StopReading);
    EXPECT_EQ(speech.stops, 1);
    ASSERT_TRUE(speech.waitForEnd());
    EXPECT_TRUE(prompts.messages.isEmpty());
}

TEST_F(AssistCommandsTest, HelpOpensTheProgramsOwnPages)
{
    click(ToolId::Help);
    auto* help = qobject_cast<HelpWindow*>(window().toolWindow(ToolWindow::Help));
    ASSERT_NE(help, nullptr);
    EXPECT_TRUE(help->isVisible());
    QTextBrowser& browser = help->browser();
    EXPECT_TRUE(browser.toPlainText().contains(QStringLiteral("墨舟帮助")));

    // Every menu's page is there and leads back to the contents.
    const QString contents = browser.toHtml();
    // Matches links to page names of lowercase letters ending in .html in the contents page.
    static const QRegularExpression link(QStringLiteral(R"(href="([a-z]+\.html)\")"));
    int pages = 0;
    for (auto match = link.globalMatch(contents); match.hasNext(); ++pages) {
        const QString page = match.next().captured(1);
        // Loads each linked page from the qrc:/help/ resources; each one must carry the link back
        // to the contents.
        browser.setSource(QUrl(QStringLiteral("qrc:/help/") + page));
        EXPECT_TRUE(browser.toPlainText().contains(QStringLiteral("返回目录"))) << page.toStdString();
    }
    // The contents page links nine pages.
    EXPECT_EQ(pages, 9);
}
