#pragma once
// Heights of a long row of blocks, with the top of any block and the block at any height found
// in logarithmic time, also after single heights change (a Fenwick tree).

#include <cstddef>
#include <vector>

class HeightTree {
public:
    void assign(const std::vector<float>& heights);
    std::size_t size() const { return size_; }
    // The top of block `index`: the heights of the blocks before it.
    double top(std::size_t index) const;
    double total() const { return top(size_); }
    void add(std::size_t index, double delta);
    // The block that height y falls in; the last block for y past the end, 0 for an empty row.
    std::size_t blockAt(double y) const;

private:
    std::vector<double> tree_; // tree_[i] sums the heights of blocks (i - lowbit(i), i]
    std::size_t size_ = 0;
    std::size_t highestBit_ = 0;
};
