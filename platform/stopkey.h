#pragma once
// Esc stops the work in hand. While a StopKey lives, the work asks it now and then whether to
// stop; asking lets the window's pending events run about every 30 ms, the user's among them so
// that Esc is heard, and every other key, click, wheel turn and drop is dropped: nothing the user
// does meanwhile starts anything, as while any long work runs.

#include <QElapsedTimer>
#include <QObject>

class StopKey : public QObject {
public:
    StopKey();
    ~StopKey() override;
    StopKey(const StopKey&) = delete;
    StopKey& operator=(const StopKey&) = delete;

    // Whether Esc was pressed, or stopping asked for otherwise (a window of the work closed).
    bool requested();
    void request() { requested_ = true; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool requested_ = false;
    QElapsedTimer sinceLook_;
};
