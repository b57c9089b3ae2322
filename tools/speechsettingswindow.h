#pragma once
// The speech-settings window "语音设置": one slider for the reading rate, the rate x 10. A change
// is stored in the rate at once (after a drag, when the thumb is released) and applies from the
// next reading. The window deletes itself when closed.

#include <QWidget>

class QScrollBar;
struct SpeechRate;

class SpeechSettingsWindow : public QWidget {
    Q_OBJECT
public:
    explicit SpeechSettingsWindow(SpeechRate& rate, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QScrollBar* rateSlider_;
};
