#include "commands/speechrate.h"
#include "tools/speechsettingswindow.h"

#include <QLabel>
#include <QPointer>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class SpeechSettings : public testing::Test {
protected:
    SpeechRate rate;

    static QScrollBar* slider(QWidget& window) { return window.findChild<QScrollBar*>(QStringLiteral("rateSlider")); }
};

TEST_F(SpeechSettings, showsItsCaptionsAndOpensAtTheRate)
{
    SpeechSettingsWindow window(rate);
    EXPECT_EQ(window.windowTitle(), QStringLiteral("语音设置"));
    QStringList captions;
    for (const QLabel* label : window.findChildren<QLabel*>())
        captions << label->text();
    EXPECT_TRUE(captions.contains(QStringLiteral("语音速度调整")));
    EXPECT_TRUE(captions.contains(QStringLiteral("调整结果在再次朗读时方能生效")));
    EXPECT_EQ(slider(window)->minimum(), -100);
    EXPECT_EQ(slider(window)->maximum(), 100);
    EXPECT_EQ(slider(window)->value(), 50);
    EXPECT_EQ(window.focusWidget(), slider(window));
    EXPECT_EQ(rate.value, 5.0f);
}

TEST_F(SpeechSettings, opensAtTheRateTimesTenWithoutChangingIt)
{
    const struct {
        float rate;
        int slider;
    } rows[]
        = {{-3.5f, -35}, {0.3f, 3}, {-0.1f, -1}, {0, 0}, {10, 100}, {-10, -100}, {0.25f, 2}, {0.75f, 8}, {-0.25f, -2}};
    for (const auto& row : rows) {
        rate.value = row.rate;
        SpeechSettingsWindow window(rate);
        EXPECT_EQ(slider(window)->value(), row.slider) << row.rate;
        EXPECT_EQ(rate.value, row.rate);
    }
}

TEST_F(SpeechSettings, sliderSetsTheRateTheNextReadingUses)
{
    const struct {
        int slider;
        float rate;
        int voiceRate;
    } rows[] = {{-30, -3, -3},    {25, 2.5f, 2}, {35, 3.5f, 4}, {5, 0.5f, 0},    {-5, -0.5f, 0},
                {-15, -1.5f, -2}, {1, 0.1f, 0},  {100, 10, 10}, {-100, -10, -10}};
    SpeechSettingsWindow window(rate);
    for (const auto& row : rows) {
        slider(window)->setValue(row.slider);
        EXPECT_EQ(rate.value, row.rate) << row.slider;
        EXPECT_EQ(rate.voiceRate(), row.voiceRate) << row.slider;
    }
}

TEST_F(SpeechSettings, keysStepByATenthAndADragStoresOnRelease)
{
    SpeechSettingsWindow window(rate);
    QScrollBar* bar = slider(window);
    QTest::keyClick(bar, Qt::Key_Right);
    EXPECT_EQ(rate.value, 5.1f);
    QTest::keyClick(bar, Qt::Key_Left);
    QTest::keyClick(bar, Qt::Key_Left);
    EXPECT_EQ(rate.value, 4.9f);

    bar->setSliderDown(true);
    bar->setSliderPosition(-20);
    EXPECT_EQ(rate.value, 4.9f) << "stored while dragging";
    bar->setSliderDown(false);
    EXPECT_EQ(rate.value, -2.0f);
}

TEST_F(SpeechSettings, closedAndOpenedAgainKeepsTheRate)
{
    QPointer<SpeechSettingsWindow> window = new SpeechSettingsWindow(rate);
    window->show();
    slider(*window)->setValue(-50);
    window->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window.isNull()) << "the closed window stays";
    EXPECT_EQ(rate.value, -5.0f);

    SpeechSettingsWindow reopened(rate);
    EXPECT_EQ(slider(reopened)->value(), -50);
}

} // namespace
