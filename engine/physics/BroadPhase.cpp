#include "engine/physics/BroadPhase.hpp"

#include <algorithm>
#include <bit>
#include <cmath>

namespace lf {

namespace {

// A shape covering more cells than this is cheaper to test against every other shape.
constexpr int64_t kMaxCellsPerItem = 64;
constexpr float kMinCellSize = 1e-3f;
// A probe's cells are widened by this fraction of its distance from the origin, so that rounding
// in the bounds can never hide a shape that the exact test would find touching.
constexpr float kProbeSlack = 1e-5f;
// Keeps cell coordinates far from int overflow; shapes out there merely share cells.
constexpr float kCellLimit = 1 << 29;
constexpr size_t kMinSlots = 64;
// The cell size is chosen again once the item count has halved or doubled since it was chosen,
// and the grid is made afresh once it holds many more cells than places (cells walked past).
constexpr size_t kCountSlack = 8;
constexpr size_t kCellSlack = 256;

// Any mapping that never decreases serves: shapes whose bounds overlap then share a cell. This
// one is the floor of the coordinate in cells, without a library call.
int cellCoordinate(float v, float inverseCellSize) {
    float t = std::clamp(v * inverseCellSize, -kCellLimit, kCellLimit);
    int i = static_cast<int>(t);
    return t < static_cast<float>(i) ? i - 1 : i;
}

bool mayPair(const BroadPhase::Item& a, const BroadPhase::Item& b) {
    return (a.isTrigger || b.isTrigger) && (a.group != b.group || !a.group);
}

int64_t cellCount(int x0, int z0, int x1, int z1) {
    return (int64_t{x1} - x0 + 1) * (int64_t{z1} - z0 + 1);
}

} // namespace

void BroadPhase::findPairs(const std::vector<Item>& items, std::vector<Pair>& out) {
    out.clear();
    build(items);
    pairWithinCells(items, out);
    pairOversize(items, out);
}

void BroadPhase::build(const std::vector<Item>& items) {
    size_t n = items.size();
    if (!chosen_ || n > 2 * chosenFor_ + kCountSlack || 2 * n + kCountSlack < chosenFor_ ||
        cells_.size() > 4 * entries_ + kCellSlack) {
        rebuild(items);
        return;
    }
    for (size_t i = kept_.size(); i-- > n;) {
        unplace(static_cast<uint32_t>(i));
    }
    kept_.resize(n);
    for (uint32_t i = 0; i < n; ++i) {
        keep(i, items[i]);
    }
}

void BroadPhase::rebuild(const std::vector<Item>& items) {
    chooseCellSize(items);
    chosen_ = true;
    chosenFor_ = items.size();
    cells_.clear();
    slots_.assign(kMinSlots, -1);
    oversize_.clear();
    entries_ = 0;
    kept_.assign(items.size(), Kept{});
    for (uint32_t i = 0; i < items.size(); ++i) {
        keep(i, items[i]);
    }
}

void BroadPhase::chooseCellSize(const std::vector<Item>& items) {
    sizes_.clear();
    for (const Item& item : items) {
        if (item.shape.isFinite()) {
            Vec3 size = item.shape.boundsMax() - item.shape.boundsMin();
            sizes_.push_back(std::max(size.x, size.z));
        }
    }
    if (sizes_.empty()) {
        cellSize_ = 1;
        inverseCellSize_ = 1 / cellSize_;
        return;
    }
    // Twice the median: a typical shape touches one to four cells, and a few huge ones cannot
    // inflate the grid for everybody.
    auto middle = sizes_.begin() + sizes_.size() / 2;
    std::nth_element(sizes_.begin(), middle, sizes_.end());
    cellSize_ = std::max(2 * *middle, kMinCellSize);
    inverseCellSize_ = 1 / cellSize_;
}

void BroadPhase::keep(uint32_t i, const Item& item) {
    const WorldShape& shape = item.shape;
    // Nearly everything on a lane moves every step, so the cells are worked out at once rather
    // than after a comparison of shapes; most of the time they are the same cells as before.
    Kept& k = kept_[i];
    Place where = Place::Nowhere;
    CellRange range;
    if (shape.isFinite()) {
        range = cellsOf(shape);
        where = cellCount(range.x0, range.z0, range.x1, range.z1) > kMaxCellsPerItem ? Place::Oversize
                                                                                     : Place::Grid;
        if (where == Place::Oversize) {
            range = {};
        }
    }
    if (where == k.place && range == k.range) {
        if (k.trigger != item.isTrigger && where == Place::Grid) {
            countTriggers(range, item.isTrigger ? 1 : -1);
        }
        k.trigger = item.isTrigger;
        return;
    }
    if (where == Place::Grid && k.place == Place::Grid && k.trigger == item.isTrigger) {
        shift(i, range);
        return;
    }
    unplace(i);
    k.trigger = item.isTrigger;
    place(i, where, range);
}

void BroadPhase::shift(uint32_t i, const CellRange& to) {
    // A shape on the move mostly keeps some of its cells: it leaves only those it no longer
    // reaches and joins only the new ones (a cell's order of items means nothing).
    Kept& k = kept_[i];
    const CellRange from = k.range;
    auto holds = [](const CellRange& r, int x, int z) {
        return x >= r.x0 && x <= r.x1 && z >= r.z0 && z <= r.z1;
    };
    uint32_t trigger = k.trigger ? 1 : 0;
    for (int x = from.x0; x <= from.x1; ++x) {
        for (int z = from.z0; z <= from.z1; ++z) {
            if (holds(to, x, z)) {
                continue;
            }
            Cell& cell = cells_[static_cast<size_t>(findCell(x, z))];
            auto at = std::find(cell.items.begin(), cell.items.end(), i);
            *at = cell.items.back();
            cell.items.pop_back();
            cell.triggers -= trigger;
        }
    }
    for (int x = to.x0; x <= to.x1; ++x) {
        for (int z = to.z0; z <= to.z1; ++z) {
            if (holds(from, x, z)) {
                continue;
            }
            Cell& cell = cells_[cellAt(x, z)];
            cell.items.push_back(i);
            cell.triggers += trigger;
        }
    }
    entries_ += static_cast<size_t>(cellCount(to.x0, to.z0, to.x1, to.z1));
    entries_ -= static_cast<size_t>(cellCount(from.x0, from.z0, from.x1, from.z1));
    k.range = to;
}

void BroadPhase::countTriggers(const CellRange& range, int change) {
    for (int x = range.x0; x <= range.x1; ++x) {
        for (int z = range.z0; z <= range.z1; ++z) {
            Cell& cell = cells_[static_cast<size_t>(findCell(x, z))];
            cell.triggers = static_cast<uint32_t>(static_cast<int>(cell.triggers) + change);
        }
    }
}

void BroadPhase::unplace(uint32_t i) {
    Kept& k = kept_[i];
    if (k.place == Place::Oversize) {
        uint32_t last = oversize_.back();
        oversize_[k.oversizeAt] = last;
        kept_[last].oversizeAt = k.oversizeAt;
        oversize_.pop_back();
    } else if (k.place == Place::Grid) {
        const CellRange& r = k.range;
        for (int x = r.x0; x <= r.x1; ++x) {
            for (int z = r.z0; z <= r.z1; ++z) {
                Cell& cell = cells_[static_cast<size_t>(findCell(x, z))];
                std::vector<uint32_t>& list = cell.items;
                auto at = std::find(list.begin(), list.end(), i);
                *at = list.back();
                list.pop_back();
                cell.triggers -= k.trigger ? 1 : 0;
            }
        }
        entries_ -= static_cast<size_t>(cellCount(r.x0, r.z0, r.x1, r.z1));
    }
    k.place = Place::Nowhere;
    k.range = {};
}

void BroadPhase::place(uint32_t i, Place where, CellRange range) {
    Kept& k = kept_[i];
    k.place = where;
    k.range = range;
    if (where == Place::Oversize) {
        k.oversizeAt = static_cast<uint32_t>(oversize_.size());
        oversize_.push_back(i);
    } else if (where == Place::Grid) {
        for (int x = range.x0; x <= range.x1; ++x) {
            for (int z = range.z0; z <= range.z1; ++z) {
                Cell& cell = cells_[cellAt(x, z)];
                cell.items.push_back(i);
                cell.triggers += k.trigger ? 1 : 0;
            }
        }
        entries_ += static_cast<size_t>(cellCount(range.x0, range.z0, range.x1, range.z1));
    }
}

size_t BroadPhase::slotOf(int x, int z) const {
    uint64_t key = (uint64_t{static_cast<uint32_t>(x)} << 32) | static_cast<uint32_t>(z);
    key *= 0x9E3779B97F4A7C15ull;
    return static_cast<size_t>(key >> (64 - std::countr_zero(slots_.size())));
}

int64_t BroadPhase::findCell(int x, int z) const {
    if (slots_.empty()) {
        return -1;
    }
    size_t mask = slots_.size() - 1;
    for (size_t s = slotOf(x, z); slots_[s] >= 0; s = (s + 1) & mask) {
        const Cell& cell = cells_[static_cast<size_t>(slots_[s])];
        if (cell.x == x && cell.z == z) {
            return slots_[s];
        }
    }
    return -1;
}

uint32_t BroadPhase::cellAt(int x, int z) {
    if (int64_t found = findCell(x, z); found >= 0) {
        return static_cast<uint32_t>(found);
    }
    if ((cells_.size() + 1) * 2 > slots_.size()) {
        growSlots();
    }
    size_t mask = slots_.size() - 1;
    size_t s = slotOf(x, z);
    while (slots_[s] >= 0) {
        s = (s + 1) & mask;
    }
    slots_[s] = static_cast<int32_t>(cells_.size());
    cells_.push_back({x, z, {}});
    return static_cast<uint32_t>(cells_.size() - 1);
}

void BroadPhase::growSlots() {
    slots_.assign(std::max(kMinSlots, slots_.size() * 2), -1);
    size_t mask = slots_.size() - 1;
    for (size_t c = 0; c < cells_.size(); ++c) {
        size_t s = slotOf(cells_[c].x, cells_[c].z);
        while (slots_[s] >= 0) {
            s = (s + 1) & mask;
        }
        slots_[s] = static_cast<int32_t>(c);
    }
}

void BroadPhase::query(const WorldShape& probe, const std::vector<Item>& items,
                       std::vector<uint32_t>& out) const {
    out.clear();
    if (!probe.isFinite()) {
        return;
    }
    CellRange p = cellsOf(probe, kProbeSlack);
    if (cellCount(p.x0, p.z0, p.x1, p.z1) > kMaxCellsPerItem) {
        queryEverything(probe, items, out);
        return;
    }
    for (int x = p.x0; x <= p.x1; ++x) {
        for (int z = p.z0; z <= p.z1; ++z) {
            int64_t cell = findCell(x, z);
            if (cell < 0) {
                continue;
            }
            for (uint32_t i : cells_[static_cast<size_t>(cell)].items) {
                const CellRange& r = kept_[i].range;
                // An item spread over several probed cells is taken from the lowest shared one.
                if (x != std::max(p.x0, r.x0) || z != std::max(p.z0, r.z0)) {
                    continue;
                }
                if (items[i].shape.overlaps(probe)) {
                    out.push_back(i);
                }
            }
        }
    }
    for (uint32_t o : oversize_) {
        if (items[o].shape.overlaps(probe)) {
            out.push_back(o);
        }
    }
    std::sort(out.begin(), out.end());
}

void BroadPhase::queryEverything(const WorldShape& probe, const std::vector<Item>& items,
                                 std::vector<uint32_t>& out) const {
    for (uint32_t i = 0; i < items.size(); ++i) {
        if (items[i].shape.isFinite() && items[i].shape.overlaps(probe)) {
            out.push_back(i);
        }
    }
}

inline BroadPhase::CellRange BroadPhase::cellsOf(const WorldShape& shape, float slack) const {
    bool box = shape.kind == WorldShape::Kind::Box;
    float ex = box ? shape.halfExtents.x : shape.radius;
    float ez = box ? shape.halfExtents.z : shape.radius;
    float x0 = shape.center.x - ex, x1 = shape.center.x + ex;
    float z0 = shape.center.z - ez, z1 = shape.center.z + ez;
    if (slack > 0) {
        float widen = slack * (1 + std::max({std::fabs(x0), std::fabs(z0), std::fabs(x1), std::fabs(z1)}));
        x0 -= widen;
        z0 -= widen;
        x1 += widen;
        z1 += widen;
    }
    float inverse = inverseCellSize_;
    return {cellCoordinate(x0, inverse), cellCoordinate(z0, inverse), cellCoordinate(x1, inverse),
            cellCoordinate(z1, inverse)};
}

void BroadPhase::pairWithinCells(const std::vector<Item>& items, std::vector<Pair>& out) const {
    for (const Cell& cell : cells_) {
        if (cell.triggers == 0) {
            continue;
        }
        const std::vector<uint32_t>& list = cell.items;
        for (size_t a = 0; a + 1 < list.size(); ++a) {
            uint32_t i = list[a];
            const CellRange& ri = kept_[i].range;
            for (size_t b = a + 1; b < list.size(); ++b) {
                uint32_t j = list[b];
                if (!mayPair(items[i], items[j])) {
                    continue;
                }
                // Two shapes sharing several cells are reported only from the cell holding the
                // lowest corner of their common area.
                const CellRange& rj = kept_[j].range;
                if (cell.x != std::max(ri.x0, rj.x0) || cell.z != std::max(ri.z0, rj.z0)) {
                    continue;
                }
                if (items[i].shape.overlaps(items[j].shape)) {
                    out.push_back({std::min(i, j), std::max(i, j)});
                }
            }
        }
    }
}

void BroadPhase::pairOversize(const std::vector<Item>& items, std::vector<Pair>& out) const {
    for (uint32_t o : oversize_) {
        for (uint32_t j = 0; j < items.size(); ++j) {
            // Oversize pairs are taken once, from the lower index.
            if (j == o || (kept_[j].place == Place::Oversize && j < o) || !mayPair(items[o], items[j])) {
                continue;
            }
            if (items[j].shape.isFinite() && items[o].shape.overlaps(items[j].shape)) {
                out.push_back({std::min(o, j), std::max(o, j)});
            }
        }
    }
}

} // namespace lf
