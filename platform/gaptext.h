#pragma once
// A text kept up to date edit by edit, with a gap where the last edit was: typing in the middle of
// millions of characters moves only what the gap passes over, not the rest of the text.

#include <QString>
#include <QStringView>
#include <atomic>

class GapText {
public:
    GapText() = default;
    explicit GapText(QString text) : buffer_(std::move(text)), gapStart_(buffer_.size()) {}

    // The text in a buffer of its own with room for edits at the position, so that the edits
    // that follow copy nothing: what an edit of a text shared with others would first do, here
    // where it may be done aside. Progress, when given, counts thousandths of the copy.
    static GapText withRoomAt(const QString& text, qsizetype position, std::atomic<int>* progress = nullptr);

    qsizetype size() const { return buffer_.size() - gap_; }
    // False while the text is one string (whole() closes the gap): the next edit then first moves
    // the text after it, or copies all of it when others hold it too.
    bool hasGap() const { return gap_ > 0; }
    // The text as one string, shared with the caller: the gap closes first.
    const QString& whole();
    QString mid(qsizetype position, qsizetype length) const;
    // Replaces `length` characters at `position` by `with`.
    void replace(qsizetype position, qsizetype length, QStringView with);

private:
    void moveGap(qsizetype position);
    void openGap(qsizetype position, qsizetype more);

    // The text before the gap, the gap, the text after it.
    QString buffer_;
    qsizetype gapStart_ = 0;
    qsizetype gap_ = 0;
};
