// Runs commands of 墨舟 in a main window of its own under a limit on its address space, where no
// thread can start (every thread is given a stack larger than the room left, while the work itself
// has room), or where a command's work does not fit at all. A test sees the program live through
// them without risking its own process.
//   limits_child threads|memory
// Exit status 0 when every command did what it should, 1 when one did not (what went wrong on
// standard error), 2 for wrong arguments, a limit that cannot be set or threads that start all
// the same; a signal when the process did not live through it.
#include "children/childwindow.h"
#include "conversion/cleanupsteps.h"
#include "conversion/codepage.h"
#include "platform/richtextbox.h"

#include <QClipboard>
#include <QMimeData>
#include <cstdio>
#include <malloc.h>
#include <pthread.h>
#include <system_error>
#include <thread>

namespace {

constexpr qint64 MB = 1 << 20;

// Paragraphs of Chinese, about the number of characters asked for.
QString chineseText(qsizetype characters)
{
    const QString paragraph = QStringLiteral("墨舟把文档送往打印机，中文的段落有二十到八十个字。\r\n");
    return paragraph.repeated(characters / paragraph.size() + 1);
}

bool threadStarts()
{
    try {
        std::thread([] {}).join();
        return true;
    } catch (const std::system_error&) {
        return false;
    }
}

// Counts what did not come out as it should.
struct Checks {
    int failed = 0;
    void operator()(bool ok, const char* what)
    {
        if (!ok) {
            std::fprintf(stderr, "%s\n", what);
            ++failed;
        }
    }
};

// A whole-text tool, a copy's plain text, an open and a save of a text of tens of megabytes, each
// of which goes aside where it can.
int whereNoThreadStarts(ChildWindow& child)
{
    MainWindow& window = *child.window;
    RichTextBox& editor = window.editor();
    const QString text = chineseText(3'000'000);
    editor.setText(text);
    const QString expected = RemoveLineEnds(text);
    const QString large = chineseText(21'000'000);
    const QString largeFile = child.programFolder.filePath(QStringLiteral("large.txt"));
    {
        QFile file(largeFile);
        if (!file.open(QIODevice::WriteOnly) || file.write(Cp936::encode(large)) <= 0)
            return 2;
    }
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    pthread_attr_setstacksize(&attributes, 1024 * MB);
    pthread_setattr_default_np(&attributes);
    if (!ChildWindow::limit(768 * MB) || threadStarts())
        return 2;
    Checks check;
    window.runCommand(ToolId::DeleteAllLineEnds);
    check(editor.Text() == expected, "删除所有回车 gave another text");
    editor.setSelStart(0);
    editor.setSelLength(editor.TextLength());
    window.runCommand(ToolId::Copy);
    check(QApplication::clipboard()->mimeData()->text() == expected, "the copy gave another text");
    child.answers.file = largeFile;
    window.runCommand(ToolId::Open);
    check(editor.Text() == large, "打开 gave another text");
    const QString saved = child.programFolder.filePath(QStringLiteral("saved.txt"));
    child.answers.file = saved;
    window.runCommand(ToolId::SaveAs);
    QFile written(saved);
    check(written.open(QIODevice::ReadOnly) && written.readAll() == Cp936::encode(large), "另存为 wrote another file");
    // 打开 asks whether to save the text 删除所有回车 changed; nothing else is said.
    check(child.answers.messages == QStringList{QStringLiteral("文件尚未存盘，保存吗?")}, "another message was shown");
    return check.failed > 0 ? 1 : 0;
}

// A whole-text tool whose result does not fit: it is told, and the document, its file and the
// undo history stay as they were.
int whereTheWorkDoesNotFit(ChildWindow& child)
{
    MainWindow& window = *child.window;
    RichTextBox& editor = window.editor();
    const QString text = chineseText(3'000'000);
    editor.setText(text);
    Document& document = window.document();
    const qsizetype steps = document.history().undoRecords().size();
    const bool changed = document.isChanged();
    const QString path = document.file().path;
    if (!ChildWindow::limit(4 * MB))
        return 2;
    window.runCommand(ToolId::DeleteAllLineEnds);
    Checks check;
    check(child.answers.messages == QStringList{QStringLiteral("内存不足，操作未能完成。")}, "no message, or another");
    check(editor.Text() == text, "the text changed");
    check(document.history().undoRecords().size() == steps, "the undo history changed");
    check(document.isChanged() == changed && document.file().path == path, "the file changed");
    return check.failed > 0 ? 1 : 0;
}

} // namespace

int main(int argc, char** argv)
{
    const QByteArray road = argc == 2 ? QByteArray(argv[1]) : QByteArray();
    if (road != "threads" && road != "memory")
        return 2;
    // One heap for every thread: a thread's heap holds room reserved beforehand, which the limit
    // would not bound.
    mallopt(M_ARENA_MAX, 1);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ChildWindow child;
    const int result = road == "threads" ? whereNoThreadStarts(child) : whereTheWorkDoesNotFit(child);
    ChildWindow::lift();
    return result;
}
