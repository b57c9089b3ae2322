// The system's own text files, UTF-8 with LF line ends: readable on every road into the document,
// nothing lost until a plain save asks, every line tool working on them, their line ends kept.
#include "support/mainwindowtest.h"

#include "app/filelistpanel.h"
#include "conversion/codepage.h"

#include <QCheckBox>
#include <QFile>
#include <QListWidget>
#include <QMimeData>
#include <QPushButton>
#include <QUrl>
#include <functional>
#include <memory>

namespace {

const QString Utf8File = QStringLiteral(MOZHOU_FIXTURES "/open/utf8-lf.txt");
// The expected document text: the file's LF line ends read back as CR LF.
const QString Utf8Text = QStringLiteral("中文、한국어와 😀\r\n\r\n第二行\r\n");
// Opening and inserting a UTF-8 file put different notes in the format pane.
const QString OpenedNote = QStringLiteral("原文件UTF-8格式已转换为ANSI格式");
const QString InsertedNote = QStringLiteral("插入文件为UTF-8格式,已转ANSI格式");

class SystemTextFilesTest : public MainWindowTest {
protected:
    QString formatPane() { return window().bar().tool(BandId::Status, ToolId::FormatPane).Caption(); }
    // Answers No to the save question only when the document has changed, so no scripted answer is
    // left unused.
    void open(const QString& path)
    {
        if (window().document().isChanged())
            prompts.answer(MsgBoxResult::No);
        prompts.chooseFiles({path});
        click(ToolId::Open);
    }
    void drop(const QString& path)
    {
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(path)});
        // Emits the editor's drop signal with a local-file URL, as a dropped file would.
        emit doc().OLEDragDrop(&data);
    }
    // Adds the file through the file dialog, selects the list's first row, sets whether to insert,
    // then opens it.
    void openFromList(const QString& path, bool inserting)
    {
        prompts.chooseFiles({path});
        window().fileListPanel().addButton().click();
        window().fileListPanel().list(0).setCurrentRow(0);
        window().fileListPanel().insertBox().setChecked(inserting);
        window().fileListPanel().openButton().click();
    }
    // Text between two characters, the caret between them.
    void typeAround()
    {
        doc().setText(QStringLiteral("前后"));
        // Puts the caret after "前", so inserted text lands between the two characters.
        doc().setSelStart(1);
    }
};

TEST_F(SystemTextFilesTest, AUtf8FileWithoutAMarkIsReadAsUtf8OnEveryRoad)
{
    struct Row {
        const char* road;
        std::function<void()> read;
        QString text;
        QString note;
    };
    const Row rows[] = {
        {"打开",
         [&] {
             openWindow();
             open(Utf8File);
         },
         Utf8Text, OpenedNote},
        {"command line", [&] { openWindow(Utf8File); }, Utf8Text, OpenedNote},
        {"recent file",
         [&] {
             openWindow();
             open(Utf8File);
             click(ToolId::New);
             // New clears the document; Recent1 then reopens the file opened just before.
             click(ToolId::Recent1);
         },
         Utf8Text, OpenedNote},
        {"drop on an empty document",
         [&] {
             openWindow();
             drop(Utf8File);
         },
         Utf8Text, OpenedNote},
        {"file list",
         [&] {
             openWindow();
             openFromList(Utf8File, false);
         },
         Utf8Text, OpenedNote},
        {"插入文本",
         [&] {
             openWindow();
             typeAround();
             prompts.chooseFiles({Utf8File});
             click(ToolId::InsertText);
         },
         "前" + Utf8Text + "后", InsertedNote},
        {"drop into text",
         [&] {
             openWindow();
             typeAround();
             // A drop onto a document with text inserts the file at the caret instead of opening
             // it.
             drop(Utf8File);
         },
         "前" + Utf8Text + "后", InsertedNote},
        {"file list, inserting",
         [&] {
             openWindow();
             typeAround();
             openFromList(Utf8File, true);
         },
         "前" + Utf8Text + "后", InsertedNote},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.road);
        r.read();
        EXPECT_EQ(doc().Text(), r.text);
        EXPECT_EQ(formatPane(), r.note);
        // No road may raise a prompt, so a prompt's text would appear in the failure message.
        EXPECT_TRUE(prompts.messages.isEmpty()) << prompts.texts().join(u' ').toStdString();
    }
}

TEST_F(SystemTextFilesTest, OnlyAPlainSaveTurnsWhatGbkLacksIntoQuestionMarksAndItAsksFirst)
{
    const QString path = workFile(QStringLiteral("笔记.txt"));
    const QByteArray original = readBytes(Utf8File);
    writeBytes(path, original);
    openWindow();
    open(path);
    EXPECT_EQ(doc().Text(), Utf8Text);

    // No cancels the save: the file keeps its UTF-8 bytes and the document keeps every character.
    prompts.answer(MsgBoxResult::No);
    click(ToolId::Save);
    ASSERT_EQ(prompts.messages.size(), 1);
    // The count is five: the four Korean characters and the emoji, which each become one "?"
    // below.
    EXPECT_TRUE(prompts.messages[0].text.startsWith(QStringLiteral("文档中有5个字符不能以GBK编码保存为文本文件")));
    EXPECT_EQ(prompts.messages[0].style, MsgBoxStyle::YesNo + MsgBoxStyle::Exclamation);
    EXPECT_EQ(readBytes(path), original);
    EXPECT_EQ(doc().Text(), Utf8Text);

    prompts.answer(MsgBoxResult::Yes);
    click(ToolId::Save);
    // Yes writes GBK with "?" for the missing characters and keeps the file's LF line ends.
    EXPECT_EQ(readBytes(path), Cp936::encode(u"中文、???? ?\n\n第二行\n"));
}

TEST_F(SystemTextFilesTest, LineToolsChangeAnLfFileAsTheSameTextWithCrLf)
{
    // Mixes leading full-width and plain spaces, runs of blank lines and split paragraphs, so each
    // line tool has something to change.
    const QString text = QStringLiteral("　　第一段\n\n\n 第二段第一行\n第二段第二行\n\n末段\n");
    const QString lf = workFile(QStringLiteral("lf.txt"));
    const QString crlf = workFile(QStringLiteral("crlf.txt"));
    writeBytes(lf, text.toUtf8());
    writeBytes(crlf, Cp936::encode(QString(text).replace(QStringLiteral("\n"), QStringLiteral("\r\n"))));
    openWindow();
    const struct {
        ToolId tool;
        bool asks; // whether to go on
    } rows[] = {{ToolId::DeleteBlankLines, false},     {ToolId::DeleteAllLineEnds, false},
                {ToolId::AddParagraphIndents, false},  {ToolId::DeleteExtraLineEnds, true},
                {ToolId::AddBlankLinesBetween, false}, {ToolId::DeleteLeadingSpaces, false}};
    for (const auto& r : rows) {
        SCOPED_TRACE(testing::Message() << r.tool);
        const auto run = [&] {
            // DeleteExtraLineEnds asks whether to go on, and is answered Yes.
            if (r.asks)
                prompts.answer(MsgBoxResult::Yes);
            click(r.tool);
        };
        // Reopening the CR LF file resets the text for each tool.
        open(crlf);
        const QString before = doc().Text();
        run();
        const QString changed = doc().Text();
        EXPECT_NE(changed, before);
        open(lf);
        // The LF file must read as the same text as the CR LF file before the tool runs.
        EXPECT_EQ(doc().Text(), before);
        run();
        EXPECT_EQ(doc().Text(), changed);
    }
}

TEST_F(SystemTextFilesTest, SavingKeepsTheLineEndsOfTheDocumentsFile)
{
    const QString lf = workFile(QStringLiteral("lf.txt"));
    const QString crlf = workFile(QStringLiteral("crlf.txt"));
    const QString copy = workFile(QStringLiteral("copy.txt"));
    const QByteArray savedLf = "\xD0\xC2\xD6\xD0\n\n\xCE\xC4\n"; // 新中, a blank line, 文
    const QByteArray savedCrLf = "\xD0\xC2\xD6\xD0\r\n\r\n\xCE\xC4\r\n";
    struct Row {
        const char* what;
        std::function<void()> start;
        ToolId saveTool;
        QString written;
        QByteArray bytes;
    };
    const Row rows[] = {
        {"保存 of an LF file", [&] { open(lf); }, ToolId::Save, lf, savedLf},
        {"保存 of a CR LF file", [&] { open(crlf); }, ToolId::Save, crlf, savedCrLf},
        {"另存为 of an LF file", [&] { open(lf); }, ToolId::SaveAs, copy, savedLf},
        {"另存为 of a new document after an LF file",
         [&] {
             open(lf);
             click(ToolId::New);
             doc().setText(QStringLiteral("中\r\n\r\n文\r\n"));
         },
         ToolId::SaveAs, copy, savedCrLf},
    };
    openWindow();
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        // Rewritten for each row, since the previous row's save changed them.
        writeBytes(lf, "\xD6\xD0\n\n\xCE\xC4\n");
        writeBytes(crlf, "\xD6\xD0\r\n\r\n\xCE\xC4\r\n");
        QFile::remove(copy);
        r.start();
        doc().setSelStart(0);
        // Puts "新" before the first line, so the saved bytes differ from the file's.
        doc().setSelText(QStringLiteral("新"));
        // Only the Save As rows write to copy and need a file chosen.
        if (r.written == copy)
            prompts.chooseFiles({copy});
        // An LF file saves with LF, even through Save As; a new document opened after an LF file
        // still saves with CR LF.
        click(r.saveTool);
        EXPECT_EQ(readBytes(r.written), r.bytes);
    }
}

} // namespace
