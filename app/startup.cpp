#include "startup.h"

#include "app/mainwindow.h"
#include "platform/desktop.h"
#include "platform/symbolfonts.h"

#include <QApplication>

void StartUp(MainWindow& window)
{
    QApplication::processEvents();
    window.Show();
}

int Main(int argc, char** argv)
{
    QApplication app(argc, argv);
    setUpChineseDesktop();
    registerSymbolFonts();
    MainWindow window(QCoreApplication::arguments().mid(1).join(u' '));
    StartUp(window);
    return app.exec();
}
