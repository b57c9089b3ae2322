#include "platform/textmarks.h"

#include <algorithm>

namespace {
bool startsBefore(const TextMarks::Mark& a, const TextMarks::Mark& b) { return a.start < b.start; }
} // namespace

void TextMarks::add(const std::vector<std::pair<int, int>>& ranges, const QTextCharFormat& look)
{
    if (ranges.empty())
        return;
    const auto known = std::find(looks_.begin(), looks_.end(), look);
    const int index = int(known - looks_.begin());
    if (known == looks_.end())
        looks_.push_back(look);
    const std::size_t before = marks_.size();
    marks_.reserve(before + ranges.size());
    for (const auto& [start, end] : ranges) {
        marks_.push_back({start, end, index});
        longest_ = std::max(longest_, end - start);
    }
    std::inplace_merge(marks_.begin(), marks_.begin() + std::ptrdiff_t(before), marks_.end(), startsBefore);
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
