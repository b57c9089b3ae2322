// The four commands that open the find window and what each sets up in it.
#include "support/mainwindowtest.h"
#include "tools/findwindow.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

class FindCommandsTest : public OpenWindowTest {
protected:
    // Caption, replace box and label shown, 替    换 and 全部替换 enabled.
    QString state()
    {
        // With no find window open, the state reads "none" instead of looking up children.
        QWidget* w = window().toolWindow(ToolWindow::Find);
        if (!w)
            return QStringLiteral("none");
        const auto sign = [](bool on) { return on ? QStringLiteral("+") : QStringLiteral("-"); };
        // isVisibleTo(w) judges each widget against the find window, so the result does not depend
        // on whether the window itself is on screen.
        const auto shown
            = [&](const char* name) { return sign(w->findChild<QWidget*>(QString::fromUtf8(name))->isVisibleTo(w)); };
        const auto enabled
            = [&](const char* name) { return sign(w->findChild<QPushButton*>(QString::fromUtf8(name))->isEnabled()); };
        // For example, the replace setup reads "查找—替换 box++ replace+ all+".
        return QStringLiteral("%1 box%2%3 replace%4 all%5")
            .arg(w->windowTitle())
            .arg(shown("replaceBox"))
            .arg(shown("replaceLabel"))
            .arg(enabled("replaceButton"))
            .arg(enabled("replaceAllButton"));
    }
};

} // namespace

TEST_F(FindCommandsTest, EachCommandSetsTheWindowUpOnEveryUse)
{
    const struct {
        ToolId command;
        const char* state;
    } rows[] = {
        {ToolId::Find, "查找—全文查找 box-- replace- all-"},
        {ToolId::ReplaceAll, "查找—替换 box++ replace+ all+"},
        {ToolId::Find, "查找—全文查找 box-- replace+ all+"},
        {ToolId::FindAll, "查找—全文查找 box-- replace+ all+"},
    };
    // Remembers the first window so every later command is checked to reuse that same widget.
    QWidget* first = nullptr;
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << row.command);
        window().runCommand(row.command);
        EXPECT_EQ(state(), QString::fromUtf8(row.state));
        QWidget* now = window().toolWindow(ToolWindow::Find);
        EXPECT_TRUE(now->isVisible());
        // The second Find keeps both replace buttons enabled from the ReplaceAll before it; only
        // the box and label hide.
        EXPECT_TRUE(first == nullptr || now == first);
        first = now;
    }
}

TEST_F(FindCommandsTest, ReplaceOnAFreshWindowEnablesOnlyTheReplaceStep)
{
    // On a fresh window Replace enables the replace button but not the replace-all button.
    window().runCommand(ToolId::Replace);
    EXPECT_EQ(state(), QStringLiteral("查找—替换 box++ replace+ all-"));
}
