#include "windowplacement.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <functional>

namespace {

// The margins of a window's frame: the window manager's once it has framed the window.
QMargins frameMargins(const QWidget& window)
{
    const QWindow* handle = window.windowHandle();
    return handle && window.isVisible() ? handle->frameMargins() : QMargins();
}

// A window not on view yet is taken to get the frame of the program's other windows, unless it
// asked for none.
QMargins expectedFrame(const QWidget& window)
{
    if (const QMargins own = frameMargins(window); !own.isNull() || window.windowFlags() & Qt::FramelessWindowHint)
        return own;
    QMargins widest;
    for (const QWidget* other : QApplication::topLevelWidgets()) {
        if (other == &window || !other->isVisible())
            continue;
        const QMargins m = frameMargins(*other);
        if (m.top() > widest.top())
            widest = m;
    }
    return widest;
}

// The top-left corner nearest to `wanted` that puts a frame of this size wholly within the area;
// a frame larger than the area keeps its top-left corner in it.
QPoint withinArea(QPoint wanted, QSize outer, const QRect& area)
{
    return {std::max(area.left(), std::min(wanted.x(), area.right() + 1 - outer.width())),
            std::max(area.top(), std::min(wanted.y(), area.bottom() + 1 - outer.height()))};
}

// Applies a placement now and once more when the window manager has put its frame around the
// window, which it does after the window is shown.
class FramePlacer : public QObject {
public:
    // Places the window with its frame's margins, its size too when asked.
    using Placement = std::function<void(QWidget&, QMargins, bool sizeToo)>;

    static void apply(QWidget& window, Placement placement)
    {
        auto* placer = dynamic_cast<FramePlacer*>(window.findChild<QObject*>(Name, Qt::FindDirectChildrenOnly));
        if (!placer)
            placer = new FramePlacer(window);
        placer->placement_ = std::move(placement);
        placer->placement_(window, expectedFrame(window), true);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        QWidget& window = *static_cast<QWidget*>(parent());
        const QEvent::Type type = event->type();
        if (watched == &window && type == QEvent::Show)
            watchHandle(window);
        if ((watched != &window && watched != handle_)
            || (type != QEvent::Move && type != QEvent::Resize && type != QEvent::Show && type != QEvent::Expose))
            return false;
        // Until the window manager has framed the window, Qt takes a position given for the frame
        // as the client's, and a window manager may place a window of its own accord when it
        // first shows it: the window is placed again once it is on view with its frame.
        // On a busy machine the window manager may still be settling the window after that (a late
        // placement of its own, a frame put around it after Qt's first move): for a moment after
        // it comes on view, every move or resize puts it back where it belongs.
        const QMargins frame = frameMargins(window);
        const bool firstOnView = type == QEvent::Expose && watched == handle_ && !onView_ && handle_->isExposed();
        const bool framed = !frame.isNull() && frame != framedWith_;
        const bool settling = onView_ && onViewSince_.isValid() && onViewSince_.elapsed() < SettlingMs
            && (type == QEvent::Move || type == QEvent::Resize);
        if (!firstOnView && !framed && !settling)
            return false;
        if (firstOnView) {
            onView_ = true;
            onViewSince_.start();
        }
        framedWith_ = frame;
        placement_(window, frame, framed);
        return false;
    }

private:
    static constexpr QLatin1StringView Name{"framePlacer"};

    explicit FramePlacer(QWidget& window) : QObject(&window)
    {
        setObjectName(Name);
        window.installEventFilter(this);
        watchHandle(window);
    }

    void watchHandle(QWidget& window)
    {
        QWindow* handle = window.windowHandle();
        if (!handle || handle == handle_)
            return;
        handle->installEventFilter(this);
        handle_ = handle;
    }

    static constexpr qint64 SettlingMs = 1000;

    Placement placement_;
    QMargins framedWith_;
    bool onView_ = false;
    QElapsedTimer onViewSince_;
    QPointer<QWindow> handle_;
};

} // namespace

namespace WindowPlacement {

QRect screenArea(const QWidget& window)
{
    const QScreen* screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

void centre(QWidget& window)
{
    FramePlacer::apply(window, [](QWidget& w, QMargins frame, bool) {
        const QSize outer = w.size().grownBy(frame);
        const QRect area = screenArea(w);
        // move() places the frame's corner, wherever the window manager puts the client in it.
        w.move(
            withinArea({area.x() + (area.width() - outer.width()) / 2, area.y() + (area.height() - outer.height()) / 2},
                       outer, area));
    });
}

void place(QWidget& window, QPoint corner, std::optional<QSize> frameSize)
{
    FramePlacer::apply(window, [corner, frameSize](QWidget& w, QMargins frame, bool sizeToo) {
        if (frameSize && sizeToo)
            w.resize(frameSize->shrunkBy(frame));
        const QRect area = screenArea(w);
        w.move(withinArea(area.topLeft() + corner, w.size().grownBy(frame), area));
    });
}

void keepOnScreen(QWidget& window)
{
    FramePlacer::apply(window, [](QWidget& w, QMargins frame, bool) {
        // Where the window manager puts the window is known once it is on view.
        if (!w.isVisible())
            return;
        const QPoint corner = w.pos();
        const QPoint within = withinArea(corner, w.size().grownBy(frame), screenArea(w));
        if (within != corner)
            w.move(within);
    });
}

} // namespace WindowPlacement
