// A large file opened from the window: the window goes on answering while the file loads, a menu
// opens while most of the text has not been laid out, and the first keys typed wait for no copy
// of the text.
#include "conversion/codepage.h"
#include "platform/lazytextlayout.h"
#include "support/eventloop.h"
#include "support/mainwindowtest.h"

#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QTimer>

namespace {

class LargeDocumentWindow : public MainWindowTest {};

TEST_F(LargeDocumentWindow, MenuOpensWhileMostOfTheTextIsNotLaidOut)
{
    QString text;
    for (int i = 0; i < 300000; ++i)
        text += QStringLiteral("第%1段：墨舟打开大文件时窗口照常响应。\r\n").arg(i);
    const QString path = workFile(QStringLiteral("大文件.txt"));
    writeBytes(path, Cp936::encode(text));
    openWindow();

    int ticks = 0;
    QTimer clock;
    clock.setInterval(5);
    QObject::connect(&clock, &QTimer::timeout, [&ticks] { ++ticks; });
    clock.start();
    prompts.chooseFiles({path});
    click(ToolId::Open);
    clock.stop();
    EXPECT_GT(ticks, 0) << "the event loop stood still while the file loaded";
    ASSERT_EQ(window().editor().Text(), text);

    const auto* layout = qobject_cast<LazyTextLayout*>(window().editor().document()->documentLayout());
    ASSERT_NE(layout, nullptr);
    QApplication::processEvents();
    EXPECT_LT(layout->laidOutCount(), 1000u);

    QMenuBar* menus = window().menuBar();
    QAction* fileMenu = menus->actions().first();
    QTest::mouseClick(menus, Qt::LeftButton, {}, menus->actionGeometry(fileMenu).center());
    for (int i = 0; i < 100 && !fileMenu->menu()->isVisible(); ++i)
        QTest::qWait(10);
    EXPECT_TRUE(fileMenu->menu()->isVisible());
    EXPECT_LT(layout->laidOutCount(), 1000u);
    fileMenu->menu()->hide();
}

// The first keys typed in a long document just opened wait for no copy of the text (the file's
// text is shared with what the document remembers of its file): the copy is made aside from the
// open on, and keys that come before it is made are held beside the text; no event loop turns
// while a key goes in.
TEST_F(LargeDocumentWindow, TheFirstKeysWaitForNoCopyOfTheLongText)
{
    const QString text = QStringLiteral("墨舟打开大文件\r\n").repeated(350000);
    const QString path = workFile(QStringLiteral("大文件.txt"));
    writeBytes(path, Cp936::encode(text));
    openWindow();
    prompts.chooseFiles({path});
    click(ToolId::Open);
    RichTextBox& editor = window().editor();
    editor.setSelStart(9);
    QApplication::processEvents();
    EXPECT_FALSE(eventLoopTurnsDuring([&] { QTest::keyClick(&editor, 'a'); }));
    EXPECT_FALSE(eventLoopTurnsDuring([&] { QTest::keyClick(&editor, 'b'); }));
    EXPECT_EQ(editor.Text(), QString(text).insert(9, QStringLiteral("ab")));
    EXPECT_EQ(window().document().file().savedText, text);
}

} // namespace
