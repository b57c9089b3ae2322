#pragma once
// A long text's copy with room for edits, made aside as soon as the text is in place: the first
// edit of millions of characters then waits for no copy of them, as it would if the copy were
// made when the edit comes (GapText::withRoomAt).

#include "platform/aside.h"
#include "platform/gaptext.h"

#include <QString>
#include <atomic>
#include <memory>
#include <optional>

class ProgressStrip;

class RoomAhead {
public:
    RoomAhead() = default;
    ~RoomAhead() { drop(); }
    RoomAhead(const RoomAhead&) = delete;
    RoomAhead& operator=(const RoomAhead&) = delete;

    // Starts the copy of the text with room at its start, unless it is under way for this text.
    void prepare(const QString& text);
    // Whether the copy made ahead for this text is made.
    bool ready(const QString& text) const { return madeFor(text) && ahead_->work.ended(); }
    // The copy of the text with room at the position: the one made ahead when it was made for
    // this text, else one made now; the strip fills while it is awaited.
    GapText take(const QString& text, qsizetype position, ProgressStrip& strip);

private:
    struct Ahead {
        QString source;
        std::shared_ptr<std::atomic<int>> copied; // thousandths of the copy
        WorkAhead<GapText> work;
    };
    bool madeFor(const QString& text) const;
    void drop();

    std::optional<Ahead> ahead_;
};
