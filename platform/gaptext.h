#pragma once
// A text kept up to date edit by edit, with a gap where the last edit was: typing in the middle of
// millions of characters moves only what the gap passes over, not the rest of the text.

#include <QString>
#include <QStringView>

class GapText {
public:
    GapText() = default;
    explicit GapText(QString text) : buffer_(std::move(text)), gapStart_(buffer_.size()) {}

    qsizetype size() const { return buffer_.size() - gap_; }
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
