#pragma once

#include <cstdint>
#include <vector>

#include "engine/physics/WorldShape.hpp"

namespace lf {

// Finds the overlapping pairs of one step's shapes that can make a trigger contact, and the shapes
// overlapping a probe, through a uniform grid over the ground plane (x/z) built from the items.
// Shapes far larger than the typical cell are tested against everything instead of being spread
// over many cells; shapes with non-finite values take part in nothing. Keeps its scratch buffers
// between calls so a steady scene does not allocate.
class BroadPhase {
public:
    struct Item {
        WorldShape shape;
        bool isTrigger = false;
        // Items of the same group never pair (colliders of one object); null is a group of its own.
        const void* group = nullptr;
    };
    struct Pair {
        uint32_t a = 0; // index into the items, a < b
        uint32_t b = 0;
        bool operator==(const Pair&) const = default;
    };

    // Replaces out with every overlapping pair that has a trigger on at least one side, each once, in
    // no particular order.
    void findPairs(const std::vector<Item>& items, std::vector<Pair>& out);
    // Builds the grid over the items for queries; findPairs builds it too.
    void build(const std::vector<Item>& items);
    // Replaces out with the indices of the items the probe overlaps, ascending, from the grid built
    // over these same items.
    void query(const WorldShape& probe, const std::vector<Item>& items, std::vector<uint32_t>& out) const;
    float cellSize() const { return cellSize_; }

private:
    struct CellRange {
        int x0 = 0, z0 = 0, x1 = -1, z1 = -1; // empty by default
    };
    struct Entry {
        int x = 0, z = 0;
        uint32_t item = 0;
    };

    void chooseCellSize(const std::vector<Item>& items);
    // Fills ranges_ and oversize_; returns the number of grid entries needed.
    size_t assignCells(const std::vector<Item>& items);
    void fillBuckets(size_t entryCount);
    void pairWithinBuckets(const std::vector<Item>& items, std::vector<Pair>& out) const;
    void pairOversize(const std::vector<Item>& items, std::vector<Pair>& out) const;
    CellRange cellsOf(const WorldShape& shape, float slack = 0) const;
    void queryEverything(const WorldShape& probe, const std::vector<Item>& items,
                         std::vector<uint32_t>& out) const;
    size_t bucketOf(int x, int z) const;

    float cellSize_ = 1;
    int bucketBits_ = 0;
    std::vector<float> sizes_;
    std::vector<CellRange> ranges_;
    std::vector<uint8_t> isOversize_;
    std::vector<uint32_t> oversize_;
    std::vector<uint32_t> bucketStart_;
    std::vector<uint32_t> cursor_;
    std::vector<Entry> entries_;
};

} // namespace lf
