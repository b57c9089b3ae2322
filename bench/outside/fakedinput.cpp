#include "fakedinput.h"

#include <xcb/xtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <memory>

namespace {

constexpr uint32_t ShiftKeysym = 0xffe1;

uint32_t keysymOf(const std::string& name)
{
    static const std::map<std::string, uint32_t> named = {
        {"ctrl", 0xffe3},      {"shift", ShiftKeysym}, {"alt", 0xffe9},    {"Return", 0xff0d}, {"Escape", 0xff1b},
        {"Tab", 0xff09},       {"BackSpace", 0xff08},  {"Delete", 0xffff}, {"Home", 0xff50},   {"End", 0xff57},
        {"Left", 0xff51},      {"Up", 0xff52},         {"Right", 0xff53},  {"Down", 0xff54},   {"Page_Up", 0xff55},
        {"Page_Down", 0xff56}, {"space", 0x20},        {"plus", 0x2b},
    };
    if (const auto found = named.find(name); found != named.end())
        return found->second;
    if (name.size() > 1 && name[0] == 'F')
        if (const int number = std::atoi(name.c_str() + 1); number >= 1 && number <= 12)
            return 0xffbe + uint32_t(number - 1);
    // Latin-1 characters are their own keysyms.
    if (name.size() == 1 && uint8_t(name[0]) >= 0x20 && uint8_t(name[0]) < 0x7f)
        return uint8_t(name[0]);
    return 0;
}

std::vector<std::string> split(const std::string& text, char separator)
{
    std::vector<std::string> parts;
    std::size_t from = 0;
    for (std::size_t at = text.find(separator); at != std::string::npos; at = text.find(separator, from)) {
        // A separator standing last is the key itself (ctrl++).
        if (at + 1 == text.size())
            break;
        parts.push_back(text.substr(from, at - from));
        from = at + 1;
    }
    parts.push_back(text.substr(from));
    return parts;
}

} // namespace

FakedInput::FakedInput(xcb_connection_t* connection, xcb_window_t root) : connection_(connection), root_(root)
{
    const xcb_query_extension_reply_t* test = xcb_get_extension_data(connection, &xcb_test_id);
    available_ = test && test->present;
    const xcb_setup_t* setup = xcb_get_setup(connection);
    minKeycode_ = setup->min_keycode;
    const auto count = uint8_t(setup->max_keycode - setup->min_keycode + 1);
    std::unique_ptr<xcb_get_keyboard_mapping_reply_t, decltype(&std::free)> mapping(
        xcb_get_keyboard_mapping_reply(connection, xcb_get_keyboard_mapping(connection, minKeycode_, count), nullptr),
        &std::free);
    if (!mapping)
        return;
    keysymsPerKeycode_ = mapping->keysyms_per_keycode;
    const xcb_keysym_t* keysyms = xcb_get_keyboard_mapping_keysyms(mapping.get());
    keysyms_.assign(keysyms, keysyms + xcb_get_keyboard_mapping_keysyms_length(mapping.get()));
}

std::vector<uint8_t> FakedInput::keycodes(const std::string& name) const
{
    // The keycode giving the keysym in the first column, or in the second with Shift.
    const auto find = [this](uint32_t keysym, bool& shifted) -> uint8_t {
        for (int column : {0, 1})
            for (std::size_t i = 0; keysymsPerKeycode_ > column && i + std::size_t(column) < keysyms_.size();
                 i += std::size_t(keysymsPerKeycode_))
                if (keysyms_[i + std::size_t(column)] == keysym) {
                    shifted = column == 1;
                    return uint8_t(minKeycode_ + i / std::size_t(keysymsPerKeycode_));
                }
        return 0;
    };
    std::vector<uint8_t> codes;
    bool shifted = false;
    for (const std::string& part : split(name, '+')) {
        const uint32_t keysym = keysymOf(part);
        const uint8_t code = keysym ? find(keysym, shifted) : 0;
        if (code == 0)
            return {};
        codes.push_back(code);
    }
    bool unshifted = false;
    if (shifted) {
        const uint8_t shift = find(ShiftKeysym, unshifted);
        if (std::find(codes.begin(), codes.end(), shift) == codes.end())
            codes.insert(codes.begin(), shift);
    }
    return codes;
}

void FakedInput::queueKeycodes(const std::vector<uint8_t>& codes, int64_t at)
{
    for (const uint8_t code : codes)
        queued_.push_back({at, XCB_KEY_PRESS, code});
    for (auto code = codes.rbegin(); code != codes.rend(); ++code)
        queued_.push_back({at, XCB_KEY_RELEASE, *code});
    queued_[queued_.size() - 2 * codes.size()].first = true;
}

bool FakedInput::queueKey(const std::string& name, int64_t at)
{
    const std::vector<uint8_t> codes = keycodes(name);
    if (codes.empty())
        return false;
    queueKeycodes(codes, at);
    return true;
}

bool FakedInput::queueText(const std::string& text, int64_t at, int64_t interval)
{
    std::vector<std::vector<uint8_t>> keys;
    for (const char c : text) {
        keys.push_back(keycodes(std::string(1, c)));
        if (keys.back().empty())
            return false;
    }
    const std::size_t first = queued_.size();
    for (std::size_t i = 0; i < keys.size(); ++i)
        queueKeycodes(keys[i], at + int64_t(i) * interval);
    // One report for the text: its first key.
    for (std::size_t i = first + 1; i < queued_.size(); ++i)
        queued_[i].first = false;
    return true;
}

void FakedInput::queueClick(int x, int y, int64_t at)
{
    queued_.push_back({at, XCB_MOTION_NOTIFY, 0, int16_t(x), int16_t(y), true});
    queued_.push_back({at, XCB_BUTTON_PRESS, 1});
    queued_.push_back({at, XCB_BUTTON_RELEASE, 1});
}

int64_t FakedInput::nextDue() const { return queued_.empty() ? -1 : queued_.front().at; }

bool FakedInput::sendDue(int64_t now)
{
    bool first = false;
    while (!queued_.empty() && queued_.front().at <= now) {
        const Event event = queued_.front();
        queued_.pop_front();
        xcb_test_fake_input(connection_, event.type, event.detail, XCB_CURRENT_TIME,
                            event.type == XCB_MOTION_NOTIFY ? root_ : xcb_window_t(XCB_WINDOW_NONE), event.x, event.y,
                            0);
        first = first || event.first;
    }
    xcb_flush(connection_);
    return first;
}
