#include "platform/gaptext.h"

#include <algorithm>
#include <cstring>

namespace {
// Room opened when the gap fills: enough that typing rarely grows the text's buffer.
constexpr qsizetype SmallestGap = 64 * 1024;
}

const QString& GapText::whole()
{
    if (gap_ > 0) {
        moveGap(size());
        buffer_.truncate(gapStart_);
        gap_ = 0;
    }
    return buffer_;
}

QString GapText::mid(qsizetype position, qsizetype length) const
{
    const qsizetype before = std::clamp<qsizetype>(gapStart_ - position, 0, length);
    QString out;
    out.reserve(length);
    out.append(QStringView(buffer_).sliced(position, before));
    out.append(QStringView(buffer_).sliced(position + before + gap_, length - before));
    return out;
}

void GapText::moveGap(qsizetype position)
{
    if (position == gapStart_)
        return;
    QChar* data = buffer_.data();
    if (position < gapStart_)
        std::memmove(data + position + gap_, data + position, (gapStart_ - position) * sizeof(QChar));
    else
        std::memmove(data + gapStart_, data + gapStart_ + gap_, (position - gapStart_) * sizeof(QChar));
    gapStart_ = position;
}

void GapText::replace(qsizetype position, qsizetype length, QStringView with)
{
    if (with.size() > gap_ + length) {
        // A buffer of its own with a wider gap at the place of the edit.
        const qsizetype gap = std::max(SmallestGap, size() / 64) + with.size();
        QString wider(size() + gap, Qt::Uninitialized);
        QChar* out = wider.data();
        const QString& text = whole();
        std::memcpy(out, text.constData(), position * sizeof(QChar));
        std::memcpy(out + position + gap, text.constData() + position, (text.size() - position) * sizeof(QChar));
        buffer_ = std::move(wider);
        gapStart_ = position;
        gap_ = gap;
    } else {
        moveGap(position);
    }
    gap_ += length;
    std::memcpy(buffer_.data() + gapStart_, with.data(), with.size() * sizeof(QChar));
    gapStart_ += with.size();
    gap_ -= with.size();
}
