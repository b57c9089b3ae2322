#include "platform/textmarks.h"

#include <algorithm>
#include <utility>

namespace {
bool startsBefore(const TextMarks::Mark& a, const TextMarks::Mark& b) { return a.start < b.start; }
bool sameMark(const TextMarks::Mark& a, const TextMarks::Mark& b)
{
    return a.start == b.start && a.end == b.end && a.look == b.look;
}
} // namespace

int TextMarks::lookNumber(const QTextCharFormat& look)
{
    const auto known = std::find(looks_.begin(), looks_.end(), look);
    if (known != looks_.end())
        return int(known - looks_.begin());
    looks_.push_back(look);
    return int(looks_.size()) - 1;
}

TextMarks::Merged TextMarks::with(const std::vector<std::pair<int, int>>& ranges, int look) const
{
    Merged merged;
    merged.marks.reserve(marks_.size() + ranges.size());
    merged.longest = longest_;
    auto old = marks_.begin();
    for (const auto& [start, end] : ranges) {
        for (; old != marks_.end() && old->start < start; ++old)
            merged.marks.push_back(*old);
        // Marks of one start keep their order; the new one goes after them, unless it is one.
        const Mark mark{start, end, look};
        bool known = !merged.marks.empty() && sameMark(merged.marks.back(), mark);
        for (; old != marks_.end() && old->start == start; ++old) {
            known = known || sameMark(*old, mark);
            merged.marks.push_back(*old);
        }
        if (!known) {
            merged.marks.push_back(mark);
            merged.longest = std::max(merged.longest, end - start);
        }
    }
    merged.marks.insert(merged.marks.end(), old, marks_.end());
    return merged;
}

std::vector<TextMarks::Mark> TextMarks::adopt(Merged merged)
{
    longest_ = merged.longest;
    return std::exchange(marks_, std::move(merged.marks));
}

void TextMarks::add(const std::vector<std::pair<int, int>>& ranges, const QTextCharFormat& look)
{
    if (!ranges.empty())
        adopt(with(ranges, lookNumber(look)));
}

void TextMarks::clear()
{
    marks_.clear();
    looks_.clear();
    longest_ = 0;
}

// Text inserted at a mark's start or end stays outside it; a mark the edit took away goes.
void TextMarks::follow(int from, int removed, int added)
{
    if (marks_.empty())
        return;
    const int removedEnd = from + removed;
    const int shift = added - removed;
    const auto first = std::lower_bound(marks_.begin(), marks_.end(), Mark{from - longest_, 0, 0}, startsBefore);
    for (auto it = first; it != marks_.end(); ++it) {
        if (it->end <= from)
            continue;
        if (it->start >= removedEnd) {
            it->start += shift;
            it->end += shift;
            continue;
        }
        if (it->start >= from)
            it->start = from + added;
        it->end = it->end >= removedEnd ? it->end + shift : from;
        longest_ = std::max(longest_, it->end - it->start);
    }
    // The starts keep their order: before the edit, at its end, or moved with the text after it.
    marks_.erase(std::remove_if(first, marks_.end(), [](const Mark& m) { return m.end <= m.start; }), marks_.end());
}

QList<QTextLayout::FormatRange> TextMarks::within(int from, int to) const
{
    QList<QTextLayout::FormatRange> ranges;
    const auto first = std::lower_bound(marks_.begin(), marks_.end(), Mark{from - longest_, 0, 0}, startsBefore);
    for (auto it = first; it != marks_.end() && it->start < to; ++it) {
        const int start = std::max(it->start, from);
        const int end = std::min(it->end, to);
        if (start < end)
            ranges.append({start - from, end - start, looks_[it->look]});
    }
    return ranges;
}
