// Every tool that rewrites the text, followed by 撤销, gives back the text before it, character
// for character; the file saved then is the file as it was.
#include "support/mainwindowtest.h"
#include "support/recordingsound.h"

#include <QApplication>
#include <QTest>

namespace {

class UndoToolsTest : public MainWindowTest {
protected:
    // The two roads of 撤销: its key, and its tool.
    void undo(bool byKey)
    {
        if (byKey)
            QTest::keyClick(&doc(), Qt::Key_Z, Qt::ControlModifier);
        else
            click("tUndo");
    }

    RecordingSound sound;
};

struct ToolRow {
    const char* tool;
    QString text;
    int selStart = 0;
    int selLength = 0;
    int questions = 0; // answered Yes
};

const QString Page = QStringLiteral("  中文 abc,\r\n\r\n  第二行 123.45<b>x</b>  Hello,world.\r\n");

const ToolRow ToolRows[] = {
    // The line tools, on the whole text and on a selection.
    {"半角->全角", Page},
    {"tqwcp1", Page, 0, 0, 1},
    {"tqwcp2", Page},
    {"tqwfd", Page},
    {"tsdskg", Page},
    {"tsfdskg", Page},
    {"tshnkg", Page},
    {"tsdyhc", Page, 0, 0, 1},
    {"tsqbhc", Page},
    {"tsdykh", Page},
    {"tsdykh", Page, 2, 12},
    {"tzdskg", Page},
    {"tzdjkh", Page},
    {"tqj->bj", QStringLiteral("ＡＢｃ１２３！\r\n\r\n＂")},
    {"中->英", QStringLiteral("你好，世界。")},
    {"英->中", Page, 0, 0, 1},
    {"HTM->TXT", Page},
    {"小写->大写", Page},
    {"大写->小写", QStringLiteral("HELLO World")},
    {"首字母大写", Page, 3, 9},
    // The code conversions, with their charset rewrite of the whole text.
    {"GBK简->BIG5", Page},
    {"GBK简->BIG5", Page, 2, 2},
    {"BIG5->GBK简", Page, 0, 0, 1},
    {"GBK繁->BIG5", Page},
    {"BIG5->GBK繁", Page, 0, 0, 1},
    {"GBK简->GBK繁", QStringLiteral("后来发现<meta charset=utf-8>")},
    {"GBK繁->GBK简", QStringLiteral("後來發現")},
    // HZ, hexadecimal codes and money.
    {"GBK简-简体HZ", Page},
    {"简体HZ-GBK简", QStringLiteral("~{VPND~} abc")},
    {"字符->内码", Page},
    {"内码->字符", QStringLiteral("D6D0CEC4")},
    {"转人民币大写", QStringLiteral("合计 1234.56 元"), 3, 7},
    {"文本表达式计算", QStringLiteral("1+2*3"), 0, 5},
};

} // namespace

TEST_F(UndoToolsTest, EveryTextToolIsTakenBackByOneUndo)
{
    openWindow();
    bool byKey = false;
    for (const ToolRow& row : ToolRows) {
        SCOPED_TRACE(row.tool);
        doc().setText(row.text);
        select(row.selStart, row.selLength);
        for (int i = 0; i < row.questions; ++i)
            prompts.answer(MsgBoxResult::Yes);
        click(QString::fromUtf8(row.tool));
        const QString after = doc().Text();
        ASSERT_NE(after, row.text);

        byKey = !byKey;
        undo(byKey);
        EXPECT_EQ(doc().Text(), row.text);
        click("tRedo");
        EXPECT_EQ(doc().Text(), after);
        undo(!byKey);
        EXPECT_EQ(doc().Text(), row.text);
    }
    EXPECT_TRUE(prompts.messages.size() >= 5);
}

TEST_F(UndoToolsTest, WordTextAndTheRestoreAreTakenBackToo)
{
    QByteArray file("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
    file.resize(1398, '\0');
    const QString words = QStringLiteral("恢复的正文字");
    file.append(reinterpret_cast<const char*>(words.utf16()), words.size() * 2);
    file.append(QByteArray(4, '\0'));
    const QString path = workFile(QStringLiteral("report.doc"));
    writeBytes(path, file);
    openWindow(u'"' + path + u'"');
    const QString loaded = doc().Text();

    for (const char* tool : {"自动转换", "手动处理"}) {
        SCOPED_TRACE(tool);
        click(QString::fromUtf8(tool));
        ASSERT_NE(doc().Text(), loaded);
        undo(true);
        EXPECT_EQ(doc().Text(), loaded);
    }
    click("自动转换");
    const QString recovered = doc().Text();
    click("转换复原");
    ASSERT_EQ(doc().Text(), loaded);
    undo(false);
    EXPECT_EQ(doc().Text(), recovered);
}

// A text file with blank lines, as each kind of line end writes it, small and large enough to be
// built aside: 删多余空行, 撤销 and 保存 leave the file as it was.
TEST_F(UndoToolsTest, BlankLinesDeletedUndoneAndSavedLeaveTheFileAsItWas)
{
    for (const QByteArray& end : {QByteArray("\n"), QByteArray("\r\n"), QByteArray("\r")}) {
        for (const int lines : {6, 100'000}) {
            SCOPED_TRACE(end.toHex().toStdString() + " " + std::to_string(lines));
            QByteArray bytes;
            for (int i = 0; i < lines; ++i)
                bytes += "\xB5\xDA" + QByteArray::number(i) + " line" + end + (i % 3 ? QByteArray() : end + end);
            const QString path = workFile(QStringLiteral("blank-lf.txt"));
            writeBytes(path, bytes);
            openWindow(u'"' + path + u'"');
            const QString before = doc().Text();
            ASSERT_EQ(before.size() >= RichTextBox::LargeText, lines > 6);

            click("tsdykh");
            ASSERT_LT(doc().TextLength(), before.size());
            undo(lines > 6);
            EXPECT_TRUE(doc().Text() == before);
            // Nothing further back than the opened file.
            undo(true);
            EXPECT_TRUE(doc().Text() == before);

            // A file of lone CRs is written back with CR LF, as every file not of LFs alone.
            QTest::keyClick(&doc(), Qt::Key_S, Qt::ControlModifier);
            EXPECT_TRUE(readBytes(path) == (end == "\r" ? QByteArray(bytes).replace("\r", "\r\n") : bytes));
        }
    }
}
