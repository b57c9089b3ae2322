#include "startup.h"

#include <QApplication>

QString AppTitle;

void StartUp()
{
    QApplication::processEvents();
    AppTitle = QStringLiteral("墨舟3.0");
}

int Main(int argc, char** argv)
{
    QApplication app(argc, argv);
    StartUp();
    return app.exec();
}
