#pragma once
// Top-level windows placed by their frames, as the window manager draws them: a window centred on
// the screen is centred with its title bar and borders, and a window placed at the screen's
// corner has its title bar on the screen. Until the window manager has framed a window, its frame
// is taken to be as wide as those of the program's windows on view, and the window is placed
// again once its own frame is known. Every window placed here opens wholly within the screen's
// area, as far as its size allows.

#include <QRect>
#include <QSize>
#include <optional>

class QWidget;

namespace WindowPlacement {

// The part of the window's screen that windows may take: the screen less its panels.
QRect screenArea(const QWidget& window);

// Centres the window's frame on the screen.
void centre(QWidget& window);

// Puts the frame's top-left corner at `corner` of the screen's area and, when given, makes the
// whole frame `frameSize` large.
void place(QWidget& window, QPoint corner, std::optional<QSize> frameSize = std::nullopt);

// Leaves the window where the window manager puts it, moved only as far as it takes to bring its
// frame wholly within the screen's area as it opens.
void keepOnScreen(QWidget& window);

} // namespace WindowPlacement
