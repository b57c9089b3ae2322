#include "startup.h"

#include "app/form1.h"

#include <QApplication>

QString AppTitle;
QString CommandLine;

void StartUp()
{
    QApplication::processEvents();
    AppTitle = QStringLiteral("墨舟3.0");
    auto* window = Form1::instance() ? Form1::instance() : new Form1;
    window->Show();
}

int Main(int argc, char** argv)
{
    QApplication app(argc, argv);
    CommandLine = QCoreApplication::arguments().mid(1).join(u' ');
    StartUp();
    const int code = app.exec();
    delete Form1::instance();
    return code;
}
