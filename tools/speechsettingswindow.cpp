#include "speechsettingswindow.h"

#include "commands/speechrate.h"
#include "conversion/numbers.h"
#include "platform/windowlook.h"
#include "platform/windowplacement.h"

#include <QLabel>
#include <QScrollBar>

namespace {

// The window was laid out in twips, 15 to a pixel on a 96-dpi screen.
int px(int twips) { return Numbers::twipsToPixels(twips, 96); }

QRect twipsRect(int left, int top, int width, int height) { return {px(left), px(top), px(width), px(height)}; }

} // namespace

SpeechSettingsWindow::SpeechSettingsWindow(SpeechRate& rate, QWidget* parent)
    : QWidget(parent,
              Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                  | Qt::MSWindowsFixedSizeDialogHint)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("语音设置"));
    setFont(QFont(QStringLiteral("宋体"), 9));
    setFixedSize(px(3810), px(1080));

    rateSlider_ = new QScrollBar(Qt::Horizontal, this);
    rateSlider_->setObjectName(QStringLiteral("rateSlider"));
    rateSlider_->setGeometry(twipsRect(1320, 300, 2055, 225));
    rateSlider_->setRange(-100, 100);
    rateSlider_->setSingleStep(1);
    rateSlider_->setPageStep(1);
    rateSlider_->setFocusPolicy(Qt::StrongFocus);
    // Qt's scroll bars turn the arrow keys round; here the right arrow goes faster.
    rateSlider_->setInvertedControls(false);
    // A drag stores its rate once, when the thumb is let go.
    rateSlider_->setTracking(false);

    auto* caption = new QLabel(QStringLiteral("语音速度调整"), this);
    caption->setGeometry(twipsRect(90, 330, 1125, 255));

    auto* hint = new QLabel(QStringLiteral("调整结果在再次朗读时方能生效"), this);
    hint->setGeometry(twipsRect(840, 720, 2655, 255));
    QPalette palette = hint->palette();
    palette.setColor(QPalette::WindowText, QColor(128, 0, 0));
    hint->setPalette(palette);

    // The rate only ever holds a tenth of a slider value (or 5), so this gives back the value that
    // set it and opening the window leaves the rate as it was.
    rateSlider_->setValue(static_cast<int>(Numbers::roundHalfEven(double(rate.value) * 10)));
    connect(rateSlider_, &QScrollBar::valueChanged, this,
            [&rate](int value) { rate.value = static_cast<float>(value / 10.0); });
    rateSlider_->setFocus();
    WindowPlacement::keepOnScreen(*this);
}

void SpeechSettingsWindow::paintEvent(QPaintEvent*) { paintWindowWash(*this); }
