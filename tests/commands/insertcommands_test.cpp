// The dates, the time and the objects this platform has no servers for.
#include "commands/clock.h"
#include "support/mainwindowtest.h"

namespace {

class InsertCommandsTest : public OpenWindowTest {
protected:
    void TearDown() override
    {
        PinClock({});
        MainWindowTest::TearDown();
    }
};

} // namespace

TEST_F(InsertCommandsTest, DatesAndTimeReplaceTheSelection)
{
    struct Row {
        ToolId tool;
        QDateTime now;
        const char* inserted;
    };
    const QDate lateOctober(2030, 10, 30);
    const Row rows[] = {
        {ToolId::DateInDigits, QDateTime(lateOctober, QTime(9, 5, 7)), "2030年10月30日"},
        {ToolId::DateInChinese, QDateTime(lateOctober, QTime(9, 5, 7)), "二○三○年十月三十日"},
        {ToolId::DateInChinese, QDateTime(QDate(2000, 2, 29), QTime(12, 0)), "二○○○年二月二十九日"},
        {ToolId::DateInDigits, QDateTime(QDate(2024, 1, 5), QTime(12, 0)), "2024年1月5日"},
        {ToolId::InsertTime, QDateTime(lateOctober, QTime(9, 5, 7)), "09:05:07"},
        {ToolId::InsertTime, QDateTime(lateOctober, QTime(21, 30, 5)), "21:30:05"},
    };
    for (const Row& row : rows) {
        PinClock(row.now);
        doc().setText(QStringLiteral("今天XX。"));
        doc().setSelStart(2);
        doc().setSelLength(2);
        window().document().setEncoding(QStringLiteral("GBK"));
        click(row.tool);
        EXPECT_EQ(doc().Text(), QStringLiteral("今天") + QString::fromUtf8(row.inserted) + QStringLiteral("。"))
            << row.tool;
        EXPECT_EQ(window().encodingPane(), "GBK") << row.tool;
    }
}

TEST_F(InsertCommandsTest, ObjectsAndEquationsAreNotSupported)
{
    for (ToolId tool : {ToolId::InsertObject, ToolId::InsertEquation}) {
        doc().setText(QStringLiteral("正文"));
        window().document().setEncoding(QStringLiteral("GBK"));
        prompts.messages.clear();
        click(tool);
        ASSERT_EQ(prompts.messages.size(), 1) << tool;
        EXPECT_EQ(prompts.messages[0].text, "您的系统不支持此项功能！");
        EXPECT_EQ(prompts.messages[0].style, MsgBoxStyle::Exclamation);
        EXPECT_EQ(prompts.messages[0].title, "提示");
        EXPECT_EQ(doc().Text(), "正文");
        EXPECT_EQ(window().encodingPane(), "");
    }
}
