// A second X client that watches a window from outside its process: every 20 ms it sends the
// window a _NET_WM_PING, as window managers do to find windows that hang, and times the answer.
// A Qt program answers pings on its window thread, so an answer that takes long is a window that
// stood still that long, whatever the program thinks of itself. It can also paste, as another
// program would, what the window's program holds on the clipboard; press keys and click as a
// user does (fakedinput.h); and tell when anything was drawn on the screen.
//
//   windowping WINDOW-ID
//
// Lines on standard output (times in nanoseconds of CLOCK_MONOTONIC, the clock every process of
// the machine shares):
//   pong SENT ANSWERED             a ping and its answer
//   pasted BYTES HASH PIECE START END
//                                  a paste asked for on standard input: the bytes it brought (-1
//                                  when the owner refused), their FNV-1a hash in hexadecimal, the
//                                  largest piece they came in
//   sent TIME                      the first press of a key, text or click asked for was made
//   drawn TIME X Y WIDTH HEIGHT    a rectangle of the screen was drawn on (the DAMAGE extension
//                                  on the root window, which sees every window's drawing)
// Lines read on standard input:
//   paste TARGET [FILE]            asks the clipboard's owner for TARGET (UTF8_STRING, text/html…)
//                                  and writes what came into FILE, when one is named
//   key NAME                       presses and releases the key (ctrl+a, Return, F5…)
//   type TEXT INTERVAL             types the characters of TEXT, INTERVAL milliseconds apart
//   click X Y                      moves the pointer to (X, Y) of the screen and clicks there
//   quit
//
// Answers come back to the root window with the event mask StructureNotify, which any client may
// select there. Only pings of ours are counted: they carry a mark of their own.
#include "fakedinput.h"

#include <xcb/damage.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <map>
#include <memory>
#include <poll.h>
#include <string>
#include <unistd.h>

namespace {

constexpr int64_t PingInterval = 20'000'000;
constexpr uint32_t OurMark = 0x4d5a5047; // "MZPG"

int64_t now()
{
    timespec time{};
    clock_gettime(CLOCK_MONOTONIC, &time);
    return int64_t(time.tv_sec) * 1'000'000'000 + time.tv_nsec;
}

template <typename T>
using Reply = std::unique_ptr<T, decltype(&std::free)>;

template <typename T>
Reply<T> owned(T* reply)
{
    return Reply<T>(reply, &std::free);
}

xcb_atom_t atom(xcb_connection_t* connection, const std::string& name)
{
    auto reply = owned(xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, uint16_t(name.size()), name.c_str()), nullptr));
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

// A paste from the clipboard's owner: the whole value at once, or in steps (INCR) for a large one.
struct Paste {
    enum class Stage { None, AwaitingNotify, Incremental };
    Stage stage = Stage::None;
    int64_t started = 0;
    int64_t bytes = 0;
    int64_t largestPiece = 0;
    uint64_t hash = 14695981039346656037ull;
    std::FILE* kept = nullptr;

    void add(const uint8_t* data, int length)
    {
        bytes += length;
        largestPiece = std::max<int64_t>(largestPiece, length);
        for (int i = 0; i < length; ++i)
            hash = (hash ^ data[i]) * 1099511628211ull;
        if (kept)
            std::fwrite(data, 1, std::size_t(length), kept);
    }
};

class Pinger {
public:
    Pinger(xcb_connection_t* connection, xcb_window_t target)
        : connection_(connection), target_(target),
          root_(xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root), faked_(connection, root_)
    {
        const uint32_t rootMask = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
        xcb_change_window_attributes(connection, root_, XCB_CW_EVENT_MASK, &rootMask);
        own_ = xcb_generate_id(connection);
        const uint32_t ownMask = XCB_EVENT_MASK_PROPERTY_CHANGE;
        xcb_create_window(connection, XCB_COPY_FROM_PARENT, own_, root_, 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                          XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &ownMask);
        protocols_ = atom(connection, "WM_PROTOCOLS");
        ping_ = atom(connection, "_NET_WM_PING");
        clipboard_ = atom(connection, "CLIPBOARD");
        incr_ = atom(connection, "INCR");
        property_ = atom(connection, "MOZHOU_WINDOWPING_PASTE");
        watchDrawing();
        xcb_flush(connection);
    }

    int run()
    {
        int64_t next = now();
        for (;;) {
            if (now() >= next) {
                sendPing();
                next += PingInterval;
            }
            if (const int64_t due = faked_.nextDue(); due >= 0 && due <= now()) {
                const int64_t sent = now();
                if (faked_.sendDue(sent))
                    std::printf("sent %" PRId64 "\n", sent);
                std::fflush(stdout);
            }
            pollfd waits[2] = {{xcb_get_file_descriptor(connection_), POLLIN, 0}, {STDIN_FILENO, POLLIN, 0}};
            int64_t wake = next;
            if (const int64_t due = faked_.nextDue(); due >= 0)
                wake = std::min(wake, due);
            const int64_t wait = std::max<int64_t>(0, wake - now());
            if (poll(waits, 2, int(wait / 1'000'000) + 1) < 0)
                continue;
            while (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) {
                handle(event);
                std::free(event);
            }
            if (xcb_connection_has_error(connection_))
                return 1;
            if (waits[1].revents & (POLLIN | POLLHUP)) {
                if (!readCommands())
                    return 0;
            }
        }
    }

private:
    // Every drawing on the screen is reported as a rectangle of its own, as it comes.
    void watchDrawing()
    {
        const xcb_query_extension_reply_t* damage = xcb_get_extension_data(connection_, &xcb_damage_id);
        if (!damage || !damage->present)
            return;
        owned(xcb_damage_query_version_reply(
            connection_, xcb_damage_query_version(connection_, XCB_DAMAGE_MAJOR_VERSION, XCB_DAMAGE_MINOR_VERSION),
            nullptr));
        damageNotify_ = uint8_t(damage->first_event + XCB_DAMAGE_NOTIFY);
        xcb_damage_create(connection_, xcb_generate_id(connection_), root_, XCB_DAMAGE_REPORT_LEVEL_RAW_RECTANGLES);
    }

    void sendPing()
    {
        xcb_client_message_event_t ping{};
        ping.response_type = XCB_CLIENT_MESSAGE;
        ping.format = 32;
        ping.window = target_;
        ping.type = protocols_;
        ping.data.data32[0] = ping_;
        ping.data.data32[1] = XCB_CURRENT_TIME;
        ping.data.data32[2] = target_;
        ping.data.data32[3] = OurMark;
        ping.data.data32[4] = ++serial_;
        sent_[serial_] = now();
        xcb_send_event(connection_, 0, target_, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&ping));
        xcb_flush(connection_);
    }

    void handle(const xcb_generic_event_t* event)
    {
        if (damageNotify_ != 0 && (event->response_type & 0x7f) == damageNotify_) {
            const auto* damage = reinterpret_cast<const xcb_damage_notify_event_t*>(event);
            std::printf("drawn %" PRId64 " %d %d %d %d\n", now(), damage->area.x, damage->area.y, damage->area.width,
                        damage->area.height);
            std::fflush(stdout);
            return;
        }
        switch (event->response_type & 0x7f) {
        case XCB_CLIENT_MESSAGE: {
            const auto* message = reinterpret_cast<const xcb_client_message_event_t*>(event);
            if (message->type != protocols_ || message->data.data32[0] != ping_ || message->data.data32[3] != OurMark)
                return;
            const auto sent = sent_.find(message->data.data32[4]);
            if (sent == sent_.end())
                return;
            std::printf("pong %" PRId64 " %" PRId64 "\n", sent->second, now());
            std::fflush(stdout);
            sent_.erase(sent);
            return;
        }
        case XCB_SELECTION_NOTIFY: {
            const auto* notify = reinterpret_cast<const xcb_selection_notify_event_t*>(event);
            if (paste_.stage != Paste::Stage::AwaitingNotify || notify->requestor != own_)
                return;
            if (notify->property == XCB_ATOM_NONE) {
                paste_.bytes = -1;
                finishPaste();
                return;
            }
            readPasted(true);
            return;
        }
        case XCB_PROPERTY_NOTIFY: {
            const auto* change = reinterpret_cast<const xcb_property_notify_event_t*>(event);
            if (paste_.stage == Paste::Stage::Incremental && change->window == own_ && change->atom == property_
                && change->state == XCB_PROPERTY_NEW_VALUE)
                readPasted(false);
            return;
        }
        default: return;
        }
    }

    // Reads the property the owner wrote, deleting it, which asks an incremental owner for more.
    void readPasted(bool first)
    {
        auto reply = owned(xcb_get_property_reply(
            connection_,
            xcb_get_property(connection_, 1, own_, property_, XCB_GET_PROPERTY_TYPE_ANY, 0, UINT32_MAX / 4), nullptr));
        xcb_flush(connection_);
        if (!reply) {
            paste_.bytes = -1;
            finishPaste();
            return;
        }
        if (first && reply->type == incr_) {
            paste_.stage = Paste::Stage::Incremental;
            return;
        }
        const int length = xcb_get_property_value_length(reply.get());
        paste_.add(static_cast<const uint8_t*>(xcb_get_property_value(reply.get())), length);
        if (first || length == 0)
            finishPaste();
    }

    void finishPaste()
    {
        if (paste_.kept)
            std::fclose(paste_.kept);
        std::printf("pasted %" PRId64 " %016" PRIx64 " %" PRId64 " %" PRId64 " %" PRId64 "\n", paste_.bytes,
                    paste_.hash, paste_.largestPiece, paste_.started, now());
        std::fflush(stdout);
        paste_ = Paste();
    }

    void startPaste(const std::string& target, const std::string& file)
    {
        paste_ = Paste();
        paste_.stage = Paste::Stage::AwaitingNotify;
        if (!file.empty())
            paste_.kept = std::fopen(file.c_str(), "wb");
        paste_.started = now();
        xcb_delete_property(connection_, own_, property_);
        xcb_convert_selection(connection_, own_, clipboard_, atom(connection_, target), property_, XCB_CURRENT_TIME);
        xcb_flush(connection_);
    }

    // False once standard input ends or says quit.
    bool readCommands()
    {
        char buffer[4096];
        const ssize_t length = read(STDIN_FILENO, buffer, sizeof buffer);
        if (length <= 0)
            return false;
        commandText_.append(buffer, std::size_t(length));
        for (std::size_t end = commandText_.find('\n'); end != std::string::npos; end = commandText_.find('\n')) {
            const std::string line = commandText_.substr(0, end);
            commandText_.erase(0, end + 1);
            if (line == "quit")
                return false;
            if (line.rfind("key ", 0) == 0 && !faked_.queueKey(line.substr(4), now()))
                std::fprintf(stderr, "windowping: no key %s\n", line.substr(4).c_str());
            if (line.rfind("type ", 0) == 0) {
                const std::size_t blank = line.rfind(' ');
                if (!faked_.queueText(line.substr(5, blank - 5), now(),
                                      std::strtoll(line.c_str() + blank + 1, nullptr, 10) * 1'000'000))
                    std::fprintf(stderr, "windowping: cannot type %s\n", line.c_str());
            }
            if (line.rfind("click ", 0) == 0) {
                int x = 0;
                int y = 0;
                if (std::sscanf(line.c_str() + 6, "%d %d", &x, &y) == 2)
                    faked_.queueClick(x, y, now());
            }
            if (line.rfind("paste ", 0) == 0) {
                const std::string words = line.substr(6);
                const std::size_t blank = words.find(' ');
                startPaste(words.substr(0, blank),
                           blank == std::string::npos ? std::string() : words.substr(blank + 1));
            }
        }
        return true;
    }

    xcb_connection_t* connection_;
    xcb_window_t target_;
    xcb_window_t root_;
    FakedInput faked_;
    uint8_t damageNotify_ = 0;
    xcb_window_t own_ = XCB_WINDOW_NONE;
    xcb_atom_t protocols_ = XCB_ATOM_NONE;
    xcb_atom_t ping_ = XCB_ATOM_NONE;
    xcb_atom_t clipboard_ = XCB_ATOM_NONE;
    xcb_atom_t incr_ = XCB_ATOM_NONE;
    xcb_atom_t property_ = XCB_ATOM_NONE;
    uint32_t serial_ = 0;
    std::map<uint32_t, int64_t> sent_;
    Paste paste_;
    std::string commandText_;
};

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: windowping WINDOW-ID\n");
        return 2;
    }
    const auto target = xcb_window_t(std::strtoul(argv[1], nullptr, 0));
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection)) {
        std::fprintf(stderr, "windowping: no X display\n");
        return 1;
    }
    const int result = Pinger(connection, target).run();
    xcb_disconnect(connection);
    return result;
}
