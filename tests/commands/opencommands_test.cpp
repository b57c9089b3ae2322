// New, Open and the recent-file entries of the File menu, driven as a user does.
#include "commands/filedialogs.h"
#include "conversion/codepage.h"
#include "support/mainwindowtest.h"

#include <QDir>
#include <QFile>
#include <QFrame>
#include <functional>

namespace {

// The fixture root comes from a compile-time definition.
const QString Fixtures = QStringLiteral(MOZHOU_FIXTURES);
// These two notes are what the format pane shows after an open converted a UTF-16 or UTF-8 file.
const QString Utf16Note = QStringLiteral("原文件Unicode格式已转换为ANSI格式");
const QString Utf8Note = QStringLiteral("原文件UTF-8格式已转换为ANSI格式");
const QString WordMessage = QStringLiteral("您打开的WORD文件，需再使用WORD转TEXT文件功能转换！");
const QString AccessMessage = QStringLiteral("文件访问错误!");

class OpenCommandsTest : public OpenWindowTest {
protected:
    // Reads the caption of a status-band tool, such as the encoding or format pane.
    QString pane(ToolId pane) { return window().bar().tool(BandId::Status, pane).Caption(); }
    Tool fileMenu(ToolId tool) { return window().bar().tool(BandId::FileMenu, tool); }
    // Queues the path as the answer of the next file dialog and then clicks Open, so each open
    // goes through the dialog as a user's does.
    void open(const QString& path)
    {
        prompts.chooseFiles({path});
        click(ToolId::Open);
    }
    // A document with changes the user has not saved.
    void typeUnsavedText()
    {
        doc().setText(QStringLiteral("未存的文字"));
        doc().setSelStart(2);
        ASSERT_TRUE(window().document().isChanged());
    }
    // Writes the text in code page 936 under the work directory and returns its path, giving a
    // plain GBK file to open.
    QString gbkFile(const QString& name, const QString& text)
    {
        const QString path = workFile(name);
        writeBytes(path, Cp936::encode(text));
        return path;
    }
};

} // namespace

TEST_F(OpenCommandsTest, OpensEachKindOfFile)
{
    // The page declares utf-8 but is written as GBK. The plain row expects the declaration
    // untouched. The UTF-8 copy below expects utf-8 rewritten to gb2312, its LF turned into CR LF,
    // and the UTF-8 note.
    const QString gbkPage = QStringLiteral("<meta content=\"text/html; charset=utf-8\">网页");
    const QString ffOnly = workFile(QStringLiteral("ff.txt"));
    writeBytes(ffOnly, "\xFF\x41\x42");
    const QString efOnly = workFile(QStringLiteral("ef.htm"));
    // The .htm name and its charset=utf-8 text do not make this file UTF-8: its row expects the
    // bytes decoded as code page 936 and no note.
    writeBytes(efOnly, "\xEF\xBB charset=utf-8");
    const QString utf8Page = workFile(QStringLiteral("utf8.html"));
    writeBytes(utf8Page, QString(gbkPage + "\n网页\n").toUtf8());
    struct Row {
        QString path;
        QString text;
        QString note;
        QStringList messages;
    };
    // Each row gives the file, the text expected after the open, the format note, and the message
    // texts. An empty text marks the RTF row, and the Word row expects the raw bytes decoded as
    // code page 936 along with its message.
    const Row rows[] = {
        // UTF-16 without its mark, every character kept, the page declaring gb2312.
        {Fixtures + "/open/unicode-page.htm",
         "<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=gb2312\"></head>\r\n"
         "<body>中文网页😀</body></html>\r\n",
         Utf16Note,
         {}},
        {Fixtures + "/open/utf8-bom.txt", "UTF-8文字\r\n第二行", Utf8Note, {}},
        // UTF-8 without a mark, its LF line ends paragraph ends.
        {Fixtures + "/open/utf8-lf.txt", "中文、한국어와 😀\r\n\r\n第二行\r\n", Utf8Note, {}},
        {utf8Page, QString(gbkPage).replace("utf-8", "gb2312") + "\r\n网页\r\n", Utf8Note, {}},
        // A plain file after a converted one: the note goes with the file it described.
        // clang-format off
        {Fixtures + "/text/gbk_breaks.txt", "中文第一行\r\n第二行\r\n同一段，末尾\r\n\r\nEnglish 与 GBK 混排：￥１２３", {}, {}},
        {Fixtures + "/open/report.doc", Cp936::decode(readBytes(Fixtures + "/open/report.doc")), {}, {WordMessage}},
        {Fixtures + "/rtf/wordpad-chinese.rtf", {}, {}, {}},
        // clang-format on
        // Plain HTML keeps its declaration; a first byte FF or EF alone is no byte-order mark.
        // clang-format off
        {gbkFile(QStringLiteral("page.htm"), gbkPage), gbkPage, {}, {}},
        {ffOnly, Cp936::decode("\xFF\x41\x42"), {}, {}},
        {efOnly, Cp936::decode("\xEF\xBB charset=utf-8"), {}, {}},
        // clang-format on
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.path.toStdString());
        // An old note is set before each open, so a row expecting an empty note proves that the
        // open cleared it.
        window().document().setFormatNote(QStringLiteral("旧的说明"));
        prompts.messages.clear();
        // A file just opened is no changed document: opening the next asks nothing.
        open(r.path);
        // For the RTF row only the start of the text is checked.
        if (r.text.isEmpty())
            EXPECT_TRUE(doc().Text().startsWith(QStringLiteral("中文文本 English\r\n标题\r\n")));
        else
            EXPECT_EQ(doc().Text(), r.text);
        EXPECT_EQ(pane(ToolId::FormatPane), r.note);
        EXPECT_EQ(prompts.texts(), r.messages);
        // The title is the file name plus the program's suffix. Both the document's path and the
        // name the next dialog offers must be the chosen path.
        EXPECT_EQ(window().windowTitle(), QFileInfo(r.path).fileName() + "——墨舟3.0");
        EXPECT_EQ(window().document().file().path, r.path);
        EXPECT_EQ(OfferedFileName(window().context()), r.path);
        EXPECT_FALSE(window().document().isChanged());
    }
    EXPECT_EQ(prompts.fileDialogs.last().title, "打开文件");
}

// After each open, the next Open dialog starts at the filter of that file's extension, in any
// case. For example, page.html gives 6 (the Html entry), x.Frm gives 7 (VB), a.bak gives 10, and
// readme, with no extension, gives 1 (all files). The entries count from 1, in the order of the
// filter string below.
TEST_F(OpenCommandsTest, TheDialogOffersTheFilterOfTheFileChosenLast)
{
    const struct {
        const char* name;
        int nextIndex;
    } rows[] = {{"page.html", 6}, {"a.bak", 10}, {"x.Frm", 7}, {"readme", 1}, {"a.TXT", 2}};
    for (const auto& r : rows) {
        open(gbkFile(QString::fromUtf8(r.name), QStringLiteral("文字")));
        // The cancelled dialog still records the filter index it was shown with.
        prompts.cancelFileDialog();
        click(ToolId::Open);
        EXPECT_EQ(prompts.fileDialogs.last().filterIndex, r.nextIndex) << r.name;
    }
    // The first dialog came before any file was chosen, so it starts at all files. The filter
    // string is pipe-separated description and pattern pairs ending in a pipe.
    EXPECT_EQ(prompts.fileDialogs.first().filterIndex, 1);
    EXPECT_EQ(prompts.fileDialogs.first().filter,
              "所有文件(*.*)|*.*|文本文件(*.txt)|*.txt|Richtext文件(*.rtf)|*.rtf|Win书写器文件(*.wri)|*.wri|"
              "Word文本(*.doc)|*.doc|Html文件(*.htm,*.html)|*.htm;*.html|"
              "VB文件(*.vbp,*.frm,*.bas,*.cls)|*.vbp;*.frm;*.bas;*.cls|配置文件(*.ini)|*.ini|"
              "批处理文件(*.bat)|*.bat|备份文件(*.bak)|*.bak|");
    // The cancelled dialogs left the document and its file as they were.
    EXPECT_EQ(window().document().file().path, workFile(QStringLiteral("a.TXT")));
}

TEST_F(OpenCommandsTest, TheRecentFileListAndItsFile)
{
    QStringList paths;
    for (int i = 1; i <= 5; ++i)
        paths << gbkFile(QStringLiteral("文档%1.txt").arg(i), QStringLiteral("第%1个").arg(i));
    // The recent list is the program file named text, holding four lines in code page 936 with
    // empty lines for unused slots.
    const QString list = programFile(QStringLiteral("text"));
    // Builds an entry as number, dot, path; for example, line(2, 3) is 2. followed by the third
    // path.
    auto line = [&](int number, int file) { return QString::number(number) + u'.' + paths[file - 1]; };

    open(paths[0]);
    // After one open the file holds that entry and then three empty lines, each ending in CR LF.
    // Only the first menu entry and the separator show.
    EXPECT_EQ(readBytes(list), Cp936::encode(line(1, 1) + "\r\n\r\n\r\n\r\n"));
    EXPECT_EQ(fileMenu(ToolId::Recent1).Caption(), line(1, 1));
    EXPECT_TRUE(fileMenu(ToolId::Recent1).Visible());
    EXPECT_FALSE(fileMenu(ToolId::Recent2).Visible());
    EXPECT_TRUE(fileMenu(ToolId::RecentSeparator).Visible());

    for (int i = 2; i <= 4; ++i)
        open(paths[i - 1]);
    // Newest first: after four opens, file 4 is entry 1 and file 1 is entry 4.
    EXPECT_EQ(readBytes(list),
              Cp936::encode(line(1, 4) + "\r\n" + line(2, 3) + "\r\n" + line(3, 2) + "\r\n" + line(4, 1) + "\r\n"));

    // A fifth open pushes file 1 out, because the list holds four slots.
    open(paths[4]);
    const QByteArray afterFive
        = Cp936::encode(line(1, 5) + "\r\n" + line(2, 4) + "\r\n" + line(3, 3) + "\r\n" + line(4, 2) + "\r\n");
    EXPECT_EQ(readBytes(list), afterFive);
    EXPECT_EQ(window().recentFiles(), QStringList({line(1, 5), line(2, 4), line(3, 3), line(4, 2)}));

    // A file already in the list leaves the list and its file alone.
    QFile::remove(list);
    // File 4 is already second, and it stays second rather than moving to the front. Since the
    // list file is not written again, it stays deleted.
    open(paths[3]);
    EXPECT_EQ(doc().Text(), "第4个");
    EXPECT_FALSE(QFile::exists(list));
    EXPECT_EQ(window().recentFiles(), QStringList({line(1, 5), line(2, 4), line(3, 3), line(4, 2)}));

    // The next run shows what this one wrote.
    writeBytes(list, afterFive);
    // A new window reads the list file as it starts, so entry 4 shows what was written above.
    openWindow();
    EXPECT_EQ(fileMenu(ToolId::Recent4).Caption(), line(4, 2));
}

TEST_F(OpenCommandsTest, ARecentFileEntryOpensItsFile)
{
    const QString second = gbkFile(QStringLiteral("第二.txt"), QStringLiteral("第二个文件"));
    const QString first = gbkFile(QStringLiteral("第一.htm"), QStringLiteral("charset=utf-8"));
    open(second);
    open(first);
    // Kept so that opening from the list can be shown to leave the order alone.
    const QStringList entries = window().recentFiles();

    typeUnsavedText();
    // The queued answer No to the save question drops the typed text and lets the open go on.
    prompts.answer(MsgBoxResult::No);
    click(ToolId::Recent2);
    EXPECT_EQ(prompts.texts().last(), "文件尚未存盘，保存吗?");
    EXPECT_EQ(doc().Text(), "第二个文件");
    EXPECT_EQ(window().windowTitle(), "第二.txt——墨舟3.0");
    EXPECT_EQ(window().document().file().path, second);
    EXPECT_EQ(OfferedFileName(window().context()), second);
    EXPECT_EQ(window().recentFiles(), entries);

    // The plain load never rewrites a declaration.
    click(ToolId::Recent1);
    EXPECT_EQ(doc().Text(), "charset=utf-8");
}

// File names are Unicode: a path code page 936 cannot write opens again from the list on the next
// start, and a list an earlier version wrote in code page 936 still reads.
TEST_F(OpenCommandsTest, EveryPathInTheRecentListOpensOnTheNextStart)
{
    const QString korean = gbkFile(QStringLiteral("한국어.txt"), QStringLiteral("韩文名字的文件"));
    const QString chinese = gbkFile(QStringLiteral("中文.txt"), QStringLiteral("中文名字的文件"));
    open(chinese);
    open(korean);
    // Unused slots read as empty strings, so the list always has four entries.
    ASSERT_EQ(window().recentFiles(), QStringList({"1." + korean, "2." + chinese, "", ""}));

    for (const ToolId entry : {ToolId::Recent1, ToolId::Recent2}) {
        SCOPED_TRACE(toolName(entry).toStdString());
        // Each entry is tried in a new window, so the path must come back from the list file as
        // read at start. The Korean path is one that code page 936 cannot write.
        openWindow();
        prompts.messages.clear();
        click(entry);
        EXPECT_TRUE(prompts.messages.isEmpty());
        EXPECT_EQ(window().document().file().path, entry == ToolId::Recent1 ? korean : chinese);
        EXPECT_TRUE(doc().Text().endsWith(QStringLiteral("名字的文件")));
    }

    // Writes the list in code page 936, as an earlier version did, and checks that its entry still
    // opens.
    writeBytes(programFile(QStringLiteral("text")), Cp936::encode("1." + chinese + "\r\n\r\n\r\n\r\n"));
    openWindow();
    click(ToolId::Recent1);
    EXPECT_EQ(doc().Text(), "中文名字的文件");
}

TEST_F(OpenCommandsTest, ARecentFileThatIsGoneLeavesTheDocument)
{
    const QString path = gbkFile(QStringLiteral("gone.txt"), QStringLiteral("文字"));
    open(path);
    QFile::remove(path);
    typeUnsavedText();
    click(ToolId::Recent1);
    // The only message is the exclamation, even though the document holds unsaved text. So the
    // missing file is found before any save question, and the typed text and the list entry stay.
    ASSERT_EQ(prompts.messages.size(), 1);
    EXPECT_EQ(prompts.messages[0].text, "该文件路径改变或已删除，不能打开！");
    EXPECT_EQ(prompts.messages[0].style, MsgBoxStyle::Exclamation);
    EXPECT_EQ(prompts.messages[0].title, "提示");
    EXPECT_EQ(doc().Text(), "未存的文字");
    EXPECT_EQ(window().recentFiles().first(), "1." + path);
}

TEST_F(OpenCommandsTest, AFileThatCannotBeReadLeavesTheDocument)
{
    const QString directory = workFile(QStringLiteral("文件夹"));
    QDir().mkpath(directory);
    // A directory, a missing file, and a file that exists but cannot be read must each give the
    // access message alone.
    for (const QString& path : {directory, workFile(QStringLiteral("missing.txt")), QStringLiteral("/proc/self/mem")}) {
        SCOPED_TRACE(path.toStdString());
        doc().setText(QStringLiteral("原来的文字"));
        // Marking the text saved keeps the save question out of the messages checked below.
        window().document().markSaved();
        prompts.messages.clear();
        open(path);
        EXPECT_EQ(prompts.texts(), QStringList({AccessMessage}));
        EXPECT_EQ(doc().Text(), "原来的文字");
        EXPECT_EQ(window().windowTitle(), "墨舟3.0");
        EXPECT_TRUE(window().document().file().path.isEmpty());
        EXPECT_FALSE(window().document().isChanged());
        // A failed open never creates the recent-list file.
        EXPECT_FALSE(QFile::exists(programFile(QStringLiteral("text"))));
    }
    // A cancelled dialog says nothing.
    prompts.messages.clear();
    prompts.cancelFileDialog();
    click(ToolId::Open);
    EXPECT_TRUE(prompts.messages.isEmpty());
}

// The strip is empty once an open is over, whether the file came through 打开 or the recent list,
// or could not be read; a save before each open leaves it full.
TEST_F(OpenCommandsTest, TheStripIsEmptyOnceAnOpenEnds)
{
    const QString path = gbkFile(QStringLiteral("长文.txt"), QStringLiteral("一行文字\r\n").repeated(20000));
    const QFrame& frame = window().documentArea().progressFrame();
    // The only child widget of the progress frame is its fill, and the fill's width shows how far
    // the strip has gone.
    const QWidget& fill = *frame.findChild<QWidget*>();
    open(path);
    const std::function<void()> opens[] = {
        [&] { open(path); },
        [&] { click(ToolId::Recent1); },
        [&] { open(workFile(QStringLiteral("missing.txt"))); },
    };
    for (const auto& opening : opens) {
        // The edit makes Save write the file, which leaves the fill as wide as the frame before
        // each open.
        doc().setSelText(QStringLiteral("改"));
        click(ToolId::Save);
        ASSERT_EQ(fill.width(), frame.width());
        opening();
        EXPECT_TRUE(frame.isVisible());
        // Even the open that fails ends with the frame visible and its fill at zero width.
        EXPECT_EQ(fill.width(), 0);
    }
    // Of the three opens, only the missing file gave a message.
    EXPECT_EQ(prompts.texts(), QStringList({AccessMessage}));
}

TEST_F(OpenCommandsTest, NewAfterEachAnswer)
{
    const QString saved = workFile(QStringLiteral("saved.txt"));
    struct Row {
        MsgBoxResult answer;
        bool saveCancelled;
        bool emptied;
    };
    const Row rows[] = {
        {MsgBoxResult::Yes, false, true},
        {MsgBoxResult::No, false, true},
        {MsgBoxResult::Cancel, false, false},
        // A save that did not happen must not lose the text.
        {MsgBoxResult::Yes, true, false},
    };
    for (const Row& r : rows) {
        // The trace label joins the answer and the cancel flag, for example Yes with a cancelled
        // save.
        SCOPED_TRACE(int(r.answer) * 10 + r.saveCancelled);
        QFile::remove(saved);
        window().document().setEncoding(QStringLiteral("文本内码: GBK"));
        window().document().setFormatNote(Utf8Note);
        typeUnsavedText();
        // Counted so that a New that keeps the text can be shown to add no undo record.
        const qsizetype records = window().document().history().undoRecords().size();
        prompts.answer(r.answer);
        // Yes followed by a cancelled save dialog writes nothing and keeps the text; only Yes with
        // a chosen file creates the saved file.
        if (r.answer == MsgBoxResult::Yes && r.saveCancelled)
            prompts.cancelFileDialog();
        else if (r.answer == MsgBoxResult::Yes)
            prompts.chooseFiles({saved});
        click(ToolId::New);
        EXPECT_EQ(prompts.texts().last(), "文件尚未存盘，保存吗?");
        EXPECT_EQ(QFile::exists(saved), r.answer == MsgBoxResult::Yes && !r.saveCancelled);
        if (r.emptied) {
            EXPECT_EQ(doc().Text(), "");
            EXPECT_EQ(window().windowTitle(), "新文件.txt——墨舟3.0");
            EXPECT_EQ(pane(ToolId::EncodingPane), "");
            EXPECT_EQ(pane(ToolId::FormatPane), "");
            // Undo after New must leave the document empty, so the old text cannot be brought
            // back.
            click(ToolId::Undo);
            EXPECT_EQ(doc().Text(), "");
        } else {
            EXPECT_EQ(doc().Text(), "未存的文字");
            EXPECT_EQ(window().document().history().undoRecords().size(), records);
        }
    }
}

TEST_F(OpenCommandsTest, NewLeavesThePaperModesAndAsksNothingForAnEmptyDocument)
{
    // Enters a paper mode on an empty document. New must then ask nothing, leave the mode, and
    // uncheck its tool.
    click(ToolId::PaperMode);
    click(ToolId::New);
    EXPECT_TRUE(prompts.messages.isEmpty());
    EXPECT_EQ(window().documentArea().current(), PaperMode::None);
    EXPECT_FALSE(window().bar().tool(BandId::AssistMenu, ToolId::PaperMode).Checked());
    EXPECT_EQ(window().windowTitle(), "新文件.txt——墨舟3.0");
}
