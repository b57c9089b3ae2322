// Opens a file with 打开 in a main window of its own, as the program does, under a limit on its
// address space (ulimit -v): what the process holds once the window is up, and the headroom
// given. A test sees in it what an open needs without risking its own process.
//   open_child FILE HEADROOM
// Exit status 0 when the file became the document, 1 when the open was refused with
// "文件访问错误!", 2 for wrong arguments or a limit that cannot be set, 3 for any other end of
// the open; a signal when the process did not live through it.
#include "app/mainwindow.h"
#include "children/childwindow.h"
#include "platform/programfolder.h"

#include <QApplication>
#include <QTemporaryDir>
#include <sys/resource.h>

int main(int argc, char** argv)
{
    if (argc != 3)
        return 2;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QString file = QString::fromLocal8Bit(argv[1]);
    const qint64 headroom = QByteArray(argv[2]).toLongLong();
    QTemporaryDir programFolder;
    overrideProgramFolder(programFolder.path());
    ChildAnswers answers(file);
    setPromptResponder(&answers);
    Silence silence;
    setSoundOutput(&silence);
    MainWindow window;
    window.Show();
    QApplication::processEvents();

    const qint64 held = addressSpace();
    rlimit unlimited{};
    getrlimit(RLIMIT_AS, &unlimited);
    rlimit limit = unlimited;
    limit.rlim_cur = rlim_t(held + headroom);
    if (held < 0 || headroom <= 0 || setrlimit(RLIMIT_AS, &limit) != 0)
        return 2;
    window.runCommand(ToolId::Open);
    QApplication::processEvents();
    // The window is taken apart without the limit: that is no part of the open.
    setrlimit(RLIMIT_AS, &unlimited);
    if (window.document().file().path == file && answers.messages.isEmpty())
        return 0;
    return answers.messages == QStringList{QStringLiteral("文件访问错误!")} ? 1 : 3;
}
