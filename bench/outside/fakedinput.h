#pragma once
// Keys and clicks made on the X server through its XTEST extension, as a user's keyboard and mouse
// make them: the server sends them to the window under the pointer or with the focus, and the
// program under test cannot tell them from a user's.
//
// A key is named as `ctrl+shift+a`: modifiers (ctrl, shift, alt) joined by + before a character
// or a key's name (Return, Escape, Tab, BackSpace, Delete, Home, End, Up, Down, Left, Right,
// Page_Up, Page_Down, F1…F12). A character that the keyboard gives with Shift gets Shift.

#include <xcb/xcb.h>

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

class FakedInput {
public:
    FakedInput(xcb_connection_t* connection, xcb_window_t root);

    // False when the server has no XTEST.
    bool available() const { return available_; }

    // Queues the key's presses and releases at `at` (nanoseconds of CLOCK_MONOTONIC); false
    // when the keyboard has no such key.
    bool queueKey(const std::string& name, int64_t at);
    // Queues each character of the text as a key, `interval` nanoseconds apart from `at` on.
    bool queueText(const std::string& text, int64_t at, int64_t interval);
    // Queues a move of the pointer to (x, y) of the root window and a click of its first button.
    void queueClick(int x, int y, int64_t at);

    // When the next queued event is due; -1 when none is queued.
    int64_t nextDue() const;
    // Sends the events due by `now`; true when one of them was the first of a queued key,
    // text or click.
    bool sendDue(int64_t now);

private:
    struct Event {
        int64_t at;
        uint8_t type;
        uint8_t detail;
        int16_t x = 0;
        int16_t y = 0;
        bool first = false;
    };
    // The keycodes of the key and of the modifiers it needs; empty when there is none.
    std::vector<uint8_t> keycodes(const std::string& name) const;
    void queueKeycodes(const std::vector<uint8_t>& codes, int64_t at);

    xcb_connection_t* connection_;
    xcb_window_t root_;
    bool available_ = false;
    uint8_t minKeycode_ = 0;
    int keysymsPerKeycode_ = 0;
    std::vector<uint32_t> keysyms_;
    std::deque<Event> queued_;
};
