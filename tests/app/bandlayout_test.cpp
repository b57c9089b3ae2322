#include "support/mainwindowtest.h"

#include "app/viewbands.h"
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
// with its id.
TEST_F(BandLayoutTest, EveryToolWithACommandIsPlacedAndReachesTheHandler)
{
    // Hidden recent-file entries cannot be clicked: give all four a file.
    writeBytes(programFile("text"), "1.a\r\n2.b\r\n3.c\r\n4.d\r\n");
    MainWindow& w = openWindow();
    QList<ToolId> reached;
    QObject::connect(&w.bar().control(), &ActiveBar::ToolClick, [&](const Tool& t) { reached << MainBar::idOf(t); });
    // Keep the commands themselves out of it: only the road to the handler is under test.
    QObject::disconnect(&w.bar().control(), nullptr, &w, nullptr);
    // The edit menu disables most of its tools for the empty document; here every one must answer.
    for (const Tool& tool : w.bar().band(BandId::EditMenu).tools())
        tool.setEnabled(true);
    QList<ToolId> expected;
    for (const ToolEntry& entry : toolEntries()) {
        if (!entry.command)
            continue;
        expected << entry.id;
        click(entry.id);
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
    QStringList bands;
    for (const Band& band : w.bar().control().bands())
        bands << band.Name();
    for (const char* name :
         {"菜单",     "工具栏",  "转换栏1", "转换栏2", "转换栏3",  "转换栏4",  "格式栏",  "标尺",
          "文件列表", "滚动",    "状态",    "pop文件", "pop编辑",  "popfomat", "pop视图", "pop插入",
          "pop转换",  "pop辅助", "pop窗口", "pop帮助", "全文重排", "日期",     "标点",    "doc2text"})
        EXPECT_TRUE(bands.contains(QString::fromUtf8(name))) << name;
    EXPECT_EQ(bands.size(), 24);
    // Every band id names one of them.
    for (int k = 0; k <= int(BandId::Status); ++k)
        EXPECT_TRUE(bands.contains(w.bar().band(BandId(k)).Name())) << k;

    auto* view = qobject_cast<QMenu*>(w.bar().band(BandId::ViewMenu).widget());
    EXPECT_EQ(actionNames(view),
              QStringList({"工具栏", "转换栏1", "转换栏2", "转换栏3", "转换栏4", "格式栏", "标尺栏", "文件列表"}));
    // The View tools start checked exactly for the visible bands.
    for (ViewBand band : AllViewBands) {
        const ViewBandIds ids = viewBandIds(band);
        EXPECT_EQ(w.bar().tool(BandId::ViewMenu, ids.viewTool).Checked(), w.bar().band(ids.band).Visible())
            << w.bar().band(ids.band).Name().toStdString();
    }

    auto* file = qobject_cast<QMenu*>(w.bar().band(BandId::FileMenu).widget());
    QStringList shown;
    for (QAction* a : file->actions())
        if (a->isVisible())
            shown << (a->isSeparator() ? QStringLiteral("|") : a->text().section(u'\t', 0, 0));
    EXPECT_EQ(shown.mid(shown.size() - 3), QStringList({"打印(&P)", "|", "退出(&Q)"}));

    EXPECT_EQ(w.bar().tool(ToolId::FontBox).Text(), "宋体");
    EXPECT_EQ(w.bar().tool(ToolId::SizeBox).Text(), "五号");
    EXPECT_EQ(w.bar().tool(ToolId::LineSpacing).Text(), "0");
}

// What a button shows when the pointer rests on it: its tip, its caption where the tip is the
// caption, nothing for a tool without a tip.
TEST_F(BandLayoutTest, ButtonsShowTheirTipsAndProperCaseNone)
{
    MainWindow& w = openWindow();
    const std::pair<ToolId, const char*> rows[]
        = {{ToolId::ProperCase, ""}, {ToolId::UpperCase, "小写字母转大写"}, {ToolId::AmountInWords, "转人民币大写"}};
    for (const auto& [tool, tip] : rows) {
        SCOPED_TRACE(toolName(tool).toStdString());
        QWidget* button = w.bar().tool(BandId::Conversion2, tool).widget();
        ASSERT_NE(button, nullptr);
        QHelpEvent rest(QEvent::ToolTip, QPoint(2, 2), button->mapToGlobal(QPoint(2, 2)));
        QApplication::sendEvent(button, &rest);
        EXPECT_EQ(QToolTip::isVisible() ? QToolTip::text() : QString(), QString::fromUtf8(tip));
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
