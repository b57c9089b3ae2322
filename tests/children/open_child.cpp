// Opens a file with 打开 in a main window of its own, as the program does, under a limit on its
// address space (ulimit -v): what the process holds once the window is up, and the headroom
// given. A test sees in it what an open needs without risking its own process.
//   open_child FILE HEADROOM
// Exit status 0 when the file became the document, 1 when the open was refused with
// "文件访问错误!", 2 for wrong arguments or a limit that cannot be set, 3 for any other end of
// the open; a signal when the process did not live through it.
#include "children/childwindow.h"

int main(int argc, char** argv)
{
    if (argc != 3)
        return 2;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QString file = QString::fromLocal8Bit(argv[1]);
    ChildWindow child;
    child.answers.file = file;
    if (!ChildWindow::limit(QByteArray(argv[2]).toLongLong()))
        return 2;
    child.window->runCommand(ToolId::Open);
    QApplication::processEvents();
    ChildWindow::lift();
    if (child.window->document().file().path == file && child.answers.messages.isEmpty())
        return 0;
    return child.answers.messages == QStringList{QStringLiteral("文件访问错误!")} ? 1 : 3;
}
