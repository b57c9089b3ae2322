// The tree of paragraph heights against plain sums, through assignments and changes.
#include "platform/heighttree.h"

#include <gtest/gtest.h>
#include <numeric>
#include <random>

namespace {

// Accumulates from a double 0.0, so the float heights are summed in double; an index equal to the
// size gives the total.
double sumBefore(const std::vector<float>& heights, std::size_t index)
{
    return std::accumulate(heights.begin(), heights.begin() + index, 0.0);
}

// The block a height falls in, counted the slow way.
std::size_t blockAtBySums(const std::vector<float>& heights, double y)
{
    // Returns the first block whose bottom lies below y. A y below zero gives 0, a y at or past
    // the total gives the last block, and an empty row gives 0. Example with {10, 0, 5} and y 10:
    // the running tops are 10, 10 and 15, so the answer is block 2.
    double top = 0;
    for (std::size_t i = 0; i < heights.size(); ++i) {
        top += heights[i];
        if (y < top)
            return i;
    }
    return heights.empty() ? 0 : heights.size() - 1;
}

TEST(HeightTree, TopsAndBlocksMatchPlainSumsThroughChanges)
{
    std::mt19937 random(7);
    for (const std::size_t size : {1u, 2u, 7u, 64u, 1000u}) {
        std::vector<float> heights(size);
        for (float& h : heights)
            h = float(random() % 40);
        HeightTree tree;
        tree.assign(heights);
        for (int round = 0; round < 50; ++round) {
            const std::size_t changed = random() % size;
            const float delta = float(int(random() % 30) - 10);
            // A delta runs from -10 to 19; a change that would make a height negative is skipped.
            if (heights[changed] + delta < 0)
                continue;
            heights[changed] += delta;
            tree.add(changed, delta);
            // The index may equal size, which checks the top past the last block.
            const std::size_t index = random() % (size + 1);
            ASSERT_DOUBLE_EQ(tree.top(index), sumBefore(heights, index)) << size << " " << index;
            // y can fall past the total, which checks the clamp to the last block.
            const double y = double(random() % (size * 40 + 20));
            ASSERT_EQ(tree.blockAt(y), blockAtBySums(heights, y)) << size << " y " << y;
        }
        EXPECT_DOUBLE_EQ(tree.total(), sumBefore(heights, size));
    }
}

TEST(HeightTree, EdgesOfTheRow)
{
    HeightTree tree;
    tree.assign({});
    EXPECT_EQ(tree.blockAt(10), 0u);
    EXPECT_EQ(tree.total(), 0);
    tree.assign({10, 0, 5});
    EXPECT_EQ(tree.blockAt(-3), 0u);
    EXPECT_EQ(tree.blockAt(9.9), 0u);
    EXPECT_EQ(tree.blockAt(10), 2u); // an empty block holds no height
    EXPECT_EQ(tree.blockAt(100), 2u);
}

} // namespace
