#pragma once
// Another program on an X display pastes by asking the owner of the clipboard for its content,
// which the owner writes into a property of the asker's window. Qt writes it from the window's
// thread, at once or in pieces as large as the display takes in one request (16 MB), and each
// write holds the window until the display has read it. The large transfers of this program's
// clipboard are written instead on threads of their own, each over a connection of its own to the
// display, in pieces of PieceBytes (on the window's thread where no thread can start); the
// window's thread only makes the content, a step at a time or aside where that takes long.

#include <QtGlobal>

namespace ClipboardTransfers {

// Content from this size on goes in pieces of this size, written aside.
inline constexpr qsizetype PieceBytes = 1 << 20;

// Takes the large transfers over from now on; does nothing away from an X display.
void takeOverLargeTransfers();

} // namespace ClipboardTransfers
