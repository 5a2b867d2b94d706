#pragma once

#include <cstdint>
#include <vector>

#include "engine/physics/WorldShape.hpp"

namespace lf {

// Finds the overlapping pairs of one step's shapes that can make a trigger contact, and the shapes
// overlapping a probe, through a uniform grid over the ground plane (x/z). The grid is kept from one
// call to the next: each call moves only the items whose cells changed since the last one, so a
// step costs a look at each shape, not a rebuild. Shapes far larger than the typical cell are tested against
// everything instead of being spread over many cells; shapes with non-finite values take part in
// nothing. A steady scene does not allocate.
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
    // Brings the grid up to date with the items for queries (findPairs does it too). Item i is
    // whatever the caller's list holds at i now; only items whose cells changed move.
    void build(const std::vector<Item>& items);
    // Replaces out with the indices of the items the probe overlaps, ascending, from the grid built
    // over these same items.
    void query(const WorldShape& probe, const std::vector<Item>& items, std::vector<uint32_t>& out) const;
    float cellSize() const { return cellSize_; }

private:
    struct CellRange {
        int x0 = 0, z0 = 0, x1 = -1, z1 = -1; // empty by default
        bool operator==(const CellRange&) const = default;
    };
    enum class Place : uint8_t { Nowhere, Grid, Oversize };
    // Where the grid holds item i.
    struct Kept {
        CellRange range;
        Place place = Place::Nowhere;
        bool trigger = false;    // what the item was when placed, counted in its cells
        uint32_t oversizeAt = 0; // its index in oversize_
    };
    struct Cell {
        int x = 0, z = 0;
        std::vector<uint32_t> items;
        // Pairs need a trigger, so a cell without one (most of a lane of marching bodies) holds none.
        uint32_t triggers = 0;
    };

    void rebuild(const std::vector<Item>& items);
    void chooseCellSize(const std::vector<Item>& items);
    void keep(uint32_t i, const Item& item);
    void countTriggers(const CellRange& range, int change);
    void unplace(uint32_t i);
    // Moves item i, held in the grid, to the cells of `to`.
    void shift(uint32_t i, const CellRange& to);
    void place(uint32_t i, Place where, CellRange range);
    // The cell's index in cells_, made if missing; -1 from findCell when missing.
    uint32_t cellAt(int x, int z);
    int64_t findCell(int x, int z) const;
    size_t slotOf(int x, int z) const;
    void growSlots();
    void pairWithinCells(const std::vector<Item>& items, std::vector<Pair>& out) const;
    void pairOversize(const std::vector<Item>& items, std::vector<Pair>& out) const;
    // Inlined into its callers in BroadPhase.cpp: the range would come back through memory.
    [[gnu::always_inline]] inline CellRange cellsOf(const WorldShape& shape, float slack = 0) const;
    void queryEverything(const WorldShape& probe, const std::vector<Item>& items,
                         std::vector<uint32_t>& out) const;

    float cellSize_ = 1;
    float inverseCellSize_ = 1; // 1 / cellSize_, worked out when the size is chosen
    bool chosen_ = false;
    size_t chosenFor_ = 0; // the item count the cell size was chosen for
    size_t entries_ = 0;   // item places in all cells
    std::vector<float> sizes_;
    std::vector<Kept> kept_;
    std::vector<uint32_t> oversize_;
    std::vector<Cell> cells_;
    std::vector<int32_t> slots_; // open addressing over cells_, -1 for free
};

} // namespace lf
