#include "platform/heighttree.h"

namespace {
std::size_t lowBit(std::size_t i) { return i & (~i + 1); }
} // namespace

void HeightTree::assign(const std::vector<float>& heights)
{
    size_ = heights.size();
    tree_.assign(size_ + 1, 0.0);
    for (std::size_t i = 1; i <= size_; ++i) {
        tree_[i] += heights[i - 1];
        const std::size_t parent = i + lowBit(i);
        if (parent <= size_)
            tree_[parent] += tree_[i];
    }
    highestBit_ = 1;
    while (highestBit_ * 2 <= size_)
        highestBit_ *= 2;
}

double HeightTree::top(std::size_t index) const
{
    double sum = 0;
    for (std::size_t i = index; i > 0; i -= lowBit(i))
        sum += tree_[i];
    return sum;
}

void HeightTree::add(std::size_t index, double delta)
{
    for (std::size_t i = index + 1; i <= size_; i += lowBit(i))
        tree_[i] += delta;
}

std::size_t HeightTree::blockAt(double y) const
{
    if (size_ == 0)
        return 0;
    // The longest run of blocks whose total stays at or below y: the block after it holds y.
    std::size_t position = 0;
    double remaining = y;
    for (std::size_t step = highestBit_; step > 0; step /= 2) {
        const std::size_t next = position + step;
        if (next <= size_ && tree_[next] <= remaining) {
            position = next;
            remaining -= tree_[next];
        }
    }
    return position < size_ ? position : size_ - 1;
}
