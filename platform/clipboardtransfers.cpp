#include "platform/clipboardtransfers.h"

#include "platform/aside.h"

#include <QAbstractNativeEventFilter>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QPointer>
#include <algorithm>
#include <array>
#include <chrono>
#include <cstdlib>
#include <poll.h>
#include <xcb/xcb.h>

namespace ClipboardTransfers {

namespace {

// How long a transfer waits for the asker to take a piece before it gives up; one whose window
// goes is given up at once.
constexpr auto Patience = std::chrono::seconds(60);

struct Atoms {
    xcb_atom_t clipboard = XCB_ATOM_NONE;
    xcb_atom_t utf8String = XCB_ATOM_NONE;
    xcb_atom_t plainText = XCB_ATOM_NONE;
    xcb_atom_t html = XCB_ATOM_NONE;
    xcb_atom_t incremental = XCB_ATOM_NONE;
    // Motif's clients take no content in pieces.
    xcb_atom_t motifTemporary = XCB_ATOM_NONE;
};

xcb_atom_t atomNamed(xcb_connection_t* connection, const char* name)
{
    xcb_intern_atom_reply_t* reply
        = xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, uint16_t(qstrlen(name)), name), nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return atom;
}

// What one asker asked for, and the content it gets.
struct Transfer {
    xcb_selection_request_event_t request;
    xcb_atom_t property;
    xcb_atom_t incremental;
    QByteArray content;
};

// Waits until the asker deleted the property, which asks for the next piece; false when it does
// not within the patience, its window goes or the connection fails.
bool pieceTaken(xcb_connection_t* connection, const Transfer& transfer)
{
    const auto until = std::chrono::steady_clock::now() + Patience;
    for (;;) {
        while (xcb_generic_event_t* event = xcb_poll_for_event(connection)) {
            const int type = event->response_type & 0x7f;
            const auto* change = reinterpret_cast<const xcb_property_notify_event_t*>(event);
            const bool taken = type == XCB_PROPERTY_NOTIFY && change->window == transfer.request.requestor
                && change->atom == transfer.property && change->state == XCB_PROPERTY_DELETE;
            const bool gone = type == 0 || type == XCB_DESTROY_NOTIFY;
            std::free(event);
            if (gone)
                return false;
            if (taken)
                return true;
        }
        const auto left
            = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
        if (left.count() <= 0 || xcb_connection_has_error(connection))
            return false;
        pollfd readable{xcb_get_file_descriptor(connection), POLLIN, 0};
        poll(&readable, 1, int(left.count()));
    }
}

// The transfer as the clipboard's protocol has it for large content (INCR): the size first, then
// a piece each time the asker has taken the one before, and an empty piece at the end.
void send(xcb_connection_t* connection, const Transfer& transfer)
{
    const xcb_window_t window = transfer.request.requestor;
    const uint32_t watched = XCB_EVENT_MASK_PROPERTY_CHANGE | XCB_EVENT_MASK_STRUCTURE_NOTIFY;
    xcb_change_window_attributes(connection, window, XCB_CW_EVENT_MASK, &watched);
    const uint32_t size = uint32_t(std::min<qsizetype>(transfer.content.size(), UINT32_MAX));
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, transfer.property, transfer.incremental, 32, 1,
                        &size);
    // An event is 32 bytes on the wire, more than the notification's fields.
    std::array<char, 32> event{};
    auto* notify = reinterpret_cast<xcb_selection_notify_event_t*>(event.data());
    notify->response_type = XCB_SELECTION_NOTIFY;
    notify->requestor = window;
    notify->selection = transfer.request.selection;
    notify->target = transfer.request.target;
    notify->property = transfer.property;
    notify->time = transfer.request.time;
    xcb_send_event(connection, 0, window, XCB_EVENT_MASK_NO_EVENT, event.data());
    xcb_flush(connection);
    for (qsizetype offset = 0; pieceTaken(connection, transfer);) {
        const qsizetype piece = std::min(PieceBytes, transfer.content.size() - offset);
        xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, transfer.property, transfer.request.target, 8,
                            uint32_t(piece), transfer.content.constData() + offset);
        xcb_flush(connection);
        if (piece == 0)
            break;
        offset += piece;
    }
}

class LargeTransfers : public QAbstractNativeEventFilter {
public:
    explicit LargeTransfers(const Atoms& atoms) : atoms_(atoms) {}

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override
    {
        if (eventType != "xcb_generic_event_t")
            return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        return (event->response_type & 0x7f) == XCB_SELECTION_REQUEST
            && takenOver(*static_cast<const xcb_selection_request_event_t*>(message));
    }

private:
    // Takes over a request for large text or HTML of this program's clipboard; anything else,
    // small content included, stays Qt's.
    bool takenOver(const xcb_selection_request_event_t& request) const
    {
        const bool clipboard = request.selection == atoms_.clipboard;
        if (!clipboard && request.selection != XCB_ATOM_PRIMARY)
            return false;
        QString format;
        if (request.target == atoms_.utf8String || request.target == atoms_.plainText)
            format = QStringLiteral("text/plain");
        else if (request.target == atoms_.html)
            format = QStringLiteral("text/html");
        else
            return false;
        // An asker that names no property is an old one that takes the content in the target's name.
        const xcb_atom_t property = request.property != XCB_ATOM_NONE ? request.property : request.target;
        QClipboard* board = QGuiApplication::clipboard();
        const QClipboard::Mode mode = clipboard ? QClipboard::Clipboard : QClipboard::Selection;
        if (property == atoms_.motifTemporary || !(clipboard ? board->ownsClipboard() : board->ownsSelection()))
            return false;
        const QMimeData* data = board->mimeData(mode);
        if (!data || !data->hasFormat(format))
            return false;
        Transfer transfer{request, property, atoms_.incremental, data->data(format)};
        if (transfer.content.size() < PieceBytes)
            return false;
        xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
        if (xcb_connection_has_error(connection)) {
            xcb_disconnect(connection);
            return false;
        }
        goAside([connection, transfer = std::move(transfer)] {
            send(connection, transfer);
            // The display takes what was written before it sees the connection go.
            std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
            xcb_disconnect(connection);
        });
        return true;
    }

    Atoms atoms_;
};

} // namespace

void takeOverLargeTransfers()
{
    static QPointer<QCoreApplication> takenOverIn;
    QCoreApplication* application = QCoreApplication::instance();
    if (!application || takenOverIn == application || QGuiApplication::platformName() != u"xcb")
        return;
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection)) {
        xcb_disconnect(connection);
        return;
    }
    const Atoms atoms{atomNamed(connection, "CLIPBOARD"),  atomNamed(connection, "UTF8_STRING"),
                      atomNamed(connection, "text/plain"), atomNamed(connection, "text/html"),
                      atomNamed(connection, "INCR"),       atomNamed(connection, "CLIP_TEMPORARY")};
    xcb_disconnect(connection);
    // Kept for the rest of the program: the filter list it joins goes with the application.
    application->installNativeEventFilter(new LargeTransfers(atoms));
    takenOverIn = application;
}

} // namespace ClipboardTransfers
