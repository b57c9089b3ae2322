#include "commands/charsetdeclarations.h"
#include "conversion/detector.h"
#include "platform/donesound.h"
#include "commands/restorebuffer.h"
#include "conversion/codepage.h"
#include "printing/papersize.h"
#include "support/mainwindowtest.h"
#include "support/bytes.h"
#include "support/recordingsound.h"

#include <QTest>
#include <QTimer>

namespace {

class ConversionToolsTest : public OpenWindowTest {
protected:
    QString pane() { return window().encodingPane(); }

    RecordingSound sound;
};

// 爱中后①㈠ in BIG5: 愛 中 後, no counterpart for ①, ㈠ as 一.
const QString GbkSample = QStringLiteral("爱中后①㈠");
const QByteArray Big5Sample = bytes({0xB7, 0x52, 0xA4, 0xA4, 0xAB, 0xE1, 0x20, 0x20, 0xA4, 0x40});

} // namespace

TEST_F(ConversionToolsTest, GbkToBig5AndBackWithTheRestoreBuffer)
{
    doc().setText(GbkSample);
    click(QStringLiteral("GBK简->BIG5")); // the toolbar's button, as a user clicks it
    EXPECT_EQ(Cp936::encode(doc().Text()), Big5Sample);
    EXPECT_EQ(pane(), EncodingCaption::Big5);
    EXPECT_EQ(sound.plays, 1);
    EXPECT_EQ(sound.stops, 1); // a sound still playing is cut off first
    EXPECT_EQ(sound.lastWav, DoneSoundData());
    EXPECT_EQ(doc().SelStart(), 0);

    click(QStringLiteral("转换复原"));
    EXPECT_EQ(doc().Text(), GbkSample);
    EXPECT_EQ(sound.plays, 2);
    EXPECT_TRUE(restore().text.isEmpty());
    run("转换复原"); // the buffer is spent
    EXPECT_EQ(doc().Text(), GbkSample);
    EXPECT_TRUE(prompts.messages.isEmpty());
}

// A long text converted, restored and converted again: the restore buffer and the undo history
// hold each distinct text once, shared, and every step still comes back exactly.
TEST_F(ConversionToolsTest, ConvertAndRestoreHoldEachLongTextOnce)
{
    const QString original = QStringLiteral("爱中后的文字\r\n").repeated(RichTextBox::LargeText / 8 + 1);
    doc().setText(original);
    const UndoHistory& history = window().document().history();
    // The records that hold a whole text, oldest first.
    const auto wholeTexts = [&] {
        QList<QString> texts;
        for (const UndoRecord& record : history.undoList)
            if (record.changedText.size() >= RichTextBox::LargeText)
                texts << record.changedText;
        return texts;
    };
    run("GBK简->BIG5");
    const QString converted = doc().Text();
    ASSERT_NE(converted, original);
    ASSERT_EQ(wholeTexts().size(), 1);
    EXPECT_EQ(wholeTexts()[0], original);
    EXPECT_TRUE(wholeTexts()[0].isSharedWith(restore().text));

    run("转换复原");
    EXPECT_EQ(doc().Text(), original);
    run("GBK简->BIG5");
    EXPECT_EQ(doc().Text(), converted);
    run("转换复原");
    const QList<QString> texts = wholeTexts();
    ASSERT_EQ(texts.size(), 4);
    EXPECT_EQ(texts[0], original);
    EXPECT_EQ(texts[1], converted);
    EXPECT_TRUE(texts[2].isSharedWith(texts[0]));
    EXPECT_TRUE(texts[3].isSharedWith(texts[1]));
    EXPECT_TRUE(doc().Text().isSharedWith(texts[0]));

    for (const QString& expected : {converted, original, converted, original}) {
        window().document().undo();
        EXPECT_EQ(doc().Text(), expected);
    }
    // What redo puts back is the text the undo took away, not a copy of it.
    ASSERT_FALSE(history.redoList.isEmpty());
    EXPECT_TRUE(history.redoList.last().changedText.isSharedWith(texts[1]));
}

TEST_F(ConversionToolsTest, ASelectionConvertsAloneAndRestoresExactly)
{
    doc().setText(QStringLiteral("前文①爱后文"));
    doc().setSelStart(2);
    doc().setSelLength(2); // ①爱
    run("GBK简->BIG5");
    EXPECT_EQ(restore().text, "①爱");
    EXPECT_EQ(restore().selStart, 2);
    EXPECT_EQ(restore().selLength, 3); // two spaces and one BIG5 character
    const QString converted = doc().Text();
    EXPECT_TRUE(converted.startsWith(u"前文  "));
    EXPECT_TRUE(converted.endsWith(u"后文"));
    run("转换复原");
    EXPECT_EQ(doc().Text(), "前文①爱后文");
}

TEST_F(ConversionToolsTest, AnEmptyDocumentIsRefusedWithOneMessage)
{
    for (const char* tool : {"GBK简->BIG5", "GBK繁->GBK简", "GBK简->GBK繁"}) {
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
    for (const char* tool : {"GBK简->BIG5", "BIG5->GBK简", "GBK繁->BIG5", "BIG5->GBK繁", "GBK繁->GBK简", "GBK简->GBK繁"}) {
        SCOPED_TRACE(tool);
        doc().setText(QStringLiteral("中文"));
        click("GBK简->BIG5");
        ASSERT_EQ(restore().text, "中文");
        select(0, doc().TextLength());
        QTest::keyClick(&doc(), Qt::Key_Delete);
        ASSERT_TRUE(doc().Text().isEmpty());

        prompts.messages.clear();
        if (QByteArray(tool).startsWith("BIG5"))
            prompts.answer(MsgBoxResult::Yes);
        click(QString::fromUtf8(tool));
        EXPECT_EQ(prompts.texts().last(), "请先打开文件或粘贴文本！");
        EXPECT_TRUE(restore().text.isEmpty());
        click("转换复原");
        EXPECT_TRUE(doc().Text().isEmpty());
    }
}

// No leaves the text and its charset declarations as they were, yet the command ends as after a
// conversion: the sound plays and the paper modes are left.
TEST_F(ConversionToolsTest, QuestionsAndTheirNo)
{
    struct Row {
        const char* tool;
        QString text;
        const char* question;
    };
    const QString big5Text = Cp936::decode(Big5Sample) + QStringLiteral(" charset=utf-8");
    const QString gbkText = QStringLiteral("中文 charset=utf-8");
    const Row rows[] = {
        {"GBK简->BIG5", big5Text, "文本不能确定为GBK码，仍要转换吗？"},
        {"GBK繁->BIG5", big5Text, "文本不能确定为GBK码，仍要转换吗？"},
        {"GBK繁->GBK简", big5Text, "文本不能确定为GBK码，仍要转换吗？"},
        {"GBK简->GBK繁", big5Text, "文本不能确定为GBK码，仍坚持转换吗？"},
        {"BIG5->GBK简", gbkText, "文本不能确定为BIG5码，仍要转换吗？"},
        {"BIG5->GBK繁", gbkText, "文本不能确定为BIG5码，仍要转换吗？"},
    };
    for (const Row& r : rows) {
        doc().setText(r.text);
        doc().setSelStart(3);
        restore().saveWhole(QStringLiteral("earlier"));
        window().paperModes().toggle(PaperMode::Paper);
        prompts.messages.clear();
        sound.plays = 0;
        prompts.answer(MsgBoxResult::No);
        run(r.tool);
        ASSERT_EQ(prompts.texts(), QStringList({QString::fromUtf8(r.question)})) << r.tool;
        EXPECT_EQ(prompts.messages[0].style, MsgBoxStyle::YesNo + MsgBoxStyle::Exclamation);
        EXPECT_EQ(doc().Text(), r.text) << r.tool;
        EXPECT_EQ(restore().text, "earlier") << r.tool;
        EXPECT_EQ(sound.plays, 1) << r.tool;
        EXPECT_EQ(window().paperModes().current(), PaperMode::None) << r.tool;
        EXPECT_EQ(doc().SelStart(), 0) << r.tool;
    }
}

TEST_F(ConversionToolsTest, YesConvertsAnyway)
{
    const QString big5 = Cp936::decode(bytes({0xA4, 0xA4, 0xA4, 0x40})); // BIG5 中一
    doc().setText(big5);
    prompts.answer(MsgBoxResult::Yes);
    run("GBK简->BIG5");
    EXPECT_EQ(prompts.messages.size(), 1);
    EXPECT_NE(doc().Text(), big5);
    run("转换复原");
    EXPECT_EQ(doc().Text(), big5);
}

TEST_F(ConversionToolsTest, Big5ToGbkAndTheCharsetDeclarations)
{
    doc().setText(Cp936::decode(Big5Sample.left(6) + "<meta charset=utf-8>"));
    run("BIG5->GBK简");
    EXPECT_EQ(doc().Text(), "爱中后<meta charset=utf-8>"); // no rewrite for this tool
    EXPECT_EQ(pane(), EncodingCaption::Gb);

    doc().setText(QStringLiteral("個體 charset=utf-8 charset=big5-hkscs"));
    run("GBK繁->GBK简");
    EXPECT_EQ(doc().Text(), "个体 charset=gb2312 charset=big5-hkscs");
}

TEST_F(ConversionToolsTest, TheRewriteChangesOnlyTheDeclarationAndKeepsFormatting)
{
    doc().setText(QStringLiteral("粗体 charset=utf-8 charset=CHARSET=big5"));
    doc().setSelStart(0);
    doc().setSelLength(2);
    doc().setSelBold(true);
    zgbbs(window().document());
    EXPECT_EQ(doc().Text(), "粗体 charset=gb2312 charset=CHARSET=big5");
    doc().setSelStart(0);
    doc().setSelLength(2);
    EXPECT_EQ(doc().SelBold(), std::optional<bool>(true));
    doc().setSelStart(5);
    doc().setSelLength(14);
    EXPECT_EQ(doc().SelBold(), std::optional<bool>(false));
}

TEST_F(ConversionToolsTest, TraditionalToBig5BlanksThePaneThroughItsProcedure)
{
    window().document().setEncoding(EncodingCaption::Gb);
    doc().setText(QStringLiteral("abc"));
    run("GBK繁->BIG5");
    EXPECT_EQ(pane(), EncodingCaption::Uncertain);
}

TEST_F(ConversionToolsTest, DetectingLeavesAnUndecidedPaneAsItWas)
{
    doc().setText(QStringLiteral("abc"));
    window().document().setEncoding(EncodingCaption::Big5);
    run("内码识别");
    EXPECT_EQ(pane(), EncodingCaption::Big5);
    window().document().setEncoding(QString());
    run("内码识别");
    EXPECT_EQ(pane(), EncodingCaption::Uncertain);
    doc().setText(QStringLiteral("中文"));
    run("内码识别");
    EXPECT_EQ(pane(), EncodingCaption::Gb);
}

TEST_F(ConversionToolsTest, UnknownNamesDoNothing)
{
    doc().setText(QStringLiteral("爱"));
    window().document().setEncoding(QStringLiteral("x"));
    for (const char* name : {"tnew", "GBK简->BIG5 ", "gbk简->big5", ""})
        window().runCommand(QString::fromUtf8(name));
    EXPECT_EQ(doc().Text(), "爱");
    EXPECT_EQ(pane(), "x");
    EXPECT_EQ(sound.plays, 0);
    EXPECT_TRUE(prompts.messages.isEmpty());
}

TEST_F(ConversionToolsTest, AClickDuringARunningCommandIsIgnored)
{
    QString big;
    for (int i = 0; i < 200000; ++i)
        big += QStringLiteral("中文爱后\r\n");
    doc().setText(big);
    restore().saveWhole(QStringLiteral("earlier"));
    int clicks = 0;
    QTimer poke;
    QObject::connect(&poke, &QTimer::timeout, [&] {
        ++clicks;
        window().runCommand(QStringLiteral("转换复原"));
    });
    poke.start(1);
    run("GBK简->BIG5");
    poke.stop();
    EXPECT_GT(clicks, 0);
    EXPECT_EQ(restore().text, big); // 转换复原 did not run in between
    EXPECT_NE(doc().Text(), big);
}
