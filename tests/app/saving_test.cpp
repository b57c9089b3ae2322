#include "commands/filedialogs.h"
#include "support/cachefolder.h"
#include "support/mainwindowtest.h"

#include "commands/inserting.h"
#include "commands/restorebuffer.h"
#include "commands/saving.h"
#include "conversion/apperror.h"
#include "conversion/codepage.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QFrame>
#include <QImage>
#include <QMimeData>
#include <QTimer>
#include <QUrl>
#include <functional>
#include <memory>
#include <set>
#include <sys/resource.h>
#include <unistd.h>

namespace {

const QString SaveFilter = QStringLiteral("文本文件(*.txt)|*.txt|RTF文档(*.rtf)|*.rtf|所有文件(*.*)|*.*|");
const QChar Picture(0xFFFC);

class SavingTest : public MainWindowTest {
protected:
    RichTextBox& box() { return window().editor(); }
    QString formatPane() { return window().bar().tool(BandId::Status, ToolId::FormatPane).Caption(); }
    // A small picture file of the given name in the work folder.
    QString pictureFile(const QString& name)
    {
        QImage picture(4, 3, QImage::Format_RGB32);
        picture.fill(Qt::red);
        const QString path = workFile(name);
        EXPECT_TRUE(picture.save(path, "BMP"));
        return path;
    }
    // The document named by a file it was opened from.
    void named(const QString& path) { window().document().setFile(path, path); }
};

rlimit fileSizeLimit()
{
    rlimit limit{};
    EXPECT_EQ(::getrlimit(RLIMIT_FSIZE, &limit), 0);
    return limit;
}

void setFileSizeLimit(const rlimit& limit) { ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limit), 0); }

QMimeData* filesData(const QStringList& files)
{
    auto* data = new QMimeData;
    QList<QUrl> urls;
    for (const QString& f : files)
        urls << QUrl::fromLocalFile(f);
    data->setUrls(urls);
    return data;
}

} // namespace

TEST_F(SavingTest, NamingRuleAndFormat)
{
    ASSERT_TRUE(QDir(workFile({})).mkpath("my.notes"));
    struct Row {
        const char* chosen;
        int filter;
        const char* written;
        bool rtf;
    };
    const Row rows[] = {
        // The text and RTF filters add their extension to every character typed.
        {"notes.v2.md", 1, "notes.v2.md.txt", false},
        {"报告2026.12.15", 2, "报告2026.12.15.rtf", true},
        {"report.v2.final", 2, "report.v2.final.rtf", true},
        {"trap.rtf", 1, "trap.rtf.txt", false},
        {"plan.txt", 2, "plan.txt.rtf", true},
        {".profile", 1, ".profile.txt", false},
        {"my.notes/report", 1, "my.notes/report.txt", false},
        {"report", 2, "report.rtf", true},
        // A name that ends with the filter's extension, in any case, is written as it is.
        {"bzip2.backup.txt", 1, "bzip2.backup.txt", false},
        {"README.TXT", 1, "README.TXT", false},
        {"Plan.Rtf", 2, "Plan.Rtf", true},
        // 所有文件 writes the name as typed.
        {"report", 3, "report", false},
        {"notes.v2.md", 3, "notes.v2.md", false},
    };
    // Files the typed names would have been cut to: none of them is asked about or touched.
    const char* const unrelated[] = {"报告2026.12.rtf", "report.v2.rtf", "notes.v2.txt", "trap.txt", "plan.rtf"};
    for (const char* name : unrelated)
        writeBytes(workFile(name), "unrelated");
    openWindow();
    box().setText(QStringLiteral("第一行\r\n第二行"));
    for (const Row& r : rows) {
        SCOPED_TRACE(r.chosen);
        prompts.chooseFiles({workFile(r.chosen)}, r.filter);
        click(ToolId::SaveAs);
        const QString written = workFile(r.written);
        const QByteArray bytes = readBytes(written);
        if (r.rtf)
            EXPECT_TRUE(bytes.startsWith("{\\rtf"));
        else
            EXPECT_EQ(bytes, "\xB5\xDA\xD2\xBB\xD0\xD0\r\n\xB5\xDA\xB6\xFE\xD0\xD0");
        if (written != workFile(r.chosen)) {
            EXPECT_FALSE(QFile::exists(workFile(r.chosen)));
        }
        // The caption names the file written.
        EXPECT_EQ(window().document().file().path, written);
        EXPECT_EQ(OfferedFileName(window().context()), written);
        EXPECT_EQ(window().windowTitle(), QFileInfo(r.written).fileName() + "——墨舟3.0");
        EXPECT_EQ(window().document().file().savedText, box().Text());
        EXPECT_EQ(prompts.fileDialogs.last().title, "保存文件");
        EXPECT_EQ(prompts.fileDialogs.last().filter, SaveFilter);
    }
    EXPECT_TRUE(prompts.messages.isEmpty());
    for (const char* name : unrelated)
        EXPECT_EQ(readBytes(workFile(name)), "unrelated") << name;
}

// The save dialog opens on the document's own file in its folder, with the filter of its type;
// a new document offers 新文件.txt in the working folder.
TEST_F(SavingTest, SaveAsOffersTheDocumentsFileAndType)
{
    ASSERT_TRUE(QDir(workFile({})).mkpath("sub"));
    writeBytes(workFile("sub/named.txt"), "text");
    writeBytes(workFile("sub/styled.rtf"), "{\\rtf1 styled}");
    writeBytes(workFile("sub/config.ini"), "a=1");
    // A file named on the command line by a path relative to the working folder.
    openWindow(QStringLiteral("sub/named.txt"));
    const auto offered = [&] {
        prompts.cancelFileDialog();
        click(ToolId::SaveAs);
        const FileDialogPrompt& p = prompts.fileDialogs.last();
        return std::pair(p.fileName, p.filterIndex);
    };
    EXPECT_EQ(offered(), std::pair(workFile("sub/named.txt"), 1));

    // Opened with the open dialog's RTF filter (its third).
    for (const auto& [file, filter] : {std::pair("sub/styled.rtf", 2), std::pair("sub/config.ini", 3)}) {
        SCOPED_TRACE(file);
        prompts.chooseFiles({workFile(file)}, 3);
        click(ToolId::Open);
        ASSERT_EQ(window().document().file().path, workFile(file));
        EXPECT_EQ(offered(), std::pair(workFile(file), filter));
    }
    // The RTF document keeps its type and its name when the user accepts what is offered.
    click(ToolId::New);
    box().setText(QStringLiteral("新的"));
    EXPECT_EQ(offered(), std::pair(workFile(QStringLiteral("新文件.txt")), 1));

    prompts.chooseFiles({workFile("sub/styled.rtf")}, 3);
    prompts.answer(MsgBoxResult::No);
    click(ToolId::Open);
    prompts.chooseFiles({workFile("sub/styled.rtf")}, 2);
    click(ToolId::SaveAs);
    EXPECT_TRUE(readBytes(workFile("sub/styled.rtf")).startsWith("{\\rtf1\\"));
    EXPECT_EQ(window().windowTitle(), "styled.rtf——墨舟3.0");
}

TEST_F(SavingTest, PlainTextInCodePage936)
{
    openWindow();
    box().setText(QStringLiteral("A€한\n😀"));
    prompts.chooseFiles({workFile("a.txt")}, 1);
    prompts.answer(MsgBoxResult::Yes);
    ASSERT_TRUE(SaveDocumentAs(window().context()));
    // The user was told what the code page cannot hold: 한 and 😀, one character each.
    ASSERT_EQ(prompts.messages.size(), 1);
    EXPECT_TRUE(prompts.messages[0].text.startsWith(u"文档中有2个字符不能以GBK编码保存"));
    EXPECT_EQ(prompts.messages[0].style, MsgBoxStyle::YesNo + MsgBoxStyle::Exclamation);
    // A character the code page lacks becomes "?"; a line break inside a paragraph stays LF.
    EXPECT_EQ(readBytes(workFile("a.txt")), QByteArray("A\x80?\n?"));
}

// A picture is no character: a plain save counts the characters code page 936 lacks apart from
// the pictures, and says on its own that the pictures are not kept, each written as "?". No
// writes nothing; 保存 asks as 另存为 does.
TEST_F(SavingTest, APlainSaveTellsThePicturesApartFromTheCharacters)
{
    openWindow();
    const QString picture = pictureFile(QStringLiteral("red.bmp"));
    const QString characters = QStringLiteral("文档中有1个字符不能以GBK编码保存为文本文件，保存后将变为“?”。");
    const QString pictures = QStringLiteral("文档中有2张图片不能保存在文本文件中，保存后每张图片将变为一个“?”。");
    const struct {
        QString text;
        MsgBoxResult answer;
        QString question; // empty: none asked
        QByteArray written; // empty: no file
    } rows[] = {
        {QStringLiteral("甲"), MsgBoxResult::Yes, pictures + "\r\n仍要保存吗？（要保留这些图片，请保存为RTF文档）",
         "\xBC\xD7??"},
        {QStringLiteral("한"), MsgBoxResult::Yes,
         characters + "\r\n" + pictures + "\r\n仍要保存吗？（要保留这些字符和图片，请保存为RTF文档）", "???"},
        // An object character without a picture is a character.
        {QString(Picture), MsgBoxResult::Yes,
         characters + "\r\n" + pictures + "\r\n仍要保存吗？（要保留这些字符和图片，请保存为RTF文档）", "???"},
        {QStringLiteral("甲"), MsgBoxResult::No, pictures + "\r\n仍要保存吗？（要保留这些图片，请保存为RTF文档）", {}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.text.toStdString());
        QFile::remove(workFile("a.txt"));
        box().setText(row.text);
        for (int i = 0; i < 2; ++i) {
            box().setSelStart(box().TextLength());
            prompts.chooseFiles({picture});
            click(ToolId::InsertPicture);
        }
        prompts.messages.clear();
        prompts.chooseFiles({workFile("a.txt")}, 1);
        prompts.answer(row.answer);
        click(ToolId::SaveAs);
        ASSERT_EQ(prompts.messages.size(), 1);
        EXPECT_EQ(prompts.messages[0].text.toStdString(), row.question.toStdString());
        EXPECT_EQ(prompts.messages[0].style, MsgBoxStyle::YesNo + MsgBoxStyle::Exclamation);
        EXPECT_EQ(readBytes(workFile("a.txt")), row.written);
    }

    named(workFile("b.txt"));
    prompts.messages.clear();
    prompts.answer(MsgBoxResult::No);
    click(ToolId::Save);
    ASSERT_EQ(prompts.messages.size(), 1);
    EXPECT_TRUE(prompts.messages[0].text.startsWith(pictures));
    EXPECT_FALSE(QFile::exists(workFile("b.txt")));
}

// A long save fills the strip as it goes, the window painting meanwhile, and writes the document
// as it stood: plain text in code page 936, or RTF that reads back as the text.
TEST_F(SavingTest, ALongSaveMovesTheStripAndWritesTheDocument)
{
    openWindow();
    QStringList paragraphs;
    for (int i = 0; i < 60000; ++i)
        paragraphs << QStringLiteral("第%1段：墨舟保存大文件时窗口照常响应。").arg(i);
    const QString text = paragraphs.join(QStringLiteral("\r\n"));
    box().setText(text);
    const QFrame& frame = window().documentArea().progressFrame();
    for (const char* name : {"long.txt", "long.rtf"}) {
        named(workFile(name));
        std::set<int> fills;
        QTimer probe;
        probe.setInterval(0);
        QObject::connect(&probe, &QTimer::timeout, [&] {
            if (frame.isVisible())
                fills.insert(frame.findChild<QWidget*>()->width());
        });
        probe.start();
        click(ToolId::Save);
        probe.stop();
        // Making the bytes, then writing them.
        EXPECT_GE(fills.size(), 2u) << name;
        EXPECT_EQ(frame.findChild<QWidget*>()->width(), frame.width()) << name;
        RichTextBox saved;
        saved.LoadFile(workFile(name));
        EXPECT_EQ(saved.Text(), text) << name;
        EXPECT_FALSE(window().document().isChanged()) << name;
    }
    EXPECT_EQ(readBytes(workFile("long.txt")), Cp936::encode(text));
}

namespace {

// Answers as the script does, and sees the strip at each question.
class StripAtQuestions : public PromptResponder {
public:
    StripAtQuestions(ScriptedPrompts& script, const QFrame& frame) : script_(script), frame_(frame)
    {
        setPromptResponder(this);
    }
    ~StripAtQuestions() override { setPromptResponder(&script_); }
    MsgBoxResult message(const MessagePrompt& prompt) override
    {
        fills << (frame_.isVisible() ? frame_.findChild<QWidget*>()->width() : -1);
        return script_.message(prompt);
    }
    FileDialogAnswer fileDialog(const FileDialogPrompt& prompt) override { return script_.fileDialog(prompt); }
    std::optional<QFont> fontDialog(const QFont& initial) override { return script_.fontDialog(initial); }
    std::optional<QColor> colorDialog(const QColor& initial) override { return script_.colorDialog(initial); }

    QList<int> fills; // -1: the strip hidden

private:
    ScriptedPrompts& script_;
    const QFrame& frame_;
};

} // namespace

// A plain save reads a long text through for the characters it would lose while the strip fills:
// it has filled when the question comes.
TEST_F(SavingTest, APlainSaveReadsALongTextThroughWhileTheStripFills)
{
    openWindow();
    box().setText(QString(3'000'000, u'墨') + QStringLiteral("한"));
    named(workFile("long.txt"));
    const QFrame& frame = window().documentArea().progressFrame();
    StripAtQuestions watching(prompts, frame);
    prompts.answer(MsgBoxResult::No);
    click(ToolId::Save);
    EXPECT_EQ(watching.fills, QList<int>{frame.width()});
    EXPECT_FALSE(QFile::exists(workFile("long.txt")));
}

TEST_F(SavingTest, NoToTheLossOfCharactersCancelsThePlainSave)
{
    openWindow();
    box().setText(QStringLiteral("한국어"));
    prompts.chooseFiles({workFile("a.txt")}, 1);
    prompts.answer(MsgBoxResult::No);
    EXPECT_FALSE(SaveDocumentAs(window().context()));
    EXPECT_FALSE(QFile::exists(workFile("a.txt")));
    EXPECT_TRUE(window().document().isChanged());
    EXPECT_NE(window().document().file().path, workFile("a.txt"));
    // An RTF save keeps every character and asks nothing.
    prompts.chooseFiles({workFile("a.rtf")}, 2);
    EXPECT_TRUE(SaveDocumentAs(window().context()));
    EXPECT_EQ(prompts.messages.size(), 1);
}

TEST_F(SavingTest, ASaveThatFailsOrIsCancelledRenamesNothing)
{
    // A "folder" that is a file: nothing can be written below it.
    writeBytes(workFile("blocker"), "x");
    openWindow();
    box().setText(QStringLiteral("text"));
    named(workFile("old.txt"));
    const QString caption = window().windowTitle();

    prompts.chooseFiles({workFile("blocker/notes.txt")}, 1);
    EXPECT_FALSE(SaveDocumentAs(window().context()));
    ASSERT_EQ(prompts.messages.size(), 1);
    EXPECT_EQ(prompts.messages[0].text, "文件访问错误!");
    EXPECT_EQ(prompts.messages[0].style, MsgBoxStyle::OKOnly);
    EXPECT_EQ(prompts.messages[0].title, "墨舟");

    prompts.cancelFileDialog();
    EXPECT_FALSE(SaveDocumentAs(window().context()));

    EXPECT_EQ(window().document().file().path, workFile("old.txt"));
    EXPECT_EQ(OfferedFileName(window().context()), workFile("old.txt"));
    EXPECT_EQ(window().windowTitle(), caption);
    EXPECT_TRUE(window().document().file().savedText.isEmpty());
}

// The question before a file is replaced names the file the save writes.
TEST_F(SavingTest, AskedBeforeTheAddedExtensionNamesAFileThatExists)
{
    writeBytes(workFile("报告2026.12.15.rtf"), "keep");
    openWindow();
    box().setText(QStringLiteral("new"));

    prompts.chooseFiles({workFile("报告2026.12.15")}, 2);
    prompts.answer(MsgBoxResult::No);
    EXPECT_FALSE(SaveDocumentAs(window().context()));
    ASSERT_EQ(prompts.messages.size(), 1);
    EXPECT_EQ(prompts.messages[0].text, "文件 报告2026.12.15.rtf 已存在，要替换它吗？");
    EXPECT_EQ(prompts.messages[0].style, MsgBoxStyle::YesNo + MsgBoxStyle::Exclamation);
    EXPECT_EQ(prompts.messages[0].title, "提示");
    EXPECT_EQ(readBytes(workFile("报告2026.12.15.rtf")), "keep");
    EXPECT_TRUE(window().document().file().path.isEmpty());

    prompts.chooseFiles({workFile("报告2026.12.15")}, 2);
    prompts.answer(MsgBoxResult::Yes);
    EXPECT_TRUE(SaveDocumentAs(window().context()));
    EXPECT_TRUE(readBytes(workFile("报告2026.12.15.rtf")).startsWith("{\\rtf"));
    EXPECT_FALSE(QFile::exists(workFile("报告2026.12.15")));
}

// Under a file-size limit (ulimit -f 800), a save of a document grown past it is a failed save on
// either road, the file replaced at once or, with a second name, written in place: the file keeps
// its old content, and the window, the text and the undo history stay.
TEST_F(SavingTest, ASavePastTheFileSizeLimitFailsAndKeepsTheWindowTheTextAndTheHistory)
{
    const CacheFolder cache;
    QStringList paragraphs;
    for (int i = 0; i < 15000; ++i)
        paragraphs << QStringLiteral("第%1段：文件大小有限制时保存失败。").arg(i);
    const QByteArray old = Cp936::encode(paragraphs.join(QStringLiteral("\r\n")));
    ASSERT_GT(old.size(), 400 << 10);
    ASSERT_LT(old.size(), 800 << 10);
    for (const bool linked : {false, true}) {
        SCOPED_TRACE(linked ? "written in place" : "replaced at once");
        const QString file = workFile(linked ? "linked.txt" : "plain.txt");
        writeBytes(file, old);
        if (linked) {
            ASSERT_EQ(::link(QFile::encodeName(file).constData(), QFile::encodeName(workFile("other.txt")).constData()),
                      0);
        }
        const QStringList names = QDir(workFile({})).entryList(QDir::Files | QDir::Hidden);
        prompts.messages.clear();
        openWindow(file);
        run(ToolId::SelectAll);
        run(ToolId::Copy);
        for (int copy = 0; copy < 2; ++copy) {
            select(box().TextLength(), 0);
            run(ToolId::Paste);
        }
        const QString grown = box().Text();
        ASSERT_GT(Cp936::encode(grown).size(), 3 * (old.size() - 1));
        {
            const rlimit unlimited = fileSizeLimit();
            setFileSizeLimit({800 << 10, unlimited.rlim_max});
            click(ToolId::Save);
            setFileSizeLimit(unlimited);
        }
        EXPECT_EQ(prompts.texts(), QStringList{"文件访问错误!"});
        EXPECT_EQ(readBytes(file), old);
        EXPECT_EQ(QDir(workFile({})).entryList(QDir::Files | QDir::Hidden), names);
        EXPECT_TRUE(cache.notes().isEmpty());
        EXPECT_EQ(box().Text(), grown);
        EXPECT_TRUE(window().document().isChanged());
        click(ToolId::Undo);
        EXPECT_EQ(box().TextLength(), grown.size() / 3 * 2);
        // Without the limit the same save goes through.
        click(ToolId::Save);
        EXPECT_EQ(readBytes(file), Cp936::encode(box().Text()));
    }
}

TEST_F(SavingTest, SelectionSaveNamesTheDocumentAfterItsFile)
{
    openWindow();
    box().setText(QStringLiteral("whole text"));
    window().document().scratch().setText(QStringLiteral("text"));
    prompts.chooseFiles({workFile("part.txt")}, 1);
    ASSERT_TRUE(SaveSelectionAs(window().context()));
    EXPECT_EQ(prompts.fileDialogs.last().title, "选择性保存文件");
    EXPECT_EQ(readBytes(workFile("part.txt")), "text");
    EXPECT_EQ(window().document().file().path, workFile("part.txt"));
    EXPECT_EQ(window().windowTitle(), "part.txt——墨舟3.0");
    // Only the selection went to the file: the document still differs from it.
    EXPECT_TRUE(window().document().isChanged());
}

TEST_F(SavingTest, InsertFileByItsFirstByte)
{
    struct Row {
        const char* what;
        QByteArray bytes;
        QString inserted;
        QString note;
    };
    const QString unchanged = QStringLiteral("(unchanged)");
    const Row rows[] = {
        // What code page 936 lacks (한, 😀) stays until a plain save; a lone LF of a file ends a line.
        {"UTF-16", QByteArray("\xFF\xFE\x2D\x4E\x87\x65\x41\x00\x5C\xD5", 10), "中文A한",
         "插入文件为Unicode格式,已转ANSI格式"},
        {"UTF-8", "\xEF\xBB\xBF\xE4\xB8\xAD\xE6\x96\x87\x42\xED\x95\x9C", "中文B한",
         "插入文件为UTF-8格式,已转ANSI格式"},
        {"UTF-8 without a mark", QStringLiteral("中文\n한😀\n").toUtf8(), "中文\r\n한😀\r\n",
         "插入文件为UTF-8格式,已转ANSI格式"},
        // A GBK text whose first character has the lead byte EF (锟) carries no byte-order mark.
        {"GBK beginning with EF", "\xEF\xBF\xB0\xA1", "锟啊", "插入文件为ANSI格式"},
        {"RTF", "{\\rtf1\\ansi {\\b bold} text}", "bold text", "插入文件为ANSI格式"},
        {"plain", "\xD6\xD0\xCE\xC4\r\nC\nD", "中文\r\nC\r\nD", "插入文件为ANSI格式"},
        {"empty", "", "", "插入文件为ANSI格式"},
    };
    openWindow();
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        writeBytes(workFile("in"), r.bytes);
        box().setText(QStringLiteral("前后"));
        box().setSelStart(1);
        InsertFile(window().context(), workFile("in"));
        EXPECT_EQ(box().Text(), "前" + r.inserted + "后");
        EXPECT_EQ(formatPane(), r.note);
        EXPECT_TRUE(window().document().scratch().Text().isEmpty());
    }
    EXPECT_TRUE(prompts.messages.isEmpty());
}

// The separators and frame marks a file holds go in as its characters, whichever road brings it.
TEST_F(SavingTest, InsertedAndDroppedFilesKeepTheirCharacters)
{
    const QString text = QString::fromUtf16(u"中\u2028文\u2029字\uFDD0符\uFDD1");
    writeBytes(workFile("in.txt"), text.toUtf8());
    const std::unique_ptr<QMimeData> dropped(filesData({workFile("in.txt")}));
    openWindow();
    const struct {
        const char* what;
        QString before;
        std::function<void()> bring;
    } roads[] = {
        {"插入文本", QStringLiteral("[]"), [&] { InsertFile(window().context(), workFile("in.txt")); }},
        {"dropped into the text", QStringLiteral("[]"), [&] { emit window().editor().OLEDragDrop(dropped.get()); }},
        {"dropped on an empty document", QString(), [&] { emit window().editor().OLEDragDrop(dropped.get()); }},
    };
    for (const auto& road : roads) {
        SCOPED_TRACE(road.what);
        box().setText(road.before);
        box().setSelStart(1);
        road.bring();
        EXPECT_EQ(box().Text(), road.before.isEmpty() ? text : "[" + text + "]");
    }
    EXPECT_TRUE(prompts.messages.isEmpty());
}

// A plain save asks before it writes "?" for them, as for every character code page 936 lacks.
TEST_F(SavingTest, APlainSaveAsksBeforeItWritesTheCharactersTheDocumentTakesForMarksAsQuestionMarks)
{
    openWindow();
    box().setText(QString::fromUtf16(u"a\u2028b\u2029c\uFDD0d\uFDD1e\u2060f\r\ng"));
    prompts.chooseFiles({workFile("a.txt")}, 1);
    prompts.answer(MsgBoxResult::No);
    EXPECT_FALSE(SaveDocumentAs(window().context()));
    EXPECT_FALSE(QFile::exists(workFile("a.txt")));
    prompts.chooseFiles({workFile("a.txt")}, 1);
    prompts.answer(MsgBoxResult::Yes);
    ASSERT_TRUE(SaveDocumentAs(window().context()));
    ASSERT_EQ(prompts.messages.size(), 2);
    EXPECT_TRUE(prompts.messages[1].text.startsWith(u"文档中有5个字符不能以GBK编码保存"));
    EXPECT_EQ(readBytes(workFile("a.txt")), QByteArray("a?b?c?d?e?f\r\ng"));
}

TEST_F(SavingTest, InsertingAWordFileIsRefused)
{
    openWindow();
    writeBytes(workFile("a.doc"), "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1");
    box().setText(QStringLiteral("前后"));
    InsertFile(window().context(), workFile("a.doc"));
    EXPECT_EQ(box().Text(), "前后");
    ASSERT_EQ(prompts.messages.size(), 1);
    EXPECT_EQ(prompts.messages[0].text, "您要插入的WORD文件，不能直接打开！");
    EXPECT_EQ(prompts.messages[0].style, MsgBoxStyle::Exclamation);
    EXPECT_EQ(prompts.messages[0].title, "提示");
    EXPECT_TRUE(formatPane().isEmpty());
}

TEST_F(SavingTest, InsertingAMissingFileReachesTheCaller)
{
    openWindow();

    try {
        InsertFile(window().context(), workFile("missing.txt"));
        ADD_FAILURE() << "no failure";
    } catch (const AppError& e) {
        EXPECT_EQ(e.failure(), Failure::FileAccess);
    }
}

TEST_F(SavingTest, PictureGoesInAtTheCaretAndTheClipboardStays)
{
    openWindow();
    named(workFile("doc.txt"));
    const QString picture = pictureFile("red.bmp");
    QApplication::clipboard()->setText(QStringLiteral("keep"));
    box().setText(QStringLiteral("ab"));
    box().setSelStart(1);

    prompts.chooseFiles({picture}, 1);
    InsertPicture(window().context());
    EXPECT_EQ(box().Text(), QString("a") + Picture + "b");
    EXPECT_EQ(QApplication::clipboard()->text(), "keep");
    EXPECT_EQ(prompts.fileDialogs.last().title, "插入图片");
    // The picture is no save target.
    EXPECT_EQ(OfferedFileName(window().context()), workFile("doc.txt"));
    EXPECT_EQ(window().document().file().path, workFile("doc.txt"));

    writeBytes(workFile("broken.jpg"), "not a picture");
    prompts.chooseFiles({workFile("broken.jpg")}, 2);
    InsertPicture(window().context());
    prompts.cancelFileDialog();
    InsertPicture(window().context());
    EXPECT_EQ(box().Text(), QString("a") + Picture + "b");
    EXPECT_TRUE(prompts.messages.isEmpty());
}

TEST_F(SavingTest, DropOfAPictureAndATextInBatchMode)
{
    openWindow();
    named(workFile("doc.txt"));
    const QString picture = pictureFile("red.bmp");
    writeBytes(workFile("more.txt"), "\xD6\xD0");
    QApplication::clipboard()->setText(QStringLiteral("keep"));
    box().setText(QStringLiteral("ab"));
    box().setSelStart(2);
    box().setOLEDropMode(DropMode::Manual);

    std::unique_ptr<QMimeData> data(filesData({picture, workFile("more.txt")}));
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(box().viewport(), &enter);
    ASSERT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(box().viewport(), &drop);

    EXPECT_EQ(box().Text(), QString("ab") + Picture + "中");
    EXPECT_EQ(restore().text, box().Text());
    EXPECT_EQ(QApplication::clipboard()->text(), "keep");
    // Inserted files do not name the document.
    EXPECT_EQ(window().document().file().path, workFile("doc.txt"));
    EXPECT_TRUE(window().document().scratch().Text().isEmpty());
}

TEST_F(SavingTest, DropOnAnEmptyDocumentMakesTheFileTheDocument)
{
    openWindow();
    writeBytes(workFile("a.txt"), "A");
    std::unique_ptr<QMimeData> data(filesData({workFile("a.txt")}));
    emit window().editor().OLEDragDrop(data.get());
    EXPECT_EQ(box().Text(), "A");
    EXPECT_EQ(window().document().file().path, workFile("a.txt"));
    EXPECT_EQ(OfferedFileName(window().context()), workFile("a.txt"));
}

// Several files dropped together on an empty document go in in their order, and the document
// they make is none of theirs: 保存 asks for a name and leaves them as they were.
TEST_F(SavingTest, SeveralFilesDroppedOnAnEmptyDocumentMakeANewOne)
{
    struct Row {
        QStringList files;
        QString text;
    };
    writeBytes(workFile("first.txt"), "AAA");
    writeBytes(workFile("second.txt"), "BBB");
    writeBytes(workFile("third.txt"), "CCC\r\n");
    const QString picture = pictureFile("red.bmp");
    const Row rows[] = {
        {{workFile("first.txt"), workFile("second.txt")}, "AAABBB"},
        {{workFile("first.txt"), workFile("third.txt"), workFile("second.txt")}, "AAACCC\r\nBBB"},
        {{workFile("first.txt"), picture}, QString("AAA") + Picture},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text.toStdString());
        openWindow();
        std::unique_ptr<QMimeData> data(filesData(row.files));
        emit box().OLEDragDrop(data.get());
        EXPECT_EQ(box().Text(), row.text);
        EXPECT_TRUE(window().document().file().untitled());
        EXPECT_TRUE(window().windowTitle().startsWith(NewFileName));

        prompts.cancelFileDialog();
        window().runCommand(ToolId::Save);
        ASSERT_EQ(prompts.fileDialogs.size(), 1);
        EXPECT_EQ(prompts.fileDialogs.last().title, "保存文件");
        EXPECT_EQ(readBytes(workFile("first.txt")), "AAA");
        prompts.fileDialogs.clear();
    }
}

TEST_F(SavingTest, AFailingDropKeepsWhatCameBefore)
{
    openWindow();
    restore().saveWhole(QStringLiteral("before"));
    box().setText(QStringLiteral("x"));
    box().setSelStart(1);
    writeBytes(workFile("a.txt"), "A");
    std::unique_ptr<QMimeData> data(filesData({workFile("a.txt"), workFile("missing.txt"), workFile("a.txt")}));
    emit window().editor().OLEDragDrop(data.get());
    EXPECT_EQ(box().Text(), "xA");
    EXPECT_EQ(prompts.texts(), QStringList{"拖放无效!"});
    EXPECT_EQ(restore().text, "before");
}

TEST_F(SavingTest, OnlyFileListsMayBeDropped)
{
    openWindow();
    QMimeData text;
    text.setText(QStringLiteral("words"));
    Qt::DropActions actions = Qt::CopyAction | Qt::MoveAction;
    emit window().editor().OLEDragOver(&text, &actions);
    EXPECT_EQ(actions, Qt::IgnoreAction);
    std::unique_ptr<QMimeData> files(filesData({workFile("a.txt")}));
    actions = Qt::CopyAction | Qt::MoveAction;
    emit window().editor().OLEDragOver(files.get(), &actions);
    EXPECT_EQ(actions, Qt::CopyAction);
}

// 打开 offers the file the document was opened from, with the filter of its type. A file the
// user named in 另存为 is none to open again: 打开 opens in its folder, the name box empty, with
// 所有文件, which shows every file there. Once the document has no file (after 新建), the dialogs
// open in the folder of the last file it had, the name box empty, 打开 with the filter it would
// have offered for that file; that file is not held beside the document's file. (另存为 offers
// 新文件.txt then.)
TEST_F(SavingTest, TheDialogsOfferTheDocumentsFileOrTheFolderOfTheLastOne)
{
    openWindow();
    ASSERT_TRUE(QDir(workFile({})).mkpath("sub"));
    box().setText(QStringLiteral("文字"));
    prompts.chooseFiles({workFile("sub/doc.txt")}, 1);
    click(ToolId::SaveAs);
    ASSERT_EQ(window().document().file().path, workFile("sub/doc.txt"));
    const auto offersFolder = [&](const QString& folder, int filter) {
        EXPECT_EQ(prompts.fileDialogs.last().fileName, QString());
        EXPECT_EQ(prompts.fileDialogs.last().folder, folder);
        EXPECT_EQ(prompts.fileDialogs.last().filterIndex, filter);
    };
    prompts.cancelFileDialog();
    click(ToolId::Open);
    offersFolder(workFile("sub"), 1);
    click(ToolId::New);
    prompts.cancelFileDialog();
    click(ToolId::Open);
    offersFolder(workFile("sub"), 1);

    // A file opened is the document's; unchanged, it asks nothing before 打开 and 新建.
    writeBytes(workFile("sub/other.txt"), "other");
    prompts.chooseFiles({workFile("sub/other.txt")});
    click(ToolId::Open);
    prompts.cancelFileDialog();
    click(ToolId::Open);
    EXPECT_EQ(prompts.fileDialogs.last().fileName, workFile("sub/other.txt"));
    EXPECT_EQ(prompts.fileDialogs.last().folder, QString());
    EXPECT_EQ(prompts.fileDialogs.last().filterIndex, 2);
    click(ToolId::New);
    for (ToolId tool : {ToolId::Open, ToolId::InsertText}) {
        SCOPED_TRACE(testing::Message() << tool);
        prompts.cancelFileDialog();
        click(tool);
        offersFolder(workFile("sub"), 2);
    }
    EXPECT_EQ(window().document().file().path, NewFileName);
}
