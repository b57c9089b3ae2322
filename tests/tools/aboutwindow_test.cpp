#include "support/openedurls.h"
#include "tools/aboutwindow.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QTest>
#include <gtest/gtest.h>

namespace {

const QColor Navy(0, 0, 128);
const QColor Blue(0, 0, 255);

class AboutWindowTest : public ::testing::Test {
protected:
    ~AboutWindowTest() override { delete window; }

    QLabel* label(const char* name) const
    {
        auto* found = window->findChild<QLabel*>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    QColor colour(const char* name) const { return label(name)->palette().color(QPalette::WindowText); }
    void pointAt(const char* name) const
    {
        QLabel* target = label(name);
        QMouseEvent move(QEvent::MouseMove, QPointF(2, 2), target->mapToGlobal(QPointF(2, 2)), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &move);
    }

    QPointer<AboutWindow> window = new AboutWindow;
};

TEST_F(AboutWindowTest, ShowsVersionLanguageComputerAndTheStoredTexts)
{
    EXPECT_EQ(window->windowTitle(), " 关于墨舟");
    EXPECT_EQ(label("version")->text(), "v3.0");
    EXPECT_EQ(label("creditLine")->text(), "为中文用户打造的文字处理器");
    EXPECT_EQ(label("homePageLink")->text(), "主页：https://mozhou.example");
    EXPECT_EQ(label("mailLink")->text(), "邮箱：support@mozhou.example");
    ASSERT_FALSE(QSysInfo::machineHostName().isEmpty());
    EXPECT_EQ(label("information")->text(), "语言环境：中文简体\r\n计算机名：" + QSysInfo::machineHostName());
    EXPECT_EQ(AboutWindow::informationText(AboutWindow::MachineName(QString())),
              "语言环境：中文简体\r\n计算机名：(未知)");
}

TEST_F(AboutWindowTest, TheLinkUnderThePointerTurnsBlueUntilAnotherTextIsPointedAt)
{
    struct Row {
        const char* pointed;
        QColor mail;
        QColor homePage;
    };
    const Row rows[] = {
        // clang-format off
        {"mailLink", Blue, Navy},    {"homePageLink", Navy, Blue}, {"creditLine", Navy, Navy},
        {"homePageLink", Navy, Blue}, {"version", Navy, Blue},     {"information", Navy, Navy},
        // clang-format on
    };
    EXPECT_EQ(colour("mailLink"), Navy);
    EXPECT_EQ(colour("homePageLink"), Navy);
    for (const Row& row : rows) {
        pointAt(row.pointed);
        EXPECT_EQ(colour("mailLink"), row.mail) << row.pointed;
        EXPECT_EQ(colour("homePageLink"), row.homePage) << row.pointed;
    }
}

TEST(AboutWindowClicks, EveryTextClosesTheWindowAndLinksOpenFirst)
{
    struct Row {
        const char* clicked;
        const char* opened;
    };
    const Row rows[] = {{"mailLink", "mailto:support@mozhou.example"},
                        {"homePageLink", "https://mozhou.example"},
                        {"creditLine", nullptr},
                        {"information", nullptr}};
    for (const Row& row : rows) {
        OpenedUrls opened;
        QPointer<AboutWindow> window = new AboutWindow;
        QTest::mouseClick(window->findChild<QLabel*>(QString::fromLatin1(row.clicked)), Qt::LeftButton);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(window.isNull()) << row.clicked;
        EXPECT_EQ(opened.urls, row.opened ? QList<QUrl>{QUrl(QString::fromLatin1(row.opened))} : QList<QUrl>{})
            << row.clicked;
        delete window;
    }
}

} // namespace
