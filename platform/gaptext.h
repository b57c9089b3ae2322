#pragma once
// A text kept up to date edit by edit, with a gap where the last edit was: typing in the middle of
// millions of characters moves only what the gap passes over, not the rest of the text.

#include <QString>
#include <QStringView>
#include <atomic>
#include <optional>

class GapText {
public:
    GapText() = default;
    explicit GapText(QString text) : buffer_(std::move(text)), gapStart_(buffer_.size()) {}

    // The text in a buffer of its own with room for edits at the position, so that the edits
    // that follow copy nothing: what an edit of a text shared with others would first do, here
    // where it may be done aside. Progress, when given, counts thousandths of the copy.
    static GapText withRoomAt(const QString& text, qsizetype position, std::atomic<int>* progress = nullptr);

    qsizetype size() const;
    // False while the text is one string (whole() closes the gap): the next edit then first moves
    // the text after it, or copies all of it when others hold it too.
    bool hasGap() const { return gap_ > 0; }
    // The text as one string, shared with the caller: the gap closes first.
    const QString& whole();
    QString mid(qsizetype position, qsizetype length) const;
    // Replaces `length` characters at `position` by `with`.
    void replace(qsizetype position, qsizetype length, QStringView with);
    // Where the gap stands, and its move there: what an edit at the position does first.
    qsizetype gapPosition() const { return gapStart_; }
    void moveGap(qsizetype position);

    // Edits of a text in one string, shared with others, may be held beside it as one stretch
    // that replaces another, so that an edit need not copy the text first, until the text is
    // given a buffer with room (takeRoom). True when an edit of [from, to) is held so, with
    // those held before it: the stretch stays within PatchCharacters.
    static constexpr qsizetype PatchCharacters = 1 << 20;
    bool holdsEdit(qsizetype from, qsizetype to);
    bool holdsEdits() const { return patch_.has_value(); }
    // The text the edits held are beside, and where they begin.
    const QString& unpatched() const { return buffer_; }
    qsizetype patchPosition() const { return patch_ ? patch_->from : 0; }
    // Takes a copy of unpatched() with room for edits as the text's buffer, the edits held made in it.
    void takeRoom(GapText roomy);

private:
    // The text reads as the buffer with [from, to) replaced by `middle`.
    struct Patch {
        qsizetype from = 0;
        qsizetype to = 0;
        QString middle;
    };

    void openGap(qsizetype position, qsizetype more);

    // The text before the gap, the gap, the text after it.
    QString buffer_;
    qsizetype gapStart_ = 0;
    qsizetype gap_ = 0;
    std::optional<Patch> patch_;
};
