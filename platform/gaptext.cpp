#include "platform/gaptext.h"

#include <algorithm>
#include <cstring>

namespace {
// Room opened when the gap fills: enough that typing rarely grows the text's buffer.
constexpr qsizetype SmallestGap = 64 * 1024;
} // namespace

GapText GapText::withRoomAt(const QString& text, qsizetype position, std::atomic<int>* progress)
{
    constexpr qsizetype Piece = 1 << 22;
    const qsizetype length = text.size();
    const qsizetype gap = std::max(SmallestGap, length / 64);
    GapText result;
    result.buffer_ = QString(length + gap, Qt::Uninitialized);
    QChar* out = result.buffer_.data();
    for (qsizetype at = 0; at < length; at += Piece) {
        const qsizetype end = std::min(length, at + Piece);
        const qsizetype into = at < position ? at : at + gap;
        // A piece that holds the position is copied in its two parts.
        if (at < position && end > position) {
            std::memcpy(out + at, text.constData() + at, (position - at) * sizeof(QChar));
            std::memcpy(out + position + gap, text.constData() + position, (end - position) * sizeof(QChar));
        } else {
            std::memcpy(out + into, text.constData() + at, (end - at) * sizeof(QChar));
        }
        if (progress)
            *progress = int(1000 * end / length);
    }
    result.gapStart_ = position;
    result.gap_ = gap;
    return result;
}

qsizetype GapText::size() const
{
    const qsizetype patched = patch_ ? patch_->middle.size() - (patch_->to - patch_->from) : 0;
    return buffer_.size() - gap_ + patched;
}

bool GapText::holdsEdit(qsizetype from, qsizetype to)
{
    if (gap_ > 0)
        return false;
    if (!patch_) {
        if (to - from > PatchCharacters)
            return false;
        patch_ = Patch{from, from, {}};
        return true;
    }
    const qsizetype middleEnd = patch_->from + patch_->middle.size();
    return std::max(to, middleEnd) - std::min(from, patch_->from) <= PatchCharacters;
}

void GapText::takeRoom(GapText roomy)
{
    if (patch_)
        roomy.replace(patch_->from, patch_->to - patch_->from, patch_->middle);
    *this = std::move(roomy);
}

const QString& GapText::whole()
{
    if (patch_) {
        QString patched;
        patched.reserve(size());
        patched.append(QStringView(buffer_).first(patch_->from));
        patched.append(patch_->middle);
        patched.append(QStringView(buffer_).sliced(patch_->to));
        buffer_ = std::move(patched);
        patch_.reset();
    }
    if (gap_ > 0) {
        moveGap(size());
        buffer_.truncate(gapStart_);
        gap_ = 0;
    }
    return buffer_;
}

QString GapText::mid(qsizetype position, qsizetype length) const
{
    if (patch_) {
        // Before the patch, in it, after it.
        QString out;
        out.reserve(length);
        const qsizetype end = position + length;
        const qsizetype middleEnd = patch_->from + patch_->middle.size();
        qsizetype at = position;
        if (at < patch_->from) {
            const qsizetype taken = std::min(end, patch_->from) - at;
            out.append(QStringView(buffer_).sliced(at, taken));
            at += taken;
        }
        if (at < end && at < middleEnd) {
            const qsizetype taken = std::min(end, middleEnd) - at;
            out.append(QStringView(patch_->middle).sliced(at - patch_->from, taken));
            at += taken;
        }
        if (at < end)
            out.append(QStringView(buffer_).sliced(at - middleEnd + patch_->to, end - at));
        return out;
    }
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

// Room for `more` characters at the position: in the buffer's own allocation when nobody else
// holds it and it has the room, else in a buffer of its own with a wider gap.
void GapText::openGap(qsizetype position, qsizetype more)
{
    const QString& text = whole();
    const qsizetype length = text.size();
    if (buffer_.isDetached() && buffer_.capacity() - length >= more) {
        const qsizetype room = buffer_.capacity() - length;
        buffer_.resize(buffer_.capacity());
        QChar* data = buffer_.data();
        std::memmove(data + position + room, data + position, (length - position) * sizeof(QChar));
        gapStart_ = position;
        gap_ = room;
        return;
    }
    const qsizetype gap = std::max(SmallestGap, length / 64) + more;
    QString wider(length + gap, Qt::Uninitialized);
    QChar* out = wider.data();
    std::memcpy(out, text.constData(), position * sizeof(QChar));
    std::memcpy(out + position + gap, text.constData() + position, (length - position) * sizeof(QChar));
    buffer_ = std::move(wider);
    gapStart_ = position;
    gap_ = gap;
}

void GapText::replace(qsizetype position, qsizetype length, QStringView with)
{
    if (patch_) {
        // The stretch grows to take the edit in: the text it passes over comes into it.
        Patch& patch = *patch_;
        if (position < patch.from) {
            patch.middle.prepend(QStringView(buffer_).sliced(position, patch.from - position));
            patch.from = position;
        }
        const qsizetype middleEnd = patch.from + patch.middle.size();
        if (position + length > middleEnd) {
            const qsizetype more = position + length - middleEnd;
            patch.middle.append(QStringView(buffer_).sliced(patch.to, more));
            patch.to += more;
        }
        patch.middle.replace(position - patch.from, length, with.data(), with.size());
        return;
    }
    if (with.size() > gap_ + length)
        openGap(position, with.size() - length);
    else
        moveGap(position);
    gap_ += length;
    std::memcpy(buffer_.data() + gapStart_, with.data(), with.size() * sizeof(QChar));
    gapStart_ += with.size();
    gap_ -= with.size();
}
