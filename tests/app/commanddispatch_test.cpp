#include "commands/restorebuffer.h"
#include "support/mainwindowtest.h"

#include <QTimer>

namespace {

class CommandDispatchTest : public OpenWindowTest {};

} // namespace

// A command that lets the window repaint while it works is not entered again by a click meanwhile.
TEST_F(CommandDispatchTest, AClickDuringARunningCommandIsIgnored)
{
    QString big;
    for (int i = 0; i < 200000; ++i)
        big += QStringLiteral("中文爱后\r\n");
    doc().setText(big);
    restore().saveWhole(QStringLiteral("earlier"));
    int clicks = 0;
    QTimer poke;
    QObject::connect(&poke, &QTimer::timeout, [&] {
        ++clicks;
        window().runCommand(ToolId::RestoreConversion);
    });
    poke.start(1);
    run(ToolId::GbkSimplifiedToBig5);
    poke.stop();
    EXPECT_GT(clicks, 0);
    EXPECT_EQ(restore().text, big); // 转换复原 did not run in between
    EXPECT_NE(doc().Text(), big);
}
