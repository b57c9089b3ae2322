#include "support/mainwindowtest.h"

#include "commands/tooltable.h"

#include <QAction>
#include <QApplication>
#include <QHelpEvent>
#include <QMenu>
#include <QToolBar>
#include <QToolTip>

namespace {

class BandLayoutTest : public MainWindowTest {};

QStringList actionNames(QMenu* menu)
{
    QStringList names;
    for (QAction* a : menu->actions())
        names << (a->isSeparator() ? QStringLiteral("|") : a->objectName().section(u'/', 1));
    return names;
}

QImage iconImage(const QIcon& icon) { return icon.pixmap(16, 16).toImage(); }

} // namespace

// Every tool the table gives a command stands on a band, and a click on it reaches the handler
// with its name.
TEST_F(BandLayoutTest, EveryToolWithACommandIsPlacedAndReachesTheHandler)
{
    // Hidden recent-file entries cannot be clicked: give all four a file.
    writeBytes(programFile("text"), "1.a\r\n2.b\r\n3.c\r\n4.d\r\n");
    MainWindow& w = openWindow();
    QStringList reached;
    QObject::connect(&w.bar(), &ActiveBar::ToolClick, [&](const Tool& t) { reached << t.Name(); });
    // Keep the commands themselves out of it: only the road to the handler is under test.
    QObject::disconnect(&w.bar(), nullptr, &w, nullptr);
    // The edit menu disables most of its tools for the empty document; here every one must answer.
    const Band edit = w.bar().Bands(QStringLiteral("pop编辑"));
    for (const QString& name : edit.toolNames())
        edit.Tools(name).setEnabled(true);
    QStringList expected;
    for (const ToolEntry& entry : toolEntries()) {
        if (!entry.command)
            continue;
        expected << QString::fromUtf16(entry.name);
        EXPECT_NO_THROW(w.bar().Tools(expected.last())) << expected.last().toStdString();
        click(expected.last());
    }
    EXPECT_GT(expected.size(), 100);
    EXPECT_EQ(reached, expected);
}

// Each placement shows the table's caption for its kind of band, its shortcut keys in menus, and
// its icon: menus show the same icon as the tool's toolbar button.
TEST_F(BandLayoutTest, PlacementsShowTheTablesCaptionsKeysAndIcons)
{
    MainWindow& w = openWindow();
    QHash<QString, const ToolEntry*> byName;
    for (const ToolEntry& entry : toolEntries())
        if (!byName.contains(QString::fromUtf16(entry.name))) // 格式 names a menu and a pane: the menu's
            byName.insert(QString::fromUtf16(entry.name), &entry);
    const auto text = [](const char16_t* s, const QString& name) { return s ? QString::fromUtf16(s) : name; };

    QHash<QString, QImage> toolbarIcons;
    for (QToolBar* bar : w.findChildren<QToolBar*>())
        for (QAction* a : bar->actions()) {
            const QString name = a->objectName().section(u'/', 1);
            const ToolEntry* entry = byName.value(name);
            if (!entry || a->isSeparator() || a->icon().isNull()) // boxes and popup buttons: faces of their own
                continue;
            EXPECT_EQ(a->text(), text(entry->barCaption, name)) << name.toStdString();
            toolbarIcons.insert(name, iconImage(a->icon()));
        }
    EXPECT_TRUE(toolbarIcons.contains(QStringLiteral("tBold")));

    int menuItems = 0;
    for (QMenu* menu : w.findChildren<QMenu*>()) {
        for (QAction* a : menu->actions()) {
            const QString name = a->objectName().section(u'/', 1);
            const ToolEntry* entry = byName.value(name);
            if (!entry || a->isSeparator())
                continue;
            ++menuItems;
            const QString keys = entry->keys ? QKeySequence::listFromString(QString::fromLatin1(entry->keys))
                                                   .first()
                                                   .toString(QKeySequence::NativeText)
                                             : QString();
            const QString caption = a->text().section(u'\t', 0, 0);
            if (!name.startsWith(u"文件")) { // the recent-file entries show their files
                EXPECT_EQ(caption, text(entry->menuCaption, name)) << name.toStdString();
            }
            if (!keys.isEmpty()) {
                EXPECT_TRUE(a->text().section(u'\t', 1).startsWith(keys)) << name.toStdString();
            }
            EXPECT_EQ(a->icon().isNull(), entry->icon == ToolIcon::None) << name.toStdString();
            if (toolbarIcons.contains(name)) {
                EXPECT_EQ(iconImage(a->icon()), toolbarIcons.value(name)) << name.toStdString();
            }
        }
    }
    EXPECT_GT(menuItems, 100);
}

TEST_F(BandLayoutTest, BandsAsBuilt)
{
    MainWindow& w = openWindow();
    const QStringList bands = w.bar().bandNames();
    for (const char* name : {"菜单", "工具栏", "转换栏1", "转换栏2", "转换栏3", "转换栏4", "格式栏", "标尺", "文件列表", "滚动",
                             "状态", "pop文件", "pop编辑", "popfomat", "pop视图", "pop插入", "pop转换", "pop辅助", "pop窗口",
                             "pop帮助", "全文重排", "日期", "标点", "doc2text"})
        EXPECT_TRUE(bands.contains(QString::fromUtf8(name))) << name;
    EXPECT_EQ(bands.size(), 24);

    auto* view = qobject_cast<QMenu*>(w.bar().Bands(QStringLiteral("pop视图")).widget());
    EXPECT_EQ(actionNames(view), QStringList({"工具栏", "转换栏1", "转换栏2", "转换栏3", "转换栏4", "格式栏", "标尺栏", "文件列表"}));
    // The View tools start checked exactly for the visible bands.
    const QStringList viewBands = {"工具栏", "转换栏1", "转换栏2", "转换栏3", "转换栏4", "格式栏", "标尺", "文件列表"};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(w.bar().Bands(QStringLiteral("pop视图")).Tools(actionNames(view)[i]).Checked(),
                  w.bar().Bands(viewBands[i]).Visible())
            << viewBands[i].toStdString();

    auto* file = qobject_cast<QMenu*>(w.bar().Bands(QStringLiteral("pop文件")).widget());
    QStringList shown;
    for (QAction* a : file->actions())
        if (a->isVisible())
            shown << (a->isSeparator() ? QStringLiteral("|") : a->text().section(u'\t', 0, 0));
    EXPECT_EQ(shown.mid(shown.size() - 3), QStringList({"打印(&P)", "|", "退出(&Q)"}));

    EXPECT_EQ(w.bar().Tools(QStringLiteral("tFont")).Text(), "宋体");
    EXPECT_EQ(w.bar().Tools(QStringLiteral("tFontSize")).Text(), "五号");
    EXPECT_EQ(w.bar().Tools(QStringLiteral("行距")).Text(), "0");
}

// What a button shows when the pointer rests on it: its tip, its caption where the tip is the
// caption, nothing for a tool without a tip.
TEST_F(BandLayoutTest, ButtonsShowTheirTipsAndProperCaseNone)
{
    MainWindow& w = openWindow();
    const std::pair<const char*, const char*> rows[] = {
        {"首字母大写", ""}, {"小写->大写", "小写字母转大写"}, {"转人民币大写", "转人民币大写"}};
    for (const auto& [tool, tip] : rows) {
        QWidget* button = w.bar().Bands(QStringLiteral("转换栏2")).Tools(QString::fromUtf8(tool)).widget();
        ASSERT_NE(button, nullptr) << tool;
        QHelpEvent rest(QEvent::ToolTip, QPoint(2, 2), button->mapToGlobal(QPoint(2, 2)));
        QApplication::sendEvent(button, &rest);
        EXPECT_EQ(QToolTip::isVisible() ? QToolTip::text() : QString(), QString::fromUtf8(tip)) << tool;
        QToolTip::hideText();
    }
}

TEST_F(BandLayoutTest, AltSSavesAs)
{
    MainWindow& w = openWindow();
    QStringList withAltS;
    for (QAction* a : w.actions())
        if (a->shortcuts().contains(QKeySequence(QStringLiteral("Alt+S"))))
            withAltS << a->objectName();
    EXPECT_EQ(withAltS, QStringList({"shortcut/tsaveas"}));
}
