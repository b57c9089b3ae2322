/*
 * Gives each test a window with a program folder and a current directory of its own. SetUp points
 * the program folder and the current directory at the temporary folders, and TearDown puts both
 * back. The remaining methods drive the window's editor and its format band.
 */
#include "mainwindowtest.h"

#include "app/startup.h"
#include "platform/programfolder.h"
#include "support/files.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QTest>

void MainWindowTest::SetUp()
{
    ASSERT_TRUE(programDir_.isValid());
    ASSERT_TRUE(workDir_.isValid());
    // Set before any window opens, so the window reads settings from the test's folder.
    overrideProgramFolder(programDir_.path());
    previousDir_ = QDir::currentPath();
    QDir::setCurrent(workDir_.path());
}

void MainWindowTest::TearDown()
{
    // Hidden before it is destroyed.
    if (form_)
        form_->hide();
    form_.reset();
    QDir::setCurrent(previousDir_);
    overrideProgramFolder({});
}

MainWindow& MainWindowTest::openWindow(const QString& commandLine)
{
    form_ = std::make_unique<MainWindow>(commandLine);
    form_->Show();
    // Lets the events queued by showing run before the test acts.
    QApplication::processEvents();
    return *form_;
}

void MainWindowTest::select(int start, int length)
{
    doc().setSelStart(start);
    doc().setSelLength(length);
}

void MainWindowTest::clickAt(int documentPosition)
{
    QTextCursor at(doc().document());
    at.setPosition(documentPosition);
    // The click lands at the centre of the caret rectangle, in viewport coordinates.
    QTest::mouseClick(doc().viewport(), Qt::LeftButton, {}, doc().cursorRect(at).center());
}

QLineEdit* MainWindowTest::lineOf(ToolId tool)
{
    QWidget* widget = box(tool).widget();
    if (auto* edit = qobject_cast<QLineEdit*>(widget))
        return edit;
    return qobject_cast<QComboBox*>(widget)->lineEdit();
}

void MainWindowTest::writeBytes(const QString& path, const QByteArray& bytes) { writeAll(path, bytes); }

QByteArray MainWindowTest::readBytes(const QString& path)
{
    QFile f(path);
    // An empty array when the file cannot be opened.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
