#include "platform/stopkey.h"

#include "platform/aside.h"

#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>
#include <algorithm>
#include <iterator>

namespace {

constexpr int LookMilliseconds = 30;

// What the user's hands send: keys, clicks, wheel turns, touches and drops.
constexpr QEvent::Type FromUser[] = {
    QEvent::KeyPress,
    QEvent::KeyRelease,
    QEvent::ShortcutOverride,
    QEvent::Shortcut,
    QEvent::MouseButtonPress,
    QEvent::MouseButtonRelease,
    QEvent::MouseButtonDblClick,
    QEvent::Wheel,
    QEvent::ContextMenu,
    QEvent::TabletPress,
    QEvent::TabletRelease,
    QEvent::TouchBegin,
    QEvent::TouchUpdate,
    QEvent::TouchEnd,
    QEvent::InputMethod,
    QEvent::DragEnter,
    QEvent::DragMove,
    QEvent::Drop,
};

} // namespace

StopKey::StopKey()
{
    if (QCoreApplication* application = QCoreApplication::instance())
        application->installEventFilter(this);
    sinceLook_.start();
}

StopKey::~StopKey()
{
    if (QCoreApplication* application = QCoreApplication::instance())
        application->removeEventFilter(this);
}

bool StopKey::requested()
{
    if (!requested_ && sinceLook_.elapsed() >= LookMilliseconds && QCoreApplication::instance()) {
        // Work is under way while it looks: a close that comes meanwhile waits for its end.
        const UnderWay underWay;
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        sinceLook_.restart();
    }
    return requested_;
}

bool StopKey::eventFilter(QObject*, QEvent* event)
{
    if (std::find(std::begin(FromUser), std::end(FromUser), event->type()) == std::end(FromUser))
        return false;
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape)
        requested_ = true;
    return true;
}
